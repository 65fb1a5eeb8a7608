// Twips (1/1440 inch) to pixels with the screen's twips per pixel, through the core's one
// conversion.
#pragma once

#include <QRect>

namespace devhost::twips {

// Twips per pixel of the primary screen: 1440 / logical DPI, 15 at 96 DPI.
double perPixelX();
double perPixelY();

int toPixelsX(double twips);
int toPixelsY(double twips);
QRect toPixels(double left, double top, double width, double height);

} // namespace devhost::twips
