// The code printer's handler.
#include "codeprinter.h"

#include "code_print.h"
#include "codeprintout.h"
#include "host/codeinsertion.h"
#include "shell/toolcontext.h"

#include <QPrinterInfo>

namespace zandle::tools {

CodePrinter::CodePrinter(shell::ToolContext &context) : CodePrinter(context, &defaultPrinter) {}

CodePrinter::CodePrinter(shell::ToolContext &context, PrinterSource printers)
    : m_context(context), m_printers(std::move(printers))
{
}

std::unique_ptr<QPrinter> CodePrinter::defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw VbError(err::printerError, "Printer error: there is no default printer");
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("The Zandle"));
    return printer;
}

void CodePrinter::click()
{
    host::CodeInsertion &insertion = m_context.insertion();
    QString banner;
    QString code;
    std::unique_ptr<QPrinter> printer;
    CodePrintout printout;
    StepRunner steps;
    steps.step([&] { banner = printBanner(QDateTime::currentDateTime(), QLocale::system()); })
        .step([this] { m_context.setBusyPointer(); })
        .step([this] { m_context.toolbox().disableClipButtons(); })
        .step([&] { insertion.refreshHostCaption(); })
        .step([&] { insertion.activateHostWindow(); })
        .step([&] { insertion.clearClipboard(); });
    // Ctrl+Home, Ctrl+Shift+End, Edit > Copy (or the host's own keys, read
    // as the step runs): each a step of its own.
    for (int i = 0; i < host::EditKeys::mostWholeTextCopySteps; ++i)
        steps.step([&insertion, i] {
            const QStringList keys = insertion.keys().wholeTextCopy();
            if (i < keys.size())
                insertion.sendKeys(keys[i], insertion.expectationOf(keys[i]));
        });
    steps.step([&] { code = insertion.clipboardText(); })
        .stepOrEnd([&] {
            if (!code.isEmpty())
                return Flow::Next;
            m_context.ask(
                QStringLiteral("No text available to print."),
                msgBoxStyleValue({.buttons = MsgBoxButtons::OK, .icon = MsgBoxIcon::Exclamation}));
            return Flow::End;
        })
        .step([&] { printout.setPages(printedPages(banner, printedLines(code))); })
        .step([&] { printer = m_printers(); })
        .step([&] { printout.paint(printer.get()); })
        .errorFiveNotice("No open code window.");
    m_context.run(steps, shell::ToolboxButton::cmdSubPrint);
}

} // namespace zandle::tools
