// The code printer's banner, lines and pages.
#include "code_print.h"

namespace zandle::tools {

namespace {

// Prepares the printout as text: a banner, the code cut into items, and the items grouped into
// pages. Each piece carries its own line end.
const QString crlf = QStringLiteral("\r\n");

} // namespace

QString printBanner(const QDateTime &when, const QLocale &locale)
{
    const QString rule = QLatin1Char('\'') + QString(59, QLatin1Char('+'));
    return rule + crlf + QStringLiteral("'++++") + crlf + QStringLiteral("'++++    ") +
           QStringLiteral("Printed by The Zandle on ") +
           locale.toString(when.date(), QLocale::LongFormat) + QStringLiteral(" at ") +
           locale.toString(when.time(), QLocale::ShortFormat) + crlf + QStringLiteral("'++++") +
           crlf + rule + crlf;
}

QStringList printedLines(const QString &code)
{
    QString rest = code;
    // Empty code therefore still gives one item, a bare CR LF.
    if (!rest.endsWith(crlf))
        rest += crlf;
    QStringList lines;
    qsizetype from = 0;
    while (from < rest.size()) {
        const qsizetype cr = rest.indexOf(QLatin1Char('\r'), from);
        // Reached when the code ends in a lone CR: "a\r" becomes "a\r\r\n", cut into "a\r\r" and a
        // last "\n".
        if (cr < 0) {
            lines.append(rest.mid(from));
            break;
        }
        const qsizetype end = std::min(cr + 2, rest.size());
        lines.append(rest.mid(from, end - from));
        from = end;
    }
    return lines;
}

std::vector<QStringList> printedPages(const QString &banner, const QStringList &lines)
{
    std::vector<QStringList> pages{{banner}};
    // Counts code items only; the banner takes none of the 55, so a full first page holds 56
    // entries.
    int onPage = 0;
    for (const QString &line : lines) {
        if (onPage == codeLinesPerPage) {
            pages.emplace_back();
            onPage = 0;
        }
        pages.back().append(line);
        ++onPage;
    }
    return pages;
}

} // namespace zandle::tools
