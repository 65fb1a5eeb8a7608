// The auto indenter: the procedure in the code window indented again.
#pragma once

#include "shell/tooldispatch.h"

namespace zandle::shell {
class ToolContext;
}

namespace zandle::tools {

// The tool behind cmdHelp: copies the whole text of the host's code window,
// indents it with the Settings indent width and pastes it back over the
// selection that the copy made. An empty code window or a standalone CR gets
// its message and nothing is pasted. The text itself is autoIndent()'s.
class AutoIndenter : public shell::Tool
{
public:
    explicit AutoIndenter(shell::ToolContext &context) : m_context(context) {}

    void click() override;

private:
    shell::ToolContext &m_context;
};

} // namespace zandle::tools
