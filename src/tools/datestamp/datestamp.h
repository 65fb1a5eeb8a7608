// The date stamp: the date and time typed at the caret of the code window.
#pragma once

#include "shell/tooldispatch.h"

namespace zandle::shell {
class ToolContext;
}

namespace zandle::tools {

// The tool behind cmdTime: asks, then puts the stamp on the clipboard and
// pastes it into the host's code window. Without a host window the stamp
// stays on the clipboard and a notice says so. The text itself is
// dateStamp()'s.
class DateStamp : public shell::Tool
{
public:
    explicit DateStamp(shell::ToolContext &context) : m_context(context) {}

    void click() override;

private:
    shell::ToolContext &m_context;
};

} // namespace zandle::tools
