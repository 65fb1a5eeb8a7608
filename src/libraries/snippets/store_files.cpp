// The snippet store's file calls, straight to the system.
#include "store_files.h"

#include "core/regularfile.h"
#include "core/vberror.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zandle::libraries {

int StoreFiles::open(const std::filesystem::path &file, int flags)
{
    if (flags & O_DIRECTORY)
        return ::open(file.c_str(), flags | O_CLOEXEC);
    RegularFile opened = RegularFile::open(file, flags);
    if (!opened) {
        // The caller asks kindAt() what stood there.
        errno = opened.error() != 0 ? opened.error() : EINVAL;
        return -1;
    }
    return opened.release();
}

ssize_t StoreFiles::pread(int fd, void *buffer, std::size_t count, off_t offset)
{
    return ::pread(fd, buffer, count, offset);
}

ssize_t StoreFiles::pwrite(int fd, const void *buffer, std::size_t count, off_t offset)
{
    return ::pwrite(fd, buffer, count, offset);
}

int StoreFiles::ftruncate(int fd, off_t length)
{
    return ::ftruncate(fd, length);
}

int StoreFiles::fsync(int fd)
{
    return ::fsync(fd);
}

int StoreFiles::close(int fd)
{
    return ::close(fd);
}

int StoreFiles::rename(const std::filesystem::path &from, const std::filesystem::path &to)
{
    return std::rename(from.c_str(), to.c_str());
}

int StoreFiles::unlink(const std::filesystem::path &file)
{
    return ::unlink(file.c_str());
}

off_t StoreFiles::size(int fd)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return -1;
    return info.st_size;
}

int StoreFiles::flock(int fd, int operation)
{
    return ::flock(fd, operation);
}

StoreFiles &StoreFiles::system()
{
    static StoreFiles files;
    return files;
}

[[noreturn]] void failWith(int error)
{
    switch (error) {
    case ENOENT:
        throw VbError(err::fileNotFound);
    case ENOSPC:
    case EDQUOT:
        throw VbError(err::diskFull);
    case EACCES:
    case EPERM:
    case EROFS:
        throw VbError(err::permissionDenied);
    default:
        throw VbError(err::deviceIoError);
    }
}

[[noreturn]] void failWith(const std::filesystem::path &file, int error)
{
    switch (const FileKind kind = kindAt(file)) {
    case FileKind::Folder:
    case FileKind::NamedPipe:
    case FileKind::Device:
    case FileKind::Socket:
    case FileKind::LinkLoop:
    case FileKind::DanglingLink:
        throw VbError(err::pathFileAccessError, file.string() + " " + problemOf(file, kind, error));
    case FileKind::Regular:
    case FileKind::Missing:
    case FileKind::Unopenable:
        break;
    }
    failWith(error);
}

} // namespace zandle::libraries
