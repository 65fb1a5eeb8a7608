// The comment header generator: the window that writes a framed comment block.
#pragma once

#include "shell/tooldispatch.h"

#include <QPointer>

namespace zandle::shell {
class ToolContext;
}

namespace zandle::tools {

class frmStdComments;

// The tool behind cmdDesc: opens frmStdComments for the host whose caption
// it reads now, or brings forward the one already open with what was typed
// in it. The window does the rest.
class CommentHeader : public shell::Tool
{
public:
    explicit CommentHeader(shell::ToolContext &context) : m_context(context) {}
    ~CommentHeader() override;

    void click() override;
    void closeWindows() override;

    // The window while it is open, else null.
    frmStdComments *window() const;

private:
    shell::ToolContext &m_context;
    QPointer<frmStdComments> m_window;
};

} // namespace zandle::tools
