// Window frame sizes from the window manager's _NET_FRAME_EXTENTS.
#include "metrics.h"

#include <QWidget>

#include "xconnection_x11.h"

#include <array>
#include <optional>

namespace zandle::platform {

namespace {

using namespace std::chrono_literals;

// Left, right, top and bottom, in pixels.
using Extents = std::array<int, 4>;

// How long the window manager may take to answer a frame extents request.
constexpr auto requestTimeout = 500ms;

std::optional<Extents> frameExtents(XConnection &x, Window window)
{
    const auto items = x.property32(window, x.atoms().netFrameExtents, XA_CARDINAL);
    if (!items || items->size() < 4)
        return std::nullopt;
    Extents extents{};
    for (std::size_t i = 0; i < extents.size(); ++i)
        extents[i] = static_cast<int>((*items)[i] & 0xffff);
    return extents;
}

// Asks the window manager what frame it would give a fixed-size window (the
// kind the toolbox is: no sizing handle), on a window that is never mapped.
std::optional<Extents> requestedExtents(XConnection &x)
{
    if (!x.wmSupports(x.atoms().netRequestFrameExtents))
        return std::nullopt;
    Display *display = x.display();
    XErrorTrap trap(display);
    const Window probe = XCreateSimpleWindow(display, x.root(), 0, 0, 100, 100, 0, 0, 0);
    XSizeHints *hints = XAllocSizeHints();
    if (hints) {
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = 100;
        hints->min_height = hints->max_height = 100;
        XSetWMNormalHints(display, probe, hints);
        XFree(hints);
    }
    x.sendRootMessage(probe, x.atoms().netRequestFrameExtents, 0);
    std::optional<Extents> extents;
    x.waitUntil(
        std::chrono::steady_clock::now() + requestTimeout,
        [&] {
            extents = frameExtents(x, probe);
            return extents.has_value();
        },
        {}, XConnection::AppEvents::Hold);
    XDestroyWindow(display, probe);
    return extents;
}

// The frame of a decorated window that the window manager already manages.
std::optional<Extents> managedExtents(XConnection &x)
{
    const auto clients = x.property32(x.root(), x.atoms().netClientList, XA_WINDOW);
    if (!clients)
        return std::nullopt;
    for (const unsigned long client : *clients) {
        const auto extents = frameExtents(x, client);
        if (extents && (*extents)[2] > 0)
            return extents;
    }
    return std::nullopt;
}

// The frame of an ordinary window under the running window manager, asked
// once for each window manager that comes along.
std::optional<Extents> typicalExtents(XConnection &x)
{
    static Window askedOf = None;
    static std::optional<Extents> cached;
    const auto check = x.property32(x.root(), x.atoms().netSupportingWmCheck, XA_WINDOW);
    const Window manager = check && !check->empty() ? (*check)[0] : None;
    if (manager == None || manager != askedOf) {
        cached = requestedExtents(x);
        askedOf = cached ? manager : None;
    }
    return cached ? cached : managedExtents(x);
}

} // namespace

SystemMetrics systemMetrics(const QWidget *window)
{
    SystemMetrics metrics;
    XConnection *x = XConnection::shared();
    if (!x)
        return metrics;
    XErrorTrap trap(x->display());
    if (!x->windowManagerRunning())
        return metrics;
    std::optional<Extents> extents;
    if (window) {
        const QWidget *top = window->window();
        if (top->isVisible() && top->testAttribute(Qt::WA_WState_Created))
            extents = frameExtents(*x, static_cast<Window>(top->winId()));
    }
    if (!extents)
        extents = typicalExtents(*x);
    if (!extents)
        return metrics;
    const auto [left, right, top, bottom] = *extents;
    // The layouts add "caption minus border plus two frames" to the client
    // height, as the caption height includes the thin border under it; so
    // the frame is the bottom extent and the caption the rest of the top.
    metrics.frameWidth = (left + right + 1) / 2;
    metrics.frameHeight = bottom;
    metrics.captionHeight = top - bottom + metrics.borderHeight;
    return metrics;
}

} // namespace zandle::platform
