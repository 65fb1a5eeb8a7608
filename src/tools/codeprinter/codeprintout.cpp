// Drawing the code printer's pages.
#include "codeprintout.h"

#include "core/vberror.h"

#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

namespace zandle::tools {

namespace {

// The item without its own line end, cut into the lines it prints as.
QStringList printedRows(QString item)
{
    // The item's own line end goes first, or the split would add an empty row: "a\r\n" gives one
    // row, "a", and a bare "\r\n" gives one empty row.
    if (item.endsWith(QLatin1String("\r\n")))
        item.chop(2);
    else if (item.endsWith(QLatin1Char('\r')) || item.endsWith(QLatin1Char('\n')))
        item.chop(1);
    // CR LF stands first in the pattern so that it counts as one break, not two. Breaks left
    // inside an item still split it: "a\nb\r\n" prints as two rows.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return item.split(lineEnd);
}

[[noreturn]] void printerFailed(const char *what)
{
    throw VbError(err::printerError, std::string("Printer error: ") + what);
}

} // namespace

void CodePrintout::paint(QPrinter *printer) const
{
    // The cast picks the other overload, which throws on null, so the printer can be used below.
    // The state is read only after that overload has ended the painter.
    paint(static_cast<QPagedPaintDevice *>(printer));
    if (printer->printerState() == QPrinter::Error)
        printerFailed("the printer did not take the document");
}

void CodePrintout::paint(QPagedPaintDevice *printer) const
{
    QPainter painter;
    if (!printer || !painter.begin(printer))
        printerFailed("the printer cannot be opened");
    const QRect page = painter.viewport();
    const int width = std::max(1, page.width());
    const int height = page.height();
    const int flags = Qt::TextWrapAnywhere | Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop;
    const int lineHeight = painter.fontMetrics().lineSpacing();
    bool firstPage = true;
    for (const QStringList &items : m_pages) {
        // begin() has already opened the first page, so newPage() is called only from the second
        // entry on.
        if (!firstPage && !printer->newPage())
            printerFailed("a new page cannot be started");
        firstPage = false;
        int y = 0;
        for (const QString &item : items) {
            for (const QString &row : printedRows(item)) {
                const QRect needed =
                    row.isEmpty() ? QRect(0, 0, width, lineHeight)
                                  : painter.boundingRect(QRect(0, 0, width, height), flags, row);
                // A wrapped row that does not fit moves whole to a new page: with height 1000, y
                // 960 and a row of 50, 1010 is too much. At y 0 no page is begun, so a row taller
                // than the page does not leave a blank sheet before it.
                if (y > 0 && y + needed.height() > height) {
                    if (!printer->newPage())
                        printerFailed("a new page cannot be started");
                    y = 0;
                }
                if (!row.isEmpty())
                    painter.drawText(QRect(0, y, width, needed.height()), flags, row);
                y += std::max(needed.height(), lineHeight);
            }
        }
    }
    // Ended by hand because the painter's destructor could not report a failure.
    if (!painter.end())
        printerFailed("the printer did not take the document");
}

} // namespace zandle::tools
