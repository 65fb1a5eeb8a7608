// Line end conversion and offset mapping between LF and CR LF texts.
#include "linebreaks.h"

#include <algorithm>

namespace devhost::text {

// Converts text between LF and CR LF line ends, splits it into lines and maps positions between
// the two forms. The offset functions count each LF as two characters, matching what toCrLf()
// writes.
QString toLf(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString toCrLf(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.count(u'\n'));
    for (const QChar c : text) {
        if (c == u'\n')
            out += u'\r';
        out += c;
    }
    return out;
}

qsizetype crLfOffset(QStringView lfText, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, lfText.size());
    // Each LF before the position adds one: in "a\nb", position 2 becomes offset 3.
    return position + lfText.first(position).count(u'\n');
}

qsizetype lfPosition(QStringView lfText, qsizetype crLfOffset)
{
    qsizetype offset = 0;
    for (qsizetype i = 0; i < lfText.size(); ++i) {
        const qsizetype width = lfText[i] == u'\n' ? 2 : 1;
        // In "a\nb", offsets 1 and 2 both give position 1 and offset 3 gives 2. An offset past the
        // end gives the text's length.
        if (crLfOffset < offset + width)
            return i;
        offset += width;
    }
    return lfText.size();
}

Lines splitLines(QStringView text)
{
    Lines result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        result.lines << text.sliced(start, i - start).toString();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // "a\n" gives one line with lastLineEnded true, "a\nb" two lines with false, and an empty text
    // no lines with false.
    if (start < text.size())
        result.lines << text.sliced(start).toString();
    else
        result.lastLineEnded = !text.isEmpty();
    return result;
}

} // namespace devhost::text
