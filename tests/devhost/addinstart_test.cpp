// Creating an add-in whose program the bus starts: the host first passes its
// display to the bus, and a program that ends before it takes its name is
// reported as one that could not start, with the bus's word on it.
#include "addinhost/dbusaddinloader.h"

#include "support/waitbound.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString unstartable = QStringLiteral("DevhostTest.Unstartable");
// Its activation file names a program that is gone (a build tree deleted).
const QString gone = QStringLiteral("DevhostTest.Gone");

} // namespace

class AddInStartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QVERIFY2(qEnvironmentVariableIsEmpty("DISPLAY"),
                 "run on a bus started without DISPLAY (env -u DISPLAY run_with_bus.sh)");
        // A program that writes down the display it was given, says why it
        // cannot go on and ends with status 1.
        const QString services =
            qEnvironmentVariable("XDG_DATA_HOME") + QLatin1String("/dbus-1/services");
        QVERIFY(QDir().mkpath(services));
        QFile service(services + QLatin1Char('/') + unstartable + QLatin1String(".service"));
        QVERIFY(service.open(QIODevice::WriteOnly));
        service.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=/bin/sh -c 'printf "
                                     "\"%s|%s|%s\" \"$DISPLAY\" \"$XAUTHORITY\" "
                                     "\"$WAYLAND_DISPLAY\" >\"$0\"; echo no display >&2; exit 1' "
                                     "%2\n")
                          .arg(unstartable, seen())
                          .toUtf8());
        service.close();
        QFile goneService(services + QLatin1Char('/') + gone + QLatin1String(".service"));
        QVERIFY(goneService.open(QIODevice::WriteOnly));
        goneService.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2/gone/zandle\n")
                              .arg(gone, m_folder.path())
                              .toUtf8());
        goneService.close();
        const QDBusMessage reload = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")),
            QDBus::Block, zandle::testing::waitBoundMs);
        QCOMPARE(reload.type(), QDBusMessage::ReplyMessage);
    }

    void theProgramGetsTheHostsDisplayAndItsEndIsReported()
    {
        qputenv("DISPLAY", ":77");
        qputenv("XAUTHORITY", "/run/user/test/xauth");
        qunsetenv("WAYLAND_DISPLAY");
        devhost::DBusAddInLoader loader(QDBusConnection::sessionBus(),
                                        QStringLiteral("/VBInstance"));
        QSignalSpy failed(&loader, &devhost::AddInLoader::loadFailed);
        loader.load(unstartable);
        QVERIFY(failed.wait(zandle::testing::waitBoundMs));
        const QString reason = failed.at(0).at(1).toString();
        QVERIFY2(reason.startsWith(QStringLiteral("its program could not start (Process "
                                                  "DevhostTest.Unstartable exited with status "
                                                  "1)")),
                 qPrintable(reason));
        QFile file(seen());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(":77|/run/user/test/xauth|"));
    }

    void aProgramThatIsGoneIsReportedAsSuch()
    {
        devhost::DBusAddInLoader loader(QDBusConnection::sessionBus(),
                                        QStringLiteral("/VBInstance"));
        QSignalSpy failed(&loader, &devhost::AddInLoader::loadFailed);
        loader.load(gone);
        QVERIFY(failed.wait(zandle::testing::waitBoundMs));
        const QString reason = failed.at(0).at(1).toString();
        QVERIFY2(reason.startsWith(QStringLiteral("its program could not start (")),
                 qPrintable(reason));
        QVERIFY2(reason.contains(m_folder.path() + QLatin1String("/gone/zandle")) ||
                     reason.contains(gone),
                 qPrintable(reason));
        // It said nothing: nothing is said to be on the bus's error output.
        QVERIFY2(!reason.contains(QStringLiteral("error output")), qPrintable(reason));
    }

private:
    QString seen() const { return m_folder.filePath(QStringLiteral("seen")); }

    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(AddInStartTest)
#include "addinstart_test.moc"
