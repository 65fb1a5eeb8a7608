// The tools behind the toolbox's buttons: one row a tool.
#include "tooltable.h"

#include "shell/shelltools.h"
#include "tools/datestamp/datestamp.h"
#include "generators/msgbox/msgboxtool.h"

#include <array>

namespace zandle::app {

namespace {

using shell::makeTool;
using shell::ToolboxButton;

constexpr std::array rows{
    shell::ToolRow{ToolboxButton::cmdTime, makeTool<tools::DateStamp>},
    shell::ToolRow{ToolboxButton::cmdOptions, makeTool<shell::OptionsTool>},
    shell::ToolRow{ToolboxButton::cmdExit, makeTool<shell::ExitTool>},
    shell::ToolRow{ToolboxButton::cmdMessage, makeTool<generators::MessageBoxTool>},
};

// A row naming a button twice, or cmdShrink, stops the build here.
static_assert(!shell::checkToolTable(rows), "the tool table names a button twice or wrongly");

} // namespace

std::span<const shell::ToolRow> toolTable()
{
    return rows;
}

} // namespace zandle::app
