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

} // namespace zandle::testing
