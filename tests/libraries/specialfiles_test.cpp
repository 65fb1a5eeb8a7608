// Every file the add-in reads, with something in its place that is no file:
// a named pipe, a folder, a device, a loop of links, a link to nothing. No
// read blocks, each is refused with a message that names the file and what
// stands there, and nothing is written over it.
#include "libraries/references/reference_file.h"
#include "libraries/snippets/delete_marks.h"
#include "libraries/snippets/snippet_store.h"

#include "core/addinentry.h"
#include "core/helpfile.h"
#include "core/profile.h"
#include "core/vberror.h"
#include "shell/settings.h"
#include "support/specialfiles.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <tuple>

namespace {

using namespace zandle;
using namespace zandle::libraries;
using zandle::testing::BlockingBound;
using zandle::testing::SpecialFile;
using zandle::testing::TempFolder;

// A reader of the add-in: the file it reads in a program folder, and what
// it says when that file is no file (empty when it says nothing).
struct Reader
{
    const char *name;
    const char *file;
    std::function<std::string(const std::filesystem::path &folder)> read;
};

std::string vbErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const VbError &error) {
        return "Error " + std::to_string(error.number()) + " " + error.description();
    }
    return {};
}

const std::vector<Reader> &readers()
{
    static const std::vector<Reader> rows{
        {"SettingsAtStartUp", "ZANDLE.INI",
         [](const std::filesystem::path &folder) -> std::string {
             shell::SettingsStore store(folder);
             EXPECT_EQ(store.probe(), shell::SettingsStore::Probe::Unreadable);
             EXPECT_FALSE(store.createWithDefaults());
             store.readAll();
             EXPECT_EQ(store.settings().Indent, 0);
             EXPECT_EQ(store.readSetting(QStringLiteral("Name")), QString());
             // The marks of the snippet store are written to the same file.
             return profile::writeString(folder / "ZANDLE.INI", "ZANDLE", "Delete", "5,").error;
         }},
        {"AddInEntry", "VB.INI",
         [](const std::filesystem::path &folder) {
             return ensureAddInEntry(folder / "VB.INI", "TheZandle.Connector").error;
         }},
        {"SnippetList", "code.dat",
         [](const std::filesystem::path &folder) {
             return vbErrorOf([&] { SnippetStore(folder).entries(); });
         }},
        {"ClipCode", "code.dat",
         [](const std::filesystem::path &folder) {
             return vbErrorOf([&] {
                 SnippetStore(folder).append(
                     SnippetRecord::make(QStringLiteral("name"), QStringLiteral("code")));
             });
         }},
        {"SnippetInsert", "code.dat",
         [](const std::filesystem::path &folder) {
             return vbErrorOf([&] { SnippetStore(folder).read(1); });
         }},
        {"CompactionOutput", "newcode.dat",
         [](const std::filesystem::path &folder) {
             zandle::testing::writeBytes(
                 folder / "code.dat",
                 SnippetRecord::make(QStringLiteral("a"), QStringLiteral("b")).bytes());
             const std::string error =
                 vbErrorOf([&] { SnippetStore(folder).compact({1}, [] { return true; }); });
             EXPECT_EQ(std::filesystem::file_size(folder / "code.dat"),
                       std::uintmax_t{SnippetRecord::length});
             return error;
         }},
        {"Declarations", "32bitapi.00_",
         [](const std::filesystem::path &folder) -> std::string {
             try {
                 ReferenceFile(folder, ReferenceKind::Declarations);
             } catch (const ReferenceError &error) {
                 return error.what();
             }
             return {};
         }},
        {"Constants", "32bitconst.00_",
         [](const std::filesystem::path &folder) -> std::string {
             try {
                 ReferenceFile(folder, ReferenceKind::Constants).entryText(1);
             } catch (const ReferenceError &error) {
                 return error.what();
             }
             return {};
         }},
        {"HelpFile", "zandle.hlp",
         [](const std::filesystem::path &folder) {
             help::HelpError error;
             EXPECT_FALSE(help::HelpFile::load(
                 QString::fromStdString((folder / "zandle.hlp").string()), &error));
             return error.message.toStdString();
         }},
    };
    return rows;
}

class AddInReader : public ::testing::TestWithParam<std::tuple<Reader, SpecialFile>>
{
};

TEST_P(AddInReader, RefusesWhatIsNoFileWithoutBlocking)
{
    const auto &[reader, special] = GetParam();
    TempFolder folder;
    const auto path = folder / reader.file;
    special.make(path);
    struct stat before
    {
    };
    const bool existed = ::lstat(path.c_str(), &before) == 0;

    std::string message;
    {
        const BlockingBound bound(std::string(reader.name) + " on " + special.name);
        message = reader.read(folder.path());
    }
    EXPECT_NE(message.find(special.words), std::string::npos) << message;
    // The message names the file, except the help viewer's, whose title does.
    if (std::string(reader.name) != "HelpFile") {
        EXPECT_NE(message.find(reader.file), std::string::npos) << message;
    }
    // What stood there still stands, and nothing was made through a link.
    struct stat after
    {
    };
    ASSERT_EQ(existed, ::lstat(path.c_str(), &after) == 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_FALSE(std::filesystem::exists(folder / "not-there"));
}

INSTANTIATE_TEST_SUITE_P(SpecialFiles, AddInReader,
                         ::testing::Combine(::testing::ValuesIn(readers()),
                                            ::testing::ValuesIn(zandle::testing::specialFiles())),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name;
                         });

// The peak memory of this process so far, in kilobytes.
long peakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(ReferenceFileSize, AGigabyteFileIsRefusedBeforeItIsRead)
{
    TempFolder folder;
    const auto path = folder / "32bitapi.00_";
    zandle::testing::writeBytes(path, "");
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30); // takes no room on the disk
    const long before = peakKilobytes();
    std::string message;
    try {
        ReferenceFile(folder.path(), ReferenceKind::Declarations);
    } catch (const ReferenceError &error) {
        message = error.what();
    }
    EXPECT_EQ(message, "The file 32bitapi.00_ could not be read: it is too large (1073741824 "
                       "bytes, where a reference file has at most 67108864).");
    EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "the file was read into memory";
}

} // namespace
