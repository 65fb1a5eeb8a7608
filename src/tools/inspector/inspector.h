// The window inspector: the handle, text and class of the window under the
// pointer, its parent and its topmost ancestor, in the toolbox's panel.
#pragma once

#include "shell/tooldispatch.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace zandle::platform {
class WindowQuery;
}

namespace zandle::shell {
class ToolContext;
}

namespace zandle::tools {

// The tool behind cmdShow. A click switches the toolbox's inspector panel
// on or off through the panel protocol; while it is on, a timer reads the
// window under the pointer and fills the nine values, until the panel is
// switched off or the toolbox is closed. The toolbox owns the panel and its
// flags; the values themselves are inspectWindowUnderPointer()'s.
class Inspector : public QObject, public shell::Tool
{
public:
    // About forty updates a second: the values follow the pointer without
    // keeping a processor busy.
    static constexpr std::chrono::milliseconds interval{25};

    // The X server's windows, queried through a connection of its own that
    // is opened at the first update, not when the program starts.
    explicit Inspector(shell::ToolContext &context);
    Inspector(shell::ToolContext &context, std::unique_ptr<platform::WindowQuery> windows,
              std::chrono::milliseconds every = interval);
    ~Inspector() override;

    void click() override;

    bool isFollowing() const { return m_timer.isActive(); }

    // One update of the values, as the timer makes it.
    void update();

private:
    platform::WindowQuery &windows();

    shell::ToolContext &m_context;
    std::unique_ptr<platform::WindowQuery> m_windows; // null until the first update
    QTimer m_timer;
    bool m_updating = false;
};

} // namespace zandle::tools
