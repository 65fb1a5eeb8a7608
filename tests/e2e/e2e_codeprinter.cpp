// Whole flow: cmdSubPrint prints the host's code window on the default
// printer of a private CUPS scheduler that the test starts and stops itself;
// its queue writes what it is sent to a PDF file, read back with poppler.
#include "toolboxflow.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QApplication>

namespace {

using namespace zandle::testing;

// Prints numbered lines of code through the toolbox and checks the pages of the resulting PDF, or
// the message box when nothing can be printed. CodePrinterFlow shares one scheduler directory and
// one ToolboxFlow among its tests. A printing test gives the queue a new output file, fills the
// code window, clicks the button, waits in printed() and then reads the file with pageCount() and
// pagesOf(). The scheduler has to be running and known to the bus before the ToolboxFlow is made.
const QString queue = QStringLiteral("zandle_pdf");

// Runs a program to its end, 30 s at most; its output, or none on failure.
std::optional<QString> run(const QString &program, const QStringList &arguments)
{
    // Failing to start, running out of time, crashing and a non-zero exit code all give nullopt. A
    // program that is still running is killed when the QProcess is destroyed on return.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(waitBoundMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

class CodePrinterFlow : public ::testing::Test
{
protected:
    // The order matters: scheduler, then bus environment, then ToolboxFlow. A process gets its
    // environment when it starts, so an add-in started before the update would not learn of the
    // private socket.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(AccessibleTree::switchOn()) << "no accessibility bus";
        cups = new QTemporaryDir(QDir::tempPath() + QLatin1String("/zandle-cups-XXXXXX"));
        ASSERT_TRUE(cups->isValid());
        ASSERT_TRUE(cupsCommand({QStringLiteral("start")})) << "the private cupsd did not start";
        // The add-in is started by the bus: it gets the scheduler's socket
        // from the bus's activation environment.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusMessage update = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        // The bus expects a map of strings to strings. Qt can send this QMap only because its type
        // was registered above.
        update << QVariant::fromValue(QMap<QString, QString>{
            {QStringLiteral("CUPS_SERVER"), cups->filePath(QStringLiteral("cups.sock"))}});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(update);
        // An error reply stops the suite here, before an add-in could start without the private
        // scheduler's address.
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        flow = new ToolboxFlow;
    }
    // The flow goes before the scheduler it prints to, and the directory last, since cupsCommand()
    // still needs its path for the stop. The test for null covers a set-up that ended before the
    // directory was made.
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

    static bool cupsCommand(QStringList arguments)
    {
        // The directory goes in as the second argument, after the command word: {"queue", name,
        // file} becomes {"queue", directory, name, file}. The list must therefore hold at least
        // the command word.
        arguments.insert(1, cups->path());
        return run(QStringLiteral(ZANDLE_PRIVATE_CUPS), arguments).has_value();
    }

    // A fresh output file for the default queue.
    static QString newQueue(const QString &name)
    {
        // A name of its own for each test keeps printed() from taking the output of an earlier
        // test for the new one.
        const QString output = cups->filePath(name + QLatin1String(".pdf"));
        EXPECT_TRUE(cupsCommand({QStringLiteral("queue"), queue, output}));
        return output;
    }

    // The code window holds the text and has the focus in the host.
    static void setCode(const QString &code)
    {
        flow->session().setCodeText(code);
        flow->session().setSelection(0, 0);
        flow->session().activateCodePane();
    }

    // Waits until the queue has written the file and holds no job.
    static bool printed(const QString &pdf)
    {
        // The order matters: a file with some bytes may still be growing, so the queue is asked to
        // be idle only after the first bytes are there. Asking first could find it idle before the
        // job arrived. A file that does not exist counts as size 0.
        return waitUntil([&] { return QFileInfo(pdf).size() > 0; },
                         std::chrono::milliseconds(waitBoundMs)) &&
               cupsCommand({QStringLiteral("idle")});
    }

    static int pageCount(const QString &pdf)
    {
        static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto info = run(QStringLiteral("pdfinfo"), {pdf});
        const auto match = pages.match(info.value_or(QString()));
        // -1 stands for no answer, whether pdfinfo failed or printed no page line, and can equal
        // no expected count.
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    static QStringList pagesOf(const QString &pdf)
    {
        // pdftotext ends a page with a form feed, so splitting one page gives two entries, the
        // last one empty. Callers read by index and do not count entries; value() gives an empty
        // string past the end.
        return run(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .value_or(QString())
            .split(QLatin1Char('\f'));
    }

    static QString numberedCode(int lines)
    {
        QString code;
        for (int i = 1; i <= lines; ++i)
            code += QStringLiteral("Debug.Print \"line %1\"\r\n").arg(i);
        return code;
    }

    static inline QTemporaryDir *cups = nullptr;
    static inline ToolboxFlow *flow = nullptr;
};

TEST_F(CodePrinterFlow, FiftyFiveLinesPrintOnOnePageUnderTheBanner)
{
    const QString pdf = newQueue(QStringLiteral("fifty-five"));
    setCode(numberedCode(55));
    ASSERT_TRUE(flow->click("cmdSubPrint"));
    ASSERT_TRUE(printed(pdf)) << "the queue wrote nothing";
    EXPECT_EQ(pageCount(pdf), 1);
    const QString page = pagesOf(pdf).value(0);
    EXPECT_TRUE(page.contains(QStringLiteral("'") + QString(59, QLatin1Char('+'))))
        << page.toStdString();
    // pdftotext gives a run of blanks back as it sees fit.
    EXPECT_TRUE(
        page.contains(QRegularExpression(QStringLiteral("'\\+{4}\\s+Printed by The Zandle on "))));
    EXPECT_TRUE(page.contains(QLatin1String("Debug.Print \"line 1\"")));
    EXPECT_TRUE(page.contains(QLatin1String("Debug.Print \"line 55\"")));
    // Nothing was pasted into the code window.
    EXPECT_EQ(flow->session().codeText(), numberedCode(55));
}

TEST_F(CodePrinterFlow, TheFiftySixthLineIsOnTheSecondPage)
{
    const QString pdf = newQueue(QStringLiteral("fifty-six"));
    setCode(numberedCode(56));
    ASSERT_TRUE(flow->click("cmdSubPrint"));
    ASSERT_TRUE(printed(pdf)) << "the queue wrote nothing";
    // With 55 lines to a page, the 56th is the smallest input that needs a second one. The test
    // above holds the other side of that limit.
    ASSERT_EQ(pageCount(pdf), 2);
    const QStringList pages = pagesOf(pdf);
    EXPECT_TRUE(pages.value(0).contains(QLatin1String("\"line 55\"")));
    EXPECT_FALSE(pages.value(0).contains(QLatin1String("\"line 56\"")));
    EXPECT_TRUE(pages.value(1).contains(QLatin1String("\"line 56\"")))
        << pages.value(1).toStdString();
    EXPECT_FALSE(pages.value(1).contains(QLatin1String("Printed by")));
}

TEST_F(CodePrinterFlow, AnEmptyCodeWindowSaysSoAndSendsNoJob)
{
    const QString pdf = newQueue(QStringLiteral("empty"));
    setCode(QString());
    ASSERT_TRUE(flow->click("cmdSubPrint"));
    const QStringList box = flow->waitForBox();
    EXPECT_TRUE(box.contains(QStringLiteral("No text available to print.")))
        << box.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(flow->answerBox("~"));
    // Asked before the file is looked at, so that a job sent by mistake would have had time to
    // write its output. A file that exists but is empty still passes.
    EXPECT_TRUE(cupsCommand({QStringLiteral("idle")}));
    EXPECT_FALSE(QFileInfo::exists(pdf) && QFileInfo(pdf).size() > 0);
}

TEST_F(CodePrinterFlow, WithoutADefaultQueueTheReportNamesTheProblem)
{
    // The queue is made first so that there is one to remove, even when this test runs alone. The
    // next newQueue() call sets it up again for other tests.
    newQueue(QStringLiteral("removed"));
    ASSERT_TRUE(cupsCommand({QStringLiteral("remove"), queue}));
    setCode(numberedCode(3));
    ASSERT_TRUE(flow->click("cmdSubPrint"));
    const QStringList box = flow->waitForBox();
    const QString text = box.join(QLatin1Char('|'));
    EXPECT_TRUE(
        text.contains(QLatin1String("Error 482 Printer error: there is no default printer")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(" ocurred in the cmdSubPrint event")));
    // Abort: the button before the default Retry.
    EXPECT_TRUE(flow->answerBox("+{TAB} "));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
