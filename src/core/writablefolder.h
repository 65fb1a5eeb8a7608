// Where the files that the add-in writes are kept: beside the program, or in
// the user's own folders when the program folder cannot be written.
#pragma once

#include <QString>

#include <filesystem>

namespace zandle {

// The kinds of file the add-in writes: settings (ZANDLE.INI) go with the
// user's configuration, data (the snippet store) with the user's data.
enum class WrittenFile
{
    Settings,
    Data
};

// The user's own folder for a kind of file: $XDG_CONFIG_HOME/zandle for
// settings, $XDG_DATA_HOME/zandle for data, where an unset or relative
// variable stands for ~/.config or ~/.local/share. It is not created here.
std::filesystem::path userFolder(WrittenFile kind);

// The folder in which the add-in reads and writes its files of that kind:
// the program folder itself when this process may create files in it, so
// that a copy in a folder of its own keeps its files beside it; otherwise
// (a system-wide install) the user's folder, created when missing. The
// choice depends only on the program folder, so the next start finds the
// files where the last one left them. Files left in a read-only program
// folder are not looked at.
std::filesystem::path writableFolder(const std::filesystem::path &programFolder, WrittenFile kind);

// A folder named by Qt as the file system names it (in the local 8-bit
// encoding of file names).
std::filesystem::path toPath(const QString &folder);

} // namespace zandle
