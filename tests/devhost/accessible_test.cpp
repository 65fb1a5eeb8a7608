// The code window's text as a screen reader reads it: through the accessibility bus,
// from the host program itself.
#include "support/accessibletree.h"
#include "support/waitbound.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using zandle::testing::AccessibleTree;

// Writes a one-module project into a temporary folder, starts the host on it and polls the
// accessibility tree until the code control holds the expected text or the wait bound passes. The
// result of the wait is kept, the host is stopped, and only then is the result judged.
class AccessibleTest : public QObject
{
    Q_OBJECT

private slots:
    void theCodeWindowsTextIsReadThroughTheAccessibilityBus()
    {
        QVERIFY2(AccessibleTree::switchOn(), "no accessibility bus");
        QTemporaryDir dir;
        QFile module(dir.filePath(QStringLiteral("Greeting.bas")));
        QVERIFY(module.open(QIODevice::WriteOnly));
        // The bytes FC and DF are ü and ß in the one-byte Windows encoding, so the wait succeeds
        // only if the host decodes them.
        module.write("Attribute VB_Name = \"Greeting\"\r\nSub Main()\r\n    MsgBox \"Gr\xfc\xdf "
                     "dich\" ' hi\r\nEnd Sub\r\n");
        module.close();
        QFile project(dir.filePath(QStringLiteral("Reader.vbp")));
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write("Module=Greeting; Greeting.bas\r\nName=\"Reader\"\r\n");
        project.close();

        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        host.setProcessEnvironment(env);
        host.setProcessChannelMode(QProcess::ForwardedChannels);
        host.start(QStringLiteral(DEVHOST_PROGRAM), {project.fileName()});
        QVERIFY(host.waitForStarted(zandle::testing::waitBoundMs));

        const AccessibleTree tree;
        QVERIFY(tree.isValid());
        const QString window = QStringLiteral("Reader - devhost [design]");
        const QString control = QStringLiteral("Code of Greeting");
        // Compared with the module as written, the Attribute line is gone and each CR LF has
        // become a single LF.
        const QString expected =
            QStringLiteral("Sub Main()\n    MsgBox \"Gr\u00fc\u00df dich\" ' hi\n"
                           "End Sub\n");
        std::optional<QString> text;
        const bool read = QTest::qWaitFor(
            [&] {
                // An empty optional compares unequal to the string, so a window that is not up yet
                // just means another try.
                text = tree.text(window, control);
                return text == expected;
            },
            zandle::testing::waitBoundMs);
        // QVERIFY2 returns from the test when it fails, so the host is stopped first.
        host.kill();
        host.waitForFinished();
        QVERIFY2(read, qPrintable(text.value_or(QStringLiteral("(no such control)"))));
    }
};

QTEST_GUILESS_MAIN(AccessibleTest)
#include "accessible_test.moc"
