// Reads what was typed into a multi-line text box, character for character.
#include "textbox.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace zandle::shell {

QString textBoxText(const QPlainTextEdit &box)
{
    // The raw text holds the document's own separators; only those become
    // line ends, every typed character stays as it is.
    QString text = box.document()->toRawText();
    for (QChar &c : text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // start of a frame
        case 0xFDD1: // end of a frame
            c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}

} // namespace zandle::shell
