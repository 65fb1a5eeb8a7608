// Two programs on one snippet store: each clips, lists, inserts, marks and compacts through its own
// SharedStore, as two add-ins on one program folder do, and neither loses, swaps or wrongly deletes
// a snippet of the other.
#include "libraries/snippets/shared_store.h"

#include "core/profile.h"
#include "support/tempfolder.h"
#include "support/vberrorcheck.h"

#include <gtest/gtest.h>

#include <QString>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace zandle;
using namespace zandle::libraries;
using zandle::testing::TempFolder;

QString codeOf(const QString &name)
{
    return QStringLiteral("' the code of ") + name + QStringLiteral("\r\n");
}

class TwoPrograms : public ::testing::Test
{
protected:
    std::filesystem::path settingsFile() const { return folder / "ZANDLE.INI"; }
    std::string marks() const
    {
        return profile::readString(settingsFile(), "ZANDLE", "Delete", "NotFound", 255);
    }

    // The listed entry of that name.
    static SnippetEntry entryNamed(const SharedStore::Listing &listing, const char *name)
    {
        for (const SnippetEntry &entry : listing.entries)
            if (entry.name.trimmed() == QLatin1String(name))
                return entry;
        ADD_FAILURE() << "nothing listed as " << name;
        return {};
    }

    // Every snippet of the store as it is now, in record order; each one's
    // Insert, through a fresh listing, gives its own code.
    std::vector<std::string> storedNames(SharedStore &program)
    {
        std::vector<std::string> names;
        for (const SnippetEntry &entry : program.list().entries) {
            const QString name = entry.name.trimmed();
            const std::optional<SnippetRecord> record = program.fetch(entry);
            EXPECT_TRUE(record) << name.toStdString();
            if (record) {
                EXPECT_EQ(record->code(), codeOf(name)) << name.toStdString();
            }
            names.push_back(name.toStdString());
        }
        return names;
    }

    // One clip: the store's entry of the new snippet.
    static SnippetEntry clip(SharedStore &program, const char *name)
    {
        const QString text = QString::fromLatin1(name);
        return program.clip(SnippetRecord::make(text, codeOf(text))).entry;
    }

    // Exit with the marks the program made from its list.
    static SharedStore::Exit exitWith(SharedStore &program,
                                      const std::vector<SharedStore::OwnMark> &ours)
    {
        return program.compactMarked(ours);
    }

    // S1 to S5, clipped in turn by the two programs.
    void clipFiveInBoth()
    {
        clip(first, "S1");
        clip(second, "S2");
        clip(first, "S3");
        clip(second, "S4");
        clip(first, "S5");
    }

    TempFolder folder;
    SharedStore first{folder.path(), settingsFile(), StoreFiles::system(), 300ms};
    SharedStore second{folder.path(), settingsFile(), StoreFiles::system(), 300ms};
};

using Names = std::vector<std::string>;

// The flow that lost snippets: the second program's list is older than the
// first one's compaction.
TEST_F(TwoPrograms, AListOlderThanACompactionNeitherInsertsNorMarksTheWrongSnippet)
{
    clipFiveInBoth();
    const SharedStore::Listing firstList = first.list();
    const SharedStore::Listing secondList = second.list();

    const SnippetEntry s2 = entryNamed(firstList, "S2");
    const std::optional<QString> stamp = first.mark(s2);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(exitWith(first, {{s2, *stamp}}).removed, 1);

    // Record 3 is S4 now: Insert of S3 from the old list gives nothing.
    const SnippetEntry staleS3 = entryNamed(secondList, "S3");
    EXPECT_FALSE(second.fetch(staleS3));
    // Marking S3 from the old list writes no mark.
    EXPECT_FALSE(second.mark(staleS3));
    EXPECT_EQ(marks(), "");

    // Read again, S3 is record 2 and its mark removes it alone.
    const SharedStore::Listing fresh = second.list();
    EXPECT_NE(fresh.stamp, secondList.stamp);
    const SnippetEntry s3 = entryNamed(fresh, "S3");
    EXPECT_EQ(s3.recordNumber, 2);
    ASSERT_EQ(second.fetch(s3)->code(), codeOf(QStringLiteral("S3")));
    const std::optional<QString> secondStamp = second.mark(s3);
    ASSERT_TRUE(secondStamp);
    EXPECT_EQ(marks(), "2,");
    exitWith(second, {{s3, *secondStamp}});
    EXPECT_EQ(storedNames(first), (Names{"S1", "S4", "S5"}));
}

// Both mark from lists read before either exits; then both exit, in either
// order. The first exit removes both marked snippets (the marks are one
// list in ZANDLE.INI); the second finds its mark gone with the numbering it
// belonged to and removes nothing more.
class BothMark : public TwoPrograms, public ::testing::WithParamInterface<bool>
{
};

TEST_P(BothMark, EverySnippetNotMarkedStaysAndInsertsAsItself)
{
    clipFiveInBoth();
    const SharedStore::Listing firstList = first.list();
    const SharedStore::Listing secondList = second.list();
    const SnippetEntry s2 = entryNamed(firstList, "S2");
    const SnippetEntry s4 = entryNamed(secondList, "S4");
    const std::vector<SharedStore::OwnMark> firstMarks{{s2, first.mark(s2).value()}};
    const std::vector<SharedStore::OwnMark> secondMarks{{s4, second.mark(s4).value()}};
    EXPECT_EQ(marks(), "2,4,");

    const bool firstExitsFirst = GetParam();
    SharedStore &early = firstExitsFirst ? first : second;
    SharedStore &late = firstExitsFirst ? second : first;
    const SharedStore::Exit one = exitWith(early, firstExitsFirst ? firstMarks : secondMarks);
    EXPECT_EQ(one.removed, 2);
    EXPECT_TRUE(one.spared.empty());
    const SharedStore::Exit two = exitWith(late, firstExitsFirst ? secondMarks : firstMarks);
    EXPECT_EQ(two.removed, 0);
    EXPECT_TRUE(two.spared.empty());
    EXPECT_EQ(marks(), "");

    EXPECT_EQ(storedNames(first), (Names{"S1", "S3", "S5"}));
    // The old lists: S1 kept its number and still inserts; S3 and S5 moved.
    EXPECT_EQ(late.fetch(entryNamed(secondList, "S1"))->code(), codeOf(QStringLiteral("S1")));
    EXPECT_FALSE(late.fetch(entryNamed(secondList, "S3")));
    EXPECT_FALSE(late.fetch(entryNamed(firstList, "S5")));
}

std::string orderName(const ::testing::TestParamInfo<bool> &order)
{
    return order.param ? "FirstExitsFirst" : "SecondExitsFirst";
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, BothMark, ::testing::Bool(), orderName);

// A clip after the other program's compaction goes after the last record of
// the new numbering, and says so by its stamp: the list it would join is of
// the old one.
TEST_F(TwoPrograms, AClipAfterTheOthersCompactionTellsThatTheListIsOld)
{
    clipFiveInBoth();
    const SharedStore::Listing secondList = second.list();
    const SnippetEntry s1 = entryNamed(first.list(), "S1");
    exitWith(first, {{s1, first.mark(s1).value()}});

    const QString text = QStringLiteral("S6");
    const SharedStore::Clipped clipped = second.clip(SnippetRecord::make(text, codeOf(text)));
    EXPECT_EQ(clipped.entry.recordNumber, 5);
    EXPECT_NE(clipped.stamp, secondList.stamp);
    EXPECT_EQ(second.fetch(clipped.entry)->code(), codeOf(text));
    // Clips without a compaction between keep the stamp of the list.
    EXPECT_EQ(first.clip(SnippetRecord::make(text, codeOf(text))).stamp, clipped.stamp);
    EXPECT_EQ(storedNames(second), (Names{"S2", "S3", "S4", "S5", "S6", "S6"}));
}

// A record that changed under an action by a program that takes no lock
// and checks nothing (an older version): what the action names is not
// there, and nothing is done to another snippet.
TEST_F(TwoPrograms, ARecordChangedWithoutTheLockIsNeitherInsertedNorMarkedNorDeleted)
{
    clipFiveInBoth();
    const SharedStore::Listing listing = first.list();
    const SnippetEntry s3 = entryNamed(listing, "S3");
    const SnippetEntry s5 = entryNamed(listing, "S5");
    const std::optional<QString> stamp = first.mark(s3);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(marks(), "3,");

    // The other program removes S1 without the lock, leaves the marks and
    // the stamp: record 3 is S4 now, and the store ends at record 4.
    SnippetStore(folder.path()).compact({1}, [] { return true; });
    EXPECT_FALSE(first.fetch(s3));
    EXPECT_FALSE(first.fetch(s5));
    EXPECT_FALSE(first.mark(s5));
    EXPECT_EQ(marks(), "3,");

    // Exit passes over the mark that names S4 now, says so, and clears it.
    const SharedStore::Exit exit = exitWith(first, {{s3, *stamp}});
    EXPECT_EQ(exit.removed, 0);
    ASSERT_EQ(exit.spared.size(), 1u);
    EXPECT_EQ(exit.spared[0].name.trimmed(), QStringLiteral("S3"));
    EXPECT_EQ(marks(), "");
    EXPECT_EQ(storedNames(first), (Names{"S2", "S3", "S4", "S5"}));
}

// A record rewritten in place with another text under the same number and
// name is not the snippet that was listed either.
TEST_F(TwoPrograms, TheSameNameWithAnotherTextIsAnotherSnippet)
{
    clipFiveInBoth();
    const SnippetEntry s2 = entryNamed(first.list(), "S2");
    SnippetStore(folder.path()).compact({2}, [] { return true; });
    clip(second, "S2"); // the same name, now record 5
    SnippetEntry moved = s2;
    moved.recordNumber = 5;
    EXPECT_TRUE(first.fetch(moved)); // the same name and text is the same snippet
    const QString other = QStringLiteral("S2");
    second.clip(SnippetRecord::make(other, QStringLiteral("another text")));
    moved.recordNumber = 6;
    EXPECT_FALSE(first.fetch(moved));
    EXPECT_FALSE(first.mark(moved));
}

// The lock: a change waits for it up to its bound and then gives error 70
// naming the store; reading goes on beside another reader.
TEST_F(TwoPrograms, AChangeWaitsForTheLockUpToItsBoundAndThenSaysTheStoreIsInUse)
{
    clipFiveInBoth();
    const SnippetEntry s1 = entryNamed(first.list(), "S1");
    {
        const StoreLock held(folder.path(), StoreLock::Mode::Exclusive, 1s);
        const auto start = std::chrono::steady_clock::now();
        try {
            clip(first, "S6");
            ADD_FAILURE() << "clipped while the lock was held";
        } catch (const VbError &error) {
            EXPECT_EQ(error.number(), 70);
            EXPECT_EQ(error.description(), "The snippet store " + (folder / "code.dat").string() +
                                               " is in use by another program and was still "
                                               "busy after 1 second. Try again in a moment.");
        }
        EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
        EXPECT_VB_ERROR(first.mark(s1), 70);
        EXPECT_VB_ERROR(first.compactMarked({}), 70);
        EXPECT_VB_ERROR(first.list(), 70);
    }
    {
        const StoreLock reader(folder.path(), StoreLock::Mode::Shared, 1s);
        EXPECT_EQ(second.list().entries.size(), 5u);
        EXPECT_TRUE(second.fetch(s1));
        EXPECT_VB_ERROR(second.mark(s1), 70);
    }
    // Released with its holder: the change goes through at once.
    EXPECT_EQ(clip(second, "S6").recordNumber, 6);
    EXPECT_EQ(marks(), "NotFound");
}

// A lock that is let go while a change waits: the change goes through.
TEST_F(TwoPrograms, AChangeThatWaitsGoesThroughOnceTheLockIsLetGo)
{
    SharedStore patient{folder.path(), settingsFile(), StoreFiles::system(), 20s};
    auto held = std::make_unique<StoreLock>(folder.path(), StoreLock::Mode::Exclusive, 1s);
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        held.reset();
    });
    const QString text = QStringLiteral("S1");
    EXPECT_EQ(patient.clip(SnippetRecord::make(text, codeOf(text))).entry.recordNumber, 1);
    release.join();
}

// Clips and marks of two programs at the same moment: no record is written
// over another and no mark is lost.
TEST_F(TwoPrograms, ClipsAndMarksAtTheSameMomentLoseNothing)
{
    constexpr int each = 30;
    SharedStore a{folder.path(), settingsFile(), StoreFiles::system(), 20s};
    SharedStore b{folder.path(), settingsFile(), StoreFiles::system(), 20s};
    auto clips = [](SharedStore &program, const char *prefix) {
        for (int i = 0; i < each; ++i) {
            const QString name = QString::fromLatin1(prefix) + QString::number(i);
            program.clip(SnippetRecord::make(name, codeOf(name)));
        }
    };
    std::thread ta(clips, std::ref(a), "A");
    std::thread tb(clips, std::ref(b), "B");
    ta.join();
    tb.join();
    std::vector<std::string> names = storedNames(a);
    ASSERT_EQ(names.size(), 2u * each);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());

    // Each marks the snippets it clipped: every mark is kept.
    const SharedStore::Listing listing = a.list();
    auto markOwn = [&listing](SharedStore &program, QChar prefix) {
        for (const SnippetEntry &entry : listing.entries)
            if (entry.name.startsWith(prefix) && entry.name.mid(1).trimmed().toInt() % 3 == 0)
                program.mark(entry);
    };
    std::thread ma(markOwn, std::ref(a), QChar(u'A'));
    std::thread mb(markOwn, std::ref(b), QChar(u'B'));
    ma.join();
    mb.join();
    EXPECT_EQ(a.compactMarked({}).removed, 2 * each / 3);
    for (const std::string &name : storedNames(b))
        EXPECT_NE(std::stoi(name.substr(1)) % 3, 0) << name;
}

// Another process holds the lock: a change waits for it, and a holder that
// is killed lets it go with its death (no lock is left behind to block the
// store for good).
TEST_F(TwoPrograms, ALockHeldByAnotherProcessIsWaitedForAndGoesWithAKilledHolder)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        try {
            const StoreLock lock(folder.path(), StoreLock::Mode::Exclusive, 1s);
            const char held = 'x';
            if (::write(ready[1], &held, 1) != 1)
                ::_exit(2);
            ::pause(); // until killed
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);

    EXPECT_VB_ERROR(clip(first, "S1"), 70);
    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_EQ(clip(first, "S1").recordNumber, 1);
}

} // namespace
