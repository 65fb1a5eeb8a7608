// What the whole flows of the code printer share: a private CUPS scheduler
// that the test starts and stops itself, in a folder of its own, and a host
// with the toolbox whose add-in, started by the bus, prints on it.
#pragma once

#include "toolboxflow.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace zandle::testing {

// Runs a program to its end, 30 s at most; its output, or none on failure.
inline std::optional<QString> runToEnd(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(waitBoundMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A GoogleTest fixture whose tests share the scheduler and the host.
class PrivateCupsFlow : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { startFlow({}); }
    static void TearDownTestSuite()
    {
        delete flow;
        flow = nullptr;
        if (cups)
            cupsCommand({QStringLiteral("stop")});
        delete cups;
        cups = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(flow->ready()) << "no host with an open toolbox"; }

    // The scheduler started, and the add-in given its socket and the other
    // variables of the environment; then the host and the toolbox.
    static void startFlow(QMap<QString, QString> environment)
    {
        ASSERT_TRUE(AccessibleTree::switchOn()) << "no accessibility bus";
        cups = new QTemporaryDir(QDir::tempPath() + QLatin1String("/zandle-cups-XXXXXX"));
        ASSERT_TRUE(cups->isValid());
        ASSERT_TRUE(cupsCommand({QStringLiteral("start")})) << "the private cupsd did not start";
        // The add-in is started by the bus: what it is given comes from the
        // bus's activation environment.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusMessage update = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        environment.insert(QStringLiteral("CUPS_SERVER"), socketPath());
        update << QVariant::fromValue(environment);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(update);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        flow = new ToolboxFlow;
    }

    static QString socketPath() { return cups->filePath(QStringLiteral("cups.sock")); }

    // One order to the scheduler's script (start, stop, queue, idle, ...).
    static bool cupsCommand(QStringList arguments)
    {
        arguments.insert(1, cups->path());
        return runToEnd(QStringLiteral(ZANDLE_PRIVATE_CUPS), arguments).has_value();
    }

    static inline QTemporaryDir *cups = nullptr;
    static inline ToolboxFlow *flow = nullptr;
};

} // namespace zandle::testing
