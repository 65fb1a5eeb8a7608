// The toolbox's buttons: names, tooltips, help topics and panel pictures.
#include "toolboxbuttons.h"

namespace zandle::shell {

const std::array<ToolboxButton, 18> &toolboxButtons()
{
    static const std::array<ToolboxButton, 18> buttons{{
        {"cmdAbout", "About Box Zandle", 10},
        {"cmdMessage", "Message Box Zandle", 20},
        {"cmdDeclares", "32-bit API Zandle", 30},
        {"cmdCode", "Code Zandle", 40},
        {"cmdSubPrint", "Print subroutine", 50},
        {"cmdDialog", "Common Dialog Zandle", 60},
        {"cmdDesc", "Commment Header Zandle", 70},
        {"cmdXOR", "Comment Zandle", 80},
        {"cmdTime", "Date Zandle", 90},
        {"cmdShrink", "Shrink toolbox", 100},
        {"cmdCut", "Clip Code", 110},
        {"cmdPaste", "Insert Code etc", 120},
        {"cmdHelp", "Auto Indent Zandle", 130},
        {"cmdOntop", "Constants Zandle", 140},
        {"cmdShow", "Window Zandle", 150},
        {"cmdTips", "Data Structures Zandle", 160},
        {"cmdOptions", "Set options", 170},
        {"cmdExit", "Exit", 180},
    }};
    return buttons;
}

const PanelButton &panelButton(Panel panel)
{
    static const std::array<PanelButton, 5> panels{{
        {Panel::Snippets, "cmdCode", 3, 8, "List1"},
        {Panel::ApiList, "cmdDeclares", 1, 6, "List2"},
        {Panel::Constants, "cmdOntop", 2, 7, "List3"},
        {Panel::Types, "cmdTips", 4, 9, "List4"},
        {Panel::Inspector, "cmdShow", 5, 10, nullptr},
    }};
    return panels[static_cast<std::size_t>(panel)];
}

} // namespace zandle::shell
