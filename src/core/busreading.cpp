// Lifts the bus library's limit on received and not yet freed messages.
#include "busreading.h"

#include <QDBusConnection>

#include <limits>

#include <dbus/dbus.h>

namespace zandle {

void keepReadingTheBus(const QDBusConnection &bus)
{
    if (auto *connection = static_cast<DBusConnection *>(bus.internalPointer()))
        dbus_connection_set_max_received_size(connection, std::numeric_limits<long>::max());
}

} // namespace zandle
