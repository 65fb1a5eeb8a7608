// The bisection of the search as the programmer types.
#include "list_search.h"

#include <algorithm>

namespace zandle::libraries {

// The result is a view into the caller's characters and must not outlive them. Tabs and line
// breaks stay, and a text of blanks alone gives an empty view.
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

int compareCodes(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseSensitive);
}

} // namespace

bool listOrderLess(const QString &a, const QString &b)
{
    return compareCodes(a.toUpper(), b.toUpper()) < 0;
}

int probeOf(int low, int high)
{
    const int sum = low + high;
    if (sum % 2 == 0)
        return sum / 2;
    const int below = (sum - 1) / 2; // sum is odd and not negative here
    // For 0 to 3 the sum is 3 and below is 1, which is odd, so the probe is 2. For 0 to 5 below is
    // 2 and stays. The result lies within low to high either way.
    return below % 2 == 0 ? below : below + 1;
}

int ListSearch::search(const QString &typed, const List &list)
{
    const qsizetype n = trimBlanks(typed).size();
    const QString upper = typed.toUpper();
    if (n == 1) {
        SearchLow = 0;
        SearchHigh = list.count() - 1;
    }
    // Bounds carried over from another list stay inside this one.
    SearchLow = std::max(SearchLow, 0);
    SearchHigh = std::min(SearchHigh, list.count() - 1);
    for (;;) {
        // An empty list arrives here at once with SearchHigh at -1. After a failure the crossed
        // bounds remain, until a one-character text resets them.
        if (SearchHigh < SearchLow) {
            m_beep();
            return -1;
        }
        const int probe = probeOf(SearchLow, SearchHigh);
        const QString entry = list.entry(probe);
        const QString a = trimBlanks(entry).left(n).toString().toUpper();
        const QString b = entry.left(n).toUpper();
        // An entry matches when the typed text lies between its prefix as it stands and its prefix
        // without leading blanks. Typing "ge" meets "GE" twice at "GetDC" and matches; at "Beep"
        // it is greater than "BE", so the search moves up.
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
    // Only the last list's result is kept, so a failure in an earlier list sounds just the beep
    // search itself gives.
    int last = 0;
    for (const List *list : visibleLists)
        last = search(typed, *list);
    if (!visibleLists.empty() && last == -1)
        m_beep();
}

} // namespace zandle::libraries
