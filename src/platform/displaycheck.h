// Whether the display that the toolkit is to use can be opened, asked before
// the toolkit opens it (the toolkit ends the program when it cannot).
#pragma once

#include <optional>
#include <string>

namespace zandle::platform {

// Why the X display that the toolkit would open for this command line and
// environment cannot be opened, as a sentence for the error output; nothing
// when it can, or when the toolkit is to use no X display (another platform
// is asked for, or a Wayland session leaves the choice to the toolkit).
std::optional<std::string> displayProblem(int argc, char *argv[]);

} // namespace zandle::platform
