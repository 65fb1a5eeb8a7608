// Connection and disconnection of hosts, and the peer check on every call.
#include "connector.h"

#include "core/buslimits.h"
#include "core/busreading.h"
#include "core/vberror.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace zandle::host {

namespace {

// Builds the D-Bus error name under which a VbError goes back to a host: number 462 becomes
// VBIDE.Error.E462. HostClient::errorOf reads the same form, so an error number that came from the
// host returns to it unchanged.
QString hostError(const VbError &error)
{
    return QStringLiteral("VBIDE.Error.E%1").arg(error.number());
}

QString str(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

Connector::Connector(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_watcher(new QDBusServiceWatcher(this))
{
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString &service) {
                if (!connectionOf(service))
                    return;
                // The host went away without disconnecting: nothing to ask
                // of it any more, but the windows it showed still close.
                const bool close = windowsBelongTo(service);
                take(service);
                if (close)
                    Q_EMIT closeAllWindows();
                forgotten(service);
            });
}

Connector::~Connector() = default;

// Writes to error on each failing path without a null check, so callers must pass a string.
bool Connector::publish(QString *error)
{
    if (!m_bus.isConnected()) {
        *error = QStringLiteral("There is no session bus: %1").arg(m_bus.lastError().message());
        return false;
    }
    keepReadingTheBus(m_bus);
    // The object is exported before the name is claimed, so a host that sees the name on the bus
    // finds the object already there. Only slots marked Q_SCRIPTABLE become callable.
    if (!m_bus.registerObject(QString::fromLatin1(objectPath), this,
                              QDBusConnection::ExportScriptableSlots)) {
        *error =
            QStringLiteral("The object %1 could not be exported.").arg(QLatin1String(objectPath));
        return false;
    }
    // Without queueing, a second copy learns at once that the name is taken instead of waiting for
    // it. Without replacement, no later copy can take the name from this one.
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

// Gives null for an unknown service. The pointer goes into the vector, so it holds only until the
// next push_back or erase. A service occurs at most once, because ConnectAddIn turns away a second
// connection.
Connector::Connection *Connector::connectionOf(const QString &service)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                    [&](const Connection &c) { return c.host.service == service; });
    return found == m_connections.end() ? nullptr : &*found;
}

// True means that the error reply is already sent and the caller must return without doing
// anything. The peer is known by the sender name that the bus itself puts on each message. A
// direct C++ call has no sender and passes, while a host still in m_connecting is refused.
bool Connector::refuseUnlessConnected(const char *method)
{
    if (!calledFromDBus() || connectionOf(message().service()))
        return false;
    sendErrorReply(QDBusError::AccessDenied,
                   QStringLiteral("%1 is only for the host that connected the add-in.")
                       .arg(QLatin1String(method)));
    return true;
}

// The callback is for the waiting HostClient::call; calls made through ask never run it. Copies of
// a HostInstance can outlive the connector, hence the QPointer instead of a bare this.
HostInstance Connector::instance(const QString &service, const QDBusObjectPath &application)
{
    QPointer<Connector> self(this);
    return HostInstance{service, application, [self, service] {
                            // Told from inside a call that is still unwinding:
                            // the windows close once it has.
                            if (self)
                                QTimer::singleShot(0, self.data(), [self, service] {
                                    if (self)
                                        self->hostStoppedAnswering(service);
                                });
                        }};
}

// Runs exactly one of answer and failure, once, unless the connector is destroyed first: the
// watcher is its child and goes with it, so neither callback then touches a dead object. A silent
// host ends in failure after HostClient::answerTimeout.
void Connector::ask(const HostInstance &host, const QString &path, const char *interface,
                    const char *method, const QVariantList &args, Answer answer, Failure failure)
{
    const HostClient client(m_bus, host);
    auto *watcher = new QDBusPendingCallWatcher(
        client.callLater(path, str(interface), str(method), args), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [watcher, answer = std::move(answer), failure = std::move(failure)] {
                // This runs inside the watcher's own signal, so the watcher may only be deleted
                // once control is back in the event loop.
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                if (reply.type() == QDBusMessage::ReplyMessage)
                    answer(reply.arguments().value(0));
                else
                    failure(HostClient::errorOf(reply));
            });
}

// Runs three calls in a chain, each started by the answer to the one before: AddInMenuItems gives
// the collection, Add gives the item and ConnectEvents gives the cookie. Only then does
// finishConnect record the host. An error at any step goes to the shared fail handler.
void Connector::ConnectAddIn(const QString &host, const QDBusObjectPath &application)
{
    // Checked before the texts are stored or sent on. The error reports the longer of the two:
    // lengths 20 and 9000 give 9000.
    if (host.size() > bus::maxNameChars || application.path().size() > bus::maxNameChars) {
        sendErrorReply(QString::fromLatin1(bus::limitsExceededError),
                       QStringLiteral("ConnectAddIn takes a bus name and an object path, not "
                                      "texts of %1 characters.")
                           .arg(std::max(host.size(), application.path().size())));
        return;
    }
    // The host hands over its own application object; a peer cannot connect
    // the add-in to somebody else's host.
    if (calledFromDBus() && host != message().service()) {
        sendErrorReply(QDBusError::AccessDenied,
                       QStringLiteral("ConnectAddIn must name the calling host itself."));
        return;
    }
    // Both lists matter: a host enters m_connections only after its last answer, so a second call
    // during the chain would otherwise add a second menu item.
    if (connectionOf(host) || m_connecting.contains(host)) {
        sendErrorReply(QDBusError::Failed, QStringLiteral("This host is connected already."));
        return;
    }
    // The host gets its answer once its menu item is in place; meanwhile
    // the add-in serves everybody else.
    QDBusMessage request;
    // The delayed reply keeps Qt from answering when this slot returns, and the message is copied
    // because it is available only during the call. In a direct C++ call request keeps its invalid
    // type, and the later type checks then send nothing.
    if (calledFromDBus()) {
        setDelayedReply(true);
        request = message();
    }
    // The entry stays until the chain succeeds or fails. Meanwhile it also holds back lastHostGone
    // in forgotten.
    m_connecting << host;
    // Shared by the callbacks, which run after this function has returned. Each step fills in the
    // field that the next one needs.
    auto connection = std::make_shared<Connection>();
    connection->host = instance(host, application);
    // The item path is empty until Add has answered, so a failure in the first two calls has
    // nothing to undo. When ConnectEvents fails the item is removed, and as the cookie is still 0
    // no DisconnectEvents is sent.
    const Failure fail = [this, connection, request](const VbError &error) {
        m_connecting.removeOne(connection->host.service);
        // A half-made connection leaves no item behind in the host's menu.
        if (!connection->menuItem.path().isEmpty())
            dropMenuItem(*connection);
        if (request.type() == QDBusMessage::MethodCallMessage)
            m_bus.send(request.createErrorReply(hostError(error),
                                                QString::fromStdString(error.description())));
    };
    // Without the check, an answer of another type or with no value would silently become an empty
    // path.
    const auto toPath = [](const QVariant &value, QDBusObjectPath &out) {
        if (!value.canConvert<QDBusObjectPath>())
            return false;
        out = value.value<QDBusObjectPath>();
        return true;
    };
    ask(
        connection->host, application.path(), "VBIDE.Application", "AddInMenuItems", {},
        [=, this](const QVariant &items) {
            if (!toPath(items, connection->menuItems))
                return fail(VbError(err::typeMismatch));
            ask(
                connection->host, connection->menuItems.path(), "VBIDE.MenuItems", "Add",
                {QString::fromUtf8(menuCaption)},
                [=, this](const QVariant &item) {
                    if (!toPath(item, connection->menuItem))
                        return fail(VbError(err::typeMismatch));
                    // Hands the host the path of this object, where AfterClick is exported.
                    ask(
                        connection->host, connection->menuItem.path(), "VBIDE.MenuItem",
                        "ConnectEvents", {QVariant::fromValue(QDBusObjectPath(str(objectPath)))},
                        [=, this](const QVariant &cookie) {
                            bool ok = false;
                            connection->clickCookie = cookie.toInt(&ok);
                            if (!ok)
                                return fail(VbError(err::typeMismatch));
                            // Leaving m_connecting and entering m_connections happen in one go,
                            // with no return to the event loop between them, so no second
                            // ConnectAddIn can slip in.
                            m_connecting.removeOne(connection->host.service);
                            finishConnect(*connection, request);
                        },
                        fail);
                },
                fail);
        },
        fail);
}

void Connector::finishConnect(const Connection &connection, const QDBusMessage &request)
{
    // Connecting shows nothing and points the tools nowhere: the host the
    // tools work with is the one whose menu item the user chose.
    m_connections.push_back(connection);
    m_watcher->addWatchedService(connection.host.service);
    if (request.type() == QDBusMessage::MethodCallMessage)
        m_bus.send(request.createReply());
    Q_EMIT connected();
}

void Connector::AfterClick()
{
    if (refuseUnlessConnected("AfterClick"))
        return;
    // The lookup cannot give null here, since refuseUnlessConnected has just found the same
    // sender.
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
    const bool close = windowsBelongTo(service);
    const std::optional<Connection> held = take(service);
    if (!held)
        return;
    if (close)
        Q_EMIT closeAllWindows();
    QDBusMessage request;
    if (calledFromDBus()) {
        setDelayedReply(true);
        request = message();
    }
    const Failure fail = [this, service, request](const VbError &error) {
        if (request.type() == QDBusMessage::MethodCallMessage)
            m_bus.send(request.createErrorReply(hostError(error),
                                                QString::fromStdString(error.description())));
        forgotten(service);
    };
    ask(
        held->host, held->menuItem.path(), "VBIDE.MenuItem", "DisconnectEvents",
        {held->clickCookie},
        [=, this](const QVariant &) {
            ask(
                held->host, held->menuItems.path(), "VBIDE.MenuItems", "Remove",
                {QVariant::fromValue(held->menuItem)},
                [=, this](const QVariant &) {
                    if (request.type() == QDBusMessage::MethodCallMessage)
                        m_bus.send(request.createReply());
                    forgotten(service);
                },
                fail);
        },
        fail);
}

void Connector::hostStoppedAnswering(const QString &service)
{
    const bool close = windowsBelongTo(service);
    const std::optional<Connection> held = take(service);
    if (!held)
        return;
    // As on DisconnectAddIn, but nothing waits for the host: should it come
    // back, it takes the item away; should it not, nobody waits on it.
    if (close)
        Q_EMIT closeAllWindows();
    dropMenuItem(*held);
    forgotten(service);
}

// Sends the calls without watching for answers, so errors go unnoticed.
void Connector::dropMenuItem(const Connection &connection)
{
    const auto send = [&](const QString &path, const char *interface, const char *method,
                          const QVariantList &args) {
        QDBusMessage call = QDBusMessage::createMethodCall(connection.host.service, path,
                                                           str(interface), str(method));
        call.setArguments(args);
        call.setAutoStartService(false);
        m_bus.send(call);
    };
    // Zero means that no cookie was ever received.
    if (connection.clickCookie != 0)
        send(connection.menuItem.path(), "VBIDE.MenuItem", "DisconnectEvents",
             {connection.clickCookie});
    send(connection.menuItems.path(), "VBIDE.MenuItems", "Remove",
         {QVariant::fromValue(connection.menuItem)});
}

std::optional<Connector::Connection> Connector::take(const QString &service)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                    [&](const Connection &c) { return c.host.service == service; });
    if (found == m_connections.end())
        return std::nullopt;
    Connection held = *found;
    m_connections.erase(found);
    // The tools do not move on to another host by themselves: the next one
    // is the host whose item the user chooses next.
    if (m_current.service == service)
        m_current = HostInstance{};
    return held;
}

bool Connector::windowsBelongTo(const QString &service) const
{
    // The windows belong to the host whose item showed them, and close as
    // well when the last host goes. Another peer coming and going leaves
    // them as they are.
    const bool last = m_connections.size() == 1 && m_connections.front().host.service == service;
    return m_current.service == service || last;
}

// Comes last on each way out, after take. Dropping the watch of a host that has reconnected would
// leave its departure unnoticed.
void Connector::forgotten(const QString &service)
{
    // The same host may have connected again meanwhile.
    if (!connectionOf(service))
        m_watcher->removeWatchedService(service);
    if (m_connections.empty() && m_connecting.isEmpty())
        Q_EMIT lastHostGone();
}

} // namespace zandle::host
