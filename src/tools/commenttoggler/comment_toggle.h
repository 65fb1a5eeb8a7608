// The comment toggler's text: each selected line switched between code and comment.
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace zandle::tools {

// The message for a copy that gave no text.
QString noTextSelectedMessage();

// The lines of a selection as the toggler splits it: a line runs from its
// start through the later of the first CR and the first LF at or after its
// start, so a CR LF pair ends one line, and a bare CR followed later by a
// bare LF makes one line of both stretches. A text without a CR LF at its
// end gets one first (addedLineEnd). The loop that takes the lines stops
// with one character left when the last line ended on the CR of the final
// CR LF; that LF is the tail.
struct ToggleLines
{
    QString text; // the selection, with the CR LF added where it had none
    bool addedLineEnd = false;
    std::vector<QStringView> lines; // views into text
    QStringView tail;               // the character no line took, or nothing
};
// The views point into the returned text: keep the result while using them.
ToggleLines splitToggleLines(QStringView selection);

// The selection with every line that began with an apostrophe without it
// and every other line with one put in front; only the first character of a
// line is looked at. The line end added by the split is taken off again, and
// a character that no line took stays at the end unchanged, so nothing of
// the selection is lost. An empty selection gives an empty text.
QString toggleComments(QStringView selection);

} // namespace zandle::tools
