// The default print queue through the CUPS scheduler, every call bounded.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

namespace zandle::tools::cups {

using Clock = std::chrono::steady_clock;

// When a conversation with the scheduler must be over, and a flag that ends
// it early. Every wait of libcups on the scheduler (connecting, sending,
// reading an answer) looks at both at least every quarter of a second.
struct Bound
{
    Clock::time_point deadline;
    std::atomic<bool> cancelled{false};

    bool over() const { return cancelled.load() || Clock::now() >= deadline; }
};

// The page as the queue's description has it by default, in points: its
// size and the margins of what the printer can reach.
struct PageSetup
{
    std::string key; // "A4", "Letter", ... or empty when unknown
    std::string name;
    double width = 0;
    double height = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool known() const { return width > 0 && height > 0; }
};

struct Destination
{
    std::string name;
    PageSetup page;
};

// What the scheduler says of a job it was given.
struct JobState
{
    enum class Kind
    {
        Printed,  // completed
        Waiting,  // pending, in line behind other jobs
        Printing, // being printed
        Held,     // held, or on a stopped printer
        Lost      // cancelled, aborted, or no longer known to the scheduler
    };
    Kind kind = Kind::Waiting;
    // For a lost job: "cancelled", "aborted" or "unknown to the scheduler".
    std::string how;
    // The scheduler's own reasons: the job's state reasons and message, and
    // the printer's message when the printer is stopped.
    std::string reasons;
};

// These talk to the scheduler that CUPS_SERVER (or the client settings)
// name, each on a connection of its own, and are meant to run off the event
// loop. Each raises VbError 482 with the problem and the scheduler's own
// words, or TimedOut once the bound is over.
struct TimedOut
{
};

// The default destination and its default page; "there is no default
// printer" when the scheduler has none.
Destination findDefault(Bound &bound);

// Sends the PDF file as one job to the queue; the job's number.
int submit(const std::string &queue, const std::string &pdfFile, const std::string &title,
           Bound &bound);

// The job's state once.
JobState jobState(const std::string &queue, int job, Bound &bound);

} // namespace zandle::tools::cups
