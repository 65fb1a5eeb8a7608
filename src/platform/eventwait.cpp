// Waits that keep the program's events running.
#include "eventwait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace zandle::platform {

namespace {

// How often a condition that no event of ours announces (a file, another
// program's state) is looked at again.
constexpr int lookAgainMs = 5;

} // namespace

bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    // Sleeps until an event comes rather than turning round without pause:
    // the tick wakes the wait when none does.
    QTimer tick;
    tick.start(lookAgainMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace zandle::platform
