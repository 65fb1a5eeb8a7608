// Profile (INI) files read and written by the Windows private profile rules.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zandle::profile {

// The stand-in for the Windows folder: $XDG_CONFIG_HOME when it is set to an
// absolute path, else $HOME/.config.
std::filesystem::path windowsFolder();

// A bare file name ("VB.INI") lives in the Windows folder; any other path is
// taken as it is. Every function below resolves its file this way.
std::filesystem::path resolve(const std::filesystem::path &file);

// Reads a key as GetPrivateProfileString does: sections and keys match
// without regard to case (ASCII and the Windows-1252 letters), the value has
// the blanks and tabs around it removed and then one pair of matching single
// or double quotes around it, the default (without its trailing blanks) is
// given when the file, section or key is missing or the file cannot be read,
// and the result holds at most bufferSize - 1 characters, ending at the first
// zero character. Values are bytes in the ANSI code page.
// Hand-written files read as Windows reads them: lines without an equals sign
// and lines before the first section are no keys, a repeated key gives the
// first one's value, a repeated section is not looked at (the first section
// of a name is the one read and written), ';' starts a comment line, CR LF, LF
// and a lone CR all end a line, blanks around section and key names do not
// count, and a UTF-8 byte order mark at the start is skipped.
// The section and key arguments end at their first zero character, like the
// C strings that Windows takes, and so do the names in the file; blanks
// around them do not count.
std::string readString(const std::filesystem::path &file, std::string_view section,
                       std::string_view key, std::string_view defaultValue, std::size_t bufferSize);

// The key names of a section, in file order, each once (first spelling).
std::vector<std::string> readKeys(const std::filesystem::path &file, std::string_view section);

struct KeyValue
{
    std::string key;
    std::string value;
};

// The keys of a section with their values, in file order, each key once: its
// first spelling with the value of its first line, read as readString reads
// it but without a length limit. The file is read once, so the cost grows
// with the file alone; empty when the file or section is missing.
std::vector<KeyValue> readSection(const std::filesystem::path &file, std::string_view section);

struct WriteResult
{
    bool ok = false;
    std::string error; // why the write failed, for a message
};

// Writes a key as WritePrivateProfileString does: replaces the value of the
// first matching key, or adds the key at the end of the section (before its
// trailing blank lines), or adds the section at the end of the file, or
// creates the file. Every other line is kept byte for byte, new lines take
// the line end of the file (its first one; CR LF for a new file), and the
// file is replaced atomically, keeping its permissions. A symbolic link to a
// file is written through: the link stays and its target is replaced.
// A write fails, and changes nothing, when the file exists but cannot be
// read, is read-only (no write permission bit, or not writable by us), is a
// symbolic link whose target does not exist (a write does not make a file
// somewhere else through a link), its folder is missing or not writable, or
// when a name or the value would change the file's structure: an empty
// section or key, a line break in any of the three, "]" in the section, "="
// in the key, or a key starting with "[" or ";".
WriteResult writeString(const std::filesystem::path &file, std::string_view section,
                        std::string_view key, std::string_view value);

struct RemoveResult
{
    bool ok = false;      // the key is not in the file (any longer)
    bool removed = false; // the file held it and was written without it
    std::string error;    // why the file could not be read or written, for a message
};

// Removes the key from the first section of that name, as writing a key
// without a value does: every line of that key in the section goes, and every
// other line is kept byte for byte, the file replaced atomically and written
// through a symbolic link as writeString does. A missing file, section or key
// is no failure and leaves the file alone; a file that cannot be read or is
// read-only is one, and nothing changes.
RemoveResult removeKey(const std::filesystem::path &file, std::string_view section,
                       std::string_view key);

// The same rules on the text of a file held in memory, apart from any file:
// the functions above read and write their files through these. A missing or
// unreadable file reads as an empty text.
namespace text {

std::string readString(std::string_view bytes, std::string_view section, std::string_view key,
                       std::string_view defaultValue, std::size_t bufferSize);

std::vector<std::string> readKeys(std::string_view bytes, std::string_view section);

std::vector<KeyValue> readSection(std::string_view bytes, std::string_view section);

struct Edit
{
    bool ok = false;
    std::string bytes; // the whole text after the write
    std::string error; // why the names or the value are refused, a sentence
};

// The text after writing a key as writeString does, or why the names or the
// value are refused (then bytes is empty).
Edit writeString(std::string_view bytes, std::string_view section, std::string_view key,
                 std::string_view value);

// The text without the key's lines, or nothing when the section holds no
// such key (then the text is to stay as it is).
std::optional<std::string> removeKey(std::string_view bytes, std::string_view section,
                                     std::string_view key);

} // namespace text

} // namespace zandle::profile
