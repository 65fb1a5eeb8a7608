// Calls into the host's object model, with D-Bus errors turned into VbError.
#include "hostclient.h"

#include "core/vberror.h"
#include "platform/eventwait.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace zandle::host {

namespace {

// The number errorOf falls back to for every error name that it does not recognise.
constexpr int remoteServerUnavailable = 462;
// Connector's hostError builds error names with the same prefix, so a number keeps one form in
// both directions. The two must change together.
const QString hostErrorPrefix = QStringLiteral("VBIDE.Error.E");

QString str(const char *s)
{
    return QString::fromLatin1(s);
}

// Tells a host that lacks an operation from one that failed in it. UnknownObject is left out on
// purpose of the callers: a path that no longer exists must raise, not pass for a missing feature.
bool isUnknownCall(const QDBusMessage &reply)
{
    return reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
           reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface");
}

} // namespace

// Works from the error name alone and does not look at the message type, so callers check for
// ReplyMessage first. The host's own numbers are tried before the bus's standard names.
VbError HostClient::errorOf(const QDBusMessage &reply)
{
    const QString name = reply.errorName();
    if (name.startsWith(hostErrorPrefix)) {
        bool ok = false;
        // "VBIDE.Error.E91" leaves "91" and gives error 91. A tail that is no integer, as in
        // "VBIDE.Error.Ex", leaves ok false and falls through to the unavailable error at the end.
        const int number = name.mid(hostErrorPrefix.size()).toInt(&ok);
        if (ok) {
            const QString text = reply.errorMessage();
            if (text.isEmpty())
                return VbError(number);
            return VbError(number, text.toStdString());
        }
    }
    if (name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
        name == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") ||
        name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject"))
        return VbError(err::objectDoesntSupport);
    if (name == QLatin1String("org.freedesktop.DBus.Error.InvalidArgs"))
        return VbError(err::invalidPropertyValue);
    // NoReply and ServiceUnknown end here, and so does the default message that exchange returns
    // when its wait ran out, because its error name is empty.
    return VbError(remoteServerUnavailable,
                   "The remote server machine does not exist or is unavailable");
}

// A bus error such as ServiceUnknown is not silence: it came back at once, and Connector learns of
// a departed host from its service watcher. A message without an error name is not silence either,
// so exchange tests for an unfinished call separately.
bool HostClient::isSilence(const QDBusMessage &reply)
{
    return reply.type() != QDBusMessage::ReplyMessage &&
           (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
}

HostClient::HostClient(QDBusConnection bus, HostInstance instance)
    : m_bus(std::move(bus)), m_instance(std::move(instance))
{
}

// Neither checks for a null instance nor calls stoppedAnswering; exchange adds both. A caller that
// uses this directly, as Connector::ask does, sees a timeout only as an error reply.
QDBusPendingCall HostClient::callLater(const QString &path, const QString &interface,
                                       const QString &method, const QVariantList &args) const
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(m_instance.service, path, interface, method);
    message.setArguments(args);
    // The host's unique name: a host that has gone is never started again.
    message.setAutoStartService(false);
    return m_bus.asyncCall(message, static_cast<int>(answerTimeout.count()));
}

// Hands error replies back instead of throwing them, so that editKeys, addForm and
// editMenuReachesCodeWindow can treat an unknown call as an ordinary outcome. Only a null instance
// throws here. Other events run during the wait, so callers must expect program state to have
// changed on return; the client's own copy of the instance keeps the target fixed.
QDBusMessage HostClient::exchange(const QString &path, const QString &interface,
                                  const QString &method, const QVariantList &args) const
{
    if (m_instance.isNull())
        throw VbError(err::objectVariableNotSet);
    const QDBusPendingCall pending = callLater(path, interface, method, args);
    // The answer comes in on the bus's own thread; the watcher hands it to
    // this thread as an event, which wakes the wait the moment it arrives.
    const QDBusPendingCallWatcher watcher(pending);
    // The bus gives NoReply once the bound has passed; the wait's own bound
    // only matters if it never does.
    platform::waitFor([&] { return pending.isFinished(); },
                      answerTimeout + std::chrono::seconds(1));
    // A default message has the type InvalidMessage, so a call that never finished takes the same
    // failure path as an error reply.
    const QDBusMessage reply = pending.isFinished() ? pending.reply() : QDBusMessage();
    // Silence comes in two forms: the bus's own timeout after 5 seconds, or a call still pending
    // when the wait ends after 6. The callback is optional and runs before the caller sees the
    // failure; the one Connector installs only queues its work, so this call can unwind first.
    if (reply.type() != QDBusMessage::ReplyMessage && (!pending.isFinished() || isSilence(reply)) &&
        m_instance.stoppedAnswering)
        m_instance.stoppedAnswering();
    return reply;
}

// A reply without values gives an invalid QVariant, which is normal for operations that return
// nothing. Values after the first are dropped.
QVariant HostClient::call(const QString &path, const QString &interface, const QString &method,
                          const QVariantList &args) const
{
    const QDBusMessage reply = exchange(path, interface, method, args);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().constFirst();
    throw errorOf(reply);
}

// An empty reply fails the conversion test too, so a missing path raises a type mismatch instead
// of passing on an empty path.
QDBusObjectPath HostClient::callPath(const QString &path, const QString &interface,
                                     const QString &method, const QVariantList &args) const
{
    const QVariant value = call(path, interface, method, args);
    if (!value.canConvert<QDBusObjectPath>())
        throw VbError(err::typeMismatch);
    return value.value<QDBusObjectPath>();
}

QDBusObjectPath HostClient::addInMenuItems() const
{
    return callPath(m_instance.path.path(), str("VBIDE.Application"), str("AddInMenuItems"));
}

QDBusObjectPath HostClient::addMenuItem(const QDBusObjectPath &items, const QString &caption) const
{
    return callPath(items.path(), str("VBIDE.MenuItems"), str("Add"), {caption});
}

int HostClient::connectClickEvents(const QDBusObjectPath &item,
                                   const QDBusObjectPath &handler) const
{
    bool ok = false;
    // The cookie identifies this connection to the host and must be handed back to
    // disconnectClickEvents. An empty or non-numeric answer leaves ok false.
    const int cookie = call(item.path(), str("VBIDE.MenuItem"), str("ConnectEvents"),
                            {QVariant::fromValue(handler)})
                           .toInt(&ok);
    if (!ok)
        throw VbError(err::typeMismatch);
    return cookie;
}

void HostClient::disconnectClickEvents(const QDBusObjectPath &item, int cookie) const
{
    call(item.path(), str("VBIDE.MenuItem"), str("DisconnectEvents"), {cookie});
}

void HostClient::removeMenuItem(const QDBusObjectPath &items, const QDBusObjectPath &item) const
{
    call(items.path(), str("VBIDE.MenuItems"), str("Remove"), {QVariant::fromValue(item)});
}

// Makes four calls in a row, each needing the path from the one before and each with its own time
// bound. A failure in any of them raises and ends the chain.
QString HostClient::hostWindowCaption() const
{
    const QDBusObjectPath project =
        callPath(m_instance.path.path(), str("VBIDE.Application"), str("ActiveProject"));
    const QDBusObjectPath windows = callPath(project.path(), str("VBIDE.Project"), str("Windows"));
    const QDBusObjectPath first = callPath(windows.path(), str("VBIDE.Windows"), str("Item"), {0});
    return property(first.path(), str("VBIDE.Window"), str("Caption")).toString();
}

std::optional<bool> HostClient::editMenuReachesCodeWindow() const
{
    // Has to come before exchange, which would throw objectVariableNotSet for a null instance
    // instead of letting this return nullopt.
    if (m_instance.isNull())
        return std::nullopt;
    const QDBusMessage reply =
        exchange(m_instance.path.path(), str("VBIDE.Application"), str("EditCodePane"), {});
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // Another host may not have the call; its Edit menu is taken on trust.
    if (isUnknownCall(reply))
        return std::nullopt;
    const VbError error = errorOf(reply);
    // Coming from the host, this number means that no code window is there to edit, so it is an
    // answer and not a failure.
    if (error.number() == err::objectVariableNotSet)
        return false;
    throw error;
}

QVariant HostClient::property(const QString &path, const QString &interface,
                              const QString &name) const
{
    // Get wraps its result in a D-Bus variant, which is unwrapped here. An answer of another type
    // yields an invalid QVariant, not an error.
    return call(path, str("org.freedesktop.DBus.Properties"), str("Get"), {interface, name})
        .value<QDBusVariant>()
        .variant();
}

QMap<QString, QString> HostClient::editKeys() const
{
    const QDBusMessage reply =
        exchange(m_instance.path.path(), str("VBIDE.Application"), str("EditKeys"), {});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (isUnknownCall(reply))
            return {};
        throw errorOf(reply);
    }
    // A map arrives as a QDBusArgument that is still to be decoded. The signature is checked first
    // because qdbus_cast reports no error when the content does not fit. The emptiness test must
    // lead, since constFirst needs an element.
    if (reply.arguments().isEmpty() ||
        !reply.arguments().constFirst().canConvert<QDBusArgument>() ||
        reply.signature() != QLatin1String("a{ss}"))
        throw VbError(err::typeMismatch);
    return qdbus_cast<QMap<QString, QString>>(reply.arguments().constFirst());
}

QDBusObjectPath HostClient::addForm() const
{
    const QDBusObjectPath project =
        callPath(m_instance.path.path(), str("VBIDE.Application"), str("ActiveProject"));
    // Only an unknown AddForm means that the host has no forms. An unknown ActiveProject, asked
    // through callPath above, still raises.
    const QDBusMessage reply = exchange(project.path(), str("VBIDE.Project"), str("AddForm"), {});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (isUnknownCall(reply))
            return {};
        throw errorOf(reply);
    }
    const QVariant value =
        reply.arguments().isEmpty() ? QVariant() : reply.arguments().constFirst();
    if (!value.canConvert<QDBusObjectPath>())
        throw VbError(err::typeMismatch);
    return value.value<QDBusObjectPath>();
}

void HostClient::setFormProperty(const QDBusObjectPath &form, const QString &name,
                                 const QVariant &value) const
{
    // The QDBusVariant wrapper sends the value with the D-Bus type "v", so the method keeps one
    // signature whether a text, a number or a flag is set. The two control setters below do the
    // same.
    call(form.path(), str("VBIDE.Form"), str("SetProperty"),
         {name, QVariant::fromValue(QDBusVariant(value))});
}

QDBusObjectPath HostClient::addControl(const QDBusObjectPath &form, const QString &className) const
{
    return callPath(form.path(), str("VBIDE.Form"), str("AddControl"), {className});
}

void HostClient::setControlProperty(const QDBusObjectPath &control, const QString &name,
                                    const QVariant &value) const
{
    call(control.path(), str("VBIDE.Control"), str("SetProperty"),
         {name, QVariant::fromValue(QDBusVariant(value))});
}

void HostClient::setFontItem(const QDBusObjectPath &control, const QString &item,
                             const QVariant &value) const
{
    call(control.path(), str("VBIDE.Control"), str("SetFontItem"),
         {item, QVariant::fromValue(QDBusVariant(value))});
}

} // namespace zandle::host
