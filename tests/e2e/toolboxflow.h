// What the whole-flow tests of the toolbox's tools share: a host with the
// add-in loaded and its toolbox open, windows found by their titles and
// their controls by their accessible names, clicked with the mouse and typed
// into as a user does, and message boxes read and answered.
#pragma once

#include "support/accessibletree.h"
#include "support/hostsession.h"
#include "support/waitbound.h"
#include "support/xwindows.h"

#include "core/keystrokes.h"
#include "platform/desktop.h"
#include "shell/toolboxbuttons.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace zandle::testing {

inline const QString zandleSays = QStringLiteral("The Zandle says...");

// The bound of the waits below.
inline std::chrono::milliseconds flowBound()
{
    return std::chrono::milliseconds(waitBoundMs);
}

// The toolbox: the window titled "The Zandle" that is wider than high (the
// splash bears the same title). Empty when it is not shown.
QString toolboxWindow();

// No tool of the toolbox is running (the toolbox does not say it is busy),
// so that a click on one of its buttons runs that tool.
bool toolboxIdle();

// The splash: the window titled "The Zandle" that is higher than wide.
QString splashWindow();

// The first window of that title, once one shows; empty when none does.
QString waitForWindow(const QString &title);

// The accessibility tree that the tests of this program look into.
const AccessibleTree &accessibleTree();

// Where a control of that accessible name shows inside a window of that
// accessible name, once it shows.
std::optional<QRect> placeOf(const QString &window, const QString &control);

// Clicks the middle of the place with the mouse button (1 left, 3 right);
// false when there is no place.
bool clickAt(const std::optional<QRect> &place, int mouseButton = 1);

// Clicks the control of that accessible name in the window of that name.
bool clickControl(const QString &window, const QString &control, int mouseButton = 1);

// Where a toolbox button of that control name is: it is found by its tag,
// its accessible name, inside the toolbox.
std::optional<QRect> toolboxButtonPlace(const char *controlName);

// Clicks a toolbox button as a user does, once no tool runs; false when a
// tool runs beyond the bound or the toolbox shows no button of that name.
bool clickToolboxButton(const char *controlName, int mouseButton = 1);

// How deep the toolbox's buttons are in its accessibility tree: the items
// of a filled list, deeper down, are not walked to find one.
inline constexpr int toolboxButtonDepth = 2;

// The toolbox in either of its layouts: the window titled "The Zandle" (as
// the splash is) that holds the Exit button. Empty when it is not shown.
QString toolboxHoldingExit();

// A control or list entry of the toolbox by its accessible name, at most
// depth levels down (0: at any depth), once it shows within the bound.
std::optional<QRect> placeInToolbox(const QString &name,
                                    std::chrono::milliseconds bound = flowBound(), int depth = 0);

// Where a toolbox button of that control name is, found by its tag no
// deeper than the buttons are, in either layout of the toolbox.
std::optional<QRect> toolboxButtonByTag(const char *controlName);

// Asks a window to close as its close box does (WM_DELETE_WINDOW), so that
// its program closes it in its own way; xdotool's windowclose would destroy
// the window under the program's feet.
void closeAsTheCloseBoxDoes(const QString &window);

// Every window of those titles asked to close as its close box does.
void closeWindowsTitled(const QStringList &titles);

// Every window of those titles asked to close; true once none of them shows.
bool windowsClosed(const QStringList &titles);

// A picture of the window in ZANDLE_SCREENSHOT_DIR, when that is set.
void saveScreenshot(const QString &window, const QString &name);

// The host runs and the add-in has put its item into the host's menu.
bool addInLoaded(HostSession &session);

// A new host with the add-in loaded, once the add-in of the host before has
// left the bus (it ends on its own once that host is gone); none when the
// host does not start or does not load the add-in.
std::unique_ptr<HostSession> startedSession();

// Add-Ins > The Zandle, chosen with the keyboard as a user would; false when
// the host window cannot be activated.
bool chooseZandleMenuItem(platform::Desktop &desktop, const HostSession &session);

// A session with the host, the add-in and its toolbox, for a test fixture.
class ToolboxFlow
{
public:
    ToolboxFlow() : m_desktop(platform::makeX11Desktop()) {}

    platform::Desktop &desktop() { return *m_desktop; }
    HostSession &session() { return *m_session; }
    const AccessibleTree &tree() const { return accessibleTree(); }

    // Whatever the test before left: a host with the add-in loaded, no
    // message box waiting, and the toolbox open. False when that fails.
    bool ready()
    {
        if (!m_desktop)
            return false;
        if (!m_session || !addInLoaded(*m_session)) {
            m_session.reset();
            m_session = startedSession();
            if (!m_session)
                return false;
        }
        while (boxShown())
            if (!answerBox("{ESC}") && !answerBox("+{TAB} "))
                return false;
        if (toolboxWindow().isEmpty()) {
            chooseMenuItem();
            if (!waitUntil([] { return !toolboxWindow().isEmpty(); }, flowBound()))
                return false;
        }
        return waitUntil(toolboxIdle, flowBound());
    }

    // Add-Ins > The Zandle, chosen with the keyboard as a user would.
    void chooseMenuItem() { chooseZandleMenuItem(*m_desktop, *m_session); }

    // Where a toolbox button is on the screen, found by its tag.
    std::optional<QRect> buttonPlace(const char *controlName)
    {
        return toolboxButtonPlace(controlName);
    }

    // Clicks a toolbox button with the mouse; false when there is none.
    bool click(const char *controlName) { return clickToolboxButton(controlName); }

    static bool boxShown() { return !windowsTitled(zandleSays).isEmpty(); }

    // Waits for a box titled "The Zandle says..." and gives what it says
    // (the accessible names of its controls: its text and its buttons).
    QStringList waitForBox()
    {
        QStringList names;
        waitUntil(
            [&] {
                if (!boxShown())
                    return false;
                names = tree().namesIn(zandleSays);
                return !names.isEmpty();
            },
            flowBound());
        return names;
    }

    // Answers the box with keys; true once it is gone.
    bool answerBox(const char *keys)
    {
        const QString box = windowsTitled(zandleSays).value(0);
        if (box.isEmpty())
            return true;
        if (!m_desktop->activate(box.toULongLong(), flowBound()))
            return false;
        m_desktop->sendKeys(keys::parse(keys));
        return waitUntil([&] { return !windowsTitled(zandleSays).contains(box); },
                         std::chrono::seconds(5));
    }

private:
    std::unique_ptr<platform::Desktop> m_desktop;
    std::unique_ptr<HostSession> m_session;
};

// A GoogleTest fixture whose tests share the desktop and a host with the
// add-in loaded; each test's SetUp() puts back what it needs.
class ToolboxTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Before the add-in starts, so that it joins the accessibility bus.
        ASSERT_TRUE(AccessibleTree::switchOn()) << "no accessibility bus";
        desktop = platform::makeX11Desktop();
        ASSERT_TRUE(desktop);
    }
    static void TearDownTestSuite()
    {
        session.reset();
        desktop.reset();
    }

    // A new host with the add-in loaded in place of the one before.
    static void startSession()
    {
        session.reset();
        session = startedSession();
        ASSERT_TRUE(session) << "no host with the add-in loaded";
    }

    // A new host when there is none or a test has ended it or the add-in.
    static void startSessionIfGone()
    {
        if (!session || !addInLoaded(*session))
            startSession();
    }

    // Add-Ins > The Zandle, chosen with the keyboard as a user would.
    static void chooseMenuItem()
    {
        ASSERT_TRUE(chooseZandleMenuItem(*desktop, *session)) << "no host window to choose from";
    }

    // The toolbox open, opened from the menu when it is not, and the tool
    // that a test before may have left running done.
    static void openToolbox()
    {
        if (toolboxWindow().isEmpty()) {
            chooseMenuItem();
            ASSERT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); }, flowBound()))
                << "no toolbox";
        }
        ASSERT_TRUE(waitUntil(toolboxIdle, flowBound())) << "a tool is still running";
    }

    // The host's main window; hidden ones too unless onlyVisible.
    static QString hostWindow(bool onlyVisible = true)
    {
        const QString caption = session->client().hostWindowCaption();
        if (onlyVisible)
            return windowsTitled(caption).value(0);
        return xdotool({QStringLiteral("search"), QStringLiteral("--name"),
                        QLatin1Char('^') + QRegularExpression::escape(caption) + QLatin1Char('$')})
            .section(QLatin1Char('\n'), 0, 0);
    }

    // Mapped again if a test left it hidden (--sync on a window already
    // shown would wait for a map that never comes).
    static void mapHostWindow()
    {
        const QString host = hostWindow(false);
        if (!host.isEmpty() && hostWindow().isEmpty())
            xdotool({QStringLiteral("windowmap"), QStringLiteral("--sync"), host});
    }

    // Everything sent to the host has been handled.
    static void hostSettles()
    {
        const auto host = desktop->findTopLevel(session->client().hostWindowCaption());
        if (host)
            desktop->waitProcessed(*host, flowBound());
    }

    // Waits for the message box titled "The Zandle says..." and answers it
    // with keys; true once it is gone.
    static bool answerBox(const char *keys)
    {
        const QString box = waitForWindow(zandleSays);
        if (box.isEmpty() || !desktop->activate(box.toULongLong(), flowBound()))
            return false;
        desktop->sendKeys(keys::parse(keys));
        return waitUntil([&] { return !windowsTitled(zandleSays).contains(box); }, flowBound());
    }

    // Clicks into the control of the window (its X window and its accessible
    // name), activates the window and types the keys; true once the window
    // has handled them.
    static bool typeInto(const QString &window, const QString &windowName, const QString &control,
                         const char *keys)
    {
        if (!clickControl(windowName, control))
            return false;
        if (!desktop->activate(window.toULongLong(), flowBound()))
            return false;
        desktop->sendKeys(keys::parse(keys));
        return desktop->waitProcessed(window.toULongLong(), flowBound());
    }

    // Clicks into the toolbox's search box and types there.
    static bool typeInSearchBox(const char *text)
    {
        const QString toolbox = toolboxHoldingExit();
        const auto box = placeInToolbox(QStringLiteral("Search"), flowBound(), toolboxButtonDepth);
        if (toolbox.isEmpty() || !box)
            return false;
        clickAt(box);
        if (!desktop->activate(toolbox.toULongLong(), flowBound()))
            return false;
        desktop->sendKeys(keys::parse(text));
        // The toolbox may not answer the round trip; what comes after the
        // keys (a click) reaches it after them all the same.
        desktop->waitProcessed(toolbox.toULongLong(), flowBound());
        return true;
    }

    static inline std::unique_ptr<HostSession> session;
    static inline std::unique_ptr<platform::Desktop> desktop;
};

} // namespace zandle::testing
