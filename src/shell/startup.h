// The start-up sequence run at each choice of the add-in's menu item, and the shell's windows.
#pragma once

#include "form2.h"
#include "form3.h"
#include "form5.h"
#include "form6.h"
#include "optionsfrm.h"
#include "panelflags.h"
#include "settings.h"
#include "toolcontext.h"
#include "tooldispatch.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace zandle::shell {

// Owns what the shell keeps for the life of the process: the Settings and
// their file in the program folder, the panel flags, InputResult, the
// handlers wired to the toolbox's buttons, and the shell's windows. run()
// shows the splash, prepares the hidden windows, creates the settings file
// with its defaults when it is missing, reads it, switches the tooltips and
// shows the toolbox in its compact form. It is also the toolbox as tools
// act on it (ToolboxActions), whichever toolbox window is open. The tools
// behind the buttons are installed into tools() by the program; a button
// with no tool says that its tool is not yet available.
class StartUp : public QObject, public ToolboxActions
{
    Q_OBJECT

public:
    // ZANDLE.INI lives in the program folder, or in the user's settings
    // folder when the program folder cannot be written.
    explicit StartUp(const QString &programFolder, QObject *parent = nullptr);
    ~StartUp() override;

    // The start-up sequence.
    void run();
    // Makes the windows that run() shows, unshown, a piece at a time when
    // the program has nothing else to do, so that the first run finds them
    // ready. Nothing is shown and no setting is read.
    void prepare();

    // The click of cmdOptions: disables cmdCut and cmdPaste and shows the
    // options window, or brings it forward when it is open.
    void openOptions() override;

    // Closes the shell's windows, last created first, after windowsClosing
    // has let the program close its own. The add-in stays connected; the
    // next run() creates the windows again.
    void closeWindows();

    // ToolboxActions, on the toolbox window that is open.
    void disableClipButtons() override;
    void openOrClosePanel(Panel panel) override;
    QListWidget *panelList(Panel panel) override;
    QLabel *inspectorLabel(int number) override;
    bool inspectorRunning() const override { return m_form2 && m_flags.InspectorRunning; }
    void closeToolbox() override { closeWindows(); }

    // Asks for the help file at the topic (helpRequested).
    void showHelpTopic(int topic) { emit helpRequested(topic); }

    SettingsStore &settingsStore() { return m_store; }
    Settings &settings() { return m_store.settings(); }
    PanelFlags &panelFlags() { return m_flags; }
    ToolDispatch &tools() { return m_tools; }
    // The answer of the text input window Form6.
    QString &inputResult() { return m_inputResult; }

    static QString toolboxCaption();

    Form2 *toolbox() const { return m_form2; }
    Form3 *splash() const { return m_form3; }
    Form5 *loadingNotice() const { return m_form5; }
    Form6 *textInput() const { return m_form6; }
    OptionsFrm *options() const { return m_options; }

signals:
    // A new toolbox window exists (each run after the toolbox was closed);
    // connect its panel signals here.
    void toolboxCreated(zandle::shell::Form2 *toolbox);
    // A right press on a toolbox button: open the help file at the topic.
    void helpRequested(int topic);
    // The tooltips of the six dialog builder windows are to be switched, in
    // the start-up sequence right after DialogTips is read, and by Save in
    // the options window.
    void dialogTipsSwitched(bool on);
    // closeWindows() is about to close the shell's windows.
    void windowsClosing();

private:
    void ensureToolbox();
    Form3 *ensureSplash();
    void ensureHiddenWindows();
    void toolClicked(ToolboxButton button);
    void track(QWidget *window);

    SettingsStore m_store;
    PanelFlags m_flags;
    ToolDispatch m_tools;
    QString m_inputResult;
    QPointer<Form2> m_form2;
    QPointer<Form3> m_form3;
    QPointer<Form5> m_form5;
    QPointer<Form6> m_form6;
    QPointer<OptionsFrm> m_options;
    std::vector<QPointer<QWidget>> m_created;
};

} // namespace zandle::shell
