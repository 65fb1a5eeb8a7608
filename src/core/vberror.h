// Errors as the host language numbers and words them, raised by failing steps.
#pragma once

#include <stdexcept>
#include <string>

namespace zandle {

// Error numbers used across the system.
namespace err {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int InternalError = 51;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DeviceIoError = 57;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int BadRecordLength = 59;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int BadRecordNumber = 63;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectVariableNotSet = 91;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int ObjectRequired = 424;
inline constexpr int ObjectDoesntSupport = 438;
inline constexpr int PrinterError = 482;
inline constexpr int CommonDialogCancel = 32755;
} // namespace err

// The description the platform gives for an error number; numbers it does
// not know get "Application-defined or object-defined error".
std::string errorDescription(int number);

// A failure of one step of a handler: the error number and its description.
// what() gives the description.
class VbError : public std::runtime_error
{
public:
    explicit VbError(int number);
    VbError(int number, std::string description);

    int number() const noexcept { return m_number; }
    const std::string &description() const noexcept { return m_description; }

private:
    int m_number;
    std::string m_description;
};

} // namespace zandle
