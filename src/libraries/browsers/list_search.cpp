// The bisection of the search as the programmer types.
#include "list_search.h"

#include "core/ansi.h"

#include <algorithm>

namespace zandle::libraries {

// Reduces texts to upper-case keys of one byte per character and bisects a sorted list by
// comparing them. The sort order and the search rest on the same keys, so a list must stand in
// listOrderLess order before it is searched. The range SearchLow to SearchHigh outlives a call: a
// one-character text resets it, and any other length goes on from what the previous search left.
QStringView trimBlanks(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

namespace {

// The Windows-1252 byte of a character: the 0x80 row from its table, the
// other bytes as Latin-1; '?' for a character the code page lacks.
unsigned char ansiByte(char16_t c)
{
    static constexpr char16_t row80[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i)
        if (row80[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

int compareCodes(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseSensitive);
}

} // namespace

QByteArray listKey(QStringView text)
{
    QByteArray key(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        key[i] = static_cast<char>(ansiUpper(ansiByte(text[i].unicode())));
    return key;
}

bool listOrderLess(const QString &a, const QString &b)
{
    return compareCodes(listKey(a), listKey(b)) < 0;
}

int probeOf(int low, int high)
{
    const int sum = low + high;
    if (sum % 2 == 0)
        return sum / 2;
    // Example: 0 and 5 give below 2, which is even, so the probe is 2; 1 and 6 give below 3, so it
    // is 4. The probe stays inside the range.
    const int below = (sum - 1) / 2; // sum is odd and not negative here
    return below % 2 == 0 ? below : below + 1;
}

int ListSearch::search(const QString &typed, const List &list)
{
    const qsizetype n = trimBlanks(typed).size();
    const QByteArray upper = listKey(typed);
    if (n == 1) {
        SearchLow = 0;
        SearchHigh = list.count() - 1;
    }
    // Bounds carried over from another list stay inside this one.
    SearchLow = std::max(SearchLow, 0);
    // An empty list makes SearchHigh -1 here, so the loop ends at once with a beep and -1.
    SearchHigh = std::min(SearchHigh, list.count() - 1);
    for (;;) {
        if (SearchHigh < SearchLow) {
            m_beep();
            return -1;
        }
        const int probe = probeOf(SearchLow, SearchHigh);
        const QString entry = list.entry(probe);
        const QByteArray a = listKey(trimBlanks(entry).left(n));
        const QByteArray b = listKey(QStringView(entry).left(n));
        // A hit needs the typed key to be no greater than the trimmed entry's start and no less
        // than the untrimmed one's. For "ap" and "Apple" both are "AP". The first probe that fits
        // wins, which need not be the topmost match, and the bounds stay for the next keystroke.
        if (compareCodes(upper, a) <= 0) {
            if (compareCodes(upper, b) >= 0) {
                list.select(probe);
                return probe;
            }
            SearchHigh = probe - 1;
        } else {
            SearchLow = probe + 1;
        }
    }
}

void ListSearch::searchAll(const QString &typed, const std::vector<const List *> &visibleLists)
{
    // Each result overwrites the one before, so the last list alone decides the extra beep.
    int last = 0;
    for (const List *list : visibleLists)
        last = search(typed, *list);
    if (!visibleLists.empty() && last == -1)
        m_beep();
}

} // namespace zandle::libraries
