// Property values of the common dialog as the control takes them.
#include "host/commondialog.h"

#include "core/vberror.h"
#include "support/vberrorcheck.h"

#include <gtest/gtest.h>

#include <QApplication>

using zandle::VbError;
using zandle::host::CommonDialog;
using zandle::host::commonDialogNumber;
using zandle::host::qtNameFilters;

namespace {

// Checks how CommonDialog takes values that arrive loosely typed, as numbers, booleans or text,
// without opening any dialog. Numbers go through commonDialogNumber() and filter texts through
// qtNameFilters(), both called directly; the property tests then set values by name and read them
// back through property() or the typed getters. Refused input has to raise a numbered error and
// leave the old value standing.
struct NumberCase
{
    const char *name;
    QVariant value;
    long expected;
};

// The instances run under the suite name Values/Numbers, so the plain TEST(Numbers, ...) further
// down forms a suite of its own.
class Numbers : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(Numbers, AreReadAsTheControlReadsThem)
{
    EXPECT_EQ(commonDialogNumber(GetParam().value), GetParam().expected);
}

// Hex text is read as a 32-bit signed value: &H101 is 257, while &HFFFFFFFF has all bits set and
// gives -1, even where long has 64 bits. True is -1 too, not 1. Blanks around a number and a
// closing & are accepted.
INSTANTIATE_TEST_SUITE_P(
    Values, Numbers,
    ::testing::Values(NumberCase{"int", QVariant(42), 42},
                      NumberCase{"numeric_text", QVariant(QStringLiteral(" 12 ")), 12},
                      NumberCase{"hex_flags", QVariant(QStringLiteral("&H101")), 0x101},
                      NumberCase{"hex_lower_case", QVariant(QStringLiteral("&hff")), 0xff},
                      NumberCase{"hex_long_suffix", QVariant(QStringLiteral("&H80000&")), 0x80000},
                      NumberCase{"hex_all_bits_is_minus_one",
                                 QVariant(QStringLiteral("&HFFFFFFFF")), -1},
                      NumberCase{"true_is_minus_one", QVariant(true), -1},
                      NumberCase{"negative_text", QVariant(QStringLiteral("-3")), -3}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Numbers, TextThatIsNoNumberIsAnInvalidPropertyValue)
{
    // "&H" has a prefix but no digits, "&H1FFFFFFFF" needs 33 bits, and "1e30" is a number but far
    // out of range.
    for (const char *text : {"", "abc", "&H", "&HXYZ", "&H1FFFFFFFF", "1e30"})
        EXPECT_VB_ERROR(commonDialogNumber(QString::fromLatin1(text)), 380) << text;
}

TEST(Filters, PairsOfDescriptionAndPatternBecomeQtFilters)
{
    // The text is cut at each bar and read in pairs. The first description already carries its
    // pattern and stays as it is; "Pictures" gets its own added in brackets, with the semicolon
    // turned into a space.
    EXPECT_EQ(
        qtNameFilters(QStringLiteral("Text (*.txt)|*.txt|Pictures|*.bmp;*.ico")),
        (QStringList{QStringLiteral("Text (*.txt)"), QStringLiteral("Pictures (*.bmp *.ico)")}));
    EXPECT_TRUE(qtNameFilters(QString()).isEmpty());
    // A description without its pattern is dropped, not shown half.
    EXPECT_EQ(qtNameFilters(QStringLiteral("All|*.*|Lonely")).size(), 1);
}

TEST(Properties, AreSetAndReadByNameWithoutRegardToCase)
{
    CommonDialog dialog;
    // The names are written in other cases than usual and the values are text, so both the lookup
    // and the conversion are tested: "&H3" must read back as 3.
    dialog.setProperty(QStringLiteral("flags"), QStringLiteral("&H3"));
    dialog.setProperty(QStringLiteral("FONTNAME"), QStringLiteral("Arial"));
    dialog.setProperty(QStringLiteral("FontSize"), QStringLiteral("12"));
    dialog.setProperty(QStringLiteral("HelpContext"), 90);
    EXPECT_EQ(dialog.flags(), 3);
    EXPECT_EQ(dialog.fontName(), QStringLiteral("Arial"));
    EXPECT_EQ(dialog.fontSize(), 12.0);
    EXPECT_EQ(dialog.property(QStringLiteral("helpcontext")).toInt(), 90);
}

// An unknown name gives 438, for reading as for setting, and a known name with a bad value gives
// 380.
TEST(Properties, RefusedValuesAndUnknownNamesRaiseErrors)
{
    CommonDialog dialog;
    EXPECT_VB_ERROR(dialog.setProperty(QStringLiteral("NoSuchThing"), 1), 438);
    EXPECT_VB_ERROR(dialog.property(QStringLiteral("NoSuchThing")), 438);
    EXPECT_VB_ERROR(dialog.setProperty(QStringLiteral("MaxFileSize"), 0), 380);
    EXPECT_VB_ERROR(dialog.setProperty(QStringLiteral("FontSize"), QStringLiteral("big")), 380);
    EXPECT_VB_ERROR(dialog.setProperty(QStringLiteral("Copies"), -1), 380);
    // A refused value leaves the property as it was.
    EXPECT_EQ(dialog.property(QStringLiteral("MaxFileSize")).toInt(), 256);
}

TEST(Dialogs, FontNeedsScreenOrPrinterFonts)
{
    CommonDialog dialog;
    // A new dialog has no flag set that chooses fonts. The error must come before a window opens,
    // since nothing here would close one.
    EXPECT_VB_ERROR(dialog.ShowFont(), 24574);
}

} // namespace
