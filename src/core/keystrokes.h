// The keystroke notation ("%(EP)", "^{HOME}", "{UP 500}") parsed into key events.
#pragma once

#include <cstddef>
#include <string_view>
#include <variant>
#include <vector>

namespace zandle::keys {

// Keys that the notation names in braces, plus the three modifiers.
enum class NamedKey
{
    Backspace,
    Break,
    CapsLock,
    Delete,
    Down,
    End,
    Enter,
    Escape,
    Help,
    Home,
    Insert,
    Left,
    NumLock,
    PageDown,
    PageUp,
    PrintScreen,
    Right,
    ScrollLock,
    Tab,
    Up,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    F16,
    Shift,
    Control,
    Alt,
};

// One step of a keystroke text.
//  - Press and Release: a key goes down or up. Characters typed while a
//    modifier is held arrive as the lower-case key (Alt+E, not Alt+Shift+E).
//  - Type: a character typed as it is; the sender picks the key and any
//    Shift it needs ("{%}", "a", "A").
struct KeyEvent
{
    enum class Action
    {
        Press,
        Release,
        Type
    };
    Action action;
    std::variant<NamedKey, char32_t> key;

    friend bool operator==(const KeyEvent &, const KeyEvent &) = default;
};

// The largest repeat count of "{NAME n}".
inline constexpr int maxRepeat = 10000;
// The most events one text may make; a longer list is refused rather than
// built, so that a mistyped text cannot flood the receiving window.
inline constexpr std::size_t maxEvents = 100000;

// Parses a keystroke text (UTF-8). "%" Alt, "^" Ctrl, "+" Shift apply to the
// next key or to a group in parentheses, held down across the group (Press
// before it, Release after it, nested modifiers released in reverse order; a
// modifier already held is not pressed again); "~" is Enter; "{NAME}" and
// "{NAME n}" name a key (any case) or one character and repeat it n times
// (0 to maxRepeat, after exactly one blank); "{%}", "{^}", "{+}", "{~}",
// "{(}", "{)}", "{{}", "{}}" type the character itself.
// A malformed text (unbalanced braces or parentheses, an empty group or
// braces, an unknown key name, a bad count, a modifier with nothing to apply
// to, invalid UTF-8, more than maxEvents events) raises VbError 5 (invalid
// procedure call). The empty text gives no events.
std::vector<KeyEvent> parse(std::string_view text);

} // namespace zandle::keys
