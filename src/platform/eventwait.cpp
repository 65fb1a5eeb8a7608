// Waiting on a condition while the program's own events run.
#include "eventwait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace zandle::platform {

bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace zandle::platform
