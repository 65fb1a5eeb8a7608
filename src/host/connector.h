// The CONNECTOR object that hosts create and connect to on the session bus.
#pragma once

#include "host/hostclient.h"

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>

#include <vector>

class QDBusServiceWatcher;

namespace zandle::host {

// Serves the add-in interface: ConnectAddIn puts "The &Zandle" into the
// host's Add-Ins menu and connects its clicks, AfterClick asks for the
// toolbox, DisconnectAddIn closes every window and takes the item away.
// Only a host that connected may call the other two; any other peer gets an
// access error. A host that leaves the bus counts as disconnected. What the
// windows are and how they close is left to the signals' receivers.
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

    // The host application object held for the whole program: the host that
    // last connected or chose the menu item.
    const HostInstance &currentHost() const { return m_current; }

public Q_SLOTS:
    Q_SCRIPTABLE void ConnectAddIn(const QString &host, const QDBusObjectPath &application);
    Q_SCRIPTABLE void AfterClick();
    Q_SCRIPTABLE void DisconnectAddIn(int mode);

Q_SIGNALS:
    // The menu item was chosen (delivered after the host has its answer).
    void afterClick();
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

    Connection *connectionOf(const QString &service);
    bool refuseUnlessConnected(const char *method);
    void forget(const QString &service);

    QDBusConnection m_bus;
    std::vector<Connection> m_connections;
    HostInstance m_current;
    QDBusServiceWatcher *m_watcher;
};

} // namespace zandle::host
