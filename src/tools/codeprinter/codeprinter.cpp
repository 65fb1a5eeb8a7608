// The code printer's handler.
#include "codeprinter.h"

#include "code_print.h"
#include "codeprintout.h"
#include "cupsqueue.h"
#include "host/codeinsertion.h"
#include "platform/eventwait.h"
#include "shell/toolcontext.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>

namespace zandle::tools {

namespace {

using cups::Clock;

// How long a worker whose bound is over may take to let go of libcups.
constexpr std::chrono::milliseconds lettingGo{2000};

QString secondsOf(std::chrono::milliseconds bound)
{
    const auto seconds = std::max<long long>(1, (bound.count() + 999) / 1000);
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

[[noreturn]] void printerFailed(const QString &what)
{
    throw VbError(err::printerError, (QStringLiteral("Printer error: ") + what).toStdString());
}

// The scheduler's reasons after the problem, when it gave any.
QString withReasons(const QString &problem, const QString &reasons)
{
    return reasons.isEmpty() ? problem : problem + QStringLiteral(": ") + reasons;
}

[[noreturn]] void noAnswer(std::chrono::milliseconds bound)
{
    printerFailed(QStringLiteral("the printer did not answer within %1").arg(secondsOf(bound)));
}

// Runs the work on a thread of its own with the bound's deadline, letting
// the program's events run meanwhile; its result, or its VbError. A worker
// that does not end with its bound is left to end on its own: it shares
// nothing with this thread but what it holds itself. Without a deadline the
// work is waited for until it ends (it does not wait on the scheduler).
template <typename Result>
Result offTheEventLoop(std::function<Result(cups::Bound &)> work,
                       std::optional<Clock::time_point> until, std::chrono::milliseconds bound)
{
    const Clock::time_point deadline = until.value_or(Clock::now() + std::chrono::hours(24));
    struct Shared
    {
        cups::Bound bound;
        std::optional<Result> result;
        std::exception_ptr failure;
        std::atomic<bool> done{false};
    };
    auto shared = std::make_shared<Shared>();
    shared->bound.deadline = deadline;
    std::thread worker([shared, work = std::move(work)] {
        try {
            shared->result = work(shared->bound);
        } catch (...) {
            shared->failure = std::current_exception();
        }
        shared->done = true;
    });
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (!platform::waitFor([&] { return shared->done.load(); },
                           std::max(left, std::chrono::milliseconds(0)) + lettingGo)) {
        shared->bound.cancelled = true;
        worker.detach();
        noAnswer(bound);
    }
    worker.join();
    if (shared->failure) {
        try {
            std::rethrow_exception(shared->failure);
        } catch (const cups::TimedOut &) {
            noAnswer(bound);
        }
    }
    return std::move(*shared->result);
}

// A PDF file with the page the queue's description has by default, drawn
// as Qt draws for the queue itself. A QPrinter is not made for it: even one
// for a PDF file asks the scheduler for its default printer, in this thread.
std::unique_ptr<QPdfWriter> pdfWriter(const cups::PageSetup &page, const QString &file)
{
    auto writer = std::make_unique<QPdfWriter>(file);
    writer->setTitle(QStringLiteral("The Zandle"));
    writer->setCreator(QString());
    writer->setResolution(1200);
    if (page.known()) {
        const QPageSize size(QSize(qRound(page.width), qRound(page.height)),
                             QString::fromStdString(page.name));
        writer->setPageLayout(QPageLayout(size, QPageLayout::Portrait,
                                          QMarginsF(page.left, page.top, page.right, page.bottom),
                                          QPageLayout::Point));
    }
    return writer;
}

} // namespace

CodePrinter::CodePrinter(shell::ToolContext &context) : m_context(context)
{
    // Whole-flow tests shorten the bound so as not to wait half a minute; a
    // bound is only ever shortened this way.
    bool valid = false;
    const int ms = qEnvironmentVariableIntValue("ZANDLE_PRINT_BOUND_MS", &valid);
    if (valid && ms > 0 && std::chrono::milliseconds(ms) < m_bound)
        m_bound = std::chrono::milliseconds(ms);
}

CodePrinter::CodePrinter(shell::ToolContext &context, PrinterSource printers)
    : m_context(context), m_printers(std::move(printers))
{
}

std::unique_ptr<QPrinter> CodePrinter::defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // click() calls this inside a step, so the error reaches the error report.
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
        .step([&] { printout.setPages(printedPages(banner, printedLines(code))); });

    // The whole print's clock starts at its first wait on the scheduler; a
    // failed step stops it, so that Retry has the whole bound again.
    std::optional<Clock::time_point> deadline;
    const auto onTheClock = [&](const std::function<void()> &run) {
        return [&, run] {
            if (!deadline)
                deadline = Clock::now() + m_bound;
            try {
                run();
            } catch (...) {
                deadline.reset();
                throw;
            }
        };
    };
    cups::Destination destination;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("print.pdf"));
    int job = 0;
    if (m_printers) {
        steps.step([&] { printer = m_printers(); }).step([&] { printout.paint(printer.get()); });
    } else {
        steps
            .step(onTheClock([&] {
                destination = offTheEventLoop<cups::Destination>(
                    [](cups::Bound &bound) { return cups::findDefault(bound); }, *deadline,
                    m_bound);
            }))
            .step([&] {
                if (!folder.isValid())
                    printerFailed(QStringLiteral("there is no room for the printed pages"));
                // Drawing a long text takes a while: it is done on a thread
                // of its own too, which QPainter allows on a PDF file.
                offTheEventLoop<bool>(
                    [pages = printout.pages(), page = destination.page, pdf](cups::Bound &) {
                        CodePrintout drawn;
                        drawn.setPages(pages);
                        drawn.paint(pdfWriter(page, pdf).get());
                        return true;
                    },
                    std::nullopt, m_bound);
            })
            .step(onTheClock([&] {
                job = offTheEventLoop<int>(
                    [queue = destination.name, file = pdf.toStdString()](cups::Bound &bound) {
                        return cups::submit(queue, file, "The Zandle", bound);
                    },
                    *deadline, m_bound);
            }))
            .step(onTheClock([&] {
                // After Ignore on a job that was not sent there is none to look at.
                if (job > 0)
                    checkJob(destination.name, job, *deadline);
            }));
    }
    steps.errorFiveNotice("No open code window.");
    m_context.run(steps, shell::ToolboxButton::cmdSubPrint);
}

void CodePrinter::checkJob(const std::string &queue, int job, Clock::time_point deadline) const
{
    const cups::JobState state = offTheEventLoop<cups::JobState>(
        [queue, job](cups::Bound &bound) { return cups::jobState(queue, job, bound); }, deadline,
        m_bound);
    const QString reasons = QString::fromStdString(state.reasons);
    switch (state.kind) {
    case cups::JobState::Kind::Held:
        printerFailed(withReasons(QStringLiteral("the printer holds the job"), reasons));
    case cups::JobState::Kind::Lost:
        printerFailed(withReasons(
            QStringLiteral("the printer lost the job (%1)").arg(QString::fromStdString(state.how)),
            reasons));
    case cups::JobState::Kind::Printed:
    case cups::JobState::Kind::Printing:
    case cups::JobState::Kind::Waiting:
        // Taken, or in line on a printer that prints: how long the paper
        // takes is the printer's business, and the toolbox is free again.
        break;
    }
}

} // namespace zandle::tools
