// Which tool answers which toolbox button, and the check of the program's table of tools.
#pragma once

#include "toolboxbuttons.h"

#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zandle::shell {

class ToolContext;

// A tool behind a toolbox button. It is made once, when the program starts,
// with the context it works in, and its click() runs at each click of its
// button; a tool with a window of its own keeps the window here.
class Tool
{
public:
    virtual ~Tool() = default;
    virtual void click() = 0;
    // The add-in closes its windows (Exit, DisconnectAddIn): a tool closes
    // the windows of its own.
    virtual void closeWindows() {}
};

using ToolFactory = std::unique_ptr<Tool> (*)(ToolContext &);

template <typename T> std::unique_ptr<Tool> makeTool(ToolContext &context)
{
    return std::make_unique<T>(context);
}

// One row of the program's table of tools: the button and how its tool is made.
struct ToolRow
{
    ToolboxButton button;
    ToolFactory make;
};

// What is wrong with a table of tools, and in which row.
struct ToolTableFault
{
    enum class Kind
    {
        None,
        NoSuchButton,    // a value outside the eighteen buttons
        ButtonOfToolbox, // a button the toolbox answers itself (cmdShrink)
        ButtonTakenTwice
    };
    Kind kind = Kind::None;
    std::size_t row = 0;

    constexpr explicit operator bool() const { return kind != Kind::None; }
};

// Checks a table at build time (static_assert) and at start-up alike.
constexpr ToolTableFault checkToolTable(std::span<const ToolRow> rows)
{
    std::array<bool, toolboxButtonCount> taken{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ToolboxButton button = rows[i].button;
        if (!isToolboxButton(button))
            return {ToolTableFault::Kind::NoSuchButton, i};
        if (answeredByToolbox(button))
            return {ToolTableFault::Kind::ButtonOfToolbox, i};
        if (taken[indexOf(button)])
            return {ToolTableFault::Kind::ButtonTakenTwice, i};
        taken[indexOf(button)] = true;
    }
    return {};
}

// The fault in words, for the start-up failure.
QString describe(const ToolTableFault &fault, std::span<const ToolRow> rows);

// The handlers wired to the toolbox's buttons, keyed by the toolbox's own
// button identity. The toolbox's clicks are dispatched through it; a button
// with no handler is left to the caller ("not yet available"). One tool runs
// at a time: a handler waits on the host with events running, and a click
// that comes meanwhile, on its own button or on another, runs nothing; the
// toolbox then treats it as a busy panel does and only gives the focus to
// the running tool's button.
class ToolDispatch
{
public:
    using Handler = std::function<void()>;

    enum class Dispatched
    {
        Ran,
        NotWired,
        Refused // a handler was running already
    };

    // Checks the table, makes each tool with the context and wires it to its
    // button. Throws std::logic_error naming the fault for a table that
    // fails checkToolTable(), names a button already wired or makes no tool.
    void install(std::span<const ToolRow> rows, ToolContext &context);

    bool isWired(ToolboxButton button) const;

    // Runs the handler of the button unless one is running already.
    Dispatched dispatch(ToolboxButton button);
    // The button whose handler is running, if one is.
    std::optional<ToolboxButton> running() const { return m_running; }
    // Told true as a handler starts and false as it ends, however it ends.
    void setRunningChanged(std::function<void(bool)> changed)
    {
        m_runningChanged = std::move(changed);
    }

    // Lets every tool close its windows.
    void closeWindows() const;

private:
    std::array<Handler, toolboxButtonCount> m_handlers;
    std::vector<std::unique_ptr<Tool>> m_tools;
    std::optional<ToolboxButton> m_running;
    std::function<void(bool)> m_runningChanged;
};

} // namespace zandle::shell
