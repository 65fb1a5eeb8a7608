// The host over the bus with a named pipe, a folder, a device or a bad link
// where it reads a file: a project, a project's module, VB.INI. Each read
// is refused with what stands there, and the host goes on answering.
#include "addinhost/dbusaddinloader.h"
#include "devhost/mainwindow.h"
#include "devhost/objectmodel.h"
#include "devhost/project.h"

#include "support/specialfiles.h"
#include "support/waitbound.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace devhost;
using zandle::testing::BlockingBound;

namespace {

const QString application = QStringLiteral("VBIDE.Application");

// A peer of its own on the bus; its calls wait with the event loop
// running, since the host lives in this process too.
class Peer
{
public:
    // This connection has its own name, so it is apart from the shared sessionBus() connection the
    // host is published on. connectToBus hands back an existing connection when the name is
    // already taken, so one Peer at a time should be alive.
    Peer() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, s("peer"))) {}
    // Frees the name "peer", so the next row's Peer gets a new connection.
    ~Peer() { QDBusConnection::disconnectFromBus(m_bus.name()); }

    // A blocking call would stop the thread that has to answer it, so the call is sent
    // asynchronously and events are processed until the reply is in. If the wait runs out first,
    // the reply is an InvalidMessage, which passes neither the ErrorMessage nor the ReplyMessage
    // check.
    QDBusMessage call(const QString &method, const QVariantList &args = {})
    {
        // The host is addressed by its connection's unique name, so no well-known service name has
        // to be registered.
        QDBusMessage message = QDBusMessage::createMethodCall(
            QDBusConnection::sessionBus().baseService(), s("/VBInstance"), application, method);
        message.setArguments(args);
        QDBusPendingCallWatcher watcher(m_bus.asyncCall(message, 10000));
        const QDeadlineTimer deadline(zandle::testing::waitBoundMs);
        while (!watcher.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return watcher.reply();
    }
    // The host still answers: its active project is there.
    bool hostAnswers()
    {
        // An empty reply gives an invalid QVariant from value(0), and from that an empty path, so
        // a reply without a project counts as no answer.
        const QDBusMessage reply = call(s("ActiveProject"));
        return reply.type() == QDBusMessage::ReplyMessage &&
               !reply.arguments().value(0).value<QDBusObjectPath>().path().isEmpty();
    }

private:
    static QString s(const char *text) { return QString::fromLatin1(text); }
    QDBusConnection m_bus;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    // WriteOnly truncates an older file, and without the Text flag the CR LF pairs in the bytes
    // stay as given. The file is closed when it goes out of scope, so it is complete once the
    // function returns.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each test runs once for every entry of specialFiles(). A row puts the special file in one of
// three places, starts a host in this process, and checks the refusal as an error reply, a status
// bar text or an add-in message. After that hostAnswers() shows that the host is still serving the
// bus.
class SpecialFilesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The window is built on the loader and the model on the window, so the members stand in that
    // order and are destroyed in reverse.
    std::unique_ptr<DBusAddInLoader> m_loader;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ObjectModel> m_model;
    QStringList m_addInMessages;

    // The host on its own VB.INI, with a new project, published on the bus.
    void startHost(const QString &vbIni)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        m_loader = std::make_unique<DBusAddInLoader>(
            bus, QString::fromLatin1(ObjectModel::applicationPath));
        m_window = std::make_unique<MainWindow>(*m_loader, vbIni.toStdString());
        // Connected before startAddIns(), so that what is said about VB.INI while the add-ins
        // start is collected.
        connect(&m_window->addIns(), &AddIns::message, this,
                [this](AddIns::Severity, const QString &text) { m_addInMessages << text; });
        m_model = std::make_unique<ObjectModel>(*m_window, bus);
        QVERIFY(m_model->publish());
        m_window->newProject();
        m_window->show();
        m_window->startAddIns();
    }

    static void specialFileRows()
    {
        // The column holds an index, which QFETCH can take without a registered metatype;
        // special() turns it back into the entry of the same list.
        QTest::addColumn<int>("row");
        const auto &rows = zandle::testing::specialFiles();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            QTest::newRow(rows[static_cast<std::size_t>(i)].name) << i;
    }
    static const zandle::testing::SpecialFile &special(int row)
    {
        return zandle::testing::specialFiles()[static_cast<std::size_t>(row)];
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        m_addInMessages.clear();
        // The rows use the same file names again, so what the last row made has to go.
        // removeRecursively() deletes the folder itself too, hence the mkpath() after it.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void cleanup()
    {
        // Users go before what they use: the model refers to the window, the window to the loader.
        m_model.reset();
        m_window.reset();
        m_loader.reset();
    }

    void openProjectNamingASpecialFile_data() { specialFileRows(); }
    void openProjectNamingASpecialFile()
    {
        QFETCH(int, row);
        // An ordinary VB.INI with an empty section, so that P.vbp is the one odd file here.
        writeFile(path("VB.INI"), "[Add-Ins32]\r\n");
        startHost(path("VB.INI"));
        special(row).make(path("P.vbp").toStdString());
        Peer peer;
        QDBusMessage reply;
        {
            // The inner block ends the bound as soon as the reply is in, so the checks below are
            // not part of it.
            const BlockingBound bound(std::string("OpenProject of ") + special(row).name);
            reply = peer.call(QStringLiteral("OpenProject"), {path("P.vbp")});
        }
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        // A file the host looked into says what it found; one that is not
        // there at all is error 53.
        if (reply.errorName() != QLatin1String("VBIDE.Error.E53")) {
            QCOMPARE(reply.errorName(), QStringLiteral("VBIDE.Error.E75"));
            QVERIFY2(reply.errorMessage().contains(QString::fromLatin1(special(row).words)) &&
                         reply.errorMessage().contains(path("P.vbp")),
                     qPrintable(reply.errorMessage()));
        }
        QVERIFY(peer.hostAnswers());
    }

    void openProjectWhoseModuleIsASpecialFile_data() { specialFileRows(); }
    void openProjectWhoseModuleIsASpecialFile()
    {
        QFETCH(int, row);
        writeFile(path("VB.INI"), "[Add-Ins32]\r\n");
        startHost(path("VB.INI"));
        // One good module beside the odd one shows that the refusal costs the project just that
        // module: two are named, one component is expected.
        writeFile(path("P.vbp"), "Module=Good; Good.bas\r\nModule=Odd; Odd.bas\r\nName=\"P\"\r\n");
        writeFile(path("Good.bas"), "Attribute VB_Name = \"Good\"\r\nSub A()\r\nEnd Sub\r\n");
        special(row).make(path("Odd.bas").toStdString());
        Peer peer;
        QDBusMessage reply;
        {
            const BlockingBound bound(std::string("a project with a module that is ") +
                                      special(row).name);
            reply = peer.call(QStringLiteral("OpenProject"), {path("P.vbp")});
        }
        // The project opens without the module, as with any module that
        // cannot be read, and the status bar says why.
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QVERIFY(m_window->activeProject());
        QCOMPARE(m_window->activeProject()->components().size(), 1u);
        const QString said = m_window->statusBar()->currentMessage();
        QVERIFY2(said.contains(QString::fromLatin1(special(row).words)) &&
                     said.contains(path("Odd.bas")),
                 qPrintable(said));
        QVERIFY(peer.hostAnswers());
    }

    void vbIniIsASpecialFile_data() { specialFileRows(); }
    void vbIniIsASpecialFile()
    {
        QFETCH(int, row);
        // Made before the host starts, since here it is the start itself that meets the special
        // file.
        special(row).make(path("VB.INI").toStdString());
        {
            const BlockingBound bound(std::string("VB.INI that is ") + special(row).name);
            startHost(path("VB.INI"));
        }
        // Read straight after startHost(), with no waiting: the message has to be there when the
        // start returns, and just once.
        QCOMPARE(m_addInMessages.size(), 1);
        QVERIFY2(m_addInMessages[0].contains(QString::fromLatin1(special(row).words)) &&
                     m_addInMessages[0].contains(QStringLiteral("VB.INI")),
                 qPrintable(m_addInMessages[0]));
        Peer peer;
        QVERIFY(peer.hostAnswers());
    }
};

QTEST_MAIN(SpecialFilesTest)
#include "specialfiles_test.moc"
