// The text of the date stamp.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace zandle::tools {

// The stamp: the long date, two blanks, and the time as hours and minutes on
// the 12-hour clock with the AM or PM designator ("05:07 PM"). No comment
// mark, no line end.
QString dateStamp(const QDateTime &when, const QLocale &locale);

} // namespace zandle::tools
