// Whole flow: cmdSubPrint on a private CUPS scheduler whose default queue
// refuses jobs or is stopped, and on a scheduler that takes connections and
// never answers. The add-in answers the bus within 100 ms all along, and
// each print ends in its error report.
#include "privatecups.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>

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

class PrintFaultsFlow : public PrivateCupsFlow
{
protected:
    // The add-in's short bound comes from the bus's activation environment
    // as the scheduler's socket does.
    static void SetUpTestSuite()
    {
        startFlow({{QStringLiteral("ZANDLE_PRINT_BOUND_MS"), QString::number(printBoundMs)}});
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
