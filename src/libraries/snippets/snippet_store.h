// The snippet store code.dat: reading, appending and compacting its records.
#pragma once

#include "snippet_record.h"
#include "store_files.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

namespace zandle::libraries {

// A snippet's list entry: its name as stored and its record number.
struct SnippetEntry
{
    QString name;
    int recordNumber = 0;
};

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

    std::filesystem::path file() const { return m_folder / fileName; }
    std::filesystem::path compactionFile() const { return m_folder / compactionFileName; }

    int recordCount() const;
    // Record n, 1 to the record count; error 63 (bad record number) outside.
    SnippetRecord read(int recordNumber) const;
    // Every record's name with its number, in record order.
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
