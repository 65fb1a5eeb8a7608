// Code insertion against the fake desktop: activation, the waits and their bounds, and error 5.
#include "host/codeinsertion.h"

#include "core/vberror.h"
#include "support/fakedesktop.h"
#include "support/vberrorcheck.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

namespace {

using namespace std::chrono_literals;
using zandle::host::CodeInsertion;
using zandle::testing::FakeDesktop;
namespace err = zandle::err;

// Runs CodeInsertion against a FakeDesktop, which records activations, waits and keystrokes
// instead of touching real windows. Each test starts with one fake host window, holding the text
// "a" and a selection, and with a cleared clipboard. The insertion finds that window by its
// caption, activates it, sends keys to it and passes text through the clipboard. The tests then
// compare what the desktop recorded with what the window and the clipboard hold.
const QString hostTitle = QStringLiteral("Shop - devhost");

class Insertion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clipboard belongs to the application and not to the fixture, so text from an earlier
        // test would still be on it.
        QGuiApplication::clipboard()->clear();
        host = desktop.add({.title = hostTitle,
                            .text = QStringLiteral("a"),
                            .selection = QStringLiteral("selected")});
    }

    FakeDesktop::Window &window() { return desktop.window(host); }

    // Declared before the insertion, which is built with it and so has to be destroyed first.
    FakeDesktop desktop;
    zandle::platform::WindowId host = 0;
    QString caption = hostTitle;
    // The lambda reads the caption member at each call, so a test can change what the next refresh
    // finds. The three bounds differ so that a test can tell them apart: 1500 ms for activation,
    // 2500 ms for the wait after the keys, 200 ms for the clipboard.
    CodeInsertion insertion{desktop, [this] { return caption; },
                            CodeInsertion::Timeouts{1500ms, 2500ms, 200ms}};
};

TEST_F(Insertion, PasteActivatesTheHostAndWaitsWithItsBounds)
{
    insertion.refreshHostCaption();
    insertion.pasteIntoCodeWindow(QStringLiteral("bc"));
    EXPECT_EQ(window().text, QStringLiteral("abc"));
    // ASSERT stops the test here, since the next line would read past the end of an empty list.
    ASSERT_EQ(desktop.sent().size(), 1u);
    EXPECT_EQ(desktop.sent()[0].events, zandle::keys::parse("%(EP)"));
    EXPECT_EQ(desktop.activationTimeouts(), std::vector{1500ms});
    ASSERT_FALSE(desktop.waitTimeouts().empty());
    EXPECT_EQ(desktop.waitTimeouts()[0], 2500ms);
}

// No refresh comes before the copy, so the caption checked at the end can only have been read by
// the copy itself.
TEST_F(Insertion, CopyRefreshesTheCaptionAndGivesWhatTheHostCopied)
{
    EXPECT_EQ(insertion.copyFromCodeWindow(CodeInsertion::selectionCopyKeys),
              QStringLiteral("selected"));
    EXPECT_EQ(insertion.hostCaption(), hostTitle);
}

TEST_F(Insertion, ACaptionThatBeginsAHostTitleFindsIt)
{
    caption = QStringLiteral("Shop");
    insertion.refreshHostCaption();
    EXPECT_NO_VB_ERROR(insertion.activateHostWindow());
}

// Every way the host window cannot be reached is error 5, the tools' sign
// that no code window is open.
TEST_F(Insertion, NoHostWindowIsErrorFive)
{
    insertion.setHostCaption(QString());
    EXPECT_VB_ERROR(insertion.activateHostWindow(), err::invalidProcedureCall);

    insertion.setHostCaption(QStringLiteral("Another program"));
    EXPECT_VB_ERROR(insertion.activateHostWindow(), err::invalidProcedureCall);

    insertion.setHostCaption(hostTitle);
    window().mapped = false;
    EXPECT_VB_ERROR(insertion.activateHostWindow(), err::invalidProcedureCall);

    // The window is mapped again so that its refusal of the focus is the one reason left for the
    // error.
    window().mapped = true;
    window().takesFocus = false;
    EXPECT_VB_ERROR(insertion.activateHostWindow(), err::invalidProcedureCall);
    EXPECT_TRUE(desktop.sent().empty());
}

TEST_F(Insertion, KeysGoOnlyToTheHostWindow)
{
    insertion.setHostCaption(hostTitle);
    insertion.activateHostWindow();
    // Another window took the focus meanwhile: the host is activated again.
    desktop.focusElsewhere();
    insertion.sendKeys(QStringLiteral("{HOME}"));
    ASSERT_EQ(desktop.sent().size(), 1u);
    EXPECT_EQ(desktop.sent()[0].to, host);

    // One that cannot get it back gets no keys at all.
    desktop.focusElsewhere();
    window().takesFocus = false;
    EXPECT_VB_ERROR(insertion.sendKeys(QStringLiteral("{HOME}")), err::invalidProcedureCall);
    // Still the one entry from the first sendKeys().
    EXPECT_EQ(desktop.sent().size(), 1u);
}

TEST_F(Insertion, AHostWindowGoneWhileItHandlesTheKeysIsErrorFive)
{
    insertion.setHostCaption(hostTitle);
    insertion.activateHostWindow();
    insertion.clearClipboard();
    insertion.putOnClipboard(QStringLiteral("kept"));
    // Set only after the activation has succeeded, so the error comes from sending the keys and
    // not from finding the window.
    window().answers = false;
    window().title.clear();
    EXPECT_VB_ERROR(
        insertion.sendKeys(CodeInsertion::pasteKeys, CodeInsertion::Expect::ClipboardFetched),
        err::invalidProcedureCall);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(Insertion, MalformedKeystrokesAreErrorFiveAndSendNothing)
{
    insertion.setHostCaption(hostTitle);
    insertion.activateHostWindow();
    // A brace left open, a bracket left open and an unknown key name. The text has to be parsed as
    // a whole before the first key goes out.
    for (const char *text : {"{HOME", "%(EP", "{NOSUCHKEY}"})
        EXPECT_VB_ERROR(insertion.sendKeys(QString::fromLatin1(text)), err::invalidProcedureCall)
            << text;
    EXPECT_TRUE(desktop.sent().empty());
}

// A window that answers but never takes the text (not a code window, say)
// is waited for up to the clipboard bound; the text stays on the clipboard.
TEST_F(Insertion, AHostThatNeverFetchesIsWaitedForUpToTheClipboardBound)
{
    window().handlesEditMenu = false;
    insertion.setHostCaption(hostTitle);
    QElapsedTimer clock;
    clock.start();
    EXPECT_NO_VB_ERROR(insertion.pasteIntoCodeWindow(QStringLiteral("stays")));
    // 200 ms is the clipboard bound of the fixture. The upper limit is generous for slow machines
    // but still catches a wait without end.
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(window().text, QStringLiteral("a"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("stays"));
}

// With nothing selected the result is empty text, not an error.
TEST_F(Insertion, ACopyOfNothingGivesTheEmptyText)
{
    window().selection.clear();
    EXPECT_EQ(insertion.copyFromCodeWindow(CodeInsertion::selectionCopyKeys), QString());
}

} // namespace
