// Top-level windows of the test's X display, as the whole-flow tests look at
// them from outside the programs.
#pragma once

#include <QString>
#include <QStringList>

namespace zandle::testing {

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
};

// Runs xdotool and gives what it printed, trimmed.
QString xdotool(const QStringList &args);

// The visible top-level windows whose title is exactly the text. A search
// that a window coming or going breaks half-way is made again.
QStringList windowsTitled(const QString &title);

// Where the window is on the screen, and its size.
Geometry geometryOf(const QString &window);

// The top-level window at the top of the screen's stack, as xdotool names
// windows: of the root's children (bottom to top), the highest that is
// mapped and neither input-only nor override-redirect (menus, tooltips),
// taken as the client window inside it when a window manager framed it.
// A window that asks to stay above the others (_NET_WM_STATE_ABOVE, the
// toolbox) is passed over, as it is above everything by design, unless it
// is the one asked about. Empty when there is none.
QString topWindow(const QString &askedAbout = {});

} // namespace zandle::testing
