// The toolbox's layouts and the window placements, computed from given metrics.
#include "toolboxlayout.h"

#include <cmath>

namespace zandle::shell {

namespace {

// Computes where the toolbox, its contents and the neighbouring windows go, purely from the
// metrics passed in. compactToolbox() and expandToolbox() lay out the contents in pixels, then
// work out the window's height in twips and hand the finished size to toolboxPosition(). That
// order matters, because the position depends on the size. Both take their width from
// windowWidth(), so for the same metrics and side a change of form moves only the top edge.
constexpr int rowLength = 9;
constexpr double inspectorWindowHeight = 3165; // twips
constexpr double inspectorBottomRowTop = 2450; // twips
constexpr int inspectorButtonStep = 24;        // pixels

// Rounds to the nearest pixel, halves away from zero: 2450 twips at 15 per pixel are 163.33, so
// 163.
int pixels(double twips, double twipsPerPixel)
{
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

// In twips. With 24-pixel buttons, a 4-pixel frame and 15 twips per pixel: 120 + 3240 = 3360.
double windowWidth(const ToolboxMetrics &m)
{
    const double tppx = m.screen.twipsPerPixelX;
    return 2 * m.system.frameWidth * tppx + rowLength * m.buttonWidth * tppx;
}

} // namespace

Side sideFromSetting(const QString &zandlePosn)
{
    return zandlePosn == QLatin1String("Left") ? Side::Left : Side::Right;
}

// The bottom edge is the fixed one, so a taller form grows upwards. On a screen 28800 twips wide,
// a 3360-twip window on the right starts at 28800 - 720 - 3360 = 24720.
QPointF toolboxPosition(Side side, const QSizeF &window, const ScreenTwips &screen)
{
    const double sw = screen.width;
    const double sh = screen.height;
    const double left = side == Side::Left ? sw / 40 : sw - sw / 40 - window.width();
    return {left, sh - window.height() - sh / 10};
}

ToolboxLayout compactToolbox(const ToolboxMetrics &m, Side side)
{
    const int w = m.buttonWidth;
    const int h = m.buttonHeight;
    const double tppy = m.screen.twipsPerPixelY;
    ToolboxLayout layout;
    for (int k = 0; k < rowLength; ++k)
        layout.bottomRow[static_cast<std::size_t>(k)] = QPoint(k * w, h);
    // The decoration counted here has to match what clientSize() subtracts, so that exactly two
    // button rows remain inside.
    const double height =
        (m.system.captionHeight - m.system.borderHeight + 2 * m.system.frameHeight) * tppy +
        2 * h * tppy;
    const QSizeF size(windowWidth(m), height);
    layout.window = QRectF(toolboxPosition(side, size, m.screen), size);
    return layout;
}

ToolboxLayout expandToolbox(const ToolboxMetrics &m, Side side, PanelContent content)
{
    const int w = m.buttonWidth;
    const int h = m.buttonHeight;
    const double tppx = m.screen.twipsPerPixelX;
    const double tppy = m.screen.twipsPerPixelY;
    const double width = windowWidth(m);
    ToolboxLayout layout;
    double height = inspectorWindowHeight;
    if (content == PanelContent::List) {
        const int searchHeight = static_cast<int>(std::lround(0.8 * h));
        // Despite its name this is the whole window's width, frame included: 3360 twips at 15 per
        // pixel give 224.
        const int innerWidth = pixels(width, tppx);
        layout.searchBox = QRect(0, h + 1, innerWidth - 5, searchHeight);
        layout.list =
            QRect(0, h + 1 + searchHeight + 1, innerWidth - 2 * m.system.borderWidth, 3 * h);
        // The 3 stands for one free pixel above the search box, one above the list and one below
        // it. With h = 24 the search box covers 25 to 43, the list 45 to 116, and the row starts
        // at 118.
        const int rowTop = h + searchHeight + 3 * h + 3;
        for (int k = 0; k < rowLength; ++k)
            layout.bottomRow[static_cast<std::size_t>(k)] = QPoint(k * w, rowTop);
        // The bottom row's buttons are as high as the top row's.
        height =
            (m.system.captionHeight + 2 * m.system.frameHeight - m.system.borderHeight) * tppy +
            (h + h + searchHeight + 3 * h + 3) * tppy;
    } else {
        // Independent of the button height, like the label places in inspectorPanel(), whose last
        // row ends just above this one.
        const int rowTop = pixels(inspectorBottomRowTop, tppy);
        for (int k = 0; k < rowLength; ++k)
            layout.bottomRow[static_cast<std::size_t>(k)] = QPoint(inspectorButtonStep * k, rowTop);
    }
    const QSizeF size(width, height);
    layout.window = QRectF(toolboxPosition(side, size, m.screen), size);
    return layout;
}

std::optional<QPointF> shrunkPosition(const QString &buttonPosn, const QSizeF &window,
                                      const ScreenTwips &screen)
{
    const double sw = screen.width;
    const double sh = screen.height;
    const double leftEdge = sw / 40;
    const double rightEdge = sw - sw / 40 - window.width();
    const double lower = sh - window.height() - sh / 10;
    // Puts the bottom edge at 30% of the screen's height; a window taller than that gets a
    // negative top.
    const double upper = sh - window.height() - 0.7 * sh;
    if (buttonPosn == QLatin1String("LL"))
        return QPointF(leftEdge, lower);
    if (buttonPosn == QLatin1String("LR"))
        return QPointF(rightEdge, lower);
    if (buttonPosn == QLatin1String("TL"))
        return QPointF(leftEdge, upper);
    if (buttonPosn == QLatin1String("TR"))
        return QPointF(rightEdge, upper);
    return std::nullopt;
}

QPointF optionsPosition(Side side, const QRectF &toolbox, const QSizeF &window,
                        const ScreenTwips &screen)
{
    const double left = side == Side::Left ? toolbox.left() + toolbox.width() + 100
                                           : toolbox.left() - window.width() - 100;
    return {left, (screen.height - window.height()) / 2};
}

QPointF centredOnScreen(const QSizeF &window, const ScreenTwips &screen)
{
    return {(screen.width - window.width()) / 2, (screen.height - window.height()) / 2};
}

QSize clientSize(const QSize &outer, const SystemMetrics &s)
{
    return {outer.width() - 2 * s.frameWidth,
            outer.height() - (s.captionHeight - s.borderHeight + 2 * s.frameHeight)};
}

InspectorPanel inspectorPanel(double tppx, double tppy)
{
    InspectorPanel panel;
    // Each top is rounded from its own twips value, so rounding errors do not add up down the
    // column: at 15 twips per pixel, row 2 lies at 850 / 15, so 57.
    for (int row = 0; row < 9; ++row) {
        const int top = pixels(390 + 230 * row, tppy);
        const int height = pixels(200, tppy);
        panel.labels[static_cast<std::size_t>(row)] =
            QRect(pixels(30, tppx), top, pixels(700, tppx), height);
        panel.labels[static_cast<std::size_t>(row + 9)] =
            QRect(pixels(760, tppx), top, pixels(2600, tppx), height);
    }
    // Already in pixels, unlike the other places here. Subtracting it in the width keeps the right
    // end at 4000 twips: 267 + 10 = 277 pixels wide.
    const int lineLeft = -10;
    const int lineRight = pixels(4000, tppx);
    // The lines fall between the third and fourth and between the sixth and seventh label rows. At
    // 15 twips per pixel the first is at 71, between labels covering 57 to 69 and those starting
    // at 72.
    panel.line1 = QRect(lineLeft, pixels(1065, tppy), lineRight - lineLeft, 1);
    panel.line2 = QRect(lineLeft, pixels(1755, tppy), lineRight - lineLeft, 1);
    return panel;
}

} // namespace zandle::shell
