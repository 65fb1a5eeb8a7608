// The date stamp's handler against the fake desktop, its windows answered from a script.
#include "tools/datestamp/datestamp.h"

#include "core/vberror.h"
#include "host/codeinsertion.h"
#include "shell/toolcontext.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

using namespace zandle;
using zandle::testing::FakeDesktop;

// Each test runs one click of the date stamp, from the confirming message box to the text in the
// host window. SetUp puts a host window on the fake desktop and a known text on the clipboard, and
// click() queues the answer to the box before it runs the handler. The tests set up a failure
// beforehand, through the window's state or the fixture's members, and afterwards read what the
// fakes recorded. They also pin the order of the steps: the box, the clip buttons, the host's
// caption, the clipboard, the paste.
const QString hostTitle = QStringLiteral("Project1 - Microsoft Visual Basic [design]");
const QString notice = QStringLiteral("No code window was found open. Code has been copied to the "
                                      "clipboard - you may access it from there.");
const QString place = QStringLiteral(" ocurred in the cmdTime event");

// The stamp depends on the clock, so its shape is checked and not its value: some date text, two
// blanks, a two-digit hour and minute, then AM or PM, as in "5 March  09:07 AM".
bool isStamp(const QString &text)
{
    static const QRegularExpression stamp(QStringLiteral("^.+  \\d\\d:\\d\\d (AM|PM)$"));
    return stamp.match(text).hasMatch();
}

class DateStampHandler : public ::testing::Test, protected zandle::testing::FakeToolContext
{
protected:
    void SetUp() override
    {
        // Tests set captionFailures after SetUp has run, so the caption function must see the
        // member itself and not a copy of its value here.
        caption = zandle::testing::failingCaption(hostTitle, captionFailures);
        // The clipboard is shared by the whole process; a known text lets a test prove that the
        // handler left it alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("what was there"));
        host = desktop.add({.title = hostTitle, .text = QStringLiteral("code "), .selection = {}});
    }

    void click(MsgBoxAnswer confirm)
    {
        // The answer must be queued first, because the handler asks its question during click().
        ui.boxAnswers.push_back(confirm);
        tools::DateStamp(context).click();
    }

    FakeDesktop::Window &window() { return desktop.window(host); }

    platform::WindowId host = 0;
    int captionFailures = 0;
};

TEST_F(DateStampHandler, YesPastesTheStampIntoTheHostWindow)
{
    click(MsgBoxAnswer::Yes);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, QStringLiteral("About to paste the date...OK?"));
    EXPECT_EQ(ui.boxes[0].style, 36);
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("The Zandle says..."));
    EXPECT_EQ(toolbox.clipButtonsDisabled, 1);
    ASSERT_TRUE(window().text.startsWith(QStringLiteral("code ")));
    // The first five characters are the "code " that the window held before the paste.
    EXPECT_TRUE(isStamp(window().text.mid(5))) << window().text.toStdString();
    ASSERT_EQ(desktop.sent().size(), 1u);
    EXPECT_EQ(desktop.sent()[0].to, host);
    EXPECT_EQ(desktop.sent()[0].events, keys::parse("%(EP)"));
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_EQ(ui.normalPointers, 1);
}

TEST_F(DateStampHandler, NoChangesNothingNotEvenTheClipButtons)
{
    click(MsgBoxAnswer::No);
    EXPECT_EQ(toolbox.clipButtonsDisabled, 0);
    EXPECT_TRUE(desktop.sent().empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("what was there"));
    EXPECT_EQ(window().text, QStringLiteral("code "));
}

TEST_F(DateStampHandler, WithoutTheHostWindowTheNoticeSaysTheStampIsOnTheClipboard)
{
    // The window stays on the desktop but no longer counts as the host, so the stamp gets no
    // further than the clipboard.
    desktop.window(host).mapped = false;
    click(MsgBoxAnswer::Yes);
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], notice);
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_TRUE(isStamp(QGuiApplication::clipboard()->text()));
    EXPECT_TRUE(desktop.sent().empty());
    EXPECT_EQ(ui.normalPointers, 1);
}

TEST_F(DateStampHandler, WhenTheHostsEditMenuReachesNoCodeWindowTheNoticeShowsAndNothingIsTyped)
{
    // Here the host window is found, and it is the check of its Edit menu that stops the paste.
    editMenuReachesCodeWindow = false;
    click(MsgBoxAnswer::Yes);
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], notice);
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_TRUE(desktop.sent().empty());
    EXPECT_EQ(window().text, QStringLiteral("code "));
    EXPECT_TRUE(isStamp(QGuiApplication::clipboard()->text()));
    EXPECT_GE(editMenuChecks, 1);
}

TEST_F(DateStampHandler, AHostWindowThatWillNotTakeTheFocusIsNoHostWindowEither)
{
    desktop.window(host).takesFocus = false;
    click(MsgBoxAnswer::Yes);
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], notice);
    EXPECT_TRUE(desktop.sent().empty());
}

TEST_F(DateStampHandler, RetryRunsTheFailedStepAgainAndGoesOn)
{
    // One failure is enough: the first read of the caption fails and the retried one succeeds.
    captionFailures = 1;
    ui.reportAnswers = {ReportAnswer::Retry};
    click(MsgBoxAnswer::Yes);
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].number, err::deviceUnavailable);
    EXPECT_EQ(ui.reports[0].placeText, place);
    EXPECT_TRUE(isStamp(window().text.mid(5)));
    // The steps before the failed one ran once.
    EXPECT_EQ(toolbox.clipButtonsDisabled, 1);
    EXPECT_EQ(desktop.sent().size(), 1u);
}

TEST_F(DateStampHandler, IgnoreGoesOnWithoutHostCaptionAndEndsInTheNotice)
{
    captionFailures = 1;
    // Ignore skips the failed step, so the handler goes on with no title to find a window by, yet
    // still copies the stamp.
    ui.reportAnswers = {ReportAnswer::Ignore};
    click(MsgBoxAnswer::Yes);
    EXPECT_EQ(ui.reports.size(), 1u);
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], notice);
    EXPECT_TRUE(isStamp(QGuiApplication::clipboard()->text()));
}

TEST_F(DateStampHandler, AbortEndsAtOnceWithTheNormalPointer)
{
    captionFailures = 1;
    ui.reportAnswers = {ReportAnswer::Abort};
    click(MsgBoxAnswer::Yes);
    EXPECT_EQ(ui.reports.size(), 1u);
    EXPECT_TRUE(ui.notices.empty());
    // The caption is read before the stamp is copied, so an abort there leaves the old text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("what was there"));
    EXPECT_TRUE(desktop.sent().empty());
    EXPECT_EQ(ui.normalPointers, 1);
}

} // namespace
