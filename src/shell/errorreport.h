// The one error report, the notice window and the busy pointer.
#pragma once

#include "core/steprunner.h"

#include <QString>

namespace zandle::shell {

// Shows the error report: a message box titled "The Zandle says..." with the
// report text, the exclamation icon and Abort, Retry, Ignore with Retry as
// the default, and gives the answer.
ReportAnswer reportError(const VbError &error, const QString &placeText);

// Shows the notice window ErrMsg with the text above every other window and
// returns when its OK is pressed.
void showNotice(const QString &text);

// The hourglass for the whole program, then pending events run once.
void setBusyPointer();
// Back to each control's own pointer, then pending events run once.
void setNormalPointer();

// Runs a handler's steps with the report above and the notice window.
StepRunner::Outcome runHandler(const StepRunner &steps, const QString &placeText);

} // namespace zandle::shell
