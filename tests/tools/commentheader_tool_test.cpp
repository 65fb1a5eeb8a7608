// The comment header's handler and window against the fake desktop, message boxes answered from a
// script.
#include "tools/commentheader/commentheader.h"

#include "core/vberror.h"
#include "host/codeinsertion.h"
#include "tools/commentheader/comment_header.h"
#include "tools/commentheader/frmstdcomments.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

using namespace zandle;
using tools::frmStdComments;

// A control of the window found by its object name, as users of the window
// know it; the test fails where there is none.
template <typename T> T *control(QWidget *window, const char *name)
{
    // The search goes through all descendants, so it does not matter how deep in nested containers
    // the control sits. Both the class and the object name must match: Text2 asked for as a
    // QLineEdit gives null, because it is a QPlainTextEdit.
    T *found = window->findChild<T *>(QLatin1String(name));
    // Throwing ends the test with the missing name in its failure text, where a returned null
    // would crash at the caller's first use of it.
    if (!found)
        throw std::logic_error(std::string("no control ") + name);
    return found;
}

const QString hostTitle = QStringLiteral("Project1 - Microsoft Visual Basic [design]");

// The header that Finish writes with the fixture's author, "today" typed as
// the date and the other fields as they open.
QString headerOf(const QString &body)
{
    return tools::commentHeader({.author = QStringLiteral("Ada Lovelace"),
                                 .body = body,
                                 .firstWritten = QStringLiteral("today"),
                                 .revised = QStringLiteral("Not Taken Up"),
                                 .version = QStringLiteral("1.00")});
}

// Each test gets a fresh tool on its own fake context. FakeToolContext is a base, not a member, so
// its context exists before the member tool is built from it and outlives it. Tests press the
// window's buttons and then read the outcome from desktop, ui, toolbox or insertion.
class CommentHeaderTool : public ::testing::Test, protected zandle::testing::FakeToolContext
{
protected:
    // This runs after the member tool has been constructed, so the tests count on the tool reading
    // name, width and caption when it is clicked and not when it is built.
    void SetUp() override
    {
        settings.Name = QStringLiteral("Ada Lovelace");
        settings.Comment = 10;
        // Tests raise captionFailures after this line has run, so the caption reader has to look
        // at the variable itself and not at the 0 it holds here.
        caption = zandle::testing::failingCaption(hostTitle, captionFailures);
        host =
            desktop.add({.title = hostTitle, .text = QStringLiteral("code\r\n"), .selection = {}});
    }

    // Gives null when the opening was aborted, and the window already there when it is still open.
    frmStdComments *open()
    {
        tool.click();
        return tool.window();
    }
    // Lets the closed window be discarded.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString codeText() { return desktop.window(host).text; }

    // Kept for the whole test, because the window belongs to one handler across several clicks.
    tools::CommentHeader tool{context};
    platform::WindowId host = 0;
    // How many of the next caption reads fail. With 1 the first read fails and a repeated one
    // succeeds.
    int captionFailures = 0;
};

TEST_F(CommentHeaderTool, OpensWithTheDefaultsAndTheHostCaption)
{
    frmStdComments *window = open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("The Zandle... Standard Comment Header"));
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), QStringLiteral("Ada Lovelace"));
    EXPECT_TRUE(control<QPlainTextEdit>(window, "Text2")->toPlainText().isEmpty());
    // The field is filled from the clock, so the test can pin only the words that join date and
    // time, not the value.
    EXPECT_TRUE(control<QLineEdit>(window, "Text3")->text().contains(QLatin1String(" at ")));
    EXPECT_EQ(control<QLineEdit>(window, "Text4")->text(), QStringLiteral("Not Taken Up"));
    EXPECT_EQ(control<QLineEdit>(window, "Text5")->text(), QStringLiteral("1.00"));
    EXPECT_EQ(control<QLineEdit>(window, "Text6")->text(), QStringLiteral("10"));
    // The caption read at opening is kept in this label. It is not shown although the window
    // itself is, which line by line separates stored state from what the user sees.
    EXPECT_EQ(control<QLabel>(window, "Label6")->text(), hostTitle);
    EXPECT_FALSE(control<QLabel>(window, "Label6")->isVisible());
    EXPECT_EQ(control<QPushButton>(window, "cmdSave")->text(), QStringLiteral("Finish"));
    EXPECT_EQ(toolbox.clipButtonsDisabled, 1);
}

TEST_F(CommentHeaderTool, FinishPastesTheWrappedHeaderAtTheCaretAndCloses)
{
    frmStdComments *window = open();
    control<QPlainTextEdit>(window, "Text2")
        ->setPlainText(QStringLiteral("abcd efgh ijkl mnop\nsecond line"));
    control<QLineEdit>(window, "Text3")->setText(QStringLiteral("today"));
    control<QPushButton>(window, "cmdSave")->click();
    const QString prefix = tools::commentPrefix();
    const QString body = QStringLiteral("abcd efgh \r\n") + prefix +
                         QStringLiteral("ijkl mnop\r\n") + prefix +
                         QStringLiteral("second line\r\n") + prefix;
    const QString header = headerOf(body);
    EXPECT_EQ(codeText().toStdString(), ("code\r\n" + header).toStdString());
    ASSERT_EQ(desktop.sent().size(), 1u);
    EXPECT_EQ(desktop.sent()[0].events, keys::parse("%(EP)"));
    EXPECT_TRUE(ui.boxes.empty());
    settle();
    EXPECT_FALSE(tool.window());
}

TEST_F(CommentHeaderTool, FinishUsesTheCaptionOfTheOpeningEvenWhenHostCaptionChanged)
{
    frmStdComments *window = open();
    // The shared caption changes between opening and Finish. Looking the host up by this new
    // caption would find no window on the fake desktop, and nothing would be pasted.
    insertion.setHostCaption(QStringLiteral("Another program"));
    control<QPushButton>(window, "cmdSave")->click();
    EXPECT_TRUE(codeText().startsWith(QStringLiteral("code\r\n'++++")));
    // Finish must not write its own caption back over the shared one, which other code may have
    // set in the meantime.
    EXPECT_EQ(insertion.hostCaption(), QStringLiteral("Another program"));
}

TEST_F(CommentHeaderTool, OpeningAgainKeepsWhatWasTypedUntilTheWindowCloses)
{
    frmStdComments *window = open();
    control<QLineEdit>(window, "Text1")->setText(QStringLiteral("typed"));
    // The same pointer shows that the second click reuses the open window. Refilling its defaults
    // there would lose the typed name.
    EXPECT_EQ(open(), window);
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), QStringLiteral("typed"));
    control<QPushButton>(window, "cmdCancel")->click();
    settle();
    EXPECT_FALSE(tool.window());
    // After the close a new window is filled from the settings again, which also shows that Cancel
    // stored the typed name nowhere.
    EXPECT_EQ(open()->Text1->text(), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(codeText(), QStringLiteral("code\r\n")); // Cancel pasted nothing
}

TEST_F(CommentHeaderTool, ClearEmptiesTheFieldsButTheWidth)
{
    frmStdComments *window = open();
    control<QPlainTextEdit>(window, "Text2")->setPlainText(QStringLiteral("words"));
    control<QPushButton>(window, "cmdClear")->click();
    // The loop covers the single-line fields; the description is a different widget class and is
    // checked apart. The width stays because it is a setting of the wrapping, not part of the
    // header's content.
    for (QLineEdit *field :
         {control<QLineEdit>(window, "Text1"), control<QLineEdit>(window, "Text3"),
          control<QLineEdit>(window, "Text4"), control<QLineEdit>(window, "Text5")})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    EXPECT_TRUE(control<QPlainTextEdit>(window, "Text2")->toPlainText().isEmpty());
    EXPECT_EQ(control<QLineEdit>(window, "Text6")->text(), QStringLiteral("10"));
}

// The word has 20 letters and the width is 10, so there is no blank to break at. Unlike a bad
// width, this ends the window along with its entries, and nothing reaches the host.
TEST_F(CommentHeaderTool, ADescriptionWithoutBlanksLongerThanTheWidthClosesTheWindow)
{
    frmStdComments *window = open();
    control<QPlainTextEdit>(window, "Text2")->setPlainText(QStringLiteral("supercalifragilistic"));
    control<QPushButton>(window, "cmdSave")->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, tools::noBlankMessage());
    EXPECT_EQ(ui.boxes[0].style, 32);
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("The Zandle says..."));
    EXPECT_EQ(codeText(), QStringLiteral("code\r\n"));
    settle();
    EXPECT_FALSE(tool.window());
}

TEST_F(CommentHeaderTool, AWidthThatIsNoSixteenBitNumberIsRefusedAndTheWindowStays)
{
    frmStdComments *window = open();
    control<QPlainTextEdit>(window, "Text2")->setPlainText(QStringLiteral("kept description"));
    // Three ways to fail: no number at all, a number above the 16-bit maximum of 32767, and an
    // empty field.
    for (const char *width : {"wide", "40000", ""}) {
        control<QLineEdit>(window, "Text6")->setText(QLatin1String(width));
        control<QPushButton>(window, "cmdSave")->click();
        ASSERT_FALSE(ui.boxes.empty());
        // Each pass adds a box to the record, so the latest one is the answer to this width.
        EXPECT_EQ(ui.boxes.back().prompt, tools::badWidthMessage()) << width;
        EXPECT_EQ(ui.boxes.back().style, 48);
    }
    // Delivering pending deletes first makes the next check meaningful: a window that had been
    // closed would be gone by now.
    settle();
    ASSERT_EQ(tool.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>(window, "Text2")->toPlainText(),
              QStringLiteral("kept description"));
    EXPECT_EQ(codeText(), QStringLiteral("code\r\n"));
    EXPECT_TRUE(desktop.sent().empty());
}

TEST_F(CommentHeaderTool, WithoutTheHostWindowTheNoticeComesAndTheWindowKeepsItsEntries)
{
    frmStdComments *window = open();
    control<QPlainTextEdit>(window, "Text2")->setPlainText(QStringLiteral("kept description"));
    // An unmapped window stays in the fake desktop but cannot be found as the host, so the same
    // window can come back later in the test.
    desktop.window(host).mapped = false;
    control<QPushButton>(window, "cmdSave")->click();
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], QStringLiteral("No open code window."));
    settle();
    // The failed paste must leave the window open, or the user would lose the description.
    ASSERT_EQ(tool.window(), window);
    EXPECT_EQ(control<QPlainTextEdit>(window, "Text2")->toPlainText(),
              QStringLiteral("kept description"));
    // The host is back: Finish pastes.
    desktop.window(host).mapped = true;
    // The second Finish works from the entries that were kept, without reopening the window.
    control<QPushButton>(window, "cmdSave")->click();
    EXPECT_TRUE(codeText().contains(QLatin1String("kept description")));
}

TEST_F(CommentHeaderTool, AFailureWhileOpeningIsReportedForTheModule)
{
    // Set before the click, because the caption is read while the window is being opened.
    captionFailures = 1;
    ui.reportAnswers = {ReportAnswer::Abort};
    // Abort leaves no window behind, not even a partly filled one.
    EXPECT_FALSE(open());
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].placeText,
              QStringLiteral(" ocurred in the Standard Comment Header module"));
}

// A description as typed, and what Finish makes of it: the no-blank message,
// or the header with these body lines (the text between the prefixes).
struct TypedDescription
{
    const char *name;
    QString typed;
    QString width;
    bool refused;
    QStringList lines;
};

void PrintTo(const TypedDescription &row, std::ostream *out)
{
    *out << row.name;
}

class DescriptionAsTyped : public CommentHeaderTool,
                           public ::testing::WithParamInterface<TypedDescription>
{
};

// A no-break space is kept as the character it is: it is no blank for the
// "no blank" rule nor a place to break a line, and it reaches the header.
TEST_P(DescriptionAsTyped, FinishSeesEveryCharacterAsTyped)
{
    const TypedDescription &row = GetParam();
    frmStdComments *window = open();
    auto *text2 = control<QPlainTextEdit>(window, "Text2");
    // Inserted at the cursor, as typing does.
    text2->insertPlainText(row.typed);
    control<QLineEdit>(window, "Text6")->setText(row.width);
    control<QLineEdit>(window, "Text3")->setText(QStringLiteral("today"));
    control<QPushButton>(window, "cmdSave")->click();
    if (row.refused) {
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].prompt, tools::noBlankMessage());
        EXPECT_EQ(codeText(), QStringLiteral("code\r\n"));
    } else {
        EXPECT_TRUE(ui.boxes.empty());
        const QString prefix = tools::commentPrefix();
        QString body;
        for (const QString &line : row.lines)
            body += line + QStringLiteral("\r\n") + prefix;
        const QString header = headerOf(body);
        EXPECT_EQ(codeText().toStdString(), ("code\r\n" + header).toStdString());
    }
    settle();
    EXPECT_FALSE(tool.window());
}

const QChar nbsp(0x00A0);

INSTANTIATE_TEST_SUITE_P(
    NoBreakSpaces, DescriptionAsTyped,
    ::testing::Values(TypedDescription{"OnlyNoBreakSpacesLongerThanTheWidthAreRefused",
                                       QStringLiteral("abcd") + nbsp + "efgh" + nbsp + "ijkl",
                                       QStringLiteral("10"),
                                       true,
                                       {}},
                      TypedDescription{
                          "ABlankBesideNoBreakSpacesIsWhereTheLineBreaks",
                          QStringLiteral("abcd") + nbsp + "efgh ijkl",
                          QStringLiteral("5"),
                          false,
                          {QStringLiteral("abcd") + nbsp + "efgh ", QStringLiteral("ijkl")}},
                      TypedDescription{"NoBreakSpacesWithinTheWidthPass",
                                       QString(nbsp) + "ab" + nbsp + "cd" + nbsp,
                                       QStringLiteral("10"),
                                       false,
                                       {QString(nbsp) + "ab" + nbsp + "cd" + nbsp}},
                      TypedDescription{"AWordLongerThanTheWidthIsRefused",
                                       QStringLiteral("abcdefghijkl"),
                                       QStringLiteral("10"),
                                       true,
                                       {}}),
    [](const ::testing::TestParamInfo<TypedDescription> &described) {
        return std::string(described.param.name);
    });

TEST_F(CommentHeaderTool, ClosingTheAddInsWindowsClosesTheHeaderWindow)
{
    // The window is open when the call comes, so the null after settle is due to closeWindows and
    // not to a window that never existed.
    open();
    tool.closeWindows();
    settle();
    EXPECT_FALSE(tool.window());
}

// Finish waits for the host to fetch the clipboard, with events running:
// the same Finish delivered again meanwhile pastes nothing, and the window
// the first one works in lives until it has returned.
TEST_F(CommentHeaderTool, ADoubleFinishPastesOneHeaderAndTheWindowGoesAfterwards)
{
    QPointer<frmStdComments> window = open();
    control<QPlainTextEdit>(window, "Text2")->setPlainText(QStringLiteral("words"));
    QPushButton *finish = control<QPushButton>(window, "cmdSave");
    desktop.whileWaiting = [&] {
        finish->click();
        settle(); // what the event loop would discard meanwhile
    };
    finish->click();
    EXPECT_EQ(desktop.sent().size(), 1u);
    EXPECT_EQ(codeText().count(QStringLiteral("Author")), 1) << codeText().toStdString();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isHidden());
    settle();
    EXPECT_FALSE(window);
    EXPECT_FALSE(tool.window());
    // The tool goes on: the next click opens a new window.
    ASSERT_TRUE(open());
    EXPECT_TRUE(tool.window()->isVisible());
}

// Ways the window is closed while Finish waits on the host.
enum class CloseDuringFinish
{
    Cancel,
    CloseBox,
    Escape,
    AddInClosesItsWindows
};

class CommentHeaderClosedDuringFinish : public CommentHeaderTool,
                                        public ::testing::WithParamInterface<CloseDuringFinish>
{
};

TEST_P(CommentHeaderClosedDuringFinish, HidesTheWindowAtOnceAndDeletesItAfterThePaste)
{
    QPointer<frmStdComments> window = open();
    bool hiddenButAlive = false;
    desktop.whileWaiting = [&] {
        switch (GetParam()) {
        case CloseDuringFinish::Cancel:
            control<QPushButton>(window, "cmdCancel")->click();
            break;
        case CloseDuringFinish::CloseBox:
            window->close();
            break;
        case CloseDuringFinish::Escape:
            QApplication::setActiveWindow(window);
            QTest::keyClick(control<QLineEdit>(window, "Text1"), Qt::Key_Escape);
            break;
        case CloseDuringFinish::AddInClosesItsWindows:
            tool.closeWindows();
            break;
        }
        settle();
        hiddenButAlive = window && window->isHidden();
    };
    control<QPushButton>(window, "cmdSave")->click();
    EXPECT_TRUE(hiddenButAlive);
    EXPECT_EQ(codeText().count(QStringLiteral("Author")), 1);
    settle();
    EXPECT_FALSE(window);
}

INSTANTIATE_TEST_SUITE_P(Closes, CommentHeaderClosedDuringFinish,
                         ::testing::Values(CloseDuringFinish::Cancel, CloseDuringFinish::CloseBox,
                                           CloseDuringFinish::Escape,
                                           CloseDuringFinish::AddInClosesItsWindows),
                         [](const ::testing::TestParamInfo<CloseDuringFinish> &row) {
                             switch (row.param) {
                             case CloseDuringFinish::Cancel:
                                 return "cancel";
                             case CloseDuringFinish::CloseBox:
                                 return "close_box";
                             case CloseDuringFinish::Escape:
                                 return "escape";
                             case CloseDuringFinish::AddInClosesItsWindows:
                                 return "add_in_closes_its_windows";
                             }
                             return "unknown";
                         });

TEST_F(CommentHeaderTool, EscapeClosesTheWindowAsCancelDoes)
{
    QPointer<frmStdComments> window = open();
    QApplication::setActiveWindow(window);
    QTest::keyClick(control<QPlainTextEdit>(window, "Text2"), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window);
    EXPECT_EQ(codeText(), QStringLiteral("code\r\n"));
}

} // namespace
