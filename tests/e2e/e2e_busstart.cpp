// Whole flow on a session bus started before the display (as one started
// before the X server, or over ssh, is): the bus knows no DISPLAY, so the add-in
// it starts has none until the host passes its own on.
#include "toolboxflow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>

using namespace zandle::testing;

namespace {

const QString connector = QStringLiteral("TheZandle.Connector");

// Asks the bus to start the add-in as a host's call would.
QDBusMessage startByTheBus()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("StartServiceByName"));
    call << connector << 0U;
    return QDBusConnection::sessionBus().call(call, QDBus::Block, waitBoundMs);
}

} // namespace

TEST(ABusStartedBeforeTheDisplay, TheAddInStartsOnceTheHostHasPassedItsDisplay)
{
    ASSERT_FALSE(qEnvironmentVariable("DISPLAY").isEmpty());
    ASSERT_TRUE(AccessibleTree::switchOn()) << "no accessibility bus";

    // Before any host: the bus has no display to give, and the add-in it
    // starts ends with status 1 (it used to abort with signal 6).
    const QDBusMessage refused = startByTheBus();
    ASSERT_EQ(refused.type(), QDBusMessage::ErrorMessage)
        << "the bus has a display already: run under with-session.sh --bus-without-display";
    EXPECT_EQ(refused.errorName().toStdString(), "org.freedesktop.DBus.Error.Spawn.ChildExited");
    EXPECT_TRUE(refused.errorMessage().contains(QStringLiteral("exited with status 1")))
        << refused.errorMessage().toStdString();

    // The host passes its display to the bus before it creates the add-in.
    const auto session = startedSession();
    ASSERT_TRUE(session) << "the host did not load the add-in";
    auto desktop = zandle::platform::makeX11Desktop();
    ASSERT_TRUE(desktop);
    ASSERT_TRUE(chooseZandleMenuItem(*desktop, *session));
    ASSERT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); }, flowBound())) << "no toolbox";
    saveScreenshot(toolboxWindow(), QStringLiteral("busstart-toolbox"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
