// The way the host creates, connects and disconnects an add-in, behind an interface.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace devhost {

// Creates add-ins by programmatic name and connects them to the host, and
// disconnects them. Every operation answers later through a signal; none
// waits for the add-in. The D-Bus form is DBusAddInLoader; tests use fakes.
class AddInLoader : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Where an add-in lives: the bus name is the programmatic name
    // "Project.Class", the object path "/" and the class part in capitals.
    struct Address
    {
        QString service;
        QString path;
    };
    // Nothing when the name cannot be a bus name or give an object path.
    static std::optional<Address> address(const QString &progId);

    // Answers with loaded or loadFailed.
    virtual void load(const QString &progId) = 0;
    // mode 0: the user unloads it; 1: the host closes. Answers with unloaded.
    virtual void unload(const QString &progId, int mode) = 0;

signals:
    // peer is the add-in's unique bus name.
    void loaded(const QString &progId, const QString &peer);
    void loadFailed(const QString &progId, const QString &reason);
    void unloaded(const QString &progId, const QString &peer);
    // A loaded add-in left the bus without being unloaded.
    void vanished(const QString &progId, const QString &peer);
};

} // namespace devhost
