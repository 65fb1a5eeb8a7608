// Whole flow: cmdDialog on the toolbox, the reminder, the Help window's help lines, the chooser,
// a builder's Finish and the code pasted into the host's code window. The windows are found by
// their titles and their controls by their accessible names, and clicked as a user does.
#include "toolboxflow.h"

#include <QApplication>

using namespace std::chrono_literals;
using namespace zandle::testing;

namespace {

const QString helpTitle = QStringLiteral("Show Help?");
const QString chooserTitle = QStringLiteral("Which dialog?");

// The lines that the Font builder's Finish writes after the help lines: its
// defaults.
const QString builderLines = QStringLiteral("CommonDialog1.Flags = cdlCFBoth\r\n"
                                            "CommonDialog1.ShowFont\r\n"
                                            "'YourVarFont$ = CommonDialog1.FontName\r\n"
                                            "'YourVarSize% = CommonDialog1.FontSize\r\n");
const QString builderTitle = QStringLiteral("Font");

class DialogChainFlow : public ToolboxTest
{
protected:
    static void SetUpTestSuite()
    {
        ToolboxTest::SetUpTestSuite();
        if (::testing::Test::HasFatalFailure())
            return;
        startSession();
    }

    // An open toolbox, no message box waiting and no window of the chain.
    void SetUp() override
    {
        ASSERT_TRUE(session && session->process().state() == QProcess::Running);
        closeWindowsTitled({zandleSays, helpTitle, builderTitle});
        ASSERT_TRUE(waitUntil([] {
            return windowsTitled(zandleSays).isEmpty() && windowsTitled(helpTitle).isEmpty();
        }));
        openToolbox();
    }

    static bool clickCmdDialog() { return clickToolboxButton("cmdDialog"); }

    // Clicks into a text box of the window and types the keys into it.
    static bool typeInto(const QString &window, const QString &box, const char *keys)
    {
        if (!clickControl(window, box))
            return false;
        const QString id = waitForWindow(window);
        desktop->sendKeys(zandle::keys::parse(keys));
        return desktop->waitProcessed(id.toULongLong(), 30s);
    }
};

TEST_F(DialogChainFlow, StartHelpLinesAndABuilderFinishPasteTheCodeIntoTheCodeWindow)
{
    session->setCodeText(QString());
    ASSERT_TRUE(clickCmdDialog());
    ASSERT_TRUE(answerBox("~")) << "no reminder"; // OK is the default button
    const QString help = waitForWindow(helpTitle);
    ASSERT_FALSE(help.isEmpty()) << "no Help window";

    // Typing the context selects cdlHelpContext.
    // The file box is the next in the tab order (its frame bears its name too).
    ASSERT_TRUE(typeInto(helpTitle, QStringLiteral("Help Context"), "25{TAB}app.hlp"));
    saveScreenshot(help, QStringLiteral("HelpFrm"));
    ASSERT_TRUE(clickControl(helpTitle, QStringLiteral("Next")));

    const QString chooser = waitForWindow(chooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << "no chooser";
    EXPECT_TRUE(waitUntil([] { return windowsTitled(helpTitle).isEmpty(); }));
    saveScreenshot(chooser, QStringLiteral("Which"));
    ASSERT_TRUE(clickControl(chooserTitle, QStringLiteral("Font")));
    ASSERT_TRUE(clickControl(chooserTitle, QStringLiteral("Next")));

    ASSERT_FALSE(waitForWindow(builderTitle).isEmpty()) << "no Font builder";
    EXPECT_TRUE(waitUntil([] { return windowsTitled(chooserTitle).isEmpty(); }));
    ASSERT_TRUE(clickControl(builderTitle, QStringLiteral("Finish")));

    const QString expected = QStringLiteral("CommonDialog1.HelpCommand = cdlHelpContext\r\n"
                                            "CommonDialog1.HelpContext = \"25\"\r\n"
                                            "CommonDialog1.HelpFile = \"app.hlp\"\r\n"
                                            "CommonDialog1.CancelError = False\r\n") +
                             builderLines;
    EXPECT_TRUE(waitUntil([&] { return session->codeText() == expected; }, 30s))
        << session->codeText().toStdString();
    EXPECT_TRUE(waitUntil([] { return windowsTitled(builderTitle).isEmpty(); }));

    // The next Start shows the Help window again.
    ASSERT_TRUE(clickCmdDialog());
    ASSERT_TRUE(answerBox("~"));
    const QString again = waitForWindow(helpTitle);
    ASSERT_FALSE(again.isEmpty());
    // "Yes" to "Help Dialog?" (the first of the two options so captioned)
    // shows the Control Name box and turns Next into Show.
    ASSERT_TRUE(clickControl(helpTitle, QStringLiteral("Yes")));
    ASSERT_TRUE(placeOf(helpTitle, QStringLiteral("Show"))) << "Next did not become Show";
    ASSERT_TRUE(placeOf(helpTitle, QStringLiteral("Control Name")));
    saveScreenshot(again, QStringLiteral("HelpFrm_yes"));
    ASSERT_TRUE(clickControl(helpTitle, QStringLiteral("No")));
    ASSERT_TRUE(placeOf(helpTitle, QStringLiteral("Next")));
    // A right press on its Next opens its help topic.
    ASSERT_TRUE(clickControl(helpTitle, QStringLiteral("Next"), 3));
    const QString topic = waitForWindow(QStringLiteral("Zandle Help - Show Help? window"));
    EXPECT_FALSE(topic.isEmpty()) << "no help topic 200";
    closeAsTheCloseBoxDoes(topic);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
