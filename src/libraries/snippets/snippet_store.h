// The snippet store code.dat: reading, appending and compacting its records.
#pragma once

#include "snippet_record.h"
#include "store_files.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zandle::libraries {

// A snippet's list entry: its name as stored, its record number and the
// fingerprint of the whole record (name and text), by which a program tells
// whether a record number still names the snippet it listed.
struct SnippetEntry
{
    QString name;
    int recordNumber = 0;
    QByteArray fingerprint{};

    // The entry of a record under a number.
    static SnippetEntry of(const SnippetRecord &record, int recordNumber);
    // Whether the record's 2108 bytes are this entry's snippet: the same
    // name and text.
    bool names(std::string_view recordBytes) const;
};

// The fingerprint of a record's 2108 bytes: 128 bits of a fast hash, for
// telling within one program whether a record is still the one it listed.
QByteArray fingerprintOf(std::string_view recordBytes);

// code.dat in a folder: a flat file of 2108-byte records numbered from 1.
// The record count is the file length divided by 2108, rounded to the nearest
// whole number (halves to the even one); a record cut short by the end of
// the file reads as blanks past the end. A missing file is created empty
// when the store is first read or written. Failures raise VbError with the
// platform's number (53 file not found, 61 disk full, 70 permission denied,
// 57 device I/O error for the rest).
//
// The compaction writes newcode.dat in the same folder from empty, makes it
// reach the disk, has the marks cleared and only then renames it over
// code.dat, so that at every moment the folder holds the old store or the
// new one whole, and marks never outlive the numbering they refer to. A
// compaction that fails removes the newcode.dat it wrote.
class SnippetStore
{
public:
    static constexpr char fileName[] = "code.dat";
    static constexpr char compactionFileName[] = "newcode.dat";

    explicit SnippetStore(std::filesystem::path folder, StoreFiles &files = StoreFiles::system());

    std::filesystem::path folder() const { return m_folder; }
    std::filesystem::path file() const { return m_folder / fileName; }
    std::filesystem::path compactionFile() const { return m_folder / compactionFileName; }

    int recordCount() const;
    // Record n, 1 to the record count; error 63 (bad record number) outside.
    SnippetRecord read(int recordNumber) const;
    // The same record's 2108 bytes as they stand in the file.
    std::string readBytes(int recordNumber) const;
    // Every record's entry (name, number and fingerprint), in record order.
    std::vector<SnippetEntry> entries() const;

    // Writes the record after the last one and gives its number; a write
    // that fails leaves the file as it was.
    int append(const SnippetRecord &record);

    struct Compaction
    {
        int kept = 0;
        int removed = 0;
    };
    // Removes the records whose numbers are marked (numbers outside the
    // store change nothing) and renumbers the rest from 1 in their order.
    // clearMarks runs once the new store is complete and on the disk,
    // before it replaces the old one; when it returns false the old store
    // stays and error 70 is raised. Without a record to remove, code.dat is
    // not touched and only clearMarks runs.
    Compaction compact(const std::vector<int> &marks, const std::function<bool()> &clearMarks);

    // The number of a record from the file length.
    static int recordCountOf(long long fileLength);

private:
    int openStore(int flags) const;
    void readAt(int fd, std::string &buffer, long long offset) const;

    std::filesystem::path m_folder;
    StoreFiles &m_files;
};

} // namespace zandle::libraries

namespace zandle::libraries {

// Where the add-in keeps code.dat for a program folder: beside ZANDLE.INI,
// in the program folder or, where that cannot be written, the user's data
// folder.
std::filesystem::path snippetStoreFolder(const QString &programFolder);
// ZANDLE.INI for a program folder, which holds the Delete value.
std::filesystem::path settingsFileOf(const QString &programFolder);

} // namespace zandle::libraries
