// Code insertion against the fake desktop: activation, the waits and their bounds, and error 5.
#include "host/codeinsertion.h"

#include "core/vberror.h"
#include "support/fakedesktop.h"
#include "support/vberrorcheck.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <functional>
#include <optional>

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

// The host is asked before any key is typed: when its Edit menu works on no
// code window (a form view in front, none open), nothing is typed anywhere.
struct EditMenuCase
{
    const char *name;
    std::optional<bool> answer;
    bool typed;
};

class EditMenuAnswers : public Insertion, public ::testing::WithParamInterface<EditMenuCase>
{
protected:
    void SetUp() override
    {
        Insertion::SetUp();
        insertion.setHostCaption(hostTitle);
        insertion.setEditMenuCheck([this] {
            ++asked;
            return GetParam().answer;
        });
    }
    int asked = 0;
};

TEST_P(EditMenuAnswers, DecideWhetherAnyKeyIsTyped)
{
    const bool typed = GetParam().typed;
    const auto outcome = [&](const std::function<void()> &operation) {
        const std::size_t before = desktop.sent().size();
        try {
            operation();
        } catch (const zandle::VbError &error) {
            EXPECT_EQ(error.number(), err::invalidProcedureCall);
            return desktop.sent().size() > before ? -1 : 0;
        }
        return desktop.sent().size() > before ? 1 : -1;
    };
    const int expected = typed ? 1 : 0;
    EXPECT_EQ(outcome([&] { insertion.pasteIntoCodeWindow(QStringLiteral("bc")); }), expected);
    EXPECT_EQ(outcome([&] { insertion.copyFromCodeWindow(CodeInsertion::wholeTextCopyKeys); }),
              expected);
    EXPECT_EQ(outcome([&] { insertion.sendKeys(QStringLiteral("{HOME}")); }), expected);
    EXPECT_EQ(window().text, typed ? QStringLiteral("abc") : QStringLiteral("a"));
    EXPECT_GE(asked, 3);
}

INSTANTIATE_TEST_SUITE_P(Host, EditMenuAnswers,
                         ::testing::Values(EditMenuCase{"aCodeWindowIsInFront", true, true},
                                           EditMenuCase{"noCodeWindowIsInFront", false, false},
                                           // A host that does not know the question: keys as ever.
                                           EditMenuCase{"theHostCannotTell", std::nullopt, true}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(Insertion, ACodeWindowClosedWhileThePasteWaitsIsErrorFiveAtOnce)
{
    std::vector<bool> answers{true, false};
    insertion.setEditMenuCheck([&]() -> std::optional<bool> {
        const bool answer = answers.empty() ? false : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return answer;
    });
    // The host handles the keys without a code window to paste into.
    window().handlesEditMenu = false;
    insertion.setHostCaption(hostTitle);
    EXPECT_VB_ERROR(insertion.pasteIntoCodeWindow(QStringLiteral("bc")), err::invalidProcedureCall);
    // Asked before the keys and again once the host had handled them.
    EXPECT_EQ(desktop.sent().size(), 1u);
    EXPECT_TRUE(answers.empty());
}

// What the host did with a copy keystroke is known once it has answered the
// round trip after it. Something put on the clipboard late by another
// program shows whether the copy waited for the clipboard after that.
struct CopyCase
{
    const char *name;
    bool hostAnswers;
    bool ownerKnown;
    bool waits;
};

class CopyOfNothing : public Insertion, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(CopyOfNothing, IsKnownAtOnceOnlyWhenItCanBeProven)
{
    const CopyCase &c = GetParam();
    window().selection.clear();
    window().answers = c.hostAnswers;
    if (!c.ownerKnown)
        desktop.hideClipboardOwner();
    QTimer::singleShot(0, [] { QGuiApplication::clipboard()->setText(QStringLiteral("late")); });
    QElapsedTimer clock;
    clock.start();
    const QString copied = insertion.copyFromCodeWindow(CodeInsertion::selectionCopyKeys);
    EXPECT_EQ(copied, c.waits ? QStringLiteral("late") : QString());
    // Bounded in every case: the waits end with their bounds (200 ms here).
    EXPECT_LT(clock.elapsed(), 30000);
    QCoreApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(
    Host, CopyOfNothing,
    ::testing::Values(CopyCase{"theHostAnsweredAndTookNoClipboard", true, true, false},
                      CopyCase{"theClipboardsOwnerIsUnknown", true, false, true},
                      CopyCase{"theHostNeverAnswers", false, true, true}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(Insertion, AHostThatNeverAnswersACopyIsWaitedForOnlyUpToTheBounds)
{
    window().selection.clear();
    window().answers = false;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(insertion.copyFromCodeWindow(CodeInsertion::selectionCopyKeys), QString());
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST_F(Insertion, TheHostsEarlierCopyIsTakenOffTheClipboardBeforeTheNext)
{
    EXPECT_EQ(insertion.copyFromCodeWindow(CodeInsertion::selectionCopyKeys),
              QStringLiteral("selected"));
    EXPECT_EQ(desktop.clipboardOwner(), host);
    window().selection.clear();
    QTimer::singleShot(0, [] { QGuiApplication::clipboard()->setText(QStringLiteral("late")); });
    EXPECT_EQ(insertion.copyFromCodeWindow(CodeInsertion::selectionCopyKeys), QString());
    QCoreApplication::processEvents();
}

TEST_F(Insertion, TheBusyPointerShowsOverEveryWaitOnTheHostAndGoesWithIt)
{
    int shown = 0;
    std::vector<int> shownAtEachAsk;
    insertion.setWaitPointer([&] { ++shown; }, [&] { --shown; });
    // The host is asked just before each keystroke text is typed.
    insertion.setEditMenuCheck([&]() -> std::optional<bool> {
        shownAtEachAsk.push_back(shown);
        return true;
    });
    insertion.copyFromCodeWindow(CodeInsertion::wholeTextCopyKeys);
    EXPECT_EQ(shownAtEachAsk, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(shown, 0);

    // A failure on the way gives the pointer back as well.
    window().mapped = false;
    EXPECT_VB_ERROR(insertion.copyFromCodeWindow(CodeInsertion::selectionCopyKeys),
                    err::invalidProcedureCall);
    EXPECT_EQ(shown, 0);
}

// A host that keeps LF line ends, declares its own keys, and whose Alt+E C
// (our copy's text elsewhere) cuts.
class DeclaredKeys : public Insertion
{
protected:
    void SetUp() override
    {
        Insertion::SetUp();
        window().pasteKeys = QStringLiteral("^v");
        window().copyKeys = QStringLiteral("^c");
        window().cutKeys = QStringLiteral("%(EC)");
        window().selection = QStringLiteral("x = 1\ny = 2\n");
        window().text = QStringLiteral("a") + window().selection;
        insertion.setEditKeysSource([this] { return zandle::host::EditKeys::declared(declared); });
    }

    QMap<QString, QString> declared{{QStringLiteral("paste"), QStringLiteral("^v")},
                                    {QStringLiteral("COPY"), QStringLiteral("^c")},
                                    {QStringLiteral("SelectAll"), QStringLiteral("^a")},
                                    {QStringLiteral("LineStart"), QStringLiteral("{HOME}")},
                                    {QStringLiteral("TextStart"), QStringLiteral("^{HOME}")}};
};

TEST_F(DeclaredKeys, TheHostsKeysAreSentAndItsCopyIsWaitedForNeverAnotherKey)
{
    const QString before = window().text;
    EXPECT_EQ(insertion.copyFromCodeWindow(insertion.keys().wholeTextCopy()),
              QStringLiteral("x = 1\r\ny = 2\r\n"));
    EXPECT_EQ(window().text, before); // nothing cut
    ASSERT_EQ(desktop.sent().size(), 2u);
    EXPECT_EQ(desktop.sent()[0].events, zandle::keys::parse("^a"));
    EXPECT_EQ(desktop.sent()[1].events, zandle::keys::parse("^c"));
    EXPECT_EQ(insertion.expectationOf(QStringLiteral("^c")),
              CodeInsertion::Expect::ClipboardChanged);
    EXPECT_EQ(insertion.expectationOf(QStringLiteral("%(EC)")), CodeInsertion::Expect::Nothing);
    EXPECT_EQ(insertion.expectationOf(QStringLiteral("^a")), CodeInsertion::Expect::Nothing);

    insertion.pasteIntoCodeWindow(QStringLiteral("z"));
    EXPECT_EQ(window().text, before + QStringLiteral("z"));
    EXPECT_EQ(desktop.sent().back().events, zandle::keys::parse("^v"));
    EXPECT_EQ(insertion.keys().pasteHome(), QStringLiteral("^v{HOME}"));
    EXPECT_EQ(insertion.keys().textStart, QStringLiteral("^{HOME}"));
}

TEST_F(DeclaredKeys, RolesLeftOutEmptyOrUnknownKeepTheKeysOfAHostThatDeclaresNone)
{
    declared = {{QStringLiteral("Copy"), QString()}, {QStringLiteral("Cut"), QStringLiteral("^x")}};
    const zandle::host::EditKeys keys = insertion.keys();
    EXPECT_EQ(keys.paste, CodeInsertion::pasteKeys);
    EXPECT_EQ(keys.pasteHome(), CodeInsertion::pasteHomeKeys);
    EXPECT_EQ(keys.selectionCopy(), CodeInsertion::selectionCopyKeys);
    EXPECT_EQ(keys.wholeTextCopy(), CodeInsertion::wholeTextCopyKeys);
    EXPECT_EQ(keys.lineStart, QStringLiteral("{HOME}"));
    EXPECT_EQ(keys.textStart, QStringLiteral("{HOME}{UP 500}"));
    EXPECT_LE(keys.wholeTextCopy().size(), zandle::host::EditKeys::mostWholeTextCopySteps);
}

// What the host's copy puts on the clipboard, and what the tools get.
class CopiedLineEnds : public ::testing::TestWithParam<std::pair<const char *, const char *>>
{
};

TEST_P(CopiedLineEnds, ReachTheToolsAsCrLfWithNothingElseChanged)
{
    zandle::testing::FakeDesktop desktop;
    CodeInsertion insertion{desktop, [] { return QString(); }};
    QGuiApplication::clipboard()->setText(QString::fromUtf8(GetParam().first));
    EXPECT_EQ(insertion.clipboardText().toStdString(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CopiedLineEnds,
    ::testing::Values(std::pair{"a\nb\n", "a\r\nb\r\n"}, std::pair{"a\rb", "a\r\nb"},
                      std::pair{"\n\n x \t\n", "\r\n\r\n x \t\r\n"},
                      std::pair{"a\n\rb", "a\r\n\r\nb"},
                      // A text with CR LF is the host's own: a lone CR in it stays.
                      std::pair{"a\r\nb\rc\n", "a\r\nb\rc\n"}, std::pair{"abc", "abc"},
                      std::pair{"", ""}, std::pair{"\xc3\xa9\n", "\xc3\xa9\r\n"}));

} // namespace
