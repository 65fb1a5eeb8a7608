// Error numbers and the descriptions the host language gives them.
#include "vberror.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace zandle {

namespace {

// Turns error numbers into texts through a constant table and carries both in the exception. A
// VbError made from a number alone asks errorDescription for its text; one made with a text keeps
// that text and skips the table. The table is searched by halving, so its order is part of the
// lookup.
struct Described
{
    int number;
    std::string_view description;
};

// Sorted by number.
constexpr std::array descriptions{
    Described{err::invalidProcedureCall, "Invalid procedure call"},
    Described{err::overflow, "Overflow"},
    Described{err::outOfMemory, "Out of memory"},
    Described{err::subscriptOutOfRange, "Subscript out of range"},
    Described{err::divisionByZero, "Division by zero"},
    Described{err::typeMismatch, "Type mismatch"},
    Described{err::internalError, "Internal error"},
    Described{err::badFileNameOrNumber, "Bad file name or number"},
    Described{err::fileNotFound, "File not found"},
    Described{err::badFileMode, "Bad file mode"},
    Described{err::fileAlreadyOpen, "File already open"},
    Described{err::deviceIoError, "Device I/O error"},
    Described{err::fileAlreadyExists, "File already exists"},
    Described{err::badRecordLength, "Bad record length"},
    Described{err::diskFull, "Disk full"},
    Described{err::inputPastEndOfFile, "Input past end of file"},
    Described{err::badRecordNumber, "Bad record number"},
    Described{err::tooManyFiles, "Too many files"},
    Described{err::deviceUnavailable, "Device unavailable"},
    Described{err::permissionDenied, "Permission denied"},
    Described{err::diskNotReady, "Disk not ready"},
    Described{err::pathFileAccessError, "Path/File access error"},
    Described{err::pathNotFound, "Path not found"},
    Described{err::objectVariableNotSet, "Object variable or With block variable not set"},
    Described{err::invalidUseOfNull, "Invalid use of Null"},
    Described{err::invalidPropertyValue, "Invalid property value"},
    Described{err::objectRequired, "Object required"},
    Described{err::objectDoesntSupport, "Object doesn't support this property or method"},
    Described{err::printerError, "Printer error"},
    Described{err::commonDialogCancel, "Cancel was selected."},
};

// An entry put in the wrong place stops the build here, where the binary search would otherwise
// miss numbers at run time. Equal neighbours pass this test, and the search would then find the
// first of them.
static_assert(std::is_sorted(descriptions.begin(), descriptions.end(),
                             [](const Described &a, const Described &b) {
                                 return a.number < b.number;
                             }));

} // namespace

std::string errorDescription(int number)
{
    // Finds the first entry whose number is not below the one asked for, which need not be a
    // match: 10 lands on the entry for 11.
    const auto found = std::lower_bound(descriptions.begin(), descriptions.end(), number,
                                        [](const Described &d, int n) { return d.number < n; });
    // The end is tested first, since a number above the last entry leaves nothing to read.
    if (found != descriptions.end() && found->number == number)
        return std::string(found->description);
    return "Application-defined or object-defined error";
}

VbError::VbError(int number) : VbError(number, errorDescription(number)) {}

// The base class is initialised before the members, so it copies the text while it is still whole;
// only then is the text moved into the member.
VbError::VbError(int number, std::string description)
    : std::runtime_error(description), m_number(number), m_description(std::move(description))
{
}

} // namespace zandle
