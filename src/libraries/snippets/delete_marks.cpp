// Reading and extending the Delete value.
#include "delete_marks.h"

namespace zandle::libraries::marks {

namespace {

constexpr int highestMark = 32767;

// A piece between commas as a record number, or 0 when it names none.
int recordNumberOf(QStringView piece)
{
    piece = piece.trimmed();
    if (piece.isEmpty() || piece.size() > 5)
        return 0;
    int number = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return 0;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number <= highestMark ? number : 0;
}

} // namespace

std::vector<int> parse(const QString &value)
{
    std::vector<int> numbers;
    qsizetype start = 0;
    for (;;) {
        const qsizetype comma = value.indexOf(u',', start);
        if (comma < 0)
            break; // the rest is not followed by a comma
        if (const int number = recordNumberOf(QStringView(value).mid(start, comma - start)))
            numbers.push_back(number);
        start = comma + 1;
    }
    return numbers;
}

QString add(const QString &value, int recordNumber)
{
    const QString mark = QString::number(recordNumber) + u',';
    if (value == QLatin1String(missingValue))
        return mark;
    // Text after the last comma (a number cut at the read limit) would run
    // into the new number and name another record: it goes.
    return value.left(value.lastIndexOf(u',') + 1) + mark;
}

} // namespace zandle::libraries::marks
