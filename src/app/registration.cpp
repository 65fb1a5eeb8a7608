// The activation file that lets hosts create the add-in by its name.
#include "registration.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace zandle::app {

namespace {

// The bus reads Exec the way a shell splits words.
QString quoted(const QString &program)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (plain.match(program).hasMatch())
        return program;
    QString text = program;
    text.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A running bus reads its service files again when asked; one started later
// reads them anyway. No bus is started for the asking.
void askBusToReload()
{
    const bool busRuns =
        qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ||
        QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1String("/bus"));
    QDBusConnection bus = busRuns ? QDBusConnection::sessionBus() : QDBusConnection(QString());
    if (bus.isConnected())
        bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
}

QString servicesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1String("/dbus-1/services");
}

} // namespace

QString activationFilePath(const QString &serviceName)
{
    return servicesFolder() + QLatin1Char('/') + serviceName + QLatin1String(".service");
}

QString activationFileText(const QString &serviceName, const QString &program)
{
    return QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(serviceName, quoted(program));
}

bool writeActivationFile(const QString &serviceName, const QString &program, QString *error)
{
    const QString folder = servicesFolder();
    const QString path = activationFilePath(serviceName);
    const QByteArray text = activationFileText(serviceName, program).toUtf8();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text)
        return true;
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("The folder %1 could not be made.").arg(folder);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    askBusToReload();
    return true;
}

ActivationRemoval removeActivationFile(const QString &serviceName, const QString &program,
                                       QString *error, bool onlyLook)
{
    const QString path = activationFilePath(serviceName);
    QFile file(path);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return ActivationRemoval::Absent;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 could not be read: %2").arg(path, file.errorString());
        return ActivationRemoval::Failed;
    }
    const QByteArray text = file.readAll();
    file.close();
    const QString canonical = QFileInfo(program).canonicalFilePath();
    if (text != activationFileText(serviceName, program).toUtf8() &&
        (canonical.isEmpty() || text != activationFileText(serviceName, canonical).toUtf8()))
        return ActivationRemoval::Foreign;
    if (onlyLook)
        return ActivationRemoval::Removed;
    if (!file.remove()) {
        *error = QStringLiteral("%1 could not be removed: %2").arg(path, file.errorString());
        return ActivationRemoval::Failed;
    }
    askBusToReload();
    return ActivationRemoval::Removed;
}

} // namespace zandle::app
