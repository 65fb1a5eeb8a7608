// Whole flow: cmdSubPrint on a private CUPS scheduler whose default queue
// refuses jobs or is stopped, and on a scheduler that takes connections and
// never answers. The add-in answers the bus within 100 ms all along, and
// each print ends in its error report.
#include "toolboxflow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

using namespace zandle::testing;
using namespace std::chrono_literals;

const QString queue = QStringLiteral("zandle_pdf");
// The add-in's print bound in these tests, and how it reads in the report.
constexpr int printBoundMs = 4000;
const QString boundText = QStringLiteral("4 seconds");

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(waitBoundMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

class PrintFaultsFlow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(AccessibleTree::switchOn()) << "no accessibility bus";
        cups = new QTemporaryDir(QDir::tempPath() + QLatin1String("/zandle-cups-XXXXXX"));
        ASSERT_TRUE(cups->isValid());
        ASSERT_TRUE(cupsCommand({QStringLiteral("start")})) << "the private cupsd did not start";
        // The add-in is started by the bus: the scheduler's socket and the
        // short bound come from the bus's activation environment.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusMessage update = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        update << QVariant::fromValue(QMap<QString, QString>{
            {QStringLiteral("CUPS_SERVER"), socketPath()},
            {QStringLiteral("ZANDLE_PRINT_BOUND_MS"), QString::number(printBoundMs)}});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(update);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        flow = new ToolboxFlow;
    }
    static void TearDownTestSuite()
    {
        delete flow;
        flow = nullptr;
        if (cups)
            cupsCommand({QStringLiteral("stop")});
        delete cups;
        cups = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(flow->ready()) << "no host with an open toolbox";
        ASSERT_TRUE(cupsCommand(
            {QStringLiteral("queue"), queue, cups->filePath(QStringLiteral("out.pdf"))}));
        flow->session().setCodeText(QStringLiteral("Sub Main()\r\n    Beep\r\nEnd Sub\r\n"));
        flow->session().setSelection(0, 0);
        flow->session().activateCodePane();
    }
    void TearDown() override
    {
        cupsCommand({QStringLiteral("cancel")});
        cupsCommand({QStringLiteral("remove"), queue});
    }

    static QString socketPath() { return cups->filePath(QStringLiteral("cups.sock")); }
    static bool cupsCommand(QStringList arguments)
    {
        arguments.insert(1, cups->path());
        return run(QStringLiteral(ZANDLE_PRIVATE_CUPS), arguments);
    }

    // One call on the add-in's object, answered by its event loop; how long
    // the answer took, or none when it did not come.
    static std::optional<std::chrono::milliseconds> ping()
    {
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("TheZandle.Connector"), QStringLiteral("/CONNECTOR"),
            QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        QElapsedTimer took;
        took.start();
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return std::nullopt;
        return std::chrono::milliseconds(took.elapsed());
    }

    // Clicks cmdSubPrint and pings the add-in until the report shows; the
    // slowest answer, and the report's text.
    struct Outcome
    {
        std::chrono::milliseconds slowest{0};
        int pings = 0;
        QString report;
    };
    static Outcome printAndPing()
    {
        Outcome outcome;
        EXPECT_TRUE(ping().has_value()) << "the add-in does not answer before the print";
        EXPECT_TRUE(flow->click("cmdSubPrint"));
        const bool shown = waitUntil(
            [&] {
                const auto answered = ping();
                ++outcome.pings;
                outcome.slowest = std::max(outcome.slowest, answered.value_or(10000ms));
                return ToolboxFlow::boxShown();
            },
            flowBound());
        EXPECT_TRUE(shown) << "no report";
        outcome.report = flow->waitForBox().join(QLatin1Char('|'));
        RecordProperty("slowestAnswerMs", static_cast<int>(outcome.slowest.count()));
        RecordProperty("answers", outcome.pings);
        return outcome;
    }
    static void expectReport(const Outcome &outcome, const QString &description)
    {
        EXPECT_TRUE(outcome.report.contains(QStringLiteral("Error 482 ") + description))
            << outcome.report.toStdString();
        EXPECT_TRUE(outcome.report.contains(QLatin1String(" ocurred in the cmdSubPrint event")));
        EXPECT_LT(outcome.slowest, 100ms) << outcome.pings << " pings";
        // Abort: the button before the default Retry.
        EXPECT_TRUE(flow->answerBox("+{TAB} "));
    }

    static inline QTemporaryDir *cups = nullptr;
    static inline ToolboxFlow *flow = nullptr;
};

TEST_F(PrintFaultsFlow, AQueueThatRefusesJobsIsReportedWithItsReason)
{
    ASSERT_TRUE(cupsCommand({QStringLiteral("refuse"), queue, QStringLiteral("Toner low")}));
    expectReport(printAndPing(),
                 QStringLiteral("Printer error: the printer refused the job: Destination "
                                "\"zandle_pdf\" is not accepting jobs.; Toner low"));
}

TEST_F(PrintFaultsFlow, AStoppedQueueIsReportedWithItsReason)
{
    ASSERT_TRUE(cupsCommand({QStringLiteral("pause"), queue, QStringLiteral("Paper jam")}));
    const Outcome outcome = printAndPing();
    // The scheduler's keywords come before the reason it was given.
    EXPECT_TRUE(outcome.report.contains(QLatin1String("Paper jam")))
        << outcome.report.toStdString();
    expectReport(outcome, QStringLiteral("Printer error: the printer holds the job: "));
}

// The scheduler's socket is taken over by a listener that never accepts:
// connections are made and requests written, and nothing ever answers.
TEST_F(PrintFaultsFlow, ASchedulerThatNeverAnswersIsGivenUpAfterTheBound)
{
    ASSERT_TRUE(cupsCommand({QStringLiteral("stop")}));
    QFile::remove(socketPath());
    const QByteArray path = QFile::encodeName(socketPath());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 64), 0);

    // The scheduler comes back for the tests after this one, whatever fails.
    struct Restart
    {
        int listener;
        ~Restart()
        {
            ::close(listener);
            QFile::remove(socketPath());
            EXPECT_TRUE(cupsCommand({QStringLiteral("start")})) << "the cupsd did not restart";
        }
    } restart{listener};

    QElapsedTimer took;
    took.start();
    const Outcome outcome = printAndPing();
    const auto elapsed = std::chrono::milliseconds(took.elapsed());

    expectReport(outcome,
                 QStringLiteral("Printer error: the printer did not answer within ") + boundText);
    EXPECT_GE(elapsed, std::chrono::milliseconds(printBoundMs));
    EXPECT_LT(elapsed, std::chrono::milliseconds(printBoundMs) + 10s);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
