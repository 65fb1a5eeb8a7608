// The comment toggler's handler against the fake desktop, its windows answered from a script.
#include "tools/commenttoggler/commenttoggler.h"

#include "core/vberror.h"
#include "host/codeinsertion.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"

#include <gtest/gtest.h>

namespace {

using namespace zandle;
using zandle::testing::bytes;

const QString hostTitle = QStringLiteral("Project1 - Microsoft Visual Basic [design]");

// The fake host starts with a selection and no text, so after a click its text is exactly what was
// pasted.
class CommentTogglerHandler : public ::testing::Test, protected zandle::testing::FakeToolContext
{
protected:
    void SetUp() override
    {
        // The reader has to follow captionFailures as it changes, since tests set it after SetUp.
        caption = zandle::testing::failingCaption(hostTitle, captionFailures);
        host = desktop.add(
            {.title = hostTitle, .text = {}, .selection = QStringLiteral("x = 1\r\n' y = 2\r\n")});
    }

    // A new handler serves each click, so nothing can carry over from one click to the next.
    void click() { tools::CommentToggler(context).click(); }
    QString pasted() { return desktop.window(host).text; }

    platform::WindowId host = 0;
    int captionFailures = 0;
};

TEST_F(CommentTogglerHandler, CopiesTheSelectionAloneAndPastesItToggled)
{
    click();
    EXPECT_EQ(pasted().toStdString(), "'x = 1\r\n y = 2\r\n");
    // Home goes once the host has taken the pasted text.
    ASSERT_EQ(desktop.sent().size(), 3u);
    EXPECT_EQ(desktop.sent()[0].events, keys::parse("%(EC)"));
    EXPECT_EQ(desktop.sent()[1].events, keys::parse("%(EP)"));
    EXPECT_EQ(desktop.sent()[2].events, keys::parse("{HOME}"));
    EXPECT_EQ(desktop.sent()[2].to, host);
    EXPECT_EQ(toolbox.clipButtonsDisabled, 1);
    EXPECT_EQ(ui.busyPointers, 1);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.reports.empty());
}

TEST_F(CommentTogglerHandler, AnEmptySelectionGetsItsMessageAndNothingIsPasted)
{
    desktop.window(host).selection.clear();
    click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, QStringLiteral("No text is currently selected."));
    EXPECT_EQ(ui.boxes[0].style, 64);
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("The Zandle says..."));
    // The one sequence sent is the copy. An empty selection shows itself only after copying, so
    // the handler stops between the two steps.
    EXPECT_EQ(desktop.sent().size(), 1u);
    EXPECT_TRUE(pasted().isEmpty());
    // The pointer must be back to normal on this early way out too; how often it is set does not
    // matter.
    EXPECT_GE(ui.normalPointers, 1);
}

TEST_F(CommentTogglerHandler, BareLineEndsAndBinaryJunkComeBackWithEveryCharacter)
{
    // bytes is used because the text holds a NUL character, at which an ordinary C string would
    // end.
    desktop.window(host).selection = bytes("a\nb\r\n\x00\x01\x7f junk\r\n\rz");
    click();
    // A line ends at the later of the first CR and the first LF: the lines
    // are a LF b CR, then LF junk CR, then LF CR, then z and the CR LF added.
    EXPECT_EQ(pasted(), bytes("'a\nb\r'\n\x00\x01\x7f junk\r'\n\r'z"));
}

TEST_F(CommentTogglerHandler, WhenTheHostsEditMenuReachesNoCodeWindowNothingIsCopiedOrPasted)
{
    editMenuReachesCodeWindow = false;
    click();
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], QStringLiteral("No open code window."));
    EXPECT_TRUE(desktop.sent().empty());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(pasted().isEmpty());
}

TEST_F(CommentTogglerHandler, WithoutTheHostWindowTheNoticeSaysSoAndNothingIsSent)
{
    // The missing window has to be noticed before the copy, otherwise the keys would go to
    // whatever has the focus.
    desktop.window(host).mapped = false;
    click();
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], QStringLiteral("No open code window."));
    EXPECT_TRUE(desktop.sent().empty());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CommentTogglerHandler, AFailureIsReportedAsTheCmdXorEventsAndAbortSendsNothing)
{
    // One failure is enough here, since Abort never asks for the caption again.
    captionFailures = 1;
    ui.reportAnswers = {ReportAnswer::Abort};
    click();
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].number, err::deviceUnavailable);
    EXPECT_EQ(ui.reports[0].placeText, QStringLiteral(" ocurred in the cmdXOR event"));
    EXPECT_TRUE(desktop.sent().empty());
}

TEST_F(CommentTogglerHandler, RetryRepeatsTheFailedStepAndGoesOn)
{
    // The single failure is used up by the first read, so the repeated read succeeds and the click
    // ends as if nothing had happened, with one report.
    captionFailures = 1;
    ui.reportAnswers = {ReportAnswer::Retry};
    click();
    EXPECT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(pasted().toStdString(), "'x = 1\r\n y = 2\r\n");
}

} // namespace
