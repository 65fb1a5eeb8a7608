// Reading the reference files' records from their expanded data.
#include "reference_file.h"

#include "szdd.h"
#include "core/ansi.h"
#include "core/regularfile.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace zandle::libraries {

namespace {

// Reads a whole reference file, expands it in memory and cuts its fixed-length records into list
// names and entry texts. The constructor of ReferenceFile does the reading and expanding; its
// methods then work on the bytes it holds, through the free functions of the same names. Failures
// found here leave through failFile as a ReferenceError naming the file. The rows of this table
// must stand in the order of ReferenceKind, whose value is the index into it.
constexpr ReferenceLayout layouts[] = {
    {"32bitapi.00_", 528, 1519, 35, 35},
    {"32bitconst.00_", 300, 6278, 50, 50},
    {"32bittypes.00_", 562, 412, 50, 50},
};

// The largest file that is read, compressed or not: the expanded data is
// held to the same bound.
constexpr std::size_t maxFileBytes = std::size_t{64} << 20;

// The characters from which a record's list name is taken.
constexpr std::size_t listNameSource = 50;

std::string_view trimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // A text of blanks only ends here, since substr from npos would throw.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string_view trimTrailingBlanks(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// Record 3 of length 528 starts at byte 1056. Callers check the size first: substr would throw for
// a start past the end and quietly shorten a record that is cut off. The result is a view into the
// expanded data and must not outlive it.
std::string_view recordOf(std::string_view expanded, const ReferenceLayout &layout, int n)
{
    const std::size_t length = static_cast<std::size_t>(layout.recordLength);
    return expanded.substr(static_cast<std::size_t>(n - 1) * length, length);
}

// The reason is set into a sentence after a colon and gets its full stop here, so callers pass it
// without one.
[[noreturn]] void failFile(const char *fileName, const std::string &reason)
{
    throw ReferenceError(std::string("The file ") + fileName + " could not be read: " + reason +
                         ".");
}

void checkHolds(std::string_view expanded, const ReferenceLayout &layout)
{
    const std::size_t needed = static_cast<std::size_t>(layout.recordsUsed) *
                               static_cast<std::size_t>(layout.recordLength);
    if (expanded.size() < needed) {
        // Whole records only: the declarations need 528 * 1519 = 802032 bytes, and one byte less
        // is reported as 1518 entries. Data beyond the needed size is accepted and not read.
        const std::size_t holds = expanded.size() / static_cast<std::size_t>(layout.recordLength);
        failFile(layout.fileName, "it holds " + std::to_string(holds) + " of the " +
                                      std::to_string(layout.recordsUsed) + " entries it must have");
    }
}

} // namespace

const ReferenceLayout &layoutOf(ReferenceKind kind)
{
    return layouts[static_cast<int>(kind)];
}

QString listNameOf(std::string_view record, const ReferenceLayout &layout)
{
    // The 50 characters are taken whatever the name width is. With a name field of 35 they reach
    // into the entry text, so a name with two leading blanks shows the first two characters of
    // that text at its end.
    std::string name(trimBlanks(record.substr(0, listNameSource)));
    name.resize(static_cast<std::size_t>(layout.listNameWidth), ' ');
    return fromAnsi(name);
}

QString entryTextOf(std::string_view record, const ReferenceLayout &layout)
{
    // The minimum keeps a record shorter than its name field from throwing; its text is then
    // empty.
    const std::string_view text = record.substr(
        std::min<std::size_t>(record.size(), static_cast<std::size_t>(layout.nameWidth)));
    return fromAnsi(trimTrailingBlanks(text));
}

std::vector<ReferenceEntry> listNames(std::string_view expanded, const ReferenceLayout &layout)
{
    // This one check covers the loop below, where recordOf does none of its own.
    checkHolds(expanded, layout);
    std::vector<ReferenceEntry> entries;
    entries.reserve(static_cast<std::size_t>(layout.recordsUsed));
    for (int n = 1; n <= layout.recordsUsed; ++n)
        entries.push_back({listNameOf(recordOf(expanded, layout, n), layout), n});
    return entries;
}

QString entryText(std::string_view expanded, const ReferenceLayout &layout, int recordNumber)
{
    if (recordNumber < 1 || recordNumber > layout.recordsUsed)
        failFile(layout.fileName, "it has no entry " + std::to_string(recordNumber));
    // Only the end of the wanted record has to be there, so short data still serves its earlier
    // entries although listNames refuses it. Entry 2 of length 300 needs 600 bytes.
    const std::size_t end =
        static_cast<std::size_t>(recordNumber) * static_cast<std::size_t>(layout.recordLength);
    if (expanded.size() < end)
        failFile(layout.fileName, "it is too short for entry " + std::to_string(recordNumber));
    return entryTextOf(recordOf(expanded, layout, recordNumber), layout);
}

ReferenceFile::ReferenceFile(const std::filesystem::path &programFolder, ReferenceKind kind)
    : ReferenceFile(programFolder / layoutOf(kind).fileName, layoutOf(kind))
{
}

ReferenceFile::ReferenceFile(const std::filesystem::path &file, const ReferenceLayout &layout)
    : m_layout(layout)
{
    // Nothing is read before the file is known to be a regular file of a
    // size that can be held.
    RegularFile in = RegularFile::open(file);
    if (!in) {
        if (in.kind() == FileKind::Missing)
            failFile(layout.fileName, "it is missing from " + file.parent_path().string());
        failFile(layout.fileName, "it " + in.problem());
    }
    std::optional<std::string> read = in.readAll(maxFileBytes);
    if (!read) {
        // EFBIG means the size limit was passed and gets a notice with both sizes; other errors
        // are told in the system's words.
        if (in.error() == EFBIG)
            failFile(layout.fileName, "it is too large (" + std::to_string(in.size()) +
                                          " bytes, where a reference file has at most " +
                                          std::to_string(maxFileBytes) + ")");
        failFile(layout.fileName,
                 std::string("reading it failed (") + std::strerror(in.error()) + ")");
    }
    const std::string bytes = std::move(*read);
    Expansion expansion = expandSzdd(bytes);
    if (!expansion.ok)
        failFile(layout.fileName, expansion.error);
    // Only the expanded bytes are kept. The number of records is not checked here, but when names
    // or a text are asked for.
    m_expanded = std::move(expansion.bytes);
}

std::vector<ReferenceEntry> ReferenceFile::listNames() const
{
    // The qualified name is needed: inside the class, listNames alone would find this method,
    // which takes no arguments.
    return libraries::listNames(m_expanded, m_layout);
}

QString ReferenceFile::entryText(int recordNumber) const
{
    return libraries::entryText(m_expanded, m_layout, recordNumber);
}

} // namespace zandle::libraries
