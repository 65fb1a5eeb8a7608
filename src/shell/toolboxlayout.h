// The toolbox's geometry in its three forms and the placement of the windows around it.
#pragma once

#include "core/twips.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

namespace zandle::shell {

// The side of the screen the toolbox sits on: "Left" exactly is the left
// edge, any other text the right edge.
enum class Side
{
    Left,
    Right
};
Side sideFromSetting(const QString &zandlePosn);

// What every layout is computed from afresh: the button size in pixels (all
// eighteen buttons share it), the window decoration and the screen.
struct ToolboxMetrics
{
    int buttonWidth = 24;  // W
    int buttonHeight = 24; // H
    SystemMetrics system;
    ScreenTwips screen;
};

enum class PanelContent
{
    List,
    Inspector
};

// One form of the toolbox. The window's place and size are in twips and
// include its frame; everything inside it is in pixels.
struct ToolboxLayout
{
    QRectF window;
    std::array<QPoint, 9> bottomRow{}; // cmdShrink ... cmdExit
    QRect searchBox;                   // Text1; null without a list panel
    QRect list;                        // the open list; null without a list panel
};

// Two rows of buttons and no panel.
ToolboxLayout compactToolbox(const ToolboxMetrics &metrics, Side side);

// The layout with a panel: the search box and the open list between the
// rows, or the inspector's labels above the bottom row.
ToolboxLayout expandToolbox(const ToolboxMetrics &metrics, Side side, PanelContent content);

// The toolbox's place on the screen: SW/40 from the chosen side, its bottom
// edge SH/10 above the screen's bottom.
QPointF toolboxPosition(Side side, const QSizeF &window, const ScreenTwips &screen);

// The shrunk toolbox Form1's place for a ButtonPosn corner, in twips; none
// for a text that names no corner (the window stays where it was).
std::optional<QPointF> shrunkPosition(const QString &buttonPosn, const QSizeF &window,
                                      const ScreenTwips &screen);

// The options window beside the toolbox, on the side away from the screen
// edge, vertically centred on the screen; twips.
QPointF optionsPosition(Side side, const QRectF &toolbox, const QSizeF &window,
                        const ScreenTwips &screen);

// The place of a window centred on the screen, in twips.
QPointF centredOnScreen(const QSizeF &window, const ScreenTwips &screen);

// The client area of a window whose outer size (frame and caption
// included) is given in pixels.
QSize clientSize(const QSize &outer, const SystemMetrics &system);

// The inspector panel's eighteen labels (Label1 to Label18) and its two
// lines, in pixels.
struct InspectorPanel
{
    std::array<QRect, 18> labels{};
    QRect line1;
    QRect line2;
};
InspectorPanel inspectorPanel(double twipsPerPixelX, double twipsPerPixelY);

} // namespace zandle::shell
