// Which handler answers which toolbox button.
#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace zandle::shell {

// The toolbox knows its buttons, not the tools behind them: the program wires
// a handler to a button's control name here, and the toolbox's clicks are
// dispatched through it. A later wiring of the same name replaces the
// earlier one.
class ToolDispatch
{
public:
    using Handler = std::function<void()>;

    void wire(const QString &controlName, Handler handler);
    bool isWired(const QString &controlName) const;

    // Runs the handler; false when none is wired to the name.
    bool dispatch(const QString &controlName) const;

private:
    QHash<QString, Handler> m_handlers;
};

} // namespace zandle::shell
