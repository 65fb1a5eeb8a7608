// The table of tools: its check at build time and at start-up, and the dispatch of a click.
#include "tooltable.h"

#include "host/codeinsertion.h"
#include "shell/toolcontext.h"
#include "shell/tooldispatch.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

using namespace zandle;
using shell::ToolboxButton;
using shell::ToolRow;
using shell::ToolTableFault;
using Kind = ToolTableFault::Kind;

// Runs tool tables through checkToolTable, at build time and at run time, then installs tables
// into a ToolDispatch and sends clicks through it. Most tables are built with row(), whose tools
// raise this shared counter when clicked. A table has to be installed before a dispatched button
// can run anything, and the tests look at both sides: what a faulty table is refused for and what
// a good one wires.
int clicks = 0;

// Counts outside itself, because a test has no pointer to the tool that the dispatch runs.
class CountingTool : public shell::Tool
{
public:
    explicit CountingTool(shell::ToolContext &) {}
    void click() override { ++clicks; }
};

// Has to stay constexpr, since the static_asserts below build their tables with it.
constexpr ToolRow row(ToolboxButton button)
{
    return {button, shell::makeTool<CountingTool>};
}

// The check holds at build time: the program's table is checked with the
// same function in a static_assert.
constexpr std::array twoForOneButton{row(ToolboxButton::cmdTime), row(ToolboxButton::cmdXOR),
                                     row(ToolboxButton::cmdTime)};
// Rows 0 and 2 both name cmdTime; row 1 between them shows that the repeat need not be adjacent.
static_assert(checkToolTable(twoForOneButton).kind == Kind::ButtonTakenTwice);
// A fault converts to true, so the negation means that the table passed.
static_assert(!checkToolTable(std::array{row(ToolboxButton::cmdTime)}));

struct FaultCase
{
    const char *name;
    std::vector<ToolRow> rows;
    Kind kind;
    // Zero-based index into rows of the row the check has to blame.
    std::size_t row;
};

class FaultyTables : public ::testing::TestWithParam<FaultCase>
{
};

// The description is built from the rows as well as the fault, so both are passed.
TEST_P(FaultyTables, AreFoundWithTheirRow)
{
    const FaultCase &c = GetParam();
    const ToolTableFault fault = shell::checkToolTable(c.rows);
    EXPECT_EQ(fault.kind, c.kind);
    EXPECT_EQ(fault.row, c.row);
    EXPECT_FALSE(shell::describe(fault, c.rows).isEmpty());
}

// For a button claimed twice the later claim is blamed: cmdExit stands in rows 0 and 2, and 2 is
// expected. The case names become test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, FaultyTables,
    ::testing::Values(FaultCase{"button_that_does_not_exist",
                                {row(ToolboxButton::cmdTime), row(static_cast<ToolboxButton>(18))},
                                Kind::NoSuchButton,
                                1},
                      FaultCase{"two_tools_claim_one_button",
                                {row(ToolboxButton::cmdExit), row(ToolboxButton::cmdTime),
                                 row(ToolboxButton::cmdExit)},
                                Kind::ButtonTakenTwice,
                                2},
                      FaultCase{"tool_on_the_shrink_button",
                                {row(ToolboxButton::cmdShrink)},
                                Kind::ButtonOfToolbox,
                                0}),
    [](const ::testing::TestParamInfo<FaultCase> &row) { return std::string(row.param.name); });

TEST(ProgramsToolTable, PassesTheCheckAndPutsTheDateStampOnCmdTime)
{
    const auto table = app::toolTable();
    // The description is worked out only when the expectation fails.
    EXPECT_FALSE(shell::checkToolTable(table))
        << shell::describe(shell::checkToolTable(table), table).toStdString();
    // A table that lacks a button could still pass the check, so the rows are counted too.
    const auto at = [&](ToolboxButton b) {
        return std::count_if(table.begin(), table.end(),
                             [b](const ToolRow &r) { return r.button == b; });
    };
    EXPECT_EQ(at(ToolboxButton::cmdTime), 1);
    EXPECT_EQ(at(ToolboxButton::cmdOptions), 1);
    EXPECT_EQ(at(ToolboxButton::cmdExit), 1);
}

// What a start-up check sees: the context of the program, made of fakes.
class Installing : public ::testing::Test, protected zandle::testing::FakeToolContext
{
protected:
    // Each test gets a new dispatch, and as a member it is destroyed before the fake context in
    // the base class.
    shell::ToolDispatch dispatch;
};

TEST_F(Installing, AFaultyTableFailsAtStartUpAndWiresNothing)
{
    const std::array rows{row(ToolboxButton::cmdXOR), row(ToolboxButton::cmdXOR)};
    EXPECT_THROW(dispatch.install(rows, context), std::logic_error);
    EXPECT_THROW(dispatch.install(std::array{row(static_cast<ToolboxButton>(40))}, context),
                 std::logic_error);
    // The button is a real one here; the missing factory alone must make install throw.
    EXPECT_THROW(dispatch.install(std::array{ToolRow{ToolboxButton::cmdDesc, nullptr}}, context),
                 std::logic_error);
    // The first cmdXOR row is valid by itself, so this shows that no row is wired before the whole
    // table has passed.
    EXPECT_FALSE(dispatch.isWired(ToolboxButton::cmdXOR));
}

TEST_F(Installing, ASecondTableMayNotClaimAButtonOfTheFirst)
{
    // Each table is faultless alone; the clash shows only against what is already installed.
    dispatch.install(std::array{row(ToolboxButton::cmdTime)}, context);
    EXPECT_THROW(dispatch.install(std::array{row(ToolboxButton::cmdTime)}, context),
                 std::logic_error);
}

TEST_F(Installing, EachClickOfAWiredButtonRunsItsToolAndOthersAreLeftToTheCaller)
{
    // The counter outlives a test, so it is set back before clicks are counted.
    clicks = 0;
    dispatch.install(std::array{row(ToolboxButton::cmdXOR)}, context);
    using Dispatched = shell::ToolDispatch::Dispatched;
    EXPECT_EQ(dispatch.dispatch(ToolboxButton::cmdXOR), Dispatched::Ran);
    EXPECT_EQ(dispatch.dispatch(ToolboxButton::cmdXOR), Dispatched::Ran);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(dispatch.dispatch(ToolboxButton::cmdHelp), Dispatched::NotWired);
    // A value outside the enumeration is answered like an unwired button, without a throw.
    EXPECT_EQ(dispatch.dispatch(static_cast<ToolboxButton>(99)), Dispatched::NotWired);
    EXPECT_FALSE(dispatch.running());
}

TEST_F(Installing, TheProgramsTableWiresEveryButtonButTheToolboxsOwn)
{
    dispatch.install(app::toolTable(), context);
    // Checks both directions: a button the toolbox answers itself must stay unwired, and every
    // other one must be wired.
    for (const auto &b : shell::toolboxButtons)
        EXPECT_EQ(dispatch.isWired(b.id), !shell::answeredByToolbox(b.id)) << b.name;
    dispatch.dispatch(ToolboxButton::cmdOptions);
    dispatch.dispatch(ToolboxButton::cmdExit);
    EXPECT_EQ(toolbox.optionsOpened, 1);
    EXPECT_EQ(toolbox.closed, 1);
}

} // namespace
