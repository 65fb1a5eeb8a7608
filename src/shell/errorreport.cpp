// The error report, notices and the program-wide pointer.
#include "errorreport.h"

#include "errmsg.h"
#include "messagestyles.h"
#include "platform/metrics.h"
#include "platform/msgbox.h"

#include <QApplication>

namespace zandle::shell {

// The place text crosses into reportText as UTF-8 and the finished report comes back as a QString.
// A box answer other than Abort, Retry or Ignore becomes Other, so the steps still get a definite
// answer.
ReportAnswer reportError(const VbError &error, const QString &placeText)
{
    switch (platform::messageBox(QString::fromStdString(reportText(error, placeText.toStdString())),
                                 reportStyle, zandleSays())) {
    case MsgBoxAnswer::Abort:
        return ReportAnswer::Abort;
    case MsgBoxAnswer::Retry:
        return ReportAnswer::Retry;
    case MsgBoxAnswer::Ignore:
        return ReportAnswer::Ignore;
    default:
        return ReportAnswer::Other;
    }
}

void showNotice(const QString &text)
{
    // The notice has no parent and lives on the stack. exec blocks here in its own event loop, so
    // other events still run while the user reads.
    ErrMsg notice(text);
    platform::setTopmost(&notice);
    notice.exec();
}

void setBusyPointer()
{
    // Qt stacks override cursors. Changing the top one instead of pushing another keeps repeated
    // calls from piling up entries.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
}

void setNormalPointer()
{
    // Pops the whole stack, including override cursors set elsewhere in the program.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
}

StepRunner::Outcome runHandler(const StepRunner &steps, const QString &placeText)
{
    return steps.run([&](const VbError &error) { return reportError(error, placeText); },
                     [](const std::string &notice) { showNotice(QString::fromStdString(notice)); });
}

} // namespace zandle::shell
