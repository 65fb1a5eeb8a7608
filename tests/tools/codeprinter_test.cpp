// The code printer's banner, printed lines and pages.
#include "tools/codeprinter/code_print.h"

#include <gtest/gtest.h>

namespace {

using namespace zandle::tools;

TEST(CodePrinterBanner, FiveLinesWithTheLongDateAndShortTimeOfTheMoment)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime when(QDate(2024, 3, 9), QTime(23, 59, 58));
    const QString rule = QStringLiteral("'") + QString(59, QLatin1Char('+'));
    const QString expected = rule + "\r\n'++++\r\n'++++    Printed by The Zandle on " +
                             english.toString(when.date(), QLocale::LongFormat) + " at " +
                             english.toString(when.time(), QLocale::ShortFormat) + "\r\n'++++\r\n" +
                             rule + "\r\n";
    const QString banner = printBanner(when, english);
    EXPECT_EQ(banner.toStdString(), expected.toStdString());
    EXPECT_EQ(rule.size(), 60);
    // The day of the click, just before midnight.
    EXPECT_TRUE(banner.contains(QLatin1String("March 9, 2024"))) << banner.toStdString();
}

struct LinesCase
{
    const char *name;
    QString code;
    QStringList lines;
};

class PrintedLines : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(PrintedLines, EachItemRunsToTheCharacterAfterItsCr)
{
    EXPECT_EQ(printedLines(GetParam().code), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintedLines,
    ::testing::Values(
        LinesCase{"crlf_lines", "Sub A()\r\nEnd Sub\r\n", {"Sub A()\r\n", "End Sub\r\n"}},
        LinesCase{"last_line_without_end", "a\r\nb", {"a\r\n", "b\r\n"}},
        LinesCase{"empty_lines_kept", "\r\n\r\nx\r\n", {"\r\n", "\r\n", "x\r\n"}},
        // A bare CR takes the character after it, as the item's end.
        LinesCase{"bare_cr_inside", "a\rbc\r\n", {"a\rb", "c\r\n"}},
        // A line feed without CR stays inside its item.
        LinesCase{"bare_lf_inside", "a\nb\r\n", {"a\nb\r\n"}},
        // A text ending in CR gets CR LF after it; the LF left behind the
        // last CR is printed too rather than dropped.
        LinesCase{"ends_in_bare_cr", "a\r", {"a\r\r", "\n"}}),
    [](const auto &row) { return std::string(row.param.name); });

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("line %1\r\n").arg(i));
    return lines;
}

TEST(CodePrinterPages, FiftyFiveLinesUnderTheBannerOnTheFirstPageThenFiftyFiveAPage)
{
    struct Case
    {
        int lines;
        std::vector<int> pageSizes; // items per page, the banner counted on the first
    };
    for (const Case &c : {Case{1, {2}}, Case{55, {56}}, Case{56, {56, 1}}, Case{110, {56, 55}},
                          Case{111, {56, 55, 1}}}) {
        const auto pages = printedPages(QStringLiteral("banner"), numberedLines(c.lines));
        std::vector<int> sizes;
        for (const QStringList &page : pages)
            sizes.push_back(static_cast<int>(page.size()));
        EXPECT_EQ(sizes, c.pageSizes) << c.lines << " lines";
        EXPECT_EQ(pages.front().front(), QStringLiteral("banner"));
        EXPECT_EQ(pages.back().back(), QStringLiteral("line %1\r\n").arg(c.lines));
    }
}

TEST(CodePrinterPages, TheFiftySixthLineOpensTheSecondPage)
{
    const auto pages = printedPages(QStringLiteral("banner"), numberedLines(56));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].back(), QStringLiteral("line 55\r\n"));
    EXPECT_EQ(pages[1], QStringList{QStringLiteral("line 56\r\n")});
}

} // namespace
