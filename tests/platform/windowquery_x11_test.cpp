// The window inspector's X11 queries against real windows on a private X
// server, with and without a window manager (scripts/with-session.sh).
#include "platform/windowquery.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <functional>
#include <string>
#include <memory>

namespace {

using zandle::platform::WindowId;
using zandle::platform::WindowQuery;

// An unset variable reads as an empty string and so counts as no window manager.
bool withWindowManager()
{
    return qEnvironmentVariable("ZANDLE_TEST_WM") == QLatin1String("openbox");
}

// Makes real windows over one display connection that the whole suite shares, while the query and
// the list of made windows are new for each test. topLevel() and child() return only once the
// server shows the window, so that pointAt() can then move the pointer into it and wait for the
// query to agree.
class WindowQueryX11 : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }
    static void TearDownTestSuite()
    {
        XCloseDisplay(display);
        display = nullptr;
    }
    void SetUp() override
    {
        query = zandle::platform::makeX11WindowQuery();
        ASSERT_TRUE(query);
    }
    void TearDown() override
    {
        // Windows from child() are not in the list: the server destroys them together with their
        // top-level.
        for (Window window : made)
            XDestroyWindow(display, window);
        XSync(display, False);
    }

    static Atom atom(const char *name) { return XInternAtom(display, name, False); }

    // Polls the server until the condition holds, 30 s at most.
    static bool eventually(const std::function<bool()> &condition)
    {
        QElapsedTimer timer;
        timer.start();
        // The condition is tried before any waiting, so one that already holds costs nothing.
        while (!condition()) {
            if (timer.elapsed() > 30000)
                return false;
            XSync(display, False);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    static bool viewable(Window window)
    {
        XWindowAttributes attributes{};
        // IsViewable also needs every ancestor to be mapped, so a window inside a frame that is
        // still unmapped does not count yet.
        return XGetWindowAttributes(display, window, &attributes) &&
               attributes.map_state == IsViewable;
    }

    // A window manager puts WM_STATE on the windows it manages, so its presence shows that the
    // manager has taken the window over. Asking for zero bytes is enough: the type is reported
    // anyway, and stays None when the property does not exist.
    static bool hasWmState(Window window)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        XGetWindowProperty(display, window, atom("WM_STATE"), 0, 0, False, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        if (data)
            XFree(data);
        return type != None;
    }

    // A top-level with a title and a class, shown and, under a window
    // manager, managed before it is given back.
    Window topLevel(const char *title, const char *className, int x, int y, Window owner = None,
                    bool overrideRedirect = false)
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = overrideRedirect ? True : False;
        attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
        const Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, 300, 200, 0,
                                            CopyFromParent, InputOutput, CopyFromParent,
                                            CWOverrideRedirect | CWBackPixel, &attributes);
        made.push_back(window);
        XClassHint hint{const_cast<char *>("instance"), const_cast<char *>(className)};
        XSetClassHint(display, window, &hint);
        // The length counts bytes, not characters: "ü" adds two.
        XChangeProperty(display, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(title),
                        static_cast<int>(std::strlen(title)));
        // Set before mapping, so that a window manager finds the owner when it first handles the
        // window.
        if (owner != None)
            XSetTransientForHint(display, window, owner);
        XMapWindow(display, window);
        EXPECT_TRUE(eventually([&] {
            // A window manager leaves override-redirect windows alone, so they never get WM_STATE;
            // waiting for it would run into the time limit.
            return viewable(window) &&
                   (overrideRedirect || !withWindowManager() || hasWmState(window));
        }));
        return window;
    }

    Window child(Window parent, int x, int y)
    {
        const Window window = XCreateSimpleWindow(display, parent, x, y, 50, 40, 0, 0, 0);
        XMapWindow(display, window);
        EXPECT_TRUE(eventually([&] { return viewable(window); }));
        return window;
    }

    // The pointer at a place inside the window; true once the query sees
    // that window there.
    bool pointAt(Window window, int x, int y, WindowId expected)
    {
        // The place is relative to the window, wherever a manager has put it. The expected window
        // is passed separately because the two differ over a title bar: the pointer is on the
        // frame, but the answer is the framed window.
        XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
        XSync(display, False);
        return eventually([&] { return query->windowAtPointer() == expected; });
    }

    static inline Display *display = nullptr;
    std::unique_ptr<WindowQuery> query;
    std::vector<Window> made;
};

TEST_F(WindowQueryX11, AChildWindowUnderThePointerHasItsTopLevelAsParent)
{
    const Window top = topLevel("Inspector target \xC3\xBC", "ZandleTarget", 100, 100);
    const Window inner = child(top, 20, 30);
    // The child covers 20 to 69 across and 30 to 69 down in its parent, so this is (25, 35) there.
    // The later point (250, 150) lies outside the child but within the 300 by 200 top-level.
    ASSERT_TRUE(pointAt(inner, 5, 5, inner)) << query->windowAtPointer();
    EXPECT_EQ(query->parentOf(inner), top);
    EXPECT_EQ(query->parentOf(top), 0u);
    EXPECT_EQ(query->classNameOf(top), QStringLiteral("ZandleTarget"));
    EXPECT_EQ(query->textOf(top), QStringLiteral("Inspector target ü"));
    EXPECT_EQ(query->classNameOf(inner), QString());
    EXPECT_EQ(query->textOf(inner), QString());
    // Elsewhere in the top-level it is the top-level itself.
    EXPECT_TRUE(pointAt(top, 250, 150, top)) << query->windowAtPointer();
}

// Both windows are created under the root, so the window tree does not link them; the
// transient-for hint alone names the owner.
TEST_F(WindowQueryX11, AnOwnedWindowHasItsOwnerAsParent)
{
    const Window owner = topLevel("Owner", "ZandleOwner", 100, 100);
    const Window dialog = topLevel("Owned dialog", "ZandleDialog", 500, 400, owner);
    ASSERT_TRUE(pointAt(dialog, 100, 100, dialog)) << query->windowAtPointer();
    EXPECT_EQ(query->parentOf(dialog), owner);
    EXPECT_EQ(query->parentOf(owner), 0u);
    EXPECT_EQ(query->textOf(dialog), QStringLiteral("Owned dialog"));
}

TEST_F(WindowQueryX11, APopUpMenuIsItsOwnWindowOwnedByTheWindowItBelongsTo)
{
    const Window owner = topLevel("Menu owner", "ZandleOwner", 100, 100);
    const Window menu = topLevel("", "ZandleMenu", 700, 600, owner, true);
    ASSERT_TRUE(pointAt(menu, 10, 10, menu)) << query->windowAtPointer();
    EXPECT_EQ(query->parentOf(menu), owner);
    EXPECT_EQ(query->classNameOf(menu), QStringLiteral("ZandleMenu"));
}

TEST_F(WindowQueryX11, TheTitleBarOfAManagedWindowBelongsToTheWindow)
{
    const Window top = topLevel("Framed", "ZandleFramed", 200, 200);
    // The window was put at 200 to 499 across and 200 to 399 down, so (1200, 1000) is well clear
    // of it.
    if (!withWindowManager()) {
        // Without a manager there is no frame: beside the window is the root.
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 1200, 1000);
        XSync(display, False);
        EXPECT_TRUE(
            eventually([&] { return query->windowAtPointer() == DefaultRootWindow(display); }));
        EXPECT_EQ(query->parentOf(DefaultRootWindow(display)), 0u);
        return;
    }
    Window root = None, frame = top, parent = None;
    Window *children = nullptr;
    unsigned int count = 0;
    // The frame is the root's child that holds the window.
    while (XQueryTree(display, frame, &root, &parent, &children, &count) && parent != root) {
        if (children)
            XFree(children);
        frame = parent;
    }
    if (children)
        XFree(children);
    ASSERT_NE(frame, top) << "the window manager gave the window no frame";
    int x = 0, y = 0;
    Window ignored = None;
    // Gives the window's top left corner in frame coordinates, so y is the height of what lies
    // above it. With y = 20 the pointer goes to 10, in the middle of the bar, and x + 150 is
    // halfway along the 300 wide window.
    XTranslateCoordinates(display, top, frame, 0, 0, &x, &y, &ignored);
    ASSERT_GT(y, 2) << "no title bar above the window";
    ASSERT_TRUE(pointAt(frame, x + 150, y / 2, top)) << query->windowAtPointer();
    // The frame means nothing to the programmer: no parent.
    EXPECT_EQ(query->parentOf(top), 0u);
}

TEST_F(WindowQueryX11, AWindowThatIsGoneHasNoParentClassOrText)
{
    const Window top = topLevel("Short-lived", "ZandleGone", 100, 100);
    // TearDown() must not destroy this window again: Xlib's default error handler ends the program
    // on a bad window id.
    made.clear();
    XDestroyWindow(display, top);
    XSync(display, False);
    EXPECT_EQ(query->parentOf(top), 0u);
    EXPECT_EQ(query->classNameOf(top), QString());
    EXPECT_EQ(query->textOf(top), QString());
    EXPECT_EQ(query->parentOf(0), 0u);
}

struct LongTitle
{
    const char *name;
    const char *property; // the title is set on this property alone
    const char *type;
    const char *unit; // repeated to make a title of some megabytes
};

// The parameter interface is added on its own because the base fixture already derives from
// ::testing::Test.
class WindowQueryLongTitle : public WindowQueryX11, public ::testing::WithParamInterface<LongTitle>
{
};

// A title of megabytes is read only as far as the inspector shows it: what
// comes back is its start, cut between characters, and no longer than the
// bounded read can hold.
TEST_P(WindowQueryLongTitle, OnlyTheStartOfAVeryLongTitleIsRead)
{
    const LongTitle &row = GetParam();
    const Window top = topLevel("", "ZandleLongTitle", 120, 120);
    // topLevel() has set an empty _NET_WM_NAME; it is removed so that the row's property is the
    // only one of the two names the test sets.
    XDeleteProperty(display, top, atom("_NET_WM_NAME"));
    std::string title;
    // Whole units are added until 4 MiB is reached, so the title itself never ends inside a
    // character: the 9-byte unit is repeated 466034 times, for 4194306 bytes.
    while (title.size() < (std::size_t{4} << 20))
        title += row.unit;
    XChangeProperty(display, top, atom(row.property), atom(row.type), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(title.data()),
                    static_cast<int>(title.size()));
    XSync(display, False);

    const QString text = query->textOf(top);
    // Only a start to compare with. 4096 bytes may end inside a character, but that lies far
    // beyond the 256 bytes the text may have.
    const QString whole = std::strcmp(row.type, "STRING") == 0
                              ? QString::fromLatin1(title.data(), 4096)
                              : QString::fromUtf8(title.data(), 4096);
    EXPECT_GE(text.size(), zandle::platform::shownTextLength);
    EXPECT_TRUE(whole.startsWith(text)) << qPrintable(text);
    // Decoding a character that was cut in two would leave this mark at the end.
    EXPECT_FALSE(text.contains(QChar(QChar::ReplacementCharacter)));
    EXPECT_LE(text.toUtf8().size(), 256) << "more of the title was read than is shown";
}

// The second row's unit has characters of 3, 2 and 4 bytes. A cut at 256 bytes, which is 28 units
// and 4 bytes, would fall between the two bytes of "ü". In the Latin-1 row "ü" is a single byte on
// the server but two in the UTF-8 size checked above.
INSTANTIATE_TEST_SUITE_P(
    Titles, WindowQueryLongTitle,
    ::testing::Values(LongTitle{"NetWmNameAscii", "_NET_WM_NAME", "UTF8_STRING", "Caption "},
                      LongTitle{"NetWmNameCutInsideACharacter", "_NET_WM_NAME", "UTF8_STRING",
                                "\xE2\x82\xAC\xC3\xBC\xF0\x9F\x98\x80"},
                      LongTitle{"WmNameLatin1", "WM_NAME", "STRING", "Caption \xFC "},
                      LongTitle{"WmNameUtf8", "WM_NAME", "UTF8_STRING", "\xC3\xBC\xE2\x82\xAC"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace

int main(int argc, char **argv)
{
    // Has to outlive the test run, as eventually() handles the application's events while it
    // waits.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
