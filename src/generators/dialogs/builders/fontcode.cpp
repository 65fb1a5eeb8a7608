// The font dialog builder's flag table, checks, preview and lines.
#include "fontcode.h"

#include "shell/messagestyles.h"

namespace zandle::generators::dialogs {

// Checks the font builder's fields and turns them into settings for the preview or lines of Basic.
// Both ways need a printer, screen or both-fonts box and refuse through missingFontKind; the
// written code also ties Max and Min to the size limit flag. A refusal returns before any output
// is built, so a result holds either a refusal or content. In the table, the value of Check2 is 3,
// the bits of Check9 (2) and Check11 (1) together, so ticking those two asks for the same fonts as
// Check2.
const BuilderFlag fontFlags[18] = {
    {"Check1", "cdlCFANSIOnly", "cdlCFANSIOnly", 0x400,
     "Dialog box allows only fonts which use the Windows character set."},
    {"Check2", "cdlCFBoth", "cdlCFBoth", 3,
     "Dialog box lists fonts which use both screen and printer fonts."},
    {"Check3", "cdlCFEffects", "cdlCFEffects", 0x100,
     "Dialog box enables strikeout, underline and colour effects."},
    {"Check4", "cdlCFFixedPitchOnly", "cdlCFFixedPitchOnly", 0x4000,
     "Dialog box should select only fixed pitch fonts."},
    {"Check5", "cdlCFForceFontExist", "cdlCFForceFontExist", 0x10000,
     "Displays an error if a user selects a font or style which doesn't exist."},
    {"Check6", "cdlCFLimitSize", "cdlCFLimitSize", 0x2000,
     "Selects font sizes withinth the range of Min and Max properties."},
    {"Check7", "cdlCFNoSimulations", "cdlCFNoSimulations", 0x1000,
     "Dialog box should not allow Graphic Device Interface (GDI) font simulations."},
    {"Check8", "cdlCFNoVectorFonts", "cdlCFNoVectorFonts", 0x800,
     "Dialog box should not allow vector font selections."},
    {"Check9", "cdlCFPrinterFonts", "cdlCFPrinterFonts", 2,
     "Dialog box lists only fonts supported by the printer."},
    {"Check10", "cdlCFScalableOnly", "cdlCFScalableOnly", 0x20000,
     "Dialog box should allow only the selection of scaleable fonts."},
    {"Check11", "cdlCFScreenFonts", "cdlCFScreenFonts", 1,
     "Dialog box lists only screen fonts supported by the system."},
    {"Check12", "cdlCFHelpButton", "cdlCFHelpButton", 4, "Dialog box displays an Help button."},
    {"Check13", "cdlCFTTOnly", "cdlCFTTOnly", 0x40000,
     "Dialog box should allow the selection of only True Type fonts."},
    {"Check14", "cdlCFWYSIWYG", "cdlCFWYSIWYG", 0x8000,
     "Allows only the selection of fonts available to both screen and printer."},
    {"Check15", "cdlCFApply", "cdlCFApply", 0x200, "Dialog box enables the Apply button."},
    {"Check16", "cdlCFNoStyleSel", "cdlCFNoStyleSel", 0x100000, "No font style selected."},
    {"Check17", "cdlCFNoSizeSel", "cdlCFNoSizeSel", 0x200000, "No font size selected."},
    {"Check18", "cdlCFNoFaceSel", "cdlCFNoFaceSel", 0x80000, "No font name selected."},
};

namespace {

// Returns nothing when the fields are in order, so callers can test the result directly.
std::optional<Refusal> missingFontKind(const FontFields &fields)
{
    // The mask is made of box numbers, not flag values: 2, 9 and 11 are the boxes for both,
    // printer and screen fonts. One of them is enough; ticking Check1 alone is refused.
    if (fields.checked & (box(2) | box(9) | box(11)))
        return std::nullopt;
    return Refusal{
        QStringLiteral("You must set flags for 'Printer' fonts, 'Screen' fonts or 'Both'."),
        shell::informationStyle};
}

QString trueOrFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

Preview fontPreview(const FontFields &fields)
{
    if (auto refusal = missingFontKind(fields))
        return {.refusal = refusal, .properties = {}};
    // The four styles are set even when off, so an unticked style is turned to False instead of
    // keeping its earlier value. fontCode differs here and writes a line just for the styles that
    // are on.
    std::vector<PropertySetting> p{
        {QStringLiteral("FontBold"), trueOrFalse(fields.bold)},
        {QStringLiteral("FontItalic"), trueOrFalse(fields.italic)},
        {QStringLiteral("FontUnderline"), trueOrFalse(fields.underline)},
        {QStringLiteral("FontStrikethru"), trueOrFalse(fields.strikethru)},
    };
    // Empty texts are left out, so the dialog is not handed an empty name or an empty number.
    if (!fields.fontName.isEmpty())
        p.push_back({QStringLiteral("FontName"), fields.fontName});
    if (!fields.fontSize.isEmpty())
        p.push_back({QStringLiteral("FontSize"), fields.fontSize});
    if (!fields.max.isEmpty())
        p.push_back({QStringLiteral("Max"), fields.max});
    if (!fields.min.isEmpty())
        p.push_back({QStringLiteral("Min"), fields.min});
    p.push_back({QStringLiteral("Flags"), hexText(combinedFlags(fontFlags, fields.checked))});
    return {.refusal = std::nullopt, .properties = std::move(p)};
}

Code fontCode(const FontFields &fields)
{
    // This test comes before the font kind, so fields that break both rules get this message
    // first. Either limit alone triggers it: Max "72" with an empty Min is refused until Check6 is
    // ticked.
    if ((!fields.max.isEmpty() || !fields.min.isEmpty()) && !isChecked(fields.checked, 6))
        return {.refusal = Refusal{QStringLiteral("Set cdlCFLimitSize to use Max or Min."),
                                   shell::plainStyle},
                .lines = {}};
    if (auto refusal = missingFontKind(fields))
        return {.refusal = refusal, .lines = {}};
    // A reference into the caller's fields, used within this call and not kept.
    const QString &c = fields.controlName;
    QString lines = flagsLine(c, flagText(fontFlags, fields.checked));
    if (fields.bold)
        lines += line(c, QStringLiteral("FontBold = True"));
    if (fields.italic)
        lines += line(c, QStringLiteral("FontItalic = True"));
    if (fields.underline)
        lines += line(c, QStringLiteral("FontUnderline = True"));
    if (fields.strikethru)
        lines += line(c, QStringLiteral("FontStrikethru = True"));
    // Sizes and limits are numbers and go in bare, as in FontSize = 12; the font name is a string
    // and needs quoted().
    if (!fields.fontSize.isEmpty())
        lines += line(c, QStringLiteral("FontSize = ") + fields.fontSize);
    if (!fields.fontName.isEmpty())
        lines += line(c, QStringLiteral("FontName = ") + quoted(fields.fontName));
    if (!fields.max.isEmpty())
        lines += line(c, QStringLiteral("Max = ") + fields.max);
    if (!fields.min.isEmpty())
        lines += line(c, QStringLiteral("Min = ") + fields.min);
    // The show line has to follow the properties it depends on.
    lines += line(c, QStringLiteral("ShowFont"));
    // These two lines start with an apostrophe, so Basic takes them as comments: patterns for
    // reading the chosen name and size afterwards. They bypass line() and bring their own line
    // ends.
    lines += QStringLiteral("'YourVarFont$ = ") + c + QStringLiteral(".FontName\r\n");
    lines += QStringLiteral("'YourVarSize% = ") + c + QStringLiteral(".FontSize\r\n");
    return {.refusal = std::nullopt, .lines = lines};
}

QString fontSizeText(double points)
{
    // Fifteen significant digits keep a size exact without showing binary rounding, and 'g' drops
    // trailing zeros: 8.25 gives "8.25" and 12.0 gives "12". QString::number writes a point
    // whatever the locale, which is the form Basic source needs.
    return QString::number(points, 'g', 15);
}

} // namespace zandle::generators::dialogs
