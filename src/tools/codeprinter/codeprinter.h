// The code printer: the code window's whole text printed under a banner.
#pragma once

#include "shell/tooldispatch.h"

#include <QPrinter>

#include <functional>
#include <memory>

namespace zandle::shell {
class ToolContext;
}

namespace zandle::tools {

// The tool behind cmdSubPrint: copies the whole text of the host's code
// window and prints it on the default printer under a banner with the date
// and time of the click. Without a code window a notice says so; an empty
// one prints nothing; without a default printer the error report names the
// problem. The pages are printedPages()'s, drawn by CodePrintout.
class CodePrinter : public shell::Tool
{
public:
    // Gives the printer to print on, or raises VbError.
    using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;

    explicit CodePrinter(shell::ToolContext &context);
    CodePrinter(shell::ToolContext &context, PrinterSource printers);

    void click() override;

    // The system's default printer (through CUPS); VbError 482 naming the
    // problem when there is none. A bare QPrinter would otherwise print to
    // a PDF file of no name, that is nowhere.
    static std::unique_ptr<QPrinter> defaultPrinter();

private:
    shell::ToolContext &m_context;
    PrinterSource m_printers;
};

} // namespace zandle::tools
