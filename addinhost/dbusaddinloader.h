// Creating and connecting add-ins over the session bus.
#pragma once

#include "addinhost/addinloader.h"

#include <QDBusConnection>
#include <QHash>

class QDBusServiceWatcher;

namespace devhost {

// Loads an add-in by calling ConnectAddIn on its bus name, which makes the
// bus start the add-in's program when it does not run yet, and unloads it
// by calling DisconnectAddIn on the unique name that answered. Every call is
// asynchronous, because the add-in calls back into the host while it handles
// them. An add-in whose bus name or unique name leaves the bus is reported
// as vanished.
class DBusAddInLoader : public AddInLoader
{
    Q_OBJECT

public:
    DBusAddInLoader(QDBusConnection bus, QString applicationPath, QObject *parent = nullptr);

    void load(const QString &progId) override;
    void unload(const QString &progId, int mode) override;

    static constexpr int callTimeoutMs = 25000;

private:
    QDBusConnection m_bus;
    QString m_applicationPath;
    QHash<QString, QString> m_peers; // progId -> unique name of the connected add-in
    QDBusServiceWatcher *m_watcher;
};

} // namespace devhost
