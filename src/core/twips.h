// Twips (1440 to the inch) and pixels: the screen and window frame as values, and the one
// conversion.
#pragma once

#include <QRect>
#include <QRectF>

namespace zandle {

// Sizes of a top-level window's decoration, in pixels. The caption height
// includes the thin border under the title bar, so that caption - border +
// 2 frames is the whole height the decoration adds to a window. The values
// here are the ones used where no window manager tells them.
struct SystemMetrics
{
    int captionHeight = 18; // the title bar
    int borderWidth = 1;    // a thin border
    int borderHeight = 1;
    int frameWidth = 3; // the sizing frame
    int frameHeight = 3;
};

// The screen in twips and its twips per pixel.
struct ScreenTwips
{
    double width = 0;
    double height = 0;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

// Twips per pixel at a logical DPI: 15 at 96 DPI; 15 too for a DPI that is
// not a positive number.
double twipsPerPixelAt(double dotsPerInch);

// The one conversion between twips and pixels: rounded to the nearest pixel,
// halves away from zero; 0 for a twips per pixel that is not a positive
// number or for a value that is not finite, clamped to the range of int.
int twipsToPixels(double twips, double twipsPerPixel);
double pixelsToTwips(int pixels, double twipsPerPixel);

// A rectangle in twips as pixels on the screen.
QRect toPixels(const QRectF &twips, const ScreenTwips &screen);

} // namespace zandle
