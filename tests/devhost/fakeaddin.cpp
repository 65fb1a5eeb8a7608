// A small add-in for the host's tests: connects, adds a menu item, answers clicks and logs each
// call.
//   devhost_fakeaddin --name Project.Class [--log FILE] [--fail-connect] [--vanish-on-click]
//                     [--slow-exit]
// --slow-exit makes the program take half a second to end after its last answer, as a program
// on a busy machine may.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

// Plays an add-in over D-Bus: main registers one object of this class and then its bus name, and
// the host drives it through the three public slots. ConnectAddIn checks the caller, then stores
// the host's name, the menu path, the item path and the event cookie that the later slots use, so
// it has to succeed before the other two accept a call. Calls back to the host go through
// callHost, which blocks, and endings are queued on the event loop so that the running slot can
// answer first.
class FakeAddIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "VBIDE.AddIn")

public:
    FakeAddIn(QString name, QString log, bool failConnect, bool vanishOnClick, bool slowExit)
        : m_name(std::move(name)), m_log(std::move(log)), m_failConnect(failConnect),
          m_vanishOnClick(vanishOnClick), m_slowExit(slowExit)
    {
    }

    // Takes the part after the last dot in upper case: Project.Class gives /CLASS. main registers
    // the object here and ConnectAddIn hands the same path to the host for events, so both must
    // use this method.
    QString path() const { return u'/' + m_name.section(u'.', -1).toUpper(); }

public slots:
    void ConnectAddIn(const QString &host, const QDBusObjectPath &application)
    {
        write(QStringLiteral("ConnectAddIn"));
        // For an incoming call, service() is the sender's unique bus name, so the host argument
        // has to be that unique name and not a well-known one.
        if (message().service() != host) {
            sendErrorReply(QDBusError::AccessDenied,
                           QStringLiteral("the host must call for itself"));
            return;
        }
        if (m_failConnect) {
            // end() only queues the exit, so the error reply below still leaves before the program
            // stops.
            end();
            sendErrorReply(QStringLiteral("DevhostTest.Error.Refused"),
                           QStringLiteral("refused on purpose"));
            return;
        }
        // Must be set before the first callHost, which addresses its calls to m_host.
        m_host = host;
        m_items = callHost(application.path(), "VBIDE.Application", "AddInMenuItems")
                      .value<QDBusObjectPath>()
                      .path();
        m_item =
            callHost(m_items, "VBIDE.MenuItems", "Add", {QStringLiteral("Fake &Item of ") + m_name})
                .value<QDBusObjectPath>()
                .path();
        m_cookie = callHost(m_item, "VBIDE.MenuItem", "ConnectEvents",
                            {QVariant::fromValue(QDBusObjectPath(path()))})
                       .toInt();
    }

    void AfterClick()
    {
        if (!fromHost())
            return;
        write(QStringLiteral("AfterClick"));
        if (m_vanishOnClick) {
            // The zero timer fires once this slot has returned to the event loop. The bus name is
            // not given up first, unlike in end().
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return;
        }
        callHost(m_items, "VBIDE.MenuItems", "Add", {QStringLiteral("Clicked")});
    }

    void DisconnectAddIn(int mode)
    {
        if (!fromHost())
            return;
        write(QStringLiteral("DisconnectAddIn %1").arg(mode));
        // Uses the cookie from ConnectEvents while the item still exists; the item itself is
        // removed next.
        callHost(m_item, "VBIDE.MenuItem", "DisconnectEvents", {m_cookie});
        callHost(m_items, "VBIDE.MenuItems", "Remove",
                 {QVariant::fromValue(QDBusObjectPath(m_item))});
        end();
    }

private:
    // The program ends after this answer. Its bus name goes first, before the
    // answer: a call by that name sent once the answer is in (the host loading
    // the add-in again) then starts a new program, instead of reaching this
    // one while it ends, where nothing would answer it.
    void end()
    {
        QDBusConnection::sessionBus().unregisterService(m_name);
        // The slow flag is copied into the lambda, which runs after the slot has returned.
        QTimer::singleShot(0, qApp, [slow = m_slowExit] {
            if (slow)
                QThread::msleep(500);
            QCoreApplication::quit();
        });
    }

    bool fromHost()
    {
        // m_host is empty until a connection is accepted, so calls that come earlier are refused
        // too.
        if (message().service() == m_host)
            return true;
        sendErrorReply(QDBusError::AccessDenied,
                       QStringLiteral("only the connected host may call"));
        return false;
    }

    // Waits up to 10 seconds for the answer and returns its first argument. An error is logged and
    // gives an invalid QVariant, as does an answer without arguments; the callers then end up with
    // an empty path or a cookie of 0.
    QVariant callHost(const QString &path, const char *interface, const char *method,
                      const QVariantList &args = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(m_host, path, QLatin1String(interface),
                                                           QLatin1String(method));
        call.setArguments(args);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            write(QStringLiteral("error %1 %2").arg(reply.errorName(), reply.errorMessage()));
            return {};
        }
        return reply.arguments().value(0);
    }

    void write(const QString &line)
    {
        if (m_log.isEmpty())
            return;
        // Opened and closed for each line, so a test can read the log while the program runs.
        QFile file(m_log);
        if (file.open(QIODevice::Append))
            file.write(line.toUtf8() + '\n');
    }

    QString m_name;
    QString m_log;
    bool m_failConnect;
    bool m_vanishOnClick;
    bool m_slowExit;
    QString m_host;
    QString m_items;
    QString m_item;
    // Given by ConnectEvents and handed back in DisconnectEvents.
    int m_cookie = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Bus name."),
                                  QStringLiteral("ProgID"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Log file."),
                                 QStringLiteral("file"));
    const QCommandLineOption failConnect(QStringLiteral("fail-connect"),
                                         QStringLiteral("Refuse ConnectAddIn."));
    const QCommandLineOption vanish(QStringLiteral("vanish-on-click"),
                                    QStringLiteral("Leave on AfterClick."));
    const QCommandLineOption slowExit(QStringLiteral("slow-exit"),
                                      QStringLiteral("Take half a second to end."));
    parser.addOptions({name, log, failConnect, vanish, slowExit});
    parser.process(app);

    FakeAddIn addIn(parser.value(name), parser.value(log), parser.isSet(failConnect),
                    parser.isSet(vanish), parser.isSet(slowExit));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object comes before the name: a caller that waits for the name then finds the object
    // already there.
    if (!bus.registerObject(addIn.path(), &addIn, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(parser.value(name))) {
        std::fprintf(stderr, "fake add-in: cannot take the bus name\n");
        return 1;
    }
    // No add-in outlives its bus.
    QTimer busCheck;
    QObject::connect(&busCheck, &QTimer::timeout, &app, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::quit();
    });
    // Looks every 500 ms, which needs the event loop started below.
    busCheck.start(500);
    return app.exec();
}

#include "fakeaddin.moc"
