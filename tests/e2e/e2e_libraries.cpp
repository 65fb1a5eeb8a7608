// Whole flow: the code libraries in the development host. A selection is
// clipped into a named snippet, found by typing, inserted, marked, removed
// by Exit and gone when the list is opened again; a constant is found by
// typing in the constants list and Insert puts its text on the clipboard.
// The constants file is the one in the program folder; where the build put
// none there, the test writes a made-up one with the same constant first.
#include "toolboxflow.h"

#include "core/profile.h"
#include "libraries/snippets/snippet_store.h"
#include "libraries/syntheticreference.h"

#include <QApplication>
#include <QClipboard>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace std::chrono_literals;
using namespace zandle::testing;

namespace {

std::filesystem::path programFolder()
{
    return std::filesystem::path(qEnvironmentVariable("ZANDLE_PROGRAM_DIR").toStdString());
}

// A snippet's list entry: its name as stored, 60 characters.
QString entryName(const char *name)
{
    return QString::fromLatin1(name).leftJustified(60);
}

std::vector<QString> storedNames()
{
    std::vector<QString> names;
    const zandle::libraries::SnippetStore store(programFolder());
    for (const auto &entry : store.entries())
        names.push_back(entry.name.trimmed());
    return names;
}

bool isStored(const char *name)
{
    const auto names = storedNames();
    return std::find(names.begin(), names.end(), QString::fromLatin1(name)) != names.end();
}

class Libraries : public ToolboxTest
{
protected:
    static void SetUpTestSuite()
    {
        ToolboxTest::SetUpTestSuite();
        if (::testing::Test::HasFatalFailure())
            return;
        // Made up where the program folder holds no constants file.
        const auto constants = programFolder() / "32bitconst.00_";
        if (!std::filesystem::exists(constants))
            zandle::testing::writeSyntheticReference(programFolder(),
                                                     zandle::libraries::ReferenceKind::Constants);
    }

    // A host with the add-in loaded, no box waiting, and a toolbox made
    // afresh, so that its lists are read from the files again.
    void SetUp() override
    {
        startSessionIfGone();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(windowsClosed({zandleSays}));
        ASSERT_TRUE(
            zandle::profile::writeString(programFolder() / "ZANDLE.INI", "ZANDLE", "Delete", "")
                .ok);
        if (!toolboxHoldingExit().isEmpty()) {
            ASSERT_TRUE(clickToolboxButton("cmdExit"));
            ASSERT_TRUE(waitUntil([] { return toolboxHoldingExit().isEmpty(); }));
        }
        chooseMenuItem();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([] { return !toolboxHoldingExit().isEmpty(); })) << "no toolbox";
    }

    // Clicks a toolbox button, found by its tag no deeper than the buttons
    // are; false when the toolbox shows no button of that control name.
    static bool clickToolboxButton(const char *controlName)
    {
        return clickAt(toolboxButtonByTag(controlName));
    }

    // Double-clicks the middle of the place with the left button.
    static void doubleClickAt(const QRect &place)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(place.center().x()),
                 QString::number(place.center().y()), QStringLiteral("click"),
                 QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                 QStringLiteral("80"), QStringLiteral("1")});
    }
};

TEST_F(Libraries, AConstantFoundByTypingIsInsertedOntoTheClipboard)
{
    ASSERT_TRUE(clickToolboxButton("cmdOntop"));
    // The list is open once the search box shows; typing selects the entry.
    ASSERT_TRUE(
        placeInToolbox(QStringLiteral("Search"), std::chrono::seconds(30), toolboxButtonDepth))
        << "the constants list did not open";
    ASSERT_TRUE(typeInSearchBox("mb_iconst"));
    saveScreenshot(toolboxHoldingExit(), QStringLiteral("constants-list"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before the insert"));
    ASSERT_TRUE(clickToolboxButton("cmdPaste"));
    // The notice waits for OK while the clipboard holds the constant.
    ASSERT_TRUE(waitUntil([] { return !windowsTitled(zandleSays).isEmpty(); }));
    static const QRegularExpression constant(
        QStringLiteral("^(Public |Global )?Const MB_ICONSTOP( As Long)? = (&H10&?|16)\\b"));
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text().contains(constant); }))
        << QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(answerBox("~"));
}

TEST_F(Libraries, AClippedSnippetIsFoundInsertedMarkedAndGoneAfterExit)
{
    // One snippet to keep, in the store before the list is read.
    zandle::libraries::SnippetStore(programFolder())
        .append(zandle::libraries::SnippetRecord::make(QStringLiteral("E2E keep"),
                                                       QStringLiteral("' kept\r\n")));
    ASSERT_TRUE(clickToolboxButton("cmdCode"));
    const bool opened = placeInToolbox(entryName("E2E keep")).has_value();
    saveScreenshot(toolboxHoldingExit(), QStringLiteral("snippet-list"));
    ASSERT_TRUE(opened) << "the snippet list did not open";

    const QString code = QStringLiteral("Sub Clipped()\r\n    x = 1\r\nEnd Sub\r\n");
    session->setCodeText(code + QStringLiteral("' after"));
    session->setSelection(0, static_cast<int>(code.size()));
    ASSERT_TRUE(clickToolboxButton("cmdCut"));
    // The name window asks; Enter is OK.
    ASSERT_TRUE(answerBox("E2E drop~"));
    ASSERT_TRUE(waitUntil([] { return isStored("E2E drop"); }));
    // The caret went to the top of the code window.
    EXPECT_TRUE(waitUntil([] { return session->selection() == std::make_pair(0, 0); }));

    // Found by typing, inserted onto the clipboard.
    ASSERT_TRUE(typeInSearchBox("E2E d"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before the insert"));
    ASSERT_TRUE(clickToolboxButton("cmdPaste"));
    ASSERT_TRUE(waitUntil([] { return !windowsTitled(zandleSays).isEmpty(); }));
    saveScreenshot(windowsTitled(zandleSays).value(0), QStringLiteral("snippet-inserted"));
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == code; }))
        << QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(answerBox("~"));

    // Marked by a double-click on its entry: Yes, then OK.
    const auto entry = placeInToolbox(entryName("E2E drop"));
    ASSERT_TRUE(entry);
    doubleClickAt(*entry);
    ASSERT_TRUE(answerBox("~"));
    ASSERT_TRUE(answerBox("~"));
    const std::string marks =
        zandle::profile::readString(programFolder() / "ZANDLE.INI", "ZANDLE", "Delete", "", 255);
    EXPECT_FALSE(marks.empty());
    EXPECT_TRUE(isStored("E2E drop")); // until Exit

    // Exit compacts the store and closes the toolbox.
    ASSERT_TRUE(clickToolboxButton("cmdExit"));
    ASSERT_TRUE(waitUntil([] { return toolboxHoldingExit().isEmpty(); }));
    EXPECT_FALSE(isStored("E2E drop"));
    EXPECT_TRUE(isStored("E2E keep"));

    // Opened again, the list no longer shows it.
    chooseMenuItem();
    ASSERT_TRUE(waitUntil([] { return !toolboxHoldingExit().isEmpty(); }));
    ASSERT_TRUE(clickToolboxButton("cmdCode"));
    ASSERT_TRUE(placeInToolbox(entryName("E2E keep")));
    EXPECT_FALSE(placeInToolbox(entryName("E2E drop"), std::chrono::seconds(2)));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
