// The snippet store: its record format, the Delete value and the compaction.
#include "libraries/snippets/delete_marks.h"
#include "libraries/snippets/snippet_store.h"

#include "core/ansi.h"
#include "core/profile.h"
#include "core/writablefolder.h"
#include "support/tempfolder.h"
#include "support/vberrorcheck.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace zandle;
using namespace zandle::libraries;
using zandle::testing::readBytes;
using zandle::testing::TempFolder;

// Tests read the number back out of this text, so the prefix has to stay eight characters long,
// counting its blank.
QString name(int n)
{
    return QStringLiteral("snippet %1").arg(n);
}

// A store of records 1 to count, each named after its number.
void fill(SnippetStore &store, int count)
{
    // append returns the number of the new record, so the check against n holds only on a store
    // that starts empty. A failed ASSERT leaves just this helper, but when fill runs from a
    // fixture's SetUp, GoogleTest then skips the test body.
    for (int n = 1; n <= count; ++n)
        ASSERT_EQ(store.append(SnippetRecord::make(name(n), QStringLiteral("code %1\r\n").arg(n))),
                  n);
}

// Gives the original numbers of the surviving records in their present order. After record 5 of 12
// is removed, the fifth element is 6. A name without a number after its first eight characters
// yields 0.
std::vector<int> numbersIn(const SnippetStore &store)
{
    std::vector<int> numbers;
    for (const SnippetEntry &entry : store.entries())
        numbers.push_back(entry.name.trimmed().mid(8).toInt());
    return numbers;
}

TEST(SnippetRecord, FieldsAreCutOrBlankPaddedToTheirWidths)
{
    // Each field gets more than it can hold: 61 characters for 60 and 3000 for 2048. The record
    // still comes to 60 + 2048 = 2108 bytes, the fixed size on which record positions depend.
    const QString longName = QString(61, u'n');
    const QString longCode = QString(3000, u'c');
    const SnippetRecord record = SnippetRecord::make(longName, longCode);
    EXPECT_EQ(record.SnippetName, QString(60, u'n'));
    EXPECT_EQ(record.SnippetCode, QString(2048, u'c'));
    const std::string bytes = record.bytes();
    ASSERT_EQ(bytes.size(), 2108u);

    const SnippetRecord shortOne =
        SnippetRecord::make(QStringLiteral("  padded  "), QStringLiteral("x = 1\r\n  "));
    // The name's own trailing blanks merge with the padding: 10 characters plus 50 blanks here
    // give the same 60 bytes as 8 plus 52 below. Leading blanks stay.
    EXPECT_EQ(shortOne.SnippetName, QStringLiteral("  padded  ") + QString(50, u' '));
    EXPECT_EQ(shortOne.bytes().substr(0, 60), "  padded" + std::string(52, ' '));
    // Trailing blanks of the code cannot be told from the padding.
    EXPECT_EQ(shortOne.code(), QStringLiteral("x = 1\r\n"));
}

TEST(SnippetRecord, TextTravelsAsWindows1252)
{
    // Windows-1252 spends one byte on each of these characters (Ä is C4, € is 80), so a field's
    // width in characters is also its width in bytes. In UTF-8 the accented letters would take
    // more and shift the code field.
    const QString text = QStringLiteral("MsgBox \"Größe: 5 €, café\" ' «fin»");
    const SnippetRecord record = SnippetRecord::make(QStringLiteral("Ärger €"), text);
    const std::string bytes = record.bytes();
    EXPECT_EQ(bytes.substr(0, 7), "\xC4rger \x80");
    EXPECT_EQ(SnippetRecord::fromBytes(bytes).SnippetName.trimmed(), QStringLiteral("Ärger €"));
    EXPECT_EQ(SnippetRecord::fromBytes(bytes).code(), text);
}

TEST(SnippetStore, TheRecordCountRoundsTheLengthHalvesToEven)
{
    // Exact halves show the rule: 1054 bytes are 0.5 records and count as 0, 3162 are 1.5 and
    // count as 2, 9486 are 4.5 and count as 4, 11594 are 5.5 and count as 6. One byte either side
    // of a half rounds to the nearer number.
    struct Case
    {
        long long length;
        int count;
    } cases[] = {
        {0, 0},        {2108, 1},        {2108 + 1053, 1},     {2108 + 1054, 2},    {1054, 0},
        {3 * 1054, 2}, {2108 + 1055, 2}, {4 * 2108 + 1054, 4}, {5 * 2108 + 1054, 6}};
    for (const Case &c : cases)
        EXPECT_EQ(SnippetStore::recordCountOf(c.length), c.count) << c.length;
}

TEST(SnippetStore, AMissingStoreIsCreatedAndTheFirstClipIsRecordOne)
{
    TempFolder folder;
    SnippetStore store(folder.path());
    EXPECT_EQ(store.recordCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "code.dat"));
    EXPECT_EQ(store.append(SnippetRecord::make(QStringLiteral("a"), QStringLiteral("b"))), 1);
    EXPECT_EQ(store.append(SnippetRecord::make(QStringLiteral("a"), QStringLiteral("c"))), 2);
    EXPECT_EQ(std::filesystem::file_size(folder / "code.dat"), 2u * 2108);
    // Two snippets of one name are both kept.
    EXPECT_EQ(store.read(1).code(), QStringLiteral("b"));
    EXPECT_EQ(store.read(2).code(), QStringLiteral("c"));
    // Record numbers run from 1 to the count; the number just past the end and 0 both raise error
    // 63.
    EXPECT_VB_ERROR(store.read(3), 63);
    EXPECT_VB_ERROR(store.read(0), 63);
}

TEST(SnippetStore, ARecordCutShortByTheEndReadsAsBlanks)
{
    TempFolder folder;
    {
        // The inner scope closes the stream, so its bytes are in the file before the store looks
        // at it. The second record keeps its 60 name bytes and 1440 of its code; 3608 / 2108 is
        // about 1.7, which rounds to two records.
        std::ofstream out(folder / "code.dat", std::ios::binary);
        out << SnippetRecord::make(QStringLiteral("whole"), QStringLiteral("one")).bytes();
        out << SnippetRecord::make(QStringLiteral("cut"), QStringLiteral("two"))
                   .bytes()
                   .substr(0, 1500);
    }
    SnippetStore store(folder.path());
    ASSERT_EQ(store.recordCount(), 2);
    EXPECT_EQ(store.read(2).SnippetName.trimmed(), QStringLiteral("cut"));
    EXPECT_EQ(store.read(2).code(), QStringLiteral("two"));
}

TEST(DeleteMarks, OnlyWhatTheValueClearlyNamesIsTaken)
{
    // A number counts only when a comma closes it, since a value cut at the read limit could end
    // in half a number: "7,3276" must not mark 3276. Pieces with a sign or an exponent are
    // dropped, and the accepted range is 1 to 32767. Repeats and order pass through, so the
    // compaction has to cope with duplicates.
    struct Case
    {
        const char *name;
        const char *value;
        std::vector<int> marks;
    } cases[] = {
        {"in marking order with repeats", "5,5,9,", {5, 5, 9}},
        {"empty", "", {}},
        {"missing key", "NotFound", {}},
        {"text after the last comma is no mark", "5,12", {5}},
        {"a number cut at the read limit is no mark", "7,3276", {7}},
        {"garbled pieces are passed over", "4,x,1e2,-3,+6,,8,", {4, 8}},
        {"zero and numbers over 32767 name nothing", "0,32767,32768,99999,", {32767}},
        {"blanks around a number", " 3 , 4,", {3, 4}},
        {"leading zeros", "007,", {7}},
        {"a lone comma", ",", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(marks::parse(QString::fromLatin1(c.value)), c.marks) << c.name;
}

TEST(DeleteMarks, MarkingAppendsTheNumberAndAComma)
{
    // An empty value and the "NotFound" default of a missing key both start a new list.
    EXPECT_EQ(marks::add(QString(), 5), QStringLiteral("5,"));
    EXPECT_EQ(marks::add(QStringLiteral("NotFound"), 5), QStringLiteral("5,"));
    EXPECT_EQ(marks::add(QStringLiteral("5,"), 5), QStringLiteral("5,5,"));
    EXPECT_EQ(marks::add(QStringLiteral("5,5,"), 9), QStringLiteral("5,5,9,"));
    // A number cut at the read limit does not run into the new one.
    EXPECT_EQ(marks::add(QStringLiteral("5,1"), 7), QStringLiteral("5,7,"));
    // Without any comma the whole value is an unfinished piece and is dropped, just as the 1 of
    // "5,1" is above; plain appending there would have marked record 17.
    EXPECT_EQ(marks::add(QStringLiteral("garbage"), 7), QStringLiteral("7,"));
}

class Compaction : public ::testing::Test
{
protected:
    void SetUp() override { fill(store, 12); }

    SnippetStore::Compaction compact(const char *value)
    {
        // The callback stands in for clearing the Delete value. Its true result lets the
        // compaction go on, and the counter shows how often it was called.
        return store.compact(marks::parse(QString::fromLatin1(value)), [this] {
            ++marksCleared;
            return true;
        });
    }

    // The folder is declared before the store because the store is built from its path; members
    // are also destroyed in reverse, so the folder goes last.
    TempFolder folder;
    SnippetStore store{folder.path()};
    int marksCleared = 0;
};

TEST_F(Compaction, FiveFiveNineRemovesFiveAndNineAndRenumbersTheRest)
{
    // Record 5 is marked twice but removed once, so 12 records become 10, not 9.
    const auto result = compact("5,5,9,");
    EXPECT_EQ(result.removed, 2);
    EXPECT_EQ(result.kept, 10);
    EXPECT_EQ(marksCleared, 1);
    EXPECT_EQ(numbersIn(store), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 10, 11, 12}));
    // Old 6 to 8 are 5 to 7 now, old 10 is 8; the code came along.
    EXPECT_EQ(store.read(5).code(), QStringLiteral("code 6\r\n"));
    EXPECT_EQ(store.read(8).code(), QStringLiteral("code 10\r\n"));
    EXPECT_FALSE(std::filesystem::exists(store.compactionFile()));
}

TEST_F(Compaction, MarksThatNameNoRecordLeaveTheStoreUntouchedAndAreCleared)
{
    const std::string before = readBytes(store.file());
    // Equal bytes alone would not reveal a store rewritten with the same content, so the write
    // time is compared too.
    const auto modified = std::filesystem::last_write_time(store.file());
    for (const char *value : {"13,", "", "x,0,", "40000,"}) {
        marksCleared = 0;
        EXPECT_EQ(compact(value).removed, 0) << value;
        EXPECT_EQ(marksCleared, 1) << value;
    }
    EXPECT_EQ(readBytes(store.file()), before);
    EXPECT_EQ(std::filesystem::last_write_time(store.file()), modified);
    EXPECT_FALSE(std::filesystem::exists(store.compactionFile()));
}

TEST_F(Compaction, ALongerNewcodeDatLeftFromAnEarlierRunIsEmptiedFirst)
{
    {
        // Forty stale records are far more than the 11 the compaction writes. Without emptying the
        // file first, 29 of them would remain behind the new ones and be counted as snippets.
        std::ofstream stale(store.compactionFile(), std::ios::binary);
        for (int i = 0; i < 40; ++i)
            stale << SnippetRecord::make(QStringLiteral("stale"), QStringLiteral("old")).bytes();
    }
    compact("1,");
    EXPECT_EQ(store.recordCount(), 11);
    EXPECT_EQ(numbersIn(store).front(), 2);
}

TEST_F(Compaction, MarkingEveryRecordLeavesAnEmptyStore)
{
    compact("1,2,3,4,5,6,7,8,9,10,11,12,");
    EXPECT_EQ(store.recordCount(), 0);
    // The emptied store remains as a file of length 0; file_size would throw if it were gone.
    EXPECT_EQ(std::filesystem::file_size(store.file()), 0u);
}

TEST_F(Compaction, MarksThatCannotBeClearedLeaveTheOldStore)
{
    const std::string before = readBytes(store.file());
    // If the store were renumbered while the mark stayed, 3 would name the former record 4, and
    // the next compaction would delete the wrong snippet. A failed clearing therefore raises error
    // 70 and leaves the old numbering in place.
    EXPECT_VB_ERROR(store.compact({3}, [] { return false; }), 70);
    EXPECT_EQ(readBytes(store.file()), before);
}

} // namespace

namespace {

// XDG_CONFIG_HOME and XDG_DATA_HOME pointed at a scratch folder for one test.
class UserFolders
{
public:
    explicit UserFolders(const std::filesystem::path &root)
    {
        for (const auto &[name, folder] :
             {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"}}) {
            const char *old = std::getenv(name);
            // The value is copied into a string before setenv, which may invalidate the pointer
            // from getenv. An unset variable is kept as nullopt, apart from one set to an empty
            // value, so that the destructor can unset it again.
            m_old.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            ::setenv(name, (root / folder).c_str(), 1);
        }
    }
    ~UserFolders()
    {
        for (const auto &[name, value] : m_old) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    // A copy would put the old values back a second time, possibly while the other object's test
    // is still running.
    UserFolders(const UserFolders &) = delete;
    UserFolders &operator=(const UserFolders &) = delete;

private:
    std::vector<std::pair<const char *, std::optional<std::string>>> m_old;
};

QStringList namesIn(const SnippetStore &store)
{
    QStringList names;
    for (const SnippetEntry &entry : store.entries())
        names << entry.name.trimmed();
    return names;
}

} // namespace

// ./run after rm -rf build: the program folder is new, the snippets are not.
TEST(SnippetStoreInABuildTree, AClippedSnippetOutlivesTheBuildTree)
{
    TempFolder root;
    // Declared after root, so the environment is restored before the scratch folder is removed.
    const UserFolders user(root.path());
    const std::filesystem::path program = root / "build/run/lib/zandle";
    const QString programFolder = QString::fromStdString(program.string());
    // Makes the program folder with its build tree marker. It is run again after the tree is
    // deleted, as a fresh build would do.
    const auto build = [&] {
        std::filesystem::create_directories(program);
        zandle::testing::writeBytes(program / zandle::buildTreeMarker, "build tree\n");
    };

    // An earlier version kept its store beside the program, in the build tree.
    build();
    SnippetStore(program).append(
        SnippetRecord::make(QStringLiteral("Old one"), QStringLiteral("x")));
    // The settings file lies beside the store, so the move has to take both along.
    ASSERT_TRUE(profile::writeString(program / "ZANDLE.INI", "ZANDLE", "Name", "Ann").ok);
    ASSERT_EQ(moveStoreOutOfBuildTree(program).outcome, StoreMove::Outcome::Moved);

    // Clipped now, and kept in the user's folder.
    EXPECT_EQ(snippetStoreFolder(programFolder), root / "data/zandle");
    SnippetStore(snippetStoreFolder(programFolder))
        .append(SnippetRecord::make(QStringLiteral("Greeting"), QStringLiteral("MsgBox \"Hi\"")));

    // Only the build branch goes; root / "data" and root / "config" lie outside it and survive.
    std::filesystem::remove_all(root / "build");
    build();
    EXPECT_EQ(moveStoreOutOfBuildTree(program).outcome, StoreMove::Outcome::NothingToMove);
    const SnippetStore store(snippetStoreFolder(programFolder));
    // The order shows that the later clip was appended to the moved store as record 2 and did not
    // start a new one.
    EXPECT_EQ(namesIn(store), QStringList({QStringLiteral("Old one"), QStringLiteral("Greeting")}));
    EXPECT_EQ(store.read(2).code(), QStringLiteral("MsgBox \"Hi\""));
    // The default is empty, so "Ann" can only come from the settings that were moved.
    EXPECT_EQ(profile::readString(settingsFileOf(programFolder), "ZANDLE", "Name", "", 256), "Ann");
    EXPECT_FALSE(std::filesystem::exists(program / "code.dat"));
    EXPECT_FALSE(std::filesystem::exists(program / "ZANDLE.INI"));
}
