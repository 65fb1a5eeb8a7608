// Registration of the add-in with the session bus and the host.
#pragma once

#include <QString>

namespace zandle::app {

// Where writeActivationFile puts the activation file.
QString activationFilePath(const QString &serviceName);

// The D-Bus activation file's text for a program at the given path.
QString activationFileText(const QString &serviceName, const QString &program);

// Writes the activation file into the user's own services folder
// ($XDG_DATA_HOME/dbus-1/services, else ~/.local/share/dbus-1/services) so
// that the bus starts this program when a host creates the add-in. Leaves a
// file with the same text alone. False, with the reason, when it fails.
bool writeActivationFile(const QString &serviceName, const QString &program, QString *error);

enum class ActivationRemoval
{
    Removed,
    Absent,  // there is no activation file
    Foreign, // it starts another program, and stays
    Failed   // it could not be read or removed; error says why
};

// Removes the activation file when it is the one writeActivationFile wrote
// for this program; one that starts another copy stays where it is. With
// onlyLook, it says what it would do and removes nothing.
ActivationRemoval removeActivationFile(const QString &serviceName, const QString &program,
                                       QString *error, bool onlyLook = false);

} // namespace zandle::app
