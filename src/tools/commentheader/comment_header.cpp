// The comment header's width, word wrap and lines.
#include "comment_header.h"

#include <cmath>
#include <limits>

namespace zandle::tools {

namespace {

// Used both for the breaks inside the wrapped body and for the header's own lines, so the block
// has one kind of line end.
const QString crLf = QStringLiteral("\r\n");

} // namespace

QString noBlankMessage()
{
    return QStringLiteral("I can't find a single space between any of your words. Are you sure "
                          "we're both writing English text in the accepted manner?");
}

QString badWidthMessage()
{
    return QStringLiteral("The width must be a whole number from -32768 to 32767.");
}

QString endingCrMessage()
{
    return QStringLiteral("The description ends in a carriage return without a line feed after "
                          "it. Remove the last character or end the line with Enter.");
}

QString commentRuler()
{
    return QLatin1Char('\'') + QString(80, QLatin1Char('+'));
}

QString commentPrefix()
{
    return QStringLiteral("'++++    ");
}

// The characters are checked by hand first, then converted and rounded: "2.5" gives 2, "3.5" gives
// 4, and "1e3" is refused at the "e".
std::optional<qint16> commentWidth(QStringView typed)
{
    const QStringView trimmed = typed.trimmed();
    // Digits with an optional sign and fraction only: no exponents, no
    // infinities, no thousands separators.
    bool digits = false;
    bool point = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else if (!(i == 0 && (c == u'-' || c == u'+')))
            return std::nullopt;
    }
    // An empty text, a lone sign or a lone point passes the loop above, so at least one digit is
    // asked for here.
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const double rounded = std::nearbyint(value); // to nearest, halves to even
    // The range is checked after rounding and before the cast, as converting a double that does
    // not fit is undefined. 32767.4 rounds to 32767 and is accepted; 32767.5 rounds to 32768 and
    // is refused.
    if (rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

// Only the space character counts as a blank; tabs and line ends do not. A description of several
// one-word lines is therefore still reported when its total length, line ends included, exceeds
// the width.
bool lacksBlanks(QStringView description, int width)
{
    return !description.isEmpty() && !description.contains(u' ') && width < description.size();
}

// Each pass of the outer loop cuts one line off the front of what is left. With "one two three"
// and a width of 5, the fifth character is the "t" of "two", the walk goes on to the blank at 8,
// and "one two " becomes the first line; "three" then ends the text as the second.
std::optional<QString> wrapDescription(QStringView description, int width)
{
    const QString prefix = commentPrefix();
    QString body;
    // Room for line ends and prefixes is only an estimate; the string still grows when there are
    // many short lines.
    body.reserve(description.size() + description.size() / 4);
    QStringView left = description;
    // The length of a hard-broken line that ends at the CR at position i
    // (counting from 1), or none when the CR is the last character.
    const auto hardBreak = [&](qsizetype i) -> std::optional<qsizetype> {
        if (i >= left.size())
            return std::nullopt;
        return i + 1;
    };
    while (!left.isEmpty()) {
        qsizetype length = 0; // of the line, counted from 1
        bool soft = true;
        // The order of the tests matters. A CR wins over everything, so a typed line end within
        // the width is kept, and a rest no longer than the width is taken whole before the width
        // is looked at. The loop ends at the latest at the last character.
        for (qsizetype i = 1; length == 0; ++i) {
            const QChar c = left[i - 1];
            if (c == u'\r') {
                const auto line = hardBreak(i);
                if (!line)
                    return std::nullopt;
                length = *line;
                soft = false;
            } else if (i == left.size()) {
                length = i;
            } else if (i == width) {
                qsizetype j = i;
                // The walk stops on a blank, on the last character or just before a CR. The size
                // is compared before left[j] is read, which keeps the index in range.
                while (left[j - 1] != u' ' && j < left.size() && left[j] != u'\r')
                    ++j;
                if (left[j - 1] == u' ' || j == left.size()) {
                    length = j;
                } else {
                    // The walk met a CR at j + 1 before any blank.
                    const auto line = hardBreak(j + 1);
                    if (!line)
                        return std::nullopt;
                    length = *line;
                    soft = false;
                }
            }
        }
        body.append(left.first(length));
        // A hard-broken line already carries its typed line end, so adding another would put an
        // empty line after it.
        if (soft)
            body.append(crLf);
        body.append(prefix);
        left = left.sliced(length);
    }
    return body;
}

QString commentHeader(const HeaderFields &fields)
{
    const QString ruler = commentRuler();
    const QString prefix = commentPrefix();
    const QString mark = QStringLiteral("'++++");
    const QString blanks = QStringLiteral("    ");
    QString header;
    const auto line = [&](const QString &text) { header.append(text + crLf); };
    line(ruler);
    line(ruler);
    line(mark);
    line(mark);
    line(mark + blanks + QStringLiteral("Author:   ") + fields.author);
    line(mark);
    line(mark + blanks + QStringLiteral("Description:"));
    line(prefix);
    // The first description line gets its prefix here, because wrapDescription() writes one only
    // after each line. The blanks follow the prefix that ends the body, and an empty body leaves
    // just prefix and blanks.
    line(prefix + fields.body + blanks);
    line(prefix + QStringLiteral("First Written:   ") + fields.firstWritten);
    line(prefix);
    line(QStringLiteral("'++++    Revised:   ") + fields.revised);
    line(prefix);
    line(QStringLiteral("'++++    Version Number:   ") + fields.version);
    line(mark);
    line(mark);
    line(ruler);
    line(ruler);
    return header;
}

} // namespace zandle::tools
