// The screen measured in twips, from its logical DPI.
#include "metrics.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zandle::platform {

// Finds the twips per pixel of each axis from the logical DPI of the window's screen, or else of
// the primary screen, and scales the screen's pixel size by them.
ScreenTwips screenTwips(const QWidget *window)
{
    ScreenTwips result;
    // Screens are known only to a GUI application; under any other, or none, the default values
    // are returned.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return result;
    QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return result;
    result.twipsPerPixelX = twipsPerPixelAt(screen->logicalDotsPerInchX());
    result.twipsPerPixelY = twipsPerPixelAt(screen->logicalDotsPerInchY());
    const QSize size = screen->geometry().size();
    result.width = pixelsToTwips(size.width(), result.twipsPerPixelX);
    result.height = pixelsToTwips(size.height(), result.twipsPerPixelY);
    return result;
}

int titleBarWidth(const QWidget &window)
{
    // The window manager draws the title in its own face; the program's
    // face made bold, at least as large as the toolkit's, stands for it.
    QFont font = QApplication::font();
    font.setPointSizeF(qMax(font.pointSizeF(), window.font().pointSizeF()));
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(window.windowTitle());
    const SystemMetrics metrics = systemMetrics(&window);
    // The icon, three buttons and the margins of the label: five captions.
    constexpr int captionsBesideTheTitle = 5;
    return text + captionsBesideTheTitle * metrics.captionHeight + 2 * metrics.frameWidth;
}

} // namespace zandle::platform
