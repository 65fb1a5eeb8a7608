// The object model on a private session bus, with add-ins started by their bus names.
#include "devhost/addinmanagerdialog.h"
#include "devhost/codeeditor.h"
#include "addinhost/dbusaddinloader.h"
#include "devhost/formview.h"
#include "devhost/mainwindow.h"
#include "devhost/objectmodel.h"

#include "core/buslimits.h"

#include <QAction>
#include <QDir>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include "support/waitbound.h"

using namespace devhost;

namespace {

// These names do double duty: they are the keys written to VB.INI and the stems of the log files.
// The tests also query two of them as service names on the bus, so a spelling that differs in one
// place breaks the link between them.
const QString fake = QStringLiteral("DevhostTest.FakeAddIn");
const QString failing = QStringLiteral("DevhostTest.FailingAddIn");
const QString vanishing = QStringLiteral("DevhostTest.VanishingAddIn");
const QString missing = QStringLiteral("DevhostTest.Missing");

// Gives an empty string when the log cannot be opened, so an add-in that never wrote one shows up
// as a failed comparison and not as a crash.
QString logOf(const QString &progId)
{
    QFile file(qEnvironmentVariable("DEVHOST_TEST_LOG") + u'/' + progId + QStringLiteral(".log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Asks the bus daemon and waits for its answer. A failed query counts as false, since value() of
// an error reply is a default bool. It relies on the session bus being connected, which
// initTestCase() has checked.
bool onBus(const QString &name)
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
}

// A peer of its own on the bus, as an add-in is; its calls wait with the
// event loop running, since the host lives in this process too.
class Peer
{
public:
    // The name is local to this process, not a bus name. Connecting twice under one name hands
    // back the same connection, so peers alive at the same time need different names to be
    // different callers to the host.
    explicit Peer(const QString &name)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name))
    {
    }
    // Qt drops the name here, but the connection closes once the last QDBusConnection referring to
    // it is gone. That is m_bus, destroyed right after this body, so the host sees the peer leave
    // when the Peer dies.
    ~Peer() { QDBusConnection::disconnectFromBus(m_bus.name()); }

    // Sends the call asynchronously and turns the event loop until the reply is in. A blocking
    // call would stop the very thread that has to answer it and would end in a timeout.
    QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                      const QVariantList &args = {})
    {
        // Addressed to the unique name of the process's shared session connection, on which the
        // object model is published. The message leaves on m_bus, a different connection, so it
        // passes through the bus and the host sees a foreign sender.
        QDBusMessage message = QDBusMessage::createMethodCall(
            QDBusConnection::sessionBus().baseService(), path, interface, method);
        message.setArguments(args);
        // A call may carry a hundred megabytes, which takes a busy machine a
        // while.
        QDBusPendingCallWatcher watcher(m_bus.asyncCall(message, zandle::testing::waitBoundMs));
        // Five seconds longer than the call's own timeout, so a call that gets no answer normally
        // ends with its timeout error first. This deadline is just a backstop against looping
        // forever.
        const QDeadlineTimer deadline(zandle::testing::waitBoundMs + 5000);
        // The 10 limits one round of event handling to 10 ms, after which the reply and the
        // deadline are looked at again.
        while (!watcher.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // If the deadline ran out first, this is a message of type InvalidMessage, which matches
        // neither a ReplyMessage check nor an expected error name.
        return watcher.reply();
    }
    // For calls expected to succeed. An error reply or one without arguments becomes an invalid
    // QVariant and the error name is lost, so tests that care about the error use call() instead.
    QVariant value(const QString &path, const QString &interface, const QString &method,
                   const QVariantList &args = {})
    {
        const QDBusMessage reply = call(path, interface, method, args);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0) : QVariant();
    }
    // Follows one link of the object model: the reply's first argument is taken as an object path,
    // to be used as the path of the next call. Failure gives an empty path, which tests check with
    // isEmpty().
    QString object(const QString &path, const QString &interface, const QString &method,
                   const QVariantList &args = {})
    {
        return value(path, interface, method, args).value<QDBusObjectPath>().path();
    }
    QString name() const { return m_bus.baseService(); }

private:
    QDBusConnection m_bus;
};

// Makes QtDBus send the value with signature v, as Properties.Set requires. Without the wrapper
// the number 1, for example, would go out as a plain int32 and the call would have another
// signature.
QVariant variant(const QVariant &v)
{
    return QVariant::fromValue(QDBusVariant(v));
}

} // namespace

// Runs a complete host inside the test process and drives it from two sides: directly through
// MainWindow, and over the bus through Peer objects that the host cannot tell from outside
// programs. QtTest calls init() and cleanup() around each test function and each data row, so
// every case gets a new window, a new VB.INI and a freshly started fake add-in. Effects that cross
// the bus or involve an add-in process arrive later, which is why they are awaited with the QTRY
// macros, while the results of a Peer call can be compared at once.
class DBusTest : public QObject
{
    Q_OBJECT

private:
    // Declared in the order they depend on each other: the window holds on to the loader and the
    // model to the window. Members are destroyed in reverse order, so even without cleanup() the
    // users go before what they use.
    std::unique_ptr<DBusAddInLoader> m_loader;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ObjectModel> m_model;

    // Read straight from the host's menu and not over the bus, so it can confirm or contradict
    // what a peer was told. The order is that of the menu.
    QStringList captions() const
    {
        QStringList list;
        for (const AddInMenu::Item &item : m_window->addInMenu().items())
            list << item.caption;
        return list;
    }
    // The add-in must have an entry in the host's list, as those named in VB.INI do, because the
    // pointer is used without a check.
    AddIns::State state(const QString &progId) const
    {
        return m_window->addIns().entry(progId)->state;
    }
    // Compares the whole text, including the ampersand that marks the shortcut key. A null result
    // is meaningful: tests wait for it as the sign that an item has left the menu.
    QAction *menuAction(const QString &caption) const
    {
        for (QAction *action : m_window->mnuAddIns->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }
    // Joins the texts of all warning boxes found below the main window, since several may exist at
    // once and their order is not what the tests are about. It is empty when the host has warned
    // of nothing.
    QString warningText() const
    {
        QStringList texts;
        for (const QMessageBox *box :
             m_window->findChildren<QMessageBox *>(QStringLiteral("msgWarning")))
            texts << box->text();
        return texts.join(u'\n');
    }

    // What a failed case leaves to go by, said before the host goes: the
    // add-ins' states, the warnings the host showed and what each add-in
    // logged of the calls it got.
    void tellWhatTheHostSaw() const
    {
        // Unlike state(), this checks for a missing entry, so that reporting one failure does not
        // cause another.
        for (const QString &progId : {fake, failing, vanishing, missing})
            if (const AddIns::Entry *e = m_window->addIns().entry(progId))
                qInfo().noquote() << progId << "is in state" << static_cast<int>(e->state)
                                  << "with peer"
                                  << (e->peer.isEmpty() ? QStringLiteral("none") : e->peer);
        qInfo().noquote() << "The host's warnings:"
                          << (warningText().isEmpty() ? QStringLiteral("none") : warningText());
        // Prints whatever logs are in the directory. init() removes only the log of the fake
        // add-in, so the others may hold lines from earlier cases.
        const QDir logs(qEnvironmentVariable("DEVHOST_TEST_LOG"));
        for (const QFileInfo &log : logs.entryInfoList(QDir::Files, QDir::Name)) {
            QFile file(log.filePath());
            if (file.open(QIODevice::ReadOnly))
                qInfo().noquote() << log.fileName() + QStringLiteral(":\n") +
                                         QString::fromUtf8(file.readAll());
        }
    }

private slots:
    // A failure here makes QtTest skip all the cases, which would otherwise each run into the
    // missing bus.
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    }

    // Brings the host to the state all cases start from: one new project, and the fake add-in
    // connected with its one item in the menu. The steps are in order of dependence, and the
    // add-ins are started last.
    void init()
    {
        QFile ini(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/VB.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Opening for writing has emptied the file, so nothing from an earlier case remains. The
        // value 1 has the add-in started by startAddIns(); those with 0 are listed but stay
        // unloaded until a test calls setWanted().
        ini.write("[Add-Ins32]\r\nDevhostTest.FakeAddIn=1\r\nDevhostTest.FailingAddIn=0\r\n"
                  "DevhostTest.VanishingAddIn=0\r\nDevhostTest.Missing=0\r\n");
        // The bytes may still sit in QFile's buffer. Closing writes them out before MainWindow is
        // given the file's name.
        ini.close();
        // Lets a test compare the whole log with an exact text, because it then holds nothing but
        // the calls of this case.
        QFile::remove(qEnvironmentVariable("DEVHOST_TEST_LOG") + u'/' + fake +
                      QStringLiteral(".log"));
        QDBusConnection bus = QDBusConnection::sessionBus();
        m_loader = std::make_unique<DBusAddInLoader>(
            bus, QString::fromLatin1(ObjectModel::applicationPath));
        m_window = std::make_unique<MainWindow>(*m_loader, ini.fileName().toStdString());
        m_model = std::make_unique<ObjectModel>(*m_window, bus);
        // Published before startAddIns() runs, so that the application path given to the loader
        // already answers when an add-in calls back.
        QVERIFY(m_model->publish());
        m_window->newProject();
        m_window->show();
        m_window->startAddIns();
        QTRY_COMPARE_WITH_TIMEOUT(state(fake), AddIns::State::Loaded, zandle::testing::waitBoundMs);
        // Loaded does not by itself say that the item is in the menu, so this is awaited
        // separately. Later cases count on the result: the menu holds exactly one item, at index
        // 0, and it belongs to the add-in.
        QTRY_COMPARE_WITH_TIMEOUT(
            captions(), QStringList{QStringLiteral("Fake &Item of DevhostTest.FakeAddIn")},
            zandle::testing::waitBoundMs);
    }

    void cleanup()
    {
        // Must come first, since the window and its message boxes are the source of the report and
        // are destroyed below.
        if (QTest::currentTestFailed() && m_window)
            tellWhatTheHostSaw();
        // False when the case has closed the window itself, as
        // unloadingAndClosingDisconnectWithTheirModes() does. A second close would then wait for a
        // signal that has already gone by.
        if (m_window->isVisible()) {
            m_window->activeProject()->markSaved(); // nothing to ask about
            // Attached before close(), so the signal is counted whether it comes during that call
            // or later, once the add-ins have been disconnected.
            QSignalSpy finished(m_window.get(), &MainWindow::finished);
            m_window->close();
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, zandle::testing::waitBoundMs);
        }
        // The model refers to the window and the window to the loader, so they go in this order.
        m_model.reset();
        m_window.reset();
        m_loader.reset();
        // The add-ins are processes of their own and end in their own time. Waiting until their
        // names are free keeps the next init() from meeting a program left over from this case.
        QTRY_VERIFY_WITH_TIMEOUT(!onBus(fake) && !onBus(vanishing), zandle::testing::waitBoundMs);
    }

    // Covers the round trip: the host signals the click to the add-in's process, which answers by
    // calling back into the object model to change the caption to "Clicked". The new caption
    // therefore proves both directions.
    void aMenuClickReachesTheAddIn()
    {
        QAction *item = menuAction(QStringLiteral("Fake &Item of DevhostTest.FakeAddIn"));
        QVERIFY(item);
        item->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(captions().contains(QStringLiteral("Clicked")),
                                 zandle::testing::waitBoundMs);
        // An exact match, so a click delivered twice or an additional call would fail here as
        // well. It depends on init() having removed the old log.
        QCOMPARE(logOf(fake), QStringLiteral("ConnectAddIn\nAfterClick\n"));
    }

    void hostCaptionIsTheMainWindowsTitle()
    {
        Peer peer(QStringLiteral("caption"));
        const QString project =
            peer.object(QStringLiteral("/VBInstance"), QStringLiteral("VBIDE.Application"),
                        QStringLiteral("ActiveProject"));
        const QString windows =
            peer.object(project, QStringLiteral("VBIDE.Project"), QStringLiteral("Windows"));
        // Indexes start at 0 and go out as int32. The first entry of the collection is the main
        // window itself.
        const QString first =
            peer.object(windows, QStringLiteral("VBIDE.Windows"), QStringLiteral("Item"), {0});
        const QVariant caption = peer.value(
            first, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
            {QStringLiteral("VBIDE.Window"), QStringLiteral("Caption")});
        // Properties.Get returns its value inside a variant, so there is a QDBusVariant to unwrap
        // before the string can be read.
        QCOMPARE(caption.value<QDBusVariant>().variant().toString(), m_window->windowTitle());
        // Pins the actual text, because the comparison above would also hold if both sides were
        // empty.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Project1 - devhost [design]"));
    }

    // Builds a form with a label purely by bus calls, reads it back over the bus, tries the
    // refusals, and finally looks at the widgets the host shows. The names are set in lower case
    // and read in mixed case, for example "caption" and "Caption", so the lookup must ignore case.
    void aFormIsBuiltThroughTheObjectModel()
    {
        Peer peer(QStringLiteral("builder"));
        const QString project =
            peer.object(QStringLiteral("/VBInstance"), QStringLiteral("VBIDE.Application"),
                        QStringLiteral("ActiveProject"));
        const QString form =
            peer.object(project, QStringLiteral("VBIDE.Project"), QStringLiteral("AddForm"));
        QVERIFY(!form.isEmpty());
        const QString f = QStringLiteral("VBIDE.Form");
        QCOMPARE(peer.call(form, f, QStringLiteral("SetProperty"),
                           {QStringLiteral("caption"), variant(QStringLiteral("My App Name"))})
                     .type(),
                 QDBusMessage::ReplyMessage);
        peer.call(form, f, QStringLiteral("SetProperty"),
                  {QStringLiteral("backcolor"), variant(8421376)});
        const QString label =
            peer.object(form, f, QStringLiteral("AddControl"), {QStringLiteral("label")});
        const QString c = QStringLiteral("VBIDE.Control");
        peer.call(label, c, QStringLiteral("SetFontItem"),
                  {QStringLiteral("name"), variant(QStringLiteral("Times New Roman"))});
        // Goes out as a 16-bit integer, where the colour above was an int32, so the host meets
        // more than one integer type inside the variant.
        peer.call(label, c, QStringLiteral("SetFontItem"),
                  {QStringLiteral("size"), variant(QVariant::fromValue<short>(28))});
        peer.call(label, c, QStringLiteral("SetProperty"),
                  {QStringLiteral("caption"), variant(QStringLiteral("The Zandle"))});

        // QtDBus does not turn an array of object paths into a list by itself but leaves it as a
        // QDBusArgument, to be read with the operator below. It is const because reading needs the
        // const operators.
        const auto controls =
            peer.value(form, f, QStringLiteral("Controls")).value<QDBusArgument>();
        QList<QDBusObjectPath> paths;
        controls >> paths;
        QCOMPARE(paths.size(), 1);
        // The path handed out by AddControl and the one listed by the form are the same string, so
        // a caller may keep and compare paths.
        QCOMPARE(paths[0].path(), label);
        QCOMPARE(peer.value(label, c, QStringLiteral("Property"), {QStringLiteral("Caption")})
                     .value<QDBusVariant>()
                     .variant(),
                 QVariant(QStringLiteral("The Zandle")));
        QCOMPARE(peer.value(form, f, QStringLiteral("Property"), {QStringLiteral("BackColor")})
                     .value<QDBusVariant>()
                     .variant(),
                 QVariant(8421376));

        // The refusals differ by cause: E438 for a property or control class that does not exist,
        // E380 for an existing property given a value it cannot take.
        QCOMPARE(peer.call(form, f, QStringLiteral("SetProperty"),
                           {QStringLiteral("nosuch"), variant(1)})
                     .errorName(),
                 QStringLiteral("VBIDE.Error.E438"));
        QCOMPARE(peer.call(form, f, QStringLiteral("SetProperty"),
                           {QStringLiteral("borderstyle"), variant(QStringLiteral("x"))})
                     .errorName(),
                 QStringLiteral("VBIDE.Error.E380"));
        QCOMPARE(
            peer.call(form, f, QStringLiteral("AddControl"), {QStringLiteral("gauge")}).errorName(),
            QStringLiteral("VBIDE.Error.E438"));
        // Kept whole, since both the error's name and its text are compared. Reading an unknown
        // property fails just as setting one does.
        const QDBusMessage unknown =
            peer.call(label, c, QStringLiteral("Property"), {QStringLiteral("nosuch")});
        QCOMPARE(unknown.errorName(), QStringLiteral("VBIDE.Error.E438"));
        QCOMPARE(unknown.errorMessage(),
                 QStringLiteral("Object doesn't support this property or method"));

        // The host shows the form with its control.
        Component *component = m_window->activeProject()->components().back().get();
        // The new form is the last component of the project, so its view is the one to look into.
        // From here on the test checks widgets and not what the bus reports.
        FormView *view = m_window->formView(*component);
        QVERIFY(view);
        // No name was given over the bus, so "Label1" is the one the host made up for the first
        // label.
        auto *shown = view->findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(shown);
        QCOMPARE(shown->text(), QStringLiteral("The Zandle"));
        // The expected name also passes through a QFont, so both sides are treated alike whatever
        // fonts the machine has.
        QCOMPARE(shown->font().family(), QFont(QStringLiteral("Times New Roman")).family());
    }

    // The rule under test: SaveAs may overwrite the file the project is already saved in, and
    // refuses any of the other existing files tried here with E75, leaving it as it was.
    void saveAsOverTheBusReplacesNoFileButTheProjectsOwn()
    {
        QTemporaryDir dir;
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("my notes\n");
        file.close();
        Peer peer(QStringLiteral("saver"));
        const QString project =
            peer.object(QStringLiteral("/VBInstance"), QStringLiteral("VBIDE.Application"),
                        QStringLiteral("ActiveProject"));
        const QString p = QStringLiteral("VBIDE.Project");
        // Returns the whole reply, because some calls below are expected to succeed and others to
        // fail with a certain error.
        const auto saveAs = [&](const QString &path) {
            return peer.call(project, p, QStringLiteral("SaveAs"), {path});
        };

        const QDBusMessage refused = saveAs(notes);
        QCOMPARE(refused.errorName(), QStringLiteral("VBIDE.Error.E75"));
        QVERIFY2(refused.errorMessage().contains(QStringLiteral("is not replaced")),
                 qPrintable(refused.errorMessage()));
        // The error alone would not show whether the file had been emptied before the refusal, so
        // its bytes are read again.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("my notes\n"));
        file.close();

        const QString own = dir.filePath(QStringLiteral("Project1.vbp"));
        // The first call creates Project1.vbp and makes it the project's own file. Only because of
        // that may the second call replace it.
        QCOMPARE(saveAs(own).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(saveAs(own).type(), QDBusMessage::ReplyMessage); // its own file again
        // Saving has also written the module beside the project file. Module1.bas belongs to the
        // project too, but it is not the project file, so it is refused like a stranger's.
        const QDBusMessage overModule = saveAs(dir.filePath(QStringLiteral("Module1.bas")));
        QCOMPARE(overModule.errorName(), QStringLiteral("VBIDE.Error.E75"));
        // Shows that the module file was really there, so the refusal was about an existing file.
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Module1.bas"))));
        // The refused call must not have changed the name under which the project will be saved
        // next.
        QCOMPARE(m_window->activeProject()->fileName(), own);
    }

    // The rows hold what follows the form's own Begin line, which the test writes itself. Both
    // open 20000 blocks inside one another, so a reader that called itself once per block would go
    // 20000 calls deep.
    void openProjectOverTheBusSurvivesAnyFormFile_data()
    {
        QTest::addColumn<QByteArray>("nesting");
        const QByteArray begin = "Begin VB.Frame Frame1 \r\n";
        // One End more than there are frames: 20000 close the frames and the last closes the form,
        // so this file is balanced.
        QTest::addRow("twenty_thousand_nested_blocks")
            << begin.repeated(20000) + QByteArray("End\r\n").repeated(20001);
        QTest::addRow("begin_lines_without_end") << begin.repeated(20000);
    }

    void openProjectOverTheBusSurvivesAnyFormFile()
    {
        QFETCH(QByteArray, nesting);
        QTemporaryDir dir;
        // QVERIFY returns from the lambda alone, not from the test, though it still marks the case
        // as failed. Each file is closed, and so written out, when the local QFile goes.
        const auto write = [&](const char *name, const QByteArray &bytes) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write("Deep.frm", "VERSION 4.00\r\nBegin VB.Form Deep \r\n" + nesting);
        write("M.bas", "Attribute VB_Name = \"M\"\r\n");
        // Lists the deep form next to an ordinary module, so the test can tell leaving out one
        // component from refusing the whole project.
        write("P.vbp", "Form=Deep.frm\r\nModule=M; M.bas\r\nName=\"P\"\r\n");
        Peer peer(QStringLiteral("opener"));
        const QString a = QStringLiteral("VBIDE.Application");
        const QDBusMessage opened =
            peer.call(QStringLiteral("/VBInstance"), a, QStringLiteral("OpenProject"),
                      {dir.filePath(QStringLiteral("P.vbp"))});
        // An unreadable form is no reason for OpenProject to fail; the call succeeds with what
        // remains.
        QCOMPARE(opened.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(m_window->activeProject()->components().size(), 1u); // the form is left out

        // Given as the project file itself, it is refused with its reason.
        const QDBusMessage refused =
            peer.call(QStringLiteral("/VBInstance"), a, QStringLiteral("OpenProject"),
                      {dir.filePath(QStringLiteral("Deep.frm"))});
        QCOMPARE(refused.errorName(), QStringLiteral("VBIDE.Error.E75"));
        QVERIFY2(refused.errorMessage().contains(QStringLiteral("is not a project file")),
                 qPrintable(refused.errorMessage()));
        // After the refusal the host still has an active project and still answers.
        QVERIFY(!peer.object(QStringLiteral("/VBInstance"), a, QStringLiteral("ActiveProject"))
                     .isEmpty());
    }

    // Follows the cookie from ConnectEvents through its life: another peer cannot use it, its
    // owner can use it once, and after that it is spent. The end of the case checks what happens
    // to the menu item when its owner leaves.
    void onlyTheConnectingPeerCanDisconnectItsClicks()
    {
        // Held in an optional so that the peer can leave the bus in the middle of the case. It is
        // built in place because a temporary Peer would disconnect the named connection in its
        // destructor.
        std::optional<Peer> ownerPeer(std::in_place, QStringLiteral("owner"));
        Peer &owner = *ownerPeer;
        Peer other(QStringLiteral("other"));
        const QString items =
            owner.object(QStringLiteral("/VBInstance"), QStringLiteral("VBIDE.Application"),
                         QStringLiteral("AddInMenuItems"));
        const QString item = owner.object(items, QStringLiteral("VBIDE.MenuItems"),
                                          QStringLiteral("Add"), {QStringLiteral("Mine")});
        const QString m = QStringLiteral("VBIDE.MenuItem");
        bool ok = false;
        // The argument is a path on the calling peer's side, and the integer returned identifies
        // this connection. If the call fails, the invalid QVariant leaves ok false, so an error
        // cannot pass for cookie 0.
        const int cookie = owner
                               .value(item, m, QStringLiteral("ConnectEvents"),
                                      {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/H")))})
                               .toInt(&ok);
        QVERIFY(ok);
        // The cookie is the right one and just the caller is wrong. The answer is E5, the same as
        // for a spent cookie.
        QCOMPARE(other.call(item, m, QStringLiteral("DisconnectEvents"), {cookie}).errorName(),
                 QStringLiteral("VBIDE.Error.E5"));
        // Succeeds, which also shows that the other peer's attempt did not use up the cookie.
        QCOMPARE(owner.call(item, m, QStringLiteral("DisconnectEvents"), {cookie}).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(owner.call(item, m, QStringLiteral("DisconnectEvents"), {cookie}).errorName(),
                 QStringLiteral("VBIDE.Error.E5"));
        // Items of a peer that leaves the bus go with it.
        QVERIFY(captions().contains(QStringLiteral("Mine")));
        // The reference owner points into the optional, so it must not be used from here on.
        ownerPeer.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!captions().contains(QStringLiteral("Mine")),
                                 zandle::testing::waitBoundMs);
    }

    // Covers the ways to alter an item: its two writable properties tried here and its removal.
    // Remove has empty arguments in the table because the path is not known until the item has
    // been added.
    void onlyThePeerThatAddedAnItemChangesIt_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("args"); // the item's path goes first for Remove
        const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
        const QString item = QStringLiteral("VBIDE.MenuItem");
        QTest::addRow("caption") << properties << "Set"
                                 << QVariantList{item, QStringLiteral("Caption"),
                                                 variant(QStringLiteral("Taken over"))};
        QTest::addRow("enabled") << properties << "Set"
                                 << QVariantList{item, QStringLiteral("Enabled"), variant(false)};
        QTest::addRow("remove") << "VBIDE.MenuItems"
                                << "Remove" << QVariantList{};
    }

    void onlyThePeerThatAddedAnItemChangesIt()
    {
        QFETCH(QString, interface);
        QFETCH(QString, method);
        QFETCH(QVariantList, args);
        Peer owner(QStringLiteral("owner"));
        Peer other(QStringLiteral("other"));
        // This collection has a fixed path, so there is no need to walk to it from the application
        // object.
        const QString items = QStringLiteral("/VBInstance/AddInMenu/MenuItems");
        const QString mine = owner.object(items, QStringLiteral("VBIDE.MenuItems"),
                                          QStringLiteral("Add"), {QStringLiteral("Mine")});
        // The add-in's item and one of a peer: nobody else changes either.
        const QString addIns =
            other.object(items, QStringLiteral("VBIDE.MenuItems"), QStringLiteral("Item"), {0});
        // Taken after "Mine" was added, so that the comparison after the refusals covers both
        // items.
        const QStringList before = captions();
        for (const QString &item : {addIns, mine}) {
            const bool remove = method == u"Remove";
            // Remove is called on the collection with the item's path as its argument, while the
            // property calls go to the item itself. That is why both the target and the arguments
            // depend on the method.
            const QDBusMessage refused = other.call(
                remove ? items : item, interface, method,
                remove ? QVariantList{QVariant::fromValue(QDBusObjectPath(item))} : args);
            // A standard D-Bus error, unlike the E5 with which DisconnectEvents turns away a
            // stranger.
            QCOMPARE(refused.errorName(),
                     QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
        }
        QCOMPARE(captions(), before);
        // The captions would look the same if the "enabled" row had taken effect, so that property
        // is checked separately.
        for (const AddInMenu::Item &item : m_window->addInMenu().items())
            QVERIFY(item.enabled);

        // The owner may.
        const bool remove = method == u"Remove";
        const QDBusMessage taken =
            owner.call(remove ? items : mine, interface, method,
                       remove ? QVariantList{QVariant::fromValue(QDBusObjectPath(mine))} : args);
        QCOMPARE(taken.type(), QDBusMessage::ReplyMessage);
        // "Mine" is expected to remain in the "enabled" row only. The "remove" row takes the item
        // away, and the "caption" row renames it, since its args.value(1) is "Caption".
        QCOMPARE(captions().contains(QStringLiteral("Mine")),
                 method != u"Remove" && args.value(1).toString() != u"Caption");
    }

    // The editor keeps one character per line break, but callers on the bus send and receive CR LF
    // and count it as two. Text and positions must therefore be converted both ways.
    void codePaneTextAndSelectionCountCrLf()
    {
        Peer peer(QStringLiteral("pane"));
        const QString pane =
            peer.object(QStringLiteral("/VBInstance"), QStringLiteral("VBIDE.Application"),
                        QStringLiteral("ActiveCodePane"));
        const QString p = QStringLiteral("VBIDE.CodePane");
        peer.call(pane, p, QStringLiteral("SetText"), {QStringLiteral("Sub A()\r\nEnd Sub")});
        QCOMPARE(m_window->activeEditor()->toPlainText(), QStringLiteral("Sub A()\nEnd Sub"));
        QCOMPARE(peer.value(pane, p, QStringLiteral("Text")).toString(),
                 QStringLiteral("Sub A()\r\nEnd Sub"));
        // Counted with CR LF: "Sub A()" takes 0 to 6, the line break 7 and 8, so "End" starts at
        // 9. In the editor's own text it starts at 8, and an offset passed through unchanged would
        // select "nd " or the like.
        peer.call(pane, p, QStringLiteral("SetSelection"), {9, 3});
        QCOMPARE(m_window->activeEditor()->textCursor().selectedText(), QStringLiteral("End"));
        // Selection returns two values, start and length, so the whole argument list is needed and
        // value() would give just the first.
        const QDBusMessage selection = peer.call(pane, p, QStringLiteral("Selection"));
        QCOMPARE(selection.arguments(), (QVariantList{9, 3}));
    }

    // The code window that Edit > Paste and Edit > Copy reach: none while a
    // form view is in front, though the last active code window stays.
    void editCodePaneIsTheCodeWindowTheEditMenuWorksOn()
    {
        Peer peer(QStringLiteral("edit"));
        const QString app = QStringLiteral("/VBInstance");
        const QString a = QStringLiteral("VBIDE.Application");
        const auto ask = [&](const char *method) {
            return peer.call(app, a, QString::fromLatin1(method));
        };
        // An error reply gives an empty path here, so the comparisons below fail if the host
        // refuses where a pane is expected.
        const auto paneOf = [](const QDBusMessage &reply) {
            return reply.arguments().value(0).value<QDBusObjectPath>().path();
        };
        const QString module = paneOf(ask("ActiveCodePane"));
        // Makes sure there is a real path to compare with. Otherwise two failed calls would yield
        // two equal empty paths.
        QVERIFY(module.endsWith(QLatin1String("/CodePane")));
        QCOMPARE(paneOf(ask("EditCodePane")), module);

        const QString project = peer.object(app, a, QStringLiteral("ActiveProject"));
        // Adding a form brings its view to the front, and the module's code window loses its place
        // as the active one without being closed.
        QVERIFY(!peer.object(project, QStringLiteral("VBIDE.Project"), QStringLiteral("AddForm"))
                     .isEmpty());
        QVERIFY(!m_window->activeEditor());
        // This is where the two methods part: EditCodePane fails with E91 while the form is in
        // front, and ActiveCodePane goes on naming the module's pane.
        QCOMPARE(ask("EditCodePane").errorName(), QStringLiteral("VBIDE.Error.E91"));
        QCOMPARE(paneOf(ask("ActiveCodePane")), module);

        peer.call(module, QStringLiteral("VBIDE.CodePane"), QStringLiteral("Activate"));
        QCOMPARE(paneOf(ask("EditCodePane")), module);

        m_window->mdiArea->closeAllSubWindows();
        // Closed subwindows are destroyed through deferred deletion. This carries out the pending
        // deletions for all objects now, so that the list below is really empty.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_window->mdiArea->subWindowList().isEmpty());
        QCOMPARE(ask("EditCodePane").errorName(), QStringLiteral("VBIDE.Error.E91"));
        // With no code window left there is nothing to remember either, so now both methods fail.
        QCOMPARE(ask("ActiveCodePane").errorName(), QStringLiteral("VBIDE.Error.E91"));
    }

    // Separates two families of errors: the VBIDE names for well-formed calls that ask for
    // something that does not exist, and the standard D-Bus names for calls that do not fit the
    // interface.
    void badCallsGetTheNamedErrors()
    {
        Peer peer(QStringLiteral("bad"));
        // No project has this path, yet the host answers with its own E9 and not with a D-Bus
        // error for an unknown object.
        QCOMPARE(peer.call(QStringLiteral("/Projects/999"), QStringLiteral("VBIDE.Project"),
                           QStringLiteral("AddForm"))
                     .errorName(),
                 QStringLiteral("VBIDE.Error.E9"));
        const QString items = QStringLiteral("/VBInstance/AddInMenu/MenuItems");
        // The menu holds one item after init(), so index 0 would be valid and 7 is out of range.
        QCOMPARE(peer.call(items, QStringLiteral("VBIDE.MenuItems"), QStringLiteral("Item"), {7})
                     .errorName(),
                 QStringLiteral("VBIDE.Error.E9"));
        // The text "0" is not converted to the index 0. The argument's type has to match.
        QCOMPARE(peer.call(items, QStringLiteral("VBIDE.MenuItems"), QStringLiteral("Item"),
                           {QStringLiteral("0")})
                     .errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        // The path is valid and an object lives there, but it is not one of the menu's items.
        QCOMPARE(peer.call(items, QStringLiteral("VBIDE.MenuItems"), QStringLiteral("Remove"),
                           {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/VBInstance")))})
                     .errorName(),
                 QStringLiteral("VBIDE.Error.E9"));
        QCOMPARE(peer.call(QStringLiteral("/VBInstance"), QStringLiteral("VBIDE.Application"),
                           QStringLiteral("Nothing"))
                     .errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
        // The introspection text has to name both the interface and the child node, since tools
        // find their way from object to object by it.
        const QString xml = peer.value(QStringLiteral("/VBInstance"),
                                       QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                       QStringLiteral("Introspect"))
                                .toString();
        QVERIFY(xml.contains(QStringLiteral("<interface name=\"VBIDE.Application\">")));
        QVERIFY(xml.contains(QStringLiteral("<node name=\"AddInMenu\"/>")));
    }

    void tooLongTextsAreRefusedAndTheHostGoesOnAnswering_data()
    {
        // Where the call goes, what it is, which argument is the long text,
        // how long it is and the error expected.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("method");
        // The arguments that precede and follow the long one. The text itself is not in the table
        // but is made in the test from the length, so the rows stay small.
        QTest::addColumn<QVariantList>("before");
        QTest::addColumn<QVariantList>("after");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("error");
        const QString limits = QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded");
        const qint64 code = zandle::bus::maxCodeChars;
        const qint64 name = zandle::bus::maxNameChars;
        const QString pane = QStringLiteral("VBIDE.CodePane");
        const QString form = QStringLiteral("VBIDE.Form");
        const QString setText = QStringLiteral("SetText");
        // The smallest length that must fail. The length exactly at the limit is covered by
        // aCodeTextAtTheLimitIsTaken().
        QTest::addRow("code_one_past_the_limit")
            << "pane" << pane << setText << QVariantList{} << QVariantList{} << code + 1 << limits;
        // The text is made of plain ASCII characters, one byte each in UTF-8, so the message stays
        // below the 128 MiB that D-Bus allows and can reach the host, which has to refuse it.
        QTest::addRow("code_of_a_hundred_megabytes")
            << "pane" << pane << setText << QVariantList{} << QVariantList{} << qint64{100'000'000}
            << limits;
        // Here the missing method decides the error, not the length.
        QTest::addRow("a_hundred_megabytes_to_a_method_there_is_not")
            << "app"
            << "VBIDE.Application"
            << "NoSuchMethod" << QVariantList{} << QVariantList{} << qint64{100'000'000}
            << "org.freedesktop.DBus.Error.UnknownMethod";
        QTest::addRow("menu_caption")
            << "items"
            << "VBIDE.MenuItems"
            << "Add" << QVariantList{} << QVariantList{} << name + 1 << limits;
        // The interface and property name come first, as Properties.Set expects; the test wraps
        // the long text in a variant because of this interface.
        QTest::addRow("menu_caption_through_properties")
            << "item"
            << "org.freedesktop.DBus.Properties"
            << "Set" << QVariantList{QStringLiteral("VBIDE.MenuItem"), QStringLiteral("Caption")}
            << QVariantList{} << name + 1 << limits;
        QTest::addRow("project_path")
            << "app"
            << "VBIDE.Application"
            << "OpenProject" << QVariantList{} << QVariantList{} << name + 1 << limits;
        QTest::addRow("save_as_path")
            << "project"
            << "VBIDE.Project"
            << "SaveAs" << QVariantList{} << QVariantList{} << name + 1 << limits;
        // The long text is the property's name, so a valid value has to follow it. The next row
        // turns this round, with a proper name and a long value.
        QTest::addRow("property_name") << "form" << form << "SetProperty" << QVariantList{}
                                       << QVariantList{variant(1)} << name + 1 << limits;
        QTest::addRow("property_value")
            << "form" << form << "SetProperty" << QVariantList{QStringLiteral("Caption")}
            << QVariantList{} << name + 1 << limits;
        QTest::addRow("control_class") << "form" << form << "AddControl" << QVariantList{}
                                       << QVariantList{} << name + 1 << limits;
        QTest::addRow("removed_item_path")
            << "items"
            << "VBIDE.MenuItems"
            << "Remove" << QVariantList{} << QVariantList{} << name + 1 << limits;
    }

    void tooLongTextsAreRefusedAndTheHostGoesOnAnswering()
    {
        QFETCH(QString, target);
        QFETCH(QString, interface);
        QFETCH(QString, method);
        QFETCH(QVariantList, before);
        QFETCH(QVariantList, after);
        QFETCH(qint64, length);
        QFETCH(QString, error);
        Peer peer(QStringLiteral("long"));
        const QString app = QStringLiteral("/VBInstance");
        const QString items = QStringLiteral("/VBInstance/AddInMenu/MenuItems");
        // Remains as it is for the target "app"; the branches below replace it for the others.
        QString path = app;
        if (target == u"pane")
            path = peer.object(app, QStringLiteral("VBIDE.Application"),
                               QStringLiteral("ActiveCodePane"));
        else if (target == u"items")
            path = items;
        else if (target == u"item")
            path = peer.object(items, QStringLiteral("VBIDE.MenuItems"), QStringLiteral("Add"),
                               {QStringLiteral("Mine")});
        else if (target == u"project" || target == u"form")
            path = peer.object(app, QStringLiteral("VBIDE.Application"),
                               QStringLiteral("ActiveProject"));
        // Goes on from the project's path found just above, replacing it with that of a new form.
        if (target == u"form")
            path = peer.object(path, QStringLiteral("VBIDE.Project"), QStringLiteral("AddForm"));
        QVERIFY(!path.isEmpty());
        // Taken once the target exists, because reaching "item" or "form" adds something to the
        // host. Whatever differs later was caused by the long call.
        const QString code = m_window->activeProject()->components().front()->code();
        const QStringList menu = captions();

        QString text(static_cast<qsizetype>(length), u'x');
        // Gives the text the beginning of an object path, as Remove is about paths. The length
        // stays the same.
        if (method == u"Remove")
            text[0] = u'/';
        QVariant argument(text);
        // Properties.Set takes its value as a variant, so here the plain string would have the
        // wrong type.
        if (interface.endsWith(u".Properties"))
            argument = variant(text);
        const QDBusMessage reply =
            peer.call(path, interface, method, before + QVariantList{argument} + after);
        text.clear();
        QCOMPARE(reply.errorName(), error);
        // A refusal for length must state the length that was sent, such as 100000000. For another
        // error name the second condition is true and the message is not looked at.
        QVERIFY2(reply.errorMessage().contains(QString::number(length)) ||
                     error != u"org.freedesktop.DBus.Error.LimitsExceeded",
                 qPrintable(reply.errorMessage()));
        // The refused text must not have been stored even in part. The first component is still
        // the module, as a new form is added at the end.
        QCOMPARE(m_window->activeProject()->components().front()->code(), code);
        QCOMPARE(captions(), menu);

        // The host still answers, this peer and any other.
        const QVariant version = peer.value(
            app, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
            {QStringLiteral("VBIDE.Application"), QStringLiteral("Version")});
        QCOMPARE(version.value<QDBusVariant>().variant().toString(), QStringLiteral("1.2"));
        Peer other(QStringLiteral("other"));
        // A second peer has its own connection, so this shows that the host serves others as well,
        // with the menu count unchanged.
        QCOMPARE(other.value(items, QStringLiteral("VBIDE.MenuItems"), QStringLiteral("Count")),
                 QVariant(static_cast<int>(menu.size())));
    }

    // The counterpart of the refusals: a text of exactly maxCodeChars is accepted whole. It
    // consists of many ordinary lines, so the line breaks are converted at full size too.
    void aCodeTextAtTheLimitIsTaken()
    {
        Peer peer(QStringLiteral("limit"));
        const QString pane =
            peer.object(QStringLiteral("/VBInstance"), QStringLiteral("VBIDE.Application"),
                        QStringLiteral("ActiveCodePane"));
        const QString line = QStringLiteral("    x = x + 1 ' a line of code of some length\r\n");
        QString text;
        text.reserve(zandle::bus::maxCodeChars);
        // Adds whole lines as long as they fit, so that no CR LF is cut in two at the limit.
        while (text.size() + line.size() <= zandle::bus::maxCodeChars)
            text += line;
        // Fills the rest with a last line that has no line break, which brings the text to the
        // limit exactly. If the lines already fit evenly, nothing is added.
        text += QString(zandle::bus::maxCodeChars - text.size(), u'x');
        const QDBusMessage reply =
            peer.call(pane, QStringLiteral("VBIDE.CodePane"), QStringLiteral("SetText"), {text});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // The document has one character fewer per line than was sent, and its count includes a
        // final paragraph separator, hence the minus 1. The line is 47 characters long, so a limit
        // of 100 would mean two lines and six x, and 100 - 100 / 47 = 98 characters kept.
        QCOMPARE(m_window->activeEditor()->document()->characterCount() - 1,
                 zandle::bus::maxCodeChars - zandle::bus::maxCodeChars / line.size());
    }

    // Two different ways to fail: a program that starts but refuses the connection, and a name for
    // which there is nothing to start. The reason is the part of the warning that tells them
    // apart.
    void addInsThatCannotBeCreatedAreReported_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("reason");
        QTest::addRow("connect_refused") << failing << "refused on purpose";
        QTest::addRow("no_such_bus_name") << missing << "no program offers it";
    }

    void addInsThatCannotBeCreatedAreReported()
    {
        QFETCH(QString, progId);
        QFETCH(QString, reason);
        m_window->addIns().setWanted(progId, true);
        // An add-in that is not loaded may show this state before the attempt has run its course,
        // so the warning is awaited as well.
        QTRY_COMPARE_WITH_TIMEOUT(state(progId), AddIns::State::Unloaded,
                                  zandle::testing::waitBoundMs);
        QTRY_VERIFY2_WITH_TIMEOUT(warningText().contains(reason), qPrintable(warningText()),
                                  zandle::testing::waitBoundMs);
        QVERIFY(warningText().contains(
            QStringLiteral("The add-in %1 could not be loaded").arg(progId)));
    }

    void anAddInThatVanishesLosesItsItems()
    {
        m_window->addIns().setWanted(vanishing, true);
        const QString caption = QStringLiteral("Fake &Item of DevhostTest.VanishingAddIn");
        // Clicked the moment it shows, which may be before the add-in has
        // connected to its clicks: the click waits for that, it is not lost.
        QTRY_VERIFY_WITH_TIMEOUT(menuAction(caption), 30000);
        // Looked up again at the moment of use, since the pointer found while waiting is not kept
        // and the menu may change in between.
        menuAction(caption)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!menuAction(caption), 30000);
        // The item's removal, the state and the warning are awaited one by one, as nothing says
        // they happen in the same turn of the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(state(vanishing), AddIns::State::Unloaded, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(warningText().contains(QStringLiteral(
                                     "DevhostTest.VanishingAddIn has left the session bus")),
                                 30000);
        // The items of an add-in that is still running stay in the menu.
        QVERIFY(menuAction(QStringLiteral("Fake &Item of DevhostTest.FakeAddIn")));
    }

    // Checks the number the add-in receives when it is disconnected: 0 when it is unloaded while
    // the host runs on, 1 when the host closes.
    void unloadingAndClosingDisconnectWithTheirModes()
    {
        m_window->addIns().setWanted(fake, false);
        QTRY_COMPARE_WITH_TIMEOUT(state(fake), AddIns::State::Unloaded,
                                  zandle::testing::waitBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(captions().isEmpty(), zandle::testing::waitBoundMs);
        // Not awaited: by the time the host calls the add-in unloaded, the add-in must have got
        // the call and logged it.
        QVERIFY(logOf(fake).endsWith(QStringLiteral("DisconnectAddIn 0\n")));

        // Loaded again at once, while the program it was may still be ending.
        m_window->addIns().setWanted(fake, true);
        QTRY_COMPARE_WITH_TIMEOUT(state(fake), AddIns::State::Loaded, zandle::testing::waitBoundMs);
        // The end of the first program must not be mistaken for the loss of the one just started,
        // which would bring up a warning.
        QVERIFY2(warningText().isEmpty(), qPrintable(warningText()));
        // This case closes the window itself, so cleanup() finds it hidden and does not close it
        // again.
        QSignalSpy finished(m_window.get(), &MainWindow::finished);
        m_window->close();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, zandle::testing::waitBoundMs);
        // The host waits a few seconds at most for the answer; the call
        // reaches the add-in all the same.
        QTRY_VERIFY2_WITH_TIMEOUT(
            logOf(fake).endsWith(QStringLiteral("ConnectAddIn\nDisconnectAddIn 1\n")),
            qPrintable(logOf(fake)), zandle::testing::waitBoundMs);
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The moc output is
// included below because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(DBusTest)
#include "dbus_test.moc"
