// The snippet list's items as entries of the shared snippet store: filled and read again from it,
// and what the add-in remembers of each listed and each marked snippet.
#pragma once

#include "libraries/snippets/shared_store.h"

#include <QString>

class QListWidget;
class QListWidgetItem;

namespace zandle::libraries {

// The item data role that holds the stamp under which this add-in marked
// the snippet for deletion; unset when it did not.
inline constexpr int markedRole = 0x0100 + 3;

// The shared store of a program folder: code.dat and the lock where the
// add-in keeps them, the Delete value in its ZANDLE.INI.
SharedStore sharedStoreOf(const QString &programFolder);

// The store's entry that a list item stands for.
SnippetEntry snippetEntryOf(const QListWidgetItem *item);
// The stamp of the numbering the item's number belongs to.
QString stampOf(const QListWidgetItem *item);

// Adds the listing's entries to the list in the list order.
void fillSnippets(QListWidget *list, const SharedStore::Listing &listing);

// The list emptied and filled from the store as it is now, with the entry
// of the same name and text selected where there is one (else the first).
// A snippet this add-in marked keeps its mark where its number is the same.
void relist(QListWidget *list, const SharedStore &store, const SnippetEntry &chosen);

// Remembers on the entry's item that this add-in marked it under the stamp.
void rememberMark(QListWidget *list, const SnippetEntry &entry, const QString &stamp);

// What a user is told when a snippet chosen in the list is not where the
// list says: what was not done (for example "nothing was inserted").
QString movedSnippetMessage(const QString &name, const QString &notDone);

} // namespace zandle::libraries
