// A private Xlib connection to the application's X display, with the atoms
// and window queries that the X11 stand-ins share.
//
// Include this only from *_x11.cpp files and only after every Qt header:
// Xlib defines macros (None, Bool, KeyPress, Status) that clash with Qt.
#pragma once

#include "xerrortrap_x11.h"

class QSocketNotifier;

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zandle::platform {

// A connection of its own to the display the application uses. It has its
// own event queue (Qt's display hands its queue to XCB), so replies sent to
// the root window can be read here while Qt's event loop keeps running.
// Callers wrap their requests in an XErrorTrap: a window may vanish at any
// time, and its BadWindow must not end the process.
class XConnection
{
public:
    // Null when the application does not run on X11 or the display cannot
    // be opened.
    static std::unique_ptr<XConnection> open();
    // One connection shared by the process-wide helpers (metrics, topmost);
    // null when there is none.
    static XConnection *shared();

    ~XConnection();
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    Display *display() const { return m_display; }
    Window root() const { return m_root; }

    struct Atoms
    {
        Atom wmState, wmProtocols, utf8String, netWmName, netWmPing, netActiveWindow,
            netClientListStacking, netClientList, netSupported, netSupportingWmCheck,
            netFrameExtents, netRequestFrameExtents, netWmState, netWmStateAbove, wmS;
    };
    const Atoms &atoms() const { return m_atoms; }

    // True while a window manager runs on the screen (it owns WM_Sn or
    // publishes a live _NET_SUPPORTING_WM_CHECK window).
    bool windowManagerRunning();
    // True when a running window manager lists the atom in _NET_SUPPORTED.
    bool wmSupports(Atom atom);

    // The 32-bit items of a window property (windows, atoms, cardinals);
    // nullopt when the window or the property is missing or of another type.
    std::optional<std::vector<unsigned long>> property32(Window window, Atom property, Atom type);
    bool hasProperty(Window window, Atom property);
    // _NET_WM_NAME as UTF-8, else WM_NAME in its own encoding; empty when
    // the window has neither or is gone. No more than maxLongs 32-bit units
    // (four bytes each) of either property are read: a longer title is cut
    // there, never inside a character.
    QString title(Window window, long maxLongs = 65536);
    // True when the window lists the protocol in WM_PROTOCOLS.
    bool supportsProtocol(Window window, Atom protocol);

    // Attributes of a window; nullopt when it is gone.
    std::optional<XWindowAttributes> attributes(Window window);
    bool exists(Window window) { return attributes(window).has_value(); }
    // Parent and children (bottom of the stack first) of a window; false
    // when it is gone.
    bool queryTree(Window window, Window &parent, std::vector<Window> &children);

    // The window at or below `window` that carries WM_STATE, nearest first;
    // None when there is none.
    Window findClient(Window window);
    // The visible (viewable) top-level client windows, bottom of the stack
    // first. Unmapped, override-redirect and input-only windows are left out.
    std::vector<Window> visibleTopLevels();
    // The top-level client that `window` belongs to: the nearest ancestor (or
    // itself) with WM_STATE, else, without a window manager, the root's child
    // that holds it. None when it belongs to no top-level client.
    Window topLevelClientOf(Window window);
    bool isAncestorOrSelf(Window ancestor, Window window);

    // Sends a client message about `window` to the root window, the way
    // EWMH asks of requests to the window manager.
    void sendRootMessage(Window window, Atom type, long l0, long l1 = 0, long l2 = 0, long l3 = 0,
                         long l4 = 0);

    enum class AppEvents
    {
        Process,
        Hold
    };
    // Checks the predicate, hands the events of this connection to onEvent,
    // and (AppEvents::Process) lets the application's own events run, until
    // the predicate holds or the deadline passes; true when it held. Looks
    // at the predicate at least every two milliseconds, and at once when the
    // X server sends something to this connection or (AppEvents::Process)
    // an event of the application's has run.
    bool waitUntil(std::chrono::steady_clock::time_point deadline,
                   const std::function<bool()> &predicate,
                   const std::function<void(const XEvent &)> &onEvent = {},
                   AppEvents appEvents = AppEvents::Process);

private:
    explicit XConnection(Display *display);

    Display *m_display;
    // Wakes the application's event loop when this connection has input.
    std::unique_ptr<QSocketNotifier> m_notifier;
    Window m_root;
    Atoms m_atoms{};
};

} // namespace zandle::platform
