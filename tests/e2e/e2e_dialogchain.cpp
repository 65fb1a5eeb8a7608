// Whole flow: cmdDialog on the toolbox, the reminder, the Help window's help lines, the chooser,
// a builder's Finish and the code pasted into the host's code window. The windows are found by
// their titles and their controls by their accessible names, and clicked as a user does.
#include "support/accessibletree.h"
#include "support/hostsession.h"
#include "support/xwindows.h"

#include "platform/desktop.h"
#include "shell/toolboxbuttons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <X11/Xlib.h>

using namespace std::chrono_literals;
using zandle::testing::HostSession;
using zandle::testing::waitUntil;
using zandle::testing::windowsTitled;
using zandle::testing::xdotool;

namespace {

const QString helpTitle = QStringLiteral("Show Help?");
const QString chooserTitle = QStringLiteral("Which dialog?");
const QString messageTitle = QStringLiteral("The Zandle says...");

// The lines that the Font builder's Finish writes after the help lines: its
// defaults.
const QString builderLines = QStringLiteral("CommonDialog1.Flags = cdlCFBoth\r\n"
                                            "CommonDialog1.ShowFont\r\n"
                                            "'YourVarFont$ = CommonDialog1.FontName\r\n"
                                            "'YourVarSize% = CommonDialog1.FontSize\r\n");
const QString builderTitle = QStringLiteral("Font");

QString windowOf(const QString &title)
{
    QString window;
    waitUntil([&] {
        window = windowsTitled(title).value(0);
        return !window.isEmpty();
    });
    return window;
}

// Where a control is on the screen, by its accessible name inside the window.
std::optional<QRect> placeOf(const QString &window, const QString &control)
{
    static const zandle::testing::AccessibleTree tree;
    std::optional<QRect> place;
    waitUntil([&] {
        place = tree.find(window, control);
        return place.has_value();
    });
    return place;
}

bool clickControl(const QString &window, const QString &control, int mouseButton = 1)
{
    const auto place = placeOf(window, control);
    if (!place)
        return false;
    xdotool({QStringLiteral("mousemove"), QString::number(place->center().x()),
             QString::number(place->center().y()), QStringLiteral("click"),
             QString::number(mouseButton)});
    return true;
}

void closeAsTheCloseBoxDoes(const QString &window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.toULong();
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

void saveScreenshot(const QString &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZANDLE_SCREENSHOT_DIR");
    if (folder.isEmpty() || window.isEmpty())
        return;
    QDir().mkpath(folder);
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong());
    picture.save(folder + QLatin1Char('/') + name + QLatin1String(".png"));
}

class DialogChainFlow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(zandle::testing::AccessibleTree::switchOn()) << "no accessibility bus";
        desktop = zandle::platform::makeX11Desktop().release();
        ASSERT_TRUE(desktop);
        ASSERT_TRUE(waitUntil([] {
            return !zandle::testing::busNameHasOwner(QStringLiteral("TheZandle.Connector"));
        }));
        session = new HostSession;
        ASSERT_TRUE(session->start({QStringLiteral("TheZandle.Connector=1")}));
        ASSERT_TRUE(waitUntil(
            [] { return session->menuCaptions().contains(QStringLiteral("The &Zandle")); }));
    }
    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
        delete desktop;
        desktop = nullptr;
    }

    // An open toolbox, no message box waiting and no window of the chain.
    void SetUp() override
    {
        ASSERT_TRUE(session && session->process().state() == QProcess::Running);
        for (const QString &title : {messageTitle, helpTitle, builderTitle})
            for (const QString &window : windowsTitled(title))
                closeAsTheCloseBoxDoes(window);
        ASSERT_TRUE(waitUntil([] {
            return windowsTitled(messageTitle).isEmpty() && windowsTitled(helpTitle).isEmpty();
        }));
        if (toolbox().isEmpty()) {
            const auto host = desktop->findTopLevel(session->client().hostWindowCaption());
            ASSERT_TRUE(host);
            ASSERT_TRUE(desktop->activate(*host, 30s));
            desktop->sendKeys(zandle::keys::parse("%a"));
            desktop->waitProcessed(*host, 30s);
            desktop->sendKeys(zandle::keys::parse("z"));
            desktop->waitProcessed(*host, 30s);
            ASSERT_TRUE(waitUntil([] { return !toolbox().isEmpty(); })) << "no toolbox";
        }
    }

    // The toolbox: the window titled "The Zandle" that is wider than high.
    static QString toolbox()
    {
        for (const QString &window : windowsTitled(QStringLiteral("The Zandle"))) {
            const auto g = zandle::testing::geometryOf(window);
            if (g.width > 2 * g.height)
                return window;
        }
        return {};
    }

    static bool clickCmdDialog()
    {
        const auto button = zandle::shell::toolboxButtonNamed("cmdDialog");
        return button &&
               clickControl(QStringLiteral("The Zandle"),
                            QString::fromLatin1(zandle::shell::toolboxButton(*button).tag));
    }

    // Answers the message box titled "The Zandle says..." with a key.
    static bool answerBox(const char *keys)
    {
        const QString box = windowOf(messageTitle);
        if (box.isEmpty() || !desktop->activate(box.toULongLong(), 30s))
            return false;
        desktop->sendKeys(zandle::keys::parse(keys));
        return waitUntil([&] { return !windowsTitled(messageTitle).contains(box); });
    }

    // Clicks into a text box of the window and types the keys into it.
    static bool typeInto(const QString &window, const QString &box, const char *keys)
    {
        if (!clickControl(window, box))
            return false;
        const QString id = windowOf(window);
        desktop->sendKeys(zandle::keys::parse(keys));
        return desktop->waitProcessed(id.toULongLong(), 30s);
    }

    static inline HostSession *session = nullptr;
    static inline zandle::platform::Desktop *desktop = nullptr;
};

TEST_F(DialogChainFlow, StartHelpLinesAndABuilderFinishPasteTheCodeIntoTheCodeWindow)
{
    session->setCodeText(QString());
    ASSERT_TRUE(clickCmdDialog());
    ASSERT_TRUE(answerBox("~")) << "no reminder"; // OK is the default button
    const QString help = windowOf(helpTitle);
    ASSERT_FALSE(help.isEmpty()) << "no Help window";

    // Typing the context selects cdlHelpContext.
    // The file box is the next in the tab order (its frame bears its name too).
    ASSERT_TRUE(typeInto(helpTitle, QStringLiteral("Help Context"), "25{TAB}app.hlp"));
    saveScreenshot(help, QStringLiteral("HelpFrm"));
    ASSERT_TRUE(clickControl(helpTitle, QStringLiteral("Next")));

    const QString chooser = windowOf(chooserTitle);
    ASSERT_FALSE(chooser.isEmpty()) << "no chooser";
    EXPECT_TRUE(waitUntil([] { return windowsTitled(helpTitle).isEmpty(); }));
    saveScreenshot(chooser, QStringLiteral("Which"));
    ASSERT_TRUE(clickControl(chooserTitle, QStringLiteral("Font")));
    ASSERT_TRUE(clickControl(chooserTitle, QStringLiteral("Next")));

    ASSERT_FALSE(windowOf(builderTitle).isEmpty()) << "no Font builder";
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
    const QString again = windowOf(helpTitle);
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
    const QString topic = windowOf(QStringLiteral("Zandle Help - Show Help? window"));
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
