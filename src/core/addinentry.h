// The start-up check that the host lists the add-in in its settings file.
#pragma once

#include "profile.h"

#include <filesystem>
#include <string_view>

namespace zandle {

// Reads key progId of section "Add-Ins32" of vbIni (a bare name lives in the
// Windows folder) with the default "NotFound" into 256 characters; when the
// text read is "NotFound" the key is written with "0" (known, not loaded).
// An entry that exists, whatever its value, is left alone. A file that cannot
// be read or written is left as it is, and the result says why the entry
// could not be added, naming the file; it is ok when the entry is there.
profile::WriteResult ensureAddInEntry(const std::filesystem::path &vbIni, std::string_view progId);

} // namespace zandle
