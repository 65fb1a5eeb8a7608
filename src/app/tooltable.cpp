// The tools behind the toolbox's buttons: one row a tool.
#include "tooltable.h"

#include "generators/about/aboutbox.h"
#include "generators/dialogs/chain/dialogchaintool.h"
#include "generators/msgbox/msgboxtool.h"
#include "libraries/browsers/browsers.h"
#include "libraries/snippets/snippettools.h"
#include "shell/shelltools.h"
#include "tools/codeprinter/codeprinter.h"
#include "tools/commentheader/commentheader.h"
#include "tools/commenttoggler/commenttoggler.h"
#include "tools/datestamp/datestamp.h"
#include "tools/indenter/indenter.h"
#include "tools/inspector/inspector.h"

#include <array>

namespace zandle::app {

namespace {

using shell::makeTool;
using shell::ToolboxButton;

// Pairs each toolbox button with the function template instance that makes its tool. The rows are
// compile-time constants, so the check below can reject a bad table before the program runs, and
// AddIn hands them to the start-up object's tools together with the shared tool context. Some
// button names do not tell what the button starts: cmdHelp makes the indenter, cmdOntop the
// constant browser and cmdTips the structure browser, so go by the row when changing one. The
// array's size follows from its rows, so a new tool needs only a new row and its header.
constexpr std::array rows{
    shell::ToolRow{ToolboxButton::cmdAbout, makeTool<generators::about::AboutBox>},
    shell::ToolRow{ToolboxButton::cmdMessage, makeTool<generators::MessageBoxTool>},
    shell::ToolRow{ToolboxButton::cmdDeclares, makeTool<libraries::DeclarationBrowser>},
    shell::ToolRow{ToolboxButton::cmdCode, makeTool<libraries::SnippetBrowser>},
    shell::ToolRow{ToolboxButton::cmdSubPrint, makeTool<tools::CodePrinter>},
    shell::ToolRow{ToolboxButton::cmdDialog, makeTool<generators::dialogs::DialogChainTool>},
    shell::ToolRow{ToolboxButton::cmdDesc, makeTool<tools::CommentHeader>},
    shell::ToolRow{ToolboxButton::cmdXOR, makeTool<tools::CommentToggler>},
    shell::ToolRow{ToolboxButton::cmdTime, makeTool<tools::DateStamp>},
    shell::ToolRow{ToolboxButton::cmdCut, makeTool<libraries::ClipCode>},
    shell::ToolRow{ToolboxButton::cmdPaste, makeTool<libraries::InsertTool>},
    shell::ToolRow{ToolboxButton::cmdHelp, makeTool<tools::AutoIndenter>},
    shell::ToolRow{ToolboxButton::cmdOntop, makeTool<libraries::ConstantBrowser>},
    shell::ToolRow{ToolboxButton::cmdShow, makeTool<tools::Inspector>},
    shell::ToolRow{ToolboxButton::cmdTips, makeTool<libraries::StructureBrowser>},
    shell::ToolRow{ToolboxButton::cmdOptions, makeTool<shell::OptionsTool>},
    shell::ToolRow{ToolboxButton::cmdExit, makeTool<libraries::SnippetExit>},
};

// A row naming a button twice, or cmdShrink, stops the build here.
static_assert(!shell::checkToolTable(rows), "the tool table names a button twice or wrongly");

} // namespace

std::span<const shell::ToolRow> toolTable()
{
    // The span refers to the array without copying it. That stays valid for the whole run because
    // the array has static storage; a table built inside this function would be gone on return.
    return rows;
}

} // namespace zandle::app
