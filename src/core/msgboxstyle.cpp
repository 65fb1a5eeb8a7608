// Taking a message box style value apart, and its button answers.
#include "msgboxstyle.h"

#include "vberror.h"

namespace zandle {

// Takes a style value apart by masking its bits, and lists the answers that a button set can give.
// The button, icon and default button fields are checked before any of them is stored, so a
// returned style holds only declared button sets and icons. The list of answers depends on the
// button set alone.
MsgBoxStyle decodeMsgBoxStyle(int value)
{
    const unsigned bits = static_cast<unsigned>(value);
    const unsigned buttons = bits & 0xFu;
    const unsigned icon = bits & 0xF0u;
    const unsigned defaultButton = (bits & 0xF00u) >> 8;
    // 292 (0x124) gives buttons 4, icon 32 and default button 1 and passes; 80 (0x50) leaves icon
    // 80 and raises the error.
    if (buttons > 5 || (icon != 0 && icon != 16 && icon != 32 && icon != 48 && icon != 64) ||
        defaultButton > 3)
        throw VbError(err::invalidProcedureCall);

    MsgBoxStyle style;
    style.buttons = static_cast<MsgBoxButtons>(buttons);
    style.icon = static_cast<MsgBoxIcon>(icon);
    style.defaultButton = static_cast<int>(defaultButton);
    style.modality = (bits & 0x1000u) != 0 ? MsgBoxModality::System : MsgBoxModality::Application;
    style.helpButton = (bits & 0x4000u) != 0;
    return style;
}

std::vector<MsgBoxAnswer> msgBoxAnswers(MsgBoxButtons buttons)
{
    using A = MsgBoxAnswer;
    switch (buttons) {
    case MsgBoxButtons::OK:
        return {A::OK};
    case MsgBoxButtons::OKCancel:
        return {A::OK, A::Cancel};
    case MsgBoxButtons::AbortRetryIgnore:
        return {A::Abort, A::Retry, A::Ignore};
    case MsgBoxButtons::YesNoCancel:
        return {A::Yes, A::No, A::Cancel};
    case MsgBoxButtons::YesNo:
        return {A::Yes, A::No};
    case MsgBoxButtons::RetryCancel:
        return {A::Retry, A::Cancel};
    }
    return {A::OK};
}

} // namespace zandle
