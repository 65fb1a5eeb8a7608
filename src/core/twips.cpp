// Twips and pixels.
#include "twips.h"

#include <climits>
#include <cmath>

namespace zandle {

namespace {

// Converts twips to pixels and back; toPixels passes each value of a rectangle through
// twipsToPixels, where the rounding and range checks sit.
constexpr double twipsPerInch = 1440.0;

} // namespace

double twipsPerPixelAt(double dotsPerInch)
{
    return dotsPerInch > 0 && std::isfinite(dotsPerInch) ? twipsPerInch / dotsPerInch
                                                         : ScreenTwips{}.twipsPerPixelX;
}

int twipsToPixels(double twips, double twipsPerPixel)
{
    // The negated comparison also turns away NaN, which fails every ordering test.
    if (!(twipsPerPixel > 0) || !std::isfinite(twips) || !std::isfinite(twipsPerPixel))
        return 0;
    const double pixels = std::round(twips / twipsPerPixel);
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    if (pixels >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (pixels <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(pixels);
}

double pixelsToTwips(int pixels, double twipsPerPixel)
{
    return pixels * twipsPerPixel;
}

QRect toPixels(const QRectF &twips, const ScreenTwips &screen)
{
    // Sizes are rounded apart from places: at 15, left 8 and width 8 give 1 and 1, though the edge
    // at 16 alone rounds to 1.
    return {twipsToPixels(twips.left(), screen.twipsPerPixelX),
            twipsToPixels(twips.top(), screen.twipsPerPixelY),
            twipsToPixels(twips.width(), screen.twipsPerPixelX),
            twipsToPixels(twips.height(), screen.twipsPerPixelY)};
}

} // namespace zandle
