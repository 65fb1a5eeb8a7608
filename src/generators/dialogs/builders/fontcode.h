// The font dialog builder's code: its flag boxes, its checks, its preview and its lines.
#pragma once

#include "builderflags.h"

namespace zandle::generators::dialogs {

// Check1 to Check18 of FontFrm, in the order of the flag text.
extern const BuilderFlag fontFlags[18];

struct FontFields
{
    QString controlName = QStringLiteral("CommonDialog1"); // txtControlName
    CheckedBoxes checked = box(2);                         // cdlCFBoth
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    QString fontName{}; // txtFontname
    QString fontSize{}; // txtFontsize
    QString max{};      // txtMax
    QString min{};      // txtMin
};

// Refuses a font dialog without printer, screen or both fonts; otherwise
// the styles, name, size, Max, Min and Flags. Max and Min need no
// cdlCFLimitSize here.
Preview fontPreview(const FontFields &fields);

// Refuses Max or Min without cdlCFLimitSize, then the missing font kind;
// otherwise the Flags, style, size, name, Max, Min and ShowFont lines and
// the two comment lines.
Code fontCode(const FontFields &fields);

// A font size as the Browse button writes it: 12, or 10.5.
QString fontSizeText(double points);

} // namespace zandle::generators::dialogs
