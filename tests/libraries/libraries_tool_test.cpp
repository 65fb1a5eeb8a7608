// The browsers, Insert, Clip Code, the marking and Exit on a real toolbox
// window, against the fake desktop with their windows answered from a script.
#include "libraries/browsers/browsers.h"
#include "libraries/browsers/listentries.h"
#include "libraries/snippets/shared_store.h"
#include "libraries/snippets/snippet_store.h"
#include "libraries/snippets/snippettools.h"

#include "core/profile.h"
#include "host/codeinsertion.h"
#include "shell/form2.h"
#include "shell/picturebutton.h"
#include "shell/toolcontext.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"
#include "support/tempfolder.h"
#include "syntheticreference.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>

#include <fstream>

namespace {

using namespace zandle;
using namespace zandle::libraries;
using shell::Panel;
using zandle::testing::FakeDesktop;

// SetUp gives this title to the fake window and the callback of insertion returns it, so both must
// go on using the same constant.
const QString hostTitle = QStringLiteral("Project1 - Microsoft Visual Basic [design]");
// The tests compare the whole list of notices with this one text, so a second notice fails them as
// well as a changed wording.
const QString copiedNotice =
    QStringLiteral("Code has been copied to the clipboard - you may access it from there.");

// The toolbox actions on a real toolbox window.
class Form2Toolbox : public shell::ToolboxActions
{
public:
    // Keeps a reference, so the form must outlive this object; the fixture declares form before
    // toolbox for that reason.
    explicit Form2Toolbox(shell::Form2 &form) : m_form(form) {}
    // Counts closeToolbox calls, which here close nothing. That tells the two ways out of Exit
    // apart: with marks the form is hidden and this stays 0, without marks it becomes 1.
    int closed = 0;

    void disableClipButtons() override { m_form.disableClipButtons(); }
    void openOrClosePanel(Panel panel) override { m_form.openOrClosePanel(panel); }
    QListWidget *panelList(Panel panel) override { return m_form.listOf(panel); }
    QLabel *inspectorLabel(int) override { return nullptr; }
    void openOptions() override {}
    void closeToolbox() override { ++closed; }

private:
    shell::Form2 &m_form;
};

// The members form a chain in which later ones are built from earlier ones: form from flags and
// settings, context from insertion, settings, toolbox and ui, then browsers and marking from
// context. C++ constructs them in declaration order and destroys them in reverse, so the order
// below must be kept.
class LibraryTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before a tool is clicked, so that the tools work on the same temporary folder that
        // the helpers below read and write.
        context.setProgramFolder(QString::fromStdString(program.path().string()));
        // The window starts without a selection; clipSelection fills it in through the id kept in
        // host.
        host = desktop.add({.title = hostTitle, .text = {}, .selection = {}});
        browsers.attach(&form);
        marking.attach(&form);
        // As the start-up sequence leaves it.
        form.disableClipButtons();
        form.compactToolbox();
        form.show();
        // A known text lets a test show that a refused Insert left the clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("what was there"));
    }

    std::filesystem::path settingsFile() const { return program / "ZANDLE.INI"; }
    // The default "NotFound" tells an entry that was never written from one that was written and
    // then cleared, which reads as "".
    std::string marks() const
    {
        return profile::readString(settingsFile(), "ZANDLE", "Delete", "NotFound", 255);
    }
    // Appends straight to the file, past any open list, so tests call it before opening the
    // snippet browser. Records are numbered from 1 in the order of these calls.
    void store(const QString &name, const QString &code)
    {
        SnippetStore(program.path()).append(SnippetRecord::make(name, code));
    }
    // The Change of Text1 as each character is typed.
    void typeInSearchBox(const QString &text)
    {
        // Each setText that changes the text emits textChanged, so "mb_" searches for "m", "mb"
        // and "mb_" in turn, and each of these prefixes may beep.
        for (qsizetype n = 1; n <= text.size(); ++n)
            form.Text1->setText(text.left(n));
    }
    // Trimmed because snippet names are listed padded to 60 characters. Gives an empty string when
    // nothing is selected.
    QString selectedText(QListWidget *list) const
    {
        const auto selected = list->selectedItems();
        return selected.isEmpty() ? QString() : selected.first()->text().trimmed();
    }
    // The name is queued before the click because the tool asks for it while it runs. If the tool
    // stops before asking, the answer stays in the queue for the next question.
    void clipSelection(const QString &selection, const QString &name)
    {
        desktop.window(host).selection = selection;
        ui.textAnswers.push_back(name);
        ClipCode(context).click();
    }

    // Declared first and so destroyed last: the folder is still there while the other members are
    // torn down.
    zandle::testing::TempFolder program;
    FakeDesktop desktop;
    host::CodeInsertion insertion{desktop, [] { return hostTitle; }};
    shell::Settings settings;
    shell::PanelFlags flags;
    shell::Form2 form{flags, settings};
    Form2Toolbox toolbox{form};
    // Answers are queued in boxAnswers, textAnswers and reportAnswers before a click; what was
    // shown is read afterwards from boxes, notices and reports.
    zandle::testing::ScriptedUi ui;
    shell::ToolContext context{insertion, settings, toolbox, ui};
    // Counts the calls of the callback given to browsers and is never reset within a test, so
    // later checks see the running total.
    int beeps = 0;
    Browsers browsers{context, {}, [this] { ++beeps; }};
    SnippetMarking marking{context};
    platform::WindowId host = 0;
};

// Follows one panel from opening to Insert. The synthetic reference has to be written before the
// click, since the browser reads it from the program folder.
TEST_F(LibraryTools, TheConstantsListFindsANameAsTypedAndInsertPutsItsTextOnTheClipboard)
{
    zandle::testing::writeSyntheticReference(program.path(), ReferenceKind::Constants);
    ConstantBrowser(context).click();
    ASSERT_TRUE(flags.ConstantsOpen);
    ASSERT_EQ(form.List3->count(), 6278);
    EXPECT_FALSE(form.List3->isHidden());
    // A constant can be inserted but nothing can be clipped into this list, so only Insert's
    // button is enabled; the snippet list enables cmdCut too.
    EXPECT_TRUE(form.cmdPaste->isEnabled());
    EXPECT_FALSE(form.cmdCut->isEnabled());
    EXPECT_EQ(form.List3->currentRow(), 0);
    // Sorted as the search compares: upper-cased character codes.
    for (int i = 1; i < form.List3->count(); ++i)
        ASSERT_FALSE(listOrderLess(form.List3->item(i)->text(), form.List3->item(i - 1)->text()));

    // Nine prefixes are searched, all in lower case, and none may beep: the search ignores case
    // and selects the first match even before the name is complete.
    typeInSearchBox(QStringLiteral("mb_iconst"));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(selectedText(form.List3), QStringLiteral("MB_ICONSTOP"));
    // What is inserted is the full declaration behind the entry, not the name shown in the list.
    InsertTool(context).click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Const MB_ICONSTOP = &H10&"));
    EXPECT_EQ(ui.notices, std::vector<QString>{copiedNotice});
    // The code window is not touched.
    EXPECT_TRUE(desktop.sent().empty());

    // Every name of the list is found by typing it.
    for (int i = 0; i < form.List3->count(); i += 97) {
        // Samples every 97th row to keep the test short: rows 0, 97, 194 and so on up to 6208,
        // which makes 65 of the 6278 names, each typed out in full.
        const QString name = form.List3->item(i)->text().trimmed();
        typeInSearchBox(name);
        ASSERT_EQ(selectedText(form.List3), name);
    }
    typeInSearchBox(QStringLiteral("MB_ICONSTOPX"));
    // This total covers everything typed since the check for 0 above, the sampled names included.
    EXPECT_EQ(beeps, 2);
}

TEST_F(LibraryTools, AMissingReferenceFileGivesOneNoticeNamingItAndAnEmptyList)
{
    // No reference was written to the folder. The panel must open all the same, with the failure
    // told in a notice and not in an error report.
    DeclarationBrowser(context).click();
    EXPECT_TRUE(flags.ApiListOpen);
    EXPECT_EQ(form.List2->count(), 0);
    // An ASSERT, because the next check indexes the first notice and would read past the end of an
    // empty list.
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_TRUE(ui.notices[0].startsWith(
        QStringLiteral("The file 32bitapi.00_ could not be read: it is missing")))
        << ui.notices[0].toStdString();
    // Insert on the empty list says so instead of failing.
    InsertTool(context).click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, QStringLiteral("The list is empty: there is nothing to insert."));
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("what was there"));
}

TEST_F(LibraryTools, ClipCodeStoresTheSelectionAsANamedSnippetAndListsIt)
{
    // Zulu becomes record 1 and the clipped snippet record 2, yet the new one sorts first. Row and
    // record number therefore differ, which shows that the number comes from the item's data and
    // not from its row.
    store(QStringLiteral("Zulu"), QStringLiteral("z"));
    SnippetBrowser(context).click();
    ASSERT_EQ(form.List1->count(), 1);
    EXPECT_TRUE(form.cmdCut->isEnabled());

    clipSelection(QStringLiteral("Sub Main()\r\nEnd Sub\r\n"), QStringLiteral("Main procedure"));
    EXPECT_TRUE(ui.reports.empty());
    const SnippetStore snippets(program.path());
    ASSERT_EQ(snippets.recordCount(), 2);
    // The name is read back padded to its 60 characters, while code() gives the text exactly as it
    // was clipped.
    EXPECT_EQ(snippets.read(2).SnippetName, QStringLiteral("Main procedure").leftJustified(60));
    EXPECT_EQ(snippets.read(2).code(), QStringLiteral("Sub Main()\r\nEnd Sub\r\n"));
    // At its sorted place, with its record number, as stored (60 characters).
    ASSERT_EQ(form.List1->count(), 2);
    EXPECT_EQ(form.List1->item(0)->text(), QStringLiteral("Main procedure").leftJustified(60));
    EXPECT_EQ(form.List1->item(0)->data(recordNumberRole).toInt(), 2);
    // Copied with Edit > Copy, then the caret goes to the top.
    ASSERT_EQ(desktop.sent().size(), 2u);
    // Compared as parsed key events, so the expectation can be written in the same notation as the
    // keys.
    EXPECT_EQ(desktop.sent()[0].events, keys::parse("%(EC)"));
    EXPECT_EQ(desktop.sent()[1].events, keys::parse("{HOME}{UP 500}"));
    EXPECT_EQ(desktop.sent()[1].to, host);
}

TEST_F(LibraryTools, ClipCodeWithoutASelectionOrNameStoresNothing)
{
    // With nothing selected the tool stops before asking for a name, so the queued "unused" is
    // never taken.
    clipSelection(QString(), QStringLiteral("unused"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, QStringLiteral("No code selected to clip"));
    EXPECT_EQ(ui.boxes[0].style, 64);

    // Drops the leftover answer; otherwise the second attempt would take "unused" as its name and
    // store the snippet.
    ui.textAnswers.clear();
    clipSelection(QStringLiteral("x = 1"), QString()); // the name is cancelled
    // The count runs over both attempts. After the cancelled name the last keys are {HOME} alone,
    // without the {UP 500} that follows a stored clip.
    ASSERT_EQ(desktop.sent().size(), 3u);
    EXPECT_EQ(desktop.sent()[2].events, keys::parse("{HOME}"));
    EXPECT_EQ(SnippetStore(program.path()).recordCount(), 0);
    EXPECT_TRUE(ui.reports.empty());
}

TEST_F(LibraryTools, InsertGivesTheSnippetWithoutTheBlanksAroundIt)
{
    // Four blanks lead and three trail. Only those go: the indent of the inner line stays, and so
    // does the last line break, because blanks are trimmed but not CR and LF.
    store(QStringLiteral("Indented"),
          QStringLiteral("    If x Then\r\n        y\r\n    End If\r\n   "));
    SnippetBrowser(context).click();
    InsertTool(context).click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("If x Then\r\n        y\r\n    End If\r\n"));
    EXPECT_EQ(ui.notices, std::vector<QString>{copiedNotice});
}

TEST_F(LibraryTools, InsertOnTheEmptySnippetListSaysThereIsNothingToInsert)
{
    // The store has no records, yet the panel opens. The message asks for code to be clipped
    // first, unlike the one for an empty reference list.
    SnippetBrowser(context).click();
    ASSERT_TRUE(flags.SnippetsOpen);
    InsertTool(context).click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt,
              QStringLiteral("There are no code snippets to insert. Clip some code first."));
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_TRUE(ui.notices.empty());
}

TEST_F(LibraryTools, AMarkedSnippetStaysListedUntilExitCompactsTheStore)
{
    for (const char *name : {"Alpha", "Bravo", "Charlie"})
        store(QString::fromLatin1(name), QStringLiteral("code of ") + QString::fromLatin1(name));
    SnippetBrowser(context).click();
    // The names were stored in sorted order, so row 1 is also record 2.
    form.List1->setCurrentRow(1); // Bravo, record 2
    // One answer for the question and one for the message that follows it.
    ui.boxAnswers = {MsgBoxAnswer::Yes, MsgBoxAnswer::OK};
    markForDeletion(context, form.List1);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].prompt,
              QStringLiteral("You have selected the item * Bravo * for deletion. Do you want to "
                             "mark this item for deletion on exit from The Zandle?"));
    EXPECT_EQ(ui.boxes[0].style, 36);
    EXPECT_EQ(ui.boxes[1].prompt,
              QStringLiteral("You have marked a code snippet for deletion. It will be deleted "
                             "when you next exit The Zandle."));
    // The mark is the record number followed by a comma. Up to here only the settings file has
    // changed, so the list and the store still hold three snippets.
    EXPECT_EQ(marks(), "2,");
    EXPECT_EQ(form.List1->count(), 3);
    EXPECT_EQ(SnippetStore(program.path()).recordCount(), 3);

    SnippetExit(context).click();
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_EQ(marks(), "");
    const SnippetStore snippets(program.path());
    ASSERT_EQ(snippets.recordCount(), 2);
    // With Bravo gone, Charlie moves from record 3 to record 2.
    EXPECT_EQ(snippets.read(2).code(), QStringLiteral("code of Charlie"));
    EXPECT_FALSE(form.isVisible()); // the toolbox alone closed
    EXPECT_EQ(toolbox.closed, 0);
}

TEST_F(LibraryTools, MarkingAsksForASelectionAndNoLeavesTheMarksAlone)
{
    store(QStringLiteral("Alpha"), QStringLiteral("a"));
    SnippetBrowser(context).click();
    // In Qt this leaves the current item as it is, so marking has to go by the selection and not
    // by the current row.
    form.List1->clearSelection();
    markForDeletion(context, form.List1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, QStringLiteral("You must select an item before you attempt "
                                                 "deletion. Please select an item and try again."));
    form.List1->setCurrentRow(0);
    ui.boxAnswers = {MsgBoxAnswer::No};
    markForDeletion(context, form.List1);
    // After No the entry is not even created; an empty entry would read as "".
    EXPECT_EQ(marks(), "NotFound");
}

TEST_F(LibraryTools, ExitWithoutMarksClosesEveryWindowAndLeavesTheStore)
{
    store(QStringLiteral("Alpha"), QStringLiteral("a"));
    // An entry holding only a blank counts as no marks, so Exit takes the path that closes every
    // window.
    ASSERT_TRUE(profile::writeString(settingsFile(), "ZANDLE", "Delete", " ").ok);
    // The write time would also give away a rewrite with identical contents, which comparing bytes
    // would miss.
    const auto before = std::filesystem::last_write_time(program / "code.dat");
    SnippetExit(context).click();
    EXPECT_EQ(toolbox.closed, 1);
    EXPECT_EQ(std::filesystem::last_write_time(program / "code.dat"), before);
    EXPECT_FALSE(std::filesystem::exists(program / "newcode.dat"));
}

// A store that cannot be written or read: code.dat is a folder.
TEST_F(LibraryTools, AStoreThatCannotBeWrittenIsReportedAndNothingIsListed)
{
    // The list is opened while the store is still readable, so the failure comes from the clip and
    // not from browsing.
    SnippetBrowser(context).click();
    // Returns false without throwing when there is no such file, so this works whether or not
    // browsing created one.
    std::filesystem::remove(program / "code.dat");
    std::filesystem::create_directory(program / "code.dat");
    ui.reportAnswers = {ReportAnswer::Abort};
    clipSelection(QStringLiteral("x = 1\r\n"), QStringLiteral("Unstored"));
    ASSERT_EQ(ui.reports.size(), 1u);
    // Compared letter by letter, with the leading space and the spelling as they stand.
    EXPECT_EQ(ui.reports[0].placeText, QStringLiteral(" ocurred in the cmdCut event"));
    EXPECT_EQ(form.List1->count(), 0);

    // Exit with a mark reports the failed compaction and keeps the toolbox and the mark.
    ASSERT_TRUE(profile::writeString(settingsFile(), "ZANDLE", "Delete", "1,").ok);
    ui.reportAnswers = {ReportAnswer::Abort};
    SnippetExit(context).click();
    ASSERT_EQ(ui.reports.size(), 2u);
    EXPECT_EQ(ui.reports[1].placeText, QStringLiteral(" ocurred in the cmdExit event"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(marks(), "1,");
}

// Another add-in on the same program folder compacts the store under this
// toolbox's list: Insert, marking and Clip Code find out, say so where an
// action was not done, and read the list again.
class ChangedUnderTheList : public LibraryTools
{
protected:
    void SetUp() override
    {
        // The list is read while S1 to S5 are records 1 to 5. Each test then changes the store
        // behind it, which leaves the list's numbers out of date.
        LibraryTools::SetUp();
        for (const char *name : {"S1", "S2", "S3", "S4", "S5"})
            store(QString::fromLatin1(name),
                  QStringLiteral("code of ") + QString::fromLatin1(name));
        SnippetBrowser(context).click();
        ASSERT_EQ(form.List1->count(), 5);
    }

    // The other add-in marks the snippet of that name and exits.
    void otherRemoves(const char *name)
    {
        for (const SnippetEntry &entry : other.list().entries)
            if (entry.name.trimmed() == QLatin1String(name)) {
                ASSERT_TRUE(other.mark(entry));
            }
        // Compacts only after the loop, so the entries are marked under the numbering they were
        // read with. With S2 removed, S3 moves from record 3 to 2 while the open list still says
        // 3.
        other.compactMarked({});
    }
    void select(const char *name)
    {
        // Matched by its start because the listed names are padded with blanks. Exactly one hit is
        // required, so that the test acts on the intended snippet.
        const auto found = form.List1->findItems(QString::fromLatin1(name), Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        form.List1->setCurrentItem(found.first());
    }
    std::vector<QString> listed() const
    {
        std::vector<QString> names;
        for (int i = 0; i < form.List1->count(); ++i)
            names.push_back(form.List1->item(i)->text().trimmed());
        return names;
    }
    // Reads the names from the file through a new store, where listed() gives what the window
    // shows; the two may differ until the list is read again.
    std::vector<QString> stored() const
    {
        std::vector<QString> names;
        for (const SnippetEntry &entry : SnippetStore(program.path()).entries())
            names.push_back(entry.name.trimmed());
        return names;
    }

    // Has only the folder and the settings file in common with the toolbox, as a second program
    // would.
    SharedStore other{program.path(), settingsFile()};
};

using Names = std::vector<QString>;

TEST_F(ChangedUnderTheList, InsertOfAMovedSnippetSaysSoAndTheListIsReadAgain)
{
    otherRemoves("S2");
    select("S3"); // record 3 in the list, S4 in the store
    InsertTool(context).click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt,
              QStringLiteral("The snippet * S3 * has been moved or changed by another program "
                             "since the list was read, so nothing was inserted. The list has been "
                             "read again: please select the snippet and try again."));
    EXPECT_EQ(ui.boxes[0].style, 64);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("what was there"));
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_EQ(listed(), (Names{"S1", "S3", "S4", "S5"}));
    // The snippet stays chosen in the list read again, and inserts as itself.
    EXPECT_EQ(selectedText(form.List1), QStringLiteral("S3"));
    // The same click now succeeds without a new selection, because the list read again holds S3
    // under its present number.
    InsertTool(context).click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("code of S3"));
    EXPECT_EQ(ui.notices, std::vector<QString>{copiedNotice});
    EXPECT_TRUE(ui.reports.empty());
}

TEST_F(ChangedUnderTheList, MarkingAMovedSnippetMarksNothingAndExitDeletesOnlyWhatWasMarked)
{
    otherRemoves("S2");
    select("S3");
    ui.boxAnswers = {MsgBoxAnswer::Yes, MsgBoxAnswer::OK};
    markForDeletion(context, form.List1);
    // The question is still asked; the refusal takes the place of the usual confirmation and uses
    // up the OK.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].prompt,
              QStringLiteral("The snippet * S3 * has been moved or changed by another program "
                             "since the list was read, so it was not marked for deletion. The "
                             "list has been read again: please select the snippet and try again."));
    // Empty and not "NotFound": the other program's compaction wrote the entry and cleared it.
    EXPECT_EQ(marks(), "");
    EXPECT_EQ(listed(), (Names{"S1", "S3", "S4", "S5"}));

    // Marked again from the list read again, S3 alone goes at Exit.
    ASSERT_EQ(selectedText(form.List1), QStringLiteral("S3"));
    ui.boxAnswers = {MsgBoxAnswer::Yes, MsgBoxAnswer::OK};
    markForDeletion(context, form.List1);
    // S3 is now record 2. A mark of 3, its number in the old list, would have deleted S4.
    EXPECT_EQ(marks(), "2,");
    SnippetExit(context).click();
    // Two boxes from each marking and none from Exit, since the marked snippet was where the mark
    // said.
    EXPECT_EQ(ui.boxes.size(), 4u);
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_EQ(stored(), (Names{"S1", "S4", "S5"}));
}

TEST_F(ChangedUnderTheList, ExitKeepsAMarkedSnippetThatAnUncheckedProgramMoved)
{
    select("S3");
    ui.boxAnswers = {MsgBoxAnswer::Yes, MsgBoxAnswer::OK};
    markForDeletion(context, form.List1);
    ASSERT_EQ(marks(), "3,");
    // A program that neither locks nor checks removes S1 and leaves the mark.
    SnippetStore(program.path()).compact({1}, [] { return true; });
    // The mark still says 3, but record 3 is now S4 and S3 is record 2. Going by the number alone
    // would delete S4, so Exit has to compare the record with what was marked.
    SnippetExit(context).click();
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[2].prompt,
              QStringLiteral("The snippet * S3 * that you marked for deletion has been moved or "
                             "changed by another program, so it was not deleted. Mark it again "
                             "if you still want it deleted."));
    // The mark is dropped although nothing was deleted, so a later Exit cannot apply it to another
    // snippet.
    EXPECT_EQ(marks(), "");
    EXPECT_EQ(stored(), (Names{"S2", "S3", "S4", "S5"}));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ChangedUnderTheList, ClipCodeAfterTheOthersCompactionReadsTheListAgain)
{
    otherRemoves("S1");
    // S2 to S5 are now records 1 to 4 and S6 is appended as 5. Adding just one row to the old list
    // would leave the others at 2 to 5, which the loop below would catch.
    clipSelection(QStringLiteral("x = 6\r\n"), QStringLiteral("S6"));
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_EQ(listed(), (Names{"S2", "S3", "S4", "S5", "S6"}));
    for (int i = 0; i < form.List1->count(); ++i)
        EXPECT_EQ(form.List1->item(i)->data(recordNumberRole).toInt(), i + 1);
    EXPECT_EQ(selectedText(form.List1), QStringLiteral("S6"));
}

} // namespace
