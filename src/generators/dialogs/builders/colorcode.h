// The colour dialog builder's code: its flag boxes, its preview and its lines.
#pragma once

#include "builderflags.h"

namespace zandle::generators::dialogs {

// Check1 to Check4 of ColorFrm; the flag text is built in this order, joined
// with " + ".
extern const BuilderFlag colorFlags[4];

struct ColorFields
{
    QString controlName = QStringLiteral("CommonDialog1"); // Text2
    CheckedBoxes checked = 0;
    long chosenColour = 0; // as the colour dialog gave it, 0 (black) at start
};

// The preview makes no check: Flags, then Color, each "&H" hexadecimal.
Preview colorPreview(const ColorFields &fields);

// Refuses FullOpen with PreventFullOpen; otherwise the Color, Flags and
// ShowColor lines.
Code colorCode(const ColorFields &fields);

} // namespace zandle::generators::dialogs
