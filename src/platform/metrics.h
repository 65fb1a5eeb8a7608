// Screen size, twips per pixel and window frame sizes, as the layouts use them.
#pragma once

class QWidget;
class QScreen;

namespace zandle::platform {

// Sizes of a top-level window's decoration, in pixels. The caption height
// includes the thin border under the title bar, so that caption - border +
// 2 frames is the whole height the decoration adds to a window.
struct SystemMetrics
{
    int captionHeight = 18; // the title bar
    int borderWidth = 1;    // a thin border
    int borderHeight = 1;
    int frameWidth = 3; // the sizing frame
    int frameHeight = 3;
};

// The screen in twips (1440 to the inch) and its twips per pixel.
struct ScreenTwips
{
    double width = 0;
    double height = 0;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

// The window manager's frame sizes (_NET_FRAME_EXTENTS of the window when it
// is framed, else of a fixed-size window like the toolbox), with the
// defaults above where no window manager tells them.
SystemMetrics systemMetrics(const QWidget *window = nullptr);

// The primary screen (or the window's screen) measured in twips, from its
// logical DPI: 15 twips a pixel at 96 DPI.
ScreenTwips screenTwips(const QWidget *window = nullptr);

// The one conversion between twips and pixels.
int twipsToPixels(double twips, double twipsPerPixel);
double pixelsToTwips(int pixels, double twipsPerPixel);

// Makes a top-level window stay above every window that is not topmost,
// keeping its place and size; it works before the window is first shown,
// while it is shown and while it is hidden (then from its next show). The
// widget's windowFlags() then include Qt::WindowStaysOnTopHint. Without a
// window manager nothing keeps it on top: it is raised once.
void setTopmost(QWidget *window);

} // namespace zandle::platform
