// The keystroke notation ("%(EP)", "^{HOME}", "{UP 500}") parsed into key events.
#pragma once

#include <string_view>
#include <variant>
#include <vector>

namespace zandle::keys {

// Keys that the notation names in braces, plus the three modifiers.
enum class NamedKey {
    Backspace, Break, CapsLock, Delete, Down, End, Enter, Escape, Help, Home, Insert, Left,
    NumLock, PageDown, PageUp, PrintScreen, Right, ScrollLock, Tab, Up,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16,
    Shift, Control, Alt,
};

// One step of a keystroke text.
//  - Press and Release: a key goes down or up. Characters typed while a
//    modifier is held arrive as the lower-case key (Alt+E, not Alt+Shift+E).
//  - Type: a character typed as it is; the sender picks the key and any
//    Shift it needs ("{%}", "a", "A").
struct KeyEvent
{
    enum class Action { Press, Release, Type };
    Action action;
    std::variant<NamedKey, char32_t> key;

    friend bool operator==(const KeyEvent &, const KeyEvent &) = default;
};

// Parses a keystroke text. "%" Alt, "^" Ctrl, "+" Shift apply to the next key
// or to a group in parentheses, held down across the group; "~" is Enter;
// "{NAME}" and "{NAME n}" name a key and repeat it n times; "{%}", "{^}",
// "{+}", "{~}", "{(}", "{)}", "{{}", "{}}" type the character itself.
// A malformed text raises VbError 5 (invalid procedure call).
std::vector<KeyEvent> parse(std::string_view text);

} // namespace zandle::keys
