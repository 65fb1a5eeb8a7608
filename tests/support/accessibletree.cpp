// Walks the AT-SPI tree over the accessibility bus.
#include "accessibletree.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace zandle::testing {

namespace {

// Serves as service name and as interface name alike: connectAccessibilityBus() passes it in both
// places.
const QString busService = QStringLiteral("org.a11y.Bus");
const QString busPath = QStringLiteral("/org/a11y/bus");
const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString component = QStringLiteral("org.a11y.atspi.Component");
// The limit holds for one call. A walk makes several calls per node, one after another, so a
// program that does not answer can hold it up for much longer.
constexpr int callTimeoutMs = 5000;
// Deep enough for a control inside a window inside a program.
constexpr int deepest = 6;

// Accessibility has a bus of its own; the session bus is asked only for its address.
QDBusConnection connectAccessibilityBus()
{
    QDBusMessage ask = QDBusMessage::createMethodCall(busService, busPath, busService,
                                                      QStringLiteral("GetAddress"));
    const QDBusReply<QString> address =
        QDBusConnection::sessionBus().call(ask, QDBus::Block, callTimeoutMs);
    // No connection was opened under this name, so the object returned is a disconnected one.
    // Callers get an empty result instead of an error to handle.
    if (!address.isValid() || address.value().isEmpty())
        return QDBusConnection(QStringLiteral("zandle-no-a11y"));
    return QDBusConnection::connectToBus(address.value(), QStringLiteral("zandle-a11y"));
}

} // namespace

// True only if the bus answered the call; an error or a timeout gives false.
bool AccessibleTree::switchOn()
{
    QDBusMessage set = QDBusMessage::createMethodCall(
        busService, busPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Set"));
    // Set takes its value as a D-Bus variant, hence the QDBusVariant inside the QVariant. A bare
    // bool would give the message another signature.
    set << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
        << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(set, QDBus::Block, callTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

AccessibleTree::AccessibleTree() : m_bus(connectAccessibilityBus()) {}

// Children come as an array of pairs, service and path. Both are kept because a child may belong
// to another service than its parent. A failed call gives an empty list, just like a node without
// children.
std::vector<AccessibleTree::Node> AccessibleTree::children(const Node &node) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path, accessible,
                                                       QStringLiteral("GetChildren"));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    std::vector<Node> result;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return result;
    const auto list = reply.arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        // The reading has to follow the layout of the message exactly: open the structure, take
        // the service and then the path, close it. Each step moves the argument forward, and
        // atEnd() depends on that.
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        result.push_back({service, path.path()});
    }
    list.endArray();
    return result;
}

QString AccessibleTree::name(const Node &node) const
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        node.service, node.path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << accessible << QStringLiteral("Name");
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // The reply holds a variant, which is unwrapped before it becomes text. A failed call and a
    // node without a name both give an empty string.
    return reply.arguments().at(0).value<QDBusVariant>().variant().toString();
}

// Searches depth first and never compares the node itself. With depth 1 only its children are
// looked at, with 2 their children too. A match deep under the first child therefore wins over a
// second child of the same name.
std::optional<AccessibleTree::Node>
AccessibleTree::findBelow(const Node &node, const QString &controlName, int depth) const
{
    if (depth == 0)
        return std::nullopt;
    for (const Node &child : children(node)) {
        if (name(child) == controlName)
            return child;
        if (auto found = findBelow(child, controlName, depth - 1))
            return found;
    }
    return std::nullopt;
}

std::optional<QRect> AccessibleTree::extents(const Node &node) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path, component,
                                                       QStringLiteral("GetExtents"));
    // Unsigned, because the type of the argument is part of the D-Bus signature and a plain 0
    // would be sent as a signed number.
    call << 0u; // screen coordinates
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const auto box = reply.arguments().at(0).value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    // A control without an area counts as being nowhere, which lets find() go on to the next
    // window.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return QRect(x, y, width, height);
}

// Offers the visitor at most one control per window of this name, the first that findBelow()
// meets. When the visitor returns false the walk goes on with the next window, not with another
// control in the same one. A depth of 0 or less stands for the usual depth of 6.
void AccessibleTree::visitControls(const QString &windowName, const QString &controlName, int depth,
                                   const std::function<bool(const Node &)> &visit) const
{
    if (!isValid())
        return;
    // The children of this root are the programs on the bus, and their children in turn the
    // windows.
    const Node root{QStringLiteral("org.a11y.atspi.Registry"),
                    QStringLiteral("/org/a11y/atspi/accessible/root")};
    for (const Node &program : children(root)) {
        for (const Node &window : children(program)) {
            if (name(window) != windowName)
                continue;
            if (const auto control = findBelow(window, controlName, depth > 0 ? depth : deepest)) {
                if (visit(*control))
                    return;
            }
        }
    }
}

std::optional<QRect> AccessibleTree::find(const QString &windowName, const QString &controlName,
                                          int depth) const
{
    // A control that shows nowhere on the screen is passed over.
    std::optional<QRect> place;
    visitControls(windowName, controlName, depth, [&](const Node &control) {
        // Overwritten at each control visited, so after a walk that found no place it is empty
        // again.
        place = extents(control);
        return place.has_value();
    });
    return place;
}

// A failed call reads as an empty string, so description() gives an empty text for a control that
// was found and did not answer, and no value only when there was no control.
QString AccessibleTree::property(const Node &node, const QString &property) const
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        node.service, node.path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << accessible << property;
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().at(0).value<QDBusVariant>().variant().toString();
}

std::optional<QString> AccessibleTree::description(const QString &windowName,
                                                   const QString &controlName) const
{
    std::optional<QString> text;
    visitControls(windowName, controlName, 0, [&](const Node &control) {
        text = property(control, QStringLiteral("Description"));
        return true;
    });
    return text;
}

std::optional<QString> AccessibleTree::text(const QString &windowName,
                                            const QString &controlName) const
{
    std::optional<QString> text;
    visitControls(windowName, controlName, 0, [&](const Node &control) {
        QDBusMessage call = QDBusMessage::createMethodCall(control.service, control.path,
                                                           QStringLiteral("org.a11y.atspi.Text"),
                                                           QStringLiteral("GetText"));
        // Start and end offset; -1 as the end asks for the text up to its last character.
        call << 0 << -1;
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            text = reply.arguments().at(0).toString();
        // Stops at the first control even when the call failed; the result then has no value,
        // unlike that of description().
        return true;
    });
    return text;
}

// Puts a name before those of the nodes below it. Nodes without a name add an empty string, and
// the starting node itself is left out.
void AccessibleTree::collectNames(const Node &node, int depth, QStringList &names) const
{
    if (depth == 0)
        return;
    for (const Node &child : children(node)) {
        names.append(name(child));
        collectNames(child, depth - 1, names);
    }
}

QStringList AccessibleTree::namesIn(const QString &windowName) const
{
    QStringList names;
    if (!isValid())
        return names;
    const Node root{QStringLiteral("org.a11y.atspi.Registry"),
                    QStringLiteral("/org/a11y/atspi/accessible/root")};
    // Does not stop at the first match: names from several windows with this title, even in
    // different programs, end up in one list.
    for (const Node &program : children(root)) {
        for (const Node &window : children(program)) {
            if (name(window) == windowName)
                collectNames(window, deepest, names);
        }
    }
    return names;
}

bool AccessibleTree::busy(const QString &windowName) const
{
    if (!isValid())
        return false;
    // The states are bits of two 32-bit words; this is the busy one.
    constexpr unsigned busyState = 3;
    const Node root{QStringLiteral("org.a11y.atspi.Registry"),
                    QStringLiteral("/org/a11y/atspi/accessible/root")};
    // Only the first program that shows such windows is asked, as find()
    // asks no program after the one where it found the control.
    for (const Node &program : children(root)) {
        bool shows = false;
        for (const Node &window : children(program)) {
            if (name(window) != windowName)
                continue;
            shows = true;
            const QDBusMessage call = QDBusMessage::createMethodCall(
                window.service, window.path, accessible, QStringLiteral("GetState"));
            // The first word holds states 0 to 31, so bit 3 is found there with the mask 8: a word
            // of 10 has it set, a word of 6 has not. A failed call counts as not busy.
            const QDBusReply<QList<uint>> states = m_bus.call(call, QDBus::Block, callTimeoutMs);
            if (states.isValid() && !states.value().isEmpty() &&
                (states.value().front() & (1u << busyState)) != 0)
                return true;
        }
        // Reached when this program has such windows and none of them is busy. One busy window
        // among several is enough for true.
        if (shows)
            return false;
    }
    return false;
}

} // namespace zandle::testing
