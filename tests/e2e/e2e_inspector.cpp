// Whole flow: cmdShow switches the window inspector on, and its panel shows
// the handle, title and class of a window of the test's own under the
// pointer, with its owner as parent and ancestor; the second click ends it.
#include "toolboxflow.h"

#include <QApplication>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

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
    Window topLevel(const char *title, const char *className, int x, int y, Window owner = None)
    {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, 300,
                                                  200, 0, 0, WhitePixel(display, 0));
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

    // Near the top left corner, where a dialog placed over its owner's
    // middle leaves the owner free.
    static void pointerInto(Window window)
    {
        XWarpPointer(display, None, window, 0, 0, 0, 0, 12, 12);
        XSync(display, False);
    }

    static inline Display *display = nullptr;
    static inline ToolboxFlow *flow = nullptr;
    std::vector<Window> made;
};

TEST_F(InspectorFlow, ThePanelShowsTheWindowUnderThePointerAndItsOwner)
{
    const Window owner = topLevel("Inspector owner", "ZandleOwner", 250, 100);
    const Window dialog = topLevel("Inspector dialog", "ZandleDialog", 700, 450, owner);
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
