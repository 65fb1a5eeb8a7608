// The lock that programs sharing one snippet store take around every change of it, and the stamp
// of the store's numbering that the lock file holds.
#pragma once

#include "store_files.h"

#include <QString>

#include <chrono>
#include <filesystem>

namespace zandle::libraries {

// code.lck beside code.dat: an advisory lock (flock) that every program
// sharing the store takes, exclusive around each change of code.dat or of
// the Delete value and shared around each reading of code.dat. It is held
// for one action only, never while the user is asked anything. A lock held
// by another program is waited for up to a bound; then error 70 is raised
// with a description that names the store and says to try again.
//
// The file also holds the store's stamp: a text that a compaction replaces
// with a new one, so that a program can tell whether the numbering it read
// is still the numbering of the store. Appends keep the stamp: they number
// the new record after the others and move nothing.
class StoreLock
{
public:
    static constexpr char fileName[] = "code.lck";
    static constexpr std::chrono::milliseconds defaultWait{5000};

    enum class Mode
    {
        Shared,
        Exclusive
    };

    // A shared lock in a folder where the lock file cannot be made (a store
    // that can only be read) goes on without one; anything else that stops
    // the lock raises its error.
    StoreLock(const std::filesystem::path &folder, Mode mode, std::chrono::milliseconds wait,
              StoreFiles &files = StoreFiles::system());
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;
    ~StoreLock();

    std::filesystem::path file() const { return m_file; }

    // The stamp of the store's numbering; empty before the first compaction
    // and without a lock file.
    QString stamp() const { return m_stamp; }
    // Gives the store a new stamp (exclusive lock only).
    void renewStamp();

private:
    std::filesystem::path m_file;
    StoreFiles &m_files;
    int m_fd = -1;
    QString m_stamp;
};

} // namespace zandle::libraries
