// Fuzzes the message box builder's text: whatever the choices and the typed
// texts, every line of the code ends in CR LF and no line break of the
// message gets into a line of its own; the help checks accept a context of
// the digits 0 to 9 alone.
#include "generators/msgbox/msgbox_code.h"

#include "core/ansi.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace zandle;
using namespace zandle::generators;

namespace {

bool onlyDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A text as a single-line box holds it.
QString oneLine(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    MessageBoxInput input;
    input.choices.icon = iconConstant(iconChoices[data[0] % iconChoices.size()]);
    chooseGridButton(input.choices, gridButtons[data[1] % gridButtons.size()]);
    input.choices.modality = (data[2] & 1) ? systemModal : applicationModal;
    input.selectCase = (data[2] & 2) != 0;
    const bool utf8 = (data[2] & 4) != 0;
    const std::string_view rest(reinterpret_cast<const char *>(data + 3), size - 3);
    QStringList parts;
    for (std::size_t from = 0; parts.size() < 4;) {
        const std::size_t end = std::min(rest.find('\0', from), rest.size());
        const std::string_view part = rest.substr(std::min(from, rest.size()), end - from);
        parts << (utf8 ? QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()))
                       : fromAnsi(part));
        from = end + 1;
        if (end >= rest.size())
            break;
    }
    while (parts.size() < 4)
        parts << QString();
    input.message = parts[0];
    input.title = oneLine(parts[1]);
    input.helpFile = oneLine(parts[2]);
    input.helpContext = oneLine(parts[3]);

    if (IsAllDigits(input.helpContext) != onlyDigits(input.helpContext))
        std::abort();
    const auto problem = ValidateHelpFields(input.helpFile, input.helpContext);
    if (!problem &&
        (input.helpFile.isEmpty() != input.helpContext.isEmpty() || !onlyDigits(input.helpContext)))
        std::abort();
    const int style = StyleValue(input.choices);
    if (style < 0 || style > 64 + 5 + 512 + 4096)
        std::abort();

    const QString code = GenerateMessageBoxCode(input);
    if (!code.endsWith(QLatin1String("\r\n")))
        std::abort();
    const QStringList lines = code.split(QLatin1String("\r\n"));
    for (const QString &line : lines)
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) ||
            line.contains(QChar::ParagraphSeparator) || line.contains(QChar::LineSeparator))
            std::abort();
    // The message stays on its one line, between the quotes.
    qsizetype messageLines = 0;
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("sMsg = \"")) && line.endsWith(QLatin1Char('"')))
            ++messageLines;
    if (messageLines < 1)
        std::abort();
    return 0;
}
