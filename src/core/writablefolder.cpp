// The program folder when it can be written, else the user's own folders;
// the move of a store out of a build tree.
#include "writablefolder.h"

#include <QFile>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

namespace zandle {

namespace {

std::filesystem::path homeFolder()
{
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    const passwd *user = ::getpwuid(::geteuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/";
}

std::filesystem::path baseFolder(const char *variable, const char *fallback)
{
    const char *value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return value;
    return homeFolder() / fallback;
}

// Whether this process may create and replace files in the folder: a
// read-only mount says no even to root.
bool canWriteIn(const std::filesystem::path &folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

struct StoreFile
{
    const char *name;
    WrittenFile kind;
};

constexpr std::array<StoreFile, 2> storeFiles{
    {{"code.dat", WrittenFile::Data}, {"ZANDLE.INI", WrittenFile::Settings}}};

bool isFile(const std::filesystem::path &path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool holdsStore(const std::filesystem::path &folder)
{
    for (const StoreFile &file : storeFiles)
        if (isFile(folder / file.name))
            return true;
    return false;
}

bool userFoldersHoldStore()
{
    for (const StoreFile &file : storeFiles)
        if (isFile(userFolder(file.kind) / file.name))
            return true;
    return false;
}

std::optional<std::string> contents(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool sameBytes(const std::filesystem::path &a, const std::filesystem::path &b)
{
    const auto first = contents(a);
    const auto second = contents(b);
    return first && second && *first == *second;
}

void syncFolder(const std::filesystem::path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes the bytes to a new file beside target and links it in as target,
// which fails rather than replace a file that is there. An empty text, or
// why it failed.
std::string placeCopy(const std::string &bytes, const std::filesystem::path &target)
{
    std::string temporary = target.string() + ".moving-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return std::strerror(errno);
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno != EINTR)
            error = errno;
        else if (wrote > 0)
            done += static_cast<std::size_t>(wrote);
    }
    if (error == 0 && (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0))
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::link(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    ::unlink(temporary.c_str());
    if (error != 0)
        return std::strerror(error);
    syncFolder(target.parent_path());
    return {};
}

} // namespace

bool isBuildTree(const std::filesystem::path &programFolder)
{
    return isFile(programFolder / buildTreeMarker);
}

bool isSharedInstall(const std::filesystem::path &programFolder)
{
    return isFile(programFolder / sharedInstallMarker);
}

std::filesystem::path userFolder(WrittenFile kind)
{
    const std::filesystem::path base = kind == WrittenFile::Settings
                                           ? baseFolder("XDG_CONFIG_HOME", ".config")
                                           : baseFolder("XDG_DATA_HOME", ".local/share");
    return base / "zandle";
}

std::filesystem::path writableFolder(const std::filesystem::path &programFolder, WrittenFile kind)
{
    const std::filesystem::path folder =
        programFolder.empty() ? std::filesystem::path(".") : programFolder;
    if (isBuildTree(folder)) {
        if (holdsStore(folder) && !userFoldersHoldStore())
            return programFolder;
    } else if (!isSharedInstall(folder) && canWriteIn(folder)) {
        return programFolder;
    }
    const std::filesystem::path user = userFolder(kind);
    // A folder that cannot be made shows later as settings that are not
    // kept, as with any file that cannot be written.
    std::error_code ec;
    std::filesystem::create_directories(user, ec);
    return user;
}

StoreMove moveStoreOutOfBuildTree(const std::filesystem::path &programFolder)
{
    using Outcome = StoreMove::Outcome;
    if (!isBuildTree(programFolder) || !holdsStore(programFolder))
        return {};
    const std::string from = programFolder.string();
    struct Move
    {
        std::filesystem::path source;
        std::filesystem::path target;
    };
    std::vector<Move> moves;
    for (const StoreFile &file : storeFiles) {
        const std::filesystem::path source = programFolder / file.name;
        const std::filesystem::path target = userFolder(file.kind) / file.name;
        const bool there = isFile(source);
        // A file of the user's own, or one beside an old store that lacks
        // it, belongs to another store: the two are never mixed.
        if (isFile(target) && !(there && sameBytes(source, target)))
            return {Outcome::LeftInPlace,
                    "The settings and snippets in " + from +
                        " were not moved: the user's folders hold a store of their own (" +
                        target.string() + "), which is the one used."};
        if (there)
            moves.push_back({source, target});
    }
    const auto failed = [&](const std::vector<std::filesystem::path> &placed,
                            const std::string &why) {
        for (const std::filesystem::path &copy : placed)
            ::unlink(copy.c_str());
        return StoreMove{Outcome::Failed, "The settings and snippets in " + from +
                                              " could not be moved to the user's folders (" + why +
                                              "); they are used where they are."};
    };
    if (!canWriteIn(programFolder))
        return failed({}, "the folder is read-only");
    // Every copy in the user's folders, also one that a move cut short had
    // placed, goes again when this move fails: the store stays whole where
    // it was.
    std::vector<std::filesystem::path> placed;
    for (const Move &move : moves) {
        if (isFile(move.target)) {
            placed.push_back(move.target);
            continue;
        }
        std::error_code ec;
        std::filesystem::create_directories(move.target.parent_path(), ec);
        if (ec)
            return failed(placed, move.target.parent_path().string() + ": " + ec.message());
        const auto bytes = contents(move.source);
        if (!bytes)
            return failed(placed, move.source.string() + " cannot be read");
        const std::string why = placeCopy(*bytes, move.target);
        if (!why.empty())
            return failed(placed, move.target.string() + ": " + why);
        placed.push_back(move.target);
    }
    for (const Move &move : moves)
        ::unlink(move.source.c_str());
    syncFolder(programFolder);
    std::string to;
    for (const Move &move : moves)
        to += (to.empty() ? "" : " and ") + move.target.string();
    return {Outcome::Moved, "The settings and snippets in " + from + " were moved to " + to + "."};
}

std::filesystem::path toPath(const QString &folder)
{
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

} // namespace zandle
