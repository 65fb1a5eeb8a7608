// Profile files: reading by the Windows rules, writing without losing a line.
#include "core/profile.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace zandle::profile {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
namespace fs = std::filesystem;

struct ReadCase
{
    const char *name;
    std::string file;
    std::string section;
    std::string key;
    std::string defaultValue;
    // Counts the closing zero as a Windows buffer does, so a size of 5 leaves room for the four
    // characters of "John".
    std::size_t bufferSize;
    std::string expected;
};

class ReadString : public ::testing::TestWithParam<ReadCase>
{
protected:
    // Each row gets a folder of its own, so the rows can use one file name without seeing each
    // other's file.
    TempFolder m_folder;
};

TEST_P(ReadString, ReadsAsWindowsDoes)
{
    const ReadCase &c = GetParam();
    const fs::path file = m_folder / "ZANDLE.INI";
    // Written as raw bytes, so that the line ends, zero characters and byte order mark of a row
    // reach the reader as they stand.
    writeBytes(file, c.file);
    EXPECT_EQ(readString(file, c.section, c.key, c.defaultValue, c.bufferSize), c.expected);
}

// Blanks and tabs around a value go first, then one matching pair of quotes, so the blanks inside
// the quotes of " John " stay. A default loses its blanks at the end but not at the start. The
// first section and the first key of a name win: a later [z] is not searched for what [Z] lacks. A
// key with an empty value counts as found, so the default is not used. Sizes 0 and 1 leave no room
// for text and give an empty result.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadString,
    ::testing::Values(
        ReadCase{"crlf_file", "[ZANDLE]\r\nIndent=4\r\nName=John Doe\r\n", "ZANDLE", "Name", "",
                 255, "John Doe"},
        ReadCase{"names_without_case", "[zandle]\nindent=4\n", "ZANDLE", "INDENT", "", 255, "4"},
        ReadCase{"ansi_letters_without_case", "[Z\xC4]\n\xE9t\xE9=1\n", "z\xE4", "\xC9T\xC9", "",
                 255, "1"},
        ReadCase{"value_keeps_case", "[ZANDLE]\nZandlePosn=right\n", "ZANDLE", "ZandlePosn", "",
                 255, "right"},
        ReadCase{"value_blanks_trimmed", "[Z]\nIndent = 6 \n", "Z", "Indent", "", 255, "6"},
        ReadCase{"value_tabs_trimmed", "[Z]\nIndent=\t6\t\r\n", "Z", "Indent", "", 255, "6"},
        ReadCase{"inner_blanks_kept", "[Z]\nName=  John   Doe  \n", "Z", "Name", "", 255,
                 "John   Doe"},
        ReadCase{"double_quotes_dropped", "[Z]\nName=\" John \"\n", "Z", "Name", "", 255, " John "},
        ReadCase{"single_quotes_dropped", "[Z]\nName='John'\n", "Z", "Name", "", 255, "John"},
        ReadCase{"unmatched_quote_kept", "[Z]\nName=\"John\n", "Z", "Name", "", 255, "\"John"},
        ReadCase{"equals_in_value", "[Z]\nk=a=b\n", "Z", "k", "", 255, "a=b"},
        ReadCase{"empty_value_is_no_default", "[Z]\nk=\n", "Z", "k", "dflt", 255, ""},
        ReadCase{"missing_key_default", "[Z]\nk=1\n", "Z", "other", "dflt", 255, "dflt"},
        ReadCase{"missing_section_default", "[Z]\nk=1\n", "Y", "k", "dflt", 255, "dflt"},
        ReadCase{"default_trailing_blanks_dropped", "[Z]\n", "Z", "Delete", " ", 255, ""},
        ReadCase{"default_leading_blanks_kept", "[Z]\n", "Z", "k", " x \t", 255, " x"},
        ReadCase{"buffer_limits_value", "[Z]\nName=John Doe\n", "Z", "Name", "", 5, "John"},
        ReadCase{"buffer_limits_default", "[Z]\n", "Z", "k", "NotFound", 4, "Not"},
        ReadCase{"buffer_of_one", "[Z]\nk=v\n", "Z", "k", "", 1, ""},
        ReadCase{"buffer_of_zero", "[Z]\nk=v\n", "Z", "k", "dflt", 0, ""},
        ReadCase{"zero_character_ends_value", std::string("[Z]\nk=Jo\0hn\n", 11), "Z", "k", "", 255,
                 "Jo"},
        ReadCase{"zero_character_ends_argument", "[Z]\nk=1\n", "Z", std::string("k\0junk", 6), "",
                 255, "1"},
        ReadCase{"zero_character_ends_name_in_file", std::string("[Z]\nk\0junk=1\n", 13), "Z", "k",
                 "", 255, "1"},
        ReadCase{"line_without_equals_no_key", "[Z]\nIndent\n", "Z", "Indent", "dflt", 255, "dflt"},
        ReadCase{"line_without_equals_skipped", "[Z]\nIndent\nIndent=5\n", "Z", "Indent", "", 255,
                 "5"},
        ReadCase{"first_repeated_key_wins", "[Z]\nk=1\nK=2\n", "Z", "k", "", 255, "1"},
        ReadCase{"repeated_section_not_read", "[Z]\na=1\n[Y]\n[z]\nb=2\n", "Z", "b", "dflt", 255,
                 "dflt"},
        ReadCase{"key_of_next_section_not_read", "[A]\n[Z]\nk=1\n", "A", "k", "dflt", 255, "dflt"},
        ReadCase{"key_before_any_section", "k=1\n[Z]\n", "Z", "k", "dflt", 255, "dflt"},
        ReadCase{"comment_not_a_key", "[Z]\n;k=8\n  ; k=9\n", "Z", "k", "dflt", 255, "dflt"},
        ReadCase{"blank_and_comment_lines", "\n; note\n[Z]\n\n;k=8\n \t \nk=7\n", "Z", "k", "", 255,
                 "7"},
        ReadCase{"blanks_around_names", "  [  Z  ]  \n   k   =  v  \n", "Z", "k", "", 255, "v"},
        ReadCase{"blanks_around_arguments", "[Z]\nk=v\n", " Z ", "\tk ", "", 255, "v"},
        ReadCase{"text_after_section_name", "[Z] ; settings\nk=1\n", "Z", "k", "", 255, "1"},
        ReadCase{"section_without_bracket", "[Z\nk=1\n", "Z", "k", "", 255, "1"},
        ReadCase{"no_trailing_newline", "[Z]\nk=v", "Z", "k", "", 255, "v"},
        ReadCase{"carriage_return_at_end", "[Z]\nk=v\r", "Z", "k", "", 255, "v"},
        ReadCase{"lone_cr_line_ends", "[Add-Ins32]\rTheZandle.Connector=1\rOther=0\r", "Add-Ins32",
                 "TheZandle.Connector", "NotFound", 256, "1"},
        ReadCase{"lone_cr_ends_the_section", "[A]\ra=1\r[B]\rk=2\r", "B", "k", "", 255, "2"},
        ReadCase{"lone_cr_before_crlf", "[Z]\r\r\nk=v\r\r\n", "Z", "k", "", 255, "v"},
        ReadCase{"all_line_ends_mixed", "[Z]\r\na=1\rb=2\nc=3", "Z", "b", "", 255, "2"},
        ReadCase{"byte_order_mark_skipped", "\xEF\xBB\xBF[Z]\nk=1\n", "Z", "k", "", 255, "1"},
        ReadCase{"empty_file", "", "Z", "k", "dflt", 255, "dflt"}),
    [](const auto &row) { return std::string(row.param.name); });

// A read reports no failure of its own: a missing file and a folder in place of the file both look
// like a key that is not set.
TEST(ReadFailures, MissingOrUnreadableFileGivesTheDefault)
{
    TempFolder folder;
    EXPECT_EQ(readString(folder / "none.ini", "Z", "k", "dflt", 255), "dflt");
    fs::create_directory(folder / "folder.ini");
    EXPECT_EQ(readString(folder / "folder.ini", "Z", "k", "dflt", 255), "dflt");
    EXPECT_TRUE(readKeys(folder / "folder.ini", "Z").empty());
}

TEST(ReadKeys, FirstSectionKeysOnceInFileOrder)
{
    TempFolder folder;
    const fs::path file = folder / "a.ini";
    // From [Z] only b and A remain: x comes before the section, B repeats b in another case, the
    // next three lines have no equals sign, are a comment or have an empty name, and the second
    // [z] is not read. The first spelling of a repeated key is the one returned.
    writeBytes(file, "x=0\n[Z]\nb=1\nA=2\nB=3\nno equals\n;c=4\n=5\n\n[Y]\nd=6\n[z]\ne=7\n");
    EXPECT_EQ(readKeys(file, "z"), (std::vector<std::string>{"b", "A"}));
    EXPECT_TRUE(readKeys(file, "missing").empty());
    // The same file name is written anew with lone CR line ends, so this also fails if the keys of
    // the earlier text were kept.
    writeBytes(file, "[Z]\rb=1\rA=2\r[Y]\rd=6\r");
    EXPECT_EQ(readKeys(file, "z"), (std::vector<std::string>{"b", "A"}));
}

TEST(ReadSection, FirstSectionKeysOnceWithTheValuesReadStringGives)
{
    TempFolder folder;
    const fs::path file = folder / "a.ini";
    using namespace std::string_literals;
    // The s suffix makes a std::string of the known length, which keeps the zero byte in n=a\0b.
    // As a plain literal the text would end there.
    writeBytes(file, "[Z]\nb = \"1\" \nA=2\nB=3\nno equals\nq='x'\nn=a\0b\nlong="s +
                         std::string(300, 'v') + "\n[z]\ne=7\n");
    // The section is asked for with blanks around it and in the other case, and still has to match
    // [Z].
    const std::vector<KeyValue> entries = readSection(file, " z ");
    std::vector<std::string> keys;
    for (const KeyValue &entry : entries) {
        keys.push_back(entry.key);
        // The long value has 300 characters and readString is given a buffer of 256, so the two
        // results differ by design and this key is checked by itself below.
        if (entry.key != "long") {
            EXPECT_EQ(entry.value, readString(file, "Z", entry.key, "dflt", 256)) << entry.key;
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "A", "q", "n", "long"}));
    EXPECT_EQ(entries[0].value, "1");
    // The value in the file is a, a zero character and b. It ends at the zero, as it does in
    // readString.
    EXPECT_EQ(entries[3].value, "a");
    EXPECT_EQ(entries[4].value, std::string(300, 'v')); // no buffer to end it
    EXPECT_TRUE(readSection(file, "missing").empty());
    EXPECT_TRUE(readSection(folder / "none.ini", "Z").empty());
}

struct WriteCase
{
    const char *name;
    std::optional<std::string> before; // no file when empty
    std::string section;
    std::string key;
    std::string value;
    // The whole file after the write, so lines that the write has no business with are checked as
    // well.
    std::string after;
};

class WriteString : public ::testing::TestWithParam<WriteCase>
{
protected:
    TempFolder m_folder;
};

TEST_P(WriteString, ChangesOnlyTheKey)
{
    const WriteCase &c = GetParam();
    const fs::path file = m_folder / "ZANDLE.INI";
    if (c.before)
        writeBytes(file, *c.before);
    const WriteResult result = writeString(file, c.section, c.key, c.value);
    // ASSERT stops the row here, since comparing a file that was not written would only hide the
    // message of the write.
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readBytes(file), c.after);
    EXPECT_EQ(readString(file, c.section, c.key, "<none>", 255), c.value);
}

// Replacing a value keeps the line up to it, so "  indent = 4  " becomes "  indent = 8": the
// spelling and the spacing stay, and only the blanks after the old value go. A new key goes after
// the last line of its section that is not blank. New lines take the first line end found in the
// file, or CRLF if it has none, and a last line without an end gets one before anything is added
// after it.
INSTANTIATE_TEST_SUITE_P(
    Rules, WriteString,
    ::testing::Values(
        WriteCase{"replace_value", "[ZANDLE]\r\nIndent=4\r\nName=x\r\n", "ZANDLE", "Indent", "8",
                  "[ZANDLE]\r\nIndent=8\r\nName=x\r\n"},
        WriteCase{"replace_keeps_spelling_and_spacing", "[Z]\n  indent = 4  \n", "z", "INDENT", "8",
                  "[Z]\n  indent = 8\n"},
        WriteCase{"replace_empty_value", "[Z]\nk=\n", "Z", "k", "v", "[Z]\nk=v\n"},
        WriteCase{"replace_first_repeated_key", "[Z]\nk=1\nk=2\n", "Z", "k", "9",
                  "[Z]\nk=9\nk=2\n"},
        WriteCase{"replace_in_mixed_line_ends", "[A]\r\na=1\nb=2\r\n", "A", "a", "9",
                  "[A]\r\na=9\nb=2\r\n"},
        WriteCase{"replace_last_line_without_newline", "[A]\na=1", "A", "a", "2", "[A]\na=2"},
        WriteCase{"replace_keeps_byte_order_mark", "\xEF\xBB\xBF[A]\r\na=1\r\n", "A", "a", "2",
                  "\xEF\xBB\xBF[A]\r\na=2\r\n"},
        WriteCase{"value_bytes_untouched", "[A]\n", "A", "Name", "\xE9t\xE9 \x80",
                  "[A]\nName=\xE9t\xE9 \x80\n"},
        WriteCase{"add_key_before_trailing_blank_lines", "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n", "A",
                  "n", "v", "[A]\r\na=1\r\nn=v\r\n\r\n[B]\r\nb=2\r\n"},
        WriteCase{"add_key_to_empty_section", "[A]\n\n[B]\n", "A", "n", "v", "[A]\nn=v\n\n[B]\n"},
        WriteCase{"add_key_at_end_without_newline", "[A]\na=1", "A", "n", "v", "[A]\na=1\nn=v\n"},
        WriteCase{"add_key_to_first_of_repeated_sections", "[Z]\na=1\n[z]\nk=2\n", "Z", "k", "9",
                  "[Z]\na=1\nk=9\n[z]\nk=2\n"},
        WriteCase{"add_key_keeps_odd_lines", "junk\n[A]\nno equals\n; note\n=orphan\na=1\n\n", "A",
                  "b", "v", "junk\n[A]\nno equals\n; note\n=orphan\na=1\nb=v\n\n"},
        WriteCase{"add_section_crlf", "[A]\r\na=1\r\n", "B", "n", "v",
                  "[A]\r\na=1\r\n[B]\r\nn=v\r\n"},
        WriteCase{"add_section_after_line_without_newline", "[A]\na=1", "B", "n", "v",
                  "[A]\na=1\n[B]\nn=v\n"},
        WriteCase{"add_section_to_file_without_line_end", "; note", "B", "n", "v",
                  "; note\r\n[B]\r\nn=v\r\n"},
        WriteCase{"add_section_to_empty_file", "", "B", "n", "v", "[B]\r\nn=v\r\n"},
        WriteCase{"replace_in_lone_cr_file", "[A]\ra=1\rb=2\r", "A", "a", "9", "[A]\ra=9\rb=2\r"},
        WriteCase{"add_key_lone_cr", "[Add-Ins32]\rOther.Thing=1\r\r[Later]\r", "Add-Ins32",
                  "TheZandle.Connector", "0",
                  "[Add-Ins32]\rOther.Thing=1\rTheZandle.Connector=0\r\r[Later]\r"},
        WriteCase{"add_section_lone_cr_without_last_end", "[A]\ra=1", "B", "n", "v",
                  "[A]\ra=1\r[B]\rn=v\r"},
        WriteCase{"new_lines_take_the_first_line_end", "[A]\na=1\r\n", "A", "n", "v",
                  "[A]\na=1\r\nn=v\n"},
        WriteCase{"create_file", std::nullopt, "Add-Ins32", "TheZandle.Connector", "0",
                  "[Add-Ins32]\r\nTheZandle.Connector=0\r\n"},
        WriteCase{"names_written_without_blanks", std::nullopt, " S ", " k ", "v",
                  "[S]\r\nk=v\r\n"}),
    [](const auto &row) { return std::string(row.param.name); });

// The mode has group read but nothing for others, so it differs from what a new file usually gets.
// A write that puts a new file in place of the old one has to carry the mode over.
TEST(WriteString, KeepsPermissions)
{
    TempFolder folder;
    const fs::path file = folder / "a.ini";
    writeBytes(file, "[A]\na=1\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeString(file, "A", "a", "2").ok);
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteString, WritesThroughALink)
{
    TempFolder folder;
    writeBytes(folder / "real.ini", "[A]\na=1\n");
    // The target is relative, so it counts from the folder of the link and not from the working
    // folder of the test.
    fs::create_symlink("real.ini", folder / "link.ini");
    ASSERT_TRUE(writeString(folder / "link.ini", "A", "a", "2").ok);
    // The link must still be a link: replacing the path itself with a new file would cut it off
    // from real.ini and leave the old text there.
    EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
    EXPECT_EQ(readBytes(folder / "real.ini"), "[A]\na=2\n");
}

struct DanglingCase
{
    const char *name;
    std::string target; // relative to the scratch folder
};

class DanglingLink : public ::testing::TestWithParam<DanglingCase>
{
};

// A link to a file that is not there: reads give the default, and a write is
// refused rather than making the file where the link points.
TEST_P(DanglingLink, IsNotFollowedToMakeAFile)
{
    TempFolder folder;
    // Made beforehand so that in the other_folder case just the file is missing. The folder none
    // is left out on purpose, for the case where the target's folder is missing too.
    fs::create_directory(folder / "elsewhere");
    const fs::path link = folder / "VB.INI";
    const fs::path target = folder / GetParam().target;
    fs::create_symlink(GetParam().target, link);
    // For a reader the dangling link is the same as a missing file, while the write below has to
    // tell the two apart.
    EXPECT_EQ(readString(link, "Add-Ins32", "k", "NotFound", 256), "NotFound");
    const WriteResult result = writeString(link, "Add-Ins32", "k", "0");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(link.string()), std::string::npos) << result.error;
    // The message names where the link leads as a full path, not the relative text stored in the
    // link, so a user can find the place.
    EXPECT_NE(result.error.find("symbolic link to " + target.lexically_normal().string()),
              std::string::npos)
        << result.error;
    // symlink_status looks at the target path without following it, so a new link left there would
    // be noticed as well as a file.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    // The stored text of the link is compared, so it may not be rewritten as a full path either.
    EXPECT_EQ(fs::read_symlink(link), fs::path(GetParam().target));
}

// A file missing beside the link, one missing in an existing folder, and one whose folder is
// missing as well must be refused alike.
INSTANTIATE_TEST_SUITE_P(Targets, DanglingLink,
                         ::testing::Values(DanglingCase{"beside", "real.ini"},
                                           DanglingCase{"other_folder", "elsewhere/VB.INI"},
                                           DanglingCase{"missing_folder", "none/VB.INI"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(WriteString, WritesThroughALinkToALink)
{
    TempFolder folder;
    writeBytes(folder / "real.ini", "[A]\na=1\n");
    fs::create_symlink("real.ini", folder / "middle.ini");
    fs::create_symlink("middle.ini", folder / "link.ini");
    // The write has to follow the chain to its end. Stopping after one step would replace
    // middle.ini, which the checks below would show as a lost link.
    ASSERT_TRUE(writeString(folder / "link.ini", "A", "b", "2").ok);
    EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
    EXPECT_TRUE(fs::is_symlink(folder / "middle.ini"));
    EXPECT_EQ(readBytes(folder / "real.ini"), "[A]\na=1\nb=2\n");
}

// A write that cannot be done reports why and leaves everything as it was.
TEST(WriteFailures, ReadOnlyFileUnchanged)
{
    TempFolder folder;
    const fs::path file = folder / "VB.INI";
    writeBytes(file, "[Add-Ins32]\r\n");
    // Group read is set besides owner read, so the last check can tell an untouched mode from one
    // that was changed and then only partly put back.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    const WriteResult result = writeString(file, "Add-Ins32", "k", "0");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("read-only"), std::string::npos) << result.error;
    EXPECT_EQ(readBytes(file), "[Add-Ins32]\r\n");
    // The write may not get past the protection by changing the mode, not even for a moment that
    // leaves a trace here.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::group_read);
}

// The folder is named by the caller, so its absence is an error to report and not something to
// make good. Only the Windows folder is made on demand.
TEST(WriteFailures, MissingFolderCreatesNothing)
{
    TempFolder folder;
    const WriteResult result = writeString(folder / "none" / "a.ini", "A", "k", "v");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("does not exist"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(folder / "none"));
}

TEST(WriteFailures, UnreadableFileUnchanged)
{
    TempFolder folder;
    const fs::path file = folder / "a.ini";
    fs::create_directory(file);
    // A file inside makes a folder that was emptied or replaced by the write show up, which a bare
    // existence check on the folder would miss.
    writeBytes(file / "inside", "x");
    const WriteResult result = writeString(file, "A", "k", "v");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cannot be read"), std::string::npos) << result.error;
    EXPECT_EQ(readBytes(file / "inside"), "x");
}

struct BadName
{
    const char *name;
    std::string section;
    std::string key;
    std::string value;
};

class WriteRefused : public ::testing::TestWithParam<BadName>
{
};

// Names and values that would add, hide or split lines are refused.
TEST_P(WriteRefused, LeavesTheFileAsItWas)
{
    TempFolder folder;
    const fs::path file = folder / "a.ini";
    const std::string before = "[A]\r\nk=1\r\n";
    writeBytes(file, before);
    const BadName &c = GetParam();
    const WriteResult result = writeString(file, c.section, c.key, c.value);
    EXPECT_FALSE(result.ok);
    // What the message says is left open here, but a refusal without a reason is not accepted.
    EXPECT_FALSE(result.error.empty());
    // The bytes are the same even though the section [A] and the key k exist in the file, so the
    // names and the value are checked before anything is written.
    EXPECT_EQ(readBytes(file), before);
}

// A section of one blank is empty once trimmed. The key k=v would be read back as k with the value
// v=v, [B] would start a section and ;k would be a comment. The long value would bring in a
// section and a key of its own. A lone CR is refused as well, because the reader takes it for a
// line end.
INSTANTIATE_TEST_SUITE_P(
    Names, WriteRefused,
    ::testing::Values(BadName{"empty_section", " ", "k", "v"}, BadName{"empty_key", "A", "", "v"},
                      BadName{"bracket_in_section", "A]x", "k", "v"},
                      BadName{"line_break_in_section", "A\n[B", "k", "v"},
                      BadName{"equals_in_key", "A", "k=v", "v"},
                      BadName{"key_like_a_section", "A", "[B]", "v"},
                      BadName{"key_like_a_comment", "A", ";k", "v"},
                      BadName{"line_break_in_key", "A", "k\r\nx", "v"},
                      BadName{"line_break_in_value", "A", "k", "v\r\n[Evil]\r\nx=1"},
                      BadName{"carriage_return_in_value", "A", "k", "v\rw"}),
    [](const auto &row) { return std::string(row.param.name); });

// Keeps the environment of the process as the test found it.
class Environment : public ::testing::Test
{
protected:
    // The environment belongs to the process and not to the test, so what a test sets here would
    // otherwise reach those that run after it.
    void SetUp() override
    {
        save("XDG_CONFIG_HOME", m_config);
        save("HOME", m_home);
    }
    // GoogleTest calls this even when an ASSERT has ended the test early, which a restore at the
    // end of the test body would not survive.
    void TearDown() override
    {
        restore("XDG_CONFIG_HOME", m_config);
        restore("HOME", m_home);
    }

private:
    static void save(const char *name, std::optional<std::string> &into)
    {
        // getenv gives null for a variable that is not set, and the optional then stays empty. The
        // text is copied, because the pointer may no longer hold after a later setenv.
        if (const char *value = std::getenv(name))
            into = value;
    }
    static void restore(const char *name, const std::optional<std::string> &value)
    {
        // A variable that was not set is removed again rather than set to an empty text, so the
        // two states stay apart.
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    // Empty means that the variable was not set when the test began.
    std::optional<std::string> m_config;
    std::optional<std::string> m_home;
};

TEST_F(Environment, WindowsFolderFollowsXdgConfigHome)
{
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/srv/config", 1);
    // An absolute path in XDG_CONFIG_HOME wins over HOME and is used as it stands, with no folder
    // added to it.
    EXPECT_EQ(windowsFolder(), fs::path("/srv/config"));
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    // A relative path is ignored and not joined to the working folder, so the result falls back to
    // .config under HOME, the same as for an empty or missing variable below.
    EXPECT_EQ(windowsFolder(), fs::path("/home/someone/.config"));
    ::setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(windowsFolder(), fs::path("/home/someone/.config"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(windowsFolder(), fs::path("/home/someone/.config"));
}

TEST_F(Environment, TheWindowsFolderIsMadeOnTheFirstWriteButNoOtherFolderIs)
{
    TempFolder folder;
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    // The folder config does not exist yet inside the new scratch folder, so the write succeeds
    // only if it makes that folder first.
    ASSERT_TRUE(writeString("VB.INI", "Add-Ins32", "TheZandle.Connector", "0").ok);
    EXPECT_EQ(readString("VB.INI", "Add-Ins32", "TheZandle.Connector", "NotFound", 256), "0");
    // Here the path names its own folder, so the rule for bare names does not apply and the
    // missing folder makes the write fail.
    EXPECT_FALSE(writeString(folder / "elsewhere" / "A.INI", "S", "K", "V").ok);
}

TEST_F(Environment, BareNamesLiveInTheWindowsFolder)
{
    TempFolder folder;
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    // Only a name without a folder part is placed in the Windows folder. An absolute path and one
    // like sub/a.ini come back unchanged.
    EXPECT_EQ(resolve("VB.INI"), folder / "VB.INI");
    EXPECT_EQ(resolve("/etc/a.ini"), fs::path("/etc/a.ini"));
    EXPECT_EQ(resolve("sub/a.ini"), fs::path("sub/a.ini"));

    ASSERT_TRUE(writeString("VB.INI", "Add-Ins32", "k", "1").ok);
    // Read through the full path, which shows that the bare name was resolved on writing. The read
    // after it shows the same for readString.
    EXPECT_EQ(readBytes(folder / "VB.INI"), "[Add-Ins32]\r\nk=1\r\n");
    EXPECT_EQ(readString("VB.INI", "Add-Ins32", "k", "", 255), "1");
}

} // namespace
} // namespace zandle::profile
