// The step runner: runs steps, reports failures, and follows the answer.
#include "steprunner.h"

#include <new>
#include <utility>

namespace zandle {

namespace {

// Runs one piece of a handler and gives the failure it raised, if any.
template <typename Run> std::optional<VbError> attempt(Run &&run)
{
    // Turns whatever the piece throws into a VbError, so that the callers deal with one kind of
    // failure and no exception of a step leaves run.
    try {
        run();
        return std::nullopt;
    } catch (const VbError &error) {
        return error;
    } catch (const std::bad_alloc &) {
        return VbError(err::outOfMemory);
    } catch (...) {
        return VbError(err::internalError);
    }
}

ReportAnswer ask(const StepRunner::Reporter &report, const VbError &error)
{
    // Without a reporter nobody can answer, and Abort makes sure that the run ends.
    return report ? report(error) : ReportAnswer::Abort;
}

} // namespace

std::string reportText(const VbError &error, std::string_view placeText)
{
    std::string text = "Error " + std::to_string(error.number()) + " " + error.description();
    text += '\n';
    text += placeText;
    return text;
}

StepRunner &StepRunner::step(std::function<void()> run)
{
    // The wrapper always answers Next, so that plain steps and steps that may end the run share
    // one list.
    m_steps.push_back([run = std::move(run)] {
        run();
        return Flow::Next;
    });
    return *this;
}

StepRunner &StepRunner::stepOrEnd(std::function<Flow()> run)
{
    m_steps.push_back(std::move(run));
    return *this;
}

StepRunner &StepRunner::exitStep(std::function<void()> run)
{
    m_exit = std::move(run);
    return *this;
}

StepRunner &StepRunner::errorFiveNotice(std::string notice)
{
    m_notice = std::move(notice);
    return *this;
}

void StepRunner::runExit(const Reporter &report) const
{
    if (!m_exit)
        return;
    // Only Retry runs the exit step again; any other answer gives up on it. The outcome that run
    // returns stays the same either way.
    while (const auto failure = attempt(m_exit)) {
        if (ask(report, *failure) != ReportAnswer::Retry)
            return;
    }
}

StepRunner::Outcome StepRunner::run(const Reporter &report, const Notifier &notify) const
{
    std::size_t index = 0;
    // The index moves on after a success or an Ignore only. Retry leaves just the switch, so the
    // same step runs again from its start.
    while (index < m_steps.size()) {
        Flow flow = Flow::Next;
        const auto failure = attempt([&] { flow = m_steps[index](); });
        if (!failure) {
            if (flow == Flow::End)
                return Outcome::Ended;
            ++index;
            continue;
        }
        // With a notice set, error 5 from a step goes to the notifier and the reporter is not
        // asked about it.
        if (failure->number() == err::invalidProcedureCall && m_notice) {
            if (notify)
                notify(*m_notice);
            runExit(report);
            return Outcome::Noticed;
        }
        switch (ask(report, *failure)) {
        case ReportAnswer::Abort:
            runExit(report);
            return Outcome::Aborted;
        case ReportAnswer::Retry:
            break;
        case ReportAnswer::Ignore:
            ++index;
            break;
        // Ends like Flow::End, without the exit step, which runs only after a notice or an Abort.
        case ReportAnswer::Other:
            return Outcome::Ended;
        }
    }
    return Outcome::Completed;
}

} // namespace zandle
