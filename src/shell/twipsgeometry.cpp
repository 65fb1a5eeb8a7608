// Twips places and sizes of controls and windows turned into pixels.
#include "twipsgeometry.h"

#include <QWidget>

namespace zandle::shell {

QRect toPixels(const QRectF &twips, const platform::ScreenTwips &screen)
{
    return {platform::twipsToPixels(twips.left(), screen.twipsPerPixelX),
            platform::twipsToPixels(twips.top(), screen.twipsPerPixelY),
            platform::twipsToPixels(twips.width(), screen.twipsPerPixelX),
            platform::twipsToPixels(twips.height(), screen.twipsPerPixelY)};
}

void setTwipsGeometry(QWidget *control, double left, double top, double width, double height,
                      const platform::ScreenTwips &screen)
{
    control->setGeometry(toPixels(QRectF(left, top, width, height), screen));
}

void moveTwips(QWidget *control, double left, double top, const platform::ScreenTwips &screen)
{
    control->move(platform::twipsToPixels(left, screen.twipsPerPixelX),
                  platform::twipsToPixels(top, screen.twipsPerPixelY));
}

QSizeF frameSizeTwips(const QWidget *window, const platform::SystemMetrics &system,
                      const platform::ScreenTwips &screen)
{
    const int width = window->width() + 2 * system.frameWidth;
    const int height =
        window->height() + system.captionHeight - system.borderHeight + 2 * system.frameHeight;
    return {platform::pixelsToTwips(width, screen.twipsPerPixelX),
            platform::pixelsToTwips(height, screen.twipsPerPixelY)};
}

} // namespace zandle::shell
