// The three reference files: their record layouts and the reading of list names and entry texts.
#pragma once

#include <QString>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zandle::libraries {

enum class ReferenceKind
{
    Declarations, // 32bitapi.00_, DeclarationRecord
    Constants,    // 32bitconst.00_, ConstantRecord
    Structures    // 32bittypes.00_, StructureRecord
};

// The layout of one reference file: fixed-length records numbered from 1,
// EntryName first and EntryText after it, Windows-1252 padded with blanks.
// The program reads records 1 to recordsUsed, whatever the file holds.
struct ReferenceLayout
{
    const char *fileName;
    int recordLength;
    int recordsUsed;
    int nameWidth; // EntryName; EntryText fills the rest of the record
    int listNameWidth;

    int textWidth() const { return recordLength - nameWidth; }
};

const ReferenceLayout &layoutOf(ReferenceKind kind);

// A list entry: the record's list name and its number.
struct ReferenceEntry
{
    QString name;
    int recordNumber = 0;
};

// A file that cannot serve its list: missing, unreadable, damaged or short.
// what() is the notice, naming the file.
class ReferenceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The list name of a record: its first 50 characters without the blanks
// around them, cut or padded with blanks to the list name width.
QString listNameOf(std::string_view record, const ReferenceLayout &layout);
// The entry text of a record: the text field without its trailing blanks.
QString entryTextOf(std::string_view record, const ReferenceLayout &layout);

// The names of records 1 to recordsUsed of expanded data, in record order.
// The data must hold them all: ReferenceError otherwise.
std::vector<ReferenceEntry> listNames(std::string_view expanded, const ReferenceLayout &layout);
// The entry text of record n (1 to recordsUsed) of expanded data.
QString entryText(std::string_view expanded, const ReferenceLayout &layout, int recordNumber);

// A reference file read and expanded once into memory (SZDD, or plain data
// as it is); ReferenceError names the file when it cannot be.
class ReferenceFile
{
public:
    ReferenceFile(const std::filesystem::path &programFolder, ReferenceKind kind);
    // The same for any layout, as tests use it.
    ReferenceFile(const std::filesystem::path &file, const ReferenceLayout &layout);

    std::vector<ReferenceEntry> listNames() const;
    QString entryText(int recordNumber) const;

    const std::string &expanded() const { return m_expanded; }

private:
    std::string m_expanded;
    ReferenceLayout m_layout;
};

} // namespace zandle::libraries
