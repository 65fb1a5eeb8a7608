// The browsers' lists as list widgets: filled and added to in the search's order.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QListWidget;
class QListWidgetItem;

namespace zandle::libraries {

// A list entry: the text shown and the record number kept with it; a
// snippet's entry also keeps the fingerprint of its name and text and the
// stamp of the store's numbering that its number belongs to.
struct ListEntry
{
    QString text;
    int recordNumber = 0;
    QByteArray fingerprint{};
    QString stamp{};
};

// The item data roles that hold an entry's record number, fingerprint and
// stamp.
inline constexpr int recordNumberRole = 0x0100; // Qt::UserRole
inline constexpr int fingerprintRole = recordNumberRole + 1;
inline constexpr int stampRole = recordNumberRole + 2;

// Fills an empty list with the entries in the list order (listOrderLess;
// equal texts in their given order), in one call. The list's own sorting
// is switched off: its order is ours.
void fillSorted(QListWidget *list, std::vector<ListEntry> entries);

// Adds one entry at its place in the list order, after equal texts.
void insertSorted(QListWidget *list, const ListEntry &entry);

// The record number of the selected entry, 0 when none is selected.
int selectedRecordNumber(const QListWidget *list);

} // namespace zandle::libraries
