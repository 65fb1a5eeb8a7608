// The desktop on X11: top-level windows by title, activation, keystrokes
// sent through XTest and waited for with _NET_WM_PING round trips, and the
// clipboard's owner.
#include "desktop.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>

#include <xcb/xcb.h>

#include "xconnection_x11.h"
#include "xkeysender_x11.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace zandle::platform {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Round trips a wait makes. The first reply shows that the target has read
// every key sent before it; but toolkits answer a ping as they read it and
// hand the keys they read with it to their widgets only once they have
// nothing more to read (Qt does). So each further ping goes out after a
// pause that lets the target finish that turn of its event loop: a reply to
// it shows the keys handled. The pause grows with the round trip before it,
// which shows how busy the target is; a second such round covers a target
// that was held up in the middle of the first.
constexpr int pingRounds = 3;
constexpr auto minimumPause = 5ms;
constexpr auto maximumPause = 100ms;
// How often a wait looks whether the target is still there.
constexpr auto presenceCheck = 20ms;
// The settle time for a window that cannot be pinged.
constexpr auto settleTime = 100ms;
// How long the sender lets the receiver catch up before it reuses key codes.
constexpr auto catchUpTime = 1000ms;
// How often an unanswered activation request is sent again.
constexpr auto activationRetry = 500ms;
// _NET_WM_PING timestamps of ours, far above the server times a window
// manager pings with, so that its replies are never taken for ours.
constexpr long pingSerialBase = 0x6a000000;

// _NET_ACTIVE_WINDOW source indication: a pager, which the user stands behind.
constexpr long sourcePager = 2;

// The X11 desktop. Every request runs under an error trap, so that a window
// that vanishes between two calls gives a false or an empty answer.
class X11Desktop final : public Desktop
{
public:
    explicit X11Desktop(std::unique_ptr<XConnection> connection)
        : m_x(std::move(connection)), m_keys(*m_x),
          m_clipboard(XInternAtom(m_x->display(), "CLIPBOARD", False))
    {
        if (!m_keys.available())
            qWarning("The X server has no XTest extension; keystrokes cannot be sent");
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        const auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (x11 && x11->connection()) {
            m_resourceMask = xcb_get_setup(x11->connection())->resource_id_mask;
            m_requests.clipboard = static_cast<xcb_atom_t>(m_clipboard);
            app->installNativeEventFilter(&m_requests);
        }
    }

    ~X11Desktop() override
    {
        if (auto *app = QCoreApplication::instance())
            app->removeNativeEventFilter(&m_requests);
        XErrorTrap trap(m_x->display());
        m_keys.restoreSpareKeys();
    }

    std::optional<WindowId> findTopLevel(const QString &caption) override
    {
        // An empty caption would name every window.
        if (caption.isEmpty())
            return std::nullopt;
        XErrorTrap trap(m_x->display());
        const auto windows = m_x->visibleTopLevels();
        std::optional<WindowId> prefix;
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            const QString title = m_x->title(*it);
            if (title == caption)
                return *it;
            if (!prefix && title.startsWith(caption))
                prefix = *it;
        }
        return prefix;
    }

    bool activate(WindowId id, std::chrono::milliseconds timeout) override
    {
        const auto window = static_cast<Window>(id);
        XErrorTrap trap(m_x->display());
        const auto attributes = m_x->attributes(window);
        if (!attributes)
            return false;
        const auto deadline = Clock::now() + timeout;
        Display *display = m_x->display();
        const auto &atoms = m_x->atoms();
        if (m_x->wmSupports(atoms.netActiveWindow)) {
            auto lastRequest = Clock::time_point{};
            bool gone = false;
            const bool done = wait(deadline, [&] {
                if (isActive(window) && holdsFocus(window))
                    return true;
                gone = !m_x->exists(window);
                if (!gone && Clock::now() - lastRequest >= activationRetry) {
                    m_x->sendRootMessage(window, atoms.netActiveWindow, sourcePager, CurrentTime);
                    lastRequest = Clock::now();
                }
                return gone;
            });
            return done && !gone;
        }
        // Without a window manager (or one that takes no requests) we raise
        // and focus the window ourselves; focus needs a viewable window.
        if (attributes->map_state != IsViewable)
            return false;
        XRaiseWindow(display, window);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XFlush(display);
        bool gone = false;
        const bool done = wait(deadline, [&] {
            if (holdsFocus(window))
                return true;
            gone = !m_x->exists(window);
            return gone;
        });
        return done && !gone;
    }

    std::optional<WindowId> activeWindow() override
    {
        XErrorTrap trap(m_x->display());
        Window focus = None;
        int revert = 0;
        XGetInputFocus(m_x->display(), &focus, &revert);
        const Window client = m_x->topLevelClientOf(focus);
        if (client == None)
            return std::nullopt;
        return client;
    }

    void sendKeys(const std::vector<keys::KeyEvent> &events) override
    {
        XErrorTrap trap(m_x->display());
        m_keys.send(events, [this] {
            if (const auto target = activeWindow())
                roundTrips(static_cast<Window>(*target), Clock::now() + catchUpTime, {},
                           pingRounds);
        });
    }

    bool waitProcessed(WindowId id, std::chrono::milliseconds timeout) override
    {
        return waitFor(id, timeout, Wait::Handled, {});
    }

    bool waitHandled(WindowId id, std::chrono::milliseconds timeout,
                     const std::function<bool()> &handled) override
    {
        return waitFor(id, timeout, Wait::Handled, handled);
    }

    bool waitRead(WindowId id, std::chrono::milliseconds timeout) override
    {
        return waitFor(id, timeout, Wait::Read, {});
    }

    QString title(WindowId id) override
    {
        XErrorTrap trap(m_x->display());
        return m_x->title(static_cast<Window>(id));
    }

    // The server's own answer, on our connection: what the host did before
    // it answered a ping is visible here once the ping's reply has come.
    std::optional<WindowId> clipboardOwner() override
    {
        XErrorTrap trap(m_x->display());
        return XGetSelectionOwner(m_x->display(), m_clipboard);
    }

    bool releaseClipboard() override
    {
        XErrorTrap trap(m_x->display());
        // The server's time, later than any owner's: never refused as stale.
        XSetSelectionOwner(m_x->display(), m_clipboard, None, CurrentTime);
        return XGetSelectionOwner(m_x->display(), m_clipboard) == None;
    }

    bool clipboardRequestedBy(WindowId id) override
    {
        return m_requests.requestor != 0 && sameClient(m_requests.requestor, id);
    }

    bool clipboardHeldBy(WindowId id) override
    {
        const auto owner = clipboardOwner();
        return owner && *owner != 0 && sameClient(*owner, id);
    }

private:
    enum class Wait
    {
        Read,   // one round trip
        Handled // paced round trips, cut short by a proof
    };

    bool waitFor(WindowId id, std::chrono::milliseconds timeout, Wait how,
                 const std::function<bool()> &handled)
    {
        const auto window = static_cast<Window>(id);
        XErrorTrap trap(m_x->display());
        XSync(m_x->display(), False);
        const auto deadline = Clock::now() + timeout;
        bool answered = false;
        bool gone = !m_x->exists(window);
        if (!gone) {
            if (m_x->supportsProtocol(window, m_x->atoms().netWmPing)) {
                answered = how == Wait::Read ? roundTrips(window, deadline, {}, 1)
                                             : roundTrips(window, deadline, handled, pingRounds);
            } else {
                // Nothing to ask: give it a short time to handle the keys.
                wait(std::min(deadline, Clock::now() + settleTime), [] { return false; });
                answered = m_x->exists(window);
            }
            gone = !answered && !m_x->exists(window);
        }
        // Borrowed key codes go back once the target has translated its keys
        // (or can no longer); a target that hangs keeps them until later.
        if (answered || gone)
            m_keys.restoreSpareKeys();
        return answered;
    }

    // Windows of one program's connection share the server's resource base.
    bool sameClient(WindowId a, WindowId b) const
    {
        return m_resourceMask != 0 && (a & ~m_resourceMask) == (b & ~m_resourceMask);
    }
    bool isActive(Window window)
    {
        const auto active = m_x->property32(m_x->root(), m_x->atoms().netActiveWindow, XA_WINDOW);
        return active && !active->empty() && (*active)[0] == window;
    }

    bool holdsFocus(Window window)
    {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(m_x->display(), &focus, &revert);
        return focus != None && focus != PointerRoot && m_x->isAncestorOrSelf(window, focus);
    }

    enum class Round
    {
        Answered,
        Unanswered,
        Cut // the proof came first
    };

    // _NET_WM_PING round trips to the target, while our own event loop runs.
    // The target answers on the root window; false when it did not answer
    // every round before the deadline or went away. Once `handled` holds,
    // the rounds left give way to a single one sent after it. Waits may
    // nest (our event loop runs inside them): every wait files the replies
    // it reads, and root events stay selected until the outermost wait ends.
    bool roundTrips(Window window, Clock::time_point deadline, const std::function<bool()> &handled,
                    int rounds)
    {
        Display *display = m_x->display();
        if (m_rootWatchers++ == 0)
            XSelectInput(display, m_x->root(), StructureNotifyMask | SubstructureNotifyMask);
        const auto proven = [&] { return handled && handled(); };
        bool ok = true;
        bool cut = false;
        auto pause = minimumPause;
        for (int round = 0; ok && round < rounds; ++round) {
            if (round > 0 && wait(std::min(deadline, Clock::now() + pause), proven)) {
                cut = true;
                break;
            }
            const auto start = Clock::now();
            const Round result = pingRound(window, deadline, proven);
            if (result == Round::Cut) {
                cut = true;
                break;
            }
            ok = result == Round::Answered;
            pause = std::clamp(
                std::chrono::duration_cast<std::chrono::milliseconds>(2 * (Clock::now() - start)),
                std::chrono::milliseconds(minimumPause), std::chrono::milliseconds(maximumPause));
        }
        // The target was busy with the last key when the proof came: the
        // first ping it answers after that shows it done.
        if (cut)
            ok = pingRound(window, deadline, {}) == Round::Answered;
        if (--m_rootWatchers == 0) {
            XSelectInput(display, m_x->root(), NoEventMask);
            XSync(display, False);
            // Late replies and root events of ours are of no further use.
            while (XPending(display) > 0) {
                XEvent event{};
                XNextEvent(display, &event);
            }
            m_replies.clear();
        }
        return ok;
    }

    // One ping and its reply; Cut when `cut` holds first.
    Round pingRound(Window window, Clock::time_point deadline, const std::function<bool()> &cut)
    {
        Display *display = m_x->display();
        const auto &atoms = m_x->atoms();
        const long serial = pingSerialBase + ++m_pingSerial;
        XEvent ping{};
        ping.xclient.type = ClientMessage;
        ping.xclient.window = window;
        ping.xclient.message_type = atoms.wmProtocols;
        ping.xclient.format = 32;
        ping.xclient.data.l[0] = static_cast<long>(atoms.netWmPing);
        ping.xclient.data.l[1] = serial;
        ping.xclient.data.l[2] = static_cast<long>(window);
        XErrorTrap sent(display);
        XSendEvent(display, window, False, NoEventMask, &ping);
        if (sent.failed())
            return Round::Unanswered;
        XFlush(display);
        bool gone = false;
        bool wasCut = false;
        auto lastCheck = Clock::now();
        const auto answered = [&] {
            return std::find(m_replies.begin(), m_replies.end(), serial) != m_replies.end();
        };
        const bool ended = wait(deadline, [&] {
            if (answered())
                return true;
            if (cut && cut()) {
                wasCut = true;
                return true;
            }
            if (Clock::now() - lastCheck >= presenceCheck) {
                lastCheck = Clock::now();
                gone = !m_x->exists(window);
            }
            return gone;
        });
        const bool ok = ended && answered();
        std::erase(m_replies, serial);
        if (ok)
            return Round::Answered;
        return wasCut ? Round::Cut : Round::Unanswered;
    }

    // Every wait of ours files the ping replies it reads, so that a wait that
    // runs inside another (from our event loop) leaves the outer one its own.
    bool wait(Clock::time_point deadline, const std::function<bool()> &predicate)
    {
        return m_x->waitUntil(deadline, predicate,
                              [this](const XEvent &event) { fileReply(event); });
    }

    // Files a ping reply of ours, whichever wait reads it.
    void fileReply(const XEvent &event)
    {
        const auto &atoms = m_x->atoms();
        if (event.type != ClientMessage || event.xclient.window != m_x->root() ||
            event.xclient.message_type != atoms.wmProtocols || event.xclient.format != 32)
            return;
        const auto &data = event.xclient.data.l;
        if (static_cast<Atom>(data[0]) == atoms.netWmPing && data[1] > pingSerialBase &&
            data[1] <= pingSerialBase + m_pingSerial)
            m_replies.push_back(data[1]);
    }

    // The requestor of the clipboard request that this program's own
    // connection is answering at this moment, as Qt hands it the event.
    struct ClipboardRequests : QAbstractNativeEventFilter
    {
        bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
        {
            if (type != "xcb_generic_event_t")
                return false;
            const auto *event = static_cast<const xcb_generic_event_t *>(message);
            requestor = 0;
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                const auto *request = static_cast<const xcb_selection_request_event_t *>(message);
                if (request->selection == clipboard)
                    requestor = request->requestor;
            }
            return false;
        }
        xcb_atom_t clipboard = 0;
        WindowId requestor = 0;
    };

    std::unique_ptr<XConnection> m_x;
    XKeySender m_keys;
    Atom m_clipboard;
    long m_pingSerial = 0;
    std::vector<long> m_replies; // serials answered and not yet taken
    int m_rootWatchers = 0;
    ClipboardRequests m_requests;
    WindowId m_resourceMask = 0;
};

} // namespace

std::unique_ptr<Desktop> makeX11Desktop()
{
    auto connection = XConnection::open();
    if (!connection)
        return nullptr;
    return std::make_unique<X11Desktop>(std::move(connection));
}

} // namespace zandle::platform
