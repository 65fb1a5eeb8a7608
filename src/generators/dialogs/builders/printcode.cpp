// The print dialog builder's flag table, page checks, preview and lines.
#include "printcode.h"

#include "shell/messagestyles.h"

#include <QRegularExpression>

namespace zandle::generators::dialogs {

// Turns the print fields into a refusal, the properties for a trial dialog, or lines of code.
// printPreview() and printCode() both start with printCheck(), so Show and Finish refuse the same
// input with the same message. Both then take the flags from this table and add the same six texts
// in the same order. The checks name boxes by number, counted from 1, so the rows must keep their
// order: 9 means cdlPDPageNums, the ninth row.
const BuilderFlag printFlags[16] = {
    {"Check1", "cdlPDAllPages", "cdlPDAllPages", 0,
     "Sets or returns state of All Pages option button."},
    {"Check2", "cdlPDCollate", "cdlPDCollate", 0x10, "Sets or returns state of Collate checkbox."},
    {"Check3", "cdlPDDisablePrintToFile", "cdlPDDisablePrintToFile", 0x80000,
     "Disables the print To File Checkbox."},
    {"Check4", "cdlPDHelpButton", "cdlPDHelpButton", 0x800, "Dialog box displays an Help button."},
    {"Check5", "cdlPDHideprintToFile", "cdlPDHidePrintToFile", 0x100000,
     "Print To File checkbox is not displayed."},
    {"Check6", "cdlPDNoPageNums", "cdlPDNoPageNums", 8,
     "Sets or returns the state of the pages option button."},
    {"Check7", "cdlPDNoSelection", "cdlPDNoSelection", 4, "Disables the Selection option button."},
    {"Check8", "cdlPDNoWarning", "cdlPDNoWarning", 0x80,
     "Prevents warning when no default printer."},
    {"Check9", "cdlPDPageNums", "cdlPDPageNums", 2,
     "Sets or returns the state of the Pages option button."},
    {"Check10", "cdlPDPrintSetup", "cdlPDPrintSetup", 0x40,
     "Displays Print Setup rather than print dialog box."},
    {"Check11", "cdlPDPrintToFile", "cdlPDPrintToFile", 0x20,
     "Sets or returns the state of the Print To File check box."},
    {"Check12", "cdlPDReturnDC", "cdlPDReturnDC", 0x100,
     "Returns a device context for the printer selection."},
    {"Check13", "cdlPDReturnDefault", "cdlPDReturnDefault", 0x400, "Returns default printer name."},
    {"Check14", "cdlPDReturnIC", "cdlPDReturnIC", 0x200,
     "Returns an Information Context for printer selection."},
    {"Check15", "cdlPDSelection", "cdlPDSelection", 1,
     "Sets or returns state of the Selection optionbutton."},
    {"Check16", "cdlPDUseDevModeCopies", "cdlPDUseDevModeCopies", 0x40000,
     "Sets support for multiple copies."},
};

// Only the start of the text counts: "12abc" gives 12, " -3" gives -3, ".5" gives 0.5, and "abc"
// gives 0.
double pageValue(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

std::optional<Refusal> printCheck(const PrintFields &fields)
{
    const bool allPages = isChecked(fields.checked, 1);
    const bool pageNums = isChecked(fields.checked, 9);
    const bool selection = isChecked(fields.checked, 15);
    // The two halves together cover all three pairs, Selection with either of the others included.
    // One ticked box, or none, passes.
    if ((allPages && (pageNums || selection)) || (pageNums && (allPages || selection)))
        return Refusal{
            QStringLiteral(
                "cdlPDAllPages, cdlPDSelection and cdlPDPageNums are mutually exclusive"),
            shell::informationStyle};
    // Equal values pass, so To 10 with Max 10 is accepted. Empty fields count as 0 here: all four
    // empty pass, but To 5 with an empty Max is refused, as 5 > 0, and so is an empty From with
    // Min 2.
    if (pageValue(fields.to) > pageValue(fields.max) ||
        pageValue(fields.from) < pageValue(fields.min))
        return Refusal{QStringLiteral("Inconsistent Max & Min values."), shell::informationStyle};
    return std::nullopt;
}

Preview printPreview(const PrintFields &fields)
{
    if (auto refusal = printCheck(fields))
        return {.refusal = refusal, .properties = {}};
    // Flags is set even when no box is ticked. Boxes 2 and 9 combine 0x10 and 2 to 0x12;
    // cdlPDAllPages is 0, so ticking Check1 does not change the number.
    std::vector<PropertySetting> p{
        {QStringLiteral("Flags"), hexText(combinedFlags(printFlags, fields.checked))}};
    const std::pair<const char *, const QString *> pages[] = {
        {"ToPage", &fields.to},
        {"FromPage", &fields.from},
        {"Max", &fields.max},
        {"Min", &fields.min},
        {"PrinterDefault", &fields.printerDefault},
        {"Copies", &fields.copies}};
    // An empty field is left out, so its property is not set at all. PrinterDefault starts as
    // "False" and so normally goes in.
    for (const auto &[name, text] : pages)
        if (!text->isEmpty())
            p.push_back({QLatin1String(name), *text});
    return {.refusal = std::nullopt, .properties = std::move(p)};
}

Code printCode(const PrintFields &fields)
{
    if (auto refusal = printCheck(fields))
        return {.refusal = refusal, .lines = {}};
    const QString &c = fields.controlName;
    // Unlike the preview, which sets a number, the code carries the flags as text made from the
    // table.
    QString lines = flagsLine(c, flagText(printFlags, fields.checked));
    const std::pair<const char *, const QString *> pages[] = {
        {"ToPage = ", &fields.to},
        {"FromPage = ", &fields.from},
        {"Max = ", &fields.max},
        {"Min = ", &fields.min},
        {"PrinterDefault = ", &fields.printerDefault},
        {"Copies = ", &fields.copies}};
    // The texts go into the code unquoted and as typed: 5 in To becomes ToPage = 5.
    for (const auto &[property, text] : pages)
        if (!text->isEmpty())
            lines += line(c, QLatin1String(property) + *text);
    // ShowPrinter opens the dialog, so it must follow every line that sets a property.
    lines += line(c, QStringLiteral("ShowPrinter"));
    return {.refusal = std::nullopt, .lines = lines};
}

} // namespace zandle::generators::dialogs
