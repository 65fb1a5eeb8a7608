// What the window inspector shows of the window under the pointer.
#pragma once

#include "platform/windowquery.h"

#include <QString>

#include <array>

namespace zandle::tools {

// The nine values of the inspector panel, in the order of its rows (the
// texts of Label10 to Label18).
struct InspectorValues
{
    enum Row
    {
        WHandle,
        WCaption,
        WClass,
        PHandle,
        PCaption,
        PClass,
        AHandle,
        ACaption,
        AClass
    };
    std::array<QString, 9> text;

    bool operator==(const InspectorValues &) const = default;
};

// The most characters a caption or class name shows.
inline constexpr int inspectorTextLimit = 62;

// A handle as the programmer passes it to the platform: a signed 32-bit
// decimal number.
QString handleText(platform::WindowId window);

// A text read into the platform's 64-character buffer: up to its first zero
// character, at most 62 characters.
QString inspectorText(const QString &text);

// The window under the pointer (W), its parent (P, 0 if none) and P's
// topmost ancestor (A, the last window of the chain of parents that starts
// at P; 0 when P is 0), each with its handle, text and class. A chain that
// comes back to a window already seen ends there, so a loop of owners
// cannot hang the inspector.
InspectorValues inspectWindowUnderPointer(platform::WindowQuery &windows);

} // namespace zandle::tools
