// Where the add-in's written files go: beside the program while its folder
// can be written, else in the user's own folders.
#include "core/writablefolder.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using zandle::userFolder;
using zandle::writableFolder;
using zandle::WrittenFile;
using zandle::testing::TempFolder;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv
{
public:
    // The old value is copied into a string before the change, because setenv may invalidate the
    // pointer that getenv returned. A null value removes the variable. Only the pointer to the
    // name is kept, so the name must outlive this object, as a literal does.
    ScopedEnv(const char *name, const char *value) : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        // An empty optional means the variable did not exist. That differs from one set to an
        // empty string, which is put back as such.
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would put the old value back a second time, at a moment of its own.
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    std::optional<std::string> m_old;
};

// Makes a folder truly read-only for this process. Root writes through mode
// bits, so for root the folder is bound read-only onto itself in a mount
// namespace of this process's own; anyone else loses the write bits.
class ReadOnly
{
public:
    explicit ReadOnly(const std::filesystem::path &folder) : m_folder(folder)
    {
        if (::geteuid() != 0) {
            // Read and execute stay, so the folder can still be listed and entered. This call
            // throws when it fails, so m_done is set only after it has worked.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
            m_done = true;
            return;
        }
        // The order matters. The private namespace comes first, then its mounts are cut off from
        // the system's so that nothing below spreads there, and then the folder is bound onto
        // itself because only a mount point can be remounted. A failure leaves m_done false.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return;
        m_mounted = true;
        // A plain bind does not take the read-only flag, so a remount has to set it. m_mounted is
        // already true here, so the bind is undone even if this step fails.
        m_done = ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                         nullptr) == 0;
    }
    ~ReadOnly()
    {
        // Detaching works even while something still has the folder open.
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    ReadOnly(const ReadOnly &) = delete;
    ReadOnly &operator=(const ReadOnly &) = delete;

    bool done() const { return m_done; }

private:
    std::filesystem::path m_folder;
    bool m_done = false;
    bool m_mounted = false;
};

} // namespace

TEST(WritableFolder, AWritableProgramFolderKeepsItsFilesBesideTheProgram)
{
    TempFolder program;
    TempFolder home;
    // The path is a temporary, which is enough: setenv copies the value before the statement ends.
    const ScopedEnv config("XDG_CONFIG_HOME", (home / "config").c_str());
    EXPECT_EQ(writableFolder(program.path(), WrittenFile::Settings), program.path());
    EXPECT_EQ(writableFolder(program.path(), WrittenFile::Data), program.path());
    EXPECT_FALSE(std::filesystem::exists(home / "config")) << "nothing is made in the user's place";
}

TEST(WritableFolder, AReadOnlyProgramFolderSendsTheFilesToTheUsersPlace)
{
    TempFolder program;
    TempFolder home;
    const ScopedEnv config("XDG_CONFIG_HOME", (home / "config").c_str());
    const ScopedEnv data("XDG_DATA_HOME", (home / "data").c_str());
    // Declared after the TempFolder so that it is destroyed first: the mount is gone before the
    // folder beneath it is removed.
    ReadOnly readOnly(program.path());
    if (!readOnly.done())
        GTEST_SKIP() << "cannot make a read-only folder here (no mount namespace)";
    ASSERT_NE(::access(program.path().c_str(), W_OK), 0) << "the folder is still writable";

    const auto settings = writableFolder(program.path(), WrittenFile::Settings);
    EXPECT_EQ(settings, home / "config/zandle");
    EXPECT_TRUE(std::filesystem::is_directory(settings)) << "the user's folder is made";
    const auto data2 = writableFolder(program.path(), WrittenFile::Data);
    EXPECT_EQ(data2, home / "data/zandle");
    EXPECT_TRUE(std::filesystem::is_directory(data2));

    // A file written there is found there on the next start.
    zandle::testing::writeBytes(settings / "ZANDLE.INI", "[ZANDLE]\r\nIndent=6\r\n");
    // The second call meets a folder that already exists and holds a file. It must give the same
    // place and leave the content alone.
    EXPECT_EQ(writableFolder(program.path(), WrittenFile::Settings), settings);
    EXPECT_EQ(zandle::testing::readBytes(settings / "ZANDLE.INI"), "[ZANDLE]\r\nIndent=6\r\n");
}

// The package's program folder is every user's: even one who may write
// there (root) keeps the files in the user's own folders.
TEST(WritableFolder, ASharedInstallKeepsNothingInItsFolderEvenWhenItCanBeWritten)
{
    TempFolder program;
    TempFolder home;
    const ScopedEnv config("XDG_CONFIG_HOME", (home / "config").c_str());
    const ScopedEnv data("XDG_DATA_HOME", (home / "data").c_str());
    zandle::testing::writeBytes(program / zandle::sharedInstallMarker, "installed\n");
    ASSERT_EQ(::access(program.path().c_str(), W_OK), 0);

    EXPECT_EQ(writableFolder(program.path(), WrittenFile::Settings), home / "config/zandle");
    EXPECT_EQ(writableFolder(program.path(), WrittenFile::Data), home / "data/zandle");
    // A store left there by hand is not looked at.
    zandle::testing::writeBytes(program / "ZANDLE.INI", "[ZANDLE]\r\n");
    EXPECT_EQ(writableFolder(program.path(), WrittenFile::Settings), home / "config/zandle");
}

TEST(WritableFolder, TheUsersPlaceFallsBackToTheHomeFolder)
{
    struct Case
    {
        const char *name;
        const char *configHome;
        const char *dataHome;
        std::filesystem::path settings;
        std::filesystem::path data;
    };
    // A null stands for an unset variable. The relative "cfg" and "dat" count as unset too, so the
    // second row expects the same folders as the first.
    const Case cases[] = {
        {"unset", nullptr, nullptr, "/home/pat/.config/zandle", "/home/pat/.local/share/zandle"},
        {"relative_is_ignored", "cfg", "dat", "/home/pat/.config/zandle",
         "/home/pat/.local/share/zandle"},
        {"absolute", "/x/cfg", "/x/dat", "/x/cfg/zandle", "/x/dat/zandle"},
    };
    const ScopedEnv home("HOME", "/home/pat");
    for (const Case &c : cases) {
        // Both live for one pass of the loop, so no row sees the values of the row before it.
        const ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        const ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(userFolder(WrittenFile::Settings), c.settings) << c.name;
        EXPECT_EQ(userFolder(WrittenFile::Data), c.data) << c.name;
    }
}

namespace {

using zandle::StoreMove;
using zandle::testing::readBytes;
using zandle::testing::writeBytes;
namespace fs = std::filesystem;

// A build tree's program folder and the user's folders under one scratch
// folder, with the environment pointing at them.
class BuildTree : public ::testing::Test
{
protected:
    BuildTree()
        : m_config("XDG_CONFIG_HOME", (m_root / "config").c_str()),
          m_data("XDG_DATA_HOME", (m_root / "data").c_str())
    {
        makeProgramFolder();
    }

    void makeProgramFolder()
    {
        fs::create_directories(program());
        writeBytes(program() / zandle::buildTreeMarker, "a build tree\n");
    }

    fs::path program() const { return m_root / "build/run/lib/zandle"; }
    fs::path userSettings() const { return m_root / "config/zandle/ZANDLE.INI"; }
    fs::path userStore() const { return m_root / "data/zandle/code.dat"; }

    // The names in a folder, the marker left out.
    static std::vector<std::string> namesIn(const fs::path &folder)
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator(folder, ec))
            if (entry.path().filename() != zandle::buildTreeMarker)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder m_root;
    ScopedEnv m_config;
    ScopedEnv m_data;
};

TEST_F(BuildTree, ItsFilesGoToTheUsersFoldersAndOutliveIt)
{
    EXPECT_TRUE(zandle::isBuildTree(program()));
    EXPECT_EQ(writableFolder(program(), WrittenFile::Settings), m_root / "config/zandle");
    EXPECT_EQ(writableFolder(program(), WrittenFile::Data), m_root / "data/zandle");
    writeBytes(userStore(), "a snippet");

    // rm -rf build, and build again: the next start finds the store.
    fs::remove_all(m_root / "build");
    makeProgramFolder();
    EXPECT_EQ(zandle::moveStoreOutOfBuildTree(program()).outcome,
              StoreMove::Outcome::NothingToMove);
    EXPECT_EQ(writableFolder(program(), WrittenFile::Data) / "code.dat", userStore());
    EXPECT_EQ(readBytes(userStore()), "a snippet");
    EXPECT_TRUE(namesIn(program()).empty());
}

TEST_F(BuildTree, AFolderWithoutTheMarkerKeepsItsFilesBesideTheProgram)
{
    fs::remove(program() / zandle::buildTreeMarker);
    writeBytes(program() / "code.dat", "installed");
    EXPECT_FALSE(zandle::isBuildTree(program()));
    EXPECT_EQ(zandle::moveStoreOutOfBuildTree(program()).outcome,
              StoreMove::Outcome::NothingToMove);
    EXPECT_EQ(writableFolder(program(), WrittenFile::Data), program());
    EXPECT_EQ(readBytes(program() / "code.dat"), "installed");
}

// What lies where before the move: the build tree's files, the user's
// files (none: missing), and what the move does with them.
struct MoveCase
{
    const char *name;
    std::optional<std::string> oldSettings, oldStore, userSettings, userStore;
    StoreMove::Outcome outcome;
    bool blockUserConfig = false; // the user's settings folder cannot be made
};

class StoreMoves : public BuildTree, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(StoreMoves, TheStoreMovesOnceWholeOrNotAtAll)
{
    const MoveCase &c = GetParam();
    const auto put = [](const fs::path &path, const std::optional<std::string> &bytes) {
        if (!bytes)
            return;
        fs::create_directories(path.parent_path());
        writeBytes(path, *bytes);
    };
    put(program() / "ZANDLE.INI", c.oldSettings);
    put(program() / "code.dat", c.oldStore);
    put(userSettings(), c.userSettings);
    put(userStore(), c.userStore);
    if (c.blockUserConfig) {
        fs::create_directories(m_root / "config");
        writeBytes(m_root / "config/zandle", "a file where the folder would be");
    }

    const StoreMove move = zandle::moveStoreOutOfBuildTree(program());
    EXPECT_EQ(move.outcome, c.outcome) << move.message;
    const auto expectFile = [](const fs::path &path, const std::optional<std::string> &bytes) {
        if (bytes)
            EXPECT_EQ(readBytes(path), *bytes) << path;
        else
            EXPECT_FALSE(fs::exists(path)) << path << " should not be there";
    };
    switch (c.outcome) {
    case StoreMove::Outcome::Moved:
        EXPECT_NE(move.message.find("were moved to"), std::string::npos) << move.message;
        EXPECT_TRUE(namesIn(program()).empty()) << "the old store stays in the build tree";
        expectFile(userSettings(), c.oldSettings ? c.oldSettings : c.userSettings);
        expectFile(userStore(), c.oldStore ? c.oldStore : c.userStore);
        break;
    case StoreMove::Outcome::Failed:
    case StoreMove::Outcome::LeftInPlace:
    case StoreMove::Outcome::NothingToMove:
        // Nothing moved, nothing copied, nothing left half-way.
        EXPECT_EQ(move.message.empty(), c.outcome == StoreMove::Outcome::NothingToMove)
            << move.message;
        expectFile(program() / "ZANDLE.INI", c.oldSettings);
        expectFile(program() / "code.dat", c.oldStore);
        if (c.outcome == StoreMove::Outcome::Failed) {
            // Every copy is taken away again, one of a move cut short too.
            EXPECT_FALSE(fs::exists(userStore())) << "a copy is left behind";
            if (fs::is_directory(m_root / "data/zandle")) {
                EXPECT_TRUE(namesIn(m_root / "data/zandle").empty()) << "a copy is left behind";
            }
            break;
        }
        expectFile(userSettings(), c.userSettings);
        expectFile(userStore(), c.userStore);
        break;
    }
    // Each later start looks in one place for both files: the build tree
    // only while it still holds a store that could not be moved.
    const fs::path settings = writableFolder(program(), WrittenFile::Settings);
    const fs::path data = writableFolder(program(), WrittenFile::Data);
    if (c.outcome == StoreMove::Outcome::Failed) {
        EXPECT_EQ(settings, program());
        EXPECT_EQ(data, program());
    } else {
        EXPECT_EQ(settings, m_root / "config/zandle");
        EXPECT_EQ(data, m_root / "data/zandle");
    }
    // And the move is done once: a second start finds nothing to do.
    if (c.outcome == StoreMove::Outcome::Moved) {
        EXPECT_EQ(zandle::moveStoreOutOfBuildTree(program()).outcome,
                  StoreMove::Outcome::NothingToMove);
    }
}

const std::string settingsA = "[ZANDLE]\r\nName=Ann\r\nDelete=2,\r\n";
const std::string storeA = std::string(2108 * 2, 'a');
const std::string settingsB = "[ZANDLE]\r\nName=Bob\r\n";
const std::string storeB = std::string(2108, 'b');

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreMoves,
    ::testing::Values(
        MoveCase{"only_old_store", settingsA, storeA, std::nullopt, std::nullopt,
                 StoreMove::Outcome::Moved},
        MoveCase{"only_old_settings", settingsA, std::nullopt, std::nullopt, std::nullopt,
                 StoreMove::Outcome::Moved},
        MoveCase{"only_new_store", std::nullopt, std::nullopt, settingsB, storeB,
                 StoreMove::Outcome::NothingToMove},
        // The user's own store is the one kept; the old one is not touched.
        MoveCase{"both", settingsA, storeA, settingsB, storeB, StoreMove::Outcome::LeftInPlace},
        // Settings whose deletion marks refer to another store are not mixed
        // with this one.
        MoveCase{"old_snippets_beside_new_settings", std::nullopt, storeA, settingsB, std::nullopt,
                 StoreMove::Outcome::LeftInPlace},
        // A move cut short after its first file: the next start finishes it.
        MoveCase{"cut_short", settingsA, storeA, std::nullopt, storeA, StoreMove::Outcome::Moved},
        // The snippets' copy was in place when the settings failed: taken
        // away again, and the old store is used where it is.
        MoveCase{"cannot_be_moved", settingsA, storeA, std::nullopt, std::nullopt,
                 StoreMove::Outcome::Failed, true},
        // The same after a move cut short: its copy goes too.
        MoveCase{"cut_short_then_cannot_be_moved", settingsA, storeA, std::nullopt, storeA,
                 StoreMove::Outcome::Failed, true}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
