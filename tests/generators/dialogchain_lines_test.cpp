// The Help window's two line sets against golden files, its four checks, and the chain's placement.
#include "generators/dialogs/chain/dialog_windows.h"
#include "generators/dialogs/chain/help_lines.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace zandle::generators::dialogs;

// A golden file's lines (written with LF) as the generated text must hold
// them: each line, the last one included, ending in CR LF.
std::string golden(const char *name)
{
    // The file is opened without the Text flag, so its bytes come through as stored and the LF
    // replacement below is the only line-end conversion.
    QFile file(QStringLiteral(ZANDLE_DIALOGCHAIN_DATA) + QLatin1Char('/') + QLatin1String(name));
    // An unreadable file yields this message instead of an exception, so the comparison fails and
    // its output names the file.
    if (!file.open(QIODevice::ReadOnly))
        return std::string("cannot read ") + name;
    QString text = QString::fromUtf8(file.readAll());
    // Each LF gains a CR, whatever stands before it, so the data files must hold bare LF: a stored
    // CR LF would come out as CR CR LF and match nothing.
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text.toStdString();
}

// The command, context and file are set; the key, control name and cancelError keep the defaults
// of HelpEntries.
HelpEntries workedExample()
{
    HelpEntries entries;
    entries.command = helpContextCommand;
    entries.context = QStringLiteral("25");
    entries.file = QStringLiteral("c:\\app.hlp");
    return entries;
}

HelpEntries keyEntries(bool cancelError)
{
    HelpEntries entries;
    entries.command = helpKeyCommand;
    entries.key = QStringLiteral("Printing");
    entries.cancelError = cancelError;
    // A name is set here so that the golden files also cover lines written for a control chosen by
    // the entries.
    entries.controlName = QStringLiteral("dlgHelp");
    return entries;
}

// One row of the line tests. A null file name means that the function concerned is not checked for
// these entries, so a row may cover Next, Finish or both.
struct LinesCase
{
    const char *name;
    HelpEntries entries;
    const char *nextFile;
    const char *finishFile;
};

class HelpLines : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(HelpLines, NextAndFinishWriteTheirOwnLineSets)
{
    const LinesCase &c = GetParam();
    if (c.nextFile) {
        EXPECT_EQ(nextHelpLines(c.entries).toStdString(), golden(c.nextFile));
    }
    if (c.finishFile) {
        EXPECT_EQ(finishHelpLines(c.entries).toStdString(), golden(c.finishFile));
    }
}

// The entries are taken by value, so the caller's set stays as it was and only the returned copy
// has CancelError on.
HelpEntries withCancelError(HelpEntries entries)
{
    entries.cancelError = true;
    return entries;
}

HelpEntries keyAndFile()
{
    HelpEntries entries = keyEntries(true);
    entries.file = QStringLiteral("/usr/share/app.hlp");
    return entries;
}

HelpEntries helpOnHelp()
{
    HelpEntries entries;
    // The command is the position of an option, not the constant's value: position 5 gives
    // cdlHelpHelpOnHelp, whose value is 4, as the command choice test below expects.
    entries.command = 5; // Option10, captioned cdlHelpOnHelp
    return entries;
}

// The first macro argument, the prefix, is left empty. The lambda turns each row's name into the
// test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , HelpLines,
    ::testing::Values(
        // Next quotes the context and always writes CancelError; Finish
        // writes the context bare, CancelError only for "Yes", and ShowHelp.
        LinesCase{"worked_example", workedExample(), "next_worked_example.txt", nullptr},
        LinesCase{"worked_example_with_cancel_error", withCancelError(workedExample()), nullptr,
                  "finish_worked_example.txt"},
        LinesCase{"nothing_chosen", HelpEntries{}, "next_nothing_chosen.txt",
                  "finish_nothing_chosen.txt"},
        LinesCase{"key_file_and_cancel_error_in_another_control", keyAndFile(),
                  "next_key_file_and_cancel_error.txt", nullptr},
        LinesCase{"key_without_cancel_error", keyEntries(false), nullptr,
                  "finish_key_without_cancel_error.txt"},
        LinesCase{"help_on_help_writes_its_own_constant", helpOnHelp(), "next_help_on_help.txt",
                  nullptr}),
    [](const auto &row) { return std::string(row.param.name); });

// Entries without a command must give an empty constant and zero. The other cases show that
// position and value are unrelated: 5 maps to 4, and 0 maps to 0x102.
TEST(HelpCommandChoiceOfEntries, IsTheSelectedConstantAndValueOrEmptyAndZero)
{
    EXPECT_EQ(helpCommandChoice(HelpEntries{}), HelpCommandChoice{});
    EXPECT_EQ(helpCommandChoice(helpOnHelp()),
              (HelpCommandChoice{QStringLiteral("cdlHelpHelpOnHelp"), 4}));
    EXPECT_EQ(helpCommandChoice(keyEntries(false)),
              (HelpCommandChoice{QStringLiteral("cdlHelpKey"), 0x101}));
    HelpEntries command;
    // Position 0 is a real choice and must not be taken for "no command"; only an unset command
    // means that.
    command.command = 0;
    EXPECT_EQ(helpCommandChoice(command),
              (HelpCommandChoice{QStringLiteral("cdlHelpCommandHelp"), 0x102}));
}

// One row of the check tests: the entries to judge and the message they must give. An unset
// command stands for no option chosen.
struct CheckCase
{
    const char *name;
    std::optional<int> command;
    const char *context;
    const char *key;
    const char *message; // empty: accepted
};

class HelpChecks : public ::testing::TestWithParam<CheckCase>
{
};

// Only the command, context and key vary, and a single message comes back even when several checks
// would fail. In context_before_key both the context and the key lack their command, and the
// context's message wins.
TEST_P(HelpChecks, RefuseWithTheFirstFailingCheck)
{
    const CheckCase &c = GetParam();
    HelpEntries entries;
    entries.command = c.command;
    entries.context = QLatin1String(c.context);
    entries.key = QLatin1String(c.key);
    EXPECT_EQ(helpCheck(entries).toStdString(), c.message);
}

// Two commands that are neither the context nor the key command, so a filled context or key beside
// them must still be refused.
constexpr int contextPopup = 3;
constexpr int partialKey = 8;

INSTANTIATE_TEST_SUITE_P(
    , HelpChecks,
    ::testing::Values(CheckCase{"context_command_without_context", helpContextCommand, "", "",
                                "You must specify a Context ID"},
                      CheckCase{"key_command_without_key", helpKeyCommand, "", "",
                                "You must specify a Help Key"},
                      CheckCase{"context_without_context_command", contextPopup, "7", "",
                                "You must check the Context flag"},
                      CheckCase{"key_without_key_command", partialKey, "", "print",
                                "You must check the HelpKey flag"},
                      CheckCase{"context_before_key", std::nullopt, "7", "print",
                                "You must check the Context flag"},
                      CheckCase{"context_with_context_command", helpContextCommand, "7", "", ""},
                      CheckCase{"key_with_key_command", helpKeyCommand, "", "print", ""},
                      CheckCase{"nothing_at_all", std::nullopt, "", "", ""}),
    [](const auto &row) { return std::string(row.param.name); });

// Across, both placements give (19200 - 6960) / 2 = 6120. Down, centred gives (14400 - 3705) / 2 =
// 5347.5 and raised gives 720 less, 4627.5. The divisor 2.0 keeps the half that integer division
// would drop.
TEST(DialogWindowPosition, CentresAcrossAndCentresOrRaisesDown)
{
    const QSizeF screen(19200, 14400);
    const QSizeF window(6960, 3705);
    EXPECT_EQ(dialogWindowPosition(window, screen, Placement::Centred),
              QPointF(6120, (14400 - 3705) / 2.0));
    EXPECT_EQ(dialogWindowPosition(window, screen, Placement::Raised),
              QPointF(6120, (14400 - 3705) / 2.0 - 720));
}

} // namespace
