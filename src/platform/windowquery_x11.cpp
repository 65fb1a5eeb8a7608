// The window inspector's questions answered by the X server.
#include "windowquery.h"

#include "xconnection_x11.h"

#include <vector>

namespace zandle::platform {

namespace {

// Deeper nesting than this is no real window tree.
constexpr int deepestNesting = 64;

// What is read of a title: 256 bytes hold more than the characters that
// textOf() promises, at most three bytes of UTF-8 for each UTF-16 unit.
constexpr long textLongs = (3 * (shownTextLength + 1) + 3) / 4;

class X11WindowQuery : public WindowQuery
{
public:
    explicit X11WindowQuery(std::unique_ptr<XConnection> connection)
        : m_x(std::move(connection)),
          m_transientFor(XInternAtom(m_x->display(), "WM_TRANSIENT_FOR", False))
    {
    }

    WindowId windowAtPointer() override
    {
        Display *display = m_x->display();
        XErrorTrap trap(display);
        // From the root down to the deepest window under the pointer.
        std::vector<Window> chain{m_x->root()};
        while (static_cast<int>(chain.size()) < deepestNesting) {
            Window root = None;
            Window child = None;
            int rootX = 0, rootY = 0, x = 0, y = 0;
            unsigned int mask = 0;
            if (!XQueryPointer(display, chain.back(), &root, &child, &rootX, &rootY, &x, &y, &mask))
                return chain.size() == 1 ? 0 : chain.back(); // on another screen
            if (child == None)
                break;
            chain.push_back(child);
        }
        if (trap.failed()) // a window went away on the way down
            return 0;
        if (chain.size() == 1)
            return chain.front();
        // A child window of a top-level client, or the client itself.
        const Window deepest = chain.back();
        if (m_x->topLevelClientOf(deepest) != None)
            return deepest;
        // The pointer is on a window manager's frame (its title bar, its
        // borders): that belongs to the client inside it.
        const Window rootChild = chain[1];
        if (const Window client = m_x->findClient(rootChild); client != None)
            return client;
        // A window of no client: an override-redirect pop-up, or the
        // manager's own.
        return deepest;
    }

    WindowId parentOf(WindowId id) override
    {
        const auto window = static_cast<Window>(id);
        if (window == None || window == m_x->root())
            return 0;
        XErrorTrap trap(m_x->display());
        Window parent = None;
        std::vector<Window> children;
        if (!m_x->queryTree(window, parent, children))
            return 0;
        // A top-level: under a window manager the one that carries WM_STATE
        // (its X parent is only the manager's frame), else a child of the
        // root. Its parent is its owner.
        if (parent == m_x->root() || m_x->hasProperty(window, m_x->atoms().wmState))
            return owner(window);
        return parent;
    }

    QString classNameOf(WindowId id) override
    {
        if (id == 0)
            return {};
        XErrorTrap trap(m_x->display());
        XClassHint hint{};
        if (!XGetClassHint(m_x->display(), static_cast<Window>(id), &hint))
            return {};
        QString name = hint.res_class ? QString::fromLocal8Bit(hint.res_class) : QString();
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
        return name;
    }

    QString textOf(WindowId id) override
    {
        if (id == 0)
            return {};
        return m_x->title(static_cast<Window>(id), textLongs);
    }

private:
    WindowId owner(Window window)
    {
        const auto owner = m_x->property32(window, m_transientFor, XA_WINDOW);
        if (!owner || owner->empty())
            return 0;
        const Window found = static_cast<Window>(owner->front());
        // An owner that is gone, or the root (a group's), is no window.
        if (found == None || found == m_x->root() || !m_x->exists(found))
            return 0;
        return found;
    }

    std::unique_ptr<XConnection> m_x;
    Atom m_transientFor;
};

} // namespace

std::unique_ptr<WindowQuery> makeX11WindowQuery()
{
    auto connection = XConnection::open();
    if (!connection)
        return nullptr;
    return std::make_unique<X11WindowQuery>(std::move(connection));
}

} // namespace zandle::platform
