// The comment header's text: a framed block of comment lines with the description wrapped.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace zandle::tools {

// The message for a description without blanks that is longer than the width.
QString noBlankMessage();
// The message for a width that is no 16-bit whole number.
QString badWidthMessage();
// The message for a description that ends in a CR without an LF.
QString endingCrMessage();

// An apostrophe and 80 plus signs.
QString commentRuler();
// "'++++" and four blanks: the start of every description line.
QString commentPrefix();

// The width as typed: a decimal number, blanks around it allowed, a fraction
// rounded to the nearest whole number (halves to the even one). None when it
// is no number or its whole number does not fit 16 bits signed.
std::optional<qint16> commentWidth(QStringView typed);

// True when the description is not empty, holds no blank anywhere and is
// longer than the width: no line could be broken.
bool lacksBlanks(QStringView description, int width);

// The description wrapped into the body of the header's description lines.
// A line ends at a typed line end (the CR and the character after it) or at
// the first blank at or after the width-th character, that blank kept at the
// end of the line; a long word makes a longer line, a width of 0 or less
// breaks only at typed line ends. After every line comes the prefix, so the
// body ends with a prefix that has no line yet. None when the description
// ends in a CR with nothing after it.
std::optional<QString> wrapDescription(QStringView description, int width);

// What the programmer typed into the window, the description wrapped.
struct HeaderFields
{
    QString author;
    QString body; // wrapDescription()'s
    QString firstWritten;
    QString revised;
    QString version;
};

// The eighteen items of the header, every line ending in CR LF.
QString commentHeader(const HeaderFields &fields);

} // namespace zandle::tools
