// Whole flow: cmdSubPrint prints the host's code window on the default
// printer of a private CUPS scheduler that the test starts and stops itself;
// its queue writes what it is sent to a PDF file, read back with poppler.
#include "privatecups.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <QApplication>

namespace {

using namespace zandle::testing;

// Prints numbered lines of code through the toolbox and checks the pages of the resulting PDF, or
// the message box when nothing can be printed. CodePrinterFlow shares one scheduler directory and
// one ToolboxFlow among its tests. A printing test gives the queue a new output file, fills the
// code window, clicks the button, waits in printed() and then reads the file with pageCount() and
// pagesOf(). The scheduler has to be running and known to the bus before the ToolboxFlow is made.
const QString queue = QStringLiteral("zandle_pdf");

class CodePrinterFlow : public PrivateCupsFlow
{
protected:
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
        const auto info = runToEnd(QStringLiteral("pdfinfo"), {pdf});
        const auto match = pages.match(info.value_or(QString()));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    static QStringList pagesOf(const QString &pdf)
    {
        return runToEnd(QStringLiteral("pdftotext"),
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
