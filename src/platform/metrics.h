// Screen size, twips per pixel and window frame sizes, read from the display.
#pragma once

#include "core/twips.h"

class QWidget;
class QScreen;

namespace zandle::platform {

// The window manager's frame sizes (_NET_FRAME_EXTENTS of the window when it
// is framed, else of a fixed-size window like the toolbox), with
// SystemMetrics' own values where no window manager tells them.
SystemMetrics systemMetrics(const QWidget *window = nullptr);

// The primary screen (or the window's screen) measured in twips, from its
// logical DPI: 15 twips a pixel at 96 DPI.
ScreenTwips screenTwips(const QWidget *window = nullptr);

// The width a window needs for its title bar to show its whole title: the
// title in a bold face beside the window's icon and three caption buttons,
// each about a caption high, with the label's margins. Window managers give
// every framed window all three buttons, whatever its hints say.
int titleBarWidth(const QWidget &window);

// Makes a top-level window stay above every window that is not topmost,
// keeping its place and size; it works before the window is first shown,
// while it is shown and while it is hidden (then from its next show). The
// widget's windowFlags() then include Qt::WindowStaysOnTopHint. Without a
// window manager nothing keeps it on top: it is raised once.
void setTopmost(QWidget *window);

} // namespace zandle::platform
