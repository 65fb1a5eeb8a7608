// main() of the add-in: the entry check, the bus name, and the event loop.
#include "addin.h"
#include "identity.h"
#include "registration.h"

#include "core/addinentry.h"
#include "core/profile.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// A copy started by hand that no host connects to ends after this long.
constexpr int unclaimedLifetimeMs = 60000;

const QString serviceName = QString::fromLatin1(zandle::host::Connector::serviceName);

// Program start: the host's list of add-ins names this one, and, unless the
// bus started us, the bus knows where to find us. Each step that fails says
// why on the error output; false when one did.
bool registerProgram(bool activated)
{
    const zandle::profile::WriteResult entry =
        zandle::ensureAddInEntry(zandle::profile::resolve("VB.INI"), serviceName.toStdString());
    if (!entry.ok)
        std::fprintf(stderr, "zandle: %s\n", entry.error.c_str());
    if (activated)
        return entry.ok;
    QString error;
    if (!zandle::app::writeActivationFile(serviceName, QCoreApplication::applicationFilePath(),
                                          &error)) {
        std::fprintf(stderr, "zandle: %s\n", qPrintable(error));
        return false;
    }
    return entry.ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const auto answered = zandle::app::answerInformationRequest(argc, argv))
        return *answered;
    const bool activated = qEnvironmentVariableIsSet("DBUS_STARTER_BUS_TYPE");
    if (argc == 2 && std::strcmp(argv[1], "--register") == 0) {
        QCoreApplication app(argc, argv);
        if (!registerProgram(false))
            return 1;
        std::printf("zandle: registered as %s.\n", qPrintable(serviceName));
        return 0;
    }

    QApplication app(argc, argv);
    zandle::app::nameApplication();
    registerProgram(activated);

    zandle::app::AddIn addIn(QDBusConnection::sessionBus(), QApplication::applicationDirPath());
    QString error;
    if (!addIn.publish(&error)) {
        std::fprintf(stderr, "zandle: %s\n", qPrintable(error));
        return 1;
    }
    QTimer::singleShot(unclaimedLifetimeMs, &app, [&] {
        if (!addIn.connector().isConnected())
            QCoreApplication::quit();
    });
    return QApplication::exec();
}
