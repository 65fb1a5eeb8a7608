// The program folder when it can be written, else the user's own folders.
#include "writablefolder.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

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

} // namespace

std::filesystem::path userFolder(WrittenFile kind)
{
    const std::filesystem::path base = kind == WrittenFile::Settings
                                           ? baseFolder("XDG_CONFIG_HOME", ".config")
                                           : baseFolder("XDG_DATA_HOME", ".local/share");
    return base / "zandle";
}

std::filesystem::path writableFolder(const std::filesystem::path &programFolder, WrittenFile kind)
{
    if (canWriteIn(programFolder.empty() ? std::filesystem::path(".") : programFolder))
        return programFolder;
    const std::filesystem::path folder = userFolder(kind);
    // A folder that cannot be made shows later as settings that are not
    // kept, as with any file that cannot be written.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::filesystem::path toPath(const QString &folder)
{
    return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

} // namespace zandle
