// The date stamp's text from the locale's long date and a twelve-hour time.
#include "date_stamp.h"

namespace zandle::tools {

QString dateStamp(const QDateTime &when, const QLocale &locale)
{
    const QTime time = when.time();
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const bool morning = time.hour() < 12;
    QString designator = morning ? locale.amText() : locale.pmText();
    if (designator.isEmpty())
        designator = morning ? QStringLiteral("AM") : QStringLiteral("PM");
    return locale.toString(when.date(), QLocale::LongFormat) + QLatin1String("  ") +
           QStringLiteral("%1:%2 %3")
               .arg(hour12, 2, 10, QLatin1Char('0'))
               .arg(time.minute(), 2, 10, QLatin1Char('0'))
               .arg(designator);
}

} // namespace zandle::tools
