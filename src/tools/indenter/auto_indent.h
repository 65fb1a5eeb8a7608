// The auto indenter's text: a procedure's lines indented again by block level.
#pragma once

#include <QString>
#include <QStringView>

namespace zandle::tools {

// The message for a code window that gave no text.
QString noCodeForIndentMessage();
// The message for a CR that no LF follows, anywhere in the text.
QString standaloneCrMessage();

// The text to paste over the code window's whole text, or the message that
// refuses to paste anything.
struct IndentResult
{
    QString text;
    QString refusal;

    bool refused() const { return !refusal.isEmpty(); }
};

// Indents the Sub procedure at the start of the code window's text. Every
// line loses its leading blanks and gets level times width blanks instead;
// lines beginning with Private, Public or Sub stay flush left, and a fixed
// table of leading keywords (If, For, Do, While, Select open a block; End If,
// Next, Loop, Wend, End Select close it; Else stands one level out) moves the
// level. The first line beginning with "End Sub" is written flush left, and
// whatever follows it is kept exactly as it came; without such a line the
// whole text is indented. A negative number of blanks writes none, while the
// level itself goes where the table says. A last line without a line end is
// indented like the others and the result ends as the text did.
//
// Refuses an empty text and a text holding a CR without an LF after it
// (before or after the procedure). The level and the number of blanks are
// 16-bit whole numbers: going beyond raises VbError 6 (overflow).
IndentResult autoIndent(QStringView captured, qint16 indentWidth);

} // namespace zandle::tools
