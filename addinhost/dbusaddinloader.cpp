// ConnectAddIn and DisconnectAddIn calls into add-ins, and watching them leave.
#include "dbusaddinloader.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMap>

namespace devhost {

namespace {

const QString addInInterface = QStringLiteral("VBIDE.AddIn");

QString reason(const QDBusError &error)
{
    // The bus started the add-in's program, and it could not run, or it
    // ended before it took its name, having said why where its error
    // output goes.
    const QString spawn = QStringLiteral("org.freedesktop.DBus.Error.Spawn.");
    if (error.name() == spawn + QLatin1String("ChildExited") ||
        error.name() == spawn + QLatin1String("ChildSignaled"))
        return QObject::tr("its program could not start (%1); what it said about it is on the "
                           "error output of the session bus")
            .arg(error.message());
    if (error.name().startsWith(spawn))
        return QObject::tr("its program could not start (%1)").arg(error.message());
    if (error.type() == QDBusError::ServiceUnknown)
        return QObject::tr("no program offers it on the session bus (%1)").arg(error.message());
    if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout)
        return QObject::tr("it did not answer in time");
    if (error.type() == QDBusError::UnknownObject || error.type() == QDBusError::UnknownMethod ||
        error.type() == QDBusError::UnknownInterface)
        return QObject::tr("the program on the bus is not this add-in (%1)").arg(error.message());
    return QObject::tr("%1 (%2)").arg(error.message(), error.name());
}

// The host's display settings that the programs the bus starts need to show
// their windows: a bus started before the display (or over ssh) has none.
QMap<QString, QString> displayEnvironment()
{
    QMap<QString, QString> settings;
    for (const char *name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            settings.insert(QString::fromLatin1(name), value);
    }
    return settings;
}

} // namespace

DBusAddInLoader::DBusAddInLoader(QDBusConnection bus, QString applicationPath, QObject *parent)
    : AddInLoader(parent), m_bus(std::move(bus)), m_applicationPath(std::move(applicationPath)),
      m_watcher(new QDBusServiceWatcher(this))
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    // Both the add-in's bus name and the unique name that answered are
    // watched: the unique name is known only when ConnectAddIn returns, and
    // an add-in may leave before the bus has taken that watch, while the
    // bus name is watched from before the call.
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString &name) {
                m_watcher->removeWatchedService(name);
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
    m_watcher->addWatchedService(address->service);
    // Before the call that makes the bus start the add-in's program. The bus
    // handles one peer's messages in order; whatever it answers, the call
    // goes on.
    const QMap<QString, QString> display = displayEnvironment();
    if (!display.isEmpty()) {
        QDBusMessage update = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        update << QVariant::fromValue(display);
        m_bus.send(update);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        address->service, address->path, addInInterface, QStringLiteral("ConnectAddIn"));
    call << m_bus.baseService() << QVariant::fromValue(QDBusObjectPath(m_applicationPath));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, progId] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (watcher->isError()) {
            emit loadFailed(progId, reason(watcher->error()));
            return;
        }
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
