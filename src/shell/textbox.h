// Reads what was typed into a multi-line text box, character for character.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace zandle::shell {

// The text of a multi-line box exactly as typed, its lines ended by LF.
// Unlike QPlainTextEdit::toPlainText, a no-break space (U+00A0, the
// Windows-1252 byte A0) stays a no-break space: the generated code and the
// comment header's "no blank" rule see the character the user typed.
QString textBoxText(const QPlainTextEdit &box);

} // namespace zandle::shell
