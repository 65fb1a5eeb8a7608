// The handlers wired to the toolbox's buttons.
#include "tooldispatch.h"

namespace zandle::shell {

void ToolDispatch::wire(const QString &controlName, Handler handler)
{
    if (handler)
        m_handlers.insert(controlName, std::move(handler));
    else
        m_handlers.remove(controlName);
}

bool ToolDispatch::isWired(const QString &controlName) const
{
    return m_handlers.contains(controlName);
}

bool ToolDispatch::dispatch(const QString &controlName) const
{
    const auto it = m_handlers.constFind(controlName);
    if (it == m_handlers.constEnd())
        return false;
    // A copy, so a handler that rewires its own button runs to its end.
    const Handler handler = it.value();
    handler();
    return true;
}

} // namespace zandle::shell
