// The comment toggler: the selected lines switched between code and comment.
#pragma once

#include "shell/tooldispatch.h"

namespace zandle::shell {
class ToolContext;
}

namespace zandle::tools {

// The tool behind cmdXOR: copies exactly what the programmer selected in
// the host's code window, toggles each of its lines and pastes the result
// over the selection, the caret then at the start of the line. An empty
// selection gets its message and nothing is pasted. The text itself is
// toggleComments()'s.
class CommentToggler : public shell::Tool
{
public:
    explicit CommentToggler(shell::ToolContext &context) : m_context(context) {}

    void click() override;

private:
    shell::ToolContext &m_context;
};

} // namespace zandle::tools
