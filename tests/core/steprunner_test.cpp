// The step runner: what Abort, Retry, Ignore and the error 5 notice do.
#include "core/steprunner.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace zandle {
namespace {

using Outcome = StepRunner::Outcome;

// Runs short chains of steps that count their runs and throw on demand, then checks what a
// StepRunner does after each failure. A failed step reaches the first callback as a VbError, and
// the ReportAnswer that comes back decides whether the step is repeated, skipped, followed by the
// exit step or ends the run. Error 5 can go to a second callback as a notice instead. Handler
// supplies a ready chain with counters; other tests build theirs inline, and run comes last
// because it executes the chain and yields the Outcome.
TEST(ReportText, NumberDescriptionLineFeedPlace)
{
    EXPECT_EQ(reportText(VbError(13), " ocurred in the cmdXOR event"),
              "Error 13 Type mismatch\n ocurred in the cmdXOR event");
    // The full stop belongs to the description of 32755 itself. Only the line feed is added
    // between description and place, and the place brings its own leading blank.
    EXPECT_EQ(reportText(VbError(32755), " ocurred in AboutSelectionFrm Command2 module"),
              "Error 32755 Cancel was selected.\n ocurred in AboutSelectionFrm Command2 module");
}

// Three steps; the second fails the first time it runs.
class Handler
{
public:
    // The steps capture this, so they count in the very object that built them. A copied Handler
    // would still count in the first one.
    Handler(int failure = err::typeMismatch) : m_failure(failure)
    {
        m_runner.step([this] { ++first; })
            .step([this] {
                // The count goes up before the throw, so a failed run counts too: Retry leaves
                // second at 2, an answer that does not repeat the step leaves it at 1.
                if (++second == 1)
                    throw VbError(m_failure);
            })
            .step([this] { ++third; })
            .exitStep([this] { ++exits; });
    }

    StepRunner &runner() { return m_runner; }

    int first = 0;
    int second = 0;
    int third = 0;
    int exits = 0;

private:
    int m_failure;
    StepRunner m_runner;
};

struct AnswerCase
{
    const char *name;
    ReportAnswer answer;
    Outcome outcome;
    // Expected run counts. The first step has no column because it runs once whatever the answer
    // is.
    int second, third, exits;
};

class Answer : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(Answer, DecidesWhatRunsNext)
{
    const AnswerCase &c = GetParam();
    Handler handler;
    std::vector<int> reported;
    // The same answer is given to every report. Retry still comes to an end, because the second
    // run of the failing step no longer throws.
    const Outcome outcome = handler.runner().run([&](const VbError &error) {
        reported.push_back(error.number());
        return c.answer;
    });
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(reported, std::vector<int>{13});
    EXPECT_EQ(handler.first, 1);
    EXPECT_EQ(handler.second, c.second);
    EXPECT_EQ(handler.third, c.third);
    EXPECT_EQ(handler.exits, c.exits);
}

// With Retry the second step runs twice and the third once. A completed run leaves exits at 0; of
// these four answers only Abort runs the exit step.
INSTANTIATE_TEST_SUITE_P(
    Convention, Answer,
    ::testing::Values(
        AnswerCase{"retry_repeats_only_the_failed_step", ReportAnswer::Retry, Outcome::Completed, 2,
                   1, 0},
        AnswerCase{"ignore_goes_on_behind_it", ReportAnswer::Ignore, Outcome::Completed, 1, 1, 0},
        AnswerCase{"abort_runs_the_exit_step", ReportAnswer::Abort, Outcome::Aborted, 1, 0, 1},
        AnswerCase{"other_ends_at_once", ReportAnswer::Other, Outcome::Ended, 1, 0, 0}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ErrorFiveNotice, ShownInsteadOfTheReportThenExit)
{
    Handler handler(err::invalidProcedureCall);
    handler.runner().errorFiveNotice("No open code window.");
    std::vector<std::string> notices;
    int reports = 0;
    const Outcome outcome = handler.runner().run(
        [&](const VbError &) {
            // Had this been called, its Retry would have let the third step run, so third staying
            // 0 below backs up the count of reports.
            ++reports;
            return ReportAnswer::Retry;
        },
        [&](const std::string &notice) { notices.push_back(notice); });
    EXPECT_EQ(outcome, Outcome::Noticed);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(notices, std::vector<std::string>{"No open code window."});
    EXPECT_EQ(handler.third, 0);
    EXPECT_EQ(handler.exits, 1);
}

TEST(ErrorFiveNotice, WithoutNoticeErrorFiveIsReported)
{
    // The step fails with error 5 again, but no notice text is set. Passing a notice callback to
    // run is not enough to turn the report into a notice.
    Handler handler(err::invalidProcedureCall);
    std::vector<int> reported;
    int notices = 0;
    const Outcome outcome = handler.runner().run(
        [&](const VbError &error) {
            reported.push_back(error.number());
            return ReportAnswer::Ignore;
        },
        [&](const std::string &) { ++notices; });
    EXPECT_EQ(outcome, Outcome::Completed);
    EXPECT_EQ(reported, std::vector<int>{5});
    EXPECT_EQ(notices, 0);
}

TEST(ErrorFiveNotice, OtherErrorsAreStillReported)
{
    Handler handler(err::fileNotFound);
    handler.runner().errorFiveNotice("No open code window.");
    int notices = 0;
    std::vector<int> reported;
    handler.runner().run(
        [&](const VbError &error) {
            reported.push_back(error.number());
            return ReportAnswer::Abort;
        },
        [&](const std::string &) { ++notices; });
    EXPECT_EQ(reported, std::vector<int>{53});
    EXPECT_EQ(notices, 0);
}

TEST(StepOrEnd, EndStopsWithoutTheExitStep)
{
    int later = 0;
    int exits = 0;
    // The temporary runner lives until the end of the whole expression, so the chain can be built
    // and run in one go. Flow::End gives the same outcome as ReportAnswer::Other.
    const Outcome outcome = StepRunner()
                                .stepOrEnd([] { return Flow::Next; })
                                .stepOrEnd([] { return Flow::End; })
                                .step([&] { ++later; })
                                .exitStep([&] { ++exits; })
                                .run([](const VbError &) { return ReportAnswer::Abort; });
    EXPECT_EQ(outcome, Outcome::Ended);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(exits, 0);
}

TEST(OtherFailures, ReportedWithTheirNumbers)
{
    std::vector<int> reported;
    const auto report = [&](const VbError &error) {
        reported.push_back(error.number());
        return ReportAnswer::Ignore;
    };
    // Ignore after each failure lets one run pass through all three throws. bad_alloc is a
    // std::exception as well, yet it keeps its own number 7, while runtime_error and the thrown
    // int both become 51.
    const Outcome outcome = StepRunner()
                                .step([] { throw std::runtime_error("broken"); })
                                .step([] { throw std::bad_alloc(); })
                                .step([] { throw 42; })
                                .run(report);
    EXPECT_EQ(outcome, Outcome::Completed);
    EXPECT_EQ(reported, (std::vector<int>{51, 7, 51}));
}

TEST(ExitStep, FailureReportedAndRetried)
{
    int exitRuns = 0;
    std::vector<int> reported;
    const Outcome outcome =
        StepRunner()
            .step([] { throw VbError(err::typeMismatch); })
            .exitStep([&] {
                if (++exitRuns == 1)
                    throw VbError(err::deviceIoError);
            })
            .run([&](const VbError &error) {
                reported.push_back(error.number());
                // Error 13 from the step is aborted, which starts the exit step. That throws 57,
                // is retried and succeeds on its second run, and the outcome stays Aborted.
                return error.number() == 13 ? ReportAnswer::Abort : ReportAnswer::Retry;
            });
    EXPECT_EQ(outcome, Outcome::Aborted);
    EXPECT_EQ(reported, (std::vector<int>{13, 57}));
    EXPECT_EQ(exitRuns, 2);
}

TEST(Reporter, MissingReporterCountsAsAbort)
{
    Handler handler;
    // The empty braces pass no reporter, so nobody answers the error 13 of the second step.
    EXPECT_EQ(handler.runner().run({}), Outcome::Aborted);
    EXPECT_EQ(handler.exits, 1);
}

} // namespace
} // namespace zandle
