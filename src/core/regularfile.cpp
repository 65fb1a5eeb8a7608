// Files opened without waiting and refused unless they are regular files.
#include "regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace zandle {

namespace {

// Turns a path into either an open descriptor known to be a regular file, or a kind and errno that
// say why there is none. RegularFile::open looks at the path, opens it without waiting, checks the
// descriptor itself and only then empties the file if asked; a failed open goes through classify,
// which looks at the path again to find the kind. problemOf words that kind and errno for a
// message. The object owns m_fd, where -1 means no descriptor, and readAll works from the
// descriptor and the size that open stored.
FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Unopenable;
}

// What stands at a path that could not be opened with the given errno.
FileKind classify(const std::filesystem::path &path, int error)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) == 0) {
        const FileKind kind = kindOf(info.st_mode);
        // A regular file that still failed to open, for lack of permission say, becomes
        // Unopenable, so that problemOf quotes the errno.
        return kind == FileKind::Regular ? FileKind::Unopenable : kind;
    }
    // Here errno is that of the stat above, while error is the caller's; it has to be read before
    // the lstat below can overwrite it.
    if (errno == ELOOP || error == ELOOP)
        return FileKind::LinkLoop;
    if (error == ENOENT || error == ENOTDIR) {
        // stat follows links and lstat does not: when a link's target is absent, stat fails but
        // lstat still finds the link.
        if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return FileKind::DanglingLink;
        return FileKind::Missing;
    }
    if (error == EISDIR)
        return FileKind::Folder;
    return FileKind::Unopenable;
}

} // namespace

std::string kindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Folder:
        return "a folder";
    case FileKind::NamedPipe:
        return "a named pipe";
    case FileKind::Device:
        return "a device";
    case FileKind::Socket:
        return "a socket";
    case FileKind::LinkLoop:
        return "a loop of symbolic links";
    case FileKind::Regular:
    case FileKind::Missing:
    case FileKind::DanglingLink:
    case FileKind::Unopenable:
        break;
    }
    return {};
}

FileKind kindAt(const std::filesystem::path &path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) == 0)
        return kindOf(info.st_mode);
    return classify(path, errno);
}

std::string problemOf(const std::filesystem::path &path, FileKind kind, int error)
{
    switch (kind) {
    case FileKind::Regular:
        return {};
    case FileKind::Missing:
        return "is missing";
    case FileKind::Folder:
    case FileKind::NamedPipe:
    case FileKind::Device:
    case FileKind::Socket:
        return "is " + kindName(kind) + ", not a file";
    case FileKind::LinkLoop:
        return "is " + kindName(kind);
    case FileKind::DanglingLink: {
        std::error_code unreadable;
        std::filesystem::path to = std::filesystem::read_symlink(path, unreadable);
        if (unreadable)
            return "is a symbolic link to a file that does not exist";
        // A relative target counts from the link's own folder: /x/l pointing to ../y/z becomes
        // /x/../y/z, shown as /y/z.
        if (to.is_relative())
            to = path.parent_path() / to;
        return "is a symbolic link to " + to.lexically_normal().string() + ", which does not exist";
    }
    case FileKind::Unopenable:
        break;
    }
    return std::string("cannot be opened (") + std::strerror(error) + ")";
}

// Leaves m_fd at -1 and m_size at 0, so the object tests false until open stores a descriptor in
// it.
RegularFile::RegularFile(const std::filesystem::path &path, FileKind kind, int error)
    : m_kind(kind), m_error(error), m_path(path)
{
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
RegularFile::RegularFile(RegularFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(other.m_size), m_kind(other.m_kind),
      m_error(other.m_error), m_path(std::move(other.m_path))
{
}

RegularFile &RegularFile::operator=(RegularFile &&other) noexcept
{
    // Without this test, assigning an object to itself would close its descriptor and then keep
    // the closed number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_size = other.m_size;
        m_kind = other.m_kind;
        m_error = other.m_error;
        m_path = std::move(other.m_path);
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int RegularFile::release()
{
    return std::exchange(m_fd, -1);
}

RegularFile RegularFile::open(const std::filesystem::path &path, int flags)
{
    // Whatever the path shows that is no regular file is refused before it
    // is opened at all, so that opening a device has no effect on it; the
    // check of the opened descriptor below is the one that counts.
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return RegularFile(path, kindOf(info.st_mode), 0);
    } else if (errno == ELOOP) {
        return RegularFile(path, FileKind::LinkLoop, ELOOP);
    }

    // Creating and emptying are held back from this open: the loop below creates, and ftruncate
    // empties after the descriptor is checked. O_NOCTTY keeps a terminal from becoming the
    // controlling one.
    const int openFlags =
        (flags & ~(O_CREAT | O_TRUNC | O_EXCL)) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = -1;
    // Another process may make or remove the file between the two opens. If it appears after the
    // first, the exclusive create fails with EEXIST and the next round opens it; three rounds
    // bound the wait.
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = ::open(path.c_str(), openFlags);
        if (fd >= 0 || errno != ENOENT || !(flags & O_CREAT))
            break;
        // A missing file is made here, but never through a link to nothing.
        struct stat link
        {
        };
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return RegularFile(path, FileKind::DanglingLink, ENOENT);
        // O_EXCL also refuses a symbolic link put there since the lstat, so nothing is created
        // through it.
        fd = ::open(path.c_str(), openFlags | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        // Saved first, because classify makes system calls that may change errno.
        const int error = errno;
        return RegularFile(path, classify(path, error), error);
    }

    // From here the object owns the descriptor, so each early return below closes it through the
    // destructor.
    RegularFile file(path, FileKind::Regular, 0);
    file.m_fd = fd;
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        return RegularFile(path, FileKind::Unopenable, error);
    }
    if (!S_ISREG(info.st_mode))
        return RegularFile(path, kindOf(info.st_mode), 0);
    // Only O_NONBLOCK is cleared; other status flags, such as O_APPEND, stay as the caller gave
    // them.
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        const int error = errno;
        return RegularFile(path, FileKind::Unopenable, error);
    }
    file.m_size = info.st_size;
    if ((flags & O_TRUNC) && info.st_size != 0) {
        if (::ftruncate(fd, 0) != 0) {
            const int error = errno;
            return RegularFile(path, FileKind::Unopenable, error);
        }
        file.m_size = 0;
    }
    return file;
}

// pread takes its own offset, so the descriptor's position does not move and a second call starts
// from the beginning again.
std::optional<std::string> RegularFile::readAll(std::size_t maxBytes)
{
    if (m_fd < 0)
        return std::nullopt;
    // The sign is tested before the cast, which would turn a negative size into a huge one. m_kind
    // stays Regular on failure, so error() holds the reason while problem() stays empty.
    if (m_size < 0 || static_cast<unsigned long long>(m_size) > maxBytes) {
        m_error = EFBIG;
        return std::nullopt;
    }
    // The length read at opening is what is held, and a file that grew
    // since is read to the limit and no further.
    std::string bytes(static_cast<std::size_t>(m_size), '\0');
    std::size_t done = 0;
    for (;;) {
        // A full buffer does not prove the end of the file, so it grows and reads on; this also
        // covers files that report size 0 yet have contents, as in /proc.
        if (done == bytes.size()) {
            if (bytes.size() > maxBytes) {
                m_error = EFBIG;
                return std::nullopt;
            }
            // One byte beyond the limit tells a file that just fits from one that is too long.
            // With maxBytes 10 and size 10, the buffer grows to 11: a read of 0 ends the loop with
            // 10 bytes, a read of 1 leads to EFBIG. SIZE_MAX is kept as it is, since adding 1
            // would wrap to 0.
            const std::size_t cap = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
            bytes.resize(std::min(cap, bytes.size() + 65536));
        }
        const ssize_t got =
            ::pread(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0) {
            // An interrupted read is tried again at the same offset, as done has not changed.
            if (errno == EINTR)
                continue;
            m_error = errno;
            return std::nullopt;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    if (done > maxBytes) {
        m_error = EFBIG;
        return std::nullopt;
    }
    // Cuts the unread zero bytes, left by the last growth or by a file that shrank after opening.
    bytes.resize(done);
    return bytes;
}

} // namespace zandle
