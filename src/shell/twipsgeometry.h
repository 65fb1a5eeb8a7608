// Places controls and windows given in twips, through the one twips-to-pixels conversion.
#pragma once

#include "core/twips.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>

class QWidget;

namespace zandle::shell {

// Puts a control at a place and size given in twips.
void setTwipsGeometry(QWidget *control, double left, double top, double width, double height,
                      const ScreenTwips &screen);

// Moves a control to a place given in twips, keeping its size.
void moveTwips(QWidget *control, double left, double top, const ScreenTwips &screen);

// The outer size of a window (frame and caption included), in twips.
QSizeF frameSizeTwips(const QWidget *window, const SystemMetrics &system,
                      const ScreenTwips &screen);

} // namespace zandle::shell
