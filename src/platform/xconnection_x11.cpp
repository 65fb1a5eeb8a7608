// The private Xlib connection shared by the X11 stand-ins.
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include "xconnection_x11.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <string>

namespace zandle::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Deep enough for a window manager's frame and its inner parent windows.
constexpr int clientSearchDepth = 4;

} // namespace

// Opens an Xlib connection of its own beside Qt's and answers questions about windows, their
// properties and the window manager over it. shared() keeps one such connection for the whole
// application, while open() gives the caller a separate one. The constructor interns the atoms
// that the later queries name. The searches for clients and top-levels are built on property32,
// hasProperty and queryTree, which report failure in their results because another program's
// window can vanish between two requests. Requests to the window manager go out through
// sendRootMessage, and waitUntil reads this connection's events while an answer is awaited.
std::unique_ptr<XConnection> XConnection::open()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    QByteArray name;
    // Qt may have been started on another display than DISPLAY names, so its own connection is
    // asked first.
    if (const auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>()) {
        if (Display *qtDisplay = x11->display())
            name = XDisplayString(qtDisplay);
    }
    if (name.isEmpty())
        name = qgetenv("DISPLAY");
    Display *display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    if (!display)
        return nullptr;
    return std::unique_ptr<XConnection>(new XConnection(display));
}

namespace {

// Both shared() and the post routine reach the one pointer through this function; it is created at
// the first call.
std::unique_ptr<XConnection> &sharedConnection()
{
    static std::unique_ptr<XConnection> connection;
    return connection;
}

// The shared connection lives as long as the application object.
void closeSharedConnection()
{
    sharedConnection().reset();
}

} // namespace

// The caller does not own the pointer. A failed open is not remembered, so the next call tries
// again, and the closing routine is registered only once a connection exists.
XConnection *XConnection::shared()
{
    auto &connection = sharedConnection();
    if (!connection) {
        connection = open();
        if (connection)
            qAddPostRoutine(closeSharedConnection);
    }
    return connection.get();
}

XConnection::XConnection(Display *display) : m_display(display), m_root(XDefaultRootWindow(display))
{
    XErrorTrap::watch(m_display);
    // The manager's selection is named for the screen: WM_S0 on screen 0.
    const std::string wmSelection = "WM_S" + std::to_string(XDefaultScreen(m_display));
    // The order matters: Atoms is filled by position below, so a name added or moved here must be
    // added or moved there and in the struct as well.
    std::array<const char *, 15> names = {
        "WM_STATE",
        "WM_PROTOCOLS",
        "UTF8_STRING",
        "_NET_WM_NAME",
        "_NET_WM_PING",
        "_NET_ACTIVE_WINDOW",
        "_NET_CLIENT_LIST_STACKING",
        "_NET_CLIENT_LIST",
        "_NET_SUPPORTED",
        "_NET_SUPPORTING_WM_CHECK",
        "_NET_FRAME_EXTENTS",
        "_NET_REQUEST_FRAME_EXTENTS",
        "_NET_WM_STATE",
        "_NET_WM_STATE_ABOVE",
        wmSelection.c_str(),
    };
    std::array<Atom, names.size()> atoms{};
    // One call fetches all the atoms together instead of one at a time; False has the server
    // create those it does not know yet.
    XInternAtoms(m_display, const_cast<char **>(names.data()), static_cast<int>(names.size()),
                 False, atoms.data());
    m_atoms =
        Atoms{atoms[0], atoms[1], atoms[2],  atoms[3],  atoms[4],  atoms[5],  atoms[6], atoms[7],
              atoms[8], atoms[9], atoms[10], atoms[11], atoms[12], atoms[13], atoms[14]};
}

XConnection::~XConnection()
{
    m_notifier.reset();
    XErrorTrap::unwatch(m_display);
    XCloseDisplay(m_display);
}

// The owner of the screen's manager selection is proof enough; a manager that does not take the
// selection is recognised by its check window.
bool XConnection::windowManagerRunning()
{
    XErrorTrap trap(m_display);
    if (XGetSelectionOwner(m_display, m_atoms.wmS) != None)
        return true;
    const auto check = property32(m_root, m_atoms.netSupportingWmCheck, XA_WINDOW);
    if (!check || check->empty() || (*check)[0] == None)
        return false;
    // The root's property can outlast the manager that set it. The check window must therefore
    // carry the same property naming itself, which a destroyed window cannot.
    const auto self = property32((*check)[0], m_atoms.netSupportingWmCheck, XA_WINDOW);
    return self && !self->empty() && (*self)[0] == (*check)[0];
}

// The list of supported atoms may also be left over from a manager that has ended, so a running
// one is required first.
bool XConnection::wmSupports(Atom atom)
{
    if (!windowManagerRunning())
        return false;
    const auto supported = property32(m_root, m_atoms.netSupported, XA_ATOM);
    return supported && std::find(supported->begin(), supported->end(), atom) != supported->end();
}

// Gives nullopt for a property that is missing, of another type or not in 32-bit items. A property
// that exists with no items gives an empty list, so callers test for both before taking the first
// item.
std::optional<std::vector<unsigned long>> XConnection::property32(Window window, Atom property,
                                                                  Atom type)
{
    XErrorTrap trap(m_display);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // The length is counted in 32-bit units, so at most 65536 items are read.
    const int status = XGetWindowProperty(m_display, window, property, 0, 65536, False, type,
                                          &actualType, &format, &count, &after, &data);
    std::optional<std::vector<unsigned long>> items;
    // A property of another type still returns Success, with its real type and no items, so the
    // status alone does not tell.
    if (status == Success && actualType == type && format == 32 && data) {
        // Xlib hands 32-bit items over as longs.
        const auto *values = reinterpret_cast<const unsigned long *>(data);
        items.emplace(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// Asks for zero bytes of the value: the reply still names the property's type, which is None when
// the window has no such property.
bool XConnection::hasProperty(Window window, Atom property)
{
    XErrorTrap trap(m_display);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(m_display, window, property, 0, 0, False, AnyPropertyType,
                                          &actualType, &format, &count, &after, &data);
    if (data)
        XFree(data);
    return status == Success && actualType != None;
}

QString XConnection::title(Window window, long maxLongs)
{
    XErrorTrap trap(m_display);
    // One property read of at most maxLongs 32-bit units, so that a title of
    // any length costs no more than that.
    struct Read
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        ~Read()
        {
            if (data)
                XFree(data);
        }
        bool isText() const { return format == 8 && data != nullptr; }
        const char *bytes() const { return reinterpret_cast<const char *>(data); }
        qsizetype length() const { return static_cast<qsizetype>(count); }
    };
    // A UTF-8 text cut inside a character ends before it.
    const auto utf8 = [](const Read &read) {
        QString text = QString::fromUtf8(read.bytes(), read.length());
        if (read.after > 0 && text.endsWith(QChar(QChar::ReplacementCharacter)))
            text.chop(1);
        return text;
    };
    {
        Read read;
        const int status = XGetWindowProperty(m_display, window, m_atoms.netWmName, 0, maxLongs,
                                              False, m_atoms.utf8String, &read.type, &read.format,
                                              &read.count, &read.after, &read.data);
        if (status == Success && read.type == m_atoms.utf8String && read.format == 8)
            return read.isText() ? utf8(read) : QString();
    }
    Read read;
    if (XGetWindowProperty(m_display, window, XA_WM_NAME, 0, maxLongs, False, AnyPropertyType,
                           &read.type, &read.format, &read.count, &read.after,
                           &read.data) != Success ||
        !read.isText())
        return {};
    QString text;
    if (read.type == XA_STRING) {
        text = QString::fromLatin1(read.bytes(), read.length());
    } else if (read.type == m_atoms.utf8String) {
        text = utf8(read);
    } else {
        XTextProperty name{read.data, read.type, read.format, read.count};
        char **list = nullptr;
        int listCount = 0;
        if (Xutf8TextPropertyToTextList(m_display, &name, &list, &listCount) >= Success && list) {
            for (int i = 0; i < listCount; ++i)
                text += QString::fromUtf8(list[i]);
            XFreeStringList(list);
        } else {
            text = QString::fromLocal8Bit(read.bytes(), read.length());
        }
    }
    // A C string stored with its terminator ends there.
    const auto nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

// A window without a WM_PROTOCOLS property supports none.
bool XConnection::supportsProtocol(Window window, Atom protocol)
{
    XErrorTrap trap(m_display);
    Atom *protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(m_display, window, &protocols, &count) || !protocols)
        return false;
    const bool found = std::find(protocols, protocols + count, protocol) != protocols + count;
    XFree(protocols);
    return found;
}

std::optional<XWindowAttributes> XConnection::attributes(Window window)
{
    if (window == None)
        return std::nullopt;
    XErrorTrap trap(m_display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return std::nullopt;
    return attributes;
}

// The outputs are cleared before the request, so a failure does not leave the results of an
// earlier call in a reused vector. The children come in stacking order, bottom first, and
// visibleTopLevels keeps that order.
bool XConnection::queryTree(Window window, Window &parent, std::vector<Window> &children)
{
    XErrorTrap trap(m_display);
    Window root = None;
    Window *list = nullptr;
    unsigned int count = 0;
    parent = None;
    children.clear();
    if (!XQueryTree(m_display, window, &root, &parent, &list, &count))
        return false;
    if (list) {
        children.assign(list, list + count);
        XFree(list);
    }
    return true;
}

// Searches breadth first for WM_STATE, so the window nearest the start wins. The start has depth
// 0; windows at depth 4 are still tested, but their children are not queued. One that vanishes
// meanwhile shows neither property nor children and is passed over.
Window XConnection::findClient(Window window)
{
    std::deque<std::pair<Window, int>> queue{{window, 0}};
    std::vector<Window> children;
    while (!queue.empty()) {
        const auto [current, depth] = queue.front();
        queue.pop_front();
        if (hasProperty(current, m_atoms.wmState))
            return current;
        Window parent = None;
        if (depth < clientSearchDepth && queryTree(current, parent, children)) {
            for (const Window child : children)
                queue.emplace_back(child, depth + 1);
        }
    }
    return None;
}

// Lists the windows from bottom to top. The manager's stacking list is used when it can be read,
// even if it is empty; otherwise the root's children are walked and the client inside each is
// looked up.
std::vector<Window> XConnection::visibleTopLevels()
{
    XErrorTrap trap(m_display);
    const auto viewable = [this](Window window) {
        // IsViewable needs every ancestor mapped as well. Input-only windows show nothing, and
        // override-redirect ones, such as menus, bypass the manager.
        const auto a = attributes(window);
        return a && a->map_state == IsViewable && a->c_class == InputOutput &&
               !a->override_redirect;
    };
    std::vector<Window> result;
    const bool managed = windowManagerRunning();
    if (managed) {
        if (const auto stacking = property32(m_root, m_atoms.netClientListStacking, XA_WINDOW)) {
            for (const unsigned long client : *stacking) {
                // Only a listed window that really is a client: the list may lag.
                if (viewable(client) && hasProperty(client, m_atoms.wmState))
                    result.push_back(client);
            }
            return result;
        }
    }
    Window parent = None;
    std::vector<Window> children;
    if (!queryTree(m_root, parent, children))
        return result;
    for (const Window child : children) {
        if (!viewable(child))
            continue;
        Window client = findClient(child);
        if (client == None) {
            // Without a window manager the root's children are the top-levels;
            // with one, a child without a client is the manager's own.
            if (managed)
                continue;
            client = child;
        } else if (client != child && !viewable(client)) {
            // A visible frame does not prove that the client inside it is visible, so the client
            // is tested on its own.
            continue;
        }
        result.push_back(client);
    }
    return result;
}

// Climbs from the window to the first one carrying WM_STATE. From a button inside a client it
// reaches the client; from a manager's frame it reaches the root and gives None, and
// windowAtPointer then searches downward with findClient.
Window XConnection::topLevelClientOf(Window window)
{
    // PointerRoot is a special focus value, not a window that could be queried.
    if (window == None || window == PointerRoot || window == m_root)
        return None;
    XErrorTrap trap(m_display);
    Window current = window;
    Window rootChild = None;
    std::vector<Window> children;
    while (current != None && current != m_root) {
        if (hasProperty(current, m_atoms.wmState))
            return current;
        Window parent = None;
        if (!queryTree(current, parent, children))
            return None;
        rootChild = current;
        current = parent;
    }
    // Without a manager WM_STATE may be set on no window, so the last window before the root
    // counts as the top-level.
    if (current != m_root || windowManagerRunning())
        return None;
    return rootChild;
}

// A window counts as its own ancestor. The comparison comes before the root test, so that the root
// is found as an ancestor too.
bool XConnection::isAncestorOrSelf(Window ancestor, Window window)
{
    XErrorTrap trap(m_display);
    std::vector<Window> children;
    Window current = window;
    while (current != None && current != PointerRoot) {
        if (current == ancestor)
            return true;
        if (current == m_root)
            return false;
        Window parent = None;
        if (!queryTree(current, parent, children))
            return false;
        current = parent;
    }
    return false;
}

// The event goes to the root with the substructure masks, which is where a window manager listens
// for requests; the window argument is the subject of the message, not its receiver.
void XConnection::sendRootMessage(Window window, Atom type, long l0, long l1, long l2, long l3,
                                  long l4)
{
    XErrorTrap trap(m_display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // XSendEvent only buffers the request; without the flush it could wait until a later call
    // sends it.
    XFlush(m_display);
}

bool XConnection::waitUntil(Clock::time_point deadline, const std::function<bool()> &predicate,
                            const std::function<void(const XEvent &)> &onEvent, AppEvents appEvents)
{
    constexpr auto step = std::chrono::milliseconds(2);
    const bool runApp = appEvents == AppEvents::Process && QCoreApplication::instance();
    // With the application's events running, the wait sleeps in its event
    // loop, which wakes for the application's own events and, through the
    // notifier, as soon as the X server sends something here; the step
    // timer looks at the predicate again when neither comes.
    std::optional<QTimer> tick;
    if (runApp) {
        if (!m_notifier) {
            m_notifier = std::make_unique<QSocketNotifier>(XConnectionNumber(m_display),
                                                           QSocketNotifier::Read);
            // Once it has woken a wait it rests until a wait has read the
            // connection: a modal loop opened meanwhile must not spin on it.
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                             [this] { m_notifier->setEnabled(false); });
        }
        tick.emplace();
        tick->setTimerType(Qt::PreciseTimer);
        tick->setSingleShot(true);
    }
    for (;;) {
        while (XPending(m_display) > 0) {
            XEvent event{};
            XNextEvent(m_display, &event);
            if (onEvent)
                onEvent(event);
        }
        if (predicate())
            return true;
        const auto now = Clock::now();
        if (now >= deadline)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        const auto sleep = std::clamp(left, std::chrono::milliseconds(0), step);
        if (runApp) {
            // Requests written since the last read go out before the sleep.
            XFlush(m_display);
            if (XEventsQueued(m_display, QueuedAlready) > 0)
                continue;
            m_notifier->setEnabled(true);
            tick->start(std::max<int>(1, static_cast<int>(sleep.count())));
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            m_notifier->setEnabled(false);
            tick->stop();
        } else if (XEventsQueued(m_display, QueuedAlready) == 0) {
            pollfd fd{XConnectionNumber(m_display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(sleep.count()));
        }
    }
}

} // namespace zandle::platform
