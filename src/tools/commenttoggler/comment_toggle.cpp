// The comment toggler's split into lines and the switch of each line.
#include "comment_toggle.h"

#include <algorithm>

namespace zandle::tools {

namespace {

// The position of the next c at or after from, remembered between calls so
// that a text of many lines with only one kind of line end is scanned once.
class NextOf
{
public:
    NextOf(QStringView text, char16_t c) : m_text(text), m_c(c) {}

    qsizetype at(qsizetype from)
    {
        if (m_found != notSearched && (m_found < 0 || m_found >= from))
            return m_found;
        m_found = m_text.indexOf(m_c, from);
        return m_found;
    }

private:
    static constexpr qsizetype notSearched = -2;
    QStringView m_text;
    char16_t m_c;
    qsizetype m_found = notSearched;
};

// Hands each line of the text to take() in turn; gives the character that
// no line took, or nothing.
template <typename LineFn> QStringView forEachLine(QStringView text, LineFn &&take)
{
    NextOf nextLf(text, u'\n');
    NextOf nextCr(text, u'\r');
    // Zero-based: "while the start is less than the length" counts from 1.
    qsizetype start = 0;
    while (start + 1 < text.size()) {
        const qsizetype end = std::max(nextLf.at(start), nextCr.at(start));
        const qsizetype stop = end < 0 ? text.size() : end + 1;
        take(text.sliced(start, stop - start));
        start = stop;
    }
    return text.sliced(start);
}

void addLineEnd(ToggleLines &split, QStringView selection)
{
    split.text = selection.toString();
    if (!split.text.isEmpty() && !split.text.endsWith(u"\r\n")) {
        split.text.append(u"\r\n");
        split.addedLineEnd = true;
    }
}

} // namespace

QString noTextSelectedMessage()
{
    return QStringLiteral("No text is currently selected.");
}

ToggleLines splitToggleLines(QStringView selection)
{
    ToggleLines split;
    addLineEnd(split, selection);
    split.tail = forEachLine(split.text, [&](QStringView line) { split.lines.push_back(line); });
    return split;
}

QString toggleComments(QStringView selection)
{
    ToggleLines split;
    addLineEnd(split, selection);
    QString result;
    result.reserve(split.text.size() + split.text.size() / 8 + 1);
    const QStringView tail = forEachLine(split.text, [&](QStringView line) {
        if (line.front() == u'\'') {
            result.append(line.sliced(1));
        } else {
            result.append(u'\'');
            result.append(line);
        }
    });
    result.append(tail);
    if (split.addedLineEnd)
        result.chop(2);
    return result;
}

} // namespace zandle::tools
