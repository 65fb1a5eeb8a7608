// The compaction interrupted at each of its file calls, by a failing write,
// a full disk or a killed process: the folder always holds the old store or
// the new one whole, and marks are never left to apply to the new numbering.
#include "libraries/snippets/delete_marks.h"
#include "libraries/snippets/snippet_store.h"

#include "core/profile.h"
#include "core/vberror.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace {

using namespace zandle;
using namespace zandle::libraries;
using zandle::testing::readBytes;
using zandle::testing::TempFolder;

enum class Fault
{
    FailingCall, // the call fails with an I/O error
    FullDisk,    // a write stores part of its bytes, then the disk is full
    Killed       // the process ends at the call, before it is made
};

constexpr int killedStatus = 3;

// The system's file calls, with the n-th one interrupted.
class FaultyFiles : public StoreFiles
{
public:
    FaultyFiles(int interruptAt, Fault fault) : m_at(interruptAt), m_fault(fault) {}

    bool interrupted() const { return m_hit; }

    // Counts a call; true when this one is to fail.
    bool hit()
    {
        if (++m_calls != m_at)
            return false;
        m_hit = true;
        if (m_fault == Fault::Killed)
            ::_exit(killedStatus);
        return true;
    }

    int open(const std::filesystem::path &file, int flags) override
    {
        if (hit())
            return failWith(m_fault == Fault::FullDisk ? ENOSPC : EIO);
        return StoreFiles::open(file, flags);
    }
    ssize_t pread(int fd, void *buffer, std::size_t count, off_t offset) override
    {
        if (hit())
            return failWith(EIO);
        return StoreFiles::pread(fd, buffer, count, offset);
    }
    ssize_t pwrite(int fd, const void *buffer, std::size_t count, off_t offset) override
    {
        if (m_full)
            return failWith(ENOSPC);
        if (!hit())
            return StoreFiles::pwrite(fd, buffer, count, offset);
        if (m_fault != Fault::FullDisk)
            return failWith(EIO);
        // Room for half the bytes, then none.
        m_full = true;
        return count > 1 ? StoreFiles::pwrite(fd, buffer, count / 2, offset) : failWith(ENOSPC);
    }
    int fsync(int fd) override { return hit() ? failWith(EIO) : StoreFiles::fsync(fd); }
    int close(int fd) override
    {
        if (hit()) {
            StoreFiles::close(fd); // the descriptor is gone either way
            return failWith(EIO);
        }
        return StoreFiles::close(fd);
    }
    int rename(const std::filesystem::path &from, const std::filesystem::path &to) override
    {
        return hit() ? failWith(EIO) : StoreFiles::rename(from, to);
    }
    off_t size(int fd) override { return hit() ? failWith(EIO) : StoreFiles::size(fd); }

private:
    static int failWith(int error)
    {
        errno = error;
        return -1;
    }

    int m_at;
    Fault m_fault;
    int m_calls = 0;
    bool m_hit = false;
    bool m_full = false;
};

// The room the files of a folder take on the disk, in bytes.
std::uintmax_t spaceTaken(const TempFolder &folder)
{
    std::uintmax_t taken = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder.path())) {
        struct stat info
        {
        };
        if (::lstat(entry.path().c_str(), &info) == 0)
            taken += static_cast<std::uintmax_t>(info.st_blocks) * 512;
    }
    return taken;
}

class CompactionFault : public ::testing::TestWithParam<Fault>
{
protected:
    // A store of 300 records (more than one chunk of the copy), marks 5,5,9
    // and 290 in ZANDLE.INI, and a stale newcode.dat; the old and new bytes.
    void prepare(const TempFolder &folder)
    {
        static const auto [all, expected] = [] {
            std::pair<std::string, std::string> stores;
            for (int n = 1; n <= 300; ++n) {
                const std::string record = SnippetRecord::make(QStringLiteral("snippet %1").arg(n),
                                                               QStringLiteral("code %1\r\n").arg(n))
                                               .bytes();
                stores.first += record;
                if (n != 5 && n != 9 && n != 290)
                    stores.second += record;
            }
            return stores;
        }();
        const SnippetStore store(folder.path());
        std::ofstream(store.file(), std::ios::binary) << all;
        std::ofstream(store.compactionFile(), std::ios::binary) << std::string(9000, 'x');
        ASSERT_TRUE(
            profile::writeString(folder / "ZANDLE.INI", "ZANDLE", "Delete", "5,5,9,290,").ok);
        oldStore = all;
        newStore = expected;
    }

    static std::string marksIn(const TempFolder &folder)
    {
        return profile::readString(folder / "ZANDLE.INI", "ZANDLE", "Delete", "NotFound", 255);
    }

    // The compaction as Exit runs it, through the given file layer; the
    // clearing of the marks counts as one more call that can be interrupted.
    static void compact(const TempFolder &folder, StoreFiles &files, FaultyFiles *faults)
    {
        SnippetStore store(folder.path(), files);
        store.compact(marks::parse(QString::fromStdString(marksIn(folder))), [&] {
            if (faults && faults->hit())
                return false;
            return profile::writeString(folder / "ZANDLE.INI", "ZANDLE", "Delete", "").ok;
        });
    }

    // Runs the compaction interrupted at call n; false once it ran through.
    bool interruptAt(const TempFolder &folder, int n)
    {
        if (GetParam() != Fault::Killed) {
            FaultyFiles faults(n, GetParam());
            try {
                compact(folder, faults, &faults);
            } catch (const VbError &) {
                EXPECT_TRUE(faults.interrupted()) << "call " << n;
            }
            return faults.interrupted();
        }
        const pid_t child = ::fork();
        if (child == 0) {
            FaultyFiles faults(n, Fault::Killed);
            try {
                compact(folder, faults, &faults);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 1) << "call " << n;
        return WEXITSTATUS(status) == killedStatus;
    }

    std::string oldStore;
    std::string newStore;
};

TEST_P(CompactionFault, EveryInterruptionLeavesTheOldOrTheNewStoreWhole)
{
    int interruptions = 0;
    for (int n = 1;; ++n) {
        ASSERT_LT(n, 200) << "the compaction never ran through";
        TempFolder folder;
        prepare(folder);
        ASSERT_FALSE(HasFatalFailure());
        const std::uintmax_t takenBefore = spaceTaken(folder);
        const bool interrupted = interruptAt(folder, n);
        if (interrupted && GetParam() != Fault::Killed) {
            // A failed compaction gives back what it took: its newcode.dat
            // is gone, or it is the one of an earlier run, never opened.
            EXPECT_LE(spaceTaken(folder), takenBefore) << "call " << n;
            if (std::filesystem::exists(folder / "newcode.dat")) {
                EXPECT_EQ(readBytes(folder / "newcode.dat"), std::string(9000, 'x'))
                    << "call " << n;
            }
        }
        const std::string store = readBytes(folder / "code.dat");
        const std::string marks = marksIn(folder);
        if (store == newStore) {
            // The new numbering never meets the old marks.
            EXPECT_EQ(marks, "") << "call " << n;
        } else {
            ASSERT_EQ(store.size(), oldStore.size()) << "call " << n;
            ASSERT_TRUE(store == oldStore) << "call " << n << ": code.dat is neither store";
            EXPECT_TRUE(marks == "5,5,9,290," || marks.empty()) << "call " << n << ": " << marks;
            // With its marks kept, the next Exit compacts the store.
            if (!marks.empty()) {
                compact(folder, StoreFiles::system(), nullptr);
                EXPECT_TRUE(readBytes(folder / "code.dat") == newStore) << "call " << n;
            }
        }
        if (!interrupted) {
            EXPECT_TRUE(store == newStore);
            break;
        }
        ++interruptions;
    }
    // Every call of the compaction was interrupted once: opens, reads,
    // writes, syncs, closes, the marks and the rename.
    EXPECT_GE(interruptions, 10);
}

// The disk fills while newcode.dat is written: error 61, code.dat and its
// marks as they were, newcode.dat removed and the room it took given back.
TEST(CompactionOnAFullDisk, GivesBackTheRoomItTook)
{
    TempFolder folder;
    std::string all;
    for (int n = 1; n <= 300; ++n)
        all += SnippetRecord::make(QStringLiteral("snippet %1").arg(n), QStringLiteral("code"))
                   .bytes();
    zandle::testing::writeBytes(folder / "code.dat", all);
    ASSERT_TRUE(profile::writeString(folder / "ZANDLE.INI", "ZANDLE", "Delete", "2,").ok);
    const std::uintmax_t takenBefore = spaceTaken(folder);

    // The disk is full at the first write of the copy, or at its second,
    // once a chunk of records is on the disk.
    for (int fullAt = 1; fullAt <= 2; ++fullAt) {
        class FillingFiles : public StoreFiles
        {
        public:
            explicit FillingFiles(int fullAt) : m_left(fullAt) {}
            ssize_t pwrite(int fd, const void *buffer, std::size_t count, off_t offset) override
            {
                if (--m_left > 0)
                    return StoreFiles::pwrite(fd, buffer, count, offset);
                errno = ENOSPC;
                return -1;
            }

        private:
            int m_left;
        } files(fullAt);
        SnippetStore store(folder.path(), files);
        try {
            store.compact({2}, [] { return true; });
            FAIL() << "the compaction went through a full disk";
        } catch (const VbError &error) {
            EXPECT_EQ(error.number(), err::diskFull);
        }
        EXPECT_FALSE(std::filesystem::exists(store.compactionFile())) << fullAt;
        EXPECT_EQ(spaceTaken(folder), takenBefore) << fullAt;
        EXPECT_TRUE(readBytes(folder / "code.dat") == all) << fullAt;
        EXPECT_EQ(profile::readString(folder / "ZANDLE.INI", "ZANDLE", "Delete", "", 255), "2,");
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, CompactionFault,
                         ::testing::Values(Fault::FailingCall, Fault::FullDisk, Fault::Killed),
                         [](const ::testing::TestParamInfo<Fault> &row) {
                             switch (row.param) {
                             case Fault::FailingCall:
                                 return "FailingCall";
                             case Fault::FullDisk:
                                 return "FullDisk";
                             case Fault::Killed:
                                 break;
                             }
                             return "KilledProcess";
                         });

} // namespace
