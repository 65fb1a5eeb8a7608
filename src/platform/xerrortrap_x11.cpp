// Scoped recording of X errors for our own displays.
#include "xerrortrap_x11.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zandle::platform {

namespace {

// Errors counted per display of ours. Everything here runs on the GUI thread.
// Never destroyed, so that a connection closed by a static destructor can
// still take itself off the list.
std::vector<std::pair<Display *, unsigned long>> &watched()
{
    static auto *displays = new std::vector<std::pair<Display *, unsigned long>>;
    return *displays;
}

int g_depth = 0;
XErrorHandler g_previous = nullptr;

std::pair<Display *, unsigned long> *entryFor(Display *display)
{
    auto &all = watched();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [display](const auto &entry) { return entry.first == display; });
    return it == all.end() ? nullptr : &*it;
}

int recordError(Display *display, XErrorEvent *event)
{
    if (auto *entry = entryFor(display)) {
        ++entry->second;
        return 0;
    }
    return g_previous ? g_previous(display, event) : 0;
}

unsigned long errorCount(Display *display)
{
    const auto *entry = entryFor(display);
    return entry ? entry->second : 0;
}

} // namespace

XErrorTrap::XErrorTrap(Display *display) : m_display(display)
{
    if (g_depth++ == 0) {
        // Errors of requests made before the trap belong to whoever made them.
        XSync(m_display, False);
        g_previous = XSetErrorHandler(recordError);
    }
    m_baseline = errorCount(m_display);
}

XErrorTrap::~XErrorTrap()
{
    XSync(m_display, False);
    if (--g_depth == 0) {
        XSetErrorHandler(g_previous);
        g_previous = nullptr;
    }
}

void XErrorTrap::clear()
{
    XSync(m_display, False);
    m_baseline = errorCount(m_display);
}

bool XErrorTrap::failed()
{
    XSync(m_display, False);
    return errorCount(m_display) != m_baseline;
}

void XErrorTrap::watch(Display *display)
{
    if (!entryFor(display))
        watched().emplace_back(display, 0);
}

void XErrorTrap::unwatch(Display *display)
{
    auto &all = watched();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [display](const auto &entry) { return entry.first == display; }),
              all.end());
}

} // namespace zandle::platform
