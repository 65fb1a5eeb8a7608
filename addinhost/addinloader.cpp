// Bus addresses of add-ins from their programmatic names.
#include "addinloader.h"

#include <algorithm>

namespace devhost {

// Splits the name at its dots, checks each part, and gives nothing when a check fails;
// "Tools.Calc" gives service "Tools.Calc" and path "/CALC".
std::optional<AddInLoader::Address> AddInLoader::address(const QString &progId)
{
    const QStringList parts = progId.split(u'.');
    if (progId.size() > 255 || parts.size() < 2)
        return std::nullopt;
    const auto busElement = [](const QString &e) {
        return !e.isEmpty() && !e.front().isDigit() && std::all_of(e.begin(), e.end(), [](QChar c) {
            return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'-';
        });
    };
    if (!std::all_of(parts.begin(), parts.end(), busElement))
        return std::nullopt;
    const QString className = parts.back();
    // A bus name may hold a hyphen but an object path may not, so only the last part is refused
    // one.
    if (className.contains(u'-'))
        return std::nullopt;
    return Address{progId, u'/' + className.toUpper()};
}

} // namespace devhost
