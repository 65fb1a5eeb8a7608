// Dispatch of the host's object model calls: paths, arguments, replies and errors.
#include "objectmodel.h"

#include "devhost/hostsession.h"
#include "devhost/linebreaks.h"
#include "devhost/properties.h"

#include "core/buslimits.h"
#include "core/busreading.h"
#include "core/vberror.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFileInfo>
#include <QPointer>

#include <limits>
#include <vector>

namespace devhost {

using zandle::VbError;
namespace err = zandle::err;

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The sort of object a bus path leads to, as resolve finds it. AddInMenuNode, Projects and
// Controls offer no interface of their own: they exist so that introspection can walk down to
// their children. A method call on them fails with UnknownMethod, while None means the path leads
// nowhere and fails before any method is looked up.
enum class Kind
{
    None,
    App,
    AddInMenuNode,
    MenuItems,
    MenuItem,
    Projects,
    Project,
    Windows,
    Window,
    Components,
    Component,
    CodePane,
    Controls,
    Control,
};

// One row of an interface table. In the signature of the arguments one character stands for one
// argument, so "sv" means two. arguments and interfaceXml both walk it character by character, and
// a container type such as "ao" would be misread there.
struct BusMethod
{
    const char *name;
    const char *in;
    const char *out;
};
struct BusProperty
{
    const char *name;
    const char *type;
    bool writable;
};
struct BusInterface
{
    const char *name;
    std::vector<BusMethod> methods;
    std::vector<BusProperty> properties;
};

// These tables drive both introspection and the lookup in call. The code tells interfaces apart by
// the address of these constants, not by name, so they must be handed on by pointer or reference;
// a copy would match none of the branches.
const BusInterface applicationInterface{"VBIDE.Application",
                                        {{"AddInMenuItems", "", "o"},
                                         {"ActiveProject", "", "o"},
                                         {"ActiveCodePane", "", "o"},
                                         {"EditCodePane", "", "o"},
                                         {"OpenProject", "s", "o"},
                                         {"NewProject", "", "o"}},
                                        {{"Version", "s", false}}};
const BusInterface menuItemsInterface{
    "VBIDE.MenuItems",
    {{"Add", "s", "o"}, {"Remove", "o", ""}, {"Count", "", "i"}, {"Item", "i", "o"}},
    {}};
const BusInterface menuItemInterface{"VBIDE.MenuItem",
                                     {{"ConnectEvents", "o", "i"}, {"DisconnectEvents", "i", ""}},
                                     {{"Caption", "s", true}, {"Enabled", "b", true}}};
const BusInterface projectInterface{"VBIDE.Project",
                                    {{"Windows", "", "o"},
                                     {"Components", "", "o"},
                                     {"AddForm", "", "o"},
                                     {"AddModule", "", "o"},
                                     {"Save", "", ""},
                                     {"SaveAs", "s", ""}},
                                    {{"Name", "s", false}, {"FileName", "s", false}}};
const BusInterface windowsInterface{"VBIDE.Windows", {{"Count", "", "i"}, {"Item", "i", "o"}}, {}};
const BusInterface windowInterface{"VBIDE.Window", {}, {{"Caption", "s", false}}};
const BusInterface componentsInterface{
    "VBIDE.Components", {{"Count", "", "i"}, {"Item", "i", "o"}}, {}};
const BusInterface componentInterface{
    "VBIDE.Component", {{"CodePane", "", "o"}}, {{"Name", "s", false}, {"Kind", "s", false}}};
const BusInterface formInterface{"VBIDE.Form",
                                 {{"SetProperty", "sv", ""},
                                  {"Property", "s", "v"},
                                  {"AddControl", "s", "o"},
                                  {"Controls", "", "ao"}},
                                 {}};
const BusInterface codePaneInterface{"VBIDE.CodePane",
                                     {{"Text", "", "s"},
                                      {"SetText", "s", ""},
                                      {"Selection", "", "ii"},
                                      {"SetSelection", "ii", ""},
                                      {"Activate", "", ""}},
                                     {}};
const BusInterface controlInterface{
    "VBIDE.Control",
    {{"SetProperty", "sv", ""}, {"Property", "s", "v"}, {"SetFontItem", "sv", ""}},
    {{"ClassName", "s", false}}};

const QString propertiesInterface = s("org.freedesktop.DBus.Properties");
const QString introspectableInterface = s("org.freedesktop.DBus.Introspectable");

// A failure answered with a bus error of this name.
struct BusError
{
    // Thrown while a call is being handled and turned into the error reply in handleMessage,
    // beside VbError. It serves failures of the bus protocol, such as a wrong argument type, where
    // VbError carries a numbered error of the object model.
    QString name;
    QString message;
};

[[noreturn]] void invalidArgs(const QString &what)
{
    throw BusError{s("org.freedesktop.DBus.Error.InvalidArgs"), what};
}

// A text argument no longer than a call may carry: a code window's text for
// SetText, a name, caption, path or value for everything else.
void checkLength(const QDBusMessage &message, qsizetype index, const QString &text)
{
    const bool code = message.member() == u"SetText";
    const std::int64_t most = code ? zandle::bus::maxCodeChars : zandle::bus::maxNameChars;
    // The size counts UTF-16 units, so a character outside the basic plane counts as two. A text
    // of exactly the limit still passes.
    if (text.size() <= most)
        return;
    throw BusError{s(zandle::bus::limitsExceededError),
                   QStringLiteral("Argument %1 of %2 is a text of %3 characters; %4 may have at "
                                  "most %5.")
                       .arg(index + 1)
                       .arg(message.member())
                       .arg(text.size())
                       .arg(code ? s("a code text") : s("a name, caption, path or value"))
                       .arg(most)};
}

// A menu item is changed (renamed, disabled, removed) only by the peer that
// added it; the host's own windows change it without a call.
void checkOwner(const AddInMenu &menu, int id, const QDBusMessage &message)
{
    // For a received call, service() is the bus name of the sender, which AddInMenuItems' Add
    // stored as the item's owner. An id with no item is refused in the same way as another peer's
    // item.
    const AddInMenu::Item *item = menu.item(id);
    if (item && item->owner == message.service())
        return;
    throw BusError{s("org.freedesktop.DBus.Error.AccessDenied"),
                   QStringLiteral("The menu item %1 belongs to the add-in that added it; only that "
                                  "add-in may change or remove it.")
                       .arg(id)};
}

QString menuItemsPath()
{
    // The path builders from here on must agree with resolve, which takes the same paths apart
    // again. A segment renamed in one place only would hand peers paths that the host then
    // refuses.
    return s("/VBInstance/AddInMenu/MenuItems");
}
QString menuItemPath(int id)
{
    return menuItemsPath() + u'/' + QString::number(id);
}
QString projectPath(const Project &p)
{
    return s("/Projects/") + QString::number(p.id());
}
QString componentPath(const Project &p, const Component &c)
{
    return projectPath(p) + s("/Components/") + QString::number(c.id());
}
QString controlPath(const Project &p, const Component &c, const DesignObject &o)
{
    return componentPath(p, c) + s("/Controls/") + QString::number(o.id());
}

QVariant pathValue(const QString &path)
{
    // The wrapping decides the type on the bus: a bare QString would go out as "s", while the
    // tables promise "o".
    return QVariant::fromValue(QDBusObjectPath(path));
}

// A variant as the caller meant it: the value inside, however deeply wrapped.
QVariant unwrap(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

bool isInteger(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The arguments of a call checked against a signature: "i" takes any
// integer that fits, "o" an object path (or a text that is one), "s" a
// text, "v" anything.
QVariantList arguments(const QDBusMessage &message, const char *signature)
{
    const QVariantList given = message.arguments();
    const QString expected = QString::fromLatin1(signature);
    // The two sizes can be compared because each expected argument is a single character.
    // SetProperty with "sv" needs exactly two values; one or three are refused before any value is
    // looked at.
    if (given.size() != expected.size())
        invalidArgs(QStringLiteral("%1 takes the arguments (%2), not (%3)")
                        .arg(message.member(), expected, message.signature()));
    QVariantList out;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QVariant &v = given[i];
        switch (expected[i].toLatin1()) {
        case 'i': {
            bool ok = isInteger(v);
            const qlonglong n = v.toLongLong();
            // The value is read as 64 bits first and compared before it is narrowed, so 2147483648
            // is refused instead of turning into a negative int in the cast below.
            if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                invalidArgs(QStringLiteral("argument %1 of %2 must be a 32-bit integer")
                                .arg(i + 1)
                                .arg(message.member()));
            out << QVariant(static_cast<int>(n));
            break;
        }
        case 's':
            if (v.metaType().id() != QMetaType::QString)
                invalidArgs(QStringLiteral("argument %1 of %2 must be a string")
                                .arg(i + 1)
                                .arg(message.member()));
            checkLength(message, i, v.toString());
            out << v;
            break;
        case 'o':
            if (v.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
                checkLength(message, i, v.value<QDBusObjectPath>().path());
                out << QVariant(v.value<QDBusObjectPath>().path());
            } else if (v.metaType().id() == QMetaType::QString && v.toString().startsWith(u'/')) {
                checkLength(message, i, v.toString());
                out << v;
            } else
                invalidArgs(QStringLiteral("argument %1 of %2 must be an object path")
                                .arg(i + 1)
                                .arg(message.member()));
            break;
        default: {
            // Here the signature says "v". The wrapping is taken off before the type is checked,
            // so a text inside a variant meets the same length limit as a plain one, and the
            // caller gets the bare value.
            const QVariant value = unwrap(v);
            if (value.metaType().id() == QMetaType::QString)
                checkLength(message, i, value.toString());
            out << value;
            break;
        }
        }
    }
    return out;
}

// A property value as the bus carries it: colours as the host's 32-bit Long.
QVariant busValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    // The bits stay the same and only the sign changes: 4294967295 goes out as -1, and a value
    // below 2147483648 keeps its number.
    case QMetaType::UInt:
        return QVariant(static_cast<qint32>(value.toUInt()));
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QString:
        return value;
    // Types without a plain counterpart here go out as their text form, which is empty when
    // QVariant has no conversion for them.
    default:
        return QVariant(value.toString());
    }
}

QString xmlEscape(const QString &text)
{
    return text.toHtmlEscaped();
}

// Writes one table as an introspection element, so what peers see follows the tables that call and
// properties search. A method added to a table shows up here without further work.
QString interfaceXml(const BusInterface &iface)
{
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(QLatin1String(iface.name));
    for (const BusMethod &m : iface.methods) {
        xml += QStringLiteral("    <method name=\"%1\">\n").arg(QLatin1String(m.name));
        for (const char *t = m.in; *t; ++t)
            xml +=
                QStringLiteral("      <arg direction=\"in\" type=\"%1\"/>\n").arg(QLatin1Char(*t));
        const QString out = QString::fromLatin1(m.out);
        // "ao" is one array of object paths, not two values. The character loop in the other
        // branch would describe it as an "a" and an "o"; for "ii" that loop is right and gives two
        // results.
        if (out == u"ao")
            xml += s("      <arg direction=\"out\" type=\"ao\"/>\n");
        else
            for (const QChar t : out)
                xml += QStringLiteral("      <arg direction=\"out\" type=\"%1\"/>\n").arg(t);
        xml += s("    </method>\n");
    }
    for (const BusProperty &p : iface.properties)
        xml += QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"%3\"/>\n")
                   .arg(QLatin1String(p.name), QLatin1String(p.type),
                        p.writable ? s("readwrite") : s("read"));
    return xml + s("  </interface>\n");
}

// Put before a node's own interfaces in introspectXml, since handleMessage answers these two at
// each path that resolves, also at nodes that have no table.
const char *standardInterfacesXml =
    "  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
    "    <method name=\"Introspect\"><arg direction=\"out\" type=\"s\"/></method>\n"
    "  </interface>\n"
    "  <interface name=\"org.freedesktop.DBus.Properties\">\n"
    "    <method name=\"Get\"><arg direction=\"in\" type=\"s\"/><arg direction=\"in\" type=\"s\"/>"
    "<arg direction=\"out\" type=\"v\"/></method>\n"
    "    <method name=\"Set\"><arg direction=\"in\" type=\"s\"/><arg direction=\"in\" type=\"s\"/>"
    "<arg direction=\"in\" type=\"v\"/></method>\n"
    "    <method name=\"GetAll\"><arg direction=\"in\" type=\"s\"/>"
    "<arg direction=\"out\" type=\"a{sv}\"/></method>\n"
    "  </interface>\n";

} // namespace

// What a path stands for during one call. The pointers belong to the project and are not guarded,
// so a target must not outlive the call that resolved it; the delayed answer in call captures the
// message and not the target. Which fields are set depends on kind: a Control has project,
// component and control, a MenuItem just its id.
struct ObjectModel::Target
{
    Kind kind = Kind::None;
    Project *project = nullptr;
    Component *component = nullptr;
    DesignObject *control = nullptr;
    int menuItem = 0;
    int window = -1; // 0: the main window; else the component id of a code window

    std::vector<const BusInterface *> interfaces() const
    {
        switch (kind) {
        case Kind::App:
            return {&applicationInterface};
        case Kind::MenuItems:
            return {&menuItemsInterface};
        case Kind::MenuItem:
            return {&menuItemInterface};
        case Kind::Project:
            return {&projectInterface};
        case Kind::Windows:
            return {&windowsInterface};
        case Kind::Window:
            return {&windowInterface};
        case Kind::Components:
            return {&componentsInterface};
        // A form answers to two interfaces, a module to one. The order matters when a caller names
        // no interface, because the lookups take the first match. This branch relies on resolve
        // having set component for this kind.
        case Kind::Component:
            if (component->kind() == Component::Kind::Form)
                return {&componentInterface, &formInterface};
            return {&componentInterface};
        case Kind::CodePane:
            return {&codePaneInterface};
        case Kind::Control:
            return {&controlInterface};
        default:
            return {};
        }
    }
};

ObjectModel::ObjectModel(HostSession &session, QDBusConnection bus, QObject *parent)
    : QDBusVirtualObject(parent), m_session(session), m_bus(std::move(bus)),
      m_peers(new QDBusServiceWatcher(this))
{
    // The member must be used here: the parameter was moved from in the initialiser list. Objects
    // are not yet on the bus at this point; publish puts them there.
    m_peers->setConnection(m_bus);
    m_peers->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    // Runs when a watched peer leaves the bus. Its menu entries have to go with it, since
    // checkOwner lets no other peer change them and the bus does not give a unique name out a
    // second time. Ending the watch keeps the list from growing with each add-in that comes and
    // goes.
    connect(m_peers, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString &peer) {
        m_peers->removeWatchedService(peer);
        m_session.addInMenu().removePeer(peer);
    });
    connect(&m_session.addInMenu(), &AddInMenu::clicked, this,
            [this](int, const QList<AddInMenu::Binding> &bindings) { sendAfterClick(bindings); });
}

ObjectModel::~ObjectModel()
{
    if (m_bus.isConnected()) {
        // Takes back both registrations made by publish, with the whole trees below them, so that
        // no later message is routed to this object.
        m_bus.unregisterObject(QString::fromLatin1(applicationPath),
                               QDBusConnection::UnregisterTree);
        m_bus.unregisterObject(s("/Projects"), QDBusConnection::UnregisterTree);
    }
}

bool ObjectModel::publish()
{
    if (!m_bus.isConnected())
        return false;
    zandle::keepReadingTheBus(m_bus);
    // SubPath makes this one object answer for all paths below the two roots. Menu items,
    // components and controls therefore need no registration as they come and go; resolve looks
    // them up anew at each call. Two registrations are needed because the roots have no common
    // parent but "/". The result is true only if both succeed.
    return m_bus.registerVirtualObject(QString::fromLatin1(applicationPath), this,
                                       QDBusConnection::SubPath) &&
           m_bus.registerVirtualObject(s("/Projects"), this, QDBusConnection::SubPath);
}

void ObjectModel::watchPeer(const QString &peer)
{
    // Peers come here after each Add and ConnectEvents, so the same name may arrive many times and
    // is watched once. An empty name, which a message has when no bus daemon stands between the
    // two sides, gives nothing to watch.
    if (!peer.isEmpty() && !m_peers->watchedServices().contains(peer))
        m_peers->addWatchedService(peer);
}

ObjectModel::Target ObjectModel::resolve(const QString &path) const
{
    // Walks the path from the left and sets kind only once the last segment is accepted. For
    // /Projects/1/Components/2/Controls/5 there are six parts: 1 must be the active project's id,
    // 2 one of its components, that component must have a form, and 5 must be one of its controls;
    // then kind is Control. On failure kind stays None, though other fields may be filled, so
    // callers must test kind first.
    Target t;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // A missing segment needs no check of its own: value() then gives an empty string, which is
    // not a number, and the result is false. The output is overwritten with 0 in that case.
    const auto number = [&](qsizetype i, int &out) {
        bool ok = false;
        out = parts.value(i).toInt(&ok);
        return ok;
    };
    // A menu item path resolves only while the menu still has that id. The property code further
    // down relies on this and uses the item without testing for null. The const_cast is needed
    // because addInMenu() is not const; the menu is only read here.
    if (parts.value(0) == u"VBInstance") {
        if (parts.size() == 1)
            t.kind = Kind::App;
        else if (parts.value(1) != u"AddInMenu")
            return t;
        else if (parts.size() == 2)
            t.kind = Kind::AddInMenuNode;
        else if (parts.value(2) != u"MenuItems")
            return {};
        else if (parts.size() == 3)
            t.kind = Kind::MenuItems;
        else if (parts.size() == 4 && number(3, t.menuItem) &&
                 const_cast<HostSession &>(m_session).addInMenu().item(t.menuItem))
            t.kind = Kind::MenuItem;
        return t;
    }
    if (parts.value(0) != u"Projects")
        return t;
    if (parts.size() == 1) {
        t.kind = Kind::Projects;
        return t;
    }
    int id = 0;
    Project *project = m_session.activeProject();
    // Only the active project can be reached. A path that a peer kept from a project with another
    // id resolves to nothing, as does each project path while no project is open.
    if (!project || !number(1, id) || id != project->id())
        return t;
    t.project = project;
    if (parts.size() == 2) {
        t.kind = Kind::Project;
        return t;
    }
    if (parts.value(2) == u"Windows") {
        if (parts.size() == 3) {
            t.kind = Kind::Windows;
        } else if (parts.size() == 4 && number(3, t.window)) {
            // Window 0 is the main window and is there as long as the project is. Other numbers
            // are component ids, accepted only while that component's code window is open, so a
            // window path stops working when the window is closed although the component lives on.
            bool open = t.window == 0;
            for (const Component *c : m_session.openCodeWindows())
                open = open || c->id() == t.window;
            if (open) {
                t.kind = Kind::Window;
                t.component = t.window ? project->component(t.window) : nullptr;
            }
        }
        return t;
    }
    if (parts.value(2) != u"Components")
        return {};
    if (parts.size() == 3) {
        t.kind = Kind::Components;
        return t;
    }
    if (!number(3, id) || !(t.component = project->component(id)))
        return {};
    if (parts.size() == 4)
        t.kind = Kind::Component;
    else if (parts.size() == 5 && parts[4] == u"CodePane")
        t.kind = Kind::CodePane;
    else if (parts.value(4) == u"Controls" && t.component->form()) {
        // Controls exist only below a component with a form; for a module the path falls through
        // with kind None. The control lookup reuses id, since the component has already been
        // found.
        if (parts.size() == 5)
            t.kind = Kind::Controls;
        else if (parts.size() == 6 && number(5, id) && (t.control = t.component->control(id)))
            t.kind = Kind::Control;
    }
    // When only the tail was wrong, project and component are already set. A fresh Target is
    // returned then, so that nothing half filled leaves this branch.
    return t.kind == Kind::None ? Target{} : t;
}

QString ObjectModel::introspect(const QString &) const
{
    // Every call under the registered paths, introspection included, comes
    // through handleMessage.
    return {};
}

QString ObjectModel::introspectXml(const Target &t) const
{
    QString xml =
        s("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
          "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n");
    xml += QLatin1String(standardInterfacesXml);
    for (const BusInterface *iface : t.interfaces())
        xml += interfaceXml(*iface);
    // The child names are the segments that resolve accepts next, relative to this node. The two
    // switches must be kept in step, or a browsing tool would miss objects or be led to paths that
    // fail.
    QStringList children;
    switch (t.kind) {
    case Kind::App:
        children << s("AddInMenu");
        break;
    case Kind::AddInMenuNode:
        children << s("MenuItems");
        break;
    case Kind::MenuItems:
        for (const AddInMenu::Item &item : const_cast<HostSession &>(m_session).addInMenu().items())
            children << QString::number(item.id);
        break;
    case Kind::Projects:
        if (m_session.activeProject())
            children << QString::number(m_session.activeProject()->id());
        break;
    case Kind::Project:
        children << s("Components") << s("Windows");
        break;
    case Kind::Windows:
        children << s("0");
        for (const Component *c : m_session.openCodeWindows())
            children << QString::number(c->id());
        break;
    case Kind::Components:
        for (const auto &c : t.project->components())
            children << QString::number(c->id());
        break;
    case Kind::Component:
        children << s("CodePane");
        if (t.component->form())
            children << s("Controls");
        break;
    case Kind::Controls:
        for (const DesignObject *o : t.component->controls())
            children << QString::number(o->id());
        break;
    default:
        break;
    }
    for (const QString &child : children)
        xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(xmlEscape(child));
    return xml + s("</node>\n");
}

bool ObjectModel::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    // True tells Qt that the message has been dealt with, which holds for failed calls too,
    // because their error reply is sent below. Other message types are handed back.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    QDBusConnection bus(connection);
    const auto replyError = [&](const QString &name, const QString &text) {
        if (!message.isReplyRequired())
            return;
        bus.send(message.createErrorReply(name, text));
    };
    try {
        const Target target = resolve(message.path());
        // Checked before the interface, so an unknown path gives the same error for introspection,
        // properties and methods alike.
        if (target.kind == Kind::None)
            throw VbError(err::subscriptOutOfRange);
        QDBusMessage reply;
        bool delayed = false;
        // D-Bus lets a caller leave the interface out. Introspect is recognised in that form; Get,
        // Set and GetAll are not, and without their interface they go to call, where no table has
        // them.
        if (message.interface() == introspectableInterface ||
            (message.interface().isEmpty() && message.member() == u"Introspect")) {
            if (message.member() != u"Introspect")
                throw BusError{s("org.freedesktop.DBus.Error.UnknownMethod"), message.member()};
            reply = message.createReply(introspectXml(target));
        } else if (message.interface() == propertiesInterface) {
            reply = properties(target, message);
        } else {
            reply = call(target, message, delayed);
        }
        // A delayed call has only an empty message here; its callback sends the real answer.
        // Callers that asked for no reply get none, neither here nor in replyError.
        if (!delayed && message.isReplyRequired())
            bus.send(reply);
    } catch (const VbError &e) {
        // The number becomes part of the error name, so error 9 goes out as VBIDE.Error.E9 and a
        // peer can tell errors apart without reading the text.
        replyError(QStringLiteral("VBIDE.Error.E%1").arg(e.number()),
                   QString::fromStdString(e.description()));
    } catch (const BusError &e) {
        replyError(e.name, e.message);
    }
    return true;
}

QDBusMessage ObjectModel::properties(const Target &t, const QDBusMessage &message)
{
    const QString member = message.member();
    // Get and GetAll only read; Set also checks ownership and type. An unknown member stops before
    // the arguments are examined, since there is no signature to check them against.
    const char *signature = member == u"Get"      ? "ss"
                            : member == u"Set"    ? "ssv"
                            : member == u"GetAll" ? "s"
                                                  : nullptr;
    if (!signature)
        throw BusError{s("org.freedesktop.DBus.Error.UnknownMethod"), member};
    const QVariantList args = arguments(message, signature);
    const QString interface = args[0].toString();
    const auto interfaces = t.interfaces();
    const auto read = [&](const BusInterface &iface, const BusProperty &p) -> QVariant {
        const QString name = QString::fromLatin1(p.name);
        // Version is this interface's only property, so the name is not compared. A second one in
        // the table would also return the version until it gets a test here; the branches ending
        // in a plain else work the same way.
        if (&iface == &applicationInterface)
            return QString::fromLatin1(DEVHOST_VERSION);
        if (&iface == &menuItemInterface) {
            // Not null, because resolve found the item for this same call.
            const AddInMenu::Item *item = m_session.addInMenu().item(t.menuItem);
            return name == u"Caption" ? QVariant(item->caption) : QVariant(item->enabled);
        }
        if (&iface == &projectInterface)
            return name == u"Name" ? t.project->name() : t.project->fileName();
        if (&iface == &windowInterface)
            return t.window == 0 ? m_session.mainCaption()
                                 : m_session.codeWindowCaption(*t.component);
        if (&iface == &componentInterface)
            return name == u"Name"
                       ? t.component->name()
                       : (t.component->kind() == Component::Kind::Form ? s("form") : s("module"));
        if (&iface == &controlInterface)
            return t.control->className();
        return {};
    };
    if (member == u"GetAll") {
        QVariantMap all;
        // An empty interface name collects the properties of all interfaces of the object. A name
        // the object does not have gives an empty map and not an error, unlike Get and Set, which
        // end in UnknownProperty.
        for (const BusInterface *iface : interfaces)
            if (interface.isEmpty() || interface == QLatin1String(iface->name))
                for (const BusProperty &p : iface->properties)
                    all.insert(QString::fromLatin1(p.name), read(*iface, p));
        return message.createReply(QVariant::fromValue(all));
    }
    const QString name = args[1].toString();
    for (const BusInterface *iface : interfaces) {
        if (!interface.isEmpty() && interface != QLatin1String(iface->name))
            continue;
        for (const BusProperty &p : iface->properties) {
            if (name != QLatin1String(p.name))
                continue;
            if (member == u"Get")
                return message.createReply(QVariant::fromValue(QDBusVariant(read(*iface, p))));
            if (!p.writable)
                throw BusError{s("org.freedesktop.DBus.Error.PropertyReadOnly"), name};
            // The only writable properties in the tables belong to a menu item, so the target has
            // a menu item id here. A writable property on another interface would need its own
            // ownership rule and its own setter before this point.
            checkOwner(m_session.addInMenu(), t.menuItem, message);
            const QVariant value = unwrap(args[2]);
            // The type must match exactly, without conversion: the text "true" for Enabled is
            // refused, and so is the number 1.
            if (name == u"Caption" && value.metaType().id() == QMetaType::QString)
                m_session.addInMenu().setCaption(t.menuItem, value.toString());
            else if (name == u"Enabled" && value.metaType().id() == QMetaType::Bool)
                m_session.addInMenu().setEnabled(t.menuItem, value.toBool());
            else
                invalidArgs(
                    QStringLiteral("%1 takes a value of type %2").arg(name, QLatin1String(p.type)));
            return message.createReply();
        }
    }
    throw BusError{s("org.freedesktop.DBus.Error.UnknownProperty"),
                   QStringLiteral("%1 has no property %2").arg(message.path(), name)};
}

QDBusMessage ObjectModel::call(const Target &t, const QDBusMessage &message, bool &delayed)
{
    const QString member = message.member();
    const BusInterface *iface = nullptr;
    const BusMethod *method = nullptr;
    // Finds the method by name in the tables of this object; with no interface given the first
    // match counts. The branches below then choose by table and name. Most of them handle their
    // last method without testing its name, so a method added to a table needs its own test, or it
    // would run as that last one.
    for (const BusInterface *candidate : t.interfaces()) {
        if (!message.interface().isEmpty() && message.interface() != QLatin1String(candidate->name))
            continue;
        for (const BusMethod &m : candidate->methods)
            if (member == QLatin1String(m.name)) {
                iface = candidate;
                method = &m;
                break;
            }
        if (method)
            break;
    }
    if (!method)
        throw BusError{s("org.freedesktop.DBus.Error.UnknownMethod"),
                       QStringLiteral("%1 has no method %2.%3")
                           .arg(message.path(), message.interface(), member)};
    // From here on the arguments have the number and types of the table row, which is why the
    // branches use args[0] and args[1] without checks. Ranges and meaning are still theirs to
    // test.
    const QVariantList args = arguments(message, method->in);
    const QString sender = message.service();
    AddInMenu &menu = m_session.addInMenu();
    const auto is = [&](const char *name) { return member == QLatin1String(name); };
    const auto reply = [&](const QVariant &value) { return message.createReply(value); };
    const auto done = [&] { return message.createReply(); };
    const auto activeProject = [&]() -> Project & {
        Project *p = m_session.activeProject();
        if (!p)
            throw VbError(err::objectVariableNotSet);
        return *p;
    };

    if (iface == &applicationInterface) {
        if (is("AddInMenuItems"))
            return reply(pathValue(menuItemsPath()));
        if (is("ActiveProject"))
            return reply(pathValue(projectPath(activeProject())));
        // The two differ only in which component the session names. Without a code window to name
        // there is no path to return, so the call fails instead of giving an empty one.
        if (is("ActiveCodePane") || is("EditCodePane")) {
            Component *c = is("ActiveCodePane") ? m_session.activeCodeComponent()
                                                : m_session.editMenuComponent();
            if (!c || !m_session.activeProject())
                throw VbError(err::objectVariableNotSet);
            return reply(pathValue(componentPath(*m_session.activeProject(), *c) + s("/CodePane")));
        }
        // OpenProject, NewProject: answered once the user has dealt with unsaved changes.
        const QString path = is("OpenProject") ? args[0].toString() : QString();
        // A file that is not there is reported at once, before the user is asked about unsaved
        // changes for nothing. NewProject passes the empty path on to replaceProject.
        if (is("OpenProject") && (path.isEmpty() || !QFileInfo::exists(path)))
            throw VbError(err::fileNotFound);
        // Keeps handleMessage from sending the empty message returned below. The callback sends
        // the one reply, whether it runs before or after replaceProject returns.
        delayed = true;
        // The user may take any length of time to answer, and this object may be gone by then. The
        // callback tests the guarded pointer and otherwise uses only its own copies of the
        // connection and the message.
        QPointer<ObjectModel> self(this);
        QDBusConnection bus = m_bus;
        m_session.replaceProject(path, [self, bus, message](Project *project,
                                                            const QString &problem) mutable {
            if (!self || !message.isReplyRequired())
                return;
            if (project) {
                bus.send(message.createReply(pathValue(projectPath(*project))));
                return;
            }
            // Two ways to end without a project: a problem text means the file could not be used
            // and is passed on, and no text means there is no reason to report, so the general
            // description of the number is sent. The error reply is built by hand because
            // handleMessage's catch blocks no longer surround this code when it runs later.
            const int number =
                problem.isEmpty() ? err::invalidProcedureCall : err::pathFileAccessError;
            const QString text = problem.isEmpty()
                                     ? QString::fromStdString(zandle::errorDescription(number))
                                     : problem;
            bus.send(message.createErrorReply(QStringLiteral("VBIDE.Error.E%1").arg(number), text));
        });
        return {};
    }
    if (iface == &menuItemsInterface) {
        if (is("Add")) {
            // The sender's bus name is stored with the item and is what checkOwner compares later.
            // The watch lets the menu be cleaned up when that peer leaves the bus.
            const int id = menu.add(args[0].toString(), sender);
            watchPeer(sender);
            return reply(pathValue(menuItemPath(id)));
        }
        if (is("Remove")) {
            // The argument is a path, so it goes through resolve like the path of a call. A path
            // to something else, such as a component, fails here before ownership is considered.
            const Target item = resolve(args[0].toString());
            if (item.kind != Kind::MenuItem)
                throw VbError(err::subscriptOutOfRange);
            checkOwner(menu, item.menuItem, message);
            menu.remove(item.menuItem);
            return done();
        }
        if (is("Count"))
            return reply(menu.count());
        // The index counts from 0 in menu order and is not the item's id. With three items 0 to 2
        // are valid and 3 or -1 fails; the path returned carries the id.
        const int index = args[0].toInt();
        if (index < 0 || index >= menu.count())
            throw VbError(err::subscriptOutOfRange);
        return reply(pathValue(menuItemPath(menu.items()[static_cast<std::size_t>(index)].id)));
    }
    if (iface == &menuItemInterface) {
        if (is("ConnectEvents")) {
            // The argument is the path of the peer's own handler object, which sendAfterClick
            // calls later. The cookie returned is what DisconnectEvents takes to end this one
            // connection.
            const int cookie = menu.connectEvents(t.menuItem, sender, args[0].toString());
            watchPeer(sender);
            return reply(cookie);
        }
        if (!menu.disconnectEvents(t.menuItem, args[0].toInt(), sender))
            throw VbError(err::invalidProcedureCall);
        return done();
    }
    if (iface == &projectInterface) {
        Project &p = *t.project;
        if (is("Windows"))
            return reply(pathValue(projectPath(p) + s("/Windows")));
        if (is("Components"))
            return reply(pathValue(projectPath(p) + s("/Components")));
        if (is("AddForm"))
            return reply(pathValue(componentPath(p, *p.addForm())));
        if (is("AddModule"))
            return reply(pathValue(componentPath(p, *p.addModule())));
        const bool saveAs = is("SaveAs");
        const QString path = saveAs ? args[0].toString() : p.fileName();
        // Save uses the project's present file name, which is empty for a project without a file.
        // No dialog is opened for a peer, so it has to call SaveAs with a path in that case.
        if (path.isEmpty())
            throw VbError(err::pathFileAccessError);
        // No user is asked here, so a peer replaces no file but the project's own.
        if (saveAs && projectfile::replacesOtherFile(p, path))
            throw VbError(err::pathFileAccessError,
                          QStringLiteral("%1 already exists and is not this project's file; it "
                                         "is not replaced.")
                              .arg(path)
                              .toStdString());
        const auto result = m_session.saveProject(path, saveAs ? projectfile::SaveMode::SaveAs
                                                               : projectfile::SaveMode::Save);
        if (!result.error.isEmpty())
            throw VbError(err::pathFileAccessError, result.error.toStdString());
        return done();
    }
    if (iface == &windowsInterface || iface == &componentsInterface) {
        QStringList paths;
        if (iface == &windowsInterface) {
            // The main window comes first, so code windows start at index 1: with two of them open
            // Count is 3 and Item takes 0 to 2. Item numbers are positions in this list, while the
            // paths carry component ids, and positions shift as windows open and close.
            paths << projectPath(*t.project) + s("/Windows/0");
            for (const Component *c : m_session.openCodeWindows())
                paths << projectPath(*t.project) + s("/Windows/") + QString::number(c->id());
        } else {
            for (const auto &c : t.project->components())
                paths << componentPath(*t.project, *c);
        }
        if (is("Count"))
            return reply(static_cast<int>(paths.size()));
        const int index = args[0].toInt();
        if (index < 0 || index >= paths.size())
            throw VbError(err::subscriptOutOfRange);
        return reply(pathValue(paths[index]));
    }
    if (iface == &componentInterface)
        return reply(pathValue(componentPath(*t.project, *t.component) + s("/CodePane")));
    if (iface == &formInterface || iface == &controlInterface) {
        Component &c = *t.component;
        // A form and a control are both design objects, so SetProperty and Property share the code
        // below. The component is needed in either case, because changes are made through it and
        // not on the object directly.
        DesignObject &object = iface == &formInterface ? *c.form() : *t.control;
        if (is("SetProperty")) {
            c.setProperty(object, args[0].toString(), args[1]);
            return done();
        }
        if (is("Property"))
            return reply(
                QVariant::fromValue(QDBusVariant(busValue(object.property(args[0].toString())))));
        if (is("SetFontItem")) {
            c.setFontItem(object, args[0].toString(), args[1]);
            return done();
        }
        if (is("AddControl")) {
            // The argument is the name of a control class. An unknown class is refused before the
            // form is touched.
            const ClassInfo *info = classes::control(args[0].toString());
            if (!info)
                throw VbError(err::objectDoesntSupport);
            return reply(pathValue(controlPath(*t.project, c, *c.addControl(*info))));
        }
        // Only Controls is left at this point. A form without controls gives an empty array, not
        // an error.
        QList<QDBusObjectPath> controls;
        for (const DesignObject *o : c.controls())
            controls << QDBusObjectPath(controlPath(*t.project, c, *o));
        return reply(QVariant::fromValue(controls));
    }
    // The code pane: offsets count CR LF as two characters, as Text gives them.
    Component &c = *t.component;
    // The component holds its code with bare LF line ends, and peers see CR LF. Text converts on
    // the way out and SetText on the way in, so a text that is read and written back keeps its
    // line ends.
    if (is("Text"))
        return reply(text::toCrLf(c.code()));
    if (is("SetText")) {
        c.setCode(text::toLf(args[0].toString()));
        return done();
    }
    if (is("Selection")) {
        // Both ends are converted and the length is taken from their difference, since line breaks
        // inside the selection make it longer. In the code a, LF, b a selection from 1 of length 2
        // covers the break and b; the ends 1 and 3 become 1 and 4, so the reply is 1 and 3.
        const int selectionStart = c.selectionStart();
        const auto start = c.crLfOffset(selectionStart);
        const auto end = c.crLfOffset(selectionStart + c.selectionLength());
        return message.createReply(
            QVariantList{static_cast<int>(start), static_cast<int>(end - start)});
    }
    if (is("SetSelection")) {
        const int start = args[0].toInt();
        const int length = args[1].toInt();
        if (start < 0 || length < 0)
            throw VbError(err::invalidPropertyValue);
        // The way back: a start of 1 and a length of 3 give the ends 1 and 4, which become 1 and
        // 3, a selection of 2. The sum is formed as qsizetype because two large int values would
        // overflow an int, for example 2147483647 and 1.
        const auto from = c.lfPosition(start);
        const auto to = c.lfPosition(static_cast<qsizetype>(start) + length);
        c.setSelection(static_cast<int>(from), static_cast<int>(to - from));
        return done();
    }
    m_session.activateCodeWindow(c);
    return done();
}

void ObjectModel::sendAfterClick(const QList<AddInMenu::Binding> &bindings)
{
    // Each connected handler gets its own call, so one that fails does not keep the others from
    // being told. The calls are asynchronous: the host does not wait, and an add-in can call back
    // into the object model while it handles the click.
    for (const AddInMenu::Binding &b : bindings) {
        QDBusMessage call = QDBusMessage::createMethodCall(b.peer, b.handlerPath, s("VBIDE.AddIn"),
                                                           s("AfterClick"));
        // The watcher belongs to this object and deletes itself once the answer is in. A
        // successful answer is ignored; an error, including a peer that does not answer within
        // Qt's time limit, becomes a notice.
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
            watcher->deleteLater();
            if (watcher->isError())
                emit notice(
                    tr("The add-in did not take the click: %1").arg(watcher->error().message()));
        });
    }
}

} // namespace devhost
