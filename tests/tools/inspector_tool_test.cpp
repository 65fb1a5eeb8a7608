// The window inspector's handler: switched by its button, following the
// pointer on its timer, stopped by the second click and by a closed toolbox.
#include "tools/inspector/inspector.h"

#include "platform/windowquery.h"

#include "core/vberror.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <array>
#include <memory>

namespace {

using namespace zandle;
using namespace std::chrono_literals;

// A toolbox with the inspector panel's eighteen labels and the panel flags,
// as the real one switches them.
class PanelToolbox : public zandle::testing::CountingToolbox
{
public:
    // The labels have no parent widget and belong to the array. As widgets they need a running
    // QApplication before a toolbox is created.
    PanelToolbox()
    {
        for (auto &label : labels)
            label = std::make_unique<QLabel>();
    }
    // The base records the click first, so it counts even when the flags refuse it. The flags then
    // decide: Open sets both inspector flags, Close clears both, and any other action leaves them
    // alone.
    void openOrClosePanel(shell::Panel panel) override
    {
        CountingToolbox::openOrClosePanel(panel);
        const shell::PanelClick click = flags.click(panel);
        if (click.action == shell::PanelClick::Action::Open) {
            flags.InspectorOn = flags.InspectorRunning = true;
        } else if (click.action == shell::PanelClick::Action::Close) {
            flags.InspectorOn = flags.InspectorRunning = false;
        }
    }
    QLabel *inspectorLabel(int number) override
    {
        // Numbers start at 1, so label 10 is labels[9]. A closed toolbox or a number outside 1 to
        // 18 gives null.
        return open && number >= 1 && number <= 18 ? labels[number - 1].get() : nullptr;
    }
    // Turns false as soon as the window is gone, even while the flag is still set.
    bool inspectorRunning() const override { return open && flags.InspectorRunning; }

    shell::PanelFlags flags;
    bool open = true; // the toolbox window exists
    std::array<std::unique_ptr<QLabel>, 18> labels;
};

// One window under the pointer whose title changes when the test says so;
// it can fail as a broken display would.
class OneWindow : public platform::WindowQuery
{
public:
    platform::WindowId windowAtPointer() override
    {
        // Counted before the possible throw, so failed readings are included. With failures = 1
        // the first reading throws and the next one succeeds.
        ++queries;
        if (failures > 0) {
            --failures;
            throw VbError(err::internalError);
        }
        return window;
    }
    platform::WindowId parentOf(platform::WindowId) override { return 0; }
    QString classNameOf(platform::WindowId) override { return QStringLiteral("Devhost"); }
    QString textOf(platform::WindowId w) override { return w ? title : QString(); }

    // 18874375 in decimal, the number that the tests expect in label 10.
    platform::WindowId window = 0x1200007;
    QString title = QStringLiteral("Project1");
    int queries = 0;
    int failures = 0;
};

// Lets events run until the condition holds, 30 s at most.
bool eventually(const std::function<bool()> &condition)
{
    // The condition is tested before any event runs, so one that already holds returns at once.
    // The inspector's timer fires only while events are processed, hence the loop instead of a
    // sleep.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Drives the real inspector with a fake toolbox and a fake window source. The first reading
// happens inside click(); later ones need the event loop, which a test runs itself.
class InspectorHandler : public ::testing::Test
{
protected:
    InspectorHandler()
    {
        auto owned = std::make_unique<OneWindow>();
        // The inspector takes over ownership in the next statement, so this raw pointer is kept
        // for the tests and is valid only as long as the inspector lives.
        windows = owned.get();
        // A short interval of 5 ms keeps the waits in the tests brief.
        inspector = std::make_unique<tools::Inspector>(context, std::move(owned), 5ms);
    }

    QString value(int label) { return toolbox.labels[label - 1]->text(); }

    zandle::testing::FakeDesktop desktop;
    host::CodeInsertion insertion{desktop, [] { return QString(); }};
    shell::Settings settings;
    PanelToolbox toolbox;
    zandle::testing::ScriptedUi ui;
    // Refers to the four objects before it, so they must be declared first.
    shell::ToolContext context{insertion, settings, toolbox, ui};
    OneWindow *windows = nullptr;
    // Declared last and so destroyed first, while the context and the labels it writes to still
    // exist.
    std::unique_ptr<tools::Inspector> inspector;
};

TEST_F(InspectorHandler, TheFirstClickShowsTheWindowAtOnceAndFollowsItsChanges)
{
    inspector->click();
    EXPECT_EQ(toolbox.panelClicks, std::vector<shell::Panel>{shell::Panel::Inspector});
    EXPECT_TRUE(inspector->isFollowing());
    // No event has run yet, so these values come from the click itself. Labels 10 to 12 show the
    // window, 13 starts the parent's group and 16 the ancestor's.
    EXPECT_EQ(value(10), QStringLiteral("18874375"));
    EXPECT_EQ(value(11), QStringLiteral("Project1"));
    EXPECT_EQ(value(12), QStringLiteral("Devhost"));
    EXPECT_EQ(value(13), QStringLiteral("0"));
    EXPECT_EQ(value(16), QStringLiteral("0"));
    // The value is what a screen reader reads out.
    EXPECT_EQ(toolbox.labels[10]->accessibleDescription(), QStringLiteral("Project1"));
    windows->title = QStringLiteral("Project1 - changed");
    // Only a timer turn can bring the new title into the label, since nothing clicks again.
    EXPECT_TRUE(eventually([&] { return value(11) == QStringLiteral("Project1 - changed"); }));
}

TEST_F(InspectorHandler, TheSecondClickStopsFollowing)
{
    inspector->click();
    inspector->click();
    EXPECT_FALSE(inspector->isFollowing());
    EXPECT_FALSE(toolbox.flags.InspectorOn);
    // Taken after the second click, so any further reading would show as a difference.
    const int queries = windows->queries;
    windows->title = QStringLiteral("not followed");
    QElapsedTimer timer;
    timer.start();
    // Fifty milliseconds leave room for about ten turns of a 5 ms timer that was still running.
    while (timer.elapsed() < 50)
        QCoreApplication::processEvents();
    EXPECT_EQ(windows->queries, queries);
    EXPECT_EQ(value(11), QStringLiteral("Project1"));
}

TEST_F(InspectorHandler, AClosedToolboxEndsTheFollowingAtTheNextTurn)
{
    inspector->click();
    // Without a click the inspector learns of this only when its next turn asks the toolbox.
    toolbox.open = false;
    toolbox.flags.clear();
    EXPECT_TRUE(eventually([&] { return !inspector->isFollowing(); }));
}

TEST_F(InspectorHandler, WhileAListPanelIsOpenTheClickOnlyFocusesItsButton)
{
    // With a list open the flags do not answer Open, so InspectorRunning stays false and not a
    // single reading is made.
    toolbox.flags.ApiListOpen = true;
    inspector->click();
    EXPECT_FALSE(inspector->isFollowing());
    EXPECT_EQ(windows->queries, 0);
}

TEST_F(InspectorHandler, AFailureIsReportedOnceAndAbortEndsTheFollowingWithThePanelOn)
{
    windows->failures = 1;
    ui.reportAnswers = {ReportAnswer::Abort};
    inspector->click();
    // ASSERT and not EXPECT, because the next lines index the first report.
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].number, err::internalError);
    EXPECT_EQ(ui.reports[0].placeText, QStringLiteral(" ocurred in the cmdShow event"));
    EXPECT_FALSE(inspector->isFollowing());
    // Abort stops the timer but leaves the panel's flags set. That is why the click below counts
    // as closing the panel and does not start following again.
    EXPECT_TRUE(toolbox.flags.InspectorOn);
    EXPECT_TRUE(toolbox.flags.InspectorRunning);
    // The next click switches the panel off.
    inspector->click();
    EXPECT_FALSE(toolbox.flags.InspectorOn);
}

TEST_F(InspectorHandler, RetryReadsTheWindowAgainAndGoesOnFollowing)
{
    windows->failures = 1;
    ui.reportAnswers = {ReportAnswer::Retry};
    inspector->click();
    EXPECT_EQ(ui.reports.size(), 1u);
    EXPECT_TRUE(inspector->isFollowing());
    // Read without running events: Retry repeats the reading within the same click, and the one
    // failure is used up by then.
    EXPECT_EQ(value(11), QStringLiteral("Project1"));
}

} // namespace
