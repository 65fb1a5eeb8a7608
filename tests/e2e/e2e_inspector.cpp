// Whole flow: cmdShow switches the window inspector on, and its panel shows
// the handle, title and class of a window of the test's own under the
// pointer, with its owner as parent and ancestor; the second click ends it.
#include "toolboxflow.h"

#include <QApplication>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <utility>

namespace {

using namespace zandle::testing;

class InspectorFlow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(AccessibleTree::switchOn()) << "no accessibility bus";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        flow = new ToolboxFlow;
    }
    static void TearDownTestSuite()
    {
        delete flow;
        flow = nullptr;
        XCloseDisplay(display);
        display = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(flow->ready()) << "no host with an open toolbox"; }
    void TearDown() override
    {
        for (Window window : made)
            XDestroyWindow(display, window);
        XSync(display, False);
    }

    // A top-level with a title and a class, shown on the screen.
    Window topLevel(const char *title, const char *className, int x, int y, Window owner = None,
                    unsigned int width = 300, unsigned int height = 200)
    {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width,
                                                  height, 0, 0, WhitePixel(display, 0));
        made.push_back(window);
        XClassHint hint{const_cast<char *>("zandletest"), const_cast<char *>(className)};
        XSetClassHint(display, window, &hint);
        XStoreName(display, window, title);
        if (owner != None)
            XSetTransientForHint(display, window, owner);
        XMapRaised(display, window);
        XSync(display, False);
        EXPECT_TRUE(waitUntil([&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(display, window, &attributes) &&
                   attributes.map_state == IsViewable;
        }));
        return window;
    }

    // What the panel shows in a row ("W:Handle" and so on), read as a
    // screen reader reads the row's value; none while it is not shown.
    static std::optional<QString> value(const QString &row)
    {
        return flow->tree().description(QStringLiteral("The Zandle"),
                                        row + QLatin1String(" value"));
    }

    // Near the top left corner of the window.
    static void pointerInto(Window window)
    {
        XWarpPointer(display, None, window, 0, 0, 0, 0, 12, 12);
        XSync(display, False);
    }

    // The root's child that holds the window: a window manager's frame, or
    // the window itself without one.
    static Window rootChildOf(Window window)
    {
        Window current = window;
        for (;;) {
            Window root = None, parent = None;
            Window *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, current, &root, &parent, &children, &count))
                return None;
            if (children)
                XFree(children);
            if (parent == root || parent == None)
                return current;
            current = parent;
        }
    }

    // The pointer into the window, near one of its corners, where nothing
    // else covers it: a window manager may well have put an owned dialog
    // over its owner, and the toolbox stays above both. False when every
    // corner is covered.
    static bool pointerIntoUncovered(Window window)
    {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes))
            return false;
        const Window frame = rootChildOf(window);
        const int margin = 12;
        const int right = attributes.width - 1 - margin;
        const int bottom = attributes.height - 1 - margin;
        for (const auto &[x, y] : {std::pair{margin, margin}, std::pair{right, margin},
                                   std::pair{margin, bottom}, std::pair{right, bottom}}) {
            XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
            XSync(display, False);
            Window root = None, child = None;
            int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
            unsigned int mask = 0;
            if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY,
                              &windowX, &windowY, &mask) &&
                child == frame)
                return true;
        }
        return false;
    }

    static inline Display *display = nullptr;
    static inline ToolboxFlow *flow = nullptr;
    std::vector<Window> made;
};

TEST_F(InspectorFlow, ThePanelShowsTheWindowUnderThePointerAndItsOwner)
{
    const Window owner = topLevel("Inspector owner", "ZandleOwner", 250, 100);
    // Smaller than its owner: a window manager that centres it over the
    // owner leaves the owner's corners free.
    const Window dialog = topLevel("Inspector dialog", "ZandleDialog", 700, 450, owner, 200, 120);
    // The compact toolbox, found by its shape before the panel changes it.
    const QString toolbox = toolboxWindow();
    ASSERT_FALSE(toolbox.isEmpty());
    const int compactHeight = geometryOf(toolbox).height;
    ASSERT_TRUE(flow->click("cmdShow"));
    pointerInto(dialog);
    const QString handle = QString::number(dialog);
    ASSERT_TRUE(waitUntil([&] { return value(QStringLiteral("W:Handle")) == handle; },
                          std::chrono::milliseconds(waitBoundMs)))
        << value(QStringLiteral("W:Handle")).value_or(QStringLiteral("(no panel)")).toStdString()
        << " instead of " << handle.toStdString();
    EXPECT_EQ(value(QStringLiteral("W:Caption")), QStringLiteral("Inspector dialog"));
    EXPECT_EQ(value(QStringLiteral("W:Class")), QStringLiteral("ZandleDialog"));
    EXPECT_EQ(value(QStringLiteral("P:Handle")), QString::number(owner));
    EXPECT_EQ(value(QStringLiteral("P:Caption")), QStringLiteral("Inspector owner"));
    EXPECT_EQ(value(QStringLiteral("P:Class")), QStringLiteral("ZandleOwner"));
    EXPECT_EQ(value(QStringLiteral("A:Handle")), QString::number(owner));
    EXPECT_EQ(value(QStringLiteral("A:Class")), QStringLiteral("ZandleOwner"));

    // Onto a part of the owner that the dialog leaves free: a top-level
    // without an owner, so no parent and no ancestor.
    ASSERT_TRUE(pointerIntoUncovered(owner)) << "the owner is covered everywhere";
    const QString ownerHandle = QString::number(owner);
    ASSERT_TRUE(waitUntil([&] { return value(QStringLiteral("W:Handle")) == ownerHandle; },
                          std::chrono::milliseconds(waitBoundMs)))
        << value(QStringLiteral("W:Handle")).value_or(QStringLiteral("(no panel)")).toStdString()
        << " instead of " << ownerHandle.toStdString();
    EXPECT_EQ(value(QStringLiteral("W:Caption")), QStringLiteral("Inspector owner"));
    EXPECT_EQ(value(QStringLiteral("W:Class")), QStringLiteral("ZandleOwner"));
    EXPECT_EQ(value(QStringLiteral("P:Handle")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("P:Caption")), QString());
    EXPECT_EQ(value(QStringLiteral("A:Handle")), QStringLiteral("0"));

    // The second click switches the panel off: the toolbox is compact again.
    EXPECT_GT(geometryOf(toolbox).height, compactHeight);
    ASSERT_TRUE(flow->click("cmdShow"));
    EXPECT_TRUE(waitUntil([&] { return geometryOf(toolbox).height == compactHeight; },
                          std::chrono::milliseconds(waitBoundMs)));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
