// The keystroke notation: what each text presses, releases and types.
#include "core/keystrokes.h"

#include "core/vberror.h"

#include "support/vberrorcheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zandle::keys {

// Readable failures: "Press Alt", "Type 'a'".
void PrintTo(const KeyEvent &event, std::ostream *out)
{
    // The value of the action is the index, so the order here must follow the order of the
    // enumerators in KeyEvent::Action.
    static const char *const actions[] = {"Press", "Release", "Type"};
    *out << actions[static_cast<int>(event.action)] << ' ';
    // The key holds either a named key or a character, and get_if gives null for the character,
    // which is then printed as its code point in hexadecimal.
    if (const auto *key = std::get_if<NamedKey>(&event.key))
        *out << "key#" << static_cast<int>(*key);
    else
        *out << "U+" << std::hex << static_cast<unsigned>(std::get<char32_t>(event.key))
             << std::dec;
}

namespace {

using Events = std::vector<KeyEvent>;
using Key = std::variant<NamedKey, char32_t>;

KeyEvent press(Key key)
{
    return {KeyEvent::Action::Press, key};
}
KeyEvent release(Key key)
{
    return {KeyEvent::Action::Release, key};
}
// Unlike press and release it takes only a character: typing stands for the character itself, with
// its case, and has no release to match.
KeyEvent type(char32_t c)
{
    return {KeyEvent::Action::Type, c};
}

// Each repeat is a full press and release, so tap(NamedKey::Up, 500) gives 1000 events, and a
// count of zero gives none.
Events tap(Key key, int times = 1)
{
    Events events;
    for (int i = 0; i < times; ++i) {
        events.push_back(press(key));
        events.push_back(release(key));
    }
    return events;
}

// Puts the parts one after another without adding events, so the order of the arguments is the
// order of the keystrokes.
Events join(std::initializer_list<Events> parts)
{
    Events all;
    for (const Events &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Keys held around the events: Press each, the events, Release in reverse.
Events holding(std::initializer_list<NamedKey> modifiers, const Events &inner)
{
    Events all;
    for (const NamedKey m : modifiers)
        all.push_back(press(m));
    all.insert(all.end(), inner.begin(), inner.end());
    // The last key pressed is the first released: for Ctrl and Shift the events are press Ctrl,
    // press Shift, the inner events, release Shift, release Ctrl.
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        all.push_back(release(*it));
    return all;
}

struct Parsed
{
    const char *name;
    // Taken as UTF-8: the two bytes C3 A9 stand for the one character U+00E9.
    std::string text;
    Events events;
};

class ParseText : public ::testing::TestWithParam<Parsed>
{
};

// The lists are compared in full, so a missing release, an extra press or a changed order fails,
// not just a wrong key.
TEST_P(ParseText, GivesTheEvents)
{
    EXPECT_EQ(parse(GetParam().text), GetParam().events);
}

// Short names for the held keys keep the rows below readable. In the notation % stands for Alt, ^
// for Control and + for Shift.
constexpr auto Alt = NamedKey::Alt;
constexpr auto Ctrl = NamedKey::Control;
constexpr auto Shift = NamedKey::Shift;

// The texts the tools send to the host, then the rest of the notation.
INSTANTIATE_TEST_SUITE_P(
    Notation, ParseText,
    ::testing::Values(
        Parsed{"edit_paste", "%(EP)", holding({Alt}, join({tap(U'e'), tap(U'p')}))},
        Parsed{"edit_paste_then_home", "%(EP){HOME}",
               join({holding({Alt}, join({tap(U'e'), tap(U'p')})), tap(NamedKey::Home)})},
        Parsed{"edit_copy", "%(EC)", holding({Alt}, join({tap(U'e'), tap(U'c')}))},
        Parsed{"ctrl_home", "^{HOME}", holding({Ctrl}, tap(NamedKey::Home))},
        Parsed{"ctrl_shift_end_grouped", "^(+{END})", holding({Ctrl, Shift}, tap(NamedKey::End))},
        Parsed{"ctrl_shift_end_chained", "^+{END}", holding({Ctrl, Shift}, tap(NamedKey::End))},
        Parsed{"home", "{HOME}", tap(NamedKey::Home)},
        Parsed{"home_then_up_500", "{HOME}{UP 500}",
               join({tap(NamedKey::Home), tap(NamedKey::Up, 500)})},
        Parsed{"empty_text", "", {}},
        Parsed{
            "plain_characters_keep_case", "aB 1", {type(U'a'), type(U'B'), type(U' '), type(U'1')}},
        Parsed{"tilde_is_enter", "a~", join({{type(U'a')}, tap(NamedKey::Enter)})},
        Parsed{"modifier_takes_only_the_next_key", "+ab",
               join({holding({Shift}, tap(U'a')), {type(U'b')}})},
        Parsed{"held_characters_are_lower_case", "%E^F",
               join({holding({Alt}, tap(U'e')), holding({Ctrl}, tap(U'f'))})},
        Parsed{"group_without_modifier_types", "(ab)", {type(U'a'), type(U'b')}},
        Parsed{"nested_groups_hold_the_outer_key", "%(E(P)C)",
               holding({Alt}, join({tap(U'e'), tap(U'p'), tap(U'c')}))},
        Parsed{"held_key_not_pressed_twice", "+(+a)", holding({Shift}, tap(U'a'))},
        Parsed{"group_ends_the_hold", "+(a)b", join({holding({Shift}, tap(U'a')), {type(U'b')}})},
        Parsed{"braced_literals_type",
               "{%}{^}{+}{~}{(}{)}{{}{}}",
               {type(U'%'), type(U'^'), type(U'+'), type(U'~'), type(U'('), type(U')'), type(U'{'),
                type(U'}')}},
        Parsed{
            "braced_character_repeats",
            "{x 3}{{ 2}{} 2}",
            {type(U'x'), type(U'x'), type(U'x'), type(U'{'), type(U'{'), type(U'}'), type(U'}')}},
        Parsed{"braced_blank", "{ }", {type(U' ')}},
        Parsed{"held_repeat", "+{X 2}", holding({Shift}, tap(U'x', 2))},
        Parsed{"names_ignore_case", "{home}{Up}{eNd}",
               join({tap(NamedKey::Home), tap(NamedKey::Up), tap(NamedKey::End)})},
        Parsed{"backspace_names", "{BACKSPACE}{BS}{BKSP}", tap(NamedKey::Backspace, 3)},
        Parsed{"short_names", "{DEL}{INS}{ESC}{PGDN}{PGUP}{PRTSC}",
               join({tap(NamedKey::Delete), tap(NamedKey::Insert), tap(NamedKey::Escape),
                     tap(NamedKey::PageDown), tap(NamedKey::PageUp), tap(NamedKey::PrintScreen)})},
        Parsed{"long_names",
               "{DELETE}{INSERT}{ENTER}{TAB}{BREAK}{CAPSLOCK}{NUMLOCK}{SCROLLLOCK}{HELP}",
               join({tap(NamedKey::Delete), tap(NamedKey::Insert), tap(NamedKey::Enter),
                     tap(NamedKey::Tab), tap(NamedKey::Break), tap(NamedKey::CapsLock),
                     tap(NamedKey::NumLock), tap(NamedKey::ScrollLock), tap(NamedKey::Help)})},
        Parsed{"arrows", "{LEFT}{RIGHT}{UP}{DOWN}",
               join({tap(NamedKey::Left), tap(NamedKey::Right), tap(NamedKey::Up),
                     tap(NamedKey::Down)})},
        Parsed{"function_keys", "{F1}{F10}{f16}",
               join({tap(NamedKey::F1), tap(NamedKey::F10), tap(NamedKey::F16)})},
        Parsed{"count_zero_presses_nothing", "{UP 0}a", {type(U'a')}},
        Parsed{"count_leading_zeros", "{TAB 002}", tap(NamedKey::Tab, 2)},
        Parsed{"all_three_modifiers", "+^%{F4}", holding({Shift, Ctrl, Alt}, tap(NamedKey::F4))},
        Parsed{"non_ascii_typed", "\xC3\xA9", {type(U'\u00E9')}},
        Parsed{"non_ascii_held_lower_case", "%\xC3\x89", holding({Alt}, tap(U'\u00E9'))}),
    [](const auto &row) { return std::string(row.param.name); });

// No position or message is given for a fault, since each of these texts must end in the same
// error.
struct Malformed
{
    const char *name;
    std::string text;
};

class MalformedText : public ::testing::TestWithParam<Malformed>
{
};

// The error replaces the whole result: in "a}" the valid character before the fault gives no
// events to the caller.
TEST_P(MalformedText, IsInvalidProcedureCall)
{
    EXPECT_VB_ERROR(parse(GetParam().text), err::invalidProcedureCall);
}

// A count has one blank before it, only digits and a limit of 10000, so 10001 is refused, and the
// long row of digits must be refused too rather than wrap around to a small number. In the last
// rows C3 lacks its second byte, C0 AF is an overlong form of the slash, and ED A0 80 encodes a
// surrogate, none of which is valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Errors, MalformedText,
    ::testing::Values(
        Malformed{"open_brace_alone", "{"}, Malformed{"close_brace_alone", "a}"},
        Malformed{"unclosed_name", "{HOME"}, Malformed{"empty_braces", "{}"},
        Malformed{"empty_braces_before_more", "{}{HOME}"}, Malformed{"open_group", "%(EP"},
        Malformed{"close_without_group", "EP)"}, Malformed{"empty_group", "()"},
        Malformed{"modifier_on_empty_group", "%()"}, Malformed{"modifier_at_end", "a+"},
        Malformed{"modifiers_at_end", "^+"}, Malformed{"modifier_before_close", "(a+)"},
        Malformed{"unknown_name", "{HOMER}"}, Malformed{"f0", "{F0}"}, Malformed{"f17", "{F17}"},
        Malformed{"count_two_blanks", "{UP  5}"}, Malformed{"count_trailing_blank", "{UP 5 }"},
        Malformed{"count_missing", "{UP }"}, Malformed{"count_negative", "{UP -1}"},
        Malformed{"count_not_digits", "{UP 5x}"}, Malformed{"count_over_cap", "{UP 10001}"},
        Malformed{"count_overflowing", "{UP 99999999999999999999999}"},
        Malformed{"unclosed_count", "{UP 500"}, Malformed{"invalid_byte", "a\xFF"},
        Malformed{"truncated_sequence", "\xC3"}, Malformed{"overlong_sequence", "\xC0\xAF"},
        Malformed{"surrogate_sequence", "\xED\xA0\x80"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ParseLimits, CountCapAndEventCap)
{
    // The largest count allowed: 10000 repeats, each a press and a release, make 20000 events.
    EXPECT_EQ(parse("{UP 10000}").size(), 20000u);

    std::string full;
    // Five times 20000 events make 100000, which is exactly maxEvents. The limit itself is still
    // accepted.
    for (int i = 0; i < 5; ++i)
        full += "{UP 10000}";
    EXPECT_EQ(parse(full).size(), maxEvents);
    // One typed character adds a single event and so crosses the limit. The cap holds for the text
    // as a whole, though each count in it is within its own.
    EXPECT_THROW(parse(full + "a"), VbError);
}

// A parser that called itself for each bracket or modifier would need 200000 nested calls here, so
// this guards the way it keeps track of open groups and held keys.
TEST(ParseLimits, DeepNestingDoesNotExhaustTheStack)
{
    const std::string deep = std::string(200000, '(') + "a" + std::string(200000, ')');
    // Groups without a modifier add no events of their own, so the character is typed, not pressed
    // and released.
    EXPECT_EQ(parse(deep), Events{type(U'a')});
    const std::string chained = std::string(200000, '+') + "a";
    // Shift is already held after the first plus sign, so the others add nothing. Were each one
    // pressed and released, the 400000 events would go over the limit tested above.
    EXPECT_EQ(parse(chained), holding({Shift}, tap(U'a')));
}

} // namespace
} // namespace zandle::keys
