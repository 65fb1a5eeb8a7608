// code.dat read, appended to and compacted through the file layer.
#include "snippet_store.h"

#include "core/regularfile.h"
#include "core/vberror.h"
#include "core/writablefolder.h"

#include <QHashFunctions>
#include <QFile>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <string>

namespace zandle::libraries {

namespace {

// Works on code.dat through StoreFiles, opening the file anew for each operation and deriving the
// record count from its length, so no count is cached that another program could make stale. Reads
// go through readAt, which fills up short data with blanks, and writes through writeAll, which
// finishes partial ones. The store takes no lock itself: a caller that shares the file must hold
// one across calls that depend on each other, as SharedStore does.
constexpr long long recordLength = SnippetRecord::length;
// Records read or written in one call when the whole file is walked.
constexpr int recordsPerChunk = 256;

// Closes a descriptor when it goes out of scope, unless closed by hand.
class OpenFile
{
public:
    OpenFile(StoreFiles &files, int fd) : m_files(files), m_fd(fd) {}
    // A copy would close the same descriptor a second time.
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    ~OpenFile()
    {
        if (m_fd >= 0)
            m_files.close(m_fd);
    }
    int fd() const { return m_fd; }
    // A close that reports its failure (the last written data may be lost).
    void close()
    {
        const int fd = m_fd;
        // Cleared before the close, so that when failWith throws, the destructor does not close
        // the number again; by then it may belong to another open file.
        m_fd = -1;
        if (m_files.close(fd) != 0)
            failWith(errno);
    }

private:
    StoreFiles &m_files;
    int m_fd;
};

void writeAll(StoreFiles &files, int fd, const std::string &bytes, long long offset)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = files.pwrite(fd, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(offset + static_cast<long long>(done)));
        if (n < 0) {
            // Interrupted before anything was written: done is unchanged, so the same range is
            // tried again.
            if (errno == EINTR)
                continue;
            failWith(errno);
        }
        // A write that makes no progress would loop for ever, so it is reported as a full disk.
        if (n == 0)
            failWith(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

QByteArray fingerprintOf(std::string_view recordBytes)
{
    // Two fixed seeds: the same bytes give the same fingerprint for the
    // life of the program.
    const std::array<std::size_t, 2> hashes{
        qHashBits(recordBytes.data(), recordBytes.size(), 0x5a4e444cU),
        qHashBits(recordBytes.data(), recordBytes.size(), 0x636f6465U)};
    // The hashes are copied in the machine's own byte order and size, so the result is fit for
    // comparing within the running program, not for storing in a file.
    return QByteArray(reinterpret_cast<const char *>(hashes.data()),
                      static_cast<qsizetype>(sizeof hashes));
}

SnippetEntry SnippetEntry::of(const SnippetRecord &record, int recordNumber)
{
    return {record.SnippetName, recordNumber, fingerprintOf(record.bytes())};
}

bool SnippetEntry::names(std::string_view recordBytes) const
{
    // Needs the whole record, since the fingerprint covers the text too. Comparing the name as
    // well means that a chance match of the hashes alone is not enough.
    return fingerprintOf(recordBytes) == fingerprint &&
           SnippetRecord::fromBytes(recordBytes.substr(0, SnippetRecord::nameWidth)).SnippetName ==
               name;
}

SnippetStore::SnippetStore(std::filesystem::path folder, StoreFiles &files)
    : m_folder(std::move(folder)), m_files(files)
{
}

int SnippetStore::recordCountOf(long long fileLength)
{
    const long long whole = fileLength / recordLength;
    const long long rest = fileLength % recordLength;
    long long count = whole;
    // Doubling the rest compares it with half a record without fractions. 1500 bytes count as 1
    // record and 1000 as 0; the exact halves go to the even count, so 1054 bytes give 0 and 3162
    // bytes give 2.
    if (2 * rest > recordLength || (2 * rest == recordLength && whole % 2 == 1))
        ++count;
    return static_cast<int>(std::min<long long>(count, std::numeric_limits<int>::max()));
}

int SnippetStore::openStore(int flags) const
{
    const int fd = m_files.open(file(), flags | O_CREAT);
    if (fd < 0)
        failWith(file(), errno);
    return fd;
}

void SnippetStore::readAt(int fd, std::string &buffer, long long offset) const
{
    // Bytes past the end of the file read as blanks.
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = m_files.pread(fd, buffer.data() + done, buffer.size() - done,
                                        static_cast<off_t>(offset + static_cast<long long>(done)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failWith(errno);
        }
        // End of the file: a 1500-byte file read as one record leaves 608 bytes for the blanks
        // below.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(done), buffer.end(), ' ');
}

int SnippetStore::recordCount() const
{
    OpenFile f(m_files, openStore(O_RDONLY));
    const off_t length = m_files.size(f.fd());
    if (length < 0)
        failWith(errno);
    return recordCountOf(length);
}

SnippetRecord SnippetStore::read(int recordNumber) const
{
    return SnippetRecord::fromBytes(readBytes(recordNumber));
}

std::string SnippetStore::readBytes(int recordNumber) const
{
    OpenFile f(m_files, openStore(O_RDONLY));
    const off_t length = m_files.size(f.fd());
    if (length < 0)
        failWith(errno);
    // The length comes from the descriptor that is read next, so the check and the read concern
    // the same file even if code.dat is replaced in between.
    if (recordNumber < 1 || recordNumber > recordCountOf(length))
        throw VbError(err::badRecordNumber);
    std::string bytes(SnippetRecord::length, ' ');
    // recordLength is a long long, so the product is computed in that type; in int it would
    // overflow past about a million records.
    readAt(f.fd(), bytes, (recordNumber - 1) * recordLength);
    return bytes;
}

std::vector<SnippetEntry> SnippetStore::entries() const
{
    OpenFile f(m_files, openStore(O_RDONLY));
    const off_t length = m_files.size(f.fd());
    if (length < 0)
        failWith(errno);
    const int count = recordCountOf(length);
    std::vector<SnippetEntry> result;
    result.reserve(static_cast<std::size_t>(count));
    std::string chunk;
    for (int first = 1; first <= count; first += recordsPerChunk) {
        // The last chunk is shorter: 300 records are read as 256 and then 44, with first at 257.
        const int inChunk = std::min(recordsPerChunk, count - first + 1);
        chunk.assign(static_cast<std::size_t>(inChunk) * SnippetRecord::length, ' ');
        readAt(f.fd(), chunk, (first - 1) * recordLength);
        for (int i = 0; i < inChunk; ++i) {
            const std::string_view record = std::string_view(chunk).substr(
                static_cast<std::size_t>(i) * SnippetRecord::length, SnippetRecord::length);
            // The text is not kept in the entry; only the fingerprint stands for it, which keeps a
            // long list small.
            result.push_back(
                {SnippetRecord::fromBytes(record.substr(0, SnippetRecord::nameWidth)).SnippetName,
                 first + i, fingerprintOf(record)});
        }
    }
    return result;
}

int SnippetStore::append(const SnippetRecord &record)
{
    OpenFile f(m_files, openStore(O_RDWR));
    const off_t length = m_files.size(f.fd());
    if (length < 0)
        failWith(errno);
    const int number = recordCountOf(length) + 1;
    try {
        writeAll(m_files, f.fd(), record.bytes(), (number - 1) * recordLength);
        // Synced inside the try, so that a record that did not reach the disk is cut off again and
        // its number is not given out.
        if (m_files.fsync(f.fd()) != 0)
            failWith(errno);
    } catch (const VbError &) {
        // A record written in part is no record: the file goes back to its length.
        m_files.ftruncate(f.fd(), length);
        throw;
    }
    f.close();
    return number;
}

SnippetStore::Compaction SnippetStore::compact(const std::vector<int> &marks,
                                               const std::function<bool()> &clearMarks)
{
    OpenFile old(m_files, openStore(O_RDONLY));
    const off_t length = m_files.size(old.fd());
    if (length < 0)
        failWith(errno);
    const int count = recordCountOf(length);
    // Indexed by record number, so element 0 stays unused.
    std::vector<bool> marked(static_cast<std::size_t>(count) + 1, false);
    int removed = 0;
    for (int mark : marks) {
        // Repeated marks count once: "5,5,9," in a store of nine records removes 2, and the kept
        // count of 7 relies on that.
        if (mark >= 1 && mark <= count && !marked[static_cast<std::size_t>(mark)]) {
            marked[static_cast<std::size_t>(mark)] = true;
            ++removed;
        }
    }
    // The callback still has to run here, since marks that name no record would otherwise stay and
    // could hit records added later.
    if (removed == 0) {
        if (!clearMarks())
            throw VbError(err::permissionDenied);
        return {count, 0};
    }

    // A newcode.dat left by an interrupted run is emptied before it is
    // written; one that this compaction made and could not put in place is
    // removed again, so that a failure gives its space back.
    bool made = false;
    try {
        const int newFd = m_files.open(compactionFile(), O_WRONLY | O_CREAT | O_TRUNC);
        if (newFd < 0)
            failWith(compactionFile(), errno);
        made = true;
        OpenFile fresh(m_files, newFd);
        std::string in;
        std::string out;
        long long written = 0;
        for (int first = 1; first <= count; first += recordsPerChunk) {
            const int inChunk = std::min(recordsPerChunk, count - first + 1);
            in.assign(static_cast<std::size_t>(inChunk) * SnippetRecord::length, ' ');
            readAt(old.fd(), in, (first - 1) * recordLength);
            out.clear();
            for (int i = 0; i < inChunk; ++i) {
                if (!marked[static_cast<std::size_t>(first + i)])
                    out.append(in, static_cast<std::size_t>(i) * SnippetRecord::length,
                               SnippetRecord::length);
            }
            // Written at the end of the kept records, not at the chunk's old place: if 2 of the
            // first 256 go, the second chunk starts at 254 * 2108 = 535432. A chunk with every
            // record marked writes nothing.
            writeAll(m_files, fresh.fd(), out, written);
            written += static_cast<long long>(out.size());
        }
        // Sync and close both come before clearMarks, so a write error shows up while the marks
        // and the old store are still untouched.
        if (m_files.fsync(fresh.fd()) != 0)
            failWith(errno);
        fresh.close();
        old.close();

        if (!clearMarks())
            throw VbError(err::permissionDenied);
        // If this fails, the marks are already gone and the old store stays whole: the deletions
        // are lost, but no mark is applied to a wrong record.
        if (m_files.rename(compactionFile(), file()) != 0)
            failWith(errno);
    } catch (...) {
        if (made)
            m_files.unlink(compactionFile());
        throw;
    }
    // The rename itself reaches the disk with the folder.
    const int folder = m_files.open(m_folder, O_RDONLY | O_DIRECTORY);
    // Failures here are ignored, because the new store is already in place and the compaction can
    // no longer be taken back.
    if (folder >= 0) {
        m_files.fsync(folder);
        m_files.close(folder);
    }
    return {count - removed, removed};
}

std::filesystem::path snippetStoreFolder(const QString &programFolder)
{
    return writableFolder(toPath(programFolder), WrittenFile::Data);
}

std::filesystem::path settingsFileOf(const QString &programFolder)
{
    return writableFolder(toPath(programFolder), WrittenFile::Settings) / "ZANDLE.INI";
}

} // namespace zandle::libraries
