// Twips conversion through the primary screen's logical DPI.
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace devhost::twips {

namespace {

double perPixel(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi =
        screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY())
               : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

} // namespace

double perPixelX()
{
    return perPixel(true);
}
double perPixelY()
{
    return perPixel(false);
}

int toPixelsX(double twips)
{
    return static_cast<int>(std::lround(twips / perPixelX()));
}
int toPixelsY(double twips)
{
    return static_cast<int>(std::lround(twips / perPixelY()));
}

QRect toPixels(double left, double top, double width, double height)
{
    return {toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height)};
}

} // namespace devhost::twips
