// Waiting on a condition while the program's own events run.
#pragma once

#include <chrono>
#include <functional>

namespace zandle::platform {

// Lets pending events run until the condition holds or the time is up; true
// when it holds. The program keeps serving its windows and the clipboard
// meanwhile.
bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout);

} // namespace zandle::platform
