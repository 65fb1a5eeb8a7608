// The add-in entry in the host's settings file: added once, never changed.
#include "core/addinentry.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace zandle {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
namespace fs = std::filesystem;

// The expected file texts below spell this name out again, so a change here has to be made in them
// too.
constexpr const char *progId = "TheZandle.Connector";

struct EntryCase
{
    const char *name;
    std::optional<std::string> before; // no file when empty
    // The whole file, compared byte for byte, so a changed line end or spelling fails as well.
    std::string after;
};

class AddInEntry : public ::testing::TestWithParam<EntryCase>
{
};

// The result must be ok both when the entry was added and when there was nothing to do.
TEST_P(AddInEntry, AddedOnlyWhenMissing)
{
    TempFolder folder;
    const fs::path file = folder / "VB.INI";
    if (GetParam().before)
        writeBytes(file, *GetParam().before);
    const profile::WriteResult result = ensureAddInEntry(file, progId);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readBytes(file), GetParam().after);
}

// What counts is that the key is there, not what it holds: the values 1, 0 and empty are all left
// alone, and names match without regard to case. A missing key goes after the last entry of its
// section, ahead of the blank line that parts it from [Later], and takes the line end the file
// uses, a lone CR included.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddInEntry,
    ::testing::Values(
        EntryCase{"no_file", std::nullopt, "[Add-Ins32]\r\nTheZandle.Connector=0\r\n"},
        EntryCase{"no_section", "[Other]\r\nx=1\r\n",
                  "[Other]\r\nx=1\r\n[Add-Ins32]\r\nTheZandle.Connector=0\r\n"},
        EntryCase{"key_missing", "[Add-Ins32]\r\nOther.Thing=1\r\n\r\n[Later]\r\n",
                  "[Add-Ins32]\r\nOther.Thing=1\r\nTheZandle.Connector=0\r\n\r\n[Later]\r\n"},
        EntryCase{"key_set_to_one", "[Add-Ins32]\r\nTheZandle.Connector=1\r\n",
                  "[Add-Ins32]\r\nTheZandle.Connector=1\r\n"},
        EntryCase{"key_set_to_zero", "[Add-Ins32]\nTheZandle.Connector=0",
                  "[Add-Ins32]\nTheZandle.Connector=0"},
        EntryCase{"key_empty", "[add-ins32]\r\nthezandle.connector = \r\n",
                  "[add-ins32]\r\nthezandle.connector = \r\n"},
        EntryCase{"lone_cr_key_set_to_one", "[Add-Ins32]\rTheZandle.Connector=1\r",
                  "[Add-Ins32]\rTheZandle.Connector=1\r"},
        EntryCase{"lone_cr_key_missing", "[Add-Ins32]\rOther.Thing=1\r",
                  "[Add-Ins32]\rOther.Thing=1\rTheZandle.Connector=0\r"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(AddInEntryFailures, ReadOnlyFileKeptAsItIs)
{
    TempFolder folder;
    const fs::path file = folder / "VB.INI";
    writeBytes(file, "[Add-Ins32]\r\nOther.Thing=1\r\n");
    fs::permissions(file, fs::perms::owner_read);
    const profile::WriteResult result = ensureAddInEntry(file, progId);
    EXPECT_FALSE(result.ok);
    // The full message is compared, so a change to its wording in the code fails this test.
    EXPECT_EQ(result.error, "Cannot write " + file.string() + ": the file is read-only.");
    EXPECT_EQ(readBytes(file), "[Add-Ins32]\r\nOther.Thing=1\r\n");
}

// With the entry present there is nothing to write, so the missing write permission must not turn
// into an error.
TEST(AddInEntryFailures, ReadOnlyFileWithTheEntryIsNoFailure)
{
    TempFolder folder;
    const fs::path file = folder / "VB.INI";
    writeBytes(file, "[Add-Ins32]\r\nTheZandle.Connector=1\r\n");
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_TRUE(ensureAddInEntry(file, progId).ok);
}

TEST(AddInEntryFailures, UnreadableFileKeptAsItIs)
{
    TempFolder folder;
    const fs::path file = folder / "VB.INI";
    // A folder under the file's name exists but cannot be read as a file. It must not be taken for
    // a missing or empty file, which would lead to a write.
    fs::create_directory(file);
    const profile::WriteResult result = ensureAddInEntry(file, progId);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cannot be read"), std::string::npos) << result.error;
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(fs::is_empty(file));
}

} // namespace
} // namespace zandle
