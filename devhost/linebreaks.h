// Line ends between the host's files and clipboard (CR LF) and its editors (LF).
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace devhost::text {

// Every CR LF, lone CR and lone LF becomes one LF.
QString toLf(QStringView text);

// Every LF becomes CR LF; the text must hold LF line ends only.
QString toCrLf(QStringView text);

// The offset in the CR LF form of an LF text of a position in the LF text.
qsizetype crLfOffset(QStringView lfText, qsizetype position);

// The position in the LF text of an offset in its CR LF form; an offset
// between the CR and the LF of a pair is the position of the line break.
qsizetype lfPosition(QStringView lfText, qsizetype crLfOffset);

// The lines of a text split at CR LF, lone CR and lone LF, and whether the
// last line had a line end of its own.
struct Lines
{
    QStringList lines;
    bool lastLineEnded = false;
};
Lines splitLines(QStringView text);

} // namespace devhost::text
