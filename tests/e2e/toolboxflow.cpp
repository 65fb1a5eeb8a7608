/*
 * Drives the toolbox from outside its process, as a user at the screen would. X window titles and
 * geometry tell which windows show, the accessibility tree tells where a control lies, and xdotool
 * or synthetic keys act on the place found. Lookups that wait poll until a bound and then give an
 * empty result, which the click functions turn into false. A session has to be started before the
 * menu item can be chosen, and the toolbox must show before its buttons can be found.
 */
#include "toolboxflow.h"

#include "shell/toolboxbuttons.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <X11/Xlib.h>

#include <algorithm>

namespace zandle::testing {

namespace {

// Serves both as the X window title and as the accessible name of the window searched in the tree.
const QString toolboxTitle = QStringLiteral("The Zandle");
const QString connector = QStringLiteral("TheZandle.Connector");

} // namespace

// The title alone cannot tell toolbox from splash, so the shape decides, with twice the height as
// the limit: 300 by 100 is taken for the toolbox, 300 by 200 for the splash.
QString toolboxWindow()
{
    for (const QString &window : windowsTitled(toolboxTitle)) {
        const Geometry g = geometryOf(window);
        if (g.width > 2 * g.height)
            return window;
    }
    return {};
}

QString splashWindow()
{
    for (const QString &window : windowsTitled(toolboxTitle)) {
        const Geometry g = geometryOf(window);
        if (g.width < 2 * g.height)
            return window;
    }
    return {};
}

QString waitForWindow(const QString &title)
{
    QString window;
    // The result of the wait is not needed: after a timeout the last poll has left the string
    // empty, since value(0) of an empty list is an empty string.
    waitUntil(
        [&] {
            window = windowsTitled(title).value(0);
            return !window.isEmpty();
        },
        flowBound());
    return window;
}

const AccessibleTree &accessibleTree()
{
    // Built at the first call and then shared by all lookups, not at program start.
    static const AccessibleTree tree;
    return tree;
}

std::optional<QRect> placeOf(const QString &window, const QString &control)
{
    std::optional<QRect> place;
    waitUntil(
        [&] {
            place = accessibleTree().find(window, control);
            return place.has_value();
        },
        flowBound());
    return place;
}

bool clickAt(const std::optional<QRect> &place, int mouseButton)
{
    if (!place)
        return false;
    // No --sync: it waits for a motion that never comes when the pointer
    // is already there.
    xdotool({QStringLiteral("mousemove"), QString::number(place->center().x()),
             QString::number(place->center().y()), QStringLiteral("click"),
             QString::number(mouseButton)});
    return true;
}

bool clickControl(const QString &window, const QString &control, int mouseButton)
{
    return clickAt(placeOf(window, control), mouseButton);
}

std::optional<QRect> toolboxButtonPlace(const char *controlName)
{
    const auto button = shell::toolboxButtonNamed(controlName);
    if (!button)
        return std::nullopt;
    // The control name is only a key into the button table; the tree is searched for the tag that
    // the table gives.
    return placeOf(toolboxTitle, QString::fromLatin1(shell::toolboxButton(*button).tag));
}

bool clickToolboxButton(const char *controlName, int mouseButton)
{
    return clickAt(toolboxButtonPlace(controlName), mouseButton);
}

// Works without the shape test: it takes the centre of the Exit button on the screen and returns
// the window of that title whose rectangle contains it. It looks once and does not wait.
QString toolboxHoldingExit()
{
    const auto exit =
        accessibleTree().find(toolboxTitle, QStringLiteral("Exit"), toolboxButtonDepth);
    if (!exit)
        return {};
    for (const QString &window : windowsTitled(toolboxTitle)) {
        const Geometry g = geometryOf(window);
        if (QRect(g.x, g.y, g.width, g.height).contains(exit->center()))
            return window;
    }
    return {};
}

std::optional<QRect> placeInToolbox(const QString &name, std::chrono::milliseconds bound, int depth)
{
    std::optional<QRect> place;
    waitUntil(
        [&] {
            place = accessibleTree().find(toolboxTitle, name, depth);
            return place.has_value();
        },
        bound);
    return place;
}

std::optional<QRect> toolboxButtonByTag(const char *controlName)
{
    const auto button = shell::toolboxButtonNamed(controlName);
    if (!button)
        return std::nullopt;
    return placeInToolbox(QString::fromLatin1(shell::toolboxButton(*button).tag), flowBound(),
                          toolboxButtonDepth);
}

// Sends the request over an X connection of its own and returns without waiting for the window to
// go; a caller that needs it gone must poll, as windowsClosed() does.
void closeAsTheCloseBoxDoes(const QString &window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.toULong();
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes the receiver read the data as longs: the protocol atom first, then the time.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    // Closing the connection also flushes the event still queued in it.
    XCloseDisplay(display);
}

void closeWindowsTitled(const QStringList &titles)
{
    for (const QString &title : titles)
        for (const QString &window : windowsTitled(title))
            closeAsTheCloseBoxDoes(window);
}

// The windows are asked once, before the polling; one that appears later is not asked, yet keeps
// the result from becoming true.
bool windowsClosed(const QStringList &titles)
{
    closeWindowsTitled(titles);
    return waitUntil([&] {
        return std::all_of(titles.begin(), titles.end(),
                           [](const QString &title) { return windowsTitled(title).isEmpty(); });
    });
}

void saveScreenshot(const QString &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZANDLE_SCREENSHOT_DIR");
    if (folder.isEmpty() || window.isEmpty())
        return;
    QDir().mkpath(folder);
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong());
    picture.save(folder + QLatin1Char('/') + name + QLatin1String(".png"));
}

bool addInLoaded(HostSession &session)
{
    // The process state is tested first, so a host that has ended is not asked for its menu.
    return session.process().state() == QProcess::Running &&
           session.menuCaptions().contains(QStringLiteral("The &Zandle"));
}

std::unique_ptr<HostSession> startedSession()
{
    // The caller must have dropped the earlier session before this, or its add-in could keep the
    // bus name until the bound runs out.
    if (!waitUntil([] { return !busNameHasOwner(connector); }, flowBound()))
        return nullptr;
    auto session = std::make_unique<HostSession>();
    if (!session->start({connector + QLatin1String("=1")}))
        return nullptr;
    if (!waitUntil([&] { return session->menuCaptions().contains(QStringLiteral("The &Zandle")); },
                   flowBound()))
        return nullptr;
    return session;
}

bool chooseZandleMenuItem(platform::Desktop &desktop, const HostSession &session)
{
    const auto host = desktop.findTopLevel(session.client().hostWindowCaption());
    if (!host || !desktop.activate(*host, flowBound()))
        return false;
    // The menu is open (the host has handled Alt+A) before its item's key
    // comes, or the key could reach the window under the menu.
    desktop.sendKeys(keys::parse("%a"));
    desktop.waitProcessed(*host, flowBound());
    desktop.sendKeys(keys::parse("z"));
    desktop.waitProcessed(*host, flowBound());
    // True means that the keys were sent, not that the toolbox has opened; callers wait for its
    // window themselves.
    return true;
}

} // namespace zandle::testing
