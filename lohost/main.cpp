// lohost [--port N | --user-profile] [--library L] [--module M] [--load ProgID]:
// LibreOffice's Basic IDE as a host of add-ins, for as long as soffice runs:
// the add-ins are loaded while the IDE is open. Without --port it starts a
// soffice of its own, with its own socket and a profile of its own (the
// user's with --user-profile), and ends it when it is ended itself.
#include "addinhost/addins.h"
#include "addinhost/dbusaddinloader.h"
#include "devhost/addinmenu.h"
#include "lohost/lomodel.h"

#include "core/profile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <memory>

#include <unistd.h>

namespace {

// A free port for soffice's socket.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lohost"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves LibreOffice's Basic IDE to add-ins over D-Bus."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("The URP socket port of a running soffice."),
                                        QStringLiteral("N"));
    const QCommandLineOption libraryOption(QStringLiteral("library"),
                                           QStringLiteral("The library of My Macros to open."),
                                           QStringLiteral("L"), QStringLiteral("Standard"));
    const QCommandLineOption moduleOption(QStringLiteral("module"),
                                          QStringLiteral("The module to open."),
                                          QStringLiteral("M"), QStringLiteral("Module1"));
    const QCommandLineOption loadOption(
        QStringLiteral("load"), QStringLiteral("Also load the add-in <ProgID> for this session."),
        QStringLiteral("ProgID"));
    const QCommandLineOption userProfileOption(
        QStringLiteral("user-profile"),
        QStringLiteral("Start soffice on the user's own profile and macros."));
    parser.addOptions({portOption, userProfileOption, libraryOption, moduleOption, loadOption});
    parser.process(app);

    QTextStream err(stderr);
    int port = parser.value(portOption).toInt();
    std::unique_ptr<QTemporaryDir> profile;
    QProcess soffice;
    if (port == 0) {
        // Our own soffice, that nothing else of the user's shares.
        port = freePort();
        QStringList arguments{
            QStringLiteral("--norestore"), QStringLiteral("--nologo"),
            QStringLiteral("--nodefault"),
            QStringLiteral("--accept=socket,host=localhost,port=%1;urp;").arg(port)};
        if (!parser.isSet(userProfileOption)) {
            profile = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                      QStringLiteral("/lohost-profile-XXXXXX"));
            arguments.prepend(QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(profile->path()).toString());
        }
        soffice.setProcessChannelMode(QProcess::ForwardedChannels);
        // A process group of its own: soffice.bin is a child of the program
        // started, and the group reaches both.
        soffice.setChildProcessModifier([] { ::setpgid(0, 0); });
        soffice.start(QStringLiteral("soffice"), arguments);
        if (!soffice.waitForStarted(30000)) {
            err << "lohost: soffice could not be started: " << soffice.errorString() << "\n";
            return 1;
        }
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    devhost::AddInMenu menu;
    lohost::Bridge bridge(port, parser.value(libraryOption), parser.value(moduleOption));
    lohost::LoModel model(menu, bridge, bus);
    devhost::DBusAddInLoader loader(bus, QString::fromLatin1(lohost::LoModel::applicationPath));
    devhost::AddIns addIns(&loader, zandle::profile::resolve("VB.INI"));
    QObject::connect(&addIns, &devhost::AddIns::message, &app,
                     [&err](devhost::AddIns::Severity, const QString &text) {
                         err << "lohost: " << text << "\n";
                         err.flush();
                     });

    bool ending = false;
    const auto end = [&](int code, bool stalled) {
        if (ending)
            return;
        ending = true;
        addIns.unloadAll();
        // The add-ins' answers, then the bridge and our own soffice, ended
        // as File > Exit ends it. One on a profile of its own that does not
        // end, or has stopped answering, is ended whole, with what it
        // started (its profile goes with lohost); one on the user's profile
        // may be asking about unsaved work, or come back with it, and stays.
        QTimer::singleShot(500, &app, [&, code, stalled] {
            const bool ours = soffice.state() != QProcess::NotRunning;
            bridge.stop(ours && !stalled);
            const bool ended = ours && !stalled && soffice.waitForFinished(profile ? 4000 : 20000);
            if (ours && !ended && profile) {
                const auto group = static_cast<pid_t>(soffice.processId());
                ::kill(-group, SIGTERM);
                if (!soffice.waitForFinished(2000))
                    ::kill(-group, SIGKILL);
                soffice.waitForFinished(2000);
            }
            QCoreApplication::exit(code);
        });
    };

    QObject::connect(&bridge, &lohost::Bridge::connected, &app, [&] { bridge.appear(); });
    // The add-ins are loaded while the IDE is open: unloaded as it closes
    // and loaded again when the user opens it again, in the same soffice.
    bool published = false;
    bool loaded = false;
    QObject::connect(&bridge, &lohost::Bridge::ideChanged, &app, [&](bool open) {
        if (open && !loaded) {
            if (!published && !(published = model.publish())) {
                err << "lohost: the session bus is not available: add-ins cannot be loaded.\n";
                return;
            }
            loaded = true;
            addIns.refresh();
            addIns.start(parser.values(loadOption));
        } else if (!open && loaded) {
            loaded = false;
            addIns.unloadAll(); // the user closed the IDE
        }
    });
    QObject::connect(&bridge, &lohost::Bridge::gone, &app,
                     [&](const QString &reason, bool stalled) {
                         err << "lohost: LibreOffice has gone: " << reason << "\n";
                         err.flush();
                         end(published ? 0 : 1, stalled);
                     });
    // Ended by a signal, the add-ins are unloaded and our soffice ends too.
    static int signalPipe[2] = {-1, -1};
    if (::pipe(signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&] { end(0, false); });
        const auto onSignal = [](int) {
            const char byte = 1;
            [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
        };
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
        std::signal(SIGHUP, onSignal);
    }
    bridge.start();
    return QCoreApplication::exec();
}
