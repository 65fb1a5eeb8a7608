// Whole flow: the message box builder opened from the toolbox, its code
// pasted at the caret of the host's code window by Finish, left on the
// clipboard with a notice when the host window is gone, and its preview.
// Each test starts from an open toolbox on a loaded add-in, whatever the
// tests before it did.
#include "toolboxflow.h"

#include <QApplication>
#include <QClipboard>

using namespace std::chrono_literals;
using namespace zandle::testing;

namespace {

const QString builderTitle = QStringLiteral("Message Box Zandle");

class MessageBoxBuilder : public ToolboxTest
{
protected:
    void SetUp() override
    {
        startSessionIfGone();
        if (HasFatalFailure())
            return;
        closeWindowsTitled({QStringLiteral("Preview")});
        ASSERT_TRUE(windowsClosed({zandleSays, builderTitle}));
        mapHostWindow();
        openToolbox();
    }

    // Opens the builder from the toolbox; its window, or empty.
    // The splash of the toolbox's opening closes on its own after a while,
    // and a window manager may then hand the focus to another window of the
    // add-in: the builder would reset at its next activation. The builder is
    // opened once the splash has gone.
    static QString openBuilder()
    {
        if (!waitUntil([] { return splashWindow().isEmpty(); }, 30s))
            return {};
        if (!clickToolboxButton("cmdMessage"))
            return {};
        return waitForWindow(builderTitle);
    }

    // Clicks into the box inside the frame of that caption and types.
    static bool typeInto(const QString &builder, const char *frame, const char *keys)
    {
        return ToolboxTest::typeInto(builder, builderTitle, QLatin1String(frame), keys);
    }
};

const QString helloCode = QStringLiteral(
    "Dim sMsg as String\r\nDim iBoxStyle as Integer\r\n\r\nsMsg = \"Hello there\"\r\n"
    "iBoxStyle = vbApplicationModal + vbOKOnly + vbDefaultButton1 + vbExclamation\r\n\r\n"
    "MsgBox sMsg, iBoxStyle\r\n");

TEST_F(MessageBoxBuilder, FinishPastesTheCodeAtTheCaretAndHidesTheWindow)
{
    session->setCodeText(QStringLiteral("Sub Main()\r\nEnd Sub"));
    session->setSelection(12, 0); // the start of the second line
    const QString builder = openBuilder();
    ASSERT_FALSE(builder.isEmpty()) << "no message box builder";
    ASSERT_TRUE(typeInto(builder, "Message", "Hello there"));
    // The builder has drawn itself once it has handled the keys.
    ASSERT_TRUE(desktop->waitProcessed(builder.toULongLong(), 30s));
    saveScreenshot(builder, QStringLiteral("msgboxfrm"));
    ASSERT_TRUE(clickAt(placeOf(builderTitle, QStringLiteral("Finish"))));
    const QString expected =
        QStringLiteral("Sub Main()\r\n") + helloCode + QStringLiteral("End Sub");
    EXPECT_TRUE(waitUntil([&] { return session->codeText() == expected; }, 30s))
        << session->codeText().toStdString();
    EXPECT_TRUE(waitUntil([] { return windowsTitled(builderTitle).isEmpty(); }));
}

TEST_F(MessageBoxBuilder, FinishWithTheHostWindowGoneShowsTheNoticeAndLeavesTheCodeOnTheClipboard)
{
    session->setCodeText(QStringLiteral("no paste here"));
    const QString builder = openBuilder();
    ASSERT_FALSE(builder.isEmpty()) << "no message box builder";
    ASSERT_TRUE(typeInto(builder, "Message", "Hello there"));
    const QString host = hostWindow();
    ASSERT_FALSE(host.isEmpty());
    xdotool({QStringLiteral("windowunmap"), QStringLiteral("--sync"), host});
    ASSERT_TRUE(clickAt(placeOf(builderTitle, QStringLiteral("Finish"))));

    const QString notice = waitForWindow(zandleSays);
    ASSERT_FALSE(notice.isEmpty()) << "no notice";
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() == helloCode; }, 30s))
        << QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(desktop->activate(notice.toULongLong(), 30s));
    desktop->sendKeys(zandle::keys::parse("~"));
    EXPECT_TRUE(waitUntil([&] { return !windowsTitled(zandleSays).contains(notice); }));
    EXPECT_TRUE(waitUntil([] { return windowsTitled(builderTitle).isEmpty(); }));
    xdotool({QStringLiteral("windowmap"), QStringLiteral("--sync"), host});
    EXPECT_EQ(session->codeText(), QStringLiteral("no paste here"));
}

TEST_F(MessageBoxBuilder, ShowPreviewsTheRealMessageBoxAndKeepsEveryEntryForFinish)
{
    session->setCodeText(QString());
    const QString builder = openBuilder();
    ASSERT_FALSE(builder.isEmpty()) << "no message box builder";
    ASSERT_TRUE(typeInto(builder, "Message", "Save the changes to Form1?"));
    ASSERT_TRUE(typeInto(builder, "Dialog Title", "Preview"));
    // The first "Yes" of the grid: Yes and No.
    ASSERT_TRUE(clickAt(placeOf(builderTitle, QStringLiteral("Yes"))));
    ASSERT_TRUE(clickAt(placeOf(builderTitle, QStringLiteral("Show"))));
    const QString preview = waitForWindow(QStringLiteral("Preview"));
    ASSERT_FALSE(preview.isEmpty()) << "no preview";
    // The box has its Yes and No buttons.
    EXPECT_TRUE(placeOf(QStringLiteral("Preview"), QStringLiteral("Yes")).has_value());
    EXPECT_TRUE(placeOf(QStringLiteral("Preview"), QStringLiteral("No")).has_value());
    EXPECT_TRUE(waitUntil([] { return splashWindow().isEmpty(); }, 30s));
    ASSERT_TRUE(desktop->waitProcessed(preview.toULongLong(), 30s));
    saveScreenshot(preview, QStringLiteral("msgbox_preview"));
    ASSERT_TRUE(desktop->activate(preview.toULongLong(), 30s));
    desktop->sendKeys(zandle::keys::parse("~"));
    ASSERT_TRUE(waitUntil([&] { return windowsTitled(QStringLiteral("Preview")).isEmpty(); }));
    ASSERT_FALSE(windowsTitled(builderTitle).isEmpty());

    // The preview came and went without resetting the builder.
    ASSERT_TRUE(clickAt(placeOf(builderTitle, QStringLiteral("Finish"))));
    const QString expected = QStringLiteral(
        "Dim sMsg as String\r\nDim iBoxStyle as Integer\r\nDim iBoxTitle as String\r\n\r\n"
        "sMsg = \"Save the changes to Form1?\"\r\n"
        "iBoxStyle = vbApplicationModal + vbYesNo + vbDefaultButton1 + vbExclamation\r\n"
        "iBoxTitle = \"Preview\"\r\n\r\nMsgBox sMsg, iBoxStyle, iBoxTitle\r\n");
    EXPECT_TRUE(waitUntil([&] { return session->codeText() == expected; }, 30s))
        << session->codeText().toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
