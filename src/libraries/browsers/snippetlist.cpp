// Filling the snippet list from the shared store and reading it again when the store has changed.
#include "snippetlist.h"

#include "listentries.h"
#include "core/writablefolder.h"

#include <QListWidget>

#include <map>
#include <utility>

namespace zandle::libraries {

// Carries snippets from the shared store into the list widget and back into store entries. Each
// item holds its record number, fingerprint and stamp, so an entry can be rebuilt from the item
// alone. Marks set by rememberMark live on the items too, which is why relist has to carry them
// over when it empties the list.
SharedStore sharedStoreOf(const QString &programFolder)
{
    return SharedStore(snippetStoreFolder(programFolder), settingsFileOf(programFolder));
}

SnippetEntry snippetEntryOf(const QListWidgetItem *item)
{
    return {item->text(), item->data(recordNumberRole).toInt(),
            item->data(fingerprintRole).toByteArray()};
}

QString stampOf(const QListWidgetItem *item)
{
    return item->data(stampRole).toString();
}

void fillSnippets(QListWidget *list, const SharedStore::Listing &listing)
{
    std::vector<ListEntry> entries;
    entries.reserve(listing.entries.size());
    // All entries of one listing get its single stamp, since their numbers belong to the same
    // numbering.
    for (const SnippetEntry &entry : listing.entries)
        entries.push_back({entry.name, entry.recordNumber, entry.fingerprint, listing.stamp});
    fillSorted(list, std::move(entries));
}

void relist(QListWidget *list, const SharedStore &store, const SnippetEntry &chosen)
{
    // Read before the list is emptied, because the new stamp decides which of the old marks still
    // count.
    const SharedStore::Listing listing = store.list();
    // The marks this add-in made that still stand: the same numbering and
    // the same snippet under the number.
    std::map<std::pair<int, QByteArray>, QVariant> marked;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        if (item->data(markedRole).isValid() && item->data(markedRole).toString() == listing.stamp)
            marked[{item->data(recordNumberRole).toInt(),
                    item->data(fingerprintRole).toByteArray()}] = item->data(markedRole);
    }
    // Clearing deletes the items, so the marks must have been copied out by now.
    list->clear();
    fillSnippets(list, listing);
    int found = -1;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        const SnippetEntry entry = snippetEntryOf(item);
        const auto mark = marked.find({entry.recordNumber, entry.fingerprint});
        if (mark != marked.end())
            item->setData(markedRole, mark->second);
        // The first row with the same name and fingerprint is taken, and a later one replaces it
        // only if its number matches too. With number 7 chosen and twins numbered 4 in row 2 and 7
        // in row 3, found goes from 2 to 3.
        if (entry.name == chosen.name && entry.fingerprint == chosen.fingerprint &&
            (found < 0 || entry.recordNumber == chosen.recordNumber))
            found = i;
    }
    if (found >= 0)
        list->setCurrentRow(found);
    else if (list->count() > 0)
        list->setCurrentRow(0);
}

void rememberMark(QListWidget *list, const SnippetEntry &entry, const QString &stamp)
{
    // An entry that is no longer listed under this number and fingerprint leaves the list
    // unchanged.
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        if (item->data(recordNumberRole).toInt() == entry.recordNumber &&
            item->data(fingerprintRole).toByteArray() == entry.fingerprint)
            item->setData(markedRole, stamp);
    }
}

QString movedSnippetMessage(const QString &name, const QString &notDone)
{
    // The text of notDone lands in mid-sentence after "so", so it needs a small first letter and
    // no full stop.
    return QStringLiteral("The snippet * ") + name.trimmed() +
           QStringLiteral(" * has been moved or changed by another program since the list was "
                          "read, so ") +
           notDone +
           QStringLiteral(". The list has been read again: please select the snippet and try "
                          "again.");
}

} // namespace zandle::libraries
