// Where the files that the add-in writes are kept: beside the program, or in
// the user's own folders when the program folder cannot be written or belongs
// to a build tree.
#pragma once

#include <QString>

#include <filesystem>
#include <string>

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

// The file that the build puts into the program folder of a build tree, and
// that an install leaves out. The add-in run from such a folder keeps the
// user's files in the user's own folders, so that deleting or rebuilding the
// build tree loses nothing.
inline constexpr char buildTreeMarker[] = "build-tree.txt";

// Whether the program folder is that of a build tree (it holds the marker).
bool isBuildTree(const std::filesystem::path &programFolder);

// The file that the Debian package puts into its program folder, which is
// the package's and every user's: the add-in keeps nothing there, not even
// for a user who may write in it (root), so each user's files are in that
// user's own folders and removing the package leaves nothing behind.
inline constexpr char sharedInstallMarker[] = "installed-for-all.txt";

// Whether the program folder is that of such an install (it holds the marker).
bool isSharedInstall(const std::filesystem::path &programFolder);

// The folder in which the add-in reads and writes its files of that kind:
// the program folder itself when this process may create files in it, so
// that a copy in a folder of its own keeps its files beside it; otherwise
// (a system-wide install, also the package's whatever the user may write)
// the user's folder, created when missing. The
// choice depends only on the folders' contents, so the next start finds the
// files where the last one left them. Files left in a read-only program
// folder are not looked at.
// A build tree's program folder keeps nothing: its files go to the user's
// folders, save for a store that is still there because it could not be
// moved (see moveStoreOutOfBuildTree) while the user's folders hold none,
// which is used where it is.
std::filesystem::path writableFolder(const std::filesystem::path &programFolder, WrittenFile kind);

// What moveStoreOutOfBuildTree did, and a sentence for the error output.
struct StoreMove
{
    enum class Outcome
    {
        NothingToMove, // not a build tree, or no store in it
        Moved,         // the store is in the user's folders now
        LeftInPlace,   // the user's folders hold a store of their own
        Failed         // it could not be moved; it stays and is used where it is
    };
    Outcome outcome = Outcome::NothingToMove;
    std::string message;
};

// Moves the settings (ZANDLE.INI) and the snippet store (code.dat) left in a
// build tree's program folder by an earlier version into the user's folders,
// whole or not at all: each file is copied beside its new place and linked
// into it, which never replaces a file, and the old files are removed only
// once every copy is in place; after a failure the copies are taken away
// again. A copy already in place that holds the same bytes (from a move cut
// short) counts as moved. When the user's folders already hold either file
// with other contents, nothing moves: the user's own store is the one used.
StoreMove moveStoreOutOfBuildTree(const std::filesystem::path &programFolder);

// A folder named by Qt as the file system names it (in the local 8-bit
// encoding of file names).
std::filesystem::path toPath(const QString &folder);

} // namespace zandle
