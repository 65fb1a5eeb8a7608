// Fuzzes the comment toggler: any selection is toggled and only apostrophes
// change; toggling twice gives back a selection whose lines all began
// without an apostrophe.
#include "tools/commenttoggler/comment_toggle.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace zandle;

namespace {

QString withoutApostrophes(QString text)
{
    text.remove(QLatin1Char('\''));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString selection =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString toggled = tools::toggleComments(selection);
    if (withoutApostrophes(toggled) != withoutApostrophes(selection))
        std::abort();
    // A line that began with an apostrophe may lose it for good (two of
    // them, or one before the CR of the line end that the split added).
    const tools::ToggleLines split = tools::splitToggleLines(selection);
    for (const QStringView line : split.lines) {
        if (line.startsWith(u'\''))
            return 0;
    }
    if (tools::toggleComments(toggled) != selection)
        std::abort();
    return 0;
}
