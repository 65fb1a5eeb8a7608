// The message box builder's generated text against golden files, its style
// values and its checks of the help fields.
#include "generators/msgbox/msgbox_code.h"

#include "generators/msgbox/ansiclass.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zandle::generators;

namespace {

// Reads the expected text one byte to one character. The file is opened without text mode, so
// carriage returns survive and line ends are compared too.
QString golden(const char *name)
{
    QFile file(QStringLiteral(ZANDLE_MSGBOX_DATA "/%1.txt").arg(QLatin1String(name)));
    // A missing file yields a text that no generated code equals, so the test fails and its output
    // names the file.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no golden file %1)").arg(file.fileName());
    return QString::fromLatin1(file.readAll());
}

// Pictures are counted from 1, so 0 is not a valid argument. As the style rows show, 2 is
// information, 3 critical, 4 question, and 5 stands for no icon.
MsgBoxConstant icon(std::size_t picture)
{
    return iconConstant(iconChoices[picture - 1]);
}

// Buttons are counted from 1. One grid button fixes both the group and the default: 12, for
// example, gives Yes/No/Cancel with the second button as default, and 13 the same group with the
// third.
MessageBoxChoices grid(std::size_t button, MsgBoxConstant iconChoice = icon(1),
                       MsgBoxConstant modality = applicationModal)
{
    MessageBoxChoices choices;
    chooseGridButton(choices, gridButtons[button - 1]);
    choices.icon = iconChoice;
    choices.modality = modality;
    return choices;
}

// The worked example: question icon, Yes/No/Cancel with the second button
// as default, system modal, Select Case, a title and help.
MessageBoxInput example()
{
    // Expected as 4387 by the style test and as example.txt by the golden test, so changing a
    // choice here means changing those as well.
    return {.choices = grid(12, icon(4), systemModal),
            .selectCase = true,
            .message = QStringLiteral("Save changes?"),
            .title = QStringLiteral("Editor"),
            .helpFile = QStringLiteral("C:\\APP\\APP.HLP"),
            .helpContext = QStringLiteral("120")};
}

// The name is used twice, as the golden file's name and as the test's suffix. It must therefore be
// unique and hold only letters, digits and underscores.
struct GoldenCase
{
    const char *name;
    MessageBoxInput input;
};

class GeneratedText : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P(GeneratedText, MatchesItsGoldenFileByteForByte)
{
    const GoldenCase &row = GetParam();
    // Both sides become std::string so that a failure prints readable text.
    EXPECT_EQ(GenerateMessageBoxCode(row.input).toStdString(), golden(row.name).toStdString());
}

// Builds an input from plain literals, read as UTF-8. The trailing defaults leave the title and
// the help fields empty, which is how a row says it has none.
MessageBoxInput with(MessageBoxChoices choices, bool selectCase, const char *message,
                     const char *title = "", const char *helpFile = "", const char *context = "")
{
    return {.choices = choices,
            .selectCase = selectCase,
            .message = QString::fromUtf8(message),
            .title = QString::fromUtf8(title),
            .helpFile = QString::fromUtf8(helpFile),
            .helpContext = QString::fromUtf8(context)};
}

// A new row needs a golden file of the same name. The last row mixes a lone line feed, a carriage
// return with line feed, and a lone carriage return, so each kind of line break is covered.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratedText,
    ::testing::Values(
        GoldenCase{"example", example()},
        GoldenCase{"defaults", with(MessageBoxChoices{}, false, "")},
        GoldenCase{"no_icon", with(grid(1, icon(5)), false, "Done")},
        GoldenCase{"title_without_help_file", with(grid(4), true, "Quit now?", "Quit")},
        GoldenCase{"help_context_007",
                   with(grid(1, icon(2)), false, "See the help", "", "app.hlp", "007")},
        GoldenCase{"title_and_help_file",
                   with(grid(3, icon(3)), false, "Printing", "Print", "print.hlp", "30")},
        GoldenCase{"retry_cancel_help_without_title", with(grid(6, icon(5), systemModal), true,
                                                           "Disk not ready", "", "disk.hlp", "5")},
        GoldenCase{"ok_cancel", with(grid(2, icon(4)), true, "Go on?")},
        GoldenCase{"abort_retry_ignore", with(grid(10, icon(3)), true, "Copy failed")},
        // OK only has one answer: its block is written like the others'.
        GoldenCase{"ok_only_with_select_case", with(grid(1), true, "Saved")},
        // A string literal cannot hold a line break: each is joined with
        // vbCrLf; double quotes stay as typed.
        GoldenCase{"message_with_line_breaks_and_quotes",
                   with(MessageBoxChoices{}, false, "First line\nHe said \"hi\"\r\n\rlast")}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(GeneratedText, EveryLineEndsInCarriageReturnAndLineFeed)
{
    const QString text = GenerateMessageBoxCode(example());
    ASSERT_TRUE(text.endsWith(QLatin1String("End Select\r\n\r\n")));
    // If there are as many line feeds as pairs, no line feed stands alone; the next check says the
    // same for carriage returns.
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QLatin1String("\r\n")));
    EXPECT_EQ(text.count(QLatin1Char('\r')), text.count(QLatin1String("\r\n")));
}

TEST(GeneratedText, MessageTitleAndHelpFileAreCopiedAsTyped)
{
    const QString text = GenerateMessageBoxCode(
        with(MessageBoxChoices{}, false, "  \"x\" & y  ", " T\"", "a \"b\".hlp", "1"));
    // The two spaces at either end of the message must survive. Including the line end in the
    // searched text makes sure nothing follows the closing quote.
    EXPECT_TRUE(text.contains(QLatin1String("sMsg = \"  \"x\" & y  \"\r\n")));
    EXPECT_TRUE(text.contains(QLatin1String("iBoxTitle = \" T\"\"\r\n")));
    EXPECT_TRUE(text.contains(QLatin1String("sHelpFile = \"a \"b\".hlp\"\r\n")));
}

// Pairs the number and the text made from the same choices, so that the preview's value and the
// generated code cannot drift apart unnoticed.
struct StyleCase
{
    const char *name;
    MessageBoxChoices choices;
    int value;
    const char *expression;
};

class Styles : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(Styles, AddUpTheValuesAndNameTheConstantsInOrder)
{
    const StyleCase &row = GetParam();
    // For the example, 4096 for system modal, 3 for Yes/No/Cancel, 256 for the second default and
    // 32 for the question icon add up to 4387.
    EXPECT_EQ(StyleValue(row.choices), row.value);
    EXPECT_EQ(StyleExpression(row.choices).toStdString(), row.expression);
}

// Parts worth 0 are still named, as the defaults row shows with vbApplicationModal, vbOKOnly and
// vbDefaultButton1. Only a missing icon drops out of the expression.
INSTANTIATE_TEST_SUITE_P(
    Cases, Styles,
    ::testing::Values(
        StyleCase{"example", grid(12, icon(4), systemModal), 4387,
                  "iBoxStyle = vbSystemModal + vbYesNoCancel + vbDefaultButton2 + vbQuestion"},
        StyleCase{"defaults", MessageBoxChoices{}, 48,
                  "iBoxStyle = vbApplicationModal + vbOKOnly + vbDefaultButton1 + vbExclamation"},
        StyleCase{"no_icon_has_no_icon_part", grid(1, icon(5)), 0,
                  "iBoxStyle = vbApplicationModal + vbOKOnly + vbDefaultButton1"},
        StyleCase{"the_largest", grid(13, icon(2), systemModal), 64 + 3 + 512 + 4096,
                  "iBoxStyle = vbSystemModal + vbYesNoCancel + vbDefaultButton3 + vbInformation"},
        StyleCase{"ignore_is_the_third_default", grid(10, icon(3)), 16 + 2 + 512,
                  "iBoxStyle = vbApplicationModal + vbAbortRetryIgnore + vbDefaultButton3 + "
                  "vbCritical"}),
    [](const auto &row) { return std::string(row.param.name); });

// Checks the table against its own geometry, so a button moved or added with the wrong default is
// caught without a list of expected values.
TEST(Grid, EachButtonPicksItsOwnGroupWithItselfAsTheDefault)
{
    // The buttons of a row stand left to right in the order of the group's
    // buttons, and the n-th of them is the n-th default.
    for (const GridButton &button : gridButtons) {
        int place = 0;
        // Counts the buttons of the same group further to the left. The group names are wrapped so
        // that their text is compared and not their addresses.
        for (const GridButton &other : gridButtons)
            if (QLatin1String(other.group) == QLatin1String(button.group) &&
                other.left < button.left)
                ++place;
        // The third button of a group has two to its left, so its value is 2 * 256 = 512 and its
        // constant is vbDefaultButton3.
        EXPECT_EQ(button.defaultValue, place * 256) << button.group << " " << button.caption;
        EXPECT_EQ(QString::fromLatin1(button.defaultButton),
                  QStringLiteral("vbDefaultButton%1").arg(place + 1));
    }
}

struct HelpCase
{
    const char *name;
    const char *helpFile;
    const char *context;
    const char *message; // "" when accepted
};

class HelpFields : public ::testing::TestWithParam<HelpCase>
{
};

TEST_P(HelpFields, AreAcceptedOrRefusedWithTheirMessage)
{
    const HelpCase &row = GetParam();
    const auto problem =
        ValidateHelpFields(QString::fromUtf8(row.helpFile), QString::fromUtf8(row.context));
    // No problem and an empty message look alike here, which lets a row write "" for accepted
    // input.
    EXPECT_EQ(problem.value_or(QString()).toStdString(), row.message);
}

// The rows also fix the order of the checks: "12a" without a file is reported as a missing file,
// not as a bad number. Blanks are not trimmed, so " " counts as filled in.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFields,
    ::testing::Values(
        HelpCase{"both_empty", "", "", ""}, HelpCase{"file_and_number", "a.hlp", "120", ""},
        HelpCase{"leading_zeros", "a.hlp", "007", ""},
        HelpCase{"file_without_context", "a.hlp", "",
                 "If you specify a Help file, you must also specify a help Context ID."},
        HelpCase{"letters_in_the_context", "a.hlp", "12a", "Help Context ID must be numeric."},
        HelpCase{"a_blank_context_is_not_empty", "a.hlp", " ", "Help Context ID must be numeric."},
        HelpCase{"context_without_file", "", "12",
                 "If you specify a help Context ID then you must specify a Help File."},
        HelpCase{"letters_without_file_is_the_missing_file", "", "12a",
                 "If you specify a help Context ID then you must specify a Help File."},
        HelpCase{"a_blank_help_file_is_not_empty", " ", "",
                 "If you specify a Help file, you must also specify a help Context ID."}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(IsAllDigits, PassesTheDecimalDigitsAlone)
{
    // An empty text passes because it holds no character that fails. Callers who need a number
    // have to test for emptiness themselves.
    EXPECT_TRUE(IsAllDigits(QString()));
    EXPECT_TRUE(IsAllDigits(QStringLiteral("0123456789")));
    // Each of these could be read as a number in some notation, but signs, blanks, separators,
    // exponents and hex prefixes are all refused.
    for (const char *text : {"12a", " 1", "1 ", "-1", "+1", "1.5", "1,000", "1e3", "&H10"})
        EXPECT_FALSE(IsAllDigits(QString::fromLatin1(text))) << text;
    // Letters and signs of the code page, superscripts, and characters it
    // does not have.
    for (const char16_t c :
         {u'\u00e9', u'\u0160', u'\u00b2', u'\u00bd', u'\u0661', u'\u0663', u'\uff11', u'\u20ac'})
        EXPECT_FALSE(IsAllDigits(QStringLiteral("1") + QChar(c))) << int(c);
}

TEST(AnsiClasses, KnowTheLettersOfTheCodePage)
{
    int letters = 0;
    int digits = 0;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        // Says that every letter is also alphanumeric. The digit count below needs this, as it
        // takes what is alphanumeric but not a letter.
        EXPECT_TRUE(!isAnsiAlpha(b) || isAnsiAlphaNumeric(b)) << byte;
        letters += isAnsiAlpha(b);
        digits += isAnsiAlphaNumeric(b) && !isAnsiAlpha(b);
    }
    // A to Z twice, Š Œ Ž š œ ž Ÿ, ª µ º, and the 64 of 0xC0 to 0xFF but × and ÷.
    EXPECT_EQ(letters, 52 + 7 + 3 + 62);
    // Exactly ten means that the superscript digits and fractions of the code page are not taken
    // for digits.
    EXPECT_EQ(digits, 10);
    EXPECT_FALSE(isAnsiAlpha(0x80)); // the euro sign
    EXPECT_TRUE(isAnsiAlpha(0xDF));  // ß
}

} // namespace
