// devhost [--load ProgID]... [PROJECT.vbp]: the development host.
#include "addinhost/addins.h"
#include "addinhost/dbusaddinloader.h"
#include "devhost/mainwindow.h"
#include "devhost/objectmodel.h"

#include "core/profile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QStatusBar>

#include <string_view>

namespace {

const QString loadOption = QStringLiteral("load");

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("devhost"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DEVHOST_VERSION));
}

void describeCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("A small development host that loads add-ins over D-Bus."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        loadOption, QStringLiteral("Also load the add-in <ProgID> for this session."),
        QStringLiteral("ProgID")));
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("The project file (.vbp) to open."),
                                 QStringLiteral("[PROJECT.vbp]"));
}

// --help and --version are answered before a display or the bus is opened.
bool asksForInformation(int argc, char *argv[])
{
    // The scan starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-?" || arg == "-v" ||
            arg == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // A QCoreApplication needs no display, so help and version can be printed on a plain text
    // console, where creating the QApplication below would end the program.
    if (asksForInformation(argc, argv)) {
        QCoreApplication app(argc, argv);
        nameApplication();
        QCommandLineParser parser;
        describeCommandLine(parser);
        parser.process(app); // prints and ends the program
        return 0;
    }

    QApplication app(argc, argv);
    nameApplication();
    QApplication::setWindowIcon(devhost::hostIcon());
    // The event loop must go on while a closing window still waits for its add-ins to disconnect.
    // The program ends on the window's finished signal instead, connected below.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(app);

    QDBusConnection bus = QDBusConnection::sessionBus();
    devhost::DBusAddInLoader loader(bus,
                                    QString::fromLatin1(devhost::ObjectModel::applicationPath));
    // The window keeps a reference to the loader, and the model is given the window. Locals are
    // destroyed in reverse order, so the model goes first, then the window, then the loader.
    devhost::MainWindow window(loader, zandle::profile::resolve("VB.INI"));
    window.addIns().setOfferFolders(devhost::addInFolders());
    devhost::ObjectModel model(window, bus);
    QObject::connect(
        &model, &devhost::ObjectModel::notice, &window,
        [&window](const QString &text) { window.statusBar()->showMessage(text, 10000); });
    QObject::connect(&window, &devhost::MainWindow::finished, &app, &QCoreApplication::quit);

    const QStringList projects = parser.positionalArguments();
    // Either branch leaves the window with a project, which several of its menu commands use
    // without a check. Only the first positional argument is opened; further ones are ignored.
    if (projects.isEmpty() || !window.openProjectFile(projects.front()))
        window.newProject();
    window.show();
    // The object model is published before the add-ins start, so it is on the bus by the time they
    // look for the host. A failure here is only reported, and the host runs on.
    if (!model.publish())
        window.statusBar()->showMessage(
            QObject::tr("The session bus is not available: add-ins cannot be loaded."), 15000);
    window.startAddIns(parser.values(loadOption));
    return app.exec();
}
