// The search as the programmer types and the list order it relies on.
#include "libraries/browsers/list_search.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace zandle::libraries;

// A list of texts that records what was selected, and a beep counter.
struct Fixture
{
    std::vector<QString> entries;
    int selected = -1;
    int beeps = 0;
    ListSearch search{[this] { ++beeps; }};
    ListSearch::List list{[this] { return static_cast<int>(entries.size()); },
                          [this](int i) { return entries.at(static_cast<std::size_t>(i)); },
                          [this](int i) { selected = i; }};

    // The Change of the search box: the position selected (-1 for none), beeps counted.
    int type(const QString &text)
    {
        beeps = 0;
        selected = -1;
        search.searchAll(text, {&list});
        return selected;
    }
};

TEST(ListSearch, ProbesRoundHalvesToEven)
{
    EXPECT_EQ(probeOf(0, 1), 0); // 0.5
    EXPECT_EQ(probeOf(1, 2), 2); // 1.5
    EXPECT_EQ(probeOf(2, 3), 2); // 2.5
    EXPECT_EQ(probeOf(0, 3), 2); // 1.5
    EXPECT_EQ(probeOf(3, 3), 3);
    EXPECT_EQ(probeOf(4, 7), 6); // 5.5
}

TEST(ListSearch, AlphaBetaBravoCharlie)
{
    Fixture f;
    f.entries = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Bravo"),
                 QStringLiteral("Charlie")};
    EXPECT_EQ(f.type(QStringLiteral("B")), 2); // the first probe, not Beta
    EXPECT_EQ(f.search.SearchLow, 0);
    EXPECT_EQ(f.search.SearchHigh, 3);
    EXPECT_EQ(f.beeps, 0);
    EXPECT_EQ(f.type(QStringLiteral("Br")), 2);
    EXPECT_EQ(f.beeps, 0);
    EXPECT_EQ(f.type(QStringLiteral("Brx")), -1);
    EXPECT_EQ(f.beeps, 2);
    // Back to two characters: the range the failure left, and it fails again.
    EXPECT_EQ(f.type(QStringLiteral("Br")), -1);
    EXPECT_EQ(f.beeps, 2);
    // One character starts afresh.
    EXPECT_EQ(f.type(QStringLiteral("B")), 2);
    EXPECT_EQ(f.beeps, 0);
    // Case does not count.
    EXPECT_EQ(f.type(QStringLiteral("c")), 3);
    EXPECT_EQ(f.type(QStringLiteral("ch")), 3);
}

TEST(ListSearch, ALeadingBlankMatchesNothingAndBeepsTwice)
{
    Fixture f;
    f.entries = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Bravo")};
    EXPECT_EQ(f.type(QStringLiteral(" B")), -1);
    EXPECT_EQ(f.beeps, 2);
}

TEST(ListSearch, TheEmptyListBeepsTwiceAndSelectsNothing)
{
    Fixture f;
    EXPECT_EQ(f.type(QStringLiteral("A")), -1);
    EXPECT_EQ(f.beeps, 2);
}

TEST(ListSearch, ANameWithLeadingBlanksIsFoundOnlyBetweenItsTwoForms)
{
    Fixture f;
    // Padded snippet names, one with blanks before it, in the list order.
    f.entries = {QStringLiteral("  Zeta").leftJustified(60),
                 QStringLiteral("Alpha").leftJustified(60),
                 QStringLiteral("Omega").leftJustified(60)};
    // The blanks put it first; "Z" lies above both its forms there, so the
    // bisection goes past it.
    EXPECT_EQ(f.type(QStringLiteral("Z")), -1);
    // " Z" lies between "  " and "Z", the two forms of its first character.
    EXPECT_EQ(f.type(QStringLiteral(" Z")), 0);
    EXPECT_EQ(f.beeps, 0);
}

TEST(ListSearch, BoundsLeftByALongerListStayInsideTheShorterOne)
{
    Fixture f;
    f.entries = {QStringLiteral("Ab"), QStringLiteral("Ac"), QStringLiteral("Ad"),
                 QStringLiteral("Ae"), QStringLiteral("Af"), QStringLiteral("Ag")};
    f.type(QStringLiteral("A"));
    f.search.SearchLow = 4;
    f.search.SearchHigh = 5;
    f.entries.resize(2);
    // No entry outside the list is looked at.
    EXPECT_EQ(f.type(QStringLiteral("Ax")), -1);
}

TEST(ListOrder, AgreesWithTheSearchSoNoEntryIsMissed)
{
    // Underscores and other punctuation sort between the digits, the upper
    // case letters and the small ones by character code.
    std::vector<QString> names = {QStringLiteral("WM_USER"),  QStringLiteral("WMSZ_LEFT"),
                                  QStringLiteral("wm_paint"), QStringLiteral("WM2"),
                                  QStringLiteral("W_X"),      QStringLiteral("WA_ACTIVE"),
                                  QStringLiteral("WM_"),      QStringLiteral("wmx"),
                                  QStringLiteral("W[1]"),     QStringLiteral("W~")};
    std::stable_sort(names.begin(), names.end(), listOrderLess);
    for (const QString &name : names) {
        Fixture f;
        f.entries = names;
        for (qsizetype n = 1; n <= name.size(); ++n) {
            const int found = f.type(name.left(n));
            ASSERT_GE(found, 0) << name.toStdString() << " typed to " << n;
            EXPECT_TRUE(f.entries[static_cast<std::size_t>(found)].toUpper().startsWith(
                name.left(n).toUpper()));
        }
    }
}

// Beyond ASCII the order is that of the Windows-1252 codes upper-cased as
// Windows does (ß stays one letter), and the search finds every entry of a
// list in that order by its first letters in either case.
TEST(ListOrder, FollowsTheUpperCasedWindows1252Codes)
{
    const std::vector<QString> expected = {
        QStringLiteral("apple"),      QStringLiteral("Zebra"),      QStringLiteral("\u20ACuro"),
        QStringLiteral("\u0152uvre"), QStringLiteral("\u00C4rger"), QStringLiteral("\u00DFeta")};
    std::vector<QString> names = {expected[5], expected[3], expected[1],
                                  expected[4], expected[0], expected[2]};
    std::stable_sort(names.begin(), names.end(), listOrderLess);
    EXPECT_EQ(names, expected);
    for (const QString &name : expected) {
        Fixture f;
        f.entries = expected;
        const int at =
            static_cast<int>(std::find(expected.begin(), expected.end(), name) - expected.begin());
        for (const QString &typed : {name.left(1), name.left(2), name.left(2).toLower()}) {
            EXPECT_EQ(f.type(typed), at) << typed.toStdString();
        }
    }
    // The small letters of the 0x80 row find their capitals, and ß is not "SS".
    Fixture f;
    f.entries = expected;
    EXPECT_EQ(f.type(QStringLiteral("\u0153")), 3);
    EXPECT_EQ(f.type(QStringLiteral("\u00E4")), 4);
    EXPECT_EQ(f.type(QStringLiteral("\u00E4R")), 4);
    EXPECT_EQ(f.type(QStringLiteral("S")), -1);
}

} // namespace
