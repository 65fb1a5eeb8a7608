// The fixed-width record of code.dat.
#include "snippet_record.h"

#include "core/ansi.h"

namespace zandle::libraries {

// Converts between a snippet's text and its fixed-width bytes. make builds the bytes with
// fixedField and reads them back through fromBytes, so a new record holds the same cut and padded
// text as one read from the file.
std::string fixedField(const QString &text, std::size_t width)
{
    std::string bytes = toAnsi(text);
    bytes.resize(width, ' ');
    return bytes;
}

SnippetRecord SnippetRecord::make(const QString &name, const QString &code)
{
    return fromBytes(fixedField(name, nameWidth) + fixedField(code, codeWidth));
}

std::string SnippetRecord::bytes() const
{
    return fixedField(SnippetName, nameWidth) + fixedField(SnippetCode, codeWidth);
}

SnippetRecord SnippetRecord::fromBytes(std::string_view bytes)
{
    std::string whole(bytes.substr(0, length));
    // Without the padding, 30 bytes of input would make the second substr start at 60, past the
    // end, and throw.
    whole.resize(length, ' ');
    const std::string_view view(whole);
    return {fromAnsi(view.substr(0, nameWidth)), fromAnsi(view.substr(nameWidth, codeWidth))};
}

QString SnippetRecord::code() const
{
    qsizetype end = SnippetCode.size();
    while (end > 0 && SnippetCode[end - 1] == u' ')
        --end;
    return SnippetCode.left(end);
}

} // namespace zandle::libraries
