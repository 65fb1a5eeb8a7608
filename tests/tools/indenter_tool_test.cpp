// The auto indenter's handler against the fake desktop, its windows answered from a script.
#include "tools/indenter/indenter.h"

#include "core/vberror.h"
#include "host/codeinsertion.h"
#include "tools/indenter/auto_indent.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace {

using namespace zandle;
using zandle::testing::bytes;

// The tests click the auto indenter once and follow the module's text out of the host, through the
// indenting and back. The fake window's selection is what a copy yields, and its initially empty
// text collects what is pasted, so input and result stay apart. Tests that need other code replace
// the selection before click(). The key batches sent show how far the handler got: none before the
// host is reached, three after the copy, five after the paste.
const QString hostTitle = QStringLiteral("Project1 - Microsoft Visual Basic [design]");
const QString procedure =
    QStringLiteral("Private Sub A()\r\n  If a Then\r\nb = 1\r\n   End If\r\nEnd Sub\r\n");
// The old blanks are dropped and rebuilt from nesting: the If body gets one level of two blanks,
// while the body of the Sub gets none.
const QString indented =
    QStringLiteral("Private Sub A()\r\nIf a Then\r\n  b = 1\r\nEnd If\r\nEnd Sub\r\n");

class AutoIndenterHandler : public ::testing::Test, protected zandle::testing::FakeToolContext
{
protected:
    void SetUp() override
    {
        settings.Indent = 2;
        caption = zandle::testing::failingCaption(hostTitle, captionFailures);
        // The fake host's Edit > Copy copies its selection: here the whole
        // text that Ctrl+Home and Ctrl+Shift+End select; its paste adds.
        host = desktop.add({.title = hostTitle, .text = {}, .selection = procedure});
    }

    void click() { tools::AutoIndenter(context).click(); }
    QString pasted() { return desktop.window(host).text; }
    // Keeps the events of each batch and drops its target window, so that a test can compare the
    // whole sequence with parsed key strings in one step.
    std::vector<std::vector<keys::KeyEvent>> keysSent()
    {
        std::vector<std::vector<keys::KeyEvent>> sent;
        for (const auto &batch : desktop.sent())
            sent.push_back(batch.events);
        return sent;
    }
    static std::vector<keys::KeyEvent> k(const char *text) { return keys::parse(text); }

    platform::WindowId host = 0;
    int captionFailures = 0;
};

TEST_F(AutoIndenterHandler, CopiesTheWholeTextAndPastesItIndentedWithTheSettingsWidth)
{
    click();
    EXPECT_EQ(pasted().toStdString(), indented.toStdString());
    // Order matters: the caret goes to the top, the selection is extended to the end, and only
    // then is it copied. The paste follows while that selection stands, and Home comes last.
    EXPECT_EQ(keysSent(),
              (std::vector{k("^{HOME}"), k("^(+{END})"), k("%(EC)"), k("%(EP)"), k("{HOME}")}));
    EXPECT_EQ(desktop.sent().back().to, host);
    EXPECT_EQ(toolbox.clipButtonsDisabled, 0);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_EQ(ui.busyPointers, 1);
    EXPECT_GE(ui.normalPointers, 1);
}

struct Refusal
{
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char *name;
    QString code;
    QString message;
};

// A fixture of its own, since TEST_P needs the parameter interface and the TEST_F tests above and
// below take no parameter.
class AutoIndenterRefusals : public AutoIndenterHandler,
                             public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(AutoIndenterRefusals, ShowTheirMessageAndPasteNothing)
{
    // SetUp has already added the window, so the code is swapped in its selection.
    desktop.window(host).selection = GetParam().code;
    click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, GetParam().message);
    EXPECT_EQ(ui.boxes[0].style, 64);
    EXPECT_EQ(ui.boxes[0].title, QStringLiteral("The Zandle says..."));
    EXPECT_TRUE(pasted().isEmpty());
    EXPECT_EQ(desktop.sent().size(), 3u); // the copy alone
    EXPECT_GE(ui.normalPointers, 1);
}

// The last row has its lone CR after End Sub, which shows that the check covers the text beyond
// the procedure too.
INSTANTIATE_TEST_SUITE_P(
    Code, AutoIndenterRefusals,
    ::testing::Values(Refusal{"empty_code_window", {}, tools::noCodeForIndentMessage()},
                      Refusal{"standalone_cr", QStringLiteral("Sub A()\r\nx\ry\r\nEnd Sub\r\n"),
                              QStringLiteral("Error - standalone Chr$(13) found")},
                      Refusal{"standalone_cr_after_the_procedure",
                              QStringLiteral("Sub A()\r\nEnd Sub\r\n\r"),
                              QStringLiteral("Error - standalone Chr$(13) found")}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(AutoIndenterHandler, WithoutTheHostWindowTheNoticeSaysSoAndNothingIsSent)
{
    desktop.window(host).mapped = false;
    click();
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], QStringLiteral("No open code window."));
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_TRUE(desktop.sent().empty());
}

TEST_F(AutoIndenterHandler, RetryAfterAFailedCaptionGoesOnToThePaste)
{
    captionFailures = 1;
    ui.reportAnswers = {ReportAnswer::Retry};
    click();
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].placeText, QStringLiteral(" ocurred in the cmdHelp event"));
    EXPECT_EQ(pasted(), indented);
}

TEST_F(AutoIndenterHandler, AbortAfterAFailedCaptionSendsNothing)
{
    captionFailures = 1;
    ui.reportAnswers = {ReportAnswer::Abort};
    click();
    EXPECT_EQ(ui.reports.size(), 1u);
    // The caption is read before the first key goes out, so not even the copy has happened.
    EXPECT_TRUE(desktop.sent().empty());
    EXPECT_GE(ui.normalPointers, 1);
}

TEST_F(AutoIndenterHandler, AnOverflowIgnoredPastesNothingOverTheCode)
{
    // 16384 blanks a level: the second level asks for 32768.
    settings.Indent = 16384;
    // The two open Ifs put x at 2 * 16384 = 32768 blanks, one more than a signed 16-bit number
    // holds. A single If would need 16384 and still fit.
    desktop.window(host).selection = QStringLiteral("Sub A()\r\nIf a\r\nIf b\r\nx\r\nEnd Sub\r\n");
    ui.reportAnswers = {ReportAnswer::Ignore};
    click();
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].number, err::overflow);
    // Ignoring the error leaves no indented text, and the handler must then stop after the three
    // copy batches, or it would replace the selected code with nothing.
    EXPECT_TRUE(pasted().isEmpty());
    EXPECT_EQ(desktop.sent().size(), 3u);
}

TEST_F(AutoIndenterHandler, BinaryJunkAndAHundredThousandLinesComeBackWhole)
{
    QString module = QStringLiteral("Sub Big()\r\n");
    // Even rows come first, so the module starts with an End If that closes nothing and ends with
    // an If left open.
    for (int i = 0; i < 100000; ++i)
        module += i % 2 ? QStringLiteral("  If x Then\r\n") : QStringLiteral("    End If\r\n");
    module += QStringLiteral("End Sub\r\n");
    module += bytes("\x00\x01\xef\xbf\xbf\x7f junk\r\n");
    desktop.window(host).selection = module;
    click();
    EXPECT_TRUE(ui.boxes.empty());
    // The expected text comes from autoIndent itself, so this checks the way through clipboard and
    // window, not the indenting rules.
    EXPECT_EQ(pasted(), tools::autoIndent(module, 2).text);
    EXPECT_TRUE(pasted().endsWith(bytes("End Sub\r\n\x00\x01\xef\xbf\xbf\x7f junk\r\n")));
}

} // namespace
