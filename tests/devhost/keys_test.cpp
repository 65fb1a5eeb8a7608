// The Edit menu reached by real X key events, as the add-in sends them: Alt held across both
// letters.
#include "devhost/codeeditor.h"
#include "devhost/mainwindow.h"
#include "fakeloader.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include "support/waitbound.h"

using namespace devhost;
using devhost::testing::FakeLoader;

namespace {

// Key events through the X server, from a connection of their own.
class KeySender
{
public:
    // The display is null when it cannot be opened. ready and the destructor check for that but
    // send does not, so ready must hold before a key is sent.
    KeySender() : m_display(XOpenDisplay(nullptr)) {}
    ~KeySender()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ready() const
    {
        int event, error, major, minor;
        return m_display && XTestQueryExtension(m_display, &event, &error, &major, &minor);
    }
    void press(KeySym key) { send(key, True); }
    void release(KeySym key) { send(key, False); }
    void tap(KeySym key)
    {
        press(key);
        release(key);
    }

private:
    // Looks the key code up in the server's mapping. XSync waits until the server has handled the
    // event, which keeps the keys in order, but not until the window has reacted; the tests
    // therefore wait for each result.
    void send(KeySym key, Bool down)
    {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), down, CurrentTime);
        XSync(m_display, False);
    }
    Display *m_display;
};

} // namespace

// Each test drives a fresh main window with keys and reads the result from the module, the
// clipboard and the focus. initTestCase must pass first: without the X platform or the XTest
// extension no key would arrive, and Qt Test runs no test function when it fails.
class KeysTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The window is built on the loader, so the loader is declared first and destroyed last, in
    // the same order as in cleanup.
    std::unique_ptr<FakeLoader> m_loader;
    std::unique_ptr<MainWindow> m_window;
    KeySender m_keys;

    Component &module() const { return *m_window->activeProject()->components().front(); }
    CodeEditor *editor() const { return m_window->activeEditor(); }

    // "%(EP)" and "%(EC)": Alt down, the letters pressed and released, Alt up.
    void altHeldAcross(KeySym first, KeySym second)
    {
        m_keys.press(XK_Alt_L);
        m_keys.tap(first);
        m_keys.tap(second);
        m_keys.release(XK_Alt_L);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(m_keys.ready());
    }

    void init()
    {
        m_loader = std::make_unique<FakeLoader>();
        m_window = std::make_unique<MainWindow>(
            *m_loader, m_dir.filePath(QStringLiteral("VB.INI")).toStdString());
        m_window->newProject();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), 10000));
        // A window manager that is still settling may pass over the first
        // request: ask again until the window is active.
        QTRY_VERIFY_WITH_TIMEOUT((m_window->activateWindow(), m_window->isActiveWindow()), 10000);
        // Keys go to whatever has the focus, so no test starts before the code window has it.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), editor(),
                                  zandle::testing::waitBoundMs);
    }

    void cleanup()
    {
        // Leaves no unsaved edits in the project when the window is destroyed.
        m_window->activeProject()->markSaved();
        m_window.reset();
        m_loader.reset();
    }

    void altEPPastesAtTheCaretAndGivesTheFocusBack()
    {
        module().setCode(QStringLiteral("ab\nEnd Sub"));
        // The caret stands between a and b. The paste puts x, a line break and y there, which
        // gives "ax" and "yb": CR LF on the clipboard is one LF in the code.
        module().setSelection(1, 0);
        QApplication::clipboard()->setText(QStringLiteral("x\r\ny"));
        altHeldAcross(XK_e, XK_p);
        QTRY_COMPARE_WITH_TIMEOUT(module().code(), QStringLiteral("ax\nyb\nEnd Sub"),
                                  zandle::testing::waitBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), zandle::testing::waitBoundMs);
        QCOMPARE(QApplication::focusWidget(), editor());
        // The keys that follow go to the code window, not to the menu bar.
        m_keys.tap(XK_z);
        QTRY_COMPARE_WITH_TIMEOUT(module().code(), QStringLiteral("ax\nyzb\nEnd Sub"),
                                  zandle::testing::waitBoundMs);
    }

    void ctrlHomeCtrlShiftEndThenAltECCopiesTheWholeText()
    {
        module().setCode(QStringLiteral("Sub A()\n    B\nEnd Sub"));
        // Offset 9 is inside the second line, as the first takes 8 with its break, so both
        // Ctrl+Home and the selection have a way to go.
        module().setSelection(9, 0);
        // An older copy of the same text could otherwise satisfy the check below.
        QApplication::clipboard()->clear();
        m_keys.press(XK_Control_L);
        m_keys.tap(XK_Home);
        m_keys.release(XK_Control_L);
        m_keys.press(XK_Control_L);
        m_keys.press(XK_Shift_L);
        m_keys.tap(XK_End);
        m_keys.release(XK_Shift_L);
        m_keys.release(XK_Control_L);
        // The code has 21 characters with each break counted as one; the copied text has 23, as
        // its two breaks are CR LF.
        QTRY_COMPARE_WITH_TIMEOUT(module().selectionLength(),
                                  static_cast<int>(module().code().size()),
                                  zandle::testing::waitBoundMs);
        QCOMPARE(module().selectionStart(), 0);
        altHeldAcross(XK_e, XK_c);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(),
                                  QStringLiteral("Sub A()\r\n    B\r\nEnd Sub"),
                                  zandle::testing::waitBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), zandle::testing::waitBoundMs);
        QCOMPARE(QApplication::focusWidget(), editor());
        // Home drops the selection, as the add-in relies on.
        m_keys.tap(XK_Home);
        QTRY_COMPARE_WITH_TIMEOUT(module().selectionLength(), 0, zandle::testing::waitBoundMs);
    }
};

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
