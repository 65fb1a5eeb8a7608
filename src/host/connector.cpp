// Connection and disconnection of hosts, and the peer check on every call.
#include "connector.h"

#include "core/vberror.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <algorithm>

namespace zandle::host {

namespace {

QString hostError(const VbError &error)
{
    return QStringLiteral("VBIDE.Error.E%1").arg(error.number());
}

} // namespace

Connector::Connector(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)),
      m_watcher(new QDBusServiceWatcher(this))
{
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString &service) {
                if (!connectionOf(service))
                    return;
                // The host went away without disconnecting: nothing to ask
                // of it any more, but the windows still close.
                Q_EMIT closeAllWindows();
                forget(service);
            });
}

Connector::~Connector() = default;

bool Connector::publish(QString *error)
{
    if (!m_bus.isConnected()) {
        *error = QStringLiteral("There is no session bus: %1").arg(m_bus.lastError().message());
        return false;
    }
    if (!m_bus.registerObject(QString::fromLatin1(objectPath), this,
                              QDBusConnection::ExportScriptableSlots)) {
        *error = QStringLiteral("The object %1 could not be exported.").arg(QLatin1String(objectPath));
        return false;
    }
    const auto reply = m_bus.interface()->registerService(
        QString::fromLatin1(serviceName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        *error = QStringLiteral("The bus name %1 is already taken by another copy of the add-in.")
                     .arg(QLatin1String(serviceName));
        return false;
    }
    return true;
}

Connector::Connection *Connector::connectionOf(const QString &service)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                    [&](const Connection &c) { return c.host.service == service; });
    return found == m_connections.end() ? nullptr : &*found;
}

bool Connector::refuseUnlessConnected(const char *method)
{
    if (!calledFromDBus() || connectionOf(message().service()))
        return false;
    sendErrorReply(QDBusError::AccessDenied,
                   QStringLiteral("%1 is only for the host that connected the add-in.")
                       .arg(QLatin1String(method)));
    return true;
}

void Connector::ConnectAddIn(const QString &host, const QDBusObjectPath &application)
{
    // The host hands over its own application object; a peer cannot connect
    // the add-in to somebody else's host.
    if (calledFromDBus() && host != message().service()) {
        sendErrorReply(QDBusError::AccessDenied,
                       QStringLiteral("ConnectAddIn must name the calling host itself."));
        return;
    }
    if (connectionOf(host)) {
        sendErrorReply(QDBusError::Failed, QStringLiteral("This host is connected already."));
        return;
    }
    Connection connection;
    connection.host = HostInstance{host, application};
    try {
        const HostClient client(m_bus, connection.host);
        connection.menuItems = client.addInMenuItems();
        connection.menuItem = client.addMenuItem(connection.menuItems, QString::fromUtf8(menuCaption));
        connection.clickCookie = client.connectClickEvents(
            connection.menuItem, QDBusObjectPath(QString::fromLatin1(objectPath)));
    } catch (const VbError &error) {
        // A half-made connection leaves no item behind in the host's menu.
        if (!connection.menuItem.path().isEmpty()) {
            try {
                HostClient(m_bus, connection.host).removeMenuItem(connection.menuItems, connection.menuItem);
            } catch (const VbError &) {
            }
        }
        if (calledFromDBus())
            sendErrorReply(hostError(error), QString::fromStdString(error.description()));
        return;
    }
    m_connections.push_back(connection);
    m_current = connection.host;
    m_watcher->addWatchedService(host);
}

void Connector::AfterClick()
{
    if (refuseUnlessConnected("AfterClick"))
        return;
    if (calledFromDBus())
        m_current = connectionOf(message().service())->host;
    // The host gets its answer first; the toolbox then opens from the event
    // loop, where a long start-up cannot hold up the bus.
    QTimer::singleShot(0, this, &Connector::afterClick);
}

void Connector::DisconnectAddIn(int mode)
{
    Q_UNUSED(mode);
    if (refuseUnlessConnected("DisconnectAddIn"))
        return;
    const QString service = calledFromDBus() ? message().service() : m_current.service;
    Connection *connection = connectionOf(service);
    if (!connection)
        return;
    Q_EMIT closeAllWindows();
    const Connection held = *connection;
    try {
        const HostClient client(m_bus, held.host);
        client.disconnectClickEvents(held.menuItem, held.clickCookie);
        client.removeMenuItem(held.menuItems, held.menuItem);
    } catch (const VbError &error) {
        forget(service);
        if (calledFromDBus())
            sendErrorReply(hostError(error), QString::fromStdString(error.description()));
        return;
    }
    forget(service);
}

void Connector::forget(const QString &service)
{
    m_watcher->removeWatchedService(service);
    std::erase_if(m_connections, [&](const Connection &c) { return c.host.service == service; });
    if (m_current.service == service)
        m_current = m_connections.empty() ? HostInstance{} : m_connections.back().host;
    if (m_connections.empty())
        Q_EMIT lastHostGone();
}

} // namespace zandle::host
