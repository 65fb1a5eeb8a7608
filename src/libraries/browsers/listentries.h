// The browsers' lists as list widgets: filled and added to in the search's order.
#pragma once

#include <QString>

#include <vector>

class QListWidget;
class QListWidgetItem;

namespace zandle::libraries {

// A list entry: the text shown and the record number kept with it.
struct ListEntry
{
    QString text;
    int recordNumber = 0;
};

// The item data role that holds an entry's record number.
inline constexpr int recordNumberRole = 0x0100; // Qt::UserRole

// Fills an empty list with the entries in the list order (listOrderLess;
// equal texts in their given order), in one call. The list's own sorting
// is switched off: its order is ours.
void fillSorted(QListWidget *list, std::vector<ListEntry> entries);

// Adds one entry at its place in the list order, after equal texts.
void insertSorted(QListWidget *list, const ListEntry &entry);

// The record number of the selected entry, 0 when none is selected.
int selectedRecordNumber(const QListWidget *list);

} // namespace zandle::libraries
