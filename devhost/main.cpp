// devhost [--load ProgID]... [PROJECT.vbp]: the development host.
#include "devhost/dbusaddinloader.h"
#include "devhost/mainwindow.h"
#include "devhost/objectmodel.h"

#include "core/profile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("devhost"));
    QApplication::setApplicationVersion(QStringLiteral(DEVHOST_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A small development host that loads add-ins over D-Bus."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption load(QStringLiteral("load"),
                                  QStringLiteral("Also load the add-in <ProgID> for this session."),
                                  QStringLiteral("ProgID"));
    parser.addOption(load);
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("The project file (.vbp) to open."),
                                 QStringLiteral("[PROJECT.vbp]"));
    parser.process(app);

    QDBusConnection bus = QDBusConnection::sessionBus();
    devhost::DBusAddInLoader loader(bus,
                                    QString::fromLatin1(devhost::ObjectModel::applicationPath));
    devhost::MainWindow window(loader, zandle::profile::resolve("VB.INI"));
    devhost::ObjectModel model(window, bus);
    QObject::connect(
        &model, &devhost::ObjectModel::notice, &window,
        [&window](const QString &text) { window.statusBar()->showMessage(text, 10000); });
    QObject::connect(&window, &devhost::MainWindow::finished, &app, &QCoreApplication::quit);

    const QStringList projects = parser.positionalArguments();
    if (projects.isEmpty() || !window.openProjectFile(projects.front()))
        window.newProject();
    window.show();
    if (!model.publish())
        window.statusBar()->showMessage(
            QObject::tr("The session bus is not available: add-ins cannot be loaded."), 15000);
    window.startAddIns(parser.values(load));
    return app.exec();
}
