// The auto indenter's text: the rule table, the choices at its edges, and the worked examples.
#include "tools/indenter/auto_indent.h"

#include "core/vberror.h"
#include "support/vberrorcheck.h"

#include <gtest/gtest.h>

#include <QFile>

using zandle::tools::autoIndent;

namespace {

struct IndentCase
{
    const char *name;
    const char *captured;
    // Blanks for one level. Zero and negative widths are accepted and write every indented line
    // flush left.
    qint16 width;
    const char *expected;
};

class Indenting : public ::testing::TestWithParam<IndentCase>
{
};

TEST_P(Indenting, FollowsTheRuleTable)
{
    const IndentCase &row = GetParam();
    const auto result = autoIndent(QString::fromUtf8(row.captured), row.width);
    // Checked first, because a refused text comes back empty and the comparison below would then
    // hide the reason.
    ASSERT_FALSE(result.refused()) << result.refusal.toStdString();
    EXPECT_EQ(result.text.toStdString(), row.expected);
}

// An opening line is written at the current level and raises it for the lines below; a closing
// line lowers it before being written; Else stands one level out without changing the level of its
// branches. In the first row, at width 4, If gets 0 blanks, b gets 4, Else 0, b 4 and End If 0.
// The Sub line raises nothing. Tests look at the start of a line: "Form1.Show" counts as a For,
// and an If with its statement on the same line still waits for an End If.
INSTANTIATE_TEST_SUITE_P(
    Rules, Indenting,
    ::testing::Values(
        IndentCase{
            "else_and_end_if_stand_with_their_if",
            "Sub A()\r\nIf a Then\r\nb = 1\r\nElse\r\nb = 2\r\nEnd If\r\nEnd Sub\r\n", 4,
            "Sub A()\r\nIf a Then\r\n    b = 1\r\nElse\r\n    b = 2\r\nEnd If\r\nEnd Sub\r\n"},
        IndentCase{
            "elseif_is_an_else",
            "Sub A()\r\nIf a Then\r\nb\r\nElseIf c Then\r\nd\r\nEnd If\r\nEnd Sub\r\n", 4,
            "Sub A()\r\nIf a Then\r\n    b\r\nElseIf c Then\r\n    d\r\nEnd If\r\nEnd Sub\r\n"},
        IndentCase{
            "for_nested_in_do",
            "Sub A()\r\nDo\r\nFor i = 1 To 2\r\nx\r\nNext\r\nLoop\r\nEnd Sub\r\n", 4,
            "Sub A()\r\nDo\r\n    For i = 1 To 2\r\n        x\r\n    Next\r\nLoop\r\nEnd Sub\r\n"},
        IndentCase{
            "case_lines_are_ordinary",
            "Sub A()\r\nSelect Case x\r\nCase 1\r\ny = 1\r\nEnd Select\r\nEnd Sub\r\n", 4,
            "Sub A()\r\nSelect Case x\r\n    Case 1\r\n    y = 1\r\nEnd Select\r\nEnd Sub\r\n"},
        IndentCase{"while_wend_and_do_loop_until",
                   "Sub A()\r\nWhile a\r\nDo Until b\r\nc\r\nLoop Until d\r\nWend\r\nEnd Sub\r\n",
                   2,
                   "Sub A()\r\nWhile a\r\n  Do Until b\r\n    c\r\n  Loop Until d\r\nWend\r\nEnd "
                   "Sub\r\n"},
        IndentCase{"blank_lines_and_lines_of_blanks_become_empty",
                   "Sub A()\r\nIf a Then\r\n\r\n      \r\nEnd If\r\nEnd Sub\r\n", 4,
                   "Sub A()\r\nIf a Then\r\n\r\n\r\nEnd If\r\nEnd Sub\r\n"},
        IndentCase{"a_tab_stays_behind_the_blanks_and_makes_an_ordinary_line",
                   "Sub A()\r\nIf a Then\r\n  \tIf b Then\r\nEnd If\r\nEnd Sub\r\n", 4,
                   "Sub A()\r\nIf a Then\r\n    \tIf b Then\r\nEnd If\r\nEnd Sub\r\n"},
        IndentCase{"trailing_blanks_remain", "Sub A()\r\n   x = 1   \r\nEnd Sub\r\n", 4,
                   "Sub A()\r\nx = 1   \r\nEnd Sub\r\n"},
        IndentCase{"single_line_if_raises_the_level_for_good",
                   "Sub A()\r\nIf x Then y = 1\r\na\r\nb\r\n    End Sub\r\n", 4,
                   "Sub A()\r\nIf x Then y = 1\r\n    a\r\n    b\r\nEnd Sub\r\n"},
        IndentCase{"form1_meets_the_test_for_for", "Sub A()\r\nForm1.Show\r\nx\r\nEnd Sub\r\n", 4,
                   "Sub A()\r\nForm1.Show\r\n    x\r\nEnd Sub\r\n"},
        IndentCase{"doevents_is_ordinary_but_do_is_not",
                   "Sub A()\r\nDoEvents\r\nx\r\nDo\r\nx\r\nLoop\r\nEnd Sub\r\n", 4,
                   "Sub A()\r\nDoEvents\r\nx\r\nDo\r\n    x\r\nLoop\r\nEnd Sub\r\n"},
        IndentCase{"keywords_compare_with_case", "Sub A()\r\nif a then\r\nx\r\nEnd Sub\r\n", 4,
                   "Sub A()\r\nif a then\r\nx\r\nEnd Sub\r\n"},
        IndentCase{
            "headers_flush_left_other_headers_ordinary",
            "  Public Sub A()\r\n  Static Sub B()\r\nIf a Then\r\n  Function C()\r\nEnd Sub\r\n", 4,
            "Public Sub A()\r\nStatic Sub B()\r\nIf a Then\r\n    Function C()\r\nEnd Sub\r\n"},
        IndentCase{"width_zero_writes_flush_left",
                   "Sub A()\r\n  If a Then\r\n    b\r\n  End If\r\nEnd Sub\r\n", 0,
                   "Sub A()\r\nIf a Then\r\nb\r\nEnd If\r\nEnd Sub\r\n"},
        // What a closing line at level 0 asks for: no blanks, and the level
        // goes below 0 as the table says, so the If after it is flush left
        // and its body too.
        IndentCase{
            "closing_line_at_level_zero_writes_no_blanks",
            "Sub A()\r\n  End If\r\n  Else\r\n  If a Then\r\n  b\r\n  End If\r\n  c\r\nEnd Sub\r\n",
            4, "Sub A()\r\nEnd If\r\nElse\r\nIf a Then\r\nb\r\nEnd If\r\nc\r\nEnd Sub\r\n"},
        IndentCase{"negative_width_writes_no_blanks",
                   "Sub A()\r\nIf a Then\r\n  b\r\nEnd If\r\nEnd Sub\r\n", -4,
                   "Sub A()\r\nIf a Then\r\nb\r\nEnd If\r\nEnd Sub\r\n"},
        IndentCase{"text_after_end_sub_is_kept_unchanged",
                   "Sub A()\r\n  x\r\n  End Sub\r\n\r\n   Sub B()\r\n      y\r\nEnd Sub\r\n", 4,
                   "Sub A()\r\nx\r\nEnd Sub\r\n\r\n   Sub B()\r\n      y\r\nEnd Sub\r\n"},
        IndentCase{"without_end_sub_the_whole_text_is_indented",
                   "Function F()\r\nIf a Then\r\nb\r\nEnd If\r\nEnd Function\r\n", 4,
                   "Function F()\r\nIf a Then\r\n    b\r\nEnd If\r\nEnd Function\r\n"},
        IndentCase{"a_last_line_without_line_end_ends_so",
                   "Sub A()\r\nIf a Then\r\n b\r\nEnd If\r\nEnd Sub", 4,
                   "Sub A()\r\nIf a Then\r\n    b\r\nEnd If\r\nEnd Sub"},
        IndentCase{"a_last_line_of_blanks_without_line_end_becomes_nothing", "Function F()\r\n   ",
                   4, "Function F()\r\n"},
        IndentCase{"a_bare_lf_is_part_of_its_line", "Sub A()\r\nIf a\nb\r\n  c\r\nEnd Sub\r\n", 4,
                   "Sub A()\r\nIf a\nb\r\n    c\r\nEnd Sub\r\n"},
        IndentCase{"end_sub_with_more_on_its_line", "Sub A()\r\nx\r\nEnd Sub ' done\r\ny\r\n", 4,
                   "Sub A()\r\nx\r\nEnd Sub ' done\r\ny\r\n"}),
    [](const auto &row) { return std::string(row.param.name); });

struct RefusalCase
{
    const char *name;
    // A QString and not a C string, so the empty row can be written as {}.
    QString captured;
    QString message;
};

class Refusals : public ::testing::TestWithParam<RefusalCase>
{
};

// The width plays no part in these refusals; 4 is just a valid one. An empty text beside the
// message keeps a caller from pasting a half-indented result.
TEST_P(Refusals, GiveTheirMessageAndNoText)
{
    const auto result = autoIndent(GetParam().captured, 4);
    EXPECT_EQ(result.refusal, GetParam().message);
    EXPECT_TRUE(result.text.isEmpty());
}

// One message for each misplaced CR, wherever it stands.
const QString standalone = QStringLiteral("Error - standalone Chr$(13) found");

// A CR is standalone when no LF comes right after it. In CR CR LF the first one is, and so is a CR
// that ends the text. The part after End Sub is searched too, although it is never indented. A
// bare LF is not refused: in the rule table above it is simply part of its line.
INSTANTIATE_TEST_SUITE_P(
    Texts, Refusals,
    ::testing::Values(
        RefusalCase{"empty_text",
                    {},
                    QStringLiteral("No code available for indent. Place the cursor in a code "
                                   "module or procedure.")},
        RefusalCase{"cr_inside_the_procedure", QStringLiteral("Sub A()\r\nx\ry\r\nEnd Sub\r\n"),
                    standalone},
        RefusalCase{"cr_after_end_sub", QStringLiteral("Sub A()\r\nEnd Sub\r\nx\ry\r\n"),
                    standalone},
        RefusalCase{"cr_as_the_last_character", QStringLiteral("Sub A()\r\nEnd Sub\r"), standalone},
        RefusalCase{"cr_cr_lf", QStringLiteral("Sub A()\r\r\nEnd Sub\r\n"), standalone}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(IndentLevel, BlanksAndLevelBeyondSixteenBitsAreAnOverflow)
{
    // The two Ifs bring the level to 2 for x, so x needs twice the width in blanks. Neither If is
    // closed, which is allowed.
    const QString twoDeep = QStringLiteral("Sub A()\r\nIf a\r\nIf b\r\nx\r\n");
    EXPECT_VB_ERROR(autoIndent(twoDeep, 16384), zandle::err::overflow); // 32768 blanks
    // The largest width that still fits: "If b" at level 1 gets 16383 blanks and x at level 2 gets
    // 32766, just under the limit of 32767. The growth in size is the sum of the two.
    EXPECT_EQ(autoIndent(twoDeep, 16383).text.size(), twoDeep.size() + 16383 + 32766);

    QString deep;
    // Each If raises the level by one, so 32767 of them reach the highest 16-bit value without
    // going past it.
    for (int i = 0; i < 32767; ++i)
        deep += QStringLiteral("If a\r\n");
    EXPECT_FALSE(autoIndent(deep, 0).refused());
    // One more If overflows the level itself. Width 0 keeps the number of blanks at 0 throughout,
    // so the error cannot come from there.
    EXPECT_VB_ERROR(autoIndent(deep + QStringLiteral("If a\r\n"), 0), zandle::err::overflow);
}

// A file that cannot be opened is recorded as a failure and gives an empty text. EXPECT is needed
// here, since the ASSERT macros return without a value and do not compile in a function that
// returns one.
QString golden(const char *name)
{
    // The macro is a string literal, joined to the folder name at compile time. The file is opened
    // without the Text flag, so its CR LF pairs arrive untranslated; the indenter depends on them
    // to find its lines.
    QFile file(QStringLiteral(ZANDLE_TEST_DATA "/indenter/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

TEST(IndentGolden, TheWorkedExamplesComeOutAsWritten)
{
    for (const char *name : {"example", "nested"}) {
        // The joined name is a temporary that lives until the end of the full expression, so its
        // c_str() stays valid for the whole call of golden.
        const QString in = golden((std::string(name) + ".bas").c_str());
        const QString out = golden((std::string(name) + ".indented.bas").c_str());
        // Compared as std::string so that a mismatch is printed as readable text.
        EXPECT_EQ(autoIndent(in, 4).text.toStdString(), out.toStdString()) << name;
        // Indenting what is indented changes nothing.
        EXPECT_EQ(autoIndent(out, 4).text.toStdString(), out.toStdString()) << name;
    }
}

} // namespace
