// Whole flow: the host loads the add-in through the bus, and text goes into
// and out of its code window through the real clipboard and keystrokes.
#include "support/hostsession.h"

#include "core/vberror.h"
#include "support/vberrorcheck.h"
#include "host/codeinsertion.h"
#include "host/connector.h"
#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>

#include <csignal>
#include <memory>

using namespace std::chrono_literals;
using zandle::VbError;
using zandle::host::CodeInsertion;
using zandle::testing::HostSession;
using zandle::testing::waitUntil;

namespace {

// Exercises CodeInsertion against a running host: paste, copy, activation and keystrokes, with the
// host's code window and the clipboard read back afterwards. Insertion keeps one desktop, one host
// session and one CodeInsertion in static members for the whole suite, and SetUp() replaces the
// host when an earlier test has ended it. Most tests set the code text and selection first, then
// refresh the host caption by which the window is found, then act. Failures are expected as
// VbError number 5.
const QString zandleService = QStringLiteral("TheZandle.Connector");
const QString zandleEntry = QStringLiteral("TheZandle.Connector=1");

class Insertion : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // release() hands the ownership to the static pointer; TearDownTestSuite() deletes it.
        desktop = zandle::platform::makeX11Desktop().release();
        ASSERT_NE(desktop, nullptr);
    }

    // A host of its own for the first test and after a test that ended the
    // host, so that every test can run alone and in any order.
    static void startSession()
    {
        delete session;
        session = nullptr;
        // The old add-in must have left the bus before a new host starts. Otherwise the waits for
        // its name and menu item could meet the process of the previous session.
        ASSERT_TRUE(waitUntil([] { return !zandle::testing::busNameHasOwner(zandleService); }));
        session = new HostSession;
        ASSERT_TRUE(session->start({zandleEntry})) << "the host did not load the probe add-in";
        // And the add-in too: it has put its item into the host's menu.
        ASSERT_TRUE(waitUntil(
            [] { return session->menuCaptions().contains(QStringLiteral("The &Zandle")); }));
    }
    static void TearDownTestSuite()
    {
        // Goes first because it was built on the desktop and on a function that reads the session,
        // both deleted below.
        delete insertion;
        insertion = nullptr;
        delete session;
        session = nullptr;
        delete desktop;
        desktop = nullptr;
    }
    void SetUp() override
    {
        // True for the first test and after a test that killed its host. The other tests go on
        // with the host that is there, so they set the text they need themselves.
        if (!session || session->process().state() != QProcess::Running)
            startSession();
        ASSERT_FALSE(HasFatalFailure());
        // Made once and kept across hosts. The function reads the static session pointer when it
        // is called, so after a restart it asks the new host for its caption.
        if (!insertion)
            insertion =
                new CodeInsertion(*desktop, [] { return session->client().hostWindowCaption(); });
        session->activateCodePane();
    }

    static inline HostSession *session = nullptr;
    static inline zandle::platform::Desktop *desktop = nullptr;
    static inline CodeInsertion *insertion = nullptr;
};

TEST_F(Insertion, HostLoadsTheAddInThroughTheBusAndShowsItsMenuItem)
{
    EXPECT_TRUE(waitUntil([] {
        return session->menuCaptions().contains(QStringLiteral("The &Zandle"));
    })) << session->menuCaptions().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(zandle::testing::busNameHasOwner(zandleService));
}

TEST_F(Insertion, HostCaptionIsTheMainWindowTitle)
{
    insertion->refreshHostCaption();
    EXPECT_TRUE(insertion->hostCaption().startsWith(QLatin1String("Project1")))
        << insertion->hostCaption().toStdString();
}

TEST_F(Insertion, PasteLandsAtTheCaretAndReplacesTheSelection)
{
    session->setCodeText(QStringLiteral("first\r\nsecond\r\nthird"));
    // Position 7 is past the five letters of "first" and its CR LF; the six characters from there
    // are "second".
    session->setSelection(7, 6); // "second"
    insertion->refreshHostCaption();
    insertion->pasteIntoCodeWindow(QStringLiteral("a = 1\r\nb = 2\r\nc = 3\r\n"));
    // The pasted text ends with its own CR LF, and the one that followed "second" is still there,
    // so an empty line stands before "third".
    EXPECT_EQ(session->codeText().toStdString(), "first\r\na = 1\r\nb = 2\r\nc = 3\r\n\r\nthird");
}

TEST_F(Insertion, PasteThenHomePutsTheCaretAtTheStartOfTheLine)
{
    session->setCodeText(QStringLiteral("x"));
    session->setSelection(1, 0);
    insertion->refreshHostCaption();
    insertion->pasteIntoCodeWindow(QStringLiteral("yz"), CodeInsertion::pasteHomeKeys);
    EXPECT_EQ(session->codeText(), QStringLiteral("xyz"));
    // The caret stood at 1 and would be at 3 after the paste alone; 0 shows that Home was pressed
    // after it.
    EXPECT_EQ(session->selection(), std::make_pair(0, 0));
}

TEST_F(Insertion, WholeTextCopyReturnsExactlyTheCodeWindowsText)
{
    // Braces, percent, caret, plus, tilde and parentheses have a meaning in keystroke texts, and
    // the tab, the empty line and the missing last line end are easily lost. An exact match shows
    // that none of them is changed on the way.
    const QString text = QStringLiteral("Option Explicit\r\n\r\nSub Main()\r\n\tMsgBox \"Hello, "
                                        "{world} %^+~()\"\r\nEnd Sub\r\n' last line without end");
    session->setCodeText(text);
    // Only a caret and no selection, so the copy keys have to select the whole text themselves.
    session->setSelection(3, 0);
    EXPECT_EQ(insertion->copyFromCodeWindow(CodeInsertion::wholeTextCopyKeys).toStdString(),
              text.toStdString());
}

TEST_F(Insertion, SelectionCopyReturnsTheSelectionOnly)
{
    session->setCodeText(QStringLiteral("one\r\ntwo\r\nthree"));
    // Position 5 is the start of "two" after "one" and CR LF. Eight characters are "two", CR LF
    // and "thr", so the selection ends inside the third line.
    session->setSelection(5, 8); // positions count CR LF as two characters
    const QString copied = insertion->copyFromCodeWindow(CodeInsertion::selectionCopyKeys);
    EXPECT_EQ(copied.toStdString(), "two\r\nthr");
}

TEST_F(Insertion, WithoutAWindowBearingTheCaptionThePasteFailsWithErrorFiveAndKeepsTheText)
{
    session->setCodeText(QStringLiteral("unchanged"));
    // No refreshHostCaption() follows, since it would fetch the real title and the window would be
    // found after all.
    insertion->setHostCaption(QStringLiteral("No window is called this 7f3a"));
    // Clipboard first, then the activation: the text stays for the user.
    insertion->clearClipboard();
    insertion->putOnClipboard(QStringLiteral("kept text"));
    EXPECT_VB_ERROR(insertion->activateHostWindow(), 5);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept text"));
    EXPECT_EQ(session->codeText(), QStringLiteral("unchanged"));
}

TEST_F(Insertion, AMalformedKeystrokeTextIsErrorFiveAndTypesNothing)
{
    session->setCodeText(QStringLiteral("same"));
    insertion->refreshHostCaption();
    // The host is brought to the front first, so that a key typed by mistake would land in the
    // code window and change "same".
    insertion->activateHostWindow();
    // In turn: a brace left open, a group left open, an unknown key name and a modifier with no
    // key after it. The good beginning of a text must not be typed either, which the check after
    // the loop shows.
    for (const char *text : {"{UP", "%(EP", "{NOSUCHKEY}", "+"})
        EXPECT_VB_ERROR(insertion->sendKeys(QString::fromLatin1(text)), 5) << text;
    EXPECT_EQ(session->codeText(), QStringLiteral("same"));
}

TEST_F(Insertion, ASecondPeerIsRefusedAndChangesNothing)
{
    // This test's own connection is not the host that connected the add-in.
    for (const char *method : {"AfterClick", "DisconnectAddIn"}) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            zandleService, QStringLiteral("/CONNECTOR"), QStringLiteral("VBIDE.AddIn"),
            QString::fromLatin1(method));
        // DisconnectAddIn is sent with one integer argument and AfterClick with none, so the reply
        // can be about the caller and not about the arguments.
        if (QLatin1String(method) == QLatin1String("DisconnectAddIn"))
            call.setArguments({0});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
        EXPECT_EQ(reply.errorName().toStdString(), "org.freedesktop.DBus.Error.AccessDenied")
            << method;
    }
    // Looked at after both calls: a disconnect that had been carried out would show in the menu or
    // on the bus.
    EXPECT_TRUE(session->menuCaptions().contains(QStringLiteral("The &Zandle")));
    EXPECT_TRUE(zandle::testing::busNameHasOwner(zandleService));
}

// The host is gone afterwards: the next test starts a new one.
TEST_F(Insertion, AHostThatGoesAwayInTheMiddleOfAPasteGivesErrorFiveAndKeepsTheText)
{
    insertion->refreshHostCaption();
    // Kept as a number, because QProcess no longer gives the id once the process has ended and the
    // timer needs it later.
    const qint64 pid = session->process().processId();
    ::kill(static_cast<pid_t>(pid), SIGSTOP); // the host stops answering
    // The timer is delivered by the Qt event loop, so the kill comes while events are handled
    // during the paste. SIGKILL also ends a stopped process.
    QTimer::singleShot(500ms, [pid] { ::kill(static_cast<pid_t>(pid), SIGKILL); });
    EXPECT_VB_ERROR(insertion->pasteIntoCodeWindow(QStringLiteral("text for a host that dies")), 5);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("text for a host that dies"));
    // Lets QProcess notice the end, so that state() is no longer Running and the next SetUp()
    // starts a new host.
    session->process().waitForFinished(5000);
    // The add-in sees its host leave the bus and ends.
    EXPECT_TRUE(waitUntil([] { return !zandle::testing::busNameHasOwner(zandleService); }));
}

} // namespace

int main(int argc, char **argv)
{
    // Needed before the tests, which use the clipboard, a timer and windows. It removes Qt's own
    // options from argv before GoogleTest reads it.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
