// The tools wired to the toolbox's buttons.
#include "tooldispatch.h"

#include <stdexcept>

namespace zandle::shell {

// Rejects a faulty tool table at start-up, then turns each row into a tool and a handler that
// clicks it. Both arrays are indexed through the button, and dispatch() lets one handler run at a
// time by keeping its button in m_running. install() has to come before dispatch(), since a button
// without a handler is only reported as not wired.
QString describe(const ToolTableFault &fault, std::span<const ToolRow> rows)
{
    if (!fault)
        return {};
    const QString row = QString::number(fault.row + 1);
    // A lambda, so that the name is looked up only in the cases that use it: for NoSuchButton the
    // value lies outside the toolbox's buttons and has no entry to read.
    const auto button = [&] { return QLatin1String(toolboxButton(rows[fault.row].button).name); };
    switch (fault.kind) {
    case ToolTableFault::Kind::NoSuchButton:
        return QStringLiteral("row %1 of the tool table names a button the toolbox does not have")
            .arg(row);
    case ToolTableFault::Kind::ButtonOfToolbox:
        return QStringLiteral(
                   "row %1 of the tool table claims %2, which the toolbox answers itself")
            .arg(row, button());
    case ToolTableFault::Kind::ButtonTakenTwice:
        return QStringLiteral("row %1 of the tool table claims %2 a second time")
            .arg(row, button());
    case ToolTableFault::Kind::None:
        break;
    }
    return {};
}

void ToolDispatch::install(std::span<const ToolRow> rows, ToolContext &context)
{
    if (const ToolTableFault fault = checkToolTable(rows))
        throw std::logic_error(describe(fault, rows).toStdString());
    // A pass of its own before any tool is made, so a table that clashes with an earlier install()
    // throws with nothing of it wired.
    for (const ToolRow &row : rows) {
        if (m_handlers[indexOf(row.button)])
            throw std::logic_error(QStringLiteral("%1 has a tool already")
                                       .arg(QLatin1String(toolboxButton(row.button).name))
                                       .toStdString());
    }
    for (const ToolRow &row : rows) {
        Tool *tool = row.make ? m_tools.emplace_back(row.make(context)).get() : nullptr;
        if (!tool)
            throw std::logic_error(QStringLiteral("the tool for %1 was not made")
                                       .arg(QLatin1String(toolboxButton(row.button).name))
                                       .toStdString());
        // The raw pointer stays good as m_tools grows: the vector moves its unique_ptrs, not the
        // tools they own.
        m_handlers[indexOf(row.button)] = [tool] { tool->click(); };
    }
}

bool ToolDispatch::isWired(ToolboxButton button) const
{
    return isToolboxButton(button) && static_cast<bool>(m_handlers[indexOf(button)]);
}

ToolDispatch::Dispatched ToolDispatch::dispatch(ToolboxButton button)
{
    // Tested before m_running, so an unwired button gives NotWired even while a tool runs.
    if (!isWired(button))
        return Dispatched::NotWired;
    if (m_running)
        return Dispatched::Refused;
    // A copy, so that the handler runs to its end whatever happens meanwhile.
    const Handler handler = m_handlers[indexOf(button)];
    // Set before the callback, which can then already ask running() for the button.
    m_running = button;
    if (m_runningChanged)
        m_runningChanged(true);
    // A destructor does this so that a handler that throws also frees the toolbox; m_running is
    // emptied before the callback is told false.
    struct Ended
    {
        ToolDispatch &dispatch;
        ~Ended()
        {
            dispatch.m_running.reset();
            if (dispatch.m_runningChanged)
                dispatch.m_runningChanged(false);
        }
    } ended{*this};
    handler();
    return Dispatched::Ran;
}

void ToolDispatch::closeWindows() const
{
    for (const auto &tool : m_tools)
        tool->closeWindows();
}

} // namespace zandle::shell
