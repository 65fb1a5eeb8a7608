// The comment toggler's text: how a selection is split into lines and each line toggled.
#include "tools/commenttoggler/comment_toggle.h"

#include <gtest/gtest.h>

#include <QFile>

using zandle::tools::splitToggleLines;
using zandle::tools::toggleComments;

namespace {

struct ToggleCase
{
    const char *name;
    const char *selection;
    const char *expected;
};

class Toggling : public ::testing::TestWithParam<ToggleCase>
{
};

TEST_P(Toggling, SwitchesEachLineOnItsOwn)
{
    const ToggleCase &row = GetParam();
    EXPECT_EQ(toggleComments(QString::fromUtf8(row.selection)).toStdString(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, Toggling,
    ::testing::Values(
        ToggleCase{"one_line_without_its_line_end", "x = 1", "'x = 1"},
        ToggleCase{"part_of_a_line", "= 1", "'= 1"},
        ToggleCase{"whole_lines_keep_their_ends", "a\r\n\r\nb\r\n", "'a\r\n'\r\n'b\r\n"},
        ToggleCase{"an_apostrophe_alone_becomes_an_empty_line", "'\r\n", "\r\n"},
        ToggleCase{"an_indented_comment_gets_a_second_apostrophe", "    ' remark\r\n",
                   "'    ' remark\r\n"},
        ToggleCase{"two_apostrophes_lose_one", "''x\r\n", "'x\r\n"},
        ToggleCase{"mixed_lines_turn_inside_out", "a = 1\r\n' b = 2\r\nc = 3",
                   "'a = 1\r\n b = 2\r\n'c = 3"},
        ToggleCase{"bare_lf_lines", "a\nb\n", "'a\nb\n"},
        ToggleCase{"bare_cr_then_bare_lf_make_one_line", "a\rb\nc\r\n", "'a\rb\n'c\r\n"},
        ToggleCase{"bare_cr_lines_are_one_line", "a\rb\r", "'a\rb\r"},
        // The split ends on the CR of the final CR LF and leaves its LF:
        // the LF stays at the end.
        ToggleCase{"the_character_no_line_took_is_kept", "a\nb\r\n", "'a\nb\r\n"},
        ToggleCase{"binary_junk_is_just_characters", "\x01\x7f\t'\xc3\xa9\r\n",
                   "'\x01\x7f\t'\xc3\xa9\r\n"},
        ToggleCase{"empty_selection_gives_nothing", "", ""}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ToggleLines, AddTheLineEndOnlyWhereTheSelectionHasNone)
{
    const auto added = splitToggleLines(u"x = 1");
    EXPECT_TRUE(added.addedLineEnd);
    EXPECT_EQ(added.text, QStringLiteral("x = 1\r\n"));
    ASSERT_EQ(added.lines.size(), 1u);
    EXPECT_EQ(added.lines[0], QStringLiteral("x = 1\r\n"));

    const auto kept = splitToggleLines(u"a\r\nb\r\n");
    EXPECT_FALSE(kept.addedLineEnd);
    ASSERT_EQ(kept.lines.size(), 2u);
    EXPECT_EQ(kept.lines[1], QStringLiteral("b\r\n"));
    EXPECT_TRUE(kept.tail.isEmpty());

    const auto tail = splitToggleLines(u"a\nb\r\n");
    ASSERT_EQ(tail.lines.size(), 1u);
    EXPECT_EQ(tail.lines[0], QStringLiteral("a\nb\r"));
    EXPECT_EQ(tail.tail, QStringLiteral("\n"));
}

TEST(ToggleTwice, GivesBackLinesThatBeganWithoutAnApostrophe)
{
    for (const char *text : {"a\r\nb", "a\nb\r\n", "\r\n\r\n", "x\ry\nz", "  'c\r\n", "\n"}) {
        const QString selection = QString::fromUtf8(text);
        EXPECT_EQ(toggleComments(toggleComments(selection)), selection) << text;
    }
}

TEST(ToggleGolden, ABlockOfCodeAndCommentsTurnsInsideOut)
{
    const auto read = [](const char *name) {
        QFile file(QStringLiteral(ZANDLE_TEST_DATA "/commenttoggler/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QString::fromUtf8(file.readAll());
    };
    const QString code = read("block.bas");
    const QString toggled = read("block.toggled.bas");
    EXPECT_EQ(toggleComments(code).toStdString(), toggled.toStdString());
}

TEST(ToggleCost, ManyBareLineEndsOfOneKindAreScannedOnce)
{
    // 200,000 lines ended by LF alone: every line looks for a CR that
    // never comes; the search must not start again for each of them.
    const QString text = QStringLiteral("x\n").repeated(200000);
    const QString toggled = toggleComments(text);
    EXPECT_EQ(toggled.size(),
              text.size() + 1); // one line: the LFs and one CR LF added and taken off
}

} // namespace
