// Where the add-in's written files go: beside the program while its folder
// can be written, else in the user's own folders.
#include "core/writablefolder.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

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
