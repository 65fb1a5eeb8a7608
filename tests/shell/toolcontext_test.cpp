// The tools' context: the title of their questions, the report's place text, and the normal
// pointer at the end of every handler.
#include "shell/toolcontext.h"

#include "core/vberror.h"
#include "host/codeinsertion.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"

#include <gtest/gtest.h>

namespace {

using namespace zandle;

// Inherits the fake's members, so the tests use ui and context as their own. GoogleTest builds a
// new fixture for each test, so no answers or records carry over.
class Context : public ::testing::Test, protected zandle::testing::FakeToolContext
{
};

TEST_F(Context, QuestionsAreTitledTheZandleSays)
{
    // Answers are laid ready before the question is asked; ask() returns the one given here.
    ui.boxAnswers = {MsgBoxAnswer::Yes};
    EXPECT_EQ(context.ask(QStringLiteral("Sure?"), 36), MsgBoxAnswer::Yes);
    // Stops the test before boxes[0] is read from an empty list.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("The Zandle says..."));
    EXPECT_EQ(ui.boxes[0].style, 36);
}

TEST_F(Context, HelpTextInputAndPointerReachTheWindows)
{
    ui.textAnswers = {QStringLiteral("typed")};
    context.help(90);
    EXPECT_EQ(context.askText(QStringLiteral("Caption"), QStringLiteral("Question?")),
              QStringLiteral("typed"));
    context.setBusyPointer();
    context.notice(QStringLiteral("No open code window."));
    EXPECT_EQ(ui.helpTopics, std::vector<int>{90});
    EXPECT_EQ(ui.busyPointers, 1);
    EXPECT_EQ(ui.notices, std::vector<QString>{QStringLiteral("No open code window.")});
}

// One way through the handler. The answer matters only when the failure leads to a report, so the
// rows without one carry Abort merely as a filler.
struct EndCase
{
    const char *name;
    int failure; // the error the second step raises; 0 for none
    bool ends;   // the first step ends the handler
    ReportAnswer answer;
    StepRunner::Outcome outcome;
};

// Context is already a Test, so the parameter comes from WithParamInterface; TestWithParam would
// bring in a second Test base.
class HandlerEnds : public Context, public ::testing::WithParamInterface<EndCase>
{
};

// Whichever way a handler ends, the pointer is the arrow afterwards, once.
TEST_P(HandlerEnds, WithTheNormalPointer)
{
    const EndCase &c = GetParam();
    ui.reportAnswers = {c.answer};
    int exits = 0;
    StepRunner steps;
    // The pointer turns busy first, so every later way out has something to restore.
    steps.step([&] { context.setBusyPointer(); })
        .stepOrEnd([&] { return c.ends ? Flow::End : Flow::Next; })
        .step([&] {
            if (c.failure)
                throw VbError(c.failure);
        })
        .exitStep([&] { ++exits; })
        .errorFiveNotice("No open code window.");
    EXPECT_EQ(context.run(steps, shell::ToolboxButton::cmdXOR), c.outcome);
    EXPECT_EQ(ui.normalPointers, 1);
    // The exit step belongs to the error paths only: a handler that completes or ends early, by a
    // step or by the answer Other, leaves exits at 0.
    const bool exitStepRuns =
        c.outcome == StepRunner::Outcome::Aborted || c.outcome == StepRunner::Outcome::Noticed;
    EXPECT_EQ(exits, exitStepRuns ? 1 : 0);
    // Error five is answered by the notice, so only the other failures leave a report. Its place
    // text is built from the button given to run().
    if (c.failure && c.failure != err::invalidProcedureCall) {
        ASSERT_EQ(ui.reports.size(), 1u);
        EXPECT_EQ(ui.reports[0].placeText, QStringLiteral(" ocurred in the cmdXOR event"));
    }
}

// The same typeMismatch appears three times to show that the answer alone decides: Abort aborts,
// Ignore carries on to completion, and Other ends the handler.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, HandlerEnds,
    ::testing::Values(
        EndCase{"completed", 0, false, ReportAnswer::Abort, StepRunner::Outcome::Completed},
        EndCase{"ended_by_a_step", 0, true, ReportAnswer::Abort, StepRunner::Outcome::Ended},
        EndCase{"aborted", err::typeMismatch, false, ReportAnswer::Abort,
                StepRunner::Outcome::Aborted},
        EndCase{"ignored_to_the_end", err::typeMismatch, false, ReportAnswer::Ignore,
                StepRunner::Outcome::Completed},
        EndCase{"other_answer", err::typeMismatch, false, ReportAnswer::Other,
                StepRunner::Outcome::Ended},
        EndCase{"error_five_notice", err::invalidProcedureCall, false, ReportAnswer::Abort,
                StepRunner::Outcome::Noticed}),
    [](const ::testing::TestParamInfo<EndCase> &row) { return std::string(row.param.name); });

} // namespace
