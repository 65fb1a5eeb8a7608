// Whole flow: the auto indenter, the comment toggler and the comment header
// from their toolbox buttons to the host's code window, with the bad input
// that a programmer can give them. Each test starts from an open toolbox on
// a loaded add-in, whatever the tests before it did.
#include "support/accessibletree.h"
#include "support/hostsession.h"
#include "support/waitbound.h"
#include "support/xwindows.h"

#include "platform/desktop.h"
#include "shell/toolboxbuttons.h"
#include "tools/indenter/auto_indent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>

#include <X11/Xlib.h>

using namespace std::chrono_literals;
using zandle::testing::Geometry;
using zandle::testing::geometryOf;
using zandle::testing::HostSession;
using zandle::testing::windowsTitled;
using zandle::testing::xdotool;

namespace {

const std::chrono::milliseconds bound{zandle::testing::waitBoundMs};
const QString boxTitle = QStringLiteral("The Zandle says...");
const QString headerTitle = QStringLiteral("The Zandle... Standard Comment Header");

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout = bound)
{
    return zandle::testing::waitUntil(condition, timeout);
}

// The toolbox is the window titled "The Zandle" that is wider than high;
// the splash bears the same title.
QString toolboxWindow()
{
    for (const QString &window : windowsTitled(QStringLiteral("The Zandle"))) {
        const Geometry g = geometryOf(window);
        if (g.width > 2 * g.height)
            return window;
    }
    return {};
}

const zandle::testing::AccessibleTree &tree()
{
    static const zandle::testing::AccessibleTree accessible;
    return accessible;
}

// Clicks the control of that accessible name in the window of that name.
bool clickControl(const QString &window, const QString &control)
{
    std::optional<QRect> place;
    waitUntil([&] {
        place = tree().find(window, control);
        return place.has_value();
    });
    if (!place)
        return false;
    xdotool({QStringLiteral("mousemove"), QString::number(place->center().x()),
             QString::number(place->center().y()), QStringLiteral("click"), QStringLiteral("1")});
    return true;
}

// A toolbox button is found by its tag, its accessible name.
bool clickToolboxButton(const char *controlName)
{
    const auto button = zandle::shell::toolboxButtonNamed(controlName);
    if (!button)
        return false;
    return clickControl(QStringLiteral("The Zandle"),
                        QString::fromLatin1(zandle::shell::toolboxButton(*button).tag));
}

// Asks a window to close as its close box does (WM_DELETE_WINDOW).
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

class TextTools : public ::testing::Test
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

    // A host with the add-in loaded, no message box or header window open,
    // the toolbox open and the code pane active.
    void SetUp() override
    {
        if (!session || session->process().state() != QProcess::Running ||
            !session->menuCaptions().contains(QStringLiteral("The &Zandle")))
            startSession();
        if (HasFatalFailure())
            return;
        for (const QString &title : {boxTitle, headerTitle}) {
            for (const QString &window : windowsTitled(title))
                closeAsTheCloseBoxDoes(window);
            ASSERT_TRUE(waitUntil([&] { return windowsTitled(title).isEmpty(); }));
        }
        if (toolboxWindow().isEmpty()) {
            chooseMenuItem();
            ASSERT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); })) << "no toolbox";
        }
        session->activateCodePane();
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

    // Add-Ins > The Zandle, chosen with the keyboard.
    static void chooseMenuItem()
    {
        const auto host = desktop->findTopLevel(session->client().hostWindowCaption());
        ASSERT_TRUE(host);
        ASSERT_TRUE(desktop->activate(*host, bound));
        desktop->sendKeys(zandle::keys::parse("%a"));
        desktop->waitProcessed(*host, bound);
        desktop->sendKeys(zandle::keys::parse("z"));
        desktop->waitProcessed(*host, bound);
    }

    // Waits for the message box showing the text and answers it with Enter.
    static bool answerBoxSaying(const QString &text)
    {
        QString box;
        if (!waitUntil([&] {
                box = windowsTitled(boxTitle).value(0);
                return !box.isEmpty() && tree().find(boxTitle, text).has_value();
            }))
            return false;
        if (!desktop->activate(box.toULongLong(), bound))
            return false;
        desktop->sendKeys(zandle::keys::parse("~"));
        return waitUntil([&] { return !windowsTitled(boxTitle).contains(box); });
    }

    // Everything sent to the host has been handled.
    static void hostSettles()
    {
        const auto host = desktop->findTopLevel(session->client().hostWindowCaption());
        if (host)
            desktop->waitProcessed(*host, bound);
    }

    static inline HostSession *session = nullptr;
    static inline zandle::platform::Desktop *desktop = nullptr;
};

TEST_F(TextTools, TheIndenterReindentsTheProcedureAndKeepsTheCodeAfterIt)
{
    const QString code = QStringLiteral("Private Sub Command1_Click()\r\n        If a Then\r\n"
                                        "b = 1\r\n    Else\r\n  b = 2\r\n      End If\r\n"
                                        "   End Sub\r\n\r\n   Sub Later()\r\n      x = 1\r\n"
                                        "  End Sub");
    const QString indented = QStringLiteral("Private Sub Command1_Click()\r\nIf a Then\r\n"
                                            "    b = 1\r\nElse\r\n    b = 2\r\nEnd If\r\n"
                                            "End Sub\r\n\r\n   Sub Later()\r\n      x = 1\r\n"
                                            "  End Sub");
    session->setCodeText(code);
    session->setSelection(40, 0);
    ASSERT_TRUE(clickToolboxButton("cmdHelp"));
    EXPECT_TRUE(waitUntil([&] { return session->codeText() == indented; }))
        << session->codeText().toStdString();
    // Paste, then Home: the caret at the start of the last line.
    EXPECT_TRUE(waitUntil([&] {
        return session->selection() == std::make_pair(int(indented.lastIndexOf(u'\n') + 1), 0);
    }));
}

TEST_F(TextTools, TheIndenterOnAnEmptyCodeWindowSaysThereIsNoCode)
{
    session->setCodeText({});
    ASSERT_TRUE(clickToolboxButton("cmdHelp"));
    ASSERT_TRUE(answerBoxSaying(zandle::tools::noCodeForIndentMessage()));
    hostSettles();
    EXPECT_TRUE(session->codeText().isEmpty());
}

TEST_F(TextTools, TheIndenterTakesAHundredThousandLineModuleWhole)
{
    QString module = QStringLiteral("Sub Big()\r\n");
    for (int i = 0; i < 100000; ++i)
        module += i % 3 == 0   ? QStringLiteral("  If x Then\r\n")
                  : i % 3 == 1 ? QStringLiteral("x = x + 1\r\n")
                               : QStringLiteral("      End If\r\n");
    module += QStringLiteral("End Sub\r\n' the end");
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
    const int end = int(code.indexOf(QLatin1String("    z")));
    session->setSelection(start, end - start);
    ASSERT_TRUE(clickToolboxButton("cmdXOR"));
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
    const QString toggled = QLatin1Char('\'') + code.left(code.indexOf(u'\n') + 1) +
                            QLatin1Char('\'') + QStringLiteral("next line");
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
    junk->setData(QStringLiteral("application/octet-stream"), QByteArray("\x00\xff\x01junk", 7));
    junk->setText(QString::fromUtf8("\x01\x02junk", 6));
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
    ASSERT_TRUE(clickControl(headerTitle, QStringLiteral("Description:")));
    ASSERT_TRUE(desktop->activate(window.toULongLong(), bound));
    desktop->sendKeys(zandle::keys::parse("Checks the input."));
    ASSERT_TRUE(desktop->waitProcessed(window.toULongLong(), bound));
    saveScreenshot(window, QStringLiteral("frmStdComments"));
    ASSERT_TRUE(clickControl(headerTitle, QStringLiteral("Finish")));
    ASSERT_TRUE(waitUntil([] { return windowsTitled(headerTitle).isEmpty(); }));
    ASSERT_TRUE(waitUntil([] {
        return session->codeText().contains(QLatin1String("Sub A()")) &&
               session->codeText().count(QLatin1String("\r\n")) > 18;
    }));

    const QString text = session->codeText();
    ASSERT_TRUE(text.startsWith(QLatin1String("Option Explicit\r\n'+++"))) << text.toStdString();
    ASSERT_TRUE(text.endsWith(QLatin1String("+\r\nSub A()\r\nEnd Sub\r\n"))) << text.toStdString();
    const QStringList lines = text.split(QStringLiteral("\r\n")).mid(1, 18);
    const QString ruler = QLatin1Char('\'') + QString(80, QLatin1Char('+'));
    EXPECT_EQ(lines[0], ruler);
    EXPECT_TRUE(lines[4].startsWith(QLatin1String("'++++    Author:   ")));
    EXPECT_EQ(lines[8], QStringLiteral("'++++    Checks the input."));
    EXPECT_EQ(lines[9], QStringLiteral("'++++        "));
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
    ASSERT_TRUE(clickControl(headerTitle, QStringLiteral("Width:")));
    ASSERT_TRUE(desktop->activate(window.toULongLong(), bound));
    desktop->sendKeys(zandle::keys::parse("^a99999"));
    ASSERT_TRUE(desktop->waitProcessed(window.toULongLong(), bound));
    ASSERT_TRUE(clickControl(headerTitle, QStringLiteral("Finish")));
    ASSERT_TRUE(
        answerBoxSaying(QStringLiteral("The width must be a whole number from -32768 to 32767.")));
    EXPECT_FALSE(windowsTitled(headerTitle).isEmpty());
    hostSettles();
    EXPECT_EQ(session->codeText(), QStringLiteral("unchanged\r\n"));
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
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
