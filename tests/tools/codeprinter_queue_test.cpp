// The code printer's handler on the default queue of a private CUPS
// scheduler, and on a scheduler that takes connections and never answers:
// every case ends in its message while the event loop keeps turning.
#include "tools/codeprinter/codeprinter.h"

#include "core/vberror.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"
#include "support/tempfolder.h"
#include "support/waitbound.h"
#include "platform/eventwait.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using namespace zandle;
using namespace std::chrono_literals;

const QString hostTitle = QStringLiteral("Project1 - Development Host");
const QString queue = QStringLiteral("zandle_pdf");
const QString code = QStringLiteral("Sub Main()\r\n    MsgBox \"Hi\"\r\nEnd Sub\r\n");
// What the tests let a print wait on the scheduler in all.
constexpr auto testBound = 2s;

// The error report as the user reads it, with a hook that runs while it is
// shown.
class ReportingUi : public zandle::testing::ScriptedUi
{
public:
    ReportAnswer reportError(const VbError &error, const QString &placeText) override
    {
        texts.push_back(QString::fromStdString(reportText(error, placeText.toStdString())));
        // The report is a window of its own in the program, with its loop.
        if (whileShown)
            whileShown();
        if (shown)
            shown();
        return ScriptedUi::reportError(error, placeText);
    }

    std::vector<QString> texts;
    std::function<void()> whileShown;
    std::function<void()> shown;
};

bool runScript(QStringList arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZANDLE_PRIVATE_CUPS), arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Points libcups at the socket for the life of the object.
class SchedulerAt
{
public:
    explicit SchedulerAt(const std::string &socket)
    {
        if (const char *old = std::getenv("CUPS_SERVER"))
            m_old = old;
        ::setenv("CUPS_SERVER", socket.c_str(), 1);
    }
    ~SchedulerAt()
    {
        if (m_old)
            ::setenv("CUPS_SERVER", m_old->c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
    }
    SchedulerAt(const SchedulerAt &) = delete;
    SchedulerAt &operator=(const SchedulerAt &) = delete;

private:
    std::optional<std::string> m_old;
};

class CodePrinterOnAQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = desktop.add({.title = hostTitle, .text = code, .selection = code});
    }

    // Clicks cmdSubPrint with the test's bound; the longest time the event
    // loop went without turning meanwhile, and how long the click took.
    struct Timing
    {
        std::chrono::milliseconds longestStill{0};
        std::chrono::milliseconds took{0};
    };
    Timing click()
    {
        tools::CodePrinter printer(context);
        printer.setPrintBound(testBound);
        QElapsedTimer sinceTurn;
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout,
                         [&] { longest = std::max(longest, sinceTurn.restart()); });
        QElapsedTimer took;
        took.start();
        sinceTurn.start();
        // What the test does while the report is shown is not the printer's.
        ui.shown = [&] { sinceTurn.restart(); };
        tick.start();
        printer.click();
        tick.stop();
        ui.shown = nullptr;
        longest = std::max(longest, sinceTurn.elapsed());
        RecordProperty("longestStillMs", static_cast<int>(longest));
        return {std::chrono::milliseconds(longest), std::chrono::milliseconds(took.elapsed())};
    }

    zandle::testing::FakeDesktop desktop;
    host::CodeInsertion insertion{desktop, [] { return hostTitle; }};
    shell::Settings settings;
    zandle::testing::CountingToolbox toolbox;
    ReportingUi ui;
    shell::ToolContext context{insertion, settings, toolbox, ui};
    platform::WindowId host = 0;
};

// A scheduler of the test's own with one default queue that writes to a
// PDF file.
class CodePrinterOnAPrivateQueue : public CodePrinterOnAQueue
{
protected:
    static void SetUpTestSuite()
    {
        // The program has its fonts loaded long before anything is printed;
        // a test program loads them with the first page it draws.
        {
            zandle::testing::TempFolder warm;
            QPdfWriter writer(QString::fromStdString((warm.path() / "warm.pdf").string()));
            QPainter painter(&writer);
            painter.drawText(QPoint(0, 100), QStringLiteral("Debug.Print"));
        }
        folder = new zandle::testing::TempFolder;
        started = cups({QStringLiteral("start")});
    }
    static void TearDownTestSuite()
    {
        cups({QStringLiteral("stop")});
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(started) << "the private cupsd did not start";
        CodePrinterOnAQueue::SetUp();
        static int made = 0;
        pdf = path(QStringLiteral("out%1.pdf").arg(++made));
        ASSERT_TRUE(cups({QStringLiteral("queue"), queue, pdf}));
    }
    // Each test has a queue of its own: no job or setting of one is left for
    // the next.
    void TearDown() override
    {
        cups({QStringLiteral("cancel")});
        cups({QStringLiteral("remove"), queue});
    }

    static QString path(const QString &name)
    {
        return QString::fromStdString((folder->path() / name.toStdString()).string());
    }
    static bool cups(QStringList arguments)
    {
        arguments.insert(1, QString::fromStdString(folder->path().string()));
        return runScript(arguments);
    }
    bool written() const { return QFileInfo(pdf).size() > 0; }
    // The click ends once the queue has taken the job: the file comes after.
    bool printed() const
    {
        return platform::waitFor([this] { return written(); },
                                 std::chrono::milliseconds(zandle::testing::waitBoundMs));
    }

    static inline zandle::testing::TempFolder *folder = nullptr;
    static inline bool started = false;
    SchedulerAt scheduler{(folder->path() / "cups.sock").string()};
    QString pdf;
};

TEST_F(CodePrinterOnAPrivateQueue, APrintedJobEndsWithoutAWordAndTheLoopKeepsTurning)
{
    const Timing timing = click();
    EXPECT_TRUE(ui.texts.empty()) << ui.texts.front().toStdString();
    EXPECT_TRUE(printed());
    EXPECT_LT(timing.longestStill, 100ms);
    EXPECT_EQ(ui.normalPointers, 1);
}

struct QueueFault
{
    const char *name;
    QStringList setUp; // the script's command, the queue's name put second
    QString report;    // what the report says, after "Error 482 Printer error: "
    QString reason;    // the scheduler's own words in it
};

class CodePrinterOnAFaultyQueue : public CodePrinterOnAPrivateQueue,
                                  public ::testing::WithParamInterface<QueueFault>
{
};

TEST_P(CodePrinterOnAFaultyQueue, IsReportedWithTheSchedulersReasonAndTheLoopKeepsTurning)
{
    QStringList command = GetParam().setUp;
    command.insert(1, queue);
    ASSERT_TRUE(cups(command));
    const Timing timing = click();
    ASSERT_EQ(ui.texts.size(), 1u);
    const QString &text = ui.texts.front();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error 482 Printer error: ") + GetParam().report))
        << text.toStdString();
    EXPECT_TRUE(text.contains(GetParam().reason)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n ocurred in the cmdSubPrint event")));
    EXPECT_FALSE(written());
    EXPECT_LT(timing.longestStill, 100ms);
    // The scheduler's answer ends it, not the bound.
    EXPECT_LT(timing.took, testBound);
    EXPECT_EQ(ui.normalPointers, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CodePrinterOnAFaultyQueue,
    ::testing::Values(QueueFault{"Refusing",
                                 {QStringLiteral("refuse"), QStringLiteral("Refused for the test")},
                                 QStringLiteral("the printer refused the job: "),
                                 QStringLiteral("not accepting jobs")},
                      QueueFault{"Stopped",
                                 {QStringLiteral("pause"), QStringLiteral("Stopped for the test")},
                                 QStringLiteral("the printer holds the job: "),
                                 QStringLiteral("Stopped for the test")},
                      QueueFault{"Holding",
                                 {QStringLiteral("hold")},
                                 QStringLiteral("the printer holds the job: "),
                                 QStringLiteral("job-hold-until-specified")}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(CodePrinterOnAPrivateQueue, ADeviceThatCannotBeWrittenStopsTheJobAndSaysSo)
{
    ASSERT_TRUE(cups({QStringLiteral("broken"), QStringLiteral("zandle_broken")}));
    const Timing timing = click();
    ASSERT_EQ(ui.texts.size(), 1u);
    EXPECT_TRUE(ui.texts.front().startsWith(
        QStringLiteral("Error 482 Printer error: the printer holds the job")))
        << ui.texts.front().toStdString();
    EXPECT_LT(timing.longestStill, 100ms);
    EXPECT_TRUE(cups({QStringLiteral("cancel")}));
    EXPECT_TRUE(cups({QStringLiteral("remove"), QStringLiteral("zandle_broken")}));
}

TEST_F(CodePrinterOnAPrivateQueue, AJobCancelledWhileTheReportIsShownIsLost)
{
    ASSERT_TRUE(cups({QStringLiteral("pause"), queue, QStringLiteral("Out of paper")}));
    ui.reportAnswers = {ReportAnswer::Retry};
    ui.whileShown = [this] {
        if (ui.texts.size() == 1) {
            ASSERT_TRUE(cups({QStringLiteral("cancel")}));
        }
    };
    const Timing timing = click();
    ASSERT_EQ(ui.texts.size(), 2u);
    EXPECT_TRUE(ui.texts[1].startsWith(
        QStringLiteral("Error 482 Printer error: the printer lost the job (cancelled)")))
        << ui.texts[1].toStdString();
    EXPECT_LT(timing.longestStill, 100ms);
    EXPECT_TRUE(cups({QStringLiteral("resume"), queue}));
}

TEST_F(CodePrinterOnAPrivateQueue, RetryOnAStoppedQueueFollowsTheSameJobUntilItIsPrinted)
{
    ASSERT_TRUE(cups({QStringLiteral("pause"), queue, QStringLiteral("Out of paper")}));
    ui.reportAnswers = {ReportAnswer::Retry};
    ui.whileShown = [this] { ASSERT_TRUE(cups({QStringLiteral("resume"), queue})); };
    const Timing timing = click();
    ASSERT_EQ(ui.texts.size(), 1u);
    EXPECT_TRUE(ui.texts.front().contains(QLatin1String("Out of paper")));
    EXPECT_TRUE(printed());
    EXPECT_LT(timing.longestStill, 100ms);
    // One job: what was printed is the one document, not two.
    EXPECT_TRUE(cups({QStringLiteral("idle")}));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

TEST_F(CodePrinterOnAPrivateQueue, WithoutADefaultQueueTheReportSaysSoAtOnce)
{
    ASSERT_TRUE(cups({QStringLiteral("remove"), queue}));
    const Timing timing = click();
    ASSERT_EQ(ui.texts.size(), 1u);
    EXPECT_EQ(ui.texts.front(), QStringLiteral("Error 482 Printer error: there is no default "
                                               "printer\n ocurred in the cmdSubPrint event"));
    EXPECT_LT(timing.took, testBound);
}

// A scheduler that takes the connection and then neither reads nor answers:
// a listening socket that nobody accepts on.
TEST_F(CodePrinterOnAQueue, ASchedulerThatNeverAnswersIsGivenUpAfterTheBound)
{
    zandle::testing::TempFolder folder;
    const std::string socketPath = (folder.path() / "silent.sock").string();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 16), 0);
    SchedulerAt scheduler(socketPath);

    const Timing timing = click();
    ::close(listener);
    ASSERT_EQ(ui.texts.size(), 1u);
    EXPECT_EQ(ui.texts.front(), QStringLiteral("Error 482 Printer error: the printer did not "
                                               "answer within 2 seconds\n ocurred in the "
                                               "cmdSubPrint event"));
    EXPECT_LT(timing.longestStill, 100ms);
    EXPECT_GE(timing.took, testBound);
    EXPECT_LT(timing.took, testBound + 3s);
    EXPECT_EQ(ui.normalPointers, 1);
}

} // namespace
