// Windows-1252 bytes to and from text.
#include "core/ansi.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable failures: the text and its UTF-16 units.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << "\" (";
    // std::hex stays set on the stream, so std::dec follows each unit to keep later numbers in the
    // message decimal.
    for (const QChar c : text)
        *out << ' ' << std::hex << static_cast<unsigned>(c.unicode()) << std::dec;
    *out << " )";
}

namespace zandle {
namespace {

struct Pair
{
    const char *name;
    std::string bytes;
    QString text;
};

class BothWays : public ::testing::TestWithParam<Pair>
{
};

// Each row is checked in both directions, so it may hold only text that has an exact byte form.
// Text that loses something on the way belongs in Unmappable.
TEST_P(BothWays, Converts)
{
    EXPECT_EQ(fromAnsi(GetParam().bytes), GetParam().text);
    EXPECT_EQ(toAnsi(GetParam().text), GetParam().bytes);
}

// Byte 0x80 becomes U+20AC, while the five bytes without a character in the code page, such as
// 0x81, become the control character of the same number. The last row gives its length of 3, as
// the text would otherwise end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    CodePage, BothWays,
    ::testing::Values(
        Pair{"empty", "", QString()},
        Pair{"ascii", "Dim s As String\r\n", QStringLiteral("Dim s As String\r\n")},
        Pair{"euro", "\x80", QString(QChar(0x20AC))},
        Pair{"quotes_and_dashes", "\x93x\x94 \x96", QString::fromUtf16(u"\u201Cx\u201D \u2013")},
        Pair{"latin_letters", "\xE9t\xE9 \xDF\xFF",
             QString::fromUtf16(u"\u00E9t\u00E9 \u00DF\u00FF")},
        Pair{"y_diaeresis_capital", "\x9F", QString(QChar(0x178))},
        Pair{"undefined_bytes_kept", "\x81\x8D\x8F\x90\x9D",
             QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")},
        Pair{"zero_byte", std::string("a\0b", 3), QString::fromUtf16(u"a\u0000b", 3)}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(FromAnsi, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = fromAnsi(all);
    // One UTF-16 unit for each byte: none is dropped, joined with its neighbour or widened to two
    // units.
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toAnsi(text), all);
}

// These go from text to bytes only, since a question mark does not lead back to the character it
// replaced.
struct Unmappable
{
    const char *name;
    QString text;
    std::string bytes;
};

class ToAnsi : public ::testing::TestWithParam<Unmappable>
{
};

TEST_P(ToAnsi, CharacterWithoutAnsiFormBecomesQuestionMark)
{
    EXPECT_EQ(toAnsi(GetParam().text), GetParam().bytes);
}

// U+1F600 takes two UTF-16 units but gives a single question mark, so a valid pair must be read
// together. Half a pair gives one question mark of its own, also at the end of the text, where
// there is no next unit to look at.
INSTANTIATE_TEST_SUITE_P(
    CodePage, ToAnsi,
    ::testing::Values(
        Unmappable{"cyrillic", QString::fromUtf16(u"a\u0416b"), "a?b"},
        Unmappable{"double_acute", QString::fromUtf16(u"\u0151\u0171"), "??"},
        Unmappable{"pair_of_surrogates_is_one_character", QString::fromUtf16(u"x\U0001F600y"),
                   "x?y"},
        Unmappable{"lone_high_surrogate_in_the_middle", QString::fromUtf16(u"x\xD800y", 3), "x?y"},
        Unmappable{"lone_high_surrogate_at_the_end", QString::fromUtf16(u"x\xD800", 2), "x?"},
        Unmappable{"lone_low_surrogate", QString::fromUtf16(u"\xDC00z", 2), "?z"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace zandle
