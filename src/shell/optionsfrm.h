// The options window: shows the Settings, writes them back and applies the visible ones.
#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zandle::shell {

class Form2;
class SettingsStore;

// Modeless. Its Load fills the controls from the Settings; each time it
// becomes the active window it sits beside the toolbox. Save refuses a No of
// Spaces or Chars per line that is not a whole number in the 16-bit range and
// stays open; otherwise it changes the Settings, writes them to the settings
// file, switches the toolbox's tooltips, announces the dialogs' switch, lays
// the toolbox out again and closes. Cancel and the close box close it with
// nothing changed. It is discarded when it closes.
class OptionsFrm : public QWidget
{
    Q_OBJECT

public:
    OptionsFrm(SettingsStore &store, Form2 *toolbox, QWidget *parent = nullptr);

    QGroupBox *Frame2;
    QRadioButton *optToolStartLL;
    QRadioButton *optToolStartLR;
    QGroupBox *Frame5;
    QCheckBox *chkToolbox;
    QCheckBox *chkDialogs;
    QGroupBox *Frame1;
    QLabel *Label2;
    QLineEdit *txtCommentChars;
    QGroupBox *Frame7;
    QLabel *Label1;
    QLineEdit *txtIndentSpaces;
    QGroupBox *Frame6;
    QRadioButton *optMinTL;
    QRadioButton *optMinTR;
    QRadioButton *optMinLL;
    QRadioButton *optMinLR;
    QGroupBox *Frame4;
    QLineEdit *txtProgName;
    QGroupBox *Frame3;
    QRadioButton *optCommonReminderShow;
    QRadioButton *optCommonReminderHide;
    QPushButton *Command2; // Cancel
    QPushButton *Command1; // Save

signals:
    // Save switched the tooltips of the six dialog builder windows.
    void dialogTipsSwitched(bool on);

protected:
    bool event(QEvent *event) override;

private:
    void load();
    void placeBesideToolbox();
    void save();

    SettingsStore &m_store;
    QPointer<Form2> m_toolbox;
};

} // namespace zandle::shell
