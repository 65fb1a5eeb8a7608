// Windows message box style values decoded into buttons, icon and options.
#pragma once

#include <vector>

namespace zandle {

// The button sets, numbered as the style value numbers them.
enum class MsgBoxButtons
{
    OK = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};

enum class MsgBoxIcon
{
    None = 0,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64
};

enum class MsgBoxModality
{
    Application = 0,
    System = 4096
};

// The value a message box gives for the button that closed it.
enum class MsgBoxAnswer
{
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

// A style value taken apart. It says what to show; it does not show it.
struct MsgBoxStyle
{
    MsgBoxButtons buttons = MsgBoxButtons::OK;
    MsgBoxIcon icon = MsgBoxIcon::None;
    int defaultButton = 0; // index 0 to 3: 0, 256, 512, 768 in the value
    MsgBoxModality modality = MsgBoxModality::Application;
    bool helpButton = false; // 16384

    friend bool operator==(const MsgBoxStyle &, const MsgBoxStyle &) = default;
};

// Decodes a style value: buttons in bits 0-3, icon in 4-7, default button in
// 8-11, modality in 12-13 (task modal, 8192, counts as application modal)
// and the help button in 14. Other bits (those with no meaning here) are
// ignored. A button set above 5, an icon other than the four, or a default
// button above 768 raises VbError 5 (invalid procedure call).
MsgBoxStyle decodeMsgBoxStyle(int value);

// The style value of a decoded style, so that a style is written from its
// named parts: msgBoxStyleValue({.buttons = MsgBoxButtons::YesNo,
// .icon = MsgBoxIcon::Question}) is 36.
constexpr int msgBoxStyleValue(const MsgBoxStyle &style)
{
    return static_cast<int>(style.buttons) + static_cast<int>(style.icon) +
           style.defaultButton * 256 + static_cast<int>(style.modality) +
           (style.helpButton ? 16384 : 0);
}

// The answers of a button set in the order the buttons stand, left to right
// (the help button, which gives no answer, not included).
std::vector<MsgBoxAnswer> msgBoxAnswers(MsgBoxButtons buttons);

} // namespace zandle
