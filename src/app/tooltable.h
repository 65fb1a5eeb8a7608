// The table that ties each toolbox button to its tool.
#pragma once

#include "shell/tooldispatch.h"

#include <span>

namespace zandle::app {

// Every tool of the program, one row each. A button with no row says that
// its tool is not yet available.
std::span<const shell::ToolRow> toolTable();

} // namespace zandle::app
