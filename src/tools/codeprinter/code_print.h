// What the code printer prints: the banner and the code cut into printed
// lines and pages.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

namespace zandle::tools {

// Code lines on a page; the banner comes on top of the first page's.
inline constexpr int codeLinesPerPage = 55;

// The five banner lines, each ending in CR LF: a rule of an apostrophe and
// 59 plus signs, "'++++", "'++++    Printed by The Zandle on " with the long
// date, " at " and the short time of the moment, "'++++", the rule again.
QString printBanner(const QDateTime &when, const QLocale &locale);

// The code cut into printed items, each with its own line end: an item runs
// from the start of the rest of the text up to its first CR and the
// character after it (the LF of a CR LF). The text is first made to end in
// CR LF; what is left behind the last CR, if anything, is a last item of its
// own, so that no character of the code is dropped.
QStringList printedLines(const QString &code);

// The pages as printed: the banner and the first 55 items on the first,
// 55 items on each after it. A page is begun only for an item to print, so
// that 55 lines give one sheet, not a blank second one.
std::vector<QStringList> printedPages(const QString &banner, const QStringList &lines);

} // namespace zandle::tools
