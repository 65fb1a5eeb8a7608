// Listing, clipping, marking and compacting under the store's lock, each action checked against
// the snippet it names.
#include "shared_store.h"

#include "delete_marks.h"
#include "core/ansi.h"
#include "core/profile.h"
#include "core/vberror.h"
#include "shell/settings.h"

#include <algorithm>

namespace zandle::libraries {

namespace {

// Lets several programs work on one store by taking the folder's lock for a single action and
// dropping it when that action returns. Actions that start from a listed entry first read the
// record its number names now and compare it with the entry, so a list older than a compaction
// cannot hit the wrong snippet. Actions that hand out numbers give the lock's stamp with them, and
// compactMarked later compares that stamp to tell which marks belong to the present numbering.
constexpr std::size_t readBufferSize = 255;

QString readMarks(const std::filesystem::path &settingsFile)
{
    // The limit can cut a long value inside a number; marks::parse and marks::add both drop what
    // follows the last comma, so a cut number is not taken for another record.
    return fromAnsi(profile::readString(settingsFile, shell::settingkey::Section,
                                        shell::settingkey::Delete, marks::missingValue,
                                        readBufferSize));
}

void writeMarks(const std::filesystem::path &settingsFile, const QString &value)
{
    if (!profile::writeString(settingsFile, shell::settingkey::Section, shell::settingkey::Delete,
                              toAnsi(value))
             .ok)
        throw VbError(err::permissionDenied);
}

// The bytes of the record an entry's number names now, when there is one.
std::optional<std::string> recordAt(const SnippetStore &store, int number)
{
    // Gives nothing for a number outside the store, where readBytes would raise error 63. The
    // count and the read open the file separately, so the caller must hold the lock to keep them
    // in step.
    if (number < 1 || number > store.recordCount())
        return std::nullopt;
    return store.readBytes(number);
}

} // namespace

SharedStore::SharedStore(std::filesystem::path storeFolder, std::filesystem::path settingsFile,
                         StoreFiles &files, std::chrono::milliseconds lockWait)
    : m_settingsFile(std::move(settingsFile)), m_files(files), m_lockWait(lockWait),
      m_store(std::move(storeFolder), files)
{
}

SharedStore::Listing SharedStore::list() const
{
    const StoreLock lock(m_store.folder(), StoreLock::Mode::Shared, m_lockWait, m_files);
    return {m_store.entries(), lock.stamp()};
}

SharedStore::Clipped SharedStore::clip(const SnippetRecord &record)
{
    const StoreLock lock(m_store.folder(), StoreLock::Mode::Exclusive, m_lockWait, m_files);
    const int number = m_store.append(record);
    return {SnippetEntry::of(record, number), lock.stamp()};
}

std::optional<SnippetRecord> SharedStore::fetch(const SnippetEntry &entry) const
{
    const StoreLock lock(m_store.folder(), StoreLock::Mode::Shared, m_lockWait, m_files);
    const std::optional<std::string> record = recordAt(m_store, entry.recordNumber);
    if (!record || !entry.names(*record))
        return std::nullopt;
    return SnippetRecord::fromBytes(*record);
}

std::optional<QString> SharedStore::mark(const SnippetEntry &entry)
{
    // Exclusive although code.dat is only read: the Delete value is read, extended and written
    // back, and two programs doing that at once would lose one of the marks.
    const StoreLock lock(m_store.folder(), StoreLock::Mode::Exclusive, m_lockWait, m_files);
    const std::optional<std::string> record = recordAt(m_store, entry.recordNumber);
    if (!record || !entry.names(*record))
        return std::nullopt;
    writeMarks(m_settingsFile, marks::add(readMarks(m_settingsFile), entry.recordNumber));
    return lock.stamp();
}

QString SharedStore::marks() const
{
    return readMarks(m_settingsFile);
}

bool SharedStore::noMarks(const QString &value)
{
    return value.isEmpty() || value == QLatin1String(marks::missingValue);
}

SharedStore::Exit SharedStore::compactMarked(const std::vector<OwnMark> &ours)
{
    StoreLock lock(m_store.folder(), StoreLock::Mode::Exclusive, m_lockWait, m_files);
    Exit exit;
    std::vector<int> numbers = marks::parse(readMarks(m_settingsFile));
    for (const OwnMark &mark : ours) {
        const int number = mark.entry.recordNumber;
        // A mark with another stamp was made under another numbering and proves nothing about this
        // one. A number missing from the list needs no check, which also keeps a snippet marked
        // twice from being spared twice, since erase takes out every copy of its number.
        if (mark.stamp != lock.stamp() ||
            std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            continue;
        const std::optional<std::string> record = recordAt(m_store, number);
        if (!record || mark.entry.names(*record))
            continue;
        // The number names another snippet now: neither it nor ours goes.
        std::erase(numbers, number);
        exit.spared.push_back(mark.entry);
    }
    const SnippetStore::Compaction done = m_store.compact(numbers, [&] {
        // The new numbering gets its stamp before the marks of the old one
        // are cleared and before it replaces the old store.
        lock.renewStamp();
        // A failed write throws out of compact before the rename, so the old store stays.
        writeMarks(m_settingsFile, QString());
        return true;
    });
    exit.kept = done.kept;
    exit.removed = done.removed;
    return exit;
}

} // namespace zandle::libraries
