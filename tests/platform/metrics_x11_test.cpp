// Screen twips, frame sizes and topmost windows on a private X server, with
// or without a window manager (run by scripts/with-session.sh).
#include "platform/metrics.h"

#include "platform/desktop.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>
#include "support/waitbound.h"

using zandle::SystemMetrics;

namespace {

// Upper bound for the polling waits; each returns as soon as its condition holds.
constexpr int patienceMs = 30000;

// When setTopmost is called in the life of a window.
enum Order
{
    OnScreen,
    JustShown,
    NeverShown,
    Hidden,
    // Hidden and shown with no event handling in between, so the request comes while both changes
    // are still under way.
    Reshown
};

bool windowManagerExpected()
{
    // An unset variable reads as empty, which differs from "none", so a window manager is expected
    // by default.
    return qgetenv("ZANDLE_TEST_WM") != "none";
}

// Our own look at the server, independent of the code under test.
class XView
{
public:
    // This connection is separate from Qt's, so a change requested through Qt may not be visible
    // here at once. That is why the tests poll most of what they read through it.
    XView() : m_display(XOpenDisplay(nullptr)) {}
    ~XView()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    // A copy would close the same connection a second time.
    XView(const XView &) = delete;
    XView &operator=(const XView &) = delete;

    Display *display() const { return m_display; }
    Window root() const { return XDefaultRootWindow(m_display); }

    // Gives an empty list when the property is absent, has another type or is not made of 32-bit
    // items, so callers can check the size alone.
    std::vector<unsigned long> property(Window window, const char *name, Atom type)
    {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        std::vector<unsigned long> items;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0, 1024,
                               False, type, &actual, &format, &count, &after, &data) == Success &&
            data && format == 32) {
            // Xlib hands out 32-bit items as an array of longs, even where a long has 64 bits;
            // reading them as 32-bit integers would give wrong values there.
            const auto *values = reinterpret_cast<const unsigned long *>(data);
            items.assign(values, values + count);
        }
        // Freed whenever Xlib allocated it, including when the format was not the one wanted.
        if (data)
            XFree(data);
        return items;
    }

    bool hasState(Window window, const char *state)
    {
        const auto states = property(window, "_NET_WM_STATE", XA_ATOM);
        return std::find(states.begin(), states.end(), XInternAtom(m_display, state, False)) !=
               states.end();
    }

    // The root's child that holds the window (its frame under a manager).
    Window topOf(Window window)
    {
        // Climbs parent by parent until the parent is the root. For a client inside a frame, the
        // first round moves to the frame and the second returns it; without a manager the first
        // round returns the window itself.
        for (;;) {
            Window root = None;
            Window parent = None;
            Window *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
                return None;
            // The query allocates the list of children even though only the parent is of interest.
            if (children)
                XFree(children);
            if (parent == root)
                return window;
            window = parent;
        }
    }

    QRect geometry(Window window)
    {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(m_display, window, &a))
            return {};
        int x = 0;
        int y = 0;
        Window child = None;
        // The position in the attributes is relative to the parent, which under a manager is not
        // the root, so the window's origin is translated to root coordinates.
        XTranslateCoordinates(m_display, window, root(), 0, 0, &x, &y, &child);
        // X leaves the border out of the width and height: 216 wide with a border of 1 gives 218.
        return {x, y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
    }

    bool viewable(Window window)
    {
        XWindowAttributes a{};
        // Viewable is stricter than mapped: every ancestor must be mapped too, so a client in an
        // unmapped frame does not count.
        return XGetWindowAttributes(m_display, window, &a) && a.map_state == IsViewable;
    }

    // The root's children, bottom of the stack first.
    std::vector<Window> stack()
    {
        Window rootReturn = None;
        Window parent = None;
        Window *children = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        if (XQueryTree(m_display, root(), &rootReturn, &parent, &children, &count) && children) {
            result.assign(children, children + count);
            XFree(children);
        }
        return result;
    }

    // True when the window's top-level lies above the other's.
    bool above(Window window, Window other)
    {
        const auto order = stack();
        // Under a manager the root's children include frames rather than the clients inside them,
        // so both windows are first replaced by their top-level ancestors.
        const auto a = std::find(order.begin(), order.end(), topOf(window));
        const auto b = std::find(order.begin(), order.end(), topOf(other));
        // A later position in the list means higher in the stack. If either window can't be found,
        // the answer is false, and a polling caller simply tries again.
        return a != order.end() && b != order.end() && a > b;
    }

private:
    Display *m_display;
};

std::unique_ptr<QWidget> window(const QString &title, const QRect &geometry)
{
    auto w = std::make_unique<QWidget>();
    w->setWindowTitle(title);
    w->setGeometry(geometry);
    return w;
}

Window xid(const QWidget &w)
{
    // Asking for winId() creates the native window if there is none yet, so calling this early
    // would change what the never-shown case tests.
    return static_cast<Window>(w.winId());
}

} // namespace

class MetricsX11Test : public QObject
{
    Q_OBJECT

private:
    XView m_x;

private slots:
    // A failure here keeps the other tests from running, so they can use the connection without
    // checking it.
    void initTestCase() { QVERIFY(m_x.display()); }

    void screenIsMeasuredFromLogicalDpi()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const auto twips = zandle::platform::screenTwips();
        // An inch has 1440 twips: at 96 dots per inch a pixel is 15 twips, and 15 * 96 = 1440.
        QCOMPARE(twips.twipsPerPixelX * screen->logicalDotsPerInchX(), 1440.0);
        QCOMPARE(twips.twipsPerPixelY * screen->logicalDotsPerInchY(), 1440.0);
        // The private server's screen is 1280 by 1024 pixels.
        QCOMPARE(twips.width, 1280 * twips.twipsPerPixelX);
        QCOMPARE(twips.height, 1024 * twips.twipsPerPixelY);
    }

    // The layouts size a window as client + caption - border + 2 frames high
    // and client + 2 frames wide: that must be the real frame of a fixed-size
    // window, whether asked about the window itself or in general.
    void frameSizesFitTheRealFrame()
    {
        auto w = window(QStringLiteral("Framed"), {200, 200, 216, 48});
        w->setFixedSize(216, 48);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get(), zandle::testing::waitBoundMs));
        // With no manager nothing draws a frame that could be measured, so the values of a
        // default-constructed SystemMetrics are expected, with and without a window.
        if (!windowManagerExpected()) {
            const SystemMetrics defaults;
            for (const SystemMetrics m :
                 {zandle::platform::systemMetrics(w.get()), zandle::platform::systemMetrics()}) {
                QCOMPARE(m.captionHeight, defaults.captionHeight);
                QCOMPARE(m.borderWidth, defaults.borderWidth);
                QCOMPARE(m.borderHeight, defaults.borderHeight);
                QCOMPARE(m.frameWidth, defaults.frameWidth);
                QCOMPARE(m.frameHeight, defaults.frameHeight);
            }
            return;
        }
        // Wait until the manager has framed it.
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Both conditions are needed: the extents can be announced separately from the
                // moment the window is put into its frame, and topOf returns the window itself
                // until then.
                return m_x.property(xid(*w), "_NET_FRAME_EXTENTS", XA_CARDINAL).size() == 4 &&
                       m_x.topOf(xid(*w)) != xid(*w);
            },
            patienceMs));
        const QRect client = m_x.geometry(xid(*w));
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The extents are left, right, top and bottom. With a client 48 high, a top of 20
                // and a bottom of 4, the wait ends once the frame measures 72, so no half-finished
                // layout is compared below.
                const auto e = m_x.property(xid(*w), "_NET_FRAME_EXTENTS", XA_CARDINAL);
                const QRect frame = m_x.geometry(m_x.topOf(xid(*w)));
                return e.size() == 4 && frame.height() == client.height() + int(e[2] + e[3]);
            },
            patienceMs));
        const QRect frame = m_x.geometry(m_x.topOf(xid(*w)));
        for (const SystemMetrics m :
             {zandle::platform::systemMetrics(w.get()), zandle::platform::systemMetrics()}) {
            qInfo("caption %d, border %d x %d, frame %d x %d", m.captionHeight, m.borderWidth,
                  m.borderHeight, m.frameWidth, m.frameHeight);
            QVERIFY(m.captionHeight > m.frameHeight);
            // With a caption of 23, a border of 1 and a frame of 4, the frame has to be 23 - 1 + 8
            // = 30 higher than the client.
            QCOMPARE(frame.height() - client.height(),
                     m.captionHeight - m.borderHeight + 2 * m.frameHeight);
            QCOMPARE(frame.width() - client.width(), 2 * m.frameWidth);
        }
    }

    // Whenever it is asked for, the window ends up above the others (under
    // a window manager even above one activated later), the same native
    // window, visible, in its place.
    void topmostKeepsPlaceAndWindow_data()
    {
        QTest::addColumn<int>("order");
        QTest::addRow("shown_and_on_screen") << int(OnScreen);
        QTest::addRow("just_shown") << int(JustShown);
        QTest::addRow("never_shown") << int(NeverShown);
        QTest::addRow("shown_then_hidden") << int(Hidden);
        QTest::addRow("hidden_and_shown_again_at_once") << int(Reshown);
    }

    void topmostKeepsPlaceAndWindow()
    {
        QFETCH(int, order);
        auto cover = window(QStringLiteral("Cover"), {150, 150, 300, 200});
        cover->show();
        QVERIFY(QTest::qWaitForWindowExposed(cover.get(), zandle::testing::waitBoundMs));
        auto w = window(QStringLiteral("Topmost"), {100, 120, 300, 200});
        std::optional<Window> native;
        // Returns the result instead of verifying it, because QVERIFY inside the lambda would
        // leave only the lambda and not the test.
        const auto showAndWait = [&] {
            w->show();
            return QTest::qWaitForWindowExposed(w.get(), zandle::testing::waitBoundMs);
        };
        // Only a window that was already on screen has its id recorded; the other two orders skip
        // the comparison with it further down.
        if (order != NeverShown && order != JustShown) {
            QVERIFY(showAndWait());
            native = xid(*w);
        }
        // Stays invalid except in the OnScreen case, which is the only one where the place is
        // compared afterwards.
        QRect placed;
        QRect onScreen;
        switch (order) {
        case OnScreen:
            // The later window may already be on top, so the cover is raised and seen above it
            // first. Otherwise the check could pass without setTopmost doing anything.
            cover->raise();
            QVERIFY(QTest::qWaitFor([&] { return m_x.above(xid(*cover), xid(*w)); }, patienceMs));
            placed = w->geometry();
            // The place is noted both as Qt reports it and as the server does, since the two could
            // drift apart.
            onScreen = m_x.geometry(xid(*w));
            zandle::platform::setTopmost(w.get());
            QVERIFY(w->isVisible());
            break;
        case JustShown:
            w->show();
            // No events are handled between the two calls, so the request is made before the
            // window is known to be on screen.
            zandle::platform::setTopmost(w.get());
            QVERIFY(QTest::qWaitForWindowExposed(w.get(), zandle::testing::waitBoundMs));
            break;
        case NeverShown:
            // The request comes before the first show and has to last until then.
            zandle::platform::setTopmost(w.get());
            QVERIFY(showAndWait());
            break;
        case Hidden:
            w->hide();
            // Waits until the server has really unmapped the window, so this case does not turn
            // into the Reshown one.
            QVERIFY(QTest::qWaitFor([&] { return !m_x.viewable(xid(*w)); }, patienceMs));
            zandle::platform::setTopmost(w.get());
            // Asking for topmost must not bring a hidden window onto the screen.
            QVERIFY(!w->isVisible());
            QVERIFY(showAndWait());
            break;
        case Reshown:
            w->hide();
            w->show();
            zandle::platform::setTopmost(w.get());
            QVERIFY(QTest::qWaitForWindowExposed(w.get(), zandle::testing::waitBoundMs));
            break;
        }
        if (native)
            QCOMPARE(xid(*w), *native); // not re-created
        QVERIFY(QTest::qWaitFor([&] { return m_x.viewable(xid(*w)); }, patienceMs));
        // Polled, as restacking reaches the server, and possibly a manager, only after setTopmost
        // has returned.
        QVERIFY(QTest::qWaitFor([&] { return m_x.above(xid(*w), xid(*cover)); }, patienceMs));
        if (placed.isValid()) {
            QCOMPARE(w->geometry(), placed);
            QCOMPARE(m_x.geometry(xid(*w)), onScreen);
        }
        if (windowManagerExpected()) {
            QVERIFY(QTest::qWaitFor([&] { return m_x.hasState(xid(*w), "_NET_WM_STATE_ABOVE"); },
                                    patienceMs));
            // Activating the other window does not bring it above a topmost one.
            auto desktop = zandle::platform::makeX11Desktop();
            QVERIFY(desktop);
            QVERIFY(desktop->activate(xid(*cover), std::chrono::milliseconds(patienceMs)));
            // Looked at once rather than polled: a poll would also pass if the cover had been on
            // top for a moment.
            QVERIFY(m_x.above(xid(*w), xid(*cover)));
        }
    }

    // Has nothing to compare; it passes if the call returns without crashing.
    void nullWindowIsIgnored() { zandle::platform::setTopmost(nullptr); }
};

QTEST_MAIN(MetricsX11Test)
#include "metrics_x11_test.moc"
