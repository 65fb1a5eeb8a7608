// The add-in process: its connection to hosts, and the tools behind the toolbox.
#pragma once

#include "host/codeinsertion.h"
#include "host/connector.h"
#include "libraries/browsers/browsers.h"
#include "libraries/snippets/snippettools.h"
#include "platform/desktop.h"
#include "shell/shellui.h"
#include "shell/startup.h"
#include "shell/toolcontext.h"

#include <QObject>

#include <map>
#include <memory>

namespace zandle::app {

// Owns everything the add-in keeps for its life: the CONNECTOR object, the
// desktop, HostCaption, the windows and the tools' context, and installs the
// tools of the tool table behind the toolbox's buttons. Ends the process
// when no host is connected any longer.
class AddIn : public QObject
{
    Q_OBJECT

public:
    AddIn(QDBusConnection bus, QString programFolder, QObject *parent = nullptr);
    ~AddIn() override;

    bool publish(QString *error) { return m_connector.publish(error); }

    host::Connector &connector() { return m_connector; }
    host::CodeInsertion &codeInsertion() { return m_insertion; }
    const QString &programFolder() const { return m_programFolder; }

    shell::StartUp &startUp() { return m_startUp; }

private:
    void closeAllWindows();
    void showHelpTopic(int topic);

    QDBusConnection m_bus;
    QString m_programFolder;
    std::unique_ptr<platform::Desktop> m_desktop;
    host::Connector m_connector;
    host::CodeInsertion m_insertion;
    std::map<QString, host::EditKeys> m_editKeys; // by the host's unique bus name
    shell::StartUp m_startUp;
    shell::ShellUi m_ui;
    shell::ToolContext m_toolContext;
    libraries::Browsers m_browsers;
    libraries::SnippetMarking m_snippetMarking;
};

} // namespace zandle::app
