// What a tool behind a toolbox button may use of the rest of the program.
#pragma once

#include "core/msgboxstyle.h"
#include "core/steprunner.h"
#include "panelflags.h"
#include "settings.h"
#include "toolboxbuttons.h"

#include <QString>

#include <functional>

class QLabel;
class QListWidget;

namespace zandle::host {
class CodeInsertion;
class HostClient;
} // namespace zandle::host

namespace zandle::shell {

// The toolbox as a tool may change it. The toolbox may be closed while a
// tool runs (its steps let events run): then the lists and labels are null
// and the actions do nothing.
class ToolboxActions
{
public:
    virtual ~ToolboxActions() = default;

    // Disables cmdCut and cmdPaste.
    virtual void disableClipButtons() = 0;
    // The panel protocol of a panel button: another open panel only gets the
    // focus, the button's own open panel closes, else it opens.
    virtual void openOrClosePanel(Panel panel) = 0;
    // The list a list panel shows (List1 to List4).
    virtual QListWidget *panelList(Panel panel) = 0;
    // Label1 to Label18 of the inspector panel.
    virtual QLabel *inspectorLabel(int number) = 0;
    // InspectorRunning: the inspector panel is open and is to follow the
    // pointer. False while no toolbox is open.
    virtual bool inspectorRunning() const { return false; }
    // The options window (cmdOptions).
    virtual void openOptions() = 0;
    // Closes the toolbox and every window of the add-in (cmdExit); the add-in
    // stays connected.
    virtual void closeToolbox() = 0;
};

// The windows every tool shows: message boxes, the notice, the error
// report, context help, the text input window and the pointer. The shell
// shows real windows; tests answer them from a script.
class ToolUi
{
public:
    virtual ~ToolUi() = default;

    virtual MsgBoxAnswer messageBox(const QString &prompt, int style, const QString &title) = 0;
    virtual void showNotice(const QString &text) = 0;
    virtual ReportAnswer reportError(const VbError &error, const QString &placeText) = 0;
    virtual void showHelpTopic(int topic) = 0;
    // Runs the text input window Form6 with the caption and the question and
    // gives InputResult afterwards: the text typed on OK, empty on Cancel.
    virtual QString askText(const QString &caption, const QString &question) = 0;
    virtual void setBusyPointer() = 0;
    virtual void setNormalPointer() = 0;
};

// The context every tool receives: code insertion, the Settings (read-only;
// only the options window changes them), the toolbox, and the windows of
// ToolUi with the add-in's conventions applied. It owns none of them.
class ToolContext
{
public:
    ToolContext(host::CodeInsertion &insertion, const Settings &settings, ToolboxActions &toolbox,
                ToolUi &ui)
        : m_insertion(insertion), m_settings(settings), m_toolbox(toolbox), m_ui(ui)
    {
    }

    host::CodeInsertion &insertion() const { return m_insertion; }
    const Settings &settings() const { return m_settings; }
    ToolboxActions &toolbox() const { return m_toolbox; }
    ToolUi &ui() const { return m_ui; }

    // A message box titled "The Zandle says...".
    MsgBoxAnswer ask(const QString &prompt, int style) const;
    void notice(const QString &text) const { m_ui.showNotice(text); }
    void help(int topic) const { m_ui.showHelpTopic(topic); }
    QString askText(const QString &caption, const QString &question) const
    {
        return m_ui.askText(caption, question);
    }
    void setBusyPointer() const { m_ui.setBusyPointer(); }

    // The host's object model as the connection has it at the moment, for
    // the tools that build in the host's project rather than paste. The
    // program says where it comes from; without a source, or while no host
    // is connected, its calls raise VbError 91.
    using HostModelSource = std::function<host::HostClient()>;
    void setHostModel(HostModelSource source) { m_hostModel = std::move(source); }
    host::HostClient hostModel() const;
    // The program folder: the reference files are read from it, and the
    // files the add-in writes are kept in it or, where it cannot be written,
    // in the user's folders (core/writablefolder.h). Set by the program.
    const QString &programFolder() const { return m_programFolder; }
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }

    // Runs a handler's steps: a failure goes to the error report with the
    // place text, error 5 to the steps' notice. Whichever way the handler
    // ends (completed, ended by a step, aborted, noticed), the normal
    // pointer is set afterwards, so no tool has to end with it.
    StepRunner::Outcome run(const StepRunner &steps, const QString &placeText) const;
    // The same for the click handler of a button (" ocurred in the cmdX event").
    StepRunner::Outcome run(const StepRunner &steps, ToolboxButton button) const
    {
        return run(steps, placeTextOf(button));
    }

private:
    host::CodeInsertion &m_insertion;
    const Settings &m_settings;
    ToolboxActions &m_toolbox;
    ToolUi &m_ui;
    HostModelSource m_hostModel;
    QString m_programFolder;
};

} // namespace zandle::shell
