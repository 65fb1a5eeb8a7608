// The desktop on X11: top-level windows by title, activation, keystrokes
// sent through XTest and waited for with _NET_WM_PING round trips.
#include "desktop.h"

#include <QCoreApplication>
#include <QString>

#include "xconnection_x11.h"
#include "xkeysender_x11.h"

#include <algorithm>
#include <chrono>
#include <optional>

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
        : m_x(std::move(connection)), m_keys(*m_x)
    {
        if (!m_keys.available())
            qWarning("The X server has no XTest extension; keystrokes cannot be sent");
    }

    ~X11Desktop() override
    {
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
            const bool done = m_x->waitUntil(deadline, [&] {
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
        return m_x->waitUntil(deadline, [&] { return holdsFocus(window); });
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
                roundTrips(static_cast<Window>(*target), Clock::now() + catchUpTime);
        });
    }

    bool waitProcessed(WindowId id, std::chrono::milliseconds timeout) override
    {
        const auto window = static_cast<Window>(id);
        XErrorTrap trap(m_x->display());
        XSync(m_x->display(), False);
        const auto deadline = Clock::now() + timeout;
        bool answered = false;
        bool gone = !m_x->exists(window);
        if (!gone) {
            if (m_x->supportsProtocol(window, m_x->atoms().netWmPing)) {
                answered = roundTrips(window, deadline);
            } else {
                // Nothing to ask: give it a short time to handle the keys.
                m_x->waitUntil(std::min(deadline, Clock::now() + settleTime),
                               [] { return false; });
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

    QString title(WindowId id) override
    {
        XErrorTrap trap(m_x->display());
        return m_x->title(static_cast<Window>(id));
    }

private:
    bool isActive(Window window)
    {
        const auto active =
            m_x->property32(m_x->root(), m_x->atoms().netActiveWindow, XA_WINDOW);
        return active && !active->empty() && (*active)[0] == window;
    }

    bool holdsFocus(Window window)
    {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(m_x->display(), &focus, &revert);
        return focus != None && focus != PointerRoot && m_x->isAncestorOrSelf(window, focus);
    }

    // _NET_WM_PING round trips to the target, while our own event loop runs.
    // The target answers on the root window; false when it did not answer
    // every round before the deadline or went away.
    bool roundTrips(Window window, Clock::time_point deadline)
    {
        Display *display = m_x->display();
        const auto &atoms = m_x->atoms();
        XSelectInput(display, m_x->root(), StructureNotifyMask | SubstructureNotifyMask);
        bool ok = true;
        auto pause = minimumPause;
        for (int round = 0; ok && round < pingRounds; ++round) {
            if (round > 0)
                m_x->waitUntil(std::min(deadline, Clock::now() + pause), [] { return false; });
            const auto start = Clock::now();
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
            if (sent.failed()) {
                ok = false;
                break;
            }
            bool answered = false;
            bool gone = false;
            auto lastCheck = Clock::now();
            ok = m_x->waitUntil(
                deadline,
                [&] {
                    if (answered)
                        return true;
                    if (Clock::now() - lastCheck >= presenceCheck) {
                        lastCheck = Clock::now();
                        gone = !m_x->exists(window);
                    }
                    return gone;
                },
                [&](const XEvent &event) {
                    if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                        gone = true;
                    if (event.type != ClientMessage || event.xclient.window != m_x->root() ||
                        event.xclient.message_type != atoms.wmProtocols ||
                        event.xclient.format != 32)
                        return;
                    const auto &data = event.xclient.data.l;
                    if (static_cast<Atom>(data[0]) == atoms.netWmPing && data[1] == serial &&
                        static_cast<Window>(data[2]) == window)
                        answered = true;
                });
            ok = ok && answered;
            pause = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   2 * (Clock::now() - start)),
                               std::chrono::milliseconds(minimumPause),
                               std::chrono::milliseconds(maximumPause));
        }
        XSelectInput(display, m_x->root(), NoEventMask);
        // Events selected until now are of no further use.
        XSync(display, True);
        return ok;
    }

    std::unique_ptr<XConnection> m_x;
    XKeySender m_keys;
    long m_pingSerial = 0;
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
