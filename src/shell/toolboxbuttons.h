// The toolbox's eighteen buttons and its five panel buttons, as tables.
#pragma once

#include "panelflags.h"

#include <array>

namespace zandle::shell {

struct ToolboxButton
{
    const char *name; // the control name
    const char *tag;  // the tooltip text
    int helpTopic;    // opened by a right press
};

// The top row left to right, then the bottom row left to right.
const std::array<ToolboxButton, 18> &toolboxButtons();

struct PanelButton
{
    Panel panel;
    const char *button;
    int openPicture;   // number of the Picture box shown while the panel is open
    int closedPicture; // and while it is closed
    const char *list;  // the list it shows; null for the inspector
};

const PanelButton &panelButton(Panel panel);

} // namespace zandle::shell
