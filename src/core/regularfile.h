// Opening the files the programs read, so that nothing in a file's place can block them.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zandle {

// What stands in a file's place when it is looked at.
enum class FileKind
{
    Regular,
    Missing,
    Folder,
    NamedPipe,
    Device,
    Socket,
    LinkLoop,     // a symbolic link that leads back to itself
    DanglingLink, // a symbolic link to nothing
    Unopenable    // a regular file, or something else, that the system will not open
};

// The words for a kind that is not a file, as a message puts them after
// "is": "a named pipe", "a folder", "a device", "a socket", "a loop of
// symbolic links"; empty for the other kinds.
std::string kindName(FileKind kind);

// What stands at a path, looked at without opening it (links followed).
FileKind kindAt(const std::filesystem::path &path);

// Why the file at path is no file that can be read, to follow its name in a
// message: "is a named pipe, not a file", "is a loop of symbolic links", "is
// a symbolic link to /x/y, which does not exist", "is missing", "cannot be
// opened (Permission denied)" with the errno given. Empty for Regular.
std::string problemOf(const std::filesystem::path &path, FileKind kind, int error);

// A regular file opened for reading or writing, or why it was not. Every
// file that the programs read is opened through here: the open itself does
// not wait (O_NONBLOCK, so a named pipe or a device cannot hold it), the
// opened descriptor is checked to be a regular file, and then the
// descriptor is made blocking again, as a regular file's is. Anything else
// is closed at once and refused with its kind, so no read is ever tried on
// it. The descriptor is closed with the object unless released.
class RegularFile
{
public:
    // flags as for open(2): O_RDONLY, O_RDWR, O_WRONLY, with O_CREAT and
    // O_TRUNC. O_CREAT makes a missing file but never one through a
    // symbolic link to nothing (refused as DanglingLink), and O_TRUNC
    // empties the file only once it is known to be a regular one.
    static RegularFile open(const std::filesystem::path &path, int flags = 0);

    RegularFile() = default;
    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&other) noexcept;
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;
    ~RegularFile();

    explicit operator bool() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Hands the descriptor over to the caller, who closes it.
    int release();

    // The file's length when it was opened.
    off_t size() const { return m_size; }

    // Regular when opened; otherwise what stood in the file's place, with
    // the errno of the failing call.
    FileKind kind() const { return m_kind; }
    int error() const { return m_error; }

    // Why the file was refused, as problemOf says it; empty when it is open.
    std::string problem() const { return problemOf(m_path, m_kind, m_error); }

    // The whole file from its start, at most maxBytes: nothing, without a
    // byte read, when the file is longer than that; nothing as well when a
    // read fails (error() then holds its errno).
    std::optional<std::string> readAll(std::size_t maxBytes);

private:
    RegularFile(const std::filesystem::path &path, FileKind kind, int error);

    int m_fd = -1;
    off_t m_size = 0;
    FileKind m_kind = FileKind::Missing;
    int m_error = 0;
    std::filesystem::path m_path;
};

} // namespace zandle
