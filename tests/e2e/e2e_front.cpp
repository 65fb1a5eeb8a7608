// Whole flow: every window the add-in shows comes up at the top of the X
// stack, the second time as the first, with the host's main window raised
// in between as a paste or a copy raises it: the snippet name prompt, the
// message boxes and the notice, and each tool window.
#include "toolboxflow.h"

#include <QApplication>

using namespace std::chrono_literals;
using namespace zandle::testing;

namespace {

const QString builderTitle = QStringLiteral("Message Box Zandle");

class InFront : public ToolboxTest
{
protected:
    void SetUp() override
    {
        startSessionIfGone();
        if (HasFatalFailure())
            return;
        mapHostWindow();
        ASSERT_TRUE(windowsClosed({zandleSays, builderTitle}));
        openToolbox();
        if (HasFatalFailure())
            return;
        // The splash goes on its own; it would be the top window meanwhile.
        ASSERT_TRUE(waitUntil([] { return splashWindow().isEmpty(); }, 30s));
    }

    // The window becomes the top of the stack; the top one it saw else.
    static ::testing::AssertionResult comesUpInFront(const QString &window)
    {
        if (window.isEmpty())
            return ::testing::AssertionFailure() << "no window";
        QString top;
        if (waitUntil(
                [&] {
                    top = topWindow(window);
                    return top == window;
                },
                20s))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "window " << window.toStdString() << " is not on top; " << top.toStdString()
               << " (" << xdotool({QStringLiteral("getwindowname"), top}).toStdString() << ") is";
    }

    // The user goes back to the host, which comes to the top as a paste or a
    // copy brings it there.
    static void backToTheHost()
    {
        const QString host = hostWindow();
        ASSERT_FALSE(host.isEmpty()) << "no host window";
        ASSERT_TRUE(desktop->activate(host.toULongLong(), flowBound()));
        ASSERT_TRUE(waitUntil([&] { return topWindow(host) == host; })) << "the host is not on top";
    }

    // Answers the window with the keys; true once it is gone.
    static bool answer(const QString &window, const char *keys)
    {
        if (!desktop->activate(window.toULongLong(), flowBound()))
            return false;
        desktop->sendKeys(zandle::keys::parse(keys));
        return waitUntil([&] { return !windowsTitled(zandleSays).contains(window); });
    }
};

TEST_F(InFront, TheSnippetNamePromptComesUpInFrontEachTime)
{
    ASSERT_TRUE(clickToolboxButton("cmdCode"));
    ASSERT_TRUE(waitUntil(
        [] {
            return accessibleTree()
                .find(QStringLiteral("The Zandle"), QStringLiteral("Search"), 2)
                .has_value();
        },
        30s))
        << "the snippet list did not open";
    const QString code = QStringLiteral("Sub Front()\r\nEnd Sub\r\n");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        session->setCodeText(code);
        session->setSelection(0, static_cast<int>(code.size()));
        ASSERT_TRUE(clickToolboxButton("cmdCut"));
        // Clip Code copies from the host, raising it, then asks for the name.
        const QString prompt = waitForWindow(zandleSays);
        EXPECT_TRUE(comesUpInFront(prompt));
        // Escape is its Cancel: nothing is stored.
        ASSERT_TRUE(answer(prompt, "{ESC}"));
        backToTheHost();
    }
}

TEST_F(InFront, AMessageBoxAndTheNoticeComeUpInFrontEachTime)
{
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(clickToolboxButton("cmdMessage"));
        const QString builder = waitForWindow(builderTitle);
        ASSERT_TRUE(comesUpInFront(builder));
        // A help context without a help file: Show answers with a box.
        ASSERT_TRUE(typeInto(builder, builderTitle, QStringLiteral("Help Context"), "1"));
        ASSERT_TRUE(clickControl(builderTitle, QStringLiteral("Show")));
        const QString box = waitForWindow(zandleSays);
        EXPECT_TRUE(comesUpInFront(box));
        ASSERT_TRUE(answer(box, "~"));

        // With the host window gone, Finish gives the notice.
        ASSERT_TRUE(typeInto(builder, builderTitle, QStringLiteral("Help Context"), "{BS}"));
        const QString host = hostWindow();
        ASSERT_FALSE(host.isEmpty());
        xdotool({QStringLiteral("windowunmap"), QStringLiteral("--sync"), host});
        ASSERT_TRUE(clickControl(builderTitle, QStringLiteral("Finish")));
        const QString notice = waitForWindow(zandleSays);
        EXPECT_TRUE(comesUpInFront(notice));
        ASSERT_TRUE(answer(notice, "~"));
        EXPECT_TRUE(waitUntil([] { return windowsTitled(builderTitle).isEmpty(); }));
        mapHostWindow();
        backToTheHost();
    }
}

struct ToolWindow
{
    const char *name;
    const char *button;
    const char *title;
    // A box titled "The Zandle says..." that comes first and is answered
    // with Enter.
    bool boxFirst = false;
};

class ToolWindowInFront : public InFront, public ::testing::WithParamInterface<ToolWindow>
{
};

TEST_P(ToolWindowInFront, OpenedTwiceItComesUpInFrontEachTime)
{
    const ToolWindow &tool = GetParam();
    const QString title = QString::fromLatin1(tool.title);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(clickToolboxButton(tool.button));
        if (tool.boxFirst) {
            const QString box = waitForWindow(zandleSays);
            EXPECT_TRUE(comesUpInFront(box));
            ASSERT_TRUE(answer(box, "~"));
        }
        const QString window = waitForWindow(title);
        EXPECT_TRUE(comesUpInFront(window));
        closeAsTheCloseBoxDoes(window);
        ASSERT_TRUE(waitUntil([&] { return windowsTitled(title).isEmpty(); }));
        backToTheHost();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolWindowInFront,
    ::testing::Values(
        ToolWindow{"MessageBoxBuilder", "cmdMessage", "Message Box Zandle"},
        ToolWindow{"CommentHeader", "cmdDesc", "The Zandle... Standard Comment Header"},
        ToolWindow{"AboutChooser", "cmdAbout", "The Zandle says... \"Choose an About format!\""},
        ToolWindow{"Options", "cmdOptions", "The Zandle... Configuration Options"},
        ToolWindow{"DialogChain", "cmdDialog", "Show Help?", true}),
    [](const ::testing::TestParamInfo<ToolWindow> &tool) { return std::string(tool.param.name); });

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
