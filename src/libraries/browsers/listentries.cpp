// Filling the browsers' list widgets in the order the search relies on.
#include "listentries.h"

#include "list_search.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace zandle::libraries {

// Puts entries into list widgets in the order the search bisects and keeps their record numbers,
// and any fingerprint and stamp, as item data. A batch is sorted and appended by fillSorted, while
// insertSorted bisects for one place and so needs a list already in order. The assertion ties the
// role number written out in the header to Qt's own.
static_assert(recordNumberRole == Qt::UserRole);

void fillSorted(QListWidget *list, std::vector<ListEntry> entries)
{
    struct Keyed
    {
        QByteArray key;
        std::size_t index;
    };
    // Each key is computed once here instead of at every comparison, and the index leads back to
    // its entry.
    std::vector<Keyed> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        keys.push_back({listKey(entries[i].text), i});
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed &a, const Keyed &b) {
        return a.key.compare(b.key, Qt::CaseSensitive) < 0;
    });
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const Keyed &k : keys)
        texts.push_back(entries[k.index].text);

    list->setSortingEnabled(false);
    list->setUniformItemSizes(true);
    // Items are appended, so sorted entry i lands in row first + i even when the list already
    // holds some.
    const int first = list->count();
    list->addItems(texts);
    // The record numbers change nothing that is shown: set without a signal each.
    {
        const QSignalBlocker quiet(list->model());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            QListWidgetItem *item = list->item(first + static_cast<int>(i));
            const ListEntry &entry = entries[keys[i].index];
            item->setData(recordNumberRole, entry.recordNumber);
            if (!entry.fingerprint.isEmpty()) {
                item->setData(fingerprintRole, entry.fingerprint);
                item->setData(stampRole, entry.stamp);
            }
        }
    }
}

void insertSorted(QListWidget *list, const ListEntry &entry)
{
    list->setSortingEnabled(false);
    int low = 0;
    int high = list->count();
    // Rows before low are not greater than the new text, rows from high on are. Adding B to A, B,
    // B, C probes row 2, then row 3, and ends at 3, behind both equal texts.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (listOrderLess(entry.text, list->item(middle)->text()))
            high = middle;
        else
            low = middle + 1;
    }
    auto *item = new QListWidgetItem(entry.text);
    item->setData(recordNumberRole, entry.recordNumber);
    if (!entry.fingerprint.isEmpty()) {
        item->setData(fingerprintRole, entry.fingerprint);
        item->setData(stampRole, entry.stamp);
    }
    // The list owns the item from here on.
    list->insertItem(low, item);
}

int selectedRecordNumber(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return 0;
    return selected.first()->data(recordNumberRole).toInt();
}

} // namespace zandle::libraries
