// The one conversion between twips and pixels.
#include "core/twips.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

using zandle::pixelsToTwips;
using zandle::twipsToPixels;

// Checks the conversions between twips and pixels against worked values. Each row of this type
// becomes a named test of twipsToPixels and fixes its rounding, its clamping and its result for
// unusable input. The plain tests below cover the way back, the scale that belongs to a dpi, and
// whole rectangles. The scale is twips per pixel, 1440 divided by the dpi.
struct ToPixels
{
    const char *name;
    double twips;
    double twipsPerPixel;
    int pixels;
};

class TwipsToPixels : public testing::TestWithParam<ToPixels>
{
};

TEST_P(TwipsToPixels, RoundsToNearest)
{
    const auto &row = GetParam();
    EXPECT_EQ(twipsToPixels(row.twips, row.twipsPerPixel), row.pixels);
}

// NaN compares false with every number, so a check such as scale <= 0 does not catch it.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A scale that is zero, negative or NaN gives 0, and so do twips that are not finite. Finite
// values too large for an int stop at its limits instead, since converting such a double to int is
// undefined.
INSTANTIATE_TEST_SUITE_P(
    Table, TwipsToPixels,
    testing::Values(ToPixels{"button_at_96_dpi", 360, 15, 24},
                    ToPixels{"inspector_row_rounds_up", 2450, 15, 163},  // 163.33
                    ToPixels{"half_rounds_away_from_zero", 22.5, 15, 2}, // 1.5
                    ToPixels{"just_below_half_rounds_down", 22.4, 15, 1},
                    ToPixels{"negative_half_rounds_away", -22.5, 15,
                             -2}, // the inspector line at -10 px
                    ToPixels{"twelve_twips_at_120_dpi", 1440, 12, 120},
                    ToPixels{"ten_twips_at_144_dpi", 1000, 1440.0 / 144, 100},
                    ToPixels{"non_integer_twips_per_pixel", 1000, 1440.0 / 110, 76}, // 76.39
                    ToPixels{"zero_twips_per_pixel_is_no_division", 100, 0, 0},
                    ToPixels{"negative_twips_per_pixel", 100, -15, 0},
                    ToPixels{"nan_twips", nan, 15, 0}, ToPixels{"nan_twips_per_pixel", 100, nan, 0},
                    ToPixels{"infinite_twips", inf, 15, 0},
                    ToPixels{"huge_clamps_to_int", 1e300, 15, INT_MAX},
                    ToPixels{"huge_negative_clamps_to_int", -1e300, 15, INT_MIN}),
    [](const testing::TestParamInfo<ToPixels> &row) { return std::string(row.param.name); });

TEST(PixelsToTwips, MultipliesAndRoundTrips)
{
    EXPECT_DOUBLE_EQ(pixelsToTwips(24, 15), 360);
    EXPECT_DOUBLE_EQ(pixelsToTwips(-10, 15), -150);
    EXPECT_DOUBLE_EQ(pixelsToTwips(7, 12.5), 87.5);
    // Whole pixels must survive the trip at each scale, negative ones included: 23 pixels at 12
    // become 276 twips and come back as 23.
    for (const double tpp : {15.0, 12.0, 10.0, 1440.0 / 72, 1440.0 / 144}) {
        for (const int px : {0, 1, 23, 24, 1279, -5})
            EXPECT_EQ(twipsToPixels(pixelsToTwips(px, tpp), tpp), px) << tpp << " " << px;
    }
}

TEST(TwipsPerPixel, IsFifteenAtNinetySixDpiAndForADpiThatMeansNothing)
{
    EXPECT_DOUBLE_EQ(zandle::twipsPerPixelAt(96), 15);
    EXPECT_DOUBLE_EQ(zandle::twipsPerPixelAt(120), 12);
    EXPECT_DOUBLE_EQ(zandle::twipsPerPixelAt(144), 10);
    for (const double dpi : {0.0, -96.0, nan, inf})
        EXPECT_DOUBLE_EQ(zandle::twipsPerPixelAt(dpi), 15) << dpi;
}

TEST(RectangleToPixels, ConvertsEachEdgeWithItsOwnAxis)
{
    // The last two values are the scales across and down. Across, 360 / 15 is 24 and 4560 / 15 is
    // 304; down, 360 / 12 is 30 and 3015 / 12 is 251.25, rounded to 251.
    const zandle::ScreenTwips screen{19200, 15360, 15, 12};
    EXPECT_EQ(zandle::toPixels(QRectF(360, 360, 4560, 3015), screen), QRect(24, 30, 304, 251));
}

} // namespace
