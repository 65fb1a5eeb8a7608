// The toolbox's eighteen buttons and its five panel buttons, as tables.
#pragma once

#include "panelflags.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace zandle::shell {

// The identity of a toolbox button: the top row left to right, then the
// bottom row left to right. The toolbox's table below and the program's
// table of tools are both keyed by it.
enum class ToolboxButton
{
    cmdAbout,
    cmdMessage,
    cmdDeclares,
    cmdCode,
    cmdSubPrint,
    cmdDialog,
    cmdDesc,
    cmdXOR,
    cmdTime,
    cmdShrink,
    cmdCut,
    cmdPaste,
    cmdHelp,
    cmdOntop,
    cmdShow,
    cmdTips,
    cmdOptions,
    cmdExit
};

inline constexpr std::size_t toolboxButtonCount = 18;

constexpr std::size_t indexOf(ToolboxButton button)
{
    return static_cast<std::size_t>(button);
}

// False for a value outside the eighteen (one made by a cast).
constexpr bool isToolboxButton(ToolboxButton button)
{
    return indexOf(button) < toolboxButtonCount;
}

struct ToolboxButtonRow
{
    ToolboxButton id;
    const char *name; // the control name
    const char *tag;  // the tooltip text
    int helpTopic;    // opened by a right press
};

inline constexpr std::array<ToolboxButtonRow, toolboxButtonCount> toolboxButtons{{
    {ToolboxButton::cmdAbout, "cmdAbout", "About Box Zandle", 10},
    {ToolboxButton::cmdMessage, "cmdMessage", "Message Box Zandle", 20},
    {ToolboxButton::cmdDeclares, "cmdDeclares", "32-bit API Zandle", 30},
    {ToolboxButton::cmdCode, "cmdCode", "Code Zandle", 40},
    {ToolboxButton::cmdSubPrint, "cmdSubPrint", "Print subroutine", 50},
    {ToolboxButton::cmdDialog, "cmdDialog", "Common Dialog Zandle", 60},
    {ToolboxButton::cmdDesc, "cmdDesc", "Commment Header Zandle", 70},
    {ToolboxButton::cmdXOR, "cmdXOR", "Comment Zandle", 80},
    {ToolboxButton::cmdTime, "cmdTime", "Date Zandle", 90},
    {ToolboxButton::cmdShrink, "cmdShrink", "Shrink toolbox", 100},
    {ToolboxButton::cmdCut, "cmdCut", "Clip Code", 110},
    {ToolboxButton::cmdPaste, "cmdPaste", "Insert Code etc", 120},
    {ToolboxButton::cmdHelp, "cmdHelp", "Auto Indent Zandle", 130},
    {ToolboxButton::cmdOntop, "cmdOntop", "Constants Zandle", 140},
    {ToolboxButton::cmdShow, "cmdShow", "Window Zandle", 150},
    {ToolboxButton::cmdTips, "cmdTips", "Data Structures Zandle", 160},
    {ToolboxButton::cmdOptions, "cmdOptions", "Set options", 170},
    {ToolboxButton::cmdExit, "cmdExit", "Exit", 180},
}};

constexpr bool rowsInEnumOrder()
{
    for (std::size_t i = 0; i < toolboxButtons.size(); ++i) {
        if (indexOf(toolboxButtons[i].id) != i)
            return false;
    }
    return true;
}
static_assert(rowsInEnumOrder(), "the button table follows the order of ToolboxButton");

constexpr const ToolboxButtonRow &toolboxButton(ToolboxButton button)
{
    return toolboxButtons[indexOf(button)];
}

// The button of a control name, if the toolbox has one of that name.
std::optional<ToolboxButton> toolboxButtonNamed(std::string_view controlName);

// The buttons whose click the toolbox answers itself rather than a tool:
// cmdShrink (shrinking is part of the toolbox).
constexpr bool answeredByToolbox(ToolboxButton button)
{
    return button == ToolboxButton::cmdShrink;
}

// The place text of a button's click handler: " ocurred in the cmdX event".
QString placeTextOf(ToolboxButton button);

struct PanelButton
{
    Panel panel;
    ToolboxButton button;
    int openPicture;   // number of the Picture box shown while the panel is open
    int closedPicture; // and while it is closed
    const char *list;  // the list it shows; null for the inspector
};

const PanelButton &panelButton(Panel panel);

// The panel a button opens and closes, if it is a panel button.
std::optional<Panel> panelOf(ToolboxButton button);

} // namespace zandle::shell
