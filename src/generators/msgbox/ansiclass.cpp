// The letters and digits of Windows-1252, from a table of the code page.
#include "ansiclass.h"

#include <array>

namespace zandle::generators {

namespace {

enum Class : unsigned char
{
    Other = 0,
    Letter = 1,
    Digit = 2
};

constexpr std::array<unsigned char, 256> makeTable()
{
    std::array<unsigned char, 256> table{};
    for (int c = '0'; c <= '9'; ++c)
        table[static_cast<unsigned>(c)] = Digit;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[static_cast<unsigned>(c)] = Letter;
    for (int c = 'a'; c <= 'z'; ++c)
        table[static_cast<unsigned>(c)] = Letter;
    // Š Œ Ž š œ ž Ÿ in the range 0x80 to 0x9F.
    for (unsigned c : {0x8Au, 0x8Cu, 0x8Eu, 0x9Au, 0x9Cu, 0x9Eu, 0x9Fu})
        table[c] = Letter;
    // ª µ º, then À to ÿ without × (0xD7) and ÷ (0xF7).
    for (unsigned c : {0xAAu, 0xB5u, 0xBAu})
        table[c] = Letter;
    for (unsigned c = 0xC0; c <= 0xFF; ++c)
        if (c != 0xD7 && c != 0xF7)
            table[c] = Letter;
    return table;
}

constexpr std::array<unsigned char, 256> classes = makeTable();

static_assert(classes['7'] == Digit && classes['x'] == Letter && classes[0xE9] == Letter &&
                  classes[0xD7] == Other && classes[0xB2] == Other && classes[' '] == Other,
              "the classes of a few Windows-1252 bytes");

} // namespace

bool isAnsiAlpha(unsigned char byte)
{
    return classes[byte] == Letter;
}

bool isAnsiAlphaNumeric(unsigned char byte)
{
    return classes[byte] != Other;
}

} // namespace zandle::generators
