// Whole flow: the message box builder opened from the toolbox, its code
// pasted at the caret of the host's code window by Finish, left on the
// clipboard with a notice when the host window is gone, and its preview.
// Each test starts from an open toolbox on a loaded add-in, whatever the
// tests before it did.
#include "support/accessibletree.h"
#include "support/hostsession.h"
#include "support/xwindows.h"

#include "platform/desktop.h"
#include "shell/toolboxbuttons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include <X11/Xlib.h>

using namespace std::chrono_literals;
using zandle::testing::Geometry;
using zandle::testing::geometryOf;
using zandle::testing::HostSession;
using zandle::testing::waitUntil;
using zandle::testing::windowsTitled;
using zandle::testing::xdotool;

namespace {

const QString builderTitle = QStringLiteral("Message Box Zandle");
const QString saysTitle = QStringLiteral("The Zandle says...");

QString toolboxWindow()
{
    for (const QString &window : windowsTitled(QStringLiteral("The Zandle"))) {
        const Geometry g = geometryOf(window);
        if (g.width > 2 * g.height)
            return window;
    }
    return {};
}

// The splash bears the toolbox's title but is higher than wide.
bool splashShown()
{
    for (const QString &window : windowsTitled(QStringLiteral("The Zandle"))) {
        const Geometry g = geometryOf(window);
        if (g.width < 2 * g.height)
            return true;
    }
    return false;
}

const zandle::testing::AccessibleTree &tree()
{
    static const zandle::testing::AccessibleTree accessible;
    return accessible;
}

// Where a control of that accessible name is inside a window of that name.
std::optional<QRect> placeOf(const QString &window, const QString &control)
{
    std::optional<QRect> place;
    waitUntil([&] {
        place = tree().find(window, control);
        return place.has_value();
    });
    return place;
}

bool clickAt(const std::optional<QRect> &place)
{
    if (!place)
        return false;
    xdotool({QStringLiteral("mousemove"), QString::number(place->center().x()),
             QString::number(place->center().y()), QStringLiteral("click"), QStringLiteral("1")});
    return true;
}

bool clickToolboxButton(const char *controlName)
{
    const auto button = zandle::shell::toolboxButtonNamed(controlName);
    if (!button)
        return false;
    return clickAt(placeOf(QStringLiteral("The Zandle"),
                           QString::fromLatin1(zandle::shell::toolboxButton(*button).tag)));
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

QString waitForWindow(const QString &title)
{
    QString window;
    waitUntil([&] {
        window = windowsTitled(title).value(0);
        return !window.isEmpty();
    });
    return window;
}

class MessageBoxBuilder : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Before the add-in starts, so that it joins the accessibility bus.
        ASSERT_TRUE(zandle::testing::AccessibleTree::switchOn()) << "no accessibility bus";
        desktop = zandle::platform::makeX11Desktop().release();
        ASSERT_TRUE(desktop);
    }
    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
        delete desktop;
        desktop = nullptr;
    }

    void SetUp() override
    {
        if (!session || session->process().state() != QProcess::Running ||
            !session->menuCaptions().contains(QStringLiteral("The &Zandle")))
            startSession();
        if (HasFatalFailure())
            return;
        for (const QString &title : {saysTitle, builderTitle, QStringLiteral("Preview")})
            for (const QString &window : windowsTitled(title))
                closeAsTheCloseBoxDoes(window);
        ASSERT_TRUE(waitUntil([] {
            return windowsTitled(saysTitle).isEmpty() && windowsTitled(builderTitle).isEmpty();
        }));
        const QString host = hostWindow(false);
        if (!host.isEmpty() && hostWindow().isEmpty())
            xdotool({QStringLiteral("windowmap"), QStringLiteral("--sync"), host});
        if (toolboxWindow().isEmpty()) {
            chooseMenuItem();
            ASSERT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); })) << "no toolbox";
        }
    }

    static void startSession()
    {
        delete session;
        session = nullptr;
        ASSERT_TRUE(waitUntil([] {
            return !zandle::testing::busNameHasOwner(QStringLiteral("TheZandle.Connector"));
        }));
        session = new HostSession;
        ASSERT_TRUE(session->start({QStringLiteral("TheZandle.Connector=1")}));
        ASSERT_TRUE(waitUntil(
            [] { return session->menuCaptions().contains(QStringLiteral("The &Zandle")); }));
    }

    static QString hostWindow(bool onlyVisible = true)
    {
        const QString caption = session->client().hostWindowCaption();
        if (onlyVisible)
            return windowsTitled(caption).value(0);
        return xdotool({QStringLiteral("search"), QStringLiteral("--name"),
                        QLatin1Char('^') + QRegularExpression::escape(caption) + QLatin1Char('$')})
            .section(QLatin1Char('\n'), 0, 0);
    }

    static void chooseMenuItem()
    {
        const auto host = desktop->findTopLevel(session->client().hostWindowCaption());
        ASSERT_TRUE(host);
        ASSERT_TRUE(desktop->activate(*host, 30s));
        desktop->sendKeys(zandle::keys::parse("%a"));
        desktop->waitProcessed(*host, 30s);
        desktop->sendKeys(zandle::keys::parse("z"));
        desktop->waitProcessed(*host, 30s);
    }

    // Opens the builder from the toolbox; its window, or empty.
    static QString openBuilder()
    {
        if (!clickToolboxButton("cmdMessage"))
            return {};
        return waitForWindow(builderTitle);
    }

    // Clicks into the box inside the frame of that caption and types.
    static bool typeInto(const QString &builder, const char *frame, const char *keys)
    {
        if (!clickAt(placeOf(builderTitle, QLatin1String(frame))))
            return false;
        if (!desktop->activate(builder.toULongLong(), 30s))
            return false;
        desktop->sendKeys(zandle::keys::parse(keys));
        return desktop->waitProcessed(builder.toULongLong(), 30s);
    }

    static inline HostSession *session = nullptr;
    static inline zandle::platform::Desktop *desktop = nullptr;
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
    // The splash of the toolbox's opening stays above every window for a
    // while; the builder has drawn itself once it has handled the keys.
    EXPECT_TRUE(waitUntil([] { return !splashShown(); }, 30s));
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

    const QString notice = waitForWindow(saysTitle);
    ASSERT_FALSE(notice.isEmpty()) << "no notice";
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() == helloCode; }, 30s))
        << QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(desktop->activate(notice.toULongLong(), 30s));
    desktop->sendKeys(zandle::keys::parse("~"));
    EXPECT_TRUE(waitUntil([&] { return !windowsTitled(saysTitle).contains(notice); }));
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
    EXPECT_TRUE(waitUntil([] { return !splashShown(); }, 30s));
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
