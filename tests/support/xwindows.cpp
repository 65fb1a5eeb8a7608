// Top-level windows of the test's X display, through xdotool and xwininfo.
#include "xwindows.h"

#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <vector>

// Xlib after every Qt header: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zandle::testing {

namespace {

constexpr int toolBoundMs = 10000;
constexpr int searchTries = 5;

struct Run
{
    bool brokenByXError = false;
    QString output;
};

Run run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(toolBoundMs);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    return {errors.contains(QLatin1String("X Error")) ||
                errors.contains(QLatin1String("BadWindow")),
            QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed()};
}

// A window that goes away while it is looked at is no failure of the test.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

std::vector<Window> childrenOf(Display *display, Window window)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return {};
    std::vector<Window> list(children, children + count);
    if (children)
        XFree(children);
    return list;
}

bool hasWmState(Display *display, Window window, Atom wmState)
{
    int count = 0;
    Atom *properties = XListProperties(display, window, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || properties[i] == wmState;
    if (properties)
        XFree(properties);
    return found;
}

// The client inside a window manager's frame: the nearest window below it
// that bears WM_STATE; the frame itself where nothing does.
Window clientIn(Display *display, Window frame, Atom wmState)
{
    std::vector<Window> level{frame};
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (const Window w : level) {
            if (hasWmState(display, w, wmState))
                return w;
            const auto children = childrenOf(display, w);
            next.insert(next.end(), children.begin(), children.end());
        }
        level = std::move(next);
    }
    return frame;
}

// The window asks to stay above the others.
bool keptAbove(Display *display, Window window)
{
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) != Success ||
        !data)
        return false;
    bool found = false;
    if (format == 32) {
        const auto *atoms = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            found = found || atoms[i] == above;
    }
    XFree(data);
    return found;
}

} // namespace

QString topWindow(const QString &askedAbout)
{
    const std::unique_ptr<Display, int (*)(Display *)> display(XOpenDisplay(nullptr),
                                                               XCloseDisplay);
    if (!display)
        return {};
    const auto previous = XSetErrorHandler(ignoreXError);
    const Atom wmState = XInternAtom(display.get(), "WM_STATE", False);
    const auto stack = childrenOf(display.get(), DefaultRootWindow(display.get()));
    QString top;
    for (auto it = stack.rbegin(); it != stack.rend() && top.isEmpty(); ++it) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display.get(), *it, &a))
            continue;
        if (a.map_state != IsViewable || a.override_redirect || a.c_class == InputOnly)
            continue;
        const Window client = clientIn(display.get(), *it, wmState);
        if (QString::number(client) == askedAbout || !keptAbove(display.get(), client))
            top = QString::number(client);
    }
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    return top;
}

QString xdotool(const QStringList &args)
{
    return run(QStringLiteral("xdotool"), args).output;
}

QStringList windowsTitled(const QString &title)
{
    // xdotool walks the window tree one request at a time: a window that
    // goes away under it (a tooltip, a closing box) ends the walk with an X
    // error and an empty or partial answer.
    Run found;
    for (int i = 0; i < searchTries; ++i) {
        found = run(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"),
                     QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
        if (!found.brokenByXError)
            break;
    }
    return found.output.isEmpty() ? QStringList() : found.output.split(QLatin1Char('\n'));
}

Geometry geometryOf(const QString &window)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).output;
    const auto number = [&](const char *label) {
        const QRegularExpression pattern(QString::fromLatin1(label) +
                                         QLatin1String(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height")};
}

} // namespace zandle::testing
