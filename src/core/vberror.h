// Errors as the host language numbers and words them, raised by failing steps.
#pragma once

#include <stdexcept>
#include <string>

namespace zandle {

// Error numbers used across the system.
namespace err {
inline constexpr int invalidProcedureCall = 5;
inline constexpr int overflow = 6;
inline constexpr int outOfMemory = 7;
inline constexpr int subscriptOutOfRange = 9;
inline constexpr int divisionByZero = 11;
inline constexpr int typeMismatch = 13;
inline constexpr int internalError = 51;
inline constexpr int badFileNameOrNumber = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int badFileMode = 54;
inline constexpr int fileAlreadyOpen = 55;
inline constexpr int deviceIoError = 57;
inline constexpr int fileAlreadyExists = 58;
inline constexpr int badRecordLength = 59;
inline constexpr int diskFull = 61;
inline constexpr int inputPastEndOfFile = 62;
inline constexpr int badRecordNumber = 63;
inline constexpr int tooManyFiles = 67;
inline constexpr int deviceUnavailable = 68;
inline constexpr int permissionDenied = 70;
inline constexpr int diskNotReady = 71;
inline constexpr int pathFileAccessError = 75;
inline constexpr int pathNotFound = 76;
inline constexpr int objectVariableNotSet = 91;
inline constexpr int invalidUseOfNull = 94;
inline constexpr int invalidPropertyValue = 380;
inline constexpr int objectRequired = 424;
inline constexpr int objectDoesntSupport = 438;
inline constexpr int printerError = 482;
inline constexpr int commonDialogCancel = 32755;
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
