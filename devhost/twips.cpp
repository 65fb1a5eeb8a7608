// Twips conversion through the primary screen's logical DPI.
#include "twips.h"

#include "core/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace devhost::twips {

namespace {

// Converts twips to pixels, across and down separately, by handing the primary screen's logical
// DPI to the core's conversion functions. The DPI is read again on each call and nothing is
// cached, so a changed screen counts from the next call. With no screen, a DPI of 0 is passed on.
double perPixel(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return zandle::twipsPerPixelAt(0);
    return zandle::twipsPerPixelAt(horizontal ? screen->logicalDotsPerInchX()
                                              : screen->logicalDotsPerInchY());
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
    return zandle::twipsToPixels(twips, perPixelX());
}
int toPixelsY(double twips)
{
    return zandle::twipsToPixels(twips, perPixelY());
}

QRect toPixels(double left, double top, double width, double height)
{
    return zandle::toPixels(QRectF(left, top, width, height), {0, 0, perPixelX(), perPixelY()});
}

} // namespace devhost::twips
