// The add-in's name for the toolkit, its version and its command-line answers.
#pragma once

#include <optional>

namespace zandle::app {

// Names the application "zandle" with its version and icon for the toolkit.
// It sets no display name: the toolkit would add that to every window title,
// and each window bears exactly its own caption.
void nameApplication();

// Answers -h or --help with the usage and -v or --version with the version,
// on standard output, and gives the exit code. Nothing for any other command
// line, which the program then handles itself. Needs no display and no bus,
// and is to be asked before either is opened.
std::optional<int> answerInformationRequest(int argc, char *argv[]);

} // namespace zandle::app
