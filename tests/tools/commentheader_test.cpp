// The comment header's text: the width as typed, the word wrap and the header's lines.
#include "tools/commentheader/comment_header.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zandle::tools;

namespace {

// Pins down the text functions behind the comment header: the word wrap, the check for missing
// blanks, the reading of the typed width and the finished header. They take and give plain values,
// so no window or host is needed. A wrapped body has no prefix before its first line and one left
// over after its last CR LF; the last test hands such a body on to commentHeader and compares the
// whole result with a stored file.
const QString P = QStringLiteral("'++++    ");

struct WrapCase
{
    const char *name;
    const char *description;
    int width;
    QString body;
};

class Wrapping : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P(Wrapping, BreaksAtTheFirstBlankFromTheWidthOn)
{
    const WrapCase &row = GetParam();
    const auto body = wrapDescription(QString::fromUtf8(row.description), row.width);
    // Asks whether there is a result at all; an empty body is still a result, as the empty
    // description shows.
    ASSERT_TRUE(body);
    EXPECT_EQ(body->toStdString(), row.body.toStdString());
}

const char *fourWords = "abcd efgh ijkl mnop";
// With width 7 the walk starts at the f of "efgh" and goes on to the blank in place 10, which
// stays at the end of the line. The rest, "ijkl mnop", has its only blank in place 5, before the
// width, so it is not broken again. P must be defined above this line, because globals in one file
// are initialised in order.
const QString twoLines = "abcd efgh \r\n" + P + "ijkl mnop\r\n" + P;
const QString oneLine = QString::fromLatin1(fourWords) + "\r\n" + P;

// In "abc  de" with width 3 the walk goes from the c to the blank in place 4, so the second blank
// opens the next line. A bare CR ends its line together with the character after it, so "a\rb" is
// followed by the prefix with no CR LF added.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, Wrapping,
    ::testing::Values(
        WrapCase{"width_10_ends_at_the_blank_in_place_10", fourWords, 10, twoLines},
        WrapCase{"width_7_walks_on_to_the_next_blank", fourWords, 7, twoLines},
        WrapCase{"width_0_makes_no_soft_breaks", fourWords, 0, oneLine},
        WrapCase{"negative_width_makes_no_soft_breaks", fourWords, -5, oneLine},
        WrapCase{"a_long_word_makes_a_long_line", "abcdefghijkl mn", 3,
                 "abcdefghijkl \r\n" + P + "mn\r\n" + P},
        WrapCase{"one_word_shorter_than_the_width", "word", 65, "word\r\n" + P},
        WrapCase{"further_blanks_start_the_next_line", "abc  de", 3,
                 "abc \r\n" + P + " de\r\n" + P},
        WrapCase{"a_typed_line_end_is_a_hard_break", "ab cd\r\nef", 65,
                 "ab cd\r\n" + P + "ef\r\n" + P},
        WrapCase{"an_empty_typed_line_is_a_prefix_alone", "ab\r\n\r\ncd", 65,
                 "ab\r\n" + P + "\r\n" + P + "cd\r\n" + P},
        WrapCase{"a_final_line_end_changes_nothing", "ab cd\r\n", 65, "ab cd\r\n" + P},
        WrapCase{"the_walk_stops_at_a_line_end", "abcdef\r\ngh ij", 3,
                 "abcdef\r\n" + P + "gh \r\n" + P + "ij\r\n" + P},
        WrapCase{"a_bare_cr_takes_the_character_after_it", "a\rb c", 65, "a\rb" + P + " c\r\n" + P},
        WrapCase{"empty_description_gives_no_body", "", 65, QString()}),
    [](const auto &row) { return std::string(row.param.name); });

// A CR takes the next character into its line, and here there is none. The widths reach that end
// by different ways: with no soft break, after one behind "ab ", and by a walk that runs into the
// CR.
TEST(Wrapping, RefusesADescriptionEndingInABareCr)
{
    for (const auto &[text, width] : {std::pair{"ab\r", 65}, {"ab cd\r", 2}, {"ab\r", 1}})
        EXPECT_FALSE(wrapDescription(QString::fromLatin1(text), width)) << text << width;
}

struct BlankCase
{
    const char *description;
    int width;
    bool lacks;
};

TEST(NoBlankCheck, ComesOnlyForAWordLongerThanTheWidth)
{
    // The rows fit one rule: no blank in the text, and a length above the width. "abcdef" passes
    // at 6 and fails at 3; "abc" fails even at 0 and -1, where the wrap makes no soft breaks.
    for (const BlankCase &row :
         {BlankCase{"", 0, false}, BlankCase{"abcdef", 3, true}, BlankCase{"abcdef", 6, false},
          BlankCase{"abc def", 2, false}, BlankCase{"abc", 0, true}, BlankCase{"abc", -1, true},
          BlankCase{"ab\r\ncd", 65, false}}) {
        EXPECT_EQ(lacksBlanks(QString::fromLatin1(row.description), row.width), row.lacks)
            << row.description << " " << row.width;
    }
    EXPECT_EQ(noBlankMessage(), QStringLiteral("I can't find a single space between any of your "
                                               "words. Are you sure we're both writing English "
                                               "text in the accepted manner?"));
}

TEST(WidthAsTyped, IsASixteenBitWholeNumberRoundedHalfToEven)
{
    // The range is checked after rounding: 32767.5 goes to the even 32768, which does not fit,
    // while -32768.5 goes to the even -32768, which does. Blanks around the number are ignored,
    // but one inside it is refused, and so is an exponent.
    const std::vector<std::pair<const char *, std::optional<qint16>>> rows = {
        {"65", 65},
        {" 10 ", 10},
        {"10.5", 10},
        {"11.5", 12},
        {"-3", -3},
        {"+7", 7},
        {"32767", 32767},
        {"32767.5", std::nullopt},
        {"-32768", -32768},
        {"-32768.5", -32768},
        {"40000", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1e3", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"6 5", std::nullopt}};
    for (const auto &[typed, width] : rows)
        EXPECT_EQ(commentWidth(QString::fromLatin1(typed)), width) << '"' << typed << '"';
}

TEST(HeaderLines, EmptyFieldsGiveTheirLabelsAlone)
{
    const QString header = commentHeader({});
    const QStringList lines = header.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 19); // eighteen lines and nothing after the last CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], QLatin1Char('\'') + QString(80, QLatin1Char('+')));
    // The blanks after a label belong to the header and stay when the field is empty.
    EXPECT_EQ(lines[4], QStringLiteral("'++++    Author:   "));
    // Eight blanks after the plus signs, four more than in P, so a prefix alone would not match.
    EXPECT_EQ(lines[8], QStringLiteral("'++++        "));
    EXPECT_EQ(lines[11], QStringLiteral("'++++    Revised:   "));
    EXPECT_EQ(lines[13], QStringLiteral("'++++    Version Number:   "));
}

TEST(HeaderGolden, TheWorkedExampleComesOutAsWritten)
{
    QFile file(QStringLiteral(ZANDLE_TEST_DATA "/commentheader/example.bas"));
    // Opened without the Text flag, which would turn the CR LF of the stored file into LF and make
    // the comparison fail.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(file.readAll());
    const QString description = QStringLiteral("Checks the user's input.");
    // At 24 characters the description is well under the width of 65, so the body is that one
    // line, CR LF and the prefix.
    ASSERT_EQ(description.size(), 24);
    const auto body = wrapDescription(description, 65);
    ASSERT_TRUE(body);
    const QString header =
        commentHeader({.author = QStringLiteral("John Doe"),
                       .body = *body,
                       .firstWritten = QStringLiteral("Sunday, December 20, 2026 at 1:40 PM"),
                       .revised = QStringLiteral("Not Taken Up"),
                       .version = QStringLiteral("1.00")});
    EXPECT_EQ(header.toStdString(), expected.toStdString());
}

} // namespace
