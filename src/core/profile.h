// Profile (INI) files read and written by the Windows private profile rules.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zandle::profile {

// The stand-in for the Windows folder: $XDG_CONFIG_HOME, or ~/.config.
std::filesystem::path windowsFolder();

// A bare file name ("VB.INI") lives in the Windows folder; any other path is
// taken as it is.
std::filesystem::path resolve(const std::filesystem::path &file);

// Reads a key as GetPrivateProfileString does: sections and keys match
// without regard to case, the value has the blanks around it removed, the
// default is given when the file, section or key is missing, and the result
// holds at most bufferSize - 1 characters, ending at the first zero
// character. Values are bytes in the ANSI code page.
std::string readString(const std::filesystem::path &file, std::string_view section,
                       std::string_view key, std::string_view defaultValue,
                       std::size_t bufferSize);

// The key names of a section, in file order, each once (first spelling).
std::vector<std::string> readKeys(const std::filesystem::path &file, std::string_view section);

struct WriteResult
{
    bool ok = false;
    std::string error; // why the write failed, for a message
};

// Writes a key as WritePrivateProfileString does: replaces the value of the
// key, or adds the key, the section and the file when missing. Every other
// line of the file is kept as it was, and the file is replaced atomically.
WriteResult writeString(const std::filesystem::path &file, std::string_view section,
                        std::string_view key, std::string_view value);

} // namespace zandle::profile
