// The code printer's handler against the fake desktop, printing to PDF files
// that are read back with poppler's tools.
#include "tools/codeprinter/codeprinter.h"

#include "core/vberror.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

namespace {

using namespace zandle;
using zandle::testing::FakeDesktop;

// Drives the code printer's click against a fake desktop while a real QPrinter writes a PDF file,
// then checks both what was recorded and what was printed. The fixture supplies the host window
// and a printer factory that can be told to fail. A test sets the code or the failures first,
// clicks, and then looks at the keys sent, the boxes, notices and reports, and the PDF's pages.
// The PDF checks need pdfinfo and pdftotext on the path.
const QString hostTitle = QStringLiteral("Project1 - Development Host");
const QString place = QStringLiteral(" ocurred in the cmdSubPrint event");

// What a poppler tool prints for the PDF file.
QString poppler(const QString &tool, const QString &pdf)
{
    QStringList arguments{pdf};
    // pdftotext writes a text file beside the PDF unless its output is named "-"; pdfinfo prints
    // to standard output by itself.
    if (tool == QLatin1String("pdftotext"))
        arguments << QStringLiteral("-");
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Gives -1 when there is no Pages line, as when the file is missing or the tool did not start, so
// a failed run cannot pass for a page count.
int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto match = pages.match(poppler(QStringLiteral("pdfinfo"), pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Every line ends in CR LF, so the count of lines is the count of printed items: 55 lines and the
// banner make the 56 items of a full first page.
QString numberedCode(int lines)
{
    QString code;
    for (int i = 1; i <= lines; ++i)
        code += QStringLiteral("Debug.Print \"line %1\"\r\n").arg(i);
    return code;
}

class CodePrinterHandler : public ::testing::Test, protected zandle::testing::FakeToolContext
{
protected:
    void SetUp() override
    {
        // The caption source and the fake window carry the same title. The test without a host
        // window hides this window and leaves the caption as it is.
        caption = [] { return hostTitle; };
        host = desktop.add({.title = hostTitle, .text = {}, .selection = {}});
    }

    // The code window holds the text; Ctrl+Shift+End selects all of it.
    void setCode(const QString &code)
    {
        desktop.window(host).text = code;
        desktop.window(host).selection = code;
    }

    // Builds a new CodePrinter for each click, but the desktop, toolbox and ui records go on
    // growing, so counts after a second click cover both.
    void click()
    {
        tools::CodePrinter(context, [this]() -> std::unique_ptr<QPrinter> {
            // Counted before the failure is thrown, so refused asks count too: one failure
            // followed by a retry gives 2.
            ++printersAsked;
            if (printerFailures > 0) {
                --printerFailures;
                throw VbError(err::printerError, "Printer error: there is no default printer");
            }
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            // The same file for each click in a test; a second print replaces the first.
            printer->setOutputFileName(pdf());
            return printer;
        }).click();
    }

    QString pdf() const { return QString::fromStdString((folder / "out.pdf").string()); }
    QString printedText() const { return poppler(QStringLiteral("pdftotext"), pdf()); }

    // GoogleTest makes a new fixture for each test, so the folder starts empty and a PDF found in
    // it was printed by the test itself.
    zandle::testing::TempFolder folder;
    platform::WindowId host = 0;
    int printersAsked = 0;
    int printerFailures = 0;
};

TEST_F(CodePrinterHandler, CopiesTheWholeTextAndPrintsItUnderTheBanner)
{
    setCode(QStringLiteral("Sub Main()\r\n    MsgBox \"Hi\"\r\nEnd Sub"));
    click();
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_EQ(toolbox.clipButtonsDisabled, 1);
    EXPECT_EQ(ui.normalPointers, 1);
    ASSERT_EQ(desktop.sent().size(), 3u);
    // The order matters: the caret goes to the top first, so that Ctrl+Shift+End takes in the
    // whole text before Alt with E and C copies it.
    EXPECT_EQ(desktop.sent()[0].events, keys::parse("^{HOME}"));
    EXPECT_EQ(desktop.sent()[1].events, keys::parse("^(+{END})"));
    EXPECT_EQ(desktop.sent()[2].events, keys::parse("%(EC)"));
    ASSERT_EQ(pageCount(pdf()), 1);
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("'") + QString(59, QLatin1Char('+'))))
        << text.toStdString();
    // pdftotext gives a run of blanks back as it sees fit.
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("'\\+{4}\\s+Printed by The Zandle on "))));
    EXPECT_TRUE(text.contains(QLatin1String("MsgBox \"Hi\"")));
    EXPECT_TRUE(text.contains(QLatin1String("End Sub")));
    // The code window is left as it was.
    EXPECT_EQ(desktop.window(host).text,
              QStringLiteral("Sub Main()\r\n    MsgBox \"Hi\"\r\nEnd Sub"));
}

TEST_F(CodePrinterHandler, FiftyFiveLinesFillOnePageAndTheFiftySixthGoesOnTheSecond)
{
    setCode(numberedCode(55));
    click();
    EXPECT_EQ(pageCount(pdf()), 1);
    EXPECT_TRUE(printedText().contains(QLatin1String("line 55")));

    setCode(numberedCode(56));
    click();
    ASSERT_EQ(pageCount(pdf()), 2);
    // pdftotext puts a form feed after each page, so two pages split into three parts with the
    // last one empty; hence at least 2, not exactly 2.
    const QStringList pages = printedText().split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    // The quotes are part of the printed code and make the match take the whole string, number and
    // all.
    EXPECT_TRUE(pages[0].contains(QLatin1String("\"line 55\""))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QLatin1String("\"line 56\"")));
    EXPECT_TRUE(pages[1].contains(QLatin1String("\"line 56\""))) << pages[1].toStdString();
    EXPECT_FALSE(pages[1].contains(QLatin1String("Printed by")));
}

TEST_F(CodePrinterHandler, AnEmptyCodeWindowSaysSoAndPrintsNothing)
{
    setCode({});
    click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, QStringLiteral("No text available to print."));
    EXPECT_EQ(ui.boxes[0].style, 48);
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("The Zandle says..."));
    // The text is checked before a printer is asked for, so no printer is needed to get this
    // message.
    EXPECT_EQ(printersAsked, 0);
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_EQ(ui.normalPointers, 1);
}

TEST_F(CodePrinterHandler, WithoutTheHostWindowTheNoticeSaysNoOpenCodeWindow)
{
    // The window stays in the fake desktop but is no longer shown. The handler must notice before
    // it sends any keys, since they would go to some other window.
    desktop.window(host).mapped = false;
    click();
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], QStringLiteral("No open code window."));
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_TRUE(desktop.sent().empty());
    EXPECT_EQ(printersAsked, 0);
}

TEST_F(CodePrinterHandler, NoDefaultPrinterIsReportedAndRetryPrintsOnceThereIsOne)
{
    setCode(numberedCode(3));
    // The first ask throws and the second gives a printer. Retry must go back to the printer step
    // alone, not to the copying, which is why the keys sent stay at three.
    printerFailures = 1;
    ui.reportAnswers = {ReportAnswer::Retry};
    click();
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].number, err::printerError);
    EXPECT_EQ(ui.reports[0].placeText, place);
    EXPECT_EQ(printersAsked, 2);
    EXPECT_EQ(pageCount(pdf()), 1);
    // The code was copied once.
    EXPECT_EQ(desktop.sent().size(), 3u);
}

TEST_F(CodePrinterHandler, AbortAfterNoDefaultPrinterPrintsNothing)
{
    setCode(numberedCode(3));
    printerFailures = 1;
    // ScriptedUi also answers Abort when its script is used up; it is spelled out here because the
    // answer is the point of the test.
    ui.reportAnswers = {ReportAnswer::Abort};
    click();
    EXPECT_EQ(ui.reports.size(), 1u);
    EXPECT_FALSE(QFile::exists(pdf()));
    // The pointer must be set back on the way out after an error as well.
    EXPECT_EQ(ui.normalPointers, 1);
}

TEST_F(CodePrinterHandler, ThePrinterOfTheSystemIsNeverAPdfFileOfNoName)
{
    // Whatever this machine has, the default printer is either a real queue
    // or error 482 that names the problem.
    try {
        // Without a default printer QPrinter falls back to PDF output with no printer name, so the
        // native format together with a name shows a real queue. Which branch runs depends on the
        // machine, and both must hold.
        const auto printer = tools::CodePrinter::defaultPrinter();
        EXPECT_EQ(printer->outputFormat(), QPrinter::NativeFormat);
        EXPECT_FALSE(printer->printerName().isEmpty());
    } catch (const VbError &error) {
        EXPECT_EQ(error.number(), err::printerError);
        EXPECT_NE(error.description().find("no default printer"), std::string::npos);
    }
}

} // namespace
