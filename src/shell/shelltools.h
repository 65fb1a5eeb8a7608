// The tools of the shell's own buttons: the options window and Exit.
#pragma once

#include "toolcontext.h"
#include "tooldispatch.h"

namespace zandle::shell {

// cmdOptions: the options window.
class OptionsTool : public Tool
{
public:
    explicit OptionsTool(ToolContext &context) : m_context(context) {}
    void click() override { m_context.toolbox().openOptions(); }

private:
    ToolContext &m_context;
};

// cmdExit: closes the toolbox and the add-in's windows.
class ExitTool : public Tool
{
public:
    explicit ExitTool(ToolContext &context) : m_context(context) {}
    void click() override { m_context.toolbox().closeToolbox(); }

private:
    ToolContext &m_context;
};

} // namespace zandle::shell
