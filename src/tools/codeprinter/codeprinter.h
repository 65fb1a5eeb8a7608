// The code printer: the code window's whole text printed under a banner.
#pragma once

#include "shell/tooldispatch.h"

#include <QPrinter>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace zandle::shell {
class ToolContext;
}

namespace zandle::tools {

// The tool behind cmdSubPrint: copies the whole text of the host's code
// window and prints it on the default printer under a banner with the date
// and time of the click. Without a code window a notice says so; an empty
// one prints nothing; without a default printer the error report names the
// problem. The pages are printedPages()'s, drawn by CodePrintout.
//
// On the default printer, everything that waits on the print scheduler
// (finding the default queue and its page, sending the job, following it)
// runs on a thread of its own while the event loop goes on; only the
// drawing of the pages, into a PDF file, is done here. The job is followed
// until it is printed: a queue that refuses it, holds it (a held job, a
// stopped printer) or loses it is reported as error 482 with the
// scheduler's own reason, and the whole print gives up after the print
// bound, which the report names.
class CodePrinter : public shell::Tool
{
public:
    // Gives the printer to print on, or raises VbError.
    using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;

    // How long a print may wait on the scheduler in all.
    static constexpr std::chrono::milliseconds defaultPrintBound{30000};

    // Prints on the default queue of the print scheduler; the environment
    // variable ZANDLE_PRINT_BOUND_MS, when set, shortens the print bound.
    explicit CodePrinter(shell::ToolContext &context);
    // Prints on what the source gives, here, without a scheduler.
    CodePrinter(shell::ToolContext &context, PrinterSource printers);

    void click() override;

    void setPrintBound(std::chrono::milliseconds bound) { m_bound = bound; }

    // The system's default printer as Qt gives it (through CUPS); VbError
    // 482 naming the problem when there is none. A bare QPrinter would
    // otherwise print to a PDF file of no name, that is nowhere. Its calls
    // wait on the scheduler in this thread.
    static std::unique_ptr<QPrinter> defaultPrinter();

private:
    // Looks at the job once it is sent: VbError 482 when the queue holds it
    // (a stopped printer, a hold) or has lost it; a job printed, being
    // printed or in line on a printer that prints ends the print.
    void checkJob(const std::string &queue, int job,
                  std::chrono::steady_clock::time_point deadline) const;

    shell::ToolContext &m_context;
    PrinterSource m_printers;
    std::chrono::milliseconds m_bound = defaultPrintBound;
};

} // namespace zandle::tools
