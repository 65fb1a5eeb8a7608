// The tools that copy from the host, against a host that declares its own
// keys: they copy with its copy keys and never with another key that cuts.
#include "tools/codeprinter/codeprinter.h"
#include "tools/commenttoggler/commenttoggler.h"
#include "tools/indenter/indenter.h"
#include "libraries/snippets/snippettools.h"

#include "host/codeinsertion.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <functional>
#include <memory>

namespace {

using namespace zandle;

const QString hostTitle = QStringLiteral("My Macros & Dialogs.Standard - Office Basic");

struct ToolCase
{
    const char *name;
    std::function<void(shell::ToolContext &)> click;
    // The text that the host holds afterwards: the module as it was, then
    // whatever the tool pasted at the caret.
    const char *pasted;
};

class HostKeysTools : public ::testing::TestWithParam<ToolCase>,
                      protected zandle::testing::FakeToolContext
{
protected:
    void SetUp() override
    {
        settings.Indent = 2;
        caption = [] { return hostTitle; };
        context.setProgramFolder(QString::fromStdString(program.path().string()));
        // Lines kept with LF; Ctrl+V / Ctrl+C declared, Alt+E C cuts.
        host = desktop.add({.title = hostTitle,
                            .text = module,
                            .selection = QStringLiteral("If a Then\nx = 1\nEnd If\n"),
                            .pasteKeys = QStringLiteral("^v"),
                            .copyKeys = QStringLiteral("^c"),
                            .cutKeys = QStringLiteral("%(EC)")});
        insertion.setEditKeysSource([] {
            return host::EditKeys::declared(
                {{QStringLiteral("Paste"), QStringLiteral("^v")},
                 {QStringLiteral("Copy"), QStringLiteral("^c")},
                 {QStringLiteral("SelectAll"), QStringLiteral("^a")},
                 {QStringLiteral("TextStart"), QStringLiteral("^{HOME}")}});
        });
    }

    const QString module = QStringLiteral("Option Explicit\nIf a Then\nx = 1\nEnd If\n");
    zandle::testing::TempFolder program;
    platform::WindowId host = 0;
};

TEST_P(HostKeysTools, CopyWithTheHostsKeysAndLeaveItsTextWhole)
{
    ui.textAnswers.push_back(QStringLiteral("Clipped"));
    GetParam().click(context);
    const QString text = desktop.window(host).text;
    EXPECT_TRUE(text.startsWith(module)) << text.toStdString();
    EXPECT_EQ(text.mid(module.size()).toStdString(), GetParam().pasted);
    for (const auto &sent : desktop.sent())
        EXPECT_NE(sent.events, keys::parse("%(EC)"));
    EXPECT_TRUE(ui.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tools, HostKeysTools,
    ::testing::Values(
        ToolCase{"Indenter", [](shell::ToolContext &c) { tools::AutoIndenter(c).click(); },
                 "If a Then\r\n  x = 1\r\nEnd If\r\n"},
        // Every line of the selection is toggled, not the first alone.
        ToolCase{"Toggler", [](shell::ToolContext &c) { tools::CommentToggler(c).click(); },
                 "'If a Then\r\n'x = 1\r\n'End If\r\n"},
        ToolCase{"ClipCode", [](shell::ToolContext &c) { libraries::ClipCode(c).click(); }, ""},
        // The whole text copied for printing, onto a PDF file.
        ToolCase{"CodePrinter",
                 [](shell::ToolContext &c) {
                     const zandle::testing::TempFolder printed;
                     tools::CodePrinter(c, [&printed] {
                         auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                         printer->setOutputFormat(QPrinter::PdfFormat);
                         printer->setOutputFileName(
                             QString::fromStdString((printed.path() / "out.pdf").string()));
                         return printer;
                     }).click();
                 },
                 ""}),
    [](const ::testing::TestParamInfo<ToolCase> &tool) { return std::string(tool.param.name); });

} // namespace
