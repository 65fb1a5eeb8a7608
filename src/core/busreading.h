// Keeping a bus connection reading, whatever size the calls that come in.
#pragma once

class QDBusConnection;

namespace zandle {

// The bus library stops reading a connection while the messages it has read
// and not yet freed pass a few tens of megabytes, and starts again from the
// thread that frees the last of them: from the program's own thread, where
// Qt cannot switch the notifier of its bus thread, so the program would never
// read another call. A program that answers every call at once (too long a
// text refused before any work) never needs reading to stop.
void keepReadingTheBus(const QDBusConnection &bus);

} // namespace zandle
