// The message box builder window.
#pragma once

#include "msgbox_code.h"

#include "host/commondialog.h"

#include <QWidget>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zandle::generators {

// The window in which the programmer points at an icon, a button group with
// its default button and the modality, chooses whether a Select Case block
// is wanted, and types the message, title, help file and help context. It
// keeps the choices and shows them (the selected icon grey with a border,
// the chosen grid button's caption red); it validates and generates
// nothing: Find, Show and Finish are announced for the handler to answer.
//
// Every time it becomes the add-in's active window, after being hidden or
// after another window of the add-in was active, everything goes back to
// the defaults. Message boxes, the file chooser and the help viewer that
// come and go while it is open are not windows of the add-in in this sense.
class MsgBoxFrm : public QWidget
{
    Q_OBJECT

public:
    explicit MsgBoxFrm(QWidget *parent = nullptr);

    const MessageBoxChoices &choices() const { return m_choices; }
    // The choices and the texts as they stand.
    MessageBoxInput input() const;

    QGroupBox *Frame1;
    std::array<QLabel *, 5> Picture; // Picture1 to Picture5
    QGroupBox *Frame2;
    std::array<QPushButton *, 13> SSCommand; // SSCommand1 to SSCommand13
    QGroupBox *Frame9;
    QRadioButton *Option3; // Application
    QRadioButton *Option4; // System
    QGroupBox *Frame4;
    QRadioButton *Option1; // Yes
    QRadioButton *Option2; // No
    QGroupBox *Frame5;
    QLineEdit *txtHelpFile;
    QPushButton *Command12; // Find
    QGroupBox *Frame6;
    QLineEdit *txtHelpContext;
    QGroupBox *Frame7;
    QPlainTextEdit *txtMssg;
    QGroupBox *Frame8;
    QLineEdit *txtDialogTitle;
    QPushButton *Command13; // Cancel
    QPushButton *Command10; // Finish
    QPushButton *Command11; // Show
    QFrame *Line1;
    QLabel *picWhite;
    QLabel *picGrey;
    host::CommonDialog CommonDialog1;

    // The grey back colour of the selected icon.
    static constexpr unsigned selectedBackColour = 0xC0C0C0;

signals:
    void findClicked();
    void showClicked();
    void finishClicked();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Occasion
    {
        Load,
        Activation
    };
    void reset(Occasion occasion);
    void place();
    void selectIcon(std::size_t index);
    void selectGridButton(std::size_t index);
    void focusMoved(QWindow *window);

    MessageBoxChoices m_choices;
    bool m_resetDue = true;
};

} // namespace zandle::generators
