// A development host started for a whole-flow test, with a probe add-in that
// hands the test the host's application object.
#pragma once

#include "host/hostclient.h"

#include <QDBusContext>
#include <QObject>
#include <QProcess>
#include <QString>

#include <chrono>
#include <functional>

namespace zandle::testing {

// Waits, letting events run, until the condition holds or the time is up.
bool waitUntil(const std::function<bool()> &condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

// An add-in of the test's own, registered as ZandleProbe.Connector: the host
// loads it like any other and so tells the test its application object.
class ProbeAddIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "VBIDE.AddIn")

public:
    static constexpr const char *serviceName = "ZandleProbe.Connector";

    explicit ProbeAddIn(QObject *parent = nullptr);
    bool publish();

    const host::HostInstance &host() const { return m_host; }
    int disconnects() const { return m_disconnects; }
    // Before a host starts again: it has not connected yet.
    void forgetHost() { m_host = {}; }

public Q_SLOTS:
    Q_SCRIPTABLE void ConnectAddIn(const QString &host, const QDBusObjectPath &application);
    Q_SCRIPTABLE void AfterClick() {}
    Q_SCRIPTABLE void DisconnectAddIn(int) { ++m_disconnects; }

private:
    host::HostInstance m_host;
    int m_disconnects = 0;
};

// The host process and the calls a test makes on its object model. The
// environment (X display, session bus, VB.INI folder, the add-in's program
// folder) is set up by the script that runs the test.
class HostSession
{
public:
    HostSession();
    ~HostSession();

    // Writes VB.INI with the given Add-Ins32 entries, starts the host (with
    // the arguments, a project file for one) and waits until it has
    // connected the probe. False when it did not.
    bool start(const QStringList &addInEntries, const QStringList &hostArguments = {});
    void stop();

    QProcess &process() { return m_process; }
    const host::HostInstance &host() const { return m_probe.host(); }
    host::HostClient client() const;

    // The host's object model, as the test inspects it.
    QStringList menuCaptions() const;
    QString codeText() const;
    void setCodeText(const QString &text) const;
    void setSelection(int start, int length) const;
    std::pair<int, int> selection() const;
    void activateCodePane() const;

    static QString vbIniPath();

private:
    QVariant call(const QString &path, const QString &interface, const QString &method,
                  const QVariantList &args = {}) const;
    QString codePane() const;

    ProbeAddIn m_probe;
    QProcess m_process;
};

// True when a program owns the bus name.
bool busNameHasOwner(const QString &name);

} // namespace zandle::testing
