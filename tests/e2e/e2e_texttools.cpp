// Whole flow: the auto indenter, the comment toggler and the comment header
// from their toolbox buttons to the host's code window, with the bad input
// that a programmer can give them. Each test starts from an open toolbox on
// a loaded add-in, whatever the tests before it did.
#include "toolboxflow.h"

#include "tools/indenter/auto_indent.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

using namespace std::chrono_literals;
using zandle::testing::clickControl;
using zandle::testing::clickToolboxButton;
using zandle::testing::saveScreenshot;
using zandle::testing::toolboxWindow;
using zandle::testing::windowsTitled;

namespace {

// The ordinary limit for one wait in these tests. The hundred-thousand-line test multiplies it.
const std::chrono::milliseconds bound{zandle::testing::waitBoundMs};
const QString boxTitle = zandle::testing::zandleSays;
const QString headerTitle = QStringLiteral("The Zandle... Standard Comment Header");

// Forwards to the shared wait with this limit as its default. The shared function is left out of
// the using list above, because with both names visible a call with two arguments would be
// ambiguous.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout = bound)
{
    return zandle::testing::waitUntil(condition, timeout);
}

class TextTools : public zandle::testing::ToolboxTest
{
protected:
    // A host with the add-in loaded, no message box or header window open,
    // the toolbox open and the code pane active.
    void SetUp() override
    {
        startSessionIfGone();
        // A failed ASSERT inside a helper returns from that helper alone, so SetUp has to look for
        // the failure itself. Without this check it would go on with no session to use.
        if (HasFatalFailure())
            return;
        for (const QString &title : {boxTitle, headerTitle}) {
            ASSERT_TRUE(zandle::testing::windowsClosed({title}));
        }
        openToolbox();
        if (HasFatalFailure())
            return;
        session->activateCodePane();
    }

    // Waits for the message box showing the text and answers it with Enter.
    static bool answerBoxSaying(const QString &text)
    {
        // Written by the polling lambda and read after it: the id from the last poll is the window
        // that gets activated and then watched until it goes.
        QString box;
        // The title alone is not enough, since different messages share it. A box with another
        // text keeps the wait going until it times out and the answer is false, so Enter never
        // goes to the wrong message.
        if (!waitUntil([&] {
                box = windowsTitled(boxTitle).value(0);
                return !box.isEmpty() &&
                       zandle::testing::accessibleTree().find(boxTitle, text).has_value();
            }))
            return false;
        if (!desktop->activate(box.toULongLong(), bound))
            return false;
        desktop->sendKeys(zandle::keys::parse("~"));
        // Waits for this window id to go, not for the title, so that another box opening under the
        // same title does not count as this one still being open.
        return waitUntil([&] { return !windowsTitled(boxTitle).contains(box); });
    }
};

TEST_F(TextTools, TheIndenterReindentsTheProcedureAndKeepsTheCodeAfterIt)
{
    // Two procedures, both badly indented. Only the first may change: the spaces before "Sub
    // Later()" and its lines stand unaltered in the expected text.
    const QString code = QStringLiteral("Private Sub Command1_Click()\r\n        If a Then\r\n"
                                        "b = 1\r\n    Else\r\n  b = 2\r\n      End If\r\n"
                                        "   End Sub\r\n\r\n   Sub Later()\r\n      x = 1\r\n"
                                        "  End Sub");
    const QString indented = QStringLiteral("Private Sub Command1_Click()\r\nIf a Then\r\n"
                                            "    b = 1\r\nElse\r\n    b = 2\r\nEnd If\r\n"
                                            "End Sub\r\n\r\n   Sub Later()\r\n      x = 1\r\n"
                                            "  End Sub");
    session->setCodeText(code);
    // Offset 40 is just after "If" on the second line: 28 characters and a line end make 30, then
    // eight spaces and two letters. The caret is thus inside the first procedure, with nothing
    // selected.
    session->setSelection(40, 0);
    ASSERT_TRUE(clickToolboxButton("cmdHelp"));
    EXPECT_TRUE(waitUntil([&] { return session->codeText() == indented; }))
        << session->codeText().toStdString();
    // Paste, then Home: the caret at the start of the last line.
    EXPECT_TRUE(waitUntil([&] {
        // The pair is start and length. The start is one past the last line feed, which is where "
        // End Sub" begins, and the length 0 means a bare caret.
        return session->selection() == std::make_pair(int(indented.lastIndexOf(u'\n') + 1), 0);
    }));
}

TEST_F(TextTools, TheIndenterOnAnEmptyCodeWindowSaysThereIsNoCode)
{
    session->setCodeText({});
    ASSERT_TRUE(clickToolboxButton("cmdHelp"));
    ASSERT_TRUE(answerBoxSaying(zandle::tools::noCodeForIndentMessage()));
    // The code window was empty before the click too, so a wait for that state would pass at once.
    // The host is given time to settle first, so that a late paste would still be seen.
    hostSettles();
    EXPECT_TRUE(session->codeText().isEmpty());
}

TEST_F(TextTools, TheIndenterTakesAHundredThousandLineModuleWhole)
{
    QString module = QStringLiteral("Sub Big()\r\n");
    // Cycles through If, a statement and End If. The last index, 99999, is divisible by three, so
    // the module ends with an If that has no End If before "End Sub".
    for (int i = 0; i < 100000; ++i)
        module += i % 3 == 0   ? QStringLiteral("  If x Then\r\n")
                  : i % 3 == 1 ? QStringLiteral("x = x + 1\r\n")
                               : QStringLiteral("      End If\r\n");
    module += QStringLiteral("End Sub\r\n' the end");
    // The expected text comes from the indenter function itself, with an indent of 4. This test
    // therefore checks that a large text makes the trip whole; the indenting rules are checked by
    // the literal texts of the first test.
    const QString indented = zandle::tools::autoIndent(module, 4).text;
    session->setCodeText(module);
    ASSERT_TRUE(clickToolboxButton("cmdHelp"));
    EXPECT_TRUE(waitUntil([&] { return session->codeText() == indented; }, 4 * bound))
        << "the code window has " << session->codeText().size() << " characters";
}

TEST_F(TextTools, TheTogglerTogglesExactlyTheSelection)
{
    const QString code =
        QStringLiteral("Sub A()\r\n    x = 1\r\n    ' y = 2\r\n    z = 3\r\nEnd Sub\r\n");
    session->setCodeText(code);
    // From the middle of "x = 1" to the start of "    z = 3".
    const int start = int(code.indexOf(QLatin1String("= 1")));
    // The selection runs from offset 15 to 33, so its last character is the line feed before "
    // z = 3".
    const int end = int(code.indexOf(QLatin1String("    z")));
    session->setSelection(start, end - start);
    ASSERT_TRUE(clickToolboxButton("cmdXOR"));
    // The first apostrophe lands in mid-line, where the selection starts. The second line begins
    // with spaces, not with its apostrophe, so it gains another one instead of losing its own. The
    // line of z gets none, although the selection ends right at its start.
    const QString toggled =
        QStringLiteral("Sub A()\r\n    x '= 1\r\n'    ' y = 2\r\n    z = 3\r\nEnd Sub\r\n");
    EXPECT_TRUE(waitUntil([&] { return session->codeText() == toggled; }))
        << session->codeText().toStdString();
}

TEST_F(TextTools, TheTogglerKeepsOddCharactersAndTogglesBackToTheSame)
{
    const QString code = QString::fromUtf8("caf\xc3\xa9 = \x01\x7f \xe2\x82\xac\r\nnext line");
    session->setCodeText(code);
    session->setSelection(0, int(code.size()));
    ASSERT_TRUE(clickToolboxButton("cmdXOR"));
    // One apostrophe before each line. The last line has no line end, and none may be added.
    const QString toggled = QLatin1Char('\'') + code.left(code.indexOf(u'\n') + 1) +
                            QLatin1Char('\'') + QStringLiteral("next line");
    // Fatal on failure, because the second toggle selects by the length of this text and starts
    // from it.
    ASSERT_TRUE(waitUntil([&] { return session->codeText() == toggled; }))
        << session->codeText().toStdString();
    session->setSelection(0, int(toggled.size()));
    ASSERT_TRUE(clickToolboxButton("cmdXOR"));
    EXPECT_TRUE(waitUntil([&] { return session->codeText() == code; }))
        << session->codeText().toStdString();
}

TEST_F(TextTools, TheTogglerWithNothingSelectedPastesNotEvenTheJunkOnTheClipboard)
{
    session->setCodeText(QStringLiteral("x = 1\r\n"));
    session->setSelection(3, 0);
    // Binary junk on the clipboard before the click.
    auto *junk = new QMimeData;
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    junk->setData(QStringLiteral("application/octet-stream"), QByteArray("\x00\xff\x01junk", 7));
    junk->setText(QString::fromUtf8("\x01\x02junk", 6));
    // The clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(junk);
    ASSERT_TRUE(clickToolboxButton("cmdXOR"));
    ASSERT_TRUE(answerBoxSaying(QStringLiteral("No text is currently selected.")));
    hostSettles();
    EXPECT_EQ(session->codeText(), QStringLiteral("x = 1\r\n"));
}

TEST_F(TextTools, TheHeaderLandsAtTheCaret)
{
    session->setCodeText(QStringLiteral("Option Explicit\r\nSub A()\r\nEnd Sub\r\n"));
    session->setSelection(17, 0); // the start of "Sub A()"
    ASSERT_TRUE(clickToolboxButton("cmdDesc"));
    QString window;
    ASSERT_TRUE(waitUntil([&] {
        window = windowsTitled(headerTitle).value(0);
        return !window.isEmpty();
    }));
    ASSERT_TRUE(typeInto(window, headerTitle, QStringLiteral("Description:"), "Checks the input."));
    saveScreenshot(window, QStringLiteral("frmStdComments"));
    ASSERT_TRUE(clickControl(headerTitle, QStringLiteral("Finish")));
    ASSERT_TRUE(waitUntil([] { return windowsTitled(headerTitle).isEmpty(); }));
    // The starting text has three line ends and already contains "Sub A()", so the count is what
    // shows that the header has arrived. At least 19 line ends also mean at least 20 pieces,
    // enough for the 18 header lines indexed below.
    ASSERT_TRUE(waitUntil([] {
        return session->codeText().contains(QLatin1String("Sub A()")) &&
               session->codeText().count(QLatin1String("\r\n")) > 18;
    }));

    const QString text = session->codeText();
    ASSERT_TRUE(text.startsWith(QLatin1String("Option Explicit\r\n'+++"))) << text.toStdString();
    ASSERT_TRUE(text.endsWith(QLatin1String("+\r\nSub A()\r\nEnd Sub\r\n"))) << text.toStdString();
    // Skips "Option Explicit" and takes the header alone, so index 0 is its upper ruler and 17 its
    // lower one.
    const QStringList lines = text.split(QStringLiteral("\r\n")).mid(1, 18);
    const QString ruler = QLatin1Char('\'') + QString(80, QLatin1Char('+'));
    EXPECT_EQ(lines[0], ruler);
    EXPECT_TRUE(lines[4].startsWith(QLatin1String("'++++    Author:   ")));
    EXPECT_EQ(lines[8], QStringLiteral("'++++    Checks the input."));
    EXPECT_EQ(lines[9], QStringLiteral("'++++        "));
    // The date and time change with each run, so only the label and the " at " between them are
    // compared.
    EXPECT_TRUE(lines[10].startsWith(QLatin1String("'++++    First Written:   ")));
    EXPECT_TRUE(lines[10].contains(QLatin1String(" at ")));
    EXPECT_EQ(lines[12], QStringLiteral("'++++    Revised:   Not Taken Up"));
    EXPECT_EQ(lines[14], QStringLiteral("'++++    Version Number:   1.00"));
    EXPECT_EQ(lines[17], ruler);
}

TEST_F(TextTools, TheHeaderWindowRefusesABadWidthAndStaysOpen)
{
    session->setCodeText(QStringLiteral("unchanged\r\n"));
    ASSERT_TRUE(clickToolboxButton("cmdDesc"));
    QString window;
    ASSERT_TRUE(waitUntil([&] {
        window = windowsTitled(headerTitle).value(0);
        return !window.isEmpty();
    }));
    // Ctrl+A selects the old width so that the digits replace it. 99999 is above the upper limit
    // of 32767.
    ASSERT_TRUE(typeInto(window, headerTitle, QStringLiteral("Width:"), "^a99999"));
    ASSERT_TRUE(clickControl(headerTitle, QStringLiteral("Finish")));
    ASSERT_TRUE(
        answerBoxSaying(QStringLiteral("The width must be a whole number from -32768 to 32767.")));
    EXPECT_FALSE(windowsTitled(headerTitle).isEmpty());
    hostSettles();
    EXPECT_EQ(session->codeText(), QStringLiteral("unchanged\r\n"));
    // The refusal left the window open, so the test closes it itself.
    ASSERT_TRUE(clickControl(headerTitle, QStringLiteral("Cancel")));
    EXPECT_TRUE(waitUntil([] { return windowsTitled(headerTitle).isEmpty(); }));
}

TEST_F(TextTools, ExitClosesTheHeaderWindowWithTheToolbox)
{
    ASSERT_TRUE(clickToolboxButton("cmdDesc"));
    ASSERT_TRUE(waitUntil([] { return !windowsTitled(headerTitle).isEmpty(); }));
    ASSERT_TRUE(clickToolboxButton("cmdExit"));
    EXPECT_TRUE(waitUntil([] { return toolboxWindow().isEmpty(); }));
    EXPECT_TRUE(waitUntil([] { return windowsTitled(headerTitle).isEmpty(); }));
}

} // namespace

int main(int argc, char **argv)
{
    // Qt takes its own options out of the arguments before GoogleTest reads the rest. The object
    // lives until the tests have run, as the clipboard and windows need it.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
