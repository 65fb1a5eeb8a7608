// The X11 desktop against real windows of another process, on a private X
// server with or without a window manager (run by scripts/with-session.sh).
#include "platform/desktop.h"

#include "core/keystrokes.h"
#include "keytargetprocess.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <optional>

using namespace std::chrono_literals;
using zandle::platform::Desktop;
using zandle::platform::WindowId;

namespace {

constexpr auto patience = 10s; // bounds every wait that should succeed
constexpr int patienceMs = 30000;

// The titles of the shared target's windows, in the order of its indices.
enum Shared
{
    Alpha,
    AlphaBeta,
    ShadowPlay,
    Unicode,
    PairOne,
    PairTwo,
    Editor,
    SharedCount
};
const QStringList sharedTitles = {
    QStringLiteral("Alpha"),       QStringLiteral("Alpha Beta"),
    QStringLiteral("Shadow Play"), QStringLiteral("Ünïcødé — Tïtlé ✓"),
    QStringLiteral("Pair One"),    QStringLiteral("Pair Two"),
    QStringLiteral("Key Editor"),
};
// Native windows with these titles exist but are never shown.
const QStringList hiddenTitles = {QStringLiteral("Shadow"), QStringLiteral("Alpha Hidden")};

} // namespace

class DesktopX11Test : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Desktop> m_desktop;
    KeyTargetProcess m_shared;

    WindowId shared(int index) const { return m_shared.window(index); }

    // Sends a keystroke text to the editor window and waits until it is handled.
    bool typeIntoEditor(const char *keystrokes)
    {
        if (!m_desktop->activate(shared(Editor), patience))
            return false;
        m_desktop->sendKeys(zandle::keys::parse(keystrokes));
        return m_desktop->waitProcessed(shared(Editor), patience);
    }

private slots:
    void initTestCase()
    {
        m_desktop = zandle::platform::makeX11Desktop();
        QVERIFY2(m_desktop, "no X11 desktop: run under scripts/with-session.sh");
        QVERIFY(m_shared.start(sharedTitles, hiddenTitles));
        QCOMPARE(m_shared.windows().size(), std::size_t(sharedTitles.size() + hiddenTitles.size()));
    }

    void findTopLevel_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("expected"); // a shared window, or -1 for none

        QTest::addRow("equal_title_beats_prefix_on_top") << "Alpha" << int(Alpha);
        QTest::addRow("prefix_when_no_title_equals") << "Alpha B" << int(AlphaBeta);
        QTest::addRow("case_is_significant") << "alpha" << -1;
        QTest::addRow("no_title_begins_with_it") << "Gamma" << -1;
        QTest::addRow("end_of_title_is_no_match") << "Beta" << -1;
        QTest::addRow("empty_caption_matches_nothing") << "" << -1;
        QTest::addRow("hidden_equal_title_loses_to_visible_prefix") << "Shadow" << int(ShadowPlay);
        QTest::addRow("hidden_prefix_never_matches") << "Alpha Hid" << -1;
        QTest::addRow("qt_helper_windows_never_match") << "Qt " << -1;
        QTest::addRow("utf8_title") << sharedTitles[Unicode] << int(Unicode);
        QTest::addRow("utf8_prefix") << "Ünïcødé" << int(Unicode);
    }

    void findTopLevel()
    {
        QFETCH(QString, caption);
        QFETCH(int, expected);
        // "Alpha Beta" on top, so that the equal title has to win on its own.
        QVERIFY(m_desktop->activate(shared(AlphaBeta), patience));
        const auto found = m_desktop->findTopLevel(caption);
        if (expected < 0) {
            QVERIFY2(!found, qPrintable(found ? m_desktop->title(*found) : QString()));
        } else {
            QVERIFY(found);
            QCOMPARE(*found, shared(expected));
        }
    }

    void titleIsReadAsUtf8()
    {
        QCOMPARE(m_desktop->title(shared(Unicode)), sharedTitles[Unicode]);
        QCOMPARE(m_desktop->title(shared(Alpha)), QStringLiteral("Alpha"));
    }

    void activationMovesFocusAndTheTopmostPrefixMatch()
    {
        for (const int target : {PairOne, PairTwo, PairOne}) {
            QVERIFY(m_desktop->activate(shared(target), patience));
            QCOMPARE(m_desktop->activeWindow(), std::optional<WindowId>(shared(target)));
            // Of two windows whose titles begin with the caption, the one on top.
            QCOMPARE(m_desktop->findTopLevel(QStringLiteral("Pair")),
                     std::optional<WindowId>(shared(target)));
        }
    }

    void keysArriveExactly_data()
    {
        QTest::addColumn<QString>("keystrokes");
        QTest::addColumn<QString>("expected");

        QTest::addRow("plain_letters") << "abc"
                                       << "abc";
        QTest::addRow("capitals_and_shifted_symbols") << "Hello, World! 3*4=12? \"#\" &_:|"
                                                      << "Hello, World! 3*4=12? \"#\" &_:|";
        QTest::addRow("shift_one_key") << "+a"
                                       << "A";
        QTest::addRow("shift_held_across_group") << "+(ab)c"
                                                 << "ABc";
        QTest::addRow("enter_and_up_repeated") << "l1~l2~l3~l4{UP 3}X"
                                               << "l1X\nl2\nl3\nl4";
        QTest::addRow("ctrl_home") << "abc{ENTER}def^{HOME}X"
                                   << "Xabc\ndef";
        QTest::addRow("braced_specials") << "{%}{^}{+}{~}{(}{)}{{}{}}"
                                         << "%^+~(){}";
        QTest::addRow("editing_keys") << "abcd{BACKSPACE}{LEFT}{DELETE}{HOME}{RIGHT}x{END}y"
                                      << "axby";
        QTest::addRow("tab_key") << "a{TAB}b"
                                 << "a\tb";
        QTest::addRow("latin1_not_on_the_keyboard") << "é ü ß Ø"
                                                    << "é ü ß Ø";
        QTest::addRow("beyond_latin1") << "€ Ω → 中"
                                       << "€ Ω → 中";
        QTest::addRow("more_missing_characters_than_spare_keys")
            << "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ"
            << "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ";
    }

    // waitProcessed means the keys are handled: the target had the whole
    // text already when it gave the answer that waitProcessed waited for.
    void keysArriveExactly()
    {
        QFETCH(QString, keystrokes);
        QFETCH(QString, expected);
        QVERIFY(m_shared.setText(Editor, QString()));
        QVERIFY(typeIntoEditor(keystrokes.toUtf8().constData()));
        QCOMPARE(m_shared.answered(Editor).text, expected);
    }

    void fiveHundredUpPressesArriveWhole()
    {
        QString lines;
        for (int i = 0; i < 600; ++i)
            lines += QStringLiteral("line %1\n").arg(i);
        lines += QStringLiteral("last");
        QVERIFY(m_shared.setText(Editor, lines));
        QVERIFY(m_desktop->activate(shared(Editor), patience));
        const auto events = zandle::keys::parse("{HOME}{UP 500}X");
        QElapsedTimer clock;
        clock.start();
        m_desktop->sendKeys(events);
        const qint64 sent = clock.nsecsElapsed();
        QVERIFY(m_desktop->waitProcessed(shared(Editor), patience));
        const qint64 handled = clock.nsecsElapsed();
        qInfo("%zu key events: sent in %.1f ms, handled after %.1f ms", events.size(),
              double(sent) / 1e6, double(handled) / 1e6);
        QString expected = lines;
        expected.insert(expected.indexOf(QStringLiteral("line 100\n")), u'X');
        QCOMPARE(m_shared.answered(Editor).text, expected);
        clock.restart();
        QVERIFY(m_desktop->waitProcessed(shared(Editor), patience));
        qInfo("waiting on an idle window: %.2f ms", double(clock.nsecsElapsed()) / 1e6);
    }

    // Alt and the lower-case letters open the menu and pick the command (no
    // Alt+Shift); the target takes our clipboard while we wait for it.
    void pasteThroughTheMenuServesOurClipboard()
    {
        QVERIFY(m_shared.setText(Editor, QStringLiteral("before ")));
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted text"));
        QVERIFY(typeIntoEditor("%(EP)"));
        QCOMPARE(m_shared.answered(Editor).text, QStringLiteral("before pasted text"));
    }

    // The target has copied when waitProcessed returns; our own clipboard
    // learns of the new owner through its own events, so a reader waits
    // for that (bounded) as the code insertion does.
    void copyThroughTheMenuReachesOurClipboard()
    {
        const QString text = QStringLiteral("first line\nsecond line");
        QVERIFY(m_shared.setText(Editor, text));
        QGuiApplication::clipboard()->clear();
        QVERIFY(typeIntoEditor("^{HOME}"));
        QVERIFY(typeIntoEditor("^(+{END})"));
        const int copies = m_shared.answered(Editor).copies;
        QVERIFY(typeIntoEditor("%(EC)"));
        QCOMPARE(m_shared.answered(Editor).copies, copies + 1);
        QVERIFY(QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text() == text; },
                                patienceMs));
    }

    // The clipboard's owner as the server has it: the target took it before
    // it answered the wait's round trips, before our own clipboard hears of
    // it; a copy of nothing leaves it owned by nobody.
    void theClipboardsOwnerIsKnownOnceTheTargetHasAnswered()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("ours"));
        const auto ours = m_desktop->clipboardOwner();
        QVERIFY(ours && *ours != 0);
        QVERIFY(m_desktop->releaseClipboard());
        QCOMPARE(m_desktop->clipboardOwner(), std::optional<WindowId>(0));
        QVERIFY(QTest::qWaitFor([] { return QGuiApplication::clipboard()->text().isEmpty(); },
                                patienceMs));

        QVERIFY(m_shared.setText(Editor, QStringLiteral("some code")));
        QVERIFY(typeIntoEditor("^{END}"));
        QVERIFY(typeIntoEditor("%(EC)"));
        QCOMPARE(m_desktop->clipboardOwner(), std::optional<WindowId>(0));

        QVERIFY(typeIntoEditor("^(+{HOME})"));
        QVERIFY(typeIntoEditor("%(EC)"));
        const auto theirs = m_desktop->clipboardOwner();
        QVERIFY(theirs && *theirs != 0 && theirs != ours);
        // Taken from the target as well.
        QVERIFY(m_desktop->releaseClipboard());
        QCOMPARE(m_desktop->clipboardOwner(), std::optional<WindowId>(0));
    }

    // Our event loop runs during a wait, so a wait may start inside another.
    void nestedWaitsBothSucceed()
    {
        bool inner = false;
        bool innerRan = false;
        QTimer::singleShot(0, this, [&] {
            innerRan = true;
            inner = m_desktop->waitProcessed(shared(Alpha), patience);
        });
        QVERIFY(m_desktop->waitProcessed(shared(Editor), patience));
        QVERIFY(innerRan);
        QVERIFY(inner);
    }

    void hungTargetTimesOutThenAnswers()
    {
        KeyTargetProcess target;
        QVERIFY(target.start({QStringLiteral("Frozen Target")}));
        QVERIFY(target.freeze());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!m_desktop->waitProcessed(target.window(0), 300ms));
        QVERIFY(clock.elapsed() < patienceMs);
        QVERIFY(target.thaw());
        QVERIFY(m_desktop->waitProcessed(target.window(0), patience));
    }

    void goneTargetFailsWithoutWaitingOut()
    {
        KeyTargetProcess target;
        QVERIFY(target.start({QStringLiteral("Short Lived")}));
        const WindowId window = target.window(0);
        QCOMPARE(m_desktop->findTopLevel(QStringLiteral("Short Lived")),
                 std::optional<WindowId>(window));
        QVERIFY(target.quit());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!m_desktop->waitProcessed(window, 30s));
        QVERIFY(!m_desktop->activate(window, 30s));
        QVERIFY2(clock.elapsed() < 15000, "a gone window must not wait out the time-out");
        QCOMPARE(m_desktop->title(window), QString());
        QCOMPARE(m_desktop->findTopLevel(QStringLiteral("Short Lived")), std::nullopt);
        // Nothing is left behind: keys still reach a live window afterwards.
        QVERIFY(m_shared.setText(Editor, QString()));
        QVERIFY(typeIntoEditor("ok"));
        QCOMPARE(m_shared.answered(Editor).text, QStringLiteral("ok"));
    }

    // A window of a program that knows no _NET_WM_PING and has only a
    // Latin-1 WM_NAME: found, titled, waited for with a settle, and false
    // once destroyed.
    void plainXlibWindowWithoutPing()
    {
        Display *display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const Window window =
            XCreateSimpleWindow(display, XDefaultRootWindow(display), 10, 10, 200, 100, 0, 0, 0);
        const QByteArray latin1 = QStringLiteral("Raw Wíndow").toLatin1();
        XStoreName(display, window, latin1.constData());
        XMapWindow(display, window);
        XSync(display, False);
        QVERIFY(QTest::qWaitFor(
            [&] { return m_desktop->findTopLevel(QStringLiteral("Raw W")).has_value(); },
            patienceMs));
        QCOMPARE(m_desktop->findTopLevel(QStringLiteral("Raw W")), std::optional<WindowId>(window));
        QCOMPARE(m_desktop->title(window), QStringLiteral("Raw Wíndow"));
        QVERIFY(m_desktop->waitProcessed(window, patience));
        XDestroyWindow(display, window);
        XSync(display, False);
        QVERIFY(!m_desktop->waitProcessed(window, patience));
        XCloseDisplay(display);
    }

    void cleanupTestCase() { QVERIFY(m_shared.quit()); }
};

QTEST_MAIN(DesktopX11Test)
#include "desktop_x11_test.moc"
