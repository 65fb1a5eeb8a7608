// Fuzzes the auto indenter: any text and indent width is indented, refused
// with its message, or overflows the 16-bit level; an indented text differs
// from the captured one only in blanks.
#include "tools/indenter/auto_indent.h"

#include "core/vberror.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace zandle;

namespace {

QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte is the indent width, small so that the blanks stay few.
    const auto width = static_cast<qint16>(static_cast<std::int8_t>(data[0]) % 16);
    const QString captured = QString::fromUtf8(reinterpret_cast<const char *>(data + 1),
                                               static_cast<qsizetype>(size - 1));
    tools::IndentResult result;
    try {
        result = tools::autoIndent(captured, width);
    } catch (const VbError &error) {
        if (error.number() != err::overflow)
            std::abort();
        return 0;
    }
    if (result.refused()) {
        if (!result.text.isEmpty())
            std::abort();
        if (result.refusal != tools::noCodeForIndentMessage() &&
            result.refusal != tools::standaloneCrMessage())
            std::abort();
        return 0;
    }
    // Nothing of the code is lost or added but blanks.
    if (withoutBlanks(result.text) != withoutBlanks(captured))
        std::abort();
    return 0;
}
