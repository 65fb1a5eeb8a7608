// Fuzzes the comment header's width and word wrap: any width text is read
// or refused, and any description is wrapped or refused for its final bare
// CR; the wrapped body holds every character of the description in order.
#include "tools/commentheader/comment_header.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace zandle;

namespace {

QString withoutLineEnds(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    qint16 width = 0;
    std::memcpy(&width, data, sizeof width);
    QString description = QString::fromUtf8(reinterpret_cast<const char *>(data + 2),
                                            static_cast<qsizetype>(size - 2));
    // The width as typed: read or refused, nothing else.
    static_cast<void>(tools::commentWidth(description));
    // Without apostrophes every one in the body starts a prefix it added.
    description.replace(QLatin1Char('\''), QLatin1Char('x'));
    tools::lacksBlanks(description, width);
    const auto body = tools::wrapDescription(description, width);
    if (!body) {
        if (!description.endsWith(QLatin1Char('\r')))
            std::abort();
        return 0;
    }
    QString text = *body;
    text.remove(tools::commentPrefix());
    if (withoutLineEnds(text) != withoutLineEnds(description))
        std::abort();
    tools::commentHeader({.body = *body});
    return 0;
}
