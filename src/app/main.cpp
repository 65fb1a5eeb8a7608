// main() of the add-in: the entry check, the bus name, and the event loop.
#include "addin.h"
#include "identity.h"
#include "registration.h"

#include "core/addinentry.h"
#include "core/profile.h"
#include "core/writablefolder.h"
#include "platform/displaycheck.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// A copy started by hand that no host connects to ends after this long.
constexpr int unclaimedLifetimeMs = 60000;

const QString serviceName = QString::fromLatin1(zandle::host::Connector::serviceName);

constexpr char addInsSection[] = "Add-Ins32";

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

// Where the program is registered, for the line that says so.
QString registeredWhere()
{
    return QStringLiteral("bus activation file %1, entry in %2")
        .arg(zandle::app::activationFilePath(serviceName),
             QFile::decodeName(zandle::profile::resolve("VB.INI").c_str()));
}

// Takes away what registration made: the activation file (when it starts
// this program) and the program's own entry in VB.INI, and says in one line
// what it removed. Exit code.
int unregisterProgram()
{
    const QString activation = zandle::app::activationFilePath(serviceName);
    const std::filesystem::path vbIni = zandle::profile::resolve("VB.INI");
    const QString vbIniName = QFile::decodeName(vbIni.c_str());
    const QString program = QCoreApplication::applicationFilePath();
    QString error;
    // Looked at first, so that nothing is removed when it stays.
    auto file = zandle::app::removeActivationFile(serviceName, program, &error, true);
    if (file == zandle::app::ActivationRemoval::Foreign) {
        std::fprintf(stderr,
                     "zandle: nothing removed: %s starts another copy of the add-in, which stays "
                     "registered with its entry in %s.\n",
                     qPrintable(activation), qPrintable(vbIniName));
        return 1;
    }
    if (file == zandle::app::ActivationRemoval::Failed) {
        std::fprintf(stderr, "zandle: %s\n", qPrintable(error));
        return 1;
    }
    const zandle::profile::RemoveResult entry =
        zandle::profile::removeKey(vbIni, addInsSection, serviceName.toStdString());
    if (!entry.ok) {
        std::fprintf(stderr, "zandle: %s\n", entry.error.c_str());
        return 1;
    }
    if (file == zandle::app::ActivationRemoval::Removed)
        file = zandle::app::removeActivationFile(serviceName, program, &error);
    if (file == zandle::app::ActivationRemoval::Failed) {
        std::fprintf(stderr, "zandle: %s\n", qPrintable(error));
        return 1;
    }
    QStringList removed;
    QStringList absent;
    (file == zandle::app::ActivationRemoval::Removed ? removed : absent) << activation;
    if (entry.removed)
        removed << QStringLiteral("the entry in %1").arg(vbIniName);
    else
        absent << QStringLiteral("entry in %1").arg(vbIniName);
    if (removed.isEmpty())
        std::printf("zandle: %s was not registered: there is no %s and no %s.\n",
                    qPrintable(serviceName), qPrintable(absent[0]), qPrintable(absent[1]));
    else if (absent.isEmpty())
        std::printf("zandle: unregistered %s: removed %s and %s.\n", qPrintable(serviceName),
                    qPrintable(removed[0]), qPrintable(removed[1]));
    else
        std::printf("zandle: unregistered %s: removed %s; there was no %s.\n",
                    qPrintable(serviceName), qPrintable(removed[0]), qPrintable(absent[0]));
    return 0;
}

// A toolkit that cannot start (no platform it can open) says so and ends the
// program with status 1, in place of an abort, while this object lives.
class StartGuard
{
public:
    StartGuard() { previous = qInstallMessageHandler(&StartGuard::handle); }
    ~StartGuard() { qInstallMessageHandler(previous); }
    StartGuard(const StartGuard &) = delete;
    StartGuard &operator=(const StartGuard &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "zandle: the toolbox cannot start: %s\n", qPrintable(text));
            std::_Exit(1);
        }
        if (previous != nullptr)
            previous(type, context, text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }

    static inline QtMessageHandler previous = nullptr;
};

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
        std::printf("zandle: registered as %s: %s.\n", qPrintable(serviceName),
                    qPrintable(registeredWhere()));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--unregister") == 0) {
        QCoreApplication app(argc, argv);
        return unregisterProgram();
    }

    if (const auto problem = zandle::platform::displayProblem(argc, argv)) {
        std::fprintf(stderr, "zandle: %s\n", problem->c_str());
        return 1;
    }
    std::optional<StartGuard> guard(std::in_place);
    QApplication app(argc, argv);
    guard.reset();
    zandle::app::nameApplication();
    // Before anything reads the settings or the snippets.
    const zandle::StoreMove move =
        zandle::moveStoreOutOfBuildTree(zandle::toPath(QApplication::applicationDirPath()));
    if (!move.message.empty())
        std::fprintf(stderr, "zandle: %s\n", move.message.c_str());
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
