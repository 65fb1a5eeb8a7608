// Error numbers and the descriptions the host language gives them.
#include "vberror.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace zandle {

namespace {

struct Described
{
    int number;
    std::string_view description;
};

// Sorted by number.
constexpr std::array descriptions{
    Described{err::InvalidProcedureCall, "Invalid procedure call"},
    Described{err::Overflow, "Overflow"},
    Described{err::OutOfMemory, "Out of memory"},
    Described{err::SubscriptOutOfRange, "Subscript out of range"},
    Described{err::DivisionByZero, "Division by zero"},
    Described{err::TypeMismatch, "Type mismatch"},
    Described{err::InternalError, "Internal error"},
    Described{err::BadFileNameOrNumber, "Bad file name or number"},
    Described{err::FileNotFound, "File not found"},
    Described{err::BadFileMode, "Bad file mode"},
    Described{err::FileAlreadyOpen, "File already open"},
    Described{err::DeviceIoError, "Device I/O error"},
    Described{err::FileAlreadyExists, "File already exists"},
    Described{err::BadRecordLength, "Bad record length"},
    Described{err::DiskFull, "Disk full"},
    Described{err::InputPastEndOfFile, "Input past end of file"},
    Described{err::BadRecordNumber, "Bad record number"},
    Described{err::TooManyFiles, "Too many files"},
    Described{err::DeviceUnavailable, "Device unavailable"},
    Described{err::PermissionDenied, "Permission denied"},
    Described{err::DiskNotReady, "Disk not ready"},
    Described{err::PathFileAccessError, "Path/File access error"},
    Described{err::PathNotFound, "Path not found"},
    Described{err::ObjectVariableNotSet, "Object variable or With block variable not set"},
    Described{err::InvalidUseOfNull, "Invalid use of Null"},
    Described{err::InvalidPropertyValue, "Invalid property value"},
    Described{err::ObjectRequired, "Object required"},
    Described{err::ObjectDoesntSupport, "Object doesn't support this property or method"},
    Described{err::PrinterError, "Printer error"},
    Described{err::CommonDialogCancel, "Cancel was selected."},
};

static_assert(std::is_sorted(descriptions.begin(), descriptions.end(),
                             [](const Described &a, const Described &b) {
                                 return a.number < b.number;
                             }));

} // namespace

std::string errorDescription(int number)
{
    const auto found = std::lower_bound(descriptions.begin(), descriptions.end(), number,
                                        [](const Described &d, int n) { return d.number < n; });
    if (found != descriptions.end() && found->number == number)
        return std::string(found->description);
    return "Application-defined or object-defined error";
}

VbError::VbError(int number) : VbError(number, errorDescription(number)) {}

VbError::VbError(int number, std::string description)
    : std::runtime_error(description), m_number(number), m_description(std::move(description))
{
}

} // namespace zandle
