// The CONNECTOR object that hosts create and connect to on the session bus.
#pragma once

#include "host/hostclient.h"

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QDBusServiceWatcher;

namespace zandle::host {

// Serves the add-in interface: ConnectAddIn puts "The &Zandle" into the
// host's Add-Ins menu and connects its clicks, AfterClick asks for the
// toolbox, DisconnectAddIn closes every window and takes the item away.
// Only a host that connected may call the other two; any other peer gets an
// access error. A host that leaves the bus counts as disconnected, and so
// does a host that stops answering: no call into a host is ever waited for
// here, ConnectAddIn and DisconnectAddIn answer once the host has answered
// their calls (or the bound for its answers has passed). What the windows
// are and how they close is left to the signals' receivers.
class Connector : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "VBIDE.AddIn")

public:
    static constexpr const char *serviceName = "TheZandle.Connector";
    static constexpr const char *objectPath = "/CONNECTOR";
    static constexpr const char *menuCaption = "The &Zandle";

    explicit Connector(QDBusConnection bus, QObject *parent = nullptr);
    ~Connector() override;

    // Exports the object and claims the bus name. False, with the reason,
    // when either fails (another copy already serves the name).
    bool publish(QString *error);

    bool isConnected() const { return !m_connections.empty(); }

    // The host application object held for the whole program: the host whose
    // menu item the user chose last, for as long as it stays connected. A
    // host that only connects changes nothing here; none is held before the
    // first click.
    const HostInstance &currentHost() const { return m_current; }

public Q_SLOTS:
    Q_SCRIPTABLE void ConnectAddIn(const QString &host, const QDBusObjectPath &application);
    Q_SCRIPTABLE void AfterClick();
    Q_SCRIPTABLE void DisconnectAddIn(int mode);

Q_SIGNALS:
    // The menu item was chosen (delivered after the host has its answer).
    void afterClick();
    // A host has connected and has had its answer to ConnectAddIn.
    void connected();
    // Every window of the program is to close, last created first.
    void closeAllWindows();
    // No host is connected any longer.
    void lastHostGone();

private:
    struct Connection
    {
        HostInstance host;
        QDBusObjectPath menuItems;
        QDBusObjectPath menuItem;
        int clickCookie = 0;
    };
    using Answer = std::function<void(const QVariant &)>;
    using Failure = std::function<void(const VbError &)>;

    Connection *connectionOf(const QString &service);
    bool refuseUnlessConnected(const char *method);
    // Calls the host and goes on with its answer's first value, or with the
    // failure, from the event loop.
    void ask(const HostInstance &host, const QString &path, const char *interface,
             const char *method, const QVariantList &args, Answer answer, Failure failure);
    HostInstance instance(const QString &service, const QDBusObjectPath &application);
    void finishConnect(const Connection &connection, const QDBusMessage &request);
    void hostStoppedAnswering(const QString &service);
    // Takes the host's item away without waiting for its answer.
    void dropMenuItem(const Connection &connection);
    // Whether the windows close when this host goes (asked before it is
    // taken): it showed them, or it is the last host.
    bool windowsBelongTo(const QString &service) const;
    std::optional<Connection> take(const QString &service);
    void forgotten(const QString &service);

    QDBusConnection m_bus;
    std::vector<Connection> m_connections;
    QStringList m_connecting; // hosts whose ConnectAddIn is under way
    HostInstance m_current;
    QDBusServiceWatcher *m_watcher;
};

} // namespace zandle::host
