// Twips (1440 to the inch) and pixels, and the screen measured in twips.
#include "metrics.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <climits>
#include <cmath>

namespace zandle::platform {

namespace {

// Converts between twips and pixels at a given scale, and measures a screen with it. screenTwips
// gets each axis's scale from the logical DPI and hands it, with the pixel size, to pixelsToTwips.
constexpr double twipsPerInch = 1440.0;

double twipsPerPixel(qreal dotsPerInch)
{
    // At 96 DPI this is 1440 / 96 = 15; a DPI of zero or less falls back to the default scale.
    return dotsPerInch > 0 ? twipsPerInch / dotsPerInch : ScreenTwips{}.twipsPerPixelX;
}

} // namespace

int twipsToPixels(double twips, double twipsPerPixel)
{
    // The negated test turns away a NaN scale too, as NaN > 0 is false.
    if (!(twipsPerPixel > 0) || !std::isfinite(twips) || !std::isfinite(twipsPerPixel))
        return 0;
    const double pixels = std::round(twips / twipsPerPixel);
    // Casting a double beyond the range of int is undefined, so both ends are clamped first.
    if (pixels >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (pixels <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(pixels);
}

double pixelsToTwips(int pixels, double twipsPerPixel)
{
    return pixels * twipsPerPixel;
}

ScreenTwips screenTwips(const QWidget *window)
{
    ScreenTwips result;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return result;
    QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return result;
    result.twipsPerPixelX = twipsPerPixel(screen->logicalDotsPerInchX());
    result.twipsPerPixelY = twipsPerPixel(screen->logicalDotsPerInchY());
    const QSize size = screen->geometry().size();
    result.width = pixelsToTwips(size.width(), result.twipsPerPixelX);
    result.height = pixelsToTwips(size.height(), result.twipsPerPixelY);
    return result;
}

} // namespace zandle::platform
