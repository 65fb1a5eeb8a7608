// Where the About chooser's pictures, frames, hint and buttons go, and the window's own place.
#pragma once

#include "core/twips.h"

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <array>

namespace zandle::generators::about {

// The chooser's layout: the controls in pixels inside the window, the
// window's outer size and place in twips.
struct ChooserLayout
{
    std::array<QRect, 3> shapes;   // Shape1 to Shape3
    std::array<QRect, 3> pictures; // Image1 to Image3
    QPoint hint;                   // Label1's top left
    QRect cancel;                  // Command1
    QRect finish;                  // Command2
    QSizeF windowTwips;            // frame and caption included
    QPointF windowPlaceTwips;      // the frame's top left
};

// The layout for pictures and buttons of these sizes, on a screen of that
// size with that window decoration, above a toolbox of that height (twips;
// 0 when no toolbox is shown). The window never starts above the screen.
ChooserLayout chooserLayout(QSize picture, QSize button, const SystemMetrics &system,
                            const ScreenTwips &screen, double toolboxHeightTwips);

} // namespace zandle::generators::about
