// Whole flow on the installed package: a user with a fresh home starts the
// installed devhost, finds The Zandle in the Add-In Manager, ticks it, and
// pastes a date stamp from its toolbox. Run by install-flow.sh, which
// installs the package first and removes it afterwards.
#include "e2e/toolboxflow.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>

using namespace std::chrono_literals;
using namespace zandle::testing;

namespace {

const QString connector = QStringLiteral("TheZandle.Connector");
const QString installedProgramFolder = QStringLiteral("/usr/lib/zandle");

QByteArray vbIni()
{
    QFile file(HostSession::vbIniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(InstalledPackage, aUserTicksTheZandleInTheAddInManagerAndPastesADateStamp)
{
    ASSERT_EQ(qEnvironmentVariable("ZANDLE_DEVHOST"), QStringLiteral("/usr/bin/devhost"))
        << "run under with-session.sh --installed";
    ASSERT_TRUE(QFile::exists(installedProgramFolder + QLatin1String("/zandle")))
        << "the package is not installed";
    ASSERT_TRUE(AccessibleTree::switchOn()) << "no accessibility bus";
    auto desktop = zandle::platform::makeX11Desktop();
    ASSERT_TRUE(desktop);

    // VB.INI names only the test's own probe: nothing of the package is in
    // the user's home before the user ticks it.
    HostSession session;
    ASSERT_TRUE(session.start({}));
    EXPECT_FALSE(vbIni().contains(connector.toLatin1()));
    EXPECT_FALSE(busNameHasOwner(connector));

    // Add-Ins > Add-In Manager..., the add-in's line found by typing its
    // name, ticked with the space bar, the manager closed.
    const auto host = desktop->findTopLevel(session.client().hostWindowCaption());
    ASSERT_TRUE(host);
    ASSERT_TRUE(desktop->activate(*host, flowBound()));
    desktop->sendKeys(zandle::keys::parse("%a"));
    desktop->waitProcessed(*host, flowBound());
    desktop->sendKeys(zandle::keys::parse("a"));
    QString manager;
    ASSERT_TRUE(waitUntil(
        [&] {
            manager = windowsTitled(QStringLiteral("Add-In Manager")).value(0);
            return !manager.isEmpty();
        },
        flowBound()));
    EXPECT_TRUE(waitUntil(
        [&] {
            return accessibleTree().namesIn(QStringLiteral("Add-In Manager")).contains(connector);
        },
        flowBound()))
        << "the Add-In Manager does not list " << connector.toStdString() << ": "
        << accessibleTree().namesIn(QStringLiteral("Add-In Manager")).join(u',').toStdString();
    ASSERT_TRUE(desktop->activate(manager.toULongLong(), flowBound()));
    desktop->sendKeys(zandle::keys::parse("%a{HOME}TheZandle "));
    desktop->waitProcessed(manager.toULongLong(), flowBound());

    ASSERT_TRUE(
        waitUntil([&] { return session.menuCaptions().contains(QStringLiteral("The &Zandle")); },
                  flowBound()))
        << "the add-in was not loaded: " << session.menuCaptions().join(u',').toStdString();
    EXPECT_TRUE(vbIni().contains("TheZandle.Connector=1")) << vbIni().toStdString();
    desktop->sendKeys(zandle::keys::parse("{ESC}"));
    ASSERT_TRUE(waitUntil([] { return windowsTitled(QStringLiteral("Add-In Manager")).isEmpty(); },
                          flowBound()));

    // The toolbox from the host's menu; the date stamp pasted at the caret.
    ASSERT_TRUE(chooseZandleMenuItem(*desktop, session));
    ASSERT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); }, flowBound())) << "no toolbox";
    session.setCodeText(QStringLiteral("before  after"));
    session.setSelection(7, 0);
    const QLocale locale = QLocale::system();
    const QString earliest = locale.toString(QDate::currentDate(), QLocale::LongFormat);
    ASSERT_TRUE(clickToolboxButton("cmdTime"));
    QString box;
    ASSERT_TRUE(waitUntil(
        [&] {
            box = windowsTitled(zandleSays).value(0);
            return !box.isEmpty();
        },
        flowBound()));
    ASSERT_TRUE(desktop->activate(box.toULongLong(), flowBound()));
    desktop->sendKeys(zandle::keys::parse("~")); // Yes is the default button
    ASSERT_TRUE(waitUntil([&] { return session.codeText() != QStringLiteral("before  after"); },
                          flowBound()));
    static const QRegularExpression stamp(
        QStringLiteral("^before (.+)  (\\d\\d):(\\d\\d) (AM|PM) after$"));
    const auto match = stamp.match(session.codeText());
    ASSERT_TRUE(match.hasMatch()) << session.codeText().toStdString();
    EXPECT_TRUE(match.captured(1) == earliest ||
                match.captured(1) == locale.toString(QDate::currentDate(), QLocale::LongFormat));

    // The user's settings are in the user's folder; the program folder is
    // left as the package made it.
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") +
                              QLatin1String("/zandle/ZANDLE.INI")));
    EXPECT_FALSE(QFile::exists(installedProgramFolder + QLatin1String("/ZANDLE.INI")));

    // The host ends, and with it the add-in: nothing of the package runs
    // when it is removed.
    session.stop();
    EXPECT_TRUE(waitUntil([] { return !busNameHasOwner(connector); }, flowBound()));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
