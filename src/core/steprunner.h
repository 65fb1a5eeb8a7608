// Handlers as lists of steps, with the Abort, Retry and Ignore convention.
#pragma once

#include "vberror.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zandle {

enum class ReportAnswer
{
    Abort,
    Retry,
    Ignore,
    Other
};

// What a step tells the runner when it succeeds.
enum class Flow
{
    Next,
    End
};

// The text of the error report: "Error ", the number, a blank, the
// description, a line feed and the handler's place text.
std::string reportText(const VbError &error, std::string_view placeText);

// Runs a handler's steps in order. A step that raises VbError is shown to the
// reporter: Abort runs the exit step and ends, Retry runs only the failed step
// again, Ignore goes on with the next step, any other answer ends at once. A
// handler that pastes into or copies from the host has an error 5 notice:
// error 5 then shows the notice instead of the report and runs the exit step.
// Out of memory is reported as error 7, any other exception as error 51.
// The exit step runs only after Abort and after the notice: a handler that
// completes, or whose step ends it with Flow::End, has done its own ending
// in its steps. A failing exit step is reported too; Retry runs it again,
// any other answer ends. Without a reporter a failure counts as Abort.
// The runner knows no windows; the reporter and the notifier show them.
class StepRunner
{
public:
    using Reporter = std::function<ReportAnswer(const VbError &)>;
    using Notifier = std::function<void(const std::string &)>;

    enum class Outcome
    {
        Completed,
        Ended,
        Aborted,
        Noticed
    };

    StepRunner &step(std::function<void()> run);
    StepRunner &stepOrEnd(std::function<Flow()> run); // Flow::End ends the handler
    StepRunner &exitStep(std::function<void()> run);
    StepRunner &errorFiveNotice(std::string notice);

    // Ended: Flow::End or an answer other than Abort, Retry and Ignore.
    Outcome run(const Reporter &report, const Notifier &notify = {}) const;

private:
    void runExit(const Reporter &report) const;

    std::vector<std::function<Flow()>> m_steps;
    std::function<void()> m_exit;
    std::optional<std::string> m_notice;
};

} // namespace zandle
