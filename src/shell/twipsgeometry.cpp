// Twips places and sizes of controls and windows turned into pixels.
#include "twipsgeometry.h"

#include <QWidget>

namespace zandle::shell {

// Converts twips to pixels for placing widgets, and a window's pixel size back to twips with its
// decoration added.
void setTwipsGeometry(QWidget *control, double left, double top, double width, double height,
                      const ScreenTwips &screen)
{
    control->setGeometry(toPixels(QRectF(left, top, width, height), screen));
}

void moveTwips(QWidget *control, double left, double top, const ScreenTwips &screen)
{
    control->move(twipsToPixels(left, screen.twipsPerPixelX),
                  twipsToPixels(top, screen.twipsPerPixelY));
}

QSizeF frameSizeTwips(const QWidget *window, const SystemMetrics &system, const ScreenTwips &screen)
{
    // QWidget's width() and height() leave out the frame, so it is added from the metrics,
    // reversing clientSize(): 216 pixels inside a 4-pixel frame give 224, or 3360 twips at 15 per
    // pixel.
    const int width = window->width() + 2 * system.frameWidth;
    const int height =
        window->height() + system.captionHeight - system.borderHeight + 2 * system.frameHeight;
    return {pixelsToTwips(width, screen.twipsPerPixelX),
            pixelsToTwips(height, screen.twipsPerPixelY)};
}

} // namespace zandle::shell
