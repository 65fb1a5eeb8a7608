// The file calls of the snippet store, behind a layer that tests replace to make any one of them
// fail.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>

namespace zandle::libraries {

// The POSIX calls the snippet store makes, one virtual function each, with
// the results and errno of the calls themselves. The store goes through
// StoreFiles::system(); a test derives from it to fail or stop at a chosen
// call.
class StoreFiles
{
public:
    virtual ~StoreFiles() = default;

    // A file is opened as RegularFile opens it (nothing in its place can
    // block, and only a regular file is opened); O_DIRECTORY opens a folder.
    virtual int open(const std::filesystem::path &file, int flags);
    virtual ssize_t pread(int fd, void *buffer, std::size_t count, off_t offset);
    virtual ssize_t pwrite(int fd, const void *buffer, std::size_t count, off_t offset);
    virtual int ftruncate(int fd, off_t length);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::filesystem::path &from, const std::filesystem::path &to);
    virtual int unlink(const std::filesystem::path &file);
    // The length of an open file, -1 on failure.
    virtual off_t size(int fd);
    // flock(2) on an open file: a lock held by one open file against every
    // other, in this process or another.
    virtual int flock(int fd, int operation);

    static StoreFiles &system();
};

// A failed call as the error a program sees: file not found, disk full,
// permission denied, else a device I/O error.
[[noreturn]] void failWith(int error);

// A failed call on the file: what stands in the file's place when it is no
// file, else the error of the call.
[[noreturn]] void failWith(const std::filesystem::path &file, int error);

} // namespace zandle::libraries
