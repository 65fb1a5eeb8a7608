// The colour dialog builder's flag table, preview and lines.
#include "colorcode.h"

#include "shell/messagestyles.h"

namespace zandle::generators::dialogs {

// Turns the colour builder's fields into two results: the settings for trying the dialog out, and
// the lines of Basic that open it. Both read the ticked boxes and the chosen colour from
// ColorFields and share the one table below, whose rows stand in box order. Nothing is kept from
// one call to the next.
const BuilderFlag colorFlags[4] = {
    {"Check1", "cdlCCFullOpen", "cdlCCFullOpen", 2,
     "Entire dialog box is shown including Define Custom Colours."},
    {"Check2", "cdlCCPreventFullOpen", "cdlCCPreventFullOpen", 4,
     "Disables the Define Custom Colours section of the dialog box."},
    {"Check3", "cdlCCRGBInit", "cdlCCRGBInit", 1,
     "Sets the initial colour value for the dialog box."},
    {"Check4", "cdlCCShowHelp", "cdlCCHelpButton", 8, "Dialog box displays a Help button."},
};

Preview colorPreview(const ColorFields &fields)
{
    return {.refusal = std::nullopt,
            .properties = {
                {QStringLiteral("Flags"), hexText(combinedFlags(colorFlags, fields.checked))},
                {QStringLiteral("Color"), hexText(fields.chosenColour)}}};
}

Code colorCode(const ColorFields &fields)
{
    // Box numbers start at 1 here, so these are Check1 and Check2.
    if (isChecked(fields.checked, 1) && isChecked(fields.checked, 2))
        return {.refusal = Refusal{QStringLiteral(
                                       "Choose either FullOpen or PreventFullOpen but not both."),
                                   shell::plainStyle},
                .lines = {}};
    const QString &c = fields.controlName;
    // The closing & makes Basic read the number as a Long: &HFFFF alone is the Integer -1, &HFFFF&
    // is 65535.
    return {.refusal = std::nullopt,
            .lines = line(c, QStringLiteral("Color = ") + hexText(fields.chosenColour) +
                                 QLatin1Char('&')) +
                     flagsLine(c, flagText(colorFlags, fields.checked, QStringLiteral(" + "))) +
                     line(c, QStringLiteral("ShowColor"))};
}

} // namespace zandle::generators::dialogs
