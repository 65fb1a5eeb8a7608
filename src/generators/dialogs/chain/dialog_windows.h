// The windows of the common dialog chain: caption, size, placement and help topic of each.
#pragma once

#include "generators/dialogs/dialogchain.h"

#include <QPointF>
#include <QSizeF>

namespace zandle::generators::dialogs {

// How a window of the chain sits on the screen when it is loaded: always
// centred across; down the screen centred, or centred and raised by a
// twentieth of the screen height.
enum class Placement
{
    Centred,
    Raised
};

struct DialogWindow
{
    const char *name;
    const char *caption;
    double width; // twips
    double height;
    Placement placement;
    int helpTopic; // 0: no right-click help
};

inline constexpr DialogWindow helpWindow{"HelpFrm", "Show Help?",      6960,
                                         3705,      Placement::Raised, 200};
inline constexpr DialogWindow chooserWindow{"Which", "Which dialog?",    3480,
                                            1680,    Placement::Centred, 0};

// The builder windows, in the order of Builder.
inline constexpr DialogWindow builderWindows[] = {
    {"ColorFrm", "Color Dialog Zandle", 7215, 2040, Placement::Centred, 220},
    {"FontFrm", "Font", 7215, 3720, Placement::Raised, 210},
    {"OpenFrm", "Open file", 7215, 4050, Placement::Raised, 240},
    {"SaveFrm", "Save file", 7215, 3465, Placement::Raised, 250},
    {"PrintFrm", "Print", 7215, 3720, Placement::Raised, 230},
};

constexpr const DialogWindow &builderWindow(Builder builder)
{
    return builderWindows[static_cast<int>(builder)];
}

// The top left corner of a window of that outer size on a screen of that
// size, all in twips.
QPointF dialogWindowPosition(const QSizeF &window, const QSizeF &screen, Placement placement);

} // namespace zandle::generators::dialogs
