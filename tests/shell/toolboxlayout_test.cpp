// The toolbox's layouts and the placements around it, computed from given metrics.
#include "shell/toolboxlayout.h"

#include <gtest/gtest.h>

using namespace zandle::shell;
using zandle::ScreenTwips;
using zandle::SystemMetrics;

namespace {

// Frame and border sizes that differ between width and height, so that a
// layout taking one for the other shows.
SystemMetrics decoration()
{
    // The four frame and border sizes all differ, so each expected figure below can come from only
    // one mix of them. With 24 pixel buttons the compact window is 2 * 24 + 19 - 1 + 2 * 3 = 72
    // pixels high.
    SystemMetrics m;
    m.captionHeight = 19;
    m.borderWidth = 2;
    m.borderHeight = 1;
    m.frameWidth = 4;
    m.frameHeight = 3;
    return m;
}

// Takes the size in pixels and gives it in twips: 1024 by 768 becomes 15360 by 11520 at 15 twips a
// pixel, and 10240 by 7680 at 10.
ScreenTwips screenOf(int widthPx, int heightPx, double tpp)
{
    ScreenTwips s;
    s.width = widthPx * tpp;
    s.height = heightPx * tpp;
    s.twipsPerPixelX = tpp;
    s.twipsPerPixelY = tpp;
    return s;
}

// Button and frame sizes stay in pixels while the screen is in twips. That is why the tests
// multiply by tpp before comparing window rectangles, but compare row positions as plain pixels.
ToolboxMetrics metricsAt(double tpp, int button)
{
    ToolboxMetrics m;
    m.buttonWidth = button;
    m.buttonHeight = button;
    m.system = decoration();
    m.screen = screenOf(1024, 768, tpp);
    return m;
}

// The two values belong together. An inch has 1440 twips, so 96 dpi gives 15 a pixel and 144 dpi
// gives 10, and a 24 pixel button grows by the same 1.5 to 36.
struct Scale
{
    const char *name;
    double tpp;
    int button;
};

// Carries only the parameter. The plain TESTs of the same name below do not use this class: they
// run as CompactLayout, the parameterized ones as Scales/CompactLayout.
class CompactLayout : public ::testing::TestWithParam<Scale>
{
};

TEST_P(CompactLayout, SizeIsTheTwoRowsPlusTheFrameAndSitsAboveTheScreenBottom)
{
    const Scale scale = GetParam();
    const ToolboxMetrics m = metricsAt(scale.tpp, scale.button);
    const ToolboxLayout layout = compactToolbox(m, Side::Left);
    const int w = scale.button;
    const int h = scale.button;
    const SystemMetrics &s = m.system;
    // Nine buttons and a frame on both sides: 9 * 24 + 2 * 4 = 224 pixels, or 3360 twips at 15 a
    // pixel.
    EXPECT_DOUBLE_EQ(layout.window.width(), (9 * w + 2 * s.frameWidth) * scale.tpp);
    EXPECT_DOUBLE_EQ(layout.window.height(),
                     (2 * h + s.captionHeight - s.borderHeight + 2 * s.frameHeight) * scale.tpp);
    EXPECT_DOUBLE_EQ(layout.window.left(), m.screen.width / 40);
    // It is the bottom edge that is fixed, a tenth of the screen height up: 11520 - 1152 = 10368
    // twips. A higher window therefore grows upwards.
    EXPECT_DOUBLE_EQ(layout.window.bottom(), m.screen.height - m.screen.height / 10);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(layout.bottomRow[static_cast<std::size_t>(k)], QPoint(k * w, h)) << k;
    EXPECT_TRUE(layout.searchBox.isNull());
    EXPECT_TRUE(layout.list.isNull());
    // Inside the frame there is room for exactly the two rows.
    const QSize outer(static_cast<int>(layout.window.width() / scale.tpp),
                      static_cast<int>(layout.window.height() / scale.tpp));
    // clientSize() has to undo the sum above: 224 - 8 = 216 wide and 72 - 18 - 6 = 48 high. The
    // casts lose nothing, as the window is a whole number of pixels.
    EXPECT_EQ(clientSize(outer, s), QSize(9 * w, 2 * h));
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Scales, CompactLayout,
                         ::testing::Values(Scale{"at_96_dpi", 15, 24}, Scale{"at_144_dpi", 10, 36}),
                         [](const auto &row) { return std::string(row.param.name); });

// Repeats one scale with the figures written out, so that a mistake shared by the layout and the
// formula in the parameterized test still shows.
TEST(CompactLayout, At15TwipsPerPixelIs216PixelsOfButtonsWide)
{
    const ToolboxMetrics m = metricsAt(15, 24);
    const ToolboxLayout layout = compactToolbox(m, Side::Left);
    EXPECT_DOUBLE_EQ(layout.window.width(), (216 + 2 * 4) * 15);
    EXPECT_DOUBLE_EQ(layout.window.height(), (48 + 19 - 1 + 2 * 3) * 15);
}

// The right edge lies at 15360 - 384 = 14976 twips, and the height above the screen bottom is the
// same as on the left side.
TEST(CompactLayout, RightSideLeavesAFortiethOfTheScreenOnTheRight)
{
    const ToolboxMetrics m = metricsAt(15, 24);
    const ToolboxLayout layout = compactToolbox(m, Side::Right);
    EXPECT_DOUBLE_EQ(layout.window.right(), m.screen.width - m.screen.width / 40);
    EXPECT_DOUBLE_EQ(layout.window.bottom(), m.screen.height - m.screen.height / 10);
}

// The comparison is exact: another case or a leading blank already means the right edge, so a
// damaged setting still yields a usable side.
TEST(SideFromSetting, OnlyLeftExactlyIsTheLeftEdge)
{
    EXPECT_EQ(sideFromSetting(QStringLiteral("Left")), Side::Left);
    for (const char *other : {"Right", "right", "left", "LEFT", "", " Left"})
        EXPECT_EQ(sideFromSetting(QLatin1String(other)), Side::Right) << other;
}

TEST(ExpandedLayout, WithListStacksSearchBoxListAndBottomRow)
{
    const ToolboxMetrics m = metricsAt(15, 24);
    const ToolboxLayout layout = expandToolbox(m, Side::Left, PanelContent::List);
    // Text1 is 0.8 of a button high, a button plus one below the top.
    EXPECT_EQ(layout.searchBox, QRect(0, 25, 224 - 5, 19));
    // The list: three buttons high, below the search box, as wide as the
    // window less two borders.
    EXPECT_EQ(layout.list, QRect(0, 24 + 1 + 19 + 1, 224 - 2 * 2, 72));
    // The list starts at 45 and is 72 high, so it ends at 117. The row at 118 leaves one pixel
    // free between them.
    const int rowTop = 24 + 19 + 72 + 3;
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(layout.bottomRow[static_cast<std::size_t>(k)], QPoint(k * 24, rowTop)) << k;
    EXPECT_DOUBLE_EQ(layout.window.width(), (216 + 8) * 15);
    // Comes to 24 + 142 = 166 pixels, or 2490 twips: the decoration first, then everything stacked
    // inside it.
    EXPECT_DOUBLE_EQ(layout.window.height(), (19 + 6 - 1) * 15 + (24 + 24 + 19 + 72 + 3) * 15);
    EXPECT_DOUBLE_EQ(layout.window.bottom(), m.screen.height - m.screen.height / 10);
    // The bottom row ends at the bottom of the window's inside.
    const QSize outer(224, static_cast<int>(layout.window.height() / 15));
    // 166 less 18 for the caption and 6 for the frame leaves 142, which is the row's top at 118
    // plus one button of 24.
    EXPECT_EQ(clientSize(outer, m.system).height(), rowTop + 24);
}

// Uses the larger scale on purpose. With 36 pixel buttons, the 24 pixel steps and the fixed height
// cannot be mistaken for values worked out from the button size.
TEST(ExpandedLayout, WithInspectorUsesFixedStepsAndHeight)
{
    const ToolboxMetrics m = metricsAt(10, 36);
    const ToolboxLayout layout = expandToolbox(m, Side::Right, PanelContent::Inspector);
    // 2450 twips at 10 twips a pixel, whatever the button size.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(layout.bottomRow[static_cast<std::size_t>(k)], QPoint(24 * k, 245)) << k;
    EXPECT_DOUBLE_EQ(layout.window.height(), 3165);
    // Only the width still follows the buttons: 324 + 8 = 332 pixels, 3320 twips.
    EXPECT_DOUBLE_EQ(layout.window.width(), (9 * 36 + 8) * 10);
    EXPECT_DOUBLE_EQ(layout.window.right(), m.screen.width - m.screen.width / 40);
    EXPECT_TRUE(layout.searchBox.isNull());
}

TEST(ExpandedLayout, InspectorBottomRowRoundsToAWholePixel)
{
    const ToolboxLayout layout =
        expandToolbox(metricsAt(15, 24), Side::Left, PanelContent::Inspector);
    EXPECT_EQ(layout.bottomRow[0], QPoint(0, 163)); // 2450 / 15 = 163.3
    EXPECT_EQ(layout.bottomRow[8], QPoint(192, 163));
}

// left and top count only where placed is true; the rows that name no corner fill them with zeros.
struct Corner
{
    const char *name;
    const char *buttonPosn;
    bool placed;
    double left; // as a function of the screen below: 15360 by 11520 twips
    double top;
};

class ShrunkPlacement : public ::testing::TestWithParam<Corner>
{
};

TEST_P(ShrunkPlacement, FollowsButtonPosn)
{
    const Corner c = GetParam();
    const ScreenTwips screen = screenOf(1024, 768, 15);
    const auto place = shrunkPosition(QLatin1String(c.buttonPosn), QSizeF(460, 860), screen);
    // Has to be an ASSERT: the test must stop here when the result is empty but a place was
    // expected, since place is dereferenced below.
    ASSERT_EQ(place.has_value(), c.placed);
    if (c.placed) {
        EXPECT_DOUBLE_EQ(place->x(), c.left);
        EXPECT_DOUBLE_EQ(place->y(), c.top);
    }
}

// In twips the lower corners have their top at 9508 and the upper ones at 3456 - 860 = 2596, so
// the upper windows end at 0.3 of the screen height. The right-hand corners start at 14516.
INSTANTIATE_TEST_SUITE_P(
    Corners, ShrunkPlacement,
    ::testing::Values(Corner{"lower_left", "LL", true, 384, 11520 - 860 - 1152},
                      Corner{"lower_right", "LR", true, 15360 - 384 - 460, 11520 - 860 - 1152},
                      // 0.3 of the screen height less the window's own height
                      Corner{"top_left", "TL", true, 384, 0.3 * 11520 - 860},
                      Corner{"top_right", "TR", true, 15360 - 384 - 460, 0.3 * 11520 - 860},
                      Corner{"small_letters_name_no_corner", "ll", false, 0, 0},
                      Corner{"unknown_text_names_no_corner", "Middle", false, 0, 0},
                      Corner{"empty_names_no_corner", "", false, 0, 0}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(OptionsPlacement, SitsBesideTheToolboxAwayFromItsEdge)
{
    const ScreenTwips screen = screenOf(1024, 768, 15);
    const QRectF toolbox(384, 9000, 3360, 1080);
    const QSizeF window(5490, 4575);
    const QPointF left = optionsPosition(Side::Left, toolbox, window, screen);
    EXPECT_DOUBLE_EQ(left.x(), 384 + 3360 + 100);
    // Divided by 2.0 to keep the half twip: 6945 / 2.0 is 3472.5, where whole-number division
    // would give 3472.
    EXPECT_DOUBLE_EQ(left.y(), (11520 - 4575) / 2.0);
    const QPointF right = optionsPosition(Side::Right, toolbox, window, screen);
    // This is -5206, left of the screen: the position is worked out from the toolbox alone and is
    // not held to the screen's edges.
    EXPECT_DOUBLE_EQ(right.x(), 384 - 5490 - 100);
}

TEST(InspectorPanel, LabelsFollowTheirTwipsRows)
{
    const InspectorPanel panel = inspectorPanel(15, 15);
    // Twips are divided by the scale and rounded to the nearest pixel, not cut off: 30 / 15 = 2
    // and 390 / 15 = 26 are exact, but 760 / 15 = 50.7 gives 51 and 2230 / 15 = 148.7 gives 149.
    EXPECT_EQ(panel.labels[0], QRect(2, 26, 47, 13));   // Label1 at 30, 390
    EXPECT_EQ(panel.labels[9], QRect(51, 26, 173, 13)); // Label10 at 760, 390
    EXPECT_EQ(panel.labels[8].top(), 149);              // Label9 at 2230
    EXPECT_EQ(panel.line1, QRect(-10, 71, 277, 1));
    EXPECT_EQ(panel.line2.top(), 117);
}

} // namespace
