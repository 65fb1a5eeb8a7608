// The snippet store as one of several programs uses it: code.dat, the Delete value of ZANDLE.INI
// and the lock that they share.
#pragma once

#include "snippet_store.h"
#include "store_lock.h"

#include <QString>

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

namespace zandle::libraries {

// One program's dealings with a snippet store that other programs (two
// hosts with the toolbox on one program folder) may use at the same time.
// Every change (an append, a mark, a compaction) is made under the store's
// exclusive lock and every reading under its shared one, each for that one
// action. A record number that the program took from its list is acted on
// only while its record is still the snippet that was listed, by its name
// and text: the list may be older than a compaction by another program.
class SharedStore
{
public:
    SharedStore(std::filesystem::path storeFolder, std::filesystem::path settingsFile,
                StoreFiles &files = StoreFiles::system(),
                std::chrono::milliseconds lockWait = StoreLock::defaultWait);

    SnippetStore &store() { return m_store; }
    const SnippetStore &store() const { return m_store; }

    // The entries of the store and the stamp of the numbering they carry.
    struct Listing
    {
        std::vector<SnippetEntry> entries;
        QString stamp;
    };
    Listing list() const;

    // Clip Code: the record appended after the last one; its entry and the
    // stamp of the numbering its number belongs to.
    struct Clipped
    {
        SnippetEntry entry;
        QString stamp;
    };
    Clipped clip(const SnippetRecord &record);

    // Insert: the entry's record, or nothing when its number no longer
    // names that snippet.
    std::optional<SnippetRecord> fetch(const SnippetEntry &entry) const;

    // Marking: the entry's number added to the Delete value, when its
    // record is still that snippet; gives the stamp it was marked under.
    // Nothing, and nothing written, when it is not.
    std::optional<QString> mark(const SnippetEntry &entry);

    // The Delete value as it is now ("NotFound" for a missing key).
    QString marks() const;
    // Whether a Delete value names nothing to do (empty or missing).
    static bool noMarks(const QString &value);

    // A mark this program made: the entry it marked and the stamp then.
    struct OwnMark
    {
        SnippetEntry entry;
        QString stamp;
    };
    struct Exit
    {
        int kept = 0;
        int removed = 0;
        // Snippets this program marked whose numbers name other records
        // now: their numbers were passed over and they are kept.
        std::vector<SnippetEntry> spared;
    };
    // Exit: the marks read again under the lock and the store compacted.
    // Marks of this program are checked against what it marked, as long as
    // the numbering is the one they were made in (the stamp is the same; a
    // compaction since has removed them and cleared them). Other marks are
    // taken as numbers: every program that marks checks its record first,
    // under the same lock that a compaction holds while it renumbers and
    // clears the marks.
    Exit compactMarked(const std::vector<OwnMark> &ours);

private:
    std::filesystem::path m_settingsFile;
    StoreFiles &m_files;
    std::chrono::milliseconds m_lockWait;
    SnippetStore m_store;
};

} // namespace zandle::libraries
