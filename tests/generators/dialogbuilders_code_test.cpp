// The builders' generated lines against golden files, their checks and their previews' settings.
#include "generators/dialogs/builders/colorcode.h"
#include "generators/dialogs/builders/filecode.h"
#include "generators/dialogs/builders/fontcode.h"
#include "generators/dialogs/builders/printcode.h"
#include "shell/messagestyles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace {

using namespace zandle::generators::dialogs;
using zandle::shell::informationStyle;
using zandle::shell::plainStyle;

QString golden(const char *name)
{
    // The macro is a string literal set by the build, joined here to the slash. The file is opened
    // without the text flag, so its carriage returns stay and it must have the \r\n line ends the
    // builders write.
    QFile file(QStringLiteral(ZANDLE_DIALOGBUILDERS_DATA "/") + QLatin1String(name));
    // An EXPECT, because an ASSERT can't be used in a function that returns a value. If the file
    // is missing the text is empty, and the comparison in the test fails too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// Turns the text into a std::string, which the test library prints readably when a comparison
// fails.
std::string show(const QString &text)
{
    return text.toStdString();
}

// Each golden file: the builder's fields as the window would give them.
struct GoldenCase
{
    const char *file;
    // A function and not a finished result, so the builder runs inside the test that checks it.
    std::function<Code()> code;
};

class Golden : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P(Golden, FinishWritesTheLinesOfTheFile)
{
    const Code code = GetParam().code();
    // The message after << is evaluated only when the assertion fails, and then the refusal is
    // present, so the dereference is never reached on an empty optional.
    ASSERT_FALSE(code.refusal) << show(code.refusal->message);
    EXPECT_EQ(show(code.lines), show(golden(GetParam().file)));
}

// box(n) is the bit of the nth check box, counted from 1, and bits are joined with |. Fields left
// out of the braces keep their defaults, which are not always empty: fontCode({}) is accepted only
// because a font kind is checked by default.
INSTANTIATE_TEST_SUITE_P(
    Builders, Golden,
    ::testing::Values(
        GoldenCase{"color_example.txt",
                   [] { return colorCode({.checked = box(3) | box(4), .chosenColour = 255}); }},
        GoldenCase{"color_defaults.txt", [] { return colorCode({}); }},
        GoldenCase{"font_example.txt",
                   [] {
                       return fontCode({.checked = box(2) | box(3),
                                        .bold = true,
                                        .fontName = QStringLiteral("Arial"),
                                        .fontSize = QStringLiteral("12")});
                   }},
        GoldenCase{"font_defaults.txt", [] { return fontCode({}); }},
        GoldenCase{"open_example.txt",
                   [] {
                       return fileCode({.checked = box(4) | box(5),
                                        .filter = QStringLiteral("Images(*.gif)|*.gif")});
                   }},
        GoldenCase{"open_defaults.txt", [] { return fileCode({}); }},
        GoldenCase{"save_defaults.txt", [] { return fileCode({.builder = FileBuilder::Save}); }},
        GoldenCase{"print_example.txt",
                   [] {
                       return printCode({.checked = box(9) | box(2),
                                         .max = QStringLiteral("10"),
                                         .min = QStringLiteral("1"),
                                         .from = QStringLiteral("1"),
                                         .to = QStringLiteral("5"),
                                         .copies = QStringLiteral("2")});
                   }},
        GoldenCase{"print_defaults.txt", [] { return printCode({}); }}),
    [](const auto &row) {
        std::string name = row.param.file;
        // Cuts off the extension, as a dot is not allowed in a test name: "color_example.txt"
        // becomes "color_example".
        return name.substr(0, name.find('.'));
    });

TEST(FlagText, JoinsTheCheckedConstantsInTableOrder)
{
    // The text follows the order of the table, not that in which the boxes were named, since the
    // boxes arrive as one set of bits. With none checked the text is empty; the builders then
    // write 0.
    EXPECT_EQ(show(flagText(fontFlags, box(11))), "cdlCFScreenFonts");
    EXPECT_EQ(show(flagText(fontFlags, 0)), "");
    // The separator can be given. Without one the constants are joined with " Or ", as the font
    // test below shows.
    EXPECT_EQ(show(flagText(colorFlags, box(1) | box(3) | box(4), QStringLiteral(" + "))),
              "cdlCCFullOpen + cdlCCRGBInit + cdlCCHelpButton");
    EXPECT_EQ(show(flagText(colorFlags, box(2) | box(3), QStringLiteral(" + "))),
              "cdlCCPreventFullOpen + cdlCCRGBInit");
    // The constant written, not the caption.
    EXPECT_EQ(show(flagText(printFlags, box(5))), "cdlPDHidePrintToFile");
    EXPECT_EQ(show(flagText(saveFlags, box(11))), "cdlOFNReadOnly");
    EXPECT_STREQ(saveFlags[10].caption, "cdlOFNReafOnly");
}

TEST(PreviewFlags, AreUppercaseHexadecimalOfTheValuesOredTogether)
{
    EXPECT_EQ(show(hexText(combinedFlags(openFlags, 0))), "&H0");
    // Values are joined with OR, not added. The difference shows when two flags share bits: Both
    // holds the bit of Screen fonts already, so a sum would count it twice.
    EXPECT_EQ(show(hexText(combinedFlags(openFlags, box(4) | box(5)))), "&H1004");
    // Both with Screen fonts is 3, not 4.
    EXPECT_EQ(show(hexText(combinedFlags(fontFlags, box(2) | box(11)))), "&H3");
    // AllPages is 0: in the text, not in the number.
    EXPECT_EQ(show(hexText(combinedFlags(printFlags, box(1)))), "&H0");
    EXPECT_EQ(show(hexText(combinedFlags(printFlags, box(3) | box(16)))), "&HC0000");
    // Negative values are written as 32-bit two's complement, so -1 has eight digits F and no
    // minus sign.
    EXPECT_EQ(show(hexText(-1)), "&HFFFFFFFF");
}

TEST(ColorCode, KeepsTheChosenColourAndRefusesFullOpenWithPreventFullOpen)
{
    // 16777215 is hexadecimal FFFFFF. The closing & makes it a Long literal in Visual Basic;
    // without it a value such as &HFFFF would be read as the Integer -1. The preview passes its
    // colour without that mark.
    EXPECT_EQ(show(colorCode({.chosenColour = 16777215}).lines),
              "CommonDialog1.Color = &HFFFFFF&\r\nCommonDialog1.Flags = 0\r\n"
              "CommonDialog1.ShowColor\r\n");
    const Code both = colorCode({.checked = box(1) | box(2)});
    // Ends the test if there is no refusal, since the next lines dereference it.
    ASSERT_TRUE(both.refusal);
    EXPECT_EQ(show(both.refusal->message),
              "Choose either FullOpen or PreventFullOpen but not both.");
    EXPECT_EQ(both.refusal->style, plainStyle);
    // A refusal comes with no lines at all, so no half-finished code can be inserted.
    EXPECT_TRUE(both.lines.isEmpty());
    // The preview makes no check.
    const Preview p = colorPreview({.checked = box(1) | box(2), .chosenColour = 0xFF8000});
    // The preview hands both flags on, and &H6 is the two values joined.
    EXPECT_FALSE(p.refusal);
    EXPECT_EQ(p.properties,
              (std::vector<PropertySetting>{{"Flags", "&H6"}, {"Color", "&HFF8000"}}));
}

// Finish makes two checks and the preview only the second: size limits need LimitSize, and one of
// the boxes 2, 9 or 11 must give the font kind.
TEST(FontCode, RefusesSizeLimitsWithoutLimitSizeAndAMissingFontKind)
{
    const QString limit = QStringLiteral("Set cdlCFLimitSize to use Max or Min.");
    const QString kind =
        QStringLiteral("You must set flags for 'Printer' fonts, 'Screen' fonts or 'Both'.");
    struct Row
    {
        // Printed by SCOPED_TRACE with a failure, as all rows run inside one test.
        const char *name;
        FontFields fields;
        QString finish; // the refusal of Finish, empty when accepted
        // Kept apart from the refusal of Finish because the two differ for the same fields: a Max
        // without LimitSize stops Finish but not the preview.
        QString preview;
        // The message style expected from Finish. It is compared only if there is a refusal, so
        // accepted rows carry 0 as a filler.
        int style;
    };
    // The first two rows leave the boxes at their default, which includes a font kind, so only the
    // limit can be refused. In "limit_before_kind" both rules are broken: Finish reports the
    // limit, because it checks that first, while the preview reports the missing kind.
    const Row rows[] = {
        {"max_without_limit_size", {.max = QStringLiteral("72")}, limit, {}, plainStyle},
        {"min_without_limit_size", {.min = QStringLiteral("8")}, limit, {}, plainStyle},
        {"limit_size_checked", {.checked = box(2) | box(6), .max = "72", .min = "8"}, {}, {}, 0},
        {"no_font_kind", {.checked = box(3)}, kind, kind, informationStyle},
        {"limit_before_kind", {.checked = 0, .max = "9"}, limit, kind, plainStyle},
        {"printer_fonts", {.checked = box(9)}, {}, {}, 0},
        {"screen_fonts", {.checked = box(11)}, {}, {}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Code code = fontCode(row.fields);
        // No refusal is turned into an empty text, so one comparison covers both a wrong message
        // and a refusal where there should be none.
        EXPECT_EQ(show(code.refusal ? code.refusal->message : QString()), show(row.finish));
        if (code.refusal) {
            EXPECT_EQ(code.refusal->style, row.style);
        }
        const Preview p = fontPreview(row.fields);
        EXPECT_EQ(show(p.refusal ? p.refusal->message : QString()), show(row.preview));
    }
}

TEST(FontCode, WritesStylesSizeBeforeNameAndLimits)
{
    // Box 11 is named before box 6, yet LimitSize is written first, by table order. Of the four
    // styles only the one that is set gets a line, whereas the preview below passes each of them
    // as True or False.
    const Code code = fontCode({.controlName = QStringLiteral("dlgFont"),
                                .checked = box(11) | box(6),
                                .strikethru = true,
                                .fontName = QStringLiteral("Times New Roman"),
                                .fontSize = QStringLiteral("10.5"),
                                .max = QStringLiteral("20"),
                                .min = QStringLiteral("6")});
    // The last two lines begin with an apostrophe, so in the generated program they are comments
    // for the user to adapt. The size must stand before the name even though the fields are given
    // the other way round.
    EXPECT_EQ(show(code.lines), "dlgFont.Flags = cdlCFLimitSize Or cdlCFScreenFonts\r\n"
                                "dlgFont.FontStrikethru = True\r\n"
                                "dlgFont.FontSize = 10.5\r\n"
                                "dlgFont.FontName = \"Times New Roman\"\r\n"
                                "dlgFont.Max = 20\r\n"
                                "dlgFont.Min = 6\r\n"
                                "dlgFont.ShowFont\r\n"
                                "'YourVarFont$ = dlgFont.FontName\r\n"
                                "'YourVarSize% = dlgFont.FontSize\r\n");
    // The preview passes Max without LimitSize, and Flags last.
    const Preview p = fontPreview({.strikethru = true, .max = QStringLiteral("30")});
    // The list is compared in order. &H3 comes from the default font kind, as no box is given
    // here.
    EXPECT_EQ(p.properties, (std::vector<PropertySetting>{{"FontBold", "False"},
                                                          {"FontItalic", "False"},
                                                          {"FontUnderline", "False"},
                                                          {"FontStrikethru", "True"},
                                                          {"Max", "30"},
                                                          {"Flags", "&H3"}}));
    // A whole size is written without a decimal point, and a fraction keeps it.
    EXPECT_EQ(show(fontSizeText(12)), "12");
    EXPECT_EQ(show(fontSizeText(10.5)), "10.5");
}

TEST(FileCode, LeavesOutEmptyFieldsAndTheSaveBuilderWritesNoFilter)
{
    // Empty braces clear a field that has a default, which is different from leaving it out:
    // MaxFileSize disappears here, but is 256 in the save case below. The filter index vanishes in
    // the same way.
    const Code noMax =
        fileCode({.maxFileSize = {}, .filter = "Text(*.txt)|*.txt", .filterIndex = {}});
    EXPECT_EQ(show(noMax.lines), "CommonDialog1.DialogTitle = \"Open File\"\r\n"
                                 "CommonDialog1.Flags = 0\r\n"
                                 "CommonDialog1.DefaultExt = \".gif\"\r\n"
                                 "CommonDialog1.Filter = \"Text(*.txt)|*.txt\"\r\n"
                                 "CommonDialog1.ShowOpen\r\n"
                                 "'YourVarFileTitle$ = CommonDialog1.FileName\r\n");
    // A filter is given on purpose, and no line for it may appear, because the save builder
    // ignores that field.
    const Code save = fileCode({.builder = FileBuilder::Save,
                                .controlName = QStringLiteral("dlgFile"),
                                .fileName = QStringLiteral("a b.txt"),
                                .initDir = QStringLiteral("/tmp"),
                                .defaultExt = QStringLiteral(".xyz"),
                                .filter = QStringLiteral("ignored|*.*")});
    EXPECT_EQ(show(save.lines), "dlgFile.DialogTitle = \"Save As\"\r\n"
                                "dlgFile.Flags = 0\r\n"
                                "dlgFile.Filename = \"a b.txt\"\r\n"
                                "dlgFile.InitDir = \"/tmp\"\r\n"
                                "dlgFile.DefaultExt = \".xyz\"\r\n"
                                "dlgFile.MaxFileSize = 256\r\n"
                                "dlgFile.ShowOpen\r\n"
                                "'YourVarFileTitle$ = dlgFile.FileName\r\n");
}

TEST(FileCode, PreviewSetsTheTitleAndTheFilterWithItsIndex)
{
    // The index is passed straight after the filter it counts in: with "A|*.a|B|*.b" index 2 means
    // the pair B.
    const Preview open = filePreview({.checked = box(1),
                                      .filter = QStringLiteral("A|*.a|B|*.b"),
                                      .filterIndex = QStringLiteral("2")});
    EXPECT_EQ(open.properties, (std::vector<PropertySetting>{{"Flags", "&H200"},
                                                             {"DialogTitle", "Open File"},
                                                             {"DefaultExt", ".gif"},
                                                             {"MaxFileSize", "256"},
                                                             {"Filter", "A|*.a|B|*.b"},
                                                             {"FilterIndex", "2"}}));
    // The extension and the size are cleared, and the filter is ignored for the save builder, so
    // only the two properties that are always set remain.
    const Preview save = filePreview({.builder = FileBuilder::Save,
                                      .defaultExt = {},
                                      .maxFileSize = {},
                                      .filter = QStringLiteral("A|*.a")});
    EXPECT_EQ(save.properties,
              (std::vector<PropertySetting>{{"Flags", "&H0"}, {"DialogTitle", "Save As"}}));
}

TEST(FileCode, AddAppendsDescriptionAndPattern)
{
    // A list entry has the pattern first, then four spaces and the description. The filter wants
    // them the other way round with a bar between, so "*.gif    Images(*.gif)" becomes
    // "Images(*.gif)|*.gif".
    QString filter = addFileType({}, QStringLiteral("*.gif    Images(*.gif)"));
    EXPECT_EQ(show(filter), "Images(*.gif)|*.gif");
    // A bar is put in front only when the filter already has text; an empty filter must not start
    // with one.
    filter = addFileType(filter, QStringLiteral("*.txt    Text(*.txt)"));
    EXPECT_EQ(show(filter), "Images(*.gif)|*.gif|Text(*.txt)|*.txt");
    EXPECT_EQ(show(addFileType({}, QStringLiteral("*.hlp    Help(*.hlp"))), "Help(*.hlp|*.hlp");
}

TEST(FileCode, ListsHoldTheirEntriesInOrder)
{
    const QStringList extensions = defaultExtensions();
    EXPECT_EQ(extensions.size(), 24);
    EXPECT_EQ(show(extensions.front()), ".gif");
    EXPECT_EQ(show(extensions.back()), ".mpg");
    const QStringList types = fileTypes();
    EXPECT_EQ(types.size(), 23);
    // Sorting a copy and comparing shows that the list is already in order, and prints both lists
    // when it is not.
    QStringList sorted = types;
    sorted.sort();
    EXPECT_EQ(types, sorted);
    // Every pattern is five characters long, such as "*.gif", so the four separating spaces are at
    // positions 5 to 8. A new entry has to keep this form.
    for (const QString &type : types)
        EXPECT_EQ(type.mid(5, 4), QStringLiteral("    ")) << show(type);
}

// Boxes 1, 9 and 15 are AllPages, PageNums and Selection, of which at most one may be checked.
// After that, To must not exceed Max and Min must not exceed From, with an empty field counting as
// 0.
TEST(PrintCode, ChecksExclusivePageOptionsAndThePageLimits)
{
    const QString exclusive =
        QStringLiteral("cdlPDAllPages, cdlPDSelection and cdlPDPageNums are mutually exclusive");
    const QString limits = QStringLiteral("Inconsistent Max & Min values.");
    struct Row
    {
        const char *name;
        PrintFields fields;
        QString refusal;
    };
    // "to_nine_below_max_ten" guards against comparing text, in which "9" comes after "10".
    // "text_counts_as_zero" is refused because "ten" is read as 0 and 9 is above that. In
    // "exclusion_first" both rules are broken and the page options are reported.
    const Row rows[] = {
        {"all_pages_with_page_nums", {.checked = box(1) | box(9)}, exclusive},
        {"all_pages_with_selection", {.checked = box(1) | box(15)}, exclusive},
        {"selection_with_page_nums", {.checked = box(9) | box(15)}, exclusive},
        {"all_three", {.checked = box(1) | box(9) | box(15)}, exclusive},
        {"one_alone", {.checked = box(15)}, {}},
        {"to_nine_below_max_ten", {.max = "10", .to = "9"}, {}},
        {"to_without_max", {.to = "5"}, limits},
        {"to_above_max", {.max = "4", .to = "5"}, limits},
        {"max_alone", {.max = "10"}, {}},
        {"min_without_from", {.min = "2"}, limits},
        {"from_above_min", {.min = "2", .from = "3"}, {}},
        {"exclusion_first", {.checked = box(1) | box(9), .to = "5"}, exclusive},
        {"text_counts_as_zero", {.max = "ten", .to = "9"}, limits},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<Refusal> refusal = printCheck(row.fields);
        EXPECT_EQ(show(refusal ? refusal->message : QString()), show(row.refusal));
        if (refusal) {
            EXPECT_EQ(refusal->style, informationStyle);
        }
        // Finish and the preview must refuse exactly the same fields as the check itself, unlike
        // the font builder, whose preview is more lenient.
        EXPECT_EQ(printCode(row.fields).refusal.has_value(), !row.refusal.isEmpty());
        EXPECT_EQ(printPreview(row.fields).refusal.has_value(), !row.refusal.isEmpty());
    }
    // Leading blanks are skipped, reading stops at the first character that is not part of the
    // number, and a sign is accepted. Nothing readable gives 0, which is what the empty limits
    // above depend on.
    EXPECT_EQ(pageValue(QStringLiteral(" 12abc")), 12);
    EXPECT_EQ(pageValue(QStringLiteral("-3")), -3);
    EXPECT_EQ(pageValue(QString()), 0);
}

TEST(PrintCode, PreviewSetsThePagesInItsOrder)
{
    const Preview p = printPreview({.checked = box(1) | box(2),
                                    .max = "10",
                                    .min = "1",
                                    .from = "2",
                                    .to = "9",
                                    .copies = "3",
                                    .printerDefault = "True"});
    // &H10 comes from box 2 alone, as AllPages adds nothing to the number. ToPage goes before
    // FromPage and both before Max and Min, and the comparison fails if that order changes.
    EXPECT_EQ(p.properties, (std::vector<PropertySetting>{{"Flags", "&H10"},
                                                          {"ToPage", "9"},
                                                          {"FromPage", "2"},
                                                          {"Max", "10"},
                                                          {"Min", "1"},
                                                          {"PrinterDefault", "True"},
                                                          {"Copies", "3"}}));
    // In the generated line AllPages is still written by name although its value is 0. The page
    // fields and the copies are empty by default and get no line, while PrinterDefault gets one
    // even when it is False.
    EXPECT_EQ(show(printCode({.checked = box(1)}).lines),
              "CommonDialog1.Flags = cdlPDAllPages\r\nCommonDialog1.PrinterDefault = False\r\n"
              "CommonDialog1.ShowPrinter\r\n");
}

} // namespace
