// Whole flow with the add-in installed where it cannot write (a system-wide
// install): the toolbox works and its settings live in the user's folder.
#include "toolboxflow.h"

#include "core/profile.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include <unistd.h>

using namespace std::chrono_literals;
using zandle::testing::Geometry;
using zandle::testing::geometryOf;
using zandle::testing::HostSession;
using zandle::testing::waitUntil;

namespace {

// Where the toolbox is; none while it is not shown.
std::optional<Geometry> toolbox()
{
    const QString window = zandle::testing::toolboxWindow();
    if (window.isEmpty())
        return std::nullopt;
    return geometryOf(window);
}

QString programFolder()
{
    return qEnvironmentVariable("ZANDLE_PROGRAM_DIR");
}

// The path is built from the environment alone: with XDG_CONFIG_HOME unset it would start at
// /zandle, as there is no fallback to ~/.config.
QString userSettings()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1String("/zandle/ZANDLE.INI");
}

} // namespace

TEST(ReadOnlyProgramFolder, TheToolboxWorksWithItsSettingsInTheUsersFolder)
{
    ASSERT_FALSE(programFolder().isEmpty());
    // access() gives 0 when the real user may write, so a run as root normally stops here,
    // whatever the folder's mode bits say.
    ASSERT_NE(::access(QFile::encodeName(programFolder()).constData(), W_OK), 0)
        << "run under with-session.sh --readonly-program";
    // A settings file left by an earlier run would satisfy the wait for its existence below at
    // once, and could hold other values than the defaults checked there.
    QFile::remove(userSettings());

    HostSession session;
    ASSERT_TRUE(session.start({QStringLiteral("TheZandle.Connector=1")}));
    ASSERT_TRUE(waitUntil(
        [&] { return session.menuCaptions().contains(QStringLiteral("The &Zandle")); }, 30s));
    auto desktop = zandle::platform::makeX11Desktop();
    ASSERT_TRUE(desktop);
    // The Z after Alt+A matches the mnemonic in "The &Zandle". A failed ASSERT in here leaves only
    // the lambda, not the test; the waits after each call then run into their bound.
    const auto chooseMenuItem = [&] {
        const auto host = desktop->findTopLevel(session.client().hostWindowCaption());
        ASSERT_TRUE(host);
        ASSERT_TRUE(desktop->activate(*host, 10s));
        desktop->sendKeys(zandle::keys::parse("%a"));
        desktop->sendKeys(zandle::keys::parse("z"));
        desktop->waitProcessed(*host, 10s);
    };

    chooseMenuItem();
    ASSERT_TRUE(waitUntil([] { return toolbox().has_value(); }, 30s)) << "no toolbox";
    EXPECT_FALSE(QFile::exists(programFolder() + QLatin1String("/ZANDLE.INI")));
    ASSERT_TRUE(waitUntil([] { return QFile::exists(userSettings()); }, 30s))
        << "no settings in the user's folder";
    QFile file(userSettings());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Plain substring search over the whole file, so the blank after "Delete=" is part of what
    // must be found.
    for (const char *line : {"Indent=4", "ZandlePosn=Left", "Name=John Doe", "Delete= "})
        EXPECT_TRUE(text.contains(line)) << line << " missing in\n" << text.toStdString();
    file.close();

    // The settings are read back from there: edited by hand to the right
    // side, the next start puts the toolbox at the right edge.
    zandle::profile::writeString(QFile::encodeName(userSettings()).toStdString(), "ZANDLE",
                                 "ZandlePosn", "Right");
    chooseMenuItem();
    const int screenWidth = QGuiApplication::primaryScreen()->size().width();
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto g = toolbox();
            // The right edge is expected a fortieth of the screen width in from the screen's edge,
            // give or take 12 pixels: on a 1280 wide screen 1280 - 32 = 1248, so 1236 to 1260
            // passes.
            return g && std::abs(g->x + g->width - (screenWidth - screenWidth / 40)) <= 12;
        },
        30s))
        << "the toolbox did not move to the right edge";
    session.stop();
}

int main(int argc, char **argv)
{
    // Must exist before the tests run, since primaryScreen() needs a live application object.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
