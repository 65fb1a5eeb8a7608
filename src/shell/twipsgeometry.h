// Places controls and windows given in twips, through the one twips-to-pixels conversion.
#pragma once

#include "platform/metrics.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>

class QWidget;

namespace zandle::shell {

// A rectangle in twips as pixels on the screen.
QRect toPixels(const QRectF &twips, const platform::ScreenTwips &screen);

// Puts a control at a place and size given in twips.
void setTwipsGeometry(QWidget *control, double left, double top, double width, double height,
                      const platform::ScreenTwips &screen);

// Moves a control to a place given in twips, keeping its size.
void moveTwips(QWidget *control, double left, double top, const platform::ScreenTwips &screen);

// The outer size of a window (frame and caption included), in twips.
QSizeF frameSizeTwips(const QWidget *window, const platform::SystemMetrics &system,
                      const platform::ScreenTwips &screen);

} // namespace zandle::shell
