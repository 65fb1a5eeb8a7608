// What the add-in's message boxes share: their title and their styles, built from named parts.
#pragma once

#include "core/msgboxstyle.h"

#include <QString>

namespace zandle::shell {

// The title of every message box and notice of the add-in.
inline QString zandleSays()
{
    return QStringLiteral("The Zandle says...");
}

// A question: Yes and No with the question icon.
inline constexpr int questionStyle =
    msgBoxStyleValue({.buttons = MsgBoxButtons::YesNo, .icon = MsgBoxIcon::Question});

// The error report: Abort, Retry and Ignore with the exclamation icon and
// Retry, the second button, as the default.
inline constexpr int reportStyle = msgBoxStyleValue({.buttons = MsgBoxButtons::AbortRetryIgnore,
                                                     .icon = MsgBoxIcon::Exclamation,
                                                     .defaultButton = 1});

// A message that only informs: OK with the information icon.
inline constexpr int informationStyle =
    msgBoxStyleValue({.buttons = MsgBoxButtons::OK, .icon = MsgBoxIcon::Information});

// A plain message: OK alone, no icon.
inline constexpr int plainStyle = msgBoxStyleValue({.buttons = MsgBoxButtons::OK});

static_assert(plainStyle == 0 && questionStyle == 36 && reportStyle == 306 &&
                  informationStyle == 64,
              "the style values of the message boxes");

} // namespace zandle::shell
