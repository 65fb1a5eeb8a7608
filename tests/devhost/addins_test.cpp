// Add-in bookkeeping: the Add-Ins menu's items and connections, and the add-in list of VB.INI.
#include "devhost/addinmenu.h"
#include "addinhost/addins.h"
#include "fakeloader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using namespace devhost;
using devhost::testing::FakeLoader;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a missing file
// shows up as a failed comparison in the test. It reads without text translation, which keeps CR
// LF visible.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held; its folder must already exist. A failed ASSERT_TRUE leaves only
// this helper, and the calling test runs on with the failure recorded.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// VB.INI in a folder of its own, with a line that is not ours to touch.
class AddInList : public ::testing::Test
{
protected:
    // Nothing is loaded here: a test calls loadStartup() or refresh() itself, after any change it
    // makes to the file. Message texts are collected without their severity.
    void SetUp() override
    {
        ini = dir.filePath(QStringLiteral("VB.INI"));
        writeBytes(ini, "[Options]\r\nFontName=Courier\r\n[Add-Ins32]\r\nTheZandle.Connector=1\r\n"
                        "Other.AddIn=0\r\n; a comment\r\n");
        addIns = std::make_unique<AddIns>(&loader, ini.toStdString());
        QObject::connect(addIns.get(), &AddIns::message,
                         [this](AddIns::Severity, const QString &text) { messages << text; });
    }

    // The add-in must be in the list, as the entry is dereferenced unchecked. Capitals do not
    // matter in the lookup: "thezandle.connector" finds TheZandle.Connector.
    AddIns::State state(const char *progId) const
    {
        return addIns->entry(QLatin1String(progId))->state;
    }

    QTemporaryDir dir;
    QString ini;
    // Declared before addIns, which is given its address, so that it is destroyed after it.
    FakeLoader loader;
    std::unique_ptr<AddIns> addIns;
    QStringList messages;
};

} // namespace

// Item, cookie and peer must all match. The two wrong calls leave the binding in place, and a
// second correct call returns false because the binding is already gone.
TEST(AddInMenu, onlyTheConnectingPeerCanUndoItsConnection)
{
    AddInMenu menu;
    const int item = menu.add(QStringLiteral("The &Zandle"), QStringLiteral(":1.5"));
    const int cookie =
        menu.connectEvents(item, QStringLiteral(":1.5"), QStringLiteral("/CONNECTOR"));
    EXPECT_FALSE(menu.disconnectEvents(item, cookie, QStringLiteral(":1.9")));
    EXPECT_FALSE(menu.disconnectEvents(item + 1, cookie, QStringLiteral(":1.5")));
    EXPECT_EQ(menu.bindings(item).size(), 1);
    EXPECT_TRUE(menu.disconnectEvents(item, cookie, QStringLiteral(":1.5")));
    EXPECT_FALSE(menu.disconnectEvents(item, cookie, QStringLiteral(":1.5")));
    EXPECT_TRUE(menu.bindings(item).isEmpty());
}

TEST(AddInMenu, clicksReachTheConnectionsOfThatItemOnly)
{
    AddInMenu menu;
    const int first = menu.add(QStringLiteral("One"), QStringLiteral(":1.5"));
    const int second = menu.add(QStringLiteral("Two"), QStringLiteral(":1.6"));
    menu.connectEvents(first, QStringLiteral(":1.5"), QStringLiteral("/A"));
    menu.connectEvents(second, QStringLiteral(":1.6"), QStringLiteral("/B"));
    // Holds the bindings sent with the last click, so the test sees which add-in would be called
    // and not merely that a click came through.
    QList<AddInMenu::Binding> called;
    QObject::connect(&menu, &AddInMenu::clicked,
                     [&](int, const QList<AddInMenu::Binding> &bindings) { called = bindings; });
    menu.click(second);
    ASSERT_EQ(called.size(), 1);
    EXPECT_EQ(called[0].peer, QStringLiteral(":1.6"));
    EXPECT_EQ(called[0].handlerPath, QStringLiteral("/B"));

    // Emptied first, so that the binding left from the earlier click cannot be taken for one sent
    // by the disabled item.
    called.clear();
    menu.setEnabled(second, false);
    menu.click(second);
    EXPECT_TRUE(called.isEmpty());
}

// The item shows the moment its add-in adds it, before the add-in has
// connected to its clicks: a click then waits until the add-in has finished
// connecting instead of being lost.
TEST(AddInMenu, aClickBeforeTheAddInHasConnectedIsHeldUntilItHas)
{
    AddInMenu menu;
    const QString peer = QStringLiteral(":1.5");
    const int item = menu.add(QStringLiteral("The &Zandle"), peer);
    const int never = menu.add(QStringLiteral("Never connected"), peer);
    int clicks = 0;
    QObject::connect(&menu, &AddInMenu::clicked,
                     [&](int id, const QList<AddInMenu::Binding> &bindings) {
                         EXPECT_EQ(id, item);
                         EXPECT_EQ(bindings.size(), 1);
                         ++clicks;
                     });
    // Neither item has a binding yet, so both clicks come too early. The second item never gets
    // one, and its click must not come out at all: the handler above expects the first item's id.
    menu.click(item);
    menu.click(never);
    // Connecting alone does not let the held click go, since the add-in may still be busy
    // connecting. It goes when releaseHeldClicks() is called for the peer that owns the item.
    menu.connectEvents(item, peer, QStringLiteral("/CONNECTOR"));
    EXPECT_EQ(clicks, 0);
    menu.releaseHeldClicks(QStringLiteral(":1.9")); // another peer's: not ours
    EXPECT_EQ(clicks, 0);
    menu.releaseHeldClicks(peer);
    EXPECT_EQ(clicks, 1);
    menu.releaseHeldClicks(peer); // each held click goes once
    EXPECT_EQ(clicks, 1);
    menu.click(item); // connected now: at once
    EXPECT_EQ(clicks, 2);
}

// The leaving peer :1.5 owns one item and has a connection on an item of :1.6. Both its item and
// that connection go, while the other peer's item stays in the menu without bindings.
TEST(AddInMenu, aPeerThatLeavesTakesItsItemsAndConnections)
{
    AddInMenu menu;
    const int gone = menu.add(QStringLiteral("Gone"), QStringLiteral(":1.5"));
    const int kept = menu.add(QStringLiteral("Kept"), QStringLiteral(":1.6"));
    menu.connectEvents(kept, QStringLiteral(":1.5"), QStringLiteral("/A"));
    menu.removePeer(QStringLiteral(":1.5"));
    EXPECT_EQ(menu.item(gone), nullptr);
    ASSERT_NE(menu.item(kept), nullptr);
    EXPECT_TRUE(menu.bindings(kept).isEmpty());
    EXPECT_FALSE(menu.knowsPeer(QStringLiteral(":1.5")));
}

// One programmatic name and the object path expected for it. The name field becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct AddressCase
{
    const char *name;
    const char *progId;
    const char *path; // nullptr: refused
};

class Addresses : public ::testing::TestWithParam<AddressCase>
{
};

// The bus name is the programmatic name unchanged; the path is a slash and the last part in
// capitals, so Org.Tools.Indent gives /INDENT.
TEST_P(Addresses, comeFromTheProgrammaticName)
{
    const auto address = AddInLoader::address(QString::fromLatin1(GetParam().progId));
    // A refused name has no address to look into, so the test ends before the dereferences below.
    if (!GetParam().path) {
        EXPECT_FALSE(address);
        return;
    }
    ASSERT_TRUE(address);
    EXPECT_EQ(address->service, QString::fromLatin1(GetParam().progId));
    EXPECT_EQ(address->path, QString::fromLatin1(GetParam().path));
}

// The refused names break D-Bus naming rules: a bus name needs at least two parts, none empty or
// starting with a digit, and no blanks. A dash is allowed in a bus name but not in an object path,
// so it is the last part, "Con-nector", that cannot be turned into a path.
INSTANTIATE_TEST_SUITE_P(
    AddInLoader, Addresses,
    ::testing::Values(AddressCase{"project_and_class", "TheZandle.Connector", "/CONNECTOR"},
                      AddressCase{"class_is_the_last_part", "Org.Tools.Indent", "/INDENT"},
                      AddressCase{"no_class", "TheZandle", nullptr},
                      AddressCase{"empty_part", "The..Zandle", nullptr},
                      AddressCase{"part_starting_with_digit", "The.1Zandle", nullptr},
                      AddressCase{"dash_not_in_a_path", "My-Tools.Con-nector", nullptr},
                      AddressCase{"blank", "My Tools.Connector", nullptr}),
    [](const auto &row) { return std::string(row.param.name); });

// An add-in set to 0 is still listed, only not loaded. The other one stays in Loading until the
// loader answers; asking for the load is not enough to make it Loaded.
TEST_F(AddInList, startLoadsOnlyTheAddInsSetToOne)
{
    addIns->loadStartup();
    EXPECT_EQ(loader.loads, QStringList{QStringLiteral("TheZandle.Connector")});
    ASSERT_EQ(addIns->entries().size(), 2u);
    EXPECT_EQ(state("TheZandle.Connector"), AddIns::State::Loading);
    loader.answerLoaded(QStringLiteral("TheZandle.Connector"));
    EXPECT_EQ(state("thezandle.connector"), AddIns::State::Loaded);
    EXPECT_EQ(state("Other.AddIn"), AddIns::State::Unloaded);
}

// Start-up reads VB.INI once, whatever the number of add-ins it lists: the
// opens of the file are counted as the kernel reports them (each with its
// close, so that the kernel does not fold repeated opens into one).
TEST_F(AddInList, startReadsTheListOnceHoweverLongItIs)
{
    QByteArray bytes = "[Add-Ins32]\r\n";
    QStringList wanted;
    for (int i = 0; i < 500; ++i) {
        const QString progId = QStringLiteral("Many.AddIn%1").arg(i);
        // True for 7, 107, 207, 307 and 407, so five of the 500 add-ins are to be loaded.
        const bool load = i % 100 == 7;
        bytes += (progId + (load ? QStringLiteral("=1\r\n") : QStringLiteral("=0\r\n"))).toLatin1();
        if (load)
            wanted << progId;
    }
    // These differ from the first lines only in capitals. The 0 must not stop add-in 7 from
    // loading, the 1 must not load add-in 8, and the list must stay at 500 entries.
    bytes += "many.addin7=0\r\nMANY.ADDIN8=1\r\n"; // repeated keys: the first line holds
    writeBytes(ini, bytes);
    // Set up after the file is written, so the test's own open is not counted. Being non-blocking,
    // the read below fails once the queue is empty, which ends the loop instead of hanging the
    // test.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(
        inotify_add_watch(watch, QFile::encodeName(ini).constData(), IN_OPEN | IN_CLOSE_NOWRITE),
        0);

    addIns->loadStartup();

    int opens = 0;
    // The events are read in place through a cast pointer, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    // One read can return several events. Each is a header followed by len further bytes, so the
    // step to the next one must add both.
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char *at = buffer; at < buffer + got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_LE(opens, 2); // whether it can be read, then the list itself
    EXPECT_EQ(loader.loads, wanted);
    EXPECT_EQ(addIns->entries().size(), 500u);
    EXPECT_EQ(state("MANY.ADDIN7"), AddIns::State::Loading);
    EXPECT_EQ(state("Many.AddIn8"), AddIns::State::Unloaded);
}

// Follows one add-in through ticking and clearing. The file is changed as soon as the load is
// asked for, before the loader has answered.
TEST_F(AddInList, tickingLoadsAndWritesOneClearingUnloadsAndWritesZero)
{
    addIns->refresh();
    addIns->setWanted(QStringLiteral("Other.AddIn"), true);
    EXPECT_EQ(loader.loads, QStringList{QStringLiteral("Other.AddIn")});
    EXPECT_TRUE(bytesOf(ini).contains("Other.AddIn=1\r\n"));
    loader.answerLoaded(QStringLiteral("Other.AddIn"));

    addIns->setWanted(QStringLiteral("Other.AddIn"), false);
    // The fake loader's record is the name and the disconnect mode: 0 when the user clears the
    // add-in, against 1 when the host exits.
    EXPECT_EQ(loader.unloads, QStringList{QStringLiteral("Other.AddIn 0")});
    EXPECT_EQ(state("Other.AddIn"), AddIns::State::Unloading);
    loader.answerUnloaded(QStringLiteral("Other.AddIn"));
    EXPECT_EQ(state("Other.AddIn"), AddIns::State::Unloaded);
    // The whole file is compared: after going to 1 and back to 0 it must equal the original byte
    // for byte, with the other section, the comment line and the CR LF endings intact.
    EXPECT_EQ(bytesOf(ini),
              QByteArray("[Options]\r\nFontName=Courier\r\n[Add-Ins32]\r\nTheZandle.Connector=1\r\n"
                         "Other.AddIn=0\r\n; a comment\r\n"));
    EXPECT_TRUE(messages.isEmpty());
}

// Ticking has already written 1, so the failure must put 0 back, or the next start would try the
// same add-in again. The loader's reason ends up in the message.
TEST_F(AddInList, aTickedAddInThatFailsIsClearedAgain)
{
    addIns->refresh();
    addIns->setWanted(QStringLiteral("Other.AddIn"), true);
    loader.answerFailed(QStringLiteral("Other.AddIn"));
    EXPECT_EQ(state("Other.AddIn"), AddIns::State::Unloaded);
    EXPECT_TRUE(bytesOf(ini).contains("Other.AddIn=0\r\n"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              QStringLiteral("The add-in Other.AddIn could not be loaded: no such add-in"));
}

// Failing to record the choice does not cancel it: the load is still requested, the file keeps its
// bytes, and one message tells the user of the problem.
TEST_F(AddInList, aReadOnlyFileLetsTheLoadGoAheadAndSaysSo)
{
    QFile::setPermissions(ini,
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray before = bytesOf(ini);
    addIns->refresh();
    addIns->setWanted(QStringLiteral("Other.AddIn"), true);
    EXPECT_EQ(loader.loads, QStringList{QStringLiteral("Other.AddIn")});
    EXPECT_EQ(bytesOf(ini), before);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(
        QStringLiteral("Other.AddIn is being loaded, but VB.INI could not be changed")))
        << qPrintable(messages[0]);
}

// Here nobody asked for the unload, so the user is told. An unload the user asked for gives no
// message.
TEST_F(AddInList, anAddInThatLeavesIsShownUnloaded)
{
    addIns->loadStartup();
    loader.answerLoaded(QStringLiteral("TheZandle.Connector"));
    loader.leave(QStringLiteral("TheZandle.Connector"));
    EXPECT_EQ(state("TheZandle.Connector"), AddIns::State::Unloaded);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("has left the session bus")));
}

// An add-in that gives up its bus name before it answers DisconnectAddIn is
// seen leaving first; the user may tick it again before the answer comes.
TEST_F(AddInList, theAnswerOfAnUnloadedProgramLeavesTheAddInLoadedAgain)
{
    const QString zandle = QStringLiteral("TheZandle.Connector");
    addIns->loadStartup();
    loader.answerLoaded(zandle);
    addIns->setWanted(zandle, false);
    loader.leave(zandle);
    // Ticked again while the first disconnect is still unanswered. From here on, an unload answer
    // belongs to the earlier connection and must not disturb the new load.
    addIns->setWanted(zandle, true);
    EXPECT_EQ(state("TheZandle.Connector"), AddIns::State::Loading);
    loader.answerUnloaded(zandle);
    EXPECT_EQ(state("TheZandle.Connector"), AddIns::State::Loading);
    // The add-in comes back under a new peer name, :1.43. The late answer below does not name that
    // peer, and both the Loaded state and the new peer must survive it.
    loader.answerLoaded(zandle, QStringLiteral(":1.43"));
    loader.answerUnloaded(zandle); // however late
    EXPECT_EQ(state("TheZandle.Connector"), AddIns::State::Loaded);
    EXPECT_EQ(addIns->entry(zandle)->peer, QStringLiteral(":1.43"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'\n'));
}

// At exit one add-in is loaded and one is still loading. Only the loaded one can be disconnected
// at once, so the first check finds a single unload.
TEST_F(AddInList, exitDisconnectsEveryLoadedAddInWithModeOne)
{
    addIns->loadStartup();
    addIns->loadForSession(QStringLiteral("Extra.AddIn"));
    loader.answerLoaded(QStringLiteral("TheZandle.Connector"));
    addIns->unloadAll();
    EXPECT_EQ(loader.unloads, QStringList{QStringLiteral("TheZandle.Connector 1")});
    // One still on its way in is sent away as soon as it arrives.
    loader.answerLoaded(QStringLiteral("Extra.AddIn"), QStringLiteral(":1.43"));
    EXPECT_EQ(loader.unloads.last(), QStringLiteral("Extra.AddIn 1"));
    // Asking is not enough: an add-in counts as connected until its unload is answered, so this
    // turns false only after both answers.
    EXPECT_TRUE(addIns->anyConnected());
    loader.answerUnloaded(QStringLiteral("TheZandle.Connector"));
    loader.answerUnloaded(QStringLiteral("Extra.AddIn"), QStringLiteral(":1.43"));
    EXPECT_FALSE(addIns->anyConnected());
}

// A way for VB.INI to be unusable, with a part of the message that must name it.
struct BadIniCase
{
    const char *name;
    bool makeFolder; // a folder where the file should be: it cannot be read
    const char *problem;
};

// Separate from AddInList, whose SetUp() writes a good VB.INI; here the file must be missing or
// unreadable.
class BadIni : public ::testing::TestWithParam<BadIniCase>
{
};

// Either way there must be no entries, no loads and exactly one message, so the user learns why
// the list is empty.
TEST_P(BadIni, listsNothingAndSaysWhy)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("VB.INI"));
    if (GetParam().makeFolder)
        QDir().mkpath(ini);
    FakeLoader loader;
    AddIns addIns(&loader, ini.toStdString());
    QStringList messages;
    QObject::connect(&addIns, &AddIns::message,
                     [&](AddIns::Severity, const QString &text) { messages << text; });
    addIns.loadStartup();
    EXPECT_TRUE(addIns.entries().empty());
    EXPECT_TRUE(loader.loads.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromLatin1(GetParam().problem)))
        << qPrintable(messages[0]);
}

INSTANTIATE_TEST_SUITE_P(AddInList, BadIni,
                         ::testing::Values(BadIniCase{"missing", false, "VB.INI was not found in"},
                                           BadIniCase{"unreadable", true, "cannot be read"}),
                         [](const auto &row) { return std::string(row.param.name); });

// Add-ins installed for every user are named by files in folders of their own.
class OfferedAddIns : public ::testing::Test
{
protected:
    // The config folder is not made, so a test starts with neither VB.INI nor its folder. The
    // third offer folder never exists and must be passed over without complaint. The user's folder
    // stands before the machine's, which decides whose copy is listed.
    void SetUp() override
    {
        ini = dir.filePath(QStringLiteral("config/VB.INI"));
        user = dir.filePath(QStringLiteral("user"));
        machine = dir.filePath(QStringLiteral("machine"));
        QDir().mkpath(user);
        QDir().mkpath(machine);
        addIns = std::make_unique<AddIns>(&loader, ini.toStdString());
        addIns->setOfferFolders({user.toStdString(), machine.toStdString(),
                                 dir.filePath(QStringLiteral("none")).toStdString()});
        QObject::connect(addIns.get(), &AddIns::message,
                         [this](AddIns::Severity, const QString &text) { messages << text; });
    }

    // The file is empty because only its name counts: it is the add-in's programmatic name.
    void offer(const QString &folder, const QString &name) { writeBytes(folder + u'/' + name, ""); }

    // Keeps the order of the entries, so a comparison also checks which source comes first.
    QStringList listed() const
    {
        QStringList names;
        for (const AddIns::Entry &e : addIns->entries())
            names << e.progId;
        return names;
    }

    QTemporaryDir dir;
    QString ini, user, machine;
    FakeLoader loader;
    std::unique_ptr<AddIns> addIns;
    QStringList messages;
};

TEST_F(OfferedAddIns, areListedAfterVbIniOnceEachAndOnlyWhenTheyCanBeAddIns)
{
    QDir().mkpath(dir.filePath(QStringLiteral("config")));
    writeBytes(ini, "[Add-Ins32]\r\nOther.AddIn=1\r\n");
    offer(machine, QStringLiteral("TheZandle.Connector"));
    offer(machine, QStringLiteral("other.addin")); // VB.INI names it already
    offer(user, QStringLiteral("Mine.Connector"));
    offer(machine, QStringLiteral("mine.connector")); // the user's copy comes first
    // README has a single part, .hidden.X starts with an empty one, and the other two have a dash
    // in the last part, which cannot become an object path.
    for (const char *bad : {"README", "Bad.Name-1", "TheZandle.Connector.dpkg-new", ".hidden.X"})
        offer(machine, QLatin1String(bad));
    // The name would do for an add-in, but it is a folder and not a file, so it must not be
    // listed.
    QDir().mkpath(machine + QLatin1String("/Folder.Name"));

    EXPECT_TRUE(addIns->refresh().isEmpty());
    // VB.INI comes first, then the user's folder, then the machine's. Of names that differ only in
    // capitals the first found stays, with its own spelling: Other.AddIn and not other.addin.
    EXPECT_EQ(listed(),
              (QStringList{QStringLiteral("Other.AddIn"), QStringLiteral("Mine.Connector"),
                           QStringLiteral("TheZandle.Connector")}));
    // Offered is not loaded: only VB.INI's "1" loads at start.
    addIns->loadStartup();
    EXPECT_EQ(loader.loads, QStringList{QStringLiteral("Other.AddIn")});
    EXPECT_TRUE(messages.isEmpty());
}

// Neither the file nor its folder exists at first. Ticking makes both, and the new file holds just
// the section and the one key.
TEST_F(OfferedAddIns, withoutVbIniTickingOneMakesTheFileWithItsKey)
{
    offer(machine, QStringLiteral("TheZandle.Connector"));
    EXPECT_TRUE(addIns->refresh().isEmpty()) << "nothing wrong: the installed add-in is listed";
    EXPECT_EQ(listed(), QStringList{QStringLiteral("TheZandle.Connector")});

    addIns->setWanted(QStringLiteral("TheZandle.Connector"), true);
    EXPECT_EQ(loader.loads, QStringList{QStringLiteral("TheZandle.Connector")});
    EXPECT_EQ(bytesOf(ini), QByteArray("[Add-Ins32]\r\nTheZandle.Connector=1\r\n"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'\n'));
}

// Unlike a missing VB.INI, which leaves the installed add-ins listed, one that cannot be read
// empties the whole list, and refresh() returns the reason.
TEST_F(OfferedAddIns, anUnreadableVbIniListsNoneOfThem)
{
    offer(machine, QStringLiteral("TheZandle.Connector"));
    QDir().mkpath(ini); // a folder where the file should be
    EXPECT_TRUE(addIns->refresh().contains(QStringLiteral("cannot be read")));
    EXPECT_TRUE(addIns->entries().empty());
}

TEST(AddInFolders, comeFromTheDataFoldersTheUsersFirst)
{
    // The real values are kept to be put back before the checks, so later tests in this process
    // see the environment unchanged.
    const QByteArray home = qgetenv("XDG_DATA_HOME"), dirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", "/home/pat/data");
    // The empty part between the two colons must be skipped and not give a folder of its own.
    qputenv("XDG_DATA_DIRS", "/opt/share::/usr/share");
    const std::vector<std::filesystem::path> given = addInFolders();
    // With the variable unset, the standard /usr/local/share and /usr/share are expected in its
    // place.
    qunsetenv("XDG_DATA_DIRS");
    const std::vector<std::filesystem::path> standard = addInFolders();
    qputenv("XDG_DATA_HOME", home);
    qputenv("XDG_DATA_DIRS", dirs);
    // A null array means the variable was not set at all, which differs from set but empty. The
    // qputenv() above has made it exist, so it must be removed again.
    if (home.isNull())
        qunsetenv("XDG_DATA_HOME");
    if (dirs.isNull())
        qunsetenv("XDG_DATA_DIRS");

    EXPECT_EQ(given, (std::vector<std::filesystem::path>{"/home/pat/data/devhost/addins",
                                                         "/opt/share/devhost/addins",
                                                         "/usr/share/devhost/addins"}));
    EXPECT_EQ(standard, (std::vector<std::filesystem::path>{"/home/pat/data/devhost/addins",
                                                            "/usr/local/share/devhost/addins",
                                                            "/usr/share/devhost/addins"}));
}
