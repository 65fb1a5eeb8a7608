// How much text one call over the session bus may carry, for the host and the add-in alike.
#pragma once

#include <cstdint>

namespace zandle::bus {

// The longest code text a call may carry (a code window's whole text), in
// UTF-16 characters: far above any real module, which holds a few hundred
// kilobytes at the most, and far below the size at which one message takes
// seconds to move and to take apart. At most 12 MB of UTF-8 on the bus.
inline constexpr std::int64_t maxCodeChars = 4 * 1024 * 1024;

// The longest of every other text a call may carry: names, captions, class
// names, paths and property values. A caption or path is a line; 64 Ki
// characters hold the longest a text box takes, with room to spare.
inline constexpr std::int64_t maxNameChars = 64 * 1024;

// The D-Bus error with which a call carrying a longer text is refused.
inline constexpr const char *limitsExceededError = "org.freedesktop.DBus.Error.LimitsExceeded";

} // namespace zandle::bus
