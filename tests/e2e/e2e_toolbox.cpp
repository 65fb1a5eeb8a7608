// Whole flow: from the host's menu to the toolbox, its settings file, the
// date stamp pasted into the code window, and Exit. Each test starts from an
// open toolbox on a loaded add-in, whatever the tests before it did, and
// finds the toolbox's buttons by their names in the accessibility tree.
#include "toolboxflow.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>

using namespace std::chrono_literals;
using namespace zandle::testing;

namespace {

class Toolbox : public ToolboxTest
{
protected:
    // Whatever the test before left: a host with the add-in loaded, its
    // window shown, no message box waiting, and the toolbox open.
    void SetUp() override
    {
        startSessionIfGone();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(windowsClosed({zandleSays}));
        closeWindowsTitled({QStringLiteral("Zandle Help - Exit"),
                            QStringLiteral("The Zandle... Configuration Options")});
        mapHostWindow();
        openToolbox();
    }

    static QString settingsPath()
    {
        return qEnvironmentVariable("ZANDLE_PROGRAM_DIR") + QLatin1String("/ZANDLE.INI");
    }
};

TEST_F(Toolbox, TheMenuItemShowsTheSplashAndTheToolboxAndWritesTheDefaults)
{
    // Chosen again while the toolbox is open, the item runs the whole
    // start-up again: the missing settings file is written anew.
    ASSERT_TRUE(QFile::remove(settingsPath()));
    chooseMenuItem();
    // The defaults are written one by one, and the toolbox of the earlier
    // start-up is still open: wait for the last of them.
    const auto settingsText = [] {
        QFile settings(settingsPath());
        return settings.open(QIODevice::ReadOnly) ? QString::fromLatin1(settings.readAll())
                                                  : QString();
    };
    EXPECT_TRUE(waitUntil([] { return !splashWindow().isEmpty(); }, 5s)) << "no splash";
    ASSERT_TRUE(waitUntil([&] { return settingsText().contains("CommonDialogReminder="); }))
        << "no settings file, or not all its defaults";
    ASSERT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); })) << "no toolbox";
    saveScreenshot(splashWindow(), QStringLiteral("splash"));
    saveScreenshot(toolboxWindow(), QStringLiteral("toolbox"));

    const QString text = settingsText();
    const QStringList expected = {"Indent=4",      "ZandlePosn=Left", "ButtonPosn=LL",
                                  "Name=John Doe", "ToolboxTips=1",   "DialogTips=1",
                                  "Comment=65",    "Delete= ",        "CommonDialogReminder=1"};
    qsizetype from = 0;
    for (const QString &line : expected) {
        const qsizetype at = text.indexOf(line, from);
        EXPECT_GE(at, 0) << line.toStdString() << " missing or out of order in\n"
                         << text.toStdString();
        from = std::max(from, at);
    }

    // Lower left: a fortieth of the screen width from the left, its bottom a
    // tenth of the screen height above the bottom.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const Geometry toolbox = geometryOf(toolboxWindow());
    EXPECT_NEAR(toolbox.x, screen.width() / 40, 12);
    EXPECT_NEAR(toolbox.y + toolbox.height, screen.height() - screen.height() / 10, 40);
}

TEST_F(Toolbox, TheDateStampWithYesPastesTheStampAtTheCaret)
{
    session->setCodeText(QStringLiteral("before  after"));
    session->setSelection(7, 0);
    const QLocale locale = QLocale::system();
    const QString earliest = locale.toString(QDate::currentDate(), QLocale::LongFormat);
    ASSERT_TRUE(clickToolboxButton("cmdTime"));
    ASSERT_TRUE(answerBox("~")); // Yes is the default button
    ASSERT_TRUE(waitUntil([] { return session->codeText() != QStringLiteral("before  after"); }));
    const QString text = session->codeText();
    static const QRegularExpression stamp(
        QStringLiteral("^before (.+)  (\\d\\d):(\\d\\d) (AM|PM) after$"));
    const auto match = stamp.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_TRUE(match.captured(1) == earliest ||
                match.captured(1) == locale.toString(QDate::currentDate(), QLocale::LongFormat));
}

// Another program of the user's that connects to the add-in as a host and
// gives, as its main window's caption, the title of a third program's window.
class ForeignHost : public QDBusVirtualObject
{
public:
    explicit ForeignHost(const QString &caption)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("foreign"))),
          m_caption(caption)
    {
        m_bus.registerVirtualObject(QStringLiteral("/VBInstance"), this, QDBusConnection::SubPath);
    }
    ~ForeignHost() override
    {
        m_bus.unregisterObject(QStringLiteral("/VBInstance"), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    // A call into the add-in, answered with this program's events running
    // (the add-in calls back while it handles it).
    QDBusMessage callAddIn(const QString &method, const QVariantList &args)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("TheZandle.Connector"),
                                                           QStringLiteral("/CONNECTOR"),
                                                           QStringLiteral("VBIDE.AddIn"), method);
        call.setArguments(args);
        const QDBusPendingCall pending = m_bus.asyncCall(call, 30000);
        waitUntil([&] { return pending.isFinished(); }, flowBound());
        return pending.reply();
    }
    QDBusMessage connectAddIn()
    {
        return callAddIn(QStringLiteral("ConnectAddIn"),
                         {m_bus.baseService(),
                          QVariant::fromValue(QDBusObjectPath(QStringLiteral("/VBInstance")))});
    }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        calls << message.member();
        const QString base = QStringLiteral("/VBInstance/");
        QVariant value;
        if (message.member() == u"AddInMenuItems")
            value = QVariant::fromValue(QDBusObjectPath(base + QStringLiteral("Items")));
        else if (message.member() == u"Add")
            value = QVariant::fromValue(QDBusObjectPath(base + QStringLiteral("Items/1")));
        else if (message.member() == u"ConnectEvents")
            value = 1;
        else if (message.member() == u"ActiveProject")
            value = QVariant::fromValue(QDBusObjectPath(base + QStringLiteral("Project")));
        else if (message.member() == u"Windows")
            value = QVariant::fromValue(QDBusObjectPath(base + QStringLiteral("Project/W")));
        else if (message.member() == u"Item")
            value = QVariant::fromValue(QDBusObjectPath(base + QStringLiteral("Project/W/0")));
        else if (message.member() == u"Get")
            value = QVariant::fromValue(QDBusVariant(m_caption));
        QDBusConnection(connection)
            .send(value.isValid() ? message.createReply(value) : message.createReply());
        return true;
    }

    QStringList calls;

private:
    QDBusConnection m_bus;
    QString m_caption;
};

// Counts the keys that reach a window of this program.
class KeyCounter : public QObject
{
public:
    explicit KeyCounter(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~KeyCounter() override { qApp->removeEventFilter(this); }
    int keys = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
            widget && widget->window() == m_window)
            ++keys;
        return false;
    }

private:
    QWidget *m_window;
};

TEST_F(Toolbox, APeerThatConnectsAsAHostAndNamesAnotherWindowGetsNoKeys)
{
    // The window that the peer names, in front of the host.
    const QString victimTitle = QStringLiteral("Victim - devhost [design]");
    QPlainTextEdit victim;
    victim.setWindowTitle(victimTitle);
    victim.resize(300, 200);
    victim.show();
    ASSERT_TRUE(waitUntil([&] { return !windowsTitled(victimTitle).isEmpty(); }));
    KeyCounter counter(&victim);

    ForeignHost peer(victimTitle);
    const QDBusMessage connected = peer.connectAddIn();
    ASSERT_EQ(connected.type(), QDBusMessage::ReplyMessage)
        << connected.errorMessage().toStdString();
    ASSERT_FALSE(toolboxWindow().isEmpty()) << "the peer's connection closed the toolbox";

    // The user's next click still types into the host whose item showed the toolbox.
    session->setCodeText(QStringLiteral("before  after"));
    session->setSelection(7, 0);
    ASSERT_TRUE(clickToolboxButton("cmdTime"));
    ASSERT_TRUE(answerBox("~"));
    ASSERT_TRUE(waitUntil([] { return session->codeText() != QStringLiteral("before  after"); }));
    EXPECT_TRUE(session->codeText().startsWith(QStringLiteral("before ")));
    EXPECT_TRUE(session->codeText().endsWith(QStringLiteral(" after")));
    const auto host = desktop->findTopLevel(session->client().hostWindowCaption());
    ASSERT_TRUE(host);
    desktop->waitProcessed(*host, 30s);
    QApplication::processEvents();
    EXPECT_EQ(counter.keys, 0);
    EXPECT_TRUE(victim.toPlainText().isEmpty()) << victim.toPlainText().toStdString();
    EXPECT_FALSE(peer.calls.contains(QStringLiteral("ActiveProject")))
        << peer.calls.join(QLatin1Char(',')).toStdString();

    // The peer leaving closes nothing of the user's: the toolbox still works.
    const QDBusMessage gone = peer.callAddIn(QStringLiteral("DisconnectAddIn"), {0});
    EXPECT_EQ(gone.type(), QDBusMessage::ReplyMessage) << gone.errorMessage().toStdString();
    session->setCodeText(QStringLiteral("untouched"));
    ASSERT_TRUE(clickToolboxButton("cmdTime"));
    ASSERT_TRUE(answerBox("{ESC}"));
    EXPECT_EQ(session->codeText(), QStringLiteral("untouched"));
    EXPECT_EQ(counter.keys, 0);
}

TEST_F(Toolbox, TheDateStampWithNoChangesNothing)
{
    session->setCodeText(QStringLiteral("untouched"));
    ASSERT_TRUE(clickToolboxButton("cmdTime"));
    ASSERT_TRUE(answerBox("{ESC}"));
    // The host has handled everything sent to it: nothing came.
    const auto host = desktop->findTopLevel(session->client().hostWindowCaption());
    ASSERT_TRUE(host);
    desktop->waitProcessed(*host, 30s);
    EXPECT_EQ(session->codeText(), QStringLiteral("untouched"));
}

TEST_F(Toolbox, TheDateStampWithoutTheHostWindowShowsTheNoticeAndKeepsTheStamp)
{
    session->setCodeText(QStringLiteral("no paste here"));
    const QString host = hostWindow();
    ASSERT_FALSE(host.isEmpty());
    xdotool({QStringLiteral("windowunmap"), QStringLiteral("--sync"), host});
    ASSERT_TRUE(clickToolboxButton("cmdTime"));
    ASSERT_TRUE(answerBox("~"));
    // The notice bears the same title and waits for OK.
    QString notice;
    ASSERT_TRUE(waitUntil([&] {
        notice = windowsTitled(QStringLiteral("The Zandle says...")).value(0);
        return !notice.isEmpty();
    }));
    saveScreenshot(notice, QStringLiteral("notice"));
    // The clipboard holds the stamp while the notice waits (this process may
    // take a moment to learn that the clipboard has a new owner).
    static const QRegularExpression stamp(QStringLiteral("^.+  \\d\\d:\\d\\d (AM|PM)$"));
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text().contains(stamp); }, 30s))
        << QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(answerBox("~"));
    xdotool({QStringLiteral("windowmap"), QStringLiteral("--sync"), host});
    EXPECT_EQ(session->codeText(), QStringLiteral("no paste here"));
}

TEST_F(Toolbox, TheOptionsWindowOpensBesideTheToolbox)
{
    ASSERT_TRUE(clickToolboxButton("cmdOptions"));
    QString options;
    ASSERT_TRUE(waitUntil([&] {
        options = windowsTitled(QStringLiteral("The Zandle... Configuration Options")).value(0);
        return !options.isEmpty();
    }));
    saveScreenshot(options, QStringLiteral("options"));
    // Left of screen: the window opens to the right of the toolbox.
    EXPECT_GT(geometryOf(options).x, geometryOf(toolboxWindow()).x);
    closeAsTheCloseBoxDoes(options);
    EXPECT_TRUE(waitUntil([&] {
        return windowsTitled(QStringLiteral("The Zandle... Configuration Options")).isEmpty();
    }));
}

TEST_F(Toolbox, ARightPressOnExitOpensItsHelpTopicAndTheToolboxStays)
{
    const QString toolbox = toolboxWindow();
    ASSERT_TRUE(clickToolboxButton("cmdExit", 3));
    QString help;
    ASSERT_TRUE(waitUntil([&] {
        help = windowsTitled(QStringLiteral("Zandle Help - Exit")).value(0);
        return !help.isEmpty();
    }));
    saveScreenshot(help, QStringLiteral("help"));
    EXPECT_EQ(toolboxWindow(), toolbox);
    closeAsTheCloseBoxDoes(help);
}

TEST_F(Toolbox, ExitClosesTheToolboxAndTheMenuItemOpensItAgain)
{
    ASSERT_TRUE(clickToolboxButton("cmdExit"));
    ASSERT_TRUE(waitUntil([] { return toolboxWindow().isEmpty(); }));
    chooseMenuItem();
    EXPECT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); }));
}

// The add-in is unloaded afterwards: the next test starts a new host.
TEST_F(Toolbox, UnloadingInTheAddInManagerClosesTheWindowsRemovesTheItemAndEndsTheAddIn)
{
    ASSERT_TRUE(clickToolboxButton("cmdOptions")); // a second window of the add-in
    const QString optionsTitle = QStringLiteral("The Zandle... Configuration Options");
    ASSERT_TRUE(waitUntil([&] { return !windowsTitled(optionsTitle).isEmpty(); }));

    // Add-Ins > Add-In Manager..., the add-in's line found by typing its
    // name, its tick cleared with the space bar, the manager closed.
    const auto host = desktop->findTopLevel(session->client().hostWindowCaption());
    ASSERT_TRUE(host);
    ASSERT_TRUE(desktop->activate(*host, 30s));
    desktop->sendKeys(zandle::keys::parse("%a"));
    desktop->waitProcessed(*host, 30s);
    desktop->sendKeys(zandle::keys::parse("a"));
    QString manager;
    ASSERT_TRUE(waitUntil([&] {
        manager = windowsTitled(QStringLiteral("Add-In Manager")).value(0);
        return !manager.isEmpty();
    }));
    ASSERT_TRUE(desktop->activate(manager.toULongLong(), 30s));
    desktop->sendKeys(zandle::keys::parse("%a{HOME}TheZandle {ESC}"));
    desktop->waitProcessed(manager.toULongLong(), 30s);

    EXPECT_TRUE(waitUntil([] {
        return !session->menuCaptions().contains(QStringLiteral("The &Zandle"));
    })) << session->menuCaptions().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(waitUntil(
        [] { return !zandle::testing::busNameHasOwner(QStringLiteral("TheZandle.Connector")); }));
    EXPECT_TRUE(toolboxWindow().isEmpty());
    EXPECT_TRUE(windowsTitled(optionsTitle).isEmpty());
    QFile ini(HostSession::vbIniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("TheZandle.Connector=0"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
