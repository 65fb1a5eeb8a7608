// The search as the programmer types, and the list order it relies on.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace zandle::libraries {

// The text without the blanks at either end, in the Windows meaning of
// "blanks": character 32 only.
QStringView trimBlanks(QStringView text);

// What the search compares of a text: its Windows-1252 codes, upper-cased
// as Windows upper-cases that code page (ß stays one letter), one byte per
// character.
QByteArray listKey(QStringView text);

// The order of the browsers' lists: the keys above compared byte by byte,
// the comparison the search makes, so that its bisection never passes an
// entry by: apple, Zebra, €uro, Œuvre, Ärger, ßeta. Ties keep their record
// order (the caller's).
bool listOrderLess(const QString &a, const QString &b);

// The search over one sorted list, with the bounds SearchLow and SearchHigh
// that one instance keeps from one keystroke to the next for all four lists.
// A typed text of one character (without the blanks around it) starts
// afresh over the whole list; any other length narrows the range the last
// search left, so once a search has failed every longer text fails too.
// The list is reached through count and entry; select marks the entry found,
// beep sounds the platform's beep. Bounds left by a longer list are kept
// within this list's positions.
class ListSearch
{
public:
    struct List
    {
        std::function<int()> count;
        std::function<QString(int)> entry;
        std::function<void(int)> select;
    };

    explicit ListSearch(std::function<void()> beep) : m_beep(std::move(beep)) {}

    // The position found and selected, or -1 after one beep.
    int search(const QString &typed, const List &list);

    // Change of the search box: searches each visible list in turn (the
    // caller passes them in the order List1 to List4) and beeps once more
    // when the last search failed.
    void searchAll(const QString &typed, const std::vector<const List *> &visibleLists);

    int SearchLow = 0;
    int SearchHigh = 0;

private:
    std::function<void()> m_beep;
};

// The probe of a range: its middle rounded to the nearest whole number,
// halves to the even one.
int probeOf(int low, int high);

} // namespace zandle::libraries
