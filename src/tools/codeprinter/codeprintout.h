// The printed pages of the code printer, drawn on a printer.
#pragma once

#include <QStringList>

#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace zandle::tools {

// Draws pages of printed items (printedPages()) in the printer's default
// font within its margins, one item after the other. An item's own line end
// ends its printed line; a line end inside it starts another, and a line
// wider than the page goes on below, so nothing is cut off. A page that is
// full before its items are done goes on on a sheet of its own. It does not
// choose the printer; the handler does.
class CodePrintout
{
public:
    void setPages(std::vector<QStringList> pages) { m_pages = std::move(pages); }
    const std::vector<QStringList> &pages() const { return m_pages; }

    // Prints the whole document and ends it, which sends it to the printer.
    // Raises VbError 482 when the printer cannot be drawn on or refuses the
    // document.
    void paint(QPrinter *printer) const;
    // The same on any paged device, a PDF file for one.
    void paint(QPagedPaintDevice *device) const;

private:
    std::vector<QStringList> m_pages;
};

} // namespace zandle::tools
