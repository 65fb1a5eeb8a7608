// The tools behind the toolbox's buttons: one row a tool.
#include "tooltable.h"

#include "shell/shelltools.h"
#include "tools/datestamp/datestamp.h"
#include "libraries/browsers/browsers.h"
#include "libraries/snippets/snippettools.h"

#include <array>

namespace zandle::app {

namespace {

using shell::makeTool;
using shell::ToolboxButton;

constexpr std::array rows{
    shell::ToolRow{ToolboxButton::cmdTime, makeTool<tools::DateStamp>},
    shell::ToolRow{ToolboxButton::cmdOptions, makeTool<shell::OptionsTool>},
    shell::ToolRow{ToolboxButton::cmdExit, makeTool<libraries::SnippetExit>},
    shell::ToolRow{ToolboxButton::cmdCode, makeTool<libraries::SnippetBrowser>},
    shell::ToolRow{ToolboxButton::cmdDeclares, makeTool<libraries::DeclarationBrowser>},
    shell::ToolRow{ToolboxButton::cmdOntop, makeTool<libraries::ConstantBrowser>},
    shell::ToolRow{ToolboxButton::cmdTips, makeTool<libraries::StructureBrowser>},
    shell::ToolRow{ToolboxButton::cmdCut, makeTool<libraries::ClipCode>},
    shell::ToolRow{ToolboxButton::cmdPaste, makeTool<libraries::InsertTool>},
};

// A row naming a button twice, or cmdShrink, stops the build here.
static_assert(!shell::checkToolTable(rows), "the tool table names a button twice or wrongly");

} // namespace

std::span<const shell::ToolRow> toolTable()
{
    return rows;
}

} // namespace zandle::app
