// The Help window HelpFrm: help settings for the dialog to be built, or a stand-alone help call.
#pragma once

#include "help_lines.h"
#include "host/commondialog.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zandle::generators::dialogs {

class ChainWindow;
class DialogChainTool;

// The first window of the chain. In mode "No" (the start) its Next checks
// the entries and hands the help lines and the command to the chain, which
// moves on to the chooser; in mode "Yes" Next is captioned "Show" and
// previews the help, and Finish pastes a stand-alone help call. The lines
// and checks are help_lines.h's; what the chain does next is the chain's.
// Every time the window is drawn, the chain empties PendingHelpLines.
class HelpFrm : public QWidget
{
public:
    explicit HelpFrm(DialogChainTool &chain);
    ~HelpFrm() override;

    HelpEntries entries() const;

    QGroupBox *Frame1; // "Help Dialog?"
    QRadioButton *Option1;
    QRadioButton *Option2;
    QGroupBox *Frame2; // "Help Context"
    QLineEdit *txtContext;
    QGroupBox *Frame3; // "Help File Name"
    QLineEdit *txtHelpFile;
    QPushButton *Command1; // Browse
    QGroupBox *Frame4;     // "CancelError"
    QRadioButton *Option3;
    QRadioButton *Option4;
    QGroupBox *Frame5; // "Help Key"
    QLineEdit *txtKey;
    QGroupBox *Frame6;                             // "HelpCommand Property"
    std::array<QRadioButton *, 12> commandOptions; // Option5 to Option16
    QGroupBox *Frame7;                             // "Control Name"
    QLineEdit *txtControlName;
    QPushButton *cmdcancel;
    QPushButton *cmdBack;
    QPushButton *cmdFinish;
    QPushButton *cmdNext;
    host::CommonDialog CommonDialog1;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void helpDialogYes();
    void helpDialogNo();
    void browse();
    void nextClicked();
    void finish();
    // The checks' refusal, shown; true when the entries passed.
    bool checked(const HelpEntries &entries);

    DialogChainTool &m_chain;
    ChainWindow *m_look;
};

} // namespace zandle::generators::dialogs
