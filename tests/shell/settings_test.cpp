// The Settings record read from and written to ZANDLE.INI.
#include "shell/settings.h"

#include "core/profile.h"
#include "shell/toolboxlayout.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace zandle;
using namespace zandle::shell;

namespace {

// Checks how SettingsStore creates, reads and writes ZANDLE.INI, with a temporary folder for each
// test. The tests look at the file directly, as raw bytes or through the profile functions, so the
// store is measured against the disk and not only against itself. A store is built on the folder
// and may be probed or asked for defaults; readAll then fills the Settings record that the
// assertions inspect, and writeAll takes the opposite path. NumberField sends single Indent lines
// through the same read to fix the limits of number conversion.
class SettingsFile : public ::testing::Test
{
protected:
    std::filesystem::path folder() const { return m_dir.path().toStdString(); }
    std::filesystem::path ini() const { return folder() / "ZANDLE.INI"; }

    // Binary mode keeps the CR LF pairs exactly as the test spells them. The stream closes on
    // return, so a store that reads afterwards finds the whole text.
    void writeFile(const std::string &text) const
    {
        std::ofstream out(ini(), std::ios::binary);
        out << text;
    }

    // Read in binary so that line ends can be compared byte for byte. A file that cannot be opened
    // gives an empty string.
    std::string fileText() const
    {
        std::ifstream in(ini(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Passes a fallback text that no test writes, so an absent key cannot be mistaken for an empty
    // value.
    std::string value(const char *key) const
    {
        return profile::readString(ini(), "ZANDLE", key, "<missing>", 255);
    }

    QTemporaryDir m_dir;
};

TEST_F(SettingsFile, MissingFileGetsTheNineDefaultsInOrder)
{
    SettingsStore store(folder());
    EXPECT_EQ(store.probe(), SettingsStore::Probe::NotFound);
    // The probe has to come first, because creating the defaults makes the file exist.
    EXPECT_TRUE(store.createWithDefaults());

    const std::vector<std::string> order{"Indent",  "ZandlePosn",  "ButtonPosn",
                                         "Name",    "ToolboxTips", "DialogTips",
                                         "Comment", "Delete",      "CommonDialogReminder"};
    // Comparing whole vectors also catches an extra, missing or moved key.
    EXPECT_EQ(profile::readKeys(ini(), "ZANDLE"), order);
    EXPECT_EQ(value("Indent"), "4");
    EXPECT_EQ(value("ZandlePosn"), "Left");
    EXPECT_EQ(value("ButtonPosn"), "LL");
    EXPECT_EQ(value("Name"), "John Doe");
    EXPECT_EQ(value("ToolboxTips"), "1");
    EXPECT_EQ(value("DialogTips"), "1");
    EXPECT_EQ(value("Comment"), "65");
    EXPECT_EQ(value("CommonDialogReminder"), "1");
    // The single blank of Delete reads back as the empty text.
    EXPECT_EQ(store.readSetting(QStringLiteral("Delete")), QString());

    // The same values once more, now through the store's conversion: the text "65" has to arrive
    // as the number 65.
    store.readAll();
    const Settings &s = store.settings();
    EXPECT_EQ(s.Indent, 4);
    EXPECT_EQ(s.ZandlePosn, QStringLiteral("Left"));
    EXPECT_EQ(s.ButtonPosn, QStringLiteral("LL"));
    EXPECT_EQ(s.Name, QStringLiteral("John Doe"));
    EXPECT_EQ(s.ToolboxTips, 1);
    EXPECT_EQ(s.DialogTips, 1);
    EXPECT_EQ(s.Comment, 65);
    EXPECT_EQ(s.CommonDialogReminder, 1);
}

TEST_F(SettingsFile, ExistingFileIsLeftAsItIs)
{
    writeFile("[ZANDLE]\r\nIndent=8\r\n");
    SettingsStore store(folder());
    EXPECT_EQ(store.probe(), SettingsStore::Probe::Exists);
    // False means that nothing was created. The byte comparison that follows would also notice a
    // key added to the existing section.
    EXPECT_FALSE(store.createWithDefaults());
    EXPECT_EQ(fileText(), "[ZANDLE]\r\nIndent=8\r\n");

    // The key that is missing keeps its fresh value.
    store.readAll();
    // CommonDialogReminder is 0 here and not the 1 of a new file: defaults belong to creating the
    // file, and reading does not supply them.
    EXPECT_EQ(store.settings().Indent, 8);
    EXPECT_EQ(store.settings().CommonDialogReminder, 0);
}

TEST_F(SettingsFile, UnreadableFileGetsNoDefaults)
{
    // A folder where the file should be cannot be opened for reading.
    std::filesystem::create_directory(ini());
    SettingsStore store(folder());
    EXPECT_EQ(store.probe(), SettingsStore::Probe::Unreadable);
    EXPECT_FALSE(store.createWithDefaults());

    // A missing parent folder counts as Unreadable, while NotFound stands for an existing folder
    // without the file. The refused creation must not make the folder either.
    SettingsStore nowhere(folder() / "missing-folder");
    EXPECT_EQ(nowhere.probe(), SettingsStore::Probe::Unreadable);
    EXPECT_FALSE(nowhere.createWithDefaults());
    EXPECT_FALSE(std::filesystem::exists(folder() / "missing-folder"));
}

TEST_F(SettingsFile, ReminderSavedWithASmallCIsReadBack)
{
    SettingsStore first(folder());
    first.createWithDefaults();
    first.readAll();
    first.settings().CommonDialogReminder = 0;
    first.writeAll();
    // Both spellings address one key, which keeps the spelling it had.
    const auto keys = profile::readKeys(ini(), "ZANDLE");
    // std::count compares with case, so the two counts together show that the existing line was
    // overwritten and no second one added.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "CommonDialogReminder"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "commonDialogReminder"), 0);
    EXPECT_EQ(value("CommonDialogReminder"), "0");

    SettingsStore next(folder());
    // Starts from 1 because a fresh record already holds 0; the 0 after the read can then only
    // come from the file.
    next.settings().CommonDialogReminder = 1;
    next.readAll();
    EXPECT_EQ(next.settings().CommonDialogReminder, 0);
}

// Without createWithDefaults, writeAll makes the file itself and its own order shows: Comment
// comes before the two tips keys, and no Delete key is written.
TEST_F(SettingsFile, SaveOrderOnANewFile)
{
    SettingsStore store(folder());
    Settings &s = store.settings();
    s.Indent = 4;
    s.ZandlePosn = QStringLiteral("Right");
    s.ButtonPosn = QStringLiteral("TR");
    s.Name = QStringLiteral("Zoë");
    s.Comment = 72;
    s.ToolboxTips = 0;
    s.DialogTips = 1;
    s.CommonDialogReminder = 1;
    store.writeAll();
    // The ë is the single ANSI byte EB, not the two bytes of UTF-8.
    EXPECT_EQ(fileText(), "[ZANDLE]\r\nIndent=4\r\nZandlePosn=Right\r\nButtonPosn=TR\r\n"
                          "Name=Zo\xEB\r\nComment=72\r\nToolboxTips=0\r\nDialogTips=1\r\n"
                          "commonDialogReminder=1\r\n");
    // The name comes back from its ANSI bytes.
    EXPECT_EQ(store.readSetting(QStringLiteral("Name")), QStringLiteral("Zoë"));
}

struct NumberRead
{
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and each name must be unique.
    const char *name;
    const char *line; // the Indent line as written in the file; empty for none
    qint16 expected;  // the field held 3 before the read
};

class NumberField : public SettingsFile, public ::testing::WithParamInterface<NumberRead>
{
};

TEST_P(NumberField, ConvertsOrKeepsTheEarlierValue)
{
    const NumberRead row = GetParam();
    // A row's line brings its own line end, so the empty one leaves a section that holds only
    // Name.
    writeFile(std::string("[ZANDLE]\r\n") + row.line + "Name=x\r\n");
    SettingsStore store(folder());
    // No row converts to 3, so a 3 after the read means that the earlier value was kept.
    store.settings().Indent = 3;
    store.readAll();
    EXPECT_EQ(store.settings().Indent, row.expected);
}

// The whole text must be a number within 16 bits. 32767 converts, but 32768 leaves the 3 in place
// instead of wrapping to -32768, and "4x" does not count as 4.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberField,
    ::testing::Values(NumberRead{"blanks_around_are_dropped", "Indent = 6 \r\n", 6},
                      NumberRead{"negative_number", "Indent=-2\r\n", -2},
                      NumberRead{"lowest_16_bit", "Indent=-32768\r\n", -32768},
                      NumberRead{"highest_16_bit", "Indent=32767\r\n", 32767},
                      NumberRead{"missing_key_keeps", "", 3},
                      NumberRead{"empty_value_keeps", "Indent=\r\n", 3},
                      NumberRead{"text_keeps", "Indent=four\r\n", 3},
                      NumberRead{"trailing_text_keeps", "Indent=4x\r\n", 3},
                      NumberRead{"fraction_keeps", "Indent=4.5\r\n", 3},
                      NumberRead{"above_16_bit_keeps", "Indent=32768\r\n", 3},
                      NumberRead{"far_above_16_bit_keeps", "Indent=999999999999\r\n", 3},
                      NumberRead{"below_16_bit_keeps", "Indent=-32769\r\n", 3},
                      NumberRead{"sign_alone_keeps", "Indent=-\r\n", 3}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(SettingsFile, HandEditedRightInSmallLettersPutsTheToolboxRight)
{
    // Section and key are found in small letters too, while the value keeps the case it was
    // written in.
    writeFile("[zandle]\r\nzandleposn=right\r\n");
    SettingsStore store(folder());
    store.readAll();
    EXPECT_EQ(store.settings().ZandlePosn, QStringLiteral("right"));

    ToolboxMetrics m;
    m.screen.width = 15360;
    m.screen.height = 11520;
    const ToolboxLayout layout = compactToolbox(m, sideFromSetting(store.settings().ZandlePosn));
    // The gap to the screen's edge is a fortieth of its width: 15360 / 40 = 384, so the right edge
    // lies at 14976.
    EXPECT_DOUBLE_EQ(layout.window.right(), 15360 - 15360 / 40.0);
}

TEST_F(SettingsFile, ReadAllTellsEachKeyInTheStartUpOrder)
{
    SettingsStore store(folder());
    store.createWithDefaults();
    std::vector<std::string> seen;
    store.readAll([&](const char *key) { seen.emplace_back(key); });
    // Eight names for the nine keys in the file: Delete is written with the defaults but not
    // reported here.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Indent", "ZandlePosn", "ButtonPosn", "Name", "ToolboxTips",
                                        "DialogTips", "Comment", "CommonDialogReminder"}));
}

TEST_F(SettingsFile, TextFieldsBecomeEmptyWhenTheirKeyIsMissing)
{
    SettingsStore store(folder());
    // Number fields keep their earlier value when the key is absent; a text field is overwritten,
    // so "Earlier" must not survive.
    store.settings().Name = QStringLiteral("Earlier");
    writeFile("[ZANDLE]\r\nIndent=4\r\n");
    store.readAll();
    EXPECT_EQ(store.settings().Name, QString());
}

} // namespace
