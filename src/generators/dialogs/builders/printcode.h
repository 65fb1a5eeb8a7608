// The print dialog builder's code: its flag boxes, its page checks, its
// preview and its lines.
#pragma once

#include "builderflags.h"

namespace zandle::generators::dialogs {

// Check1 to Check16 of PrintFrm, in the order of the flag text.
extern const BuilderFlag printFlags[16];

struct PrintFields
{
    QString controlName = QStringLiteral("CommonDialog1"); // txtControlName
    CheckedBoxes checked = 0;
    QString max{};                                    // txtMax
    QString min{};                                    // txtMin
    QString from{};                                   // txtFrom
    QString to{};                                     // txtTo
    QString copies{};                                 // txtCopies
    QString printerDefault = QStringLiteral("False"); // cboDefault
};

// The number a page field holds for the page checks, as the host
// language's Val reads it: the leading number of the text, 0 when it has
// none (an empty field, or text that is not a number).
double pageValue(const QString &text);

// The checks of Show and Finish: AllPages, PageNums and Selection exclude
// each other; To may not be above Max nor From below Min.
std::optional<Refusal> printCheck(const PrintFields &fields);

// After the checks: Flags, then ToPage, FromPage, Max, Min, PrinterDefault
// and Copies where not empty.
Preview printPreview(const PrintFields &fields);

// After the checks: the Flags, page, PrinterDefault, Copies and
// ShowPrinter lines.
Code printCode(const PrintFields &fields);

} // namespace zandle::generators::dialogs
