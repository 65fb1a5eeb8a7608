// The CONNECTOR object on a private session bus, with hosts of the test's own
// that answer, or stop answering, as the test says.
#include "host/codeinsertion.h"
#include "host/connector.h"
#include "host/hostclient.h"
#include "support/fakedesktop.h"

#include "core/buslimits.h"
#include "core/vberror.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

using zandle::VbError;
using zandle::host::CodeInsertion;
using zandle::host::Connector;
using zandle::host::HostClient;
using zandle::testing::FakeDesktop;

namespace {

// Runs a real Connector and, in the same process and thread, hosts on bus connections of their own
// that call it and are called back by it. A host calls ConnectAddIn, the connector asks it for a
// menu item and events, and DisconnectAddIn undoes that. All calls into the add-in are therefore
// asynchronous and are waited for with events running, since a blocking call would keep the
// connector from answering. One connector serves every test, so each test must end with no host
// connected.
const QString accessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
const QString items = QStringLiteral("/VBInstance/AddInMenu/MenuItems");

// A host on a connection of its own: answers the calls that connecting and
// disconnecting make, and the way to its main window's caption, or, once
// silent, takes every call and answers none.
class TestHost : public QDBusVirtualObject
{
public:
    explicit TestHost(const QString &name,
                      QString caption = QStringLiteral("Project1 - devhost [design]"))
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)),
          m_caption(std::move(caption))
    {
        m_bus.registerVirtualObject(QStringLiteral("/VBInstance"), this, QDBusConnection::SubPath);
    }
    ~TestHost() override
    {
        m_bus.unregisterObject(QStringLiteral("/VBInstance"), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    // The unique name the bus gave out, not the label passed to the constructor. This is the name
    // the connector knows the host by.
    QString name() const { return m_bus.baseService(); }

    // A call into the add-in; its answer comes to the pending call.
    QDBusPendingCall callAddIn(const QString &method, const QVariantList &args = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(Connector::serviceName), QString::fromLatin1(Connector::objectPath),
            QStringLiteral("VBIDE.AddIn"), method);
        call.setArguments(args);
        return m_bus.asyncCall(call, 30000);
    }
    // Passes the host's bus name and the path of its root object, which is all the connector needs
    // to call back.
    QDBusPendingCall connectAddIn()
    {
        return callAddIn(
            QStringLiteral("ConnectAddIn"),
            {name(), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/VBInstance")))});
    }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        calls << message.member();
        if (silent)
            return true;
        if (message.member() == u"EditCodePane" && !editCodePaneError.isEmpty()) {
            QDBusConnection(connection)
                .send(message.createErrorReply(editCodePaneError, QStringLiteral("no")));
            return true;
        }
        QVariant value;
        if (message.member() == u"AddInMenuItems")
            value = QVariant::fromValue(QDBusObjectPath(items));
        else if (message.member() == u"Add")
            value = QVariant::fromValue(QDBusObjectPath(items + QStringLiteral("/1")));
        else if (message.member() == u"ConnectEvents")
            value = 7;
        else if (message.member() == u"EditCodePane")
            value = QVariant::fromValue(QDBusObjectPath(QStringLiteral("/Projects/1/Pane")));
        else if (message.member() == u"ActiveProject")
            value = QVariant::fromValue(QDBusObjectPath(QStringLiteral("/VBInstance/Project")));
        else if (message.member() == u"Windows")
            value = QVariant::fromValue(QDBusObjectPath(message.path() + QStringLiteral("/W")));
        else if (message.member() == u"Item" && message.path().endsWith(u"/W"))
            value = QVariant::fromValue(QDBusObjectPath(message.path() + QStringLiteral("/0")));
        else if (message.member() == u"Get")
            value = QVariant::fromValue(QDBusVariant(m_caption));
        QDBusConnection(connection)
            .send(value.isValid() ? message.createReply(value) : message.createReply());
        return true;
    }

    QStringList calls;
    bool silent = false;
    // The error EditCodePane answers with; a code window's path when empty.
    QString editCodePaneError;

private:
    QDBusConnection m_bus;
    QString m_caption;
};

// Waits, with events running, for the answer of a call.
bool answered(const QDBusPendingCall &call)
{
    // qWaitFor() keeps the event loop going, and both ends of the call need it to get anywhere.
    return QTest::qWaitFor([&] { return call.isFinished(); }, 30000);
}

} // namespace

class ConnectorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Connector> m_connector;

private slots:
    void initTestCase()
    {
        // The label "addin" is used again further down to get this same connection back.
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("addin"));
        QVERIFY2(bus.isConnected(), "run under dbus-run-session");
        m_connector = std::make_unique<Connector>(bus);
        QString error;
        QVERIFY2(m_connector->publish(&error), qPrintable(error));
    }

    // A host left connected would change what the next test sees, so this is checked after every
    // test.
    void cleanup() { QVERIFY(!m_connector->isConnected()); }

    void aHostThatConnectsAndDisconnectsGetsItsItemAndLosesIt()
    {
        TestHost host(QStringLiteral("host"));
        const QDBusPendingCall connect = host.connectAddIn();
        QVERIFY(answered(connect));
        QCOMPARE(connect.reply().type(), QDBusMessage::ReplyMessage);
        QCOMPARE(host.calls, (QStringList{QStringLiteral("AddInMenuItems"), QStringLiteral("Add"),
                                          QStringLiteral("ConnectEvents")}));
        QVERIFY(m_connector->isConnected());
        QVERIFY(m_connector->currentHost().isNull());
        QVERIFY(answered(host.callAddIn(QStringLiteral("AfterClick"))));
        QCOMPARE(m_connector->currentHost().service, host.name());

        QSignalSpy closed(m_connector.get(), &Connector::closeAllWindows);
        QSignalSpy gone(m_connector.get(), &Connector::lastHostGone);
        const QDBusPendingCall disconnect = host.callAddIn(QStringLiteral("DisconnectAddIn"), {0});
        QVERIFY(answered(disconnect));
        QCOMPARE(disconnect.reply().type(), QDBusMessage::ReplyMessage);
        QCOMPARE(host.calls.mid(3),
                 (QStringList{QStringLiteral("DisconnectEvents"), QStringLiteral("Remove")}));
        QCOMPARE(closed.size(), 1);
        QCOMPARE(gone.size(), 1);
    }

    void aHostThatNeverAnswersHoldsUpNobodyElse()
    {
        TestHost silent(QStringLiteral("silent"));
        silent.silent = true;
        const QDBusPendingCall connect = silent.connectAddIn();
        // From here on the connector is known to be waiting for the silent host, so the next call
        // really falls into that wait.
        QTRY_VERIFY_WITH_TIMEOUT(silent.calls.contains(QStringLiteral("AddInMenuItems")), 30000);

        // While the add-in waits for that host, it answers everybody else.
        TestHost other(QStringLiteral("other"));
        const QDBusPendingCall click = other.callAddIn(QStringLiteral("AfterClick"));
        QVERIFY(answered(click));
        // A peer that is not a connected host is refused, but a refusal is an answer too, and that
        // is all this test needs.
        QCOMPARE(click.reply().errorName(), accessDenied);
        QVERIFY2(!connect.isFinished(), "the add-in answered the other peer only after giving up");

        // The host that does not answer is not connected.
        QVERIFY(answered(connect));
        // Once the connector gives up waiting, the host's own call fails with error 462.
        QCOMPARE(connect.reply().errorName(), QStringLiteral("VBIDE.Error.E462"));
        QVERIFY(!m_connector->isConnected());
    }

    void aConnectedHostThatStopsAnsweringCountsAsGone()
    {
        TestHost host(QStringLiteral("host"));
        QVERIFY(answered(host.connectAddIn()));
        QVERIFY(m_connector->isConnected());
        QVERIFY(answered(host.callAddIn(QStringLiteral("AfterClick"))));
        QSignalSpy closed(m_connector.get(), &Connector::closeAllWindows);
        QSignalSpy gone(m_connector.get(), &Connector::lastHostGone);
        host.silent = true;

        // A tool asks the host; while it waits, another peer is answered.
        TestHost other(QStringLiteral("other"));
        std::optional<QDBusPendingCall> click;
        QTimer::singleShot(0, this, [&] { click = other.callAddIn(QStringLiteral("AfterClick")); });
        int number = 0;
        try {
            HostClient(
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("addin")),
                m_connector->currentHost())
                .hostWindowCaption();
        } catch (const VbError &error) {
            number = error.number();
        }
        QCOMPARE(number, 462);
        QVERIFY(click && click->isFinished());
        QCOMPARE(click->reply().errorName(), accessDenied);

        // Gone as on DisconnectAddIn: the windows close, the item is taken
        // away without waiting, and the host may click no longer.
        QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, 30000);
        QCOMPARE(closed.size(), 1);
        QVERIFY(!m_connector->isConnected());
        QVERIFY(m_connector->currentHost().isNull());
        QTRY_VERIFY_WITH_TIMEOUT(host.calls.contains(QStringLiteral("Remove")), 30000);
        host.silent = false;
        const QDBusPendingCall late = host.callAddIn(QStringLiteral("AfterClick"));
        QVERIFY(answered(late));
        QCOMPARE(late.reply().errorName(), accessDenied);
    }

    void aPeerThatConnectsAsAHostChangesNeitherTheWindowsNorWhereKeysGo_data()
    {
        QTest::addColumn<bool>("clickedFirst");
        QTest::addColumn<bool>("leavesTheBus");
        QTest::addRow("after_the_click_then_disconnects") << true << false;
        QTest::addRow("after_the_click_then_leaves_the_bus") << true << true;
        QTest::addRow("before_the_click_then_disconnects") << false << false;
        QTest::addRow("before_the_click_then_leaves_the_bus") << false << true;
    }

    void aPeerThatConnectsAsAHostChangesNeitherTheWindowsNorWhereKeysGo()
    {
        QFETCH(bool, clickedFirst);
        QFETCH(bool, leavesTheBus);
        FakeDesktop desktop;
        FakeDesktop::Window window;
        window.title = QStringLiteral("Project1 - devhost [design]");
        const auto real = desktop.add(window);
        window.title = QStringLiteral("Victim - devhost [design]");
        const auto victim = desktop.add(window);
        const QDBusConnection addIn =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("addin"));
        CodeInsertion insertion(desktop, [&] {
            return HostClient(addIn, m_connector->currentHost()).hostWindowCaption();
        });
        QSignalSpy clicks(m_connector.get(), &Connector::afterClick);
        QSignalSpy closed(m_connector.get(), &Connector::closeAllWindows);
        QSignalSpy gone(m_connector.get(), &Connector::lastHostGone);

        TestHost host(QStringLiteral("host"));
        QVERIFY(answered(host.connectAddIn()));
        QVERIFY2(m_connector->currentHost().isNull(), "connecting alone chose the host");
        auto peer = std::make_unique<TestHost>(QStringLiteral("peer"),
                                               QStringLiteral("Victim - devhost [design]"));
        const auto click = [&] {
            const QDBusPendingCall call = host.callAddIn(QStringLiteral("AfterClick"));
            QVERIFY(answered(call));
            QCOMPARE(call.reply().type(), QDBusMessage::ReplyMessage);
        };
        if (clickedFirst)
            click();
        const QDBusPendingCall connect = peer->connectAddIn();
        QVERIFY(answered(connect));
        QCOMPARE(connect.reply().type(), QDBusMessage::ReplyMessage);
        if (!clickedFirst) {
            QVERIFY(m_connector->currentHost().isNull());
            click();
        }
        QTRY_COMPARE_WITH_TIMEOUT(clicks.size(), 1, 30000);

        // The user's next tool refreshes HostCaption from the host it clicked
        // and types there; the peer is not even asked for its caption.
        insertion.refreshHostCaption();
        QCOMPARE(insertion.hostCaption(), QStringLiteral("Project1 - devhost [design]"));
        insertion.pasteIntoCodeWindow(QStringLiteral("Print Date"));
        QCOMPARE(desktop.window(real).text, QStringLiteral("Print Date"));
        QVERIFY(desktop.window(victim).text.isEmpty());
        for (const auto &sent : desktop.sent())
            QCOMPARE(sent.to, real);
        QVERIFY(!peer->calls.contains(QStringLiteral("ActiveProject")));

        // The peer going away closes none of the user's windows.
        if (leavesTheBus) {
            peer.reset();
        } else {
            const QDBusPendingCall bye = peer->callAddIn(QStringLiteral("DisconnectAddIn"), {0});
            QVERIFY(answered(bye));
            QCOMPARE(bye.reply().type(), QDBusMessage::ReplyMessage);
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_connector->isConnected() && gone.isEmpty(), 30000);
        QTest::qWait(0);
        QCOMPARE(closed.size(), 0);
        QCOMPARE(m_connector->currentHost().service, host.name());

        // The host the user works with going away closes them.
        QVERIFY(answered(host.callAddIn(QStringLiteral("DisconnectAddIn"), {0})));
        QCOMPARE(closed.size(), 1);
        QVERIFY(m_connector->currentHost().isNull());
    }

    void anotherHostsClickMovesTheToolsAndItsLeavingClosesTheWindows()
    {
        TestHost first(QStringLiteral("first"));
        TestHost second(QStringLiteral("second"), QStringLiteral("Second - devhost [design]"));
        QVERIFY(answered(first.connectAddIn()));
        QVERIFY(answered(second.connectAddIn()));
        QVERIFY(answered(first.callAddIn(QStringLiteral("AfterClick"))));
        QCOMPARE(m_connector->currentHost().service, first.name());
        QVERIFY(answered(second.callAddIn(QStringLiteral("AfterClick"))));
        QCOMPARE(m_connector->currentHost().service, second.name());

        QSignalSpy closed(m_connector.get(), &Connector::closeAllWindows);
        // The first host leaving is no business of the second's windows.
        QVERIFY(answered(first.callAddIn(QStringLiteral("DisconnectAddIn"), {0})));
        QCOMPARE(closed.size(), 0);
        QCOMPARE(m_connector->currentHost().service, second.name());
        QVERIFY(answered(second.callAddIn(QStringLiteral("DisconnectAddIn"), {0})));
        QCOMPARE(closed.size(), 1);
    }

    void tooLongTextsAreRefusedAndTheAddInGoesOnAnswering_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("ownName");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("error");
        const QString limits = QString::fromLatin1(zandle::bus::limitsExceededError);
        // Large, but still within what one D-Bus message may hold, so it reaches the add-in.
        QTest::addRow("host_name_of_a_hundred_megabytes")
            << "ConnectAddIn" << false << qint64{100'000'000} << limits;
        // One character past the limit, to test the exact bound. The host name is the right one
        // here, so the path is the only reason to refuse the call.
        QTest::addRow("application_path_past_the_limit")
            << "ConnectAddIn" << true << qint64{zandle::bus::maxNameChars + 1} << limits;
        QTest::addRow("a_hundred_megabytes_to_a_method_there_is_not")
            << "NoSuchMethod" << false << qint64{100'000'000}
            << "org.freedesktop.DBus.Error.UnknownMethod";
    }

    void tooLongTextsAreRefusedAndTheAddInGoesOnAnswering()
    {
        QFETCH(QString, method);
        QFETCH(bool, ownName);
        QFETCH(qint64, length);
        QFETCH(QString, error);
        TestHost peer(QStringLiteral("long"));
        QString text(static_cast<qsizetype>(length), u'a');
        QVariantList args;
        if (method == u"ConnectAddIn" && ownName) {
            // An object path has to begin with a slash; the letters after it form a single valid
            // element.
            text[0] = u'/';
            args = {peer.name(), QVariant::fromValue(QDBusObjectPath(text))};
        } else {
            // Here the long text stands in the place of the host name. NoSuchMethod gets the same
            // arguments.
            args = {text, QVariant::fromValue(QDBusObjectPath(QStringLiteral("/VBInstance")))};
        }
        // A hundred million characters take about 200 MB as UTF-16, so the test gives up its own
        // copies, here and in args, as soon as it can.
        text.clear();
        const QDBusPendingCall call = peer.callAddIn(method, args);
        args.clear();
        QVERIFY(answered(call));
        QCOMPARE(call.reply().errorName(), error);
        // The call was refused before the connector asked the peer for anything.
        QVERIFY(peer.calls.isEmpty());

        // An ordinary call afterwards still gets its usual refusal, so the long text has neither
        // stopped nor blocked the add-in.
        const QDBusPendingCall next = peer.callAddIn(QStringLiteral("AfterClick"));
        QVERIFY(answered(next));
        QCOMPARE(next.reply().errorName(), accessDenied);
    }

    // What the host's answer to EditCodePane tells the add-in: a code window,
    // none (E91), nothing (a host without the call), or a failure.
    void theEditMenuQuestionReadsEveryAnswer_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("expected"); // 1 yes, 0 no, -1 cannot tell, 462 raised
        QTest::addRow("a_code_window") << QString() << 1;
        QTest::addRow("none") << QStringLiteral("VBIDE.Error.E91") << 0;
        QTest::addRow("unknown_method")
            << QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod") << -1;
        QTest::addRow("unknown_interface")
            << QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface") << -1;
        QTest::addRow("another_failure") << QStringLiteral("org.example.Broken") << 462;
    }

    void theEditMenuQuestionReadsEveryAnswer()
    {
        QFETCH(QString, error);
        QFETCH(int, expected);
        TestHost host(QStringLiteral("edit"));
        host.editCodePaneError = error;
        const HostClient client(QDBusConnection(QStringLiteral("addin")),
                                {host.name(), QDBusObjectPath(QStringLiteral("/VBInstance"))});
        int got = 0;
        try {
            const std::optional<bool> answer = client.editMenuReachesCodeWindow();
            got = answer ? int(*answer) : -1;
        } catch (const VbError &raised) {
            got = raised.number();
        }
        QCOMPARE(got, expected);
        QCOMPARE(host.calls, QStringList{QStringLiteral("EditCodePane")});
        // No host at all: nothing to ask, the keys go as ever.
        QCOMPARE(
            HostClient(QDBusConnection(QStringLiteral("addin")), {}).editMenuReachesCodeWindow(),
            std::optional<bool>());
    }
};

QTEST_MAIN(ConnectorTest)
#include "connector_test.moc"
