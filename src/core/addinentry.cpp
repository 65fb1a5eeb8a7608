// The add-in entry check of the host's settings file.
#include "addinentry.h"

namespace zandle {

profile::WriteResult ensureAddInEntry(const std::filesystem::path &vbIni, std::string_view progId)
{
    constexpr std::string_view section = "Add-Ins32";
    constexpr std::string_view missing = "NotFound";
    if (profile::readString(vbIni, section, progId, missing, 256) != missing)
        return {true, {}};
    return profile::writeString(vbIni, section, progId, "0");
}

} // namespace zandle
