// ConnectAddIn and DisconnectAddIn calls into add-ins, and watching them leave.
#include "dbusaddinloader.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace devhost {

namespace {

// Turns load and unload requests into asynchronous D-Bus calls and reports each outcome by signal.
// A successful load records which unique bus name answered for a progId in m_peers; unload sends
// its call to that name, and the service watcher uses the same table to work out which add-ins
// went away with a name. An entry exists only between a successful connect and either a finished
// disconnect or a vanished name.
const QString addInInterface = QStringLiteral("VBIDE.AddIn");

QString reason(const QDBusError &error)
{
    if (error.type() == QDBusError::ServiceUnknown)
        return QObject::tr("no program offers it on the session bus (%1)").arg(error.message());
    if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout)
        return QObject::tr("it did not answer in time");
    if (error.type() == QDBusError::UnknownObject || error.type() == QDBusError::UnknownMethod ||
        error.type() == QDBusError::UnknownInterface)
        return QObject::tr("the program on the bus is not this add-in (%1)").arg(error.message());
    return QObject::tr("%1 (%2)").arg(error.message(), error.name());
}

} // namespace

DBusAddInLoader::DBusAddInLoader(QDBusConnection bus, QString applicationPath, QObject *parent)
    : AddInLoader(parent), m_bus(std::move(bus)), m_applicationPath(std::move(applicationPath)),
      m_watcher(new QDBusServiceWatcher(this))
{
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    // Both the add-in's bus name and the unique name that answered are
    // watched: the unique name is known only when ConnectAddIn returns, and
    // an add-in may leave before the bus has taken that watch, while the
    // bus name is watched from before the call.
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString &name) {
                m_watcher->removeWatchedService(name);
                // keys() returns a copy, so entries can be removed from m_peers inside the loop.
                // One program may serve several progIds, so the loop goes on after a match.
                for (const QString &progId : m_peers.keys()) {
                    const auto address = AddInLoader::address(progId);
                    const QString peer = m_peers.value(progId);
                    if (peer != name && (!address || address->service != name))
                        continue;
                    m_peers.remove(progId);
                    m_watcher->removeWatchedService(peer);
                    emit vanished(progId, peer);
                }
            });
}

void DBusAddInLoader::load(const QString &progId)
{
    const auto address = AddInLoader::address(progId);
    if (!address) {
        emit loadFailed(
            progId, tr("\"%1\" is not a programmatic name of the form Project.Class").arg(progId));
        return;
    }
    if (!m_bus.isConnected()) {
        emit loadFailed(progId, tr("there is no session bus"));
        return;
    }
    // Must come before the call is sent, so that an add-in leaving while it connects is noticed.
    m_watcher->addWatchedService(address->service);
    QDBusMessage call = QDBusMessage::createMethodCall(
        address->service, address->path, addInInterface, QStringLiteral("ConnectAddIn"));
    // The add-in gets the host's own unique name and the application object's path. The
    // QDBusObjectPath wrapper makes the second argument a D-Bus object path rather than a plain
    // string.
    call << m_bus.baseService() << QVariant::fromValue(QDBusObjectPath(m_applicationPath));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, progId] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (watcher->isError()) {
            emit loadFailed(progId, reason(watcher->error()));
            return;
        }
        // The sender of a reply is the unique name of the connection that answered, even though
        // the call went to the bus name.
        const QString peer = reply.service();
        m_peers.insert(progId, peer);
        m_watcher->addWatchedService(peer);
        emit loaded(progId, peer);
    });
}

void DBusAddInLoader::unload(const QString &progId, int mode)
{
    const QString peer = m_peers.value(progId);
    if (peer.isEmpty()) {
        emit unloaded(progId, peer);
        return;
    }
    // The unique name, so that an add-in that has gone is not started again.
    QDBusMessage call =
        QDBusMessage::createMethodCall(peer, AddInLoader::address(progId)->path, addInInterface,
                                       QStringLiteral("DisconnectAddIn"));
    call << mode;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, progId, peer] {
        watcher->deleteLater();
        // The add-in may have left and been loaded again meanwhile.
        if (m_peers.value(progId) == peer)
            m_peers.remove(progId);
        if (!m_peers.values().contains(peer))
            m_watcher->removeWatchedService(peer);
        emit unloaded(progId, peer);
    });
}

} // namespace devhost
