// The system beep.
#pragma once

namespace zandle::platform {

// Sounds the display's bell, as the platform's beep does; nothing where
// there is no display.
void beep();

} // namespace zandle::platform
