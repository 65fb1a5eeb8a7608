// Whole flow with the add-in run from a build tree, as ./run runs it: a store
// that an earlier version left beside the program moves to the user's
// folders at the first start, and the build tree made afresh (rm -rf build,
// then a new build) finds it there.
#include "toolboxflow.h"

#include "core/writablefolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>

using namespace zandle::testing;

namespace {

QString programFolder()
{
    return qEnvironmentVariable("ZANDLE_PROGRAM_DIR");
}

QString userSettings()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1String("/zandle/ZANDLE.INI");
}

QString userStore()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QLatin1String("/zandle/code.dat");
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The toolbox sits at the right edge, as the moved settings ask.
bool toolboxAtTheRight()
{
    const QString window = toolboxWindow();
    if (window.isEmpty())
        return false;
    const Geometry g = geometryOf(window);
    const int screenWidth = QGuiApplication::primaryScreen()->size().width();
    return std::abs(g.x + g.width - (screenWidth - screenWidth / 40)) <= 12;
}

// A host with the add-in loaded and its toolbox opened from the menu.
void openToolbox(std::unique_ptr<HostSession> &session)
{
    session = startedSession();
    ASSERT_TRUE(session) << "the host did not load the add-in";
    auto desktop = zandle::platform::makeX11Desktop();
    ASSERT_TRUE(desktop);
    ASSERT_TRUE(chooseZandleMenuItem(*desktop, *session));
    ASSERT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); }, flowBound())) << "no toolbox";
}

} // namespace

TEST(ABuildTree, TheUsersStoreMovesOutOnceAndOutlivesTheBuildTree)
{
    const QString program = programFolder();
    ASSERT_TRUE(QFile::exists(program + QLatin1Char('/') + QLatin1String(zandle::buildTreeMarker)))
        << "run under with-session.sh --build-tree-program";
    ASSERT_TRUE(AccessibleTree::switchOn()) << "no accessibility bus";
    const QByteArray settings = "[ZANDLE]\r\nZandlePosn=Right\r\nName=Ann\r\nDelete= \r\n";
    const QByteArray store(2108, 's');
    ASSERT_TRUE(put(program + QLatin1String("/ZANDLE.INI"), settings));
    ASSERT_TRUE(put(program + QLatin1String("/code.dat"), store));

    std::unique_ptr<HostSession> session;
    openToolbox(session);
    EXPECT_TRUE(waitUntil(toolboxAtTheRight, flowBound())) << "the moved settings were not read";
    EXPECT_FALSE(QFile::exists(program + QLatin1String("/ZANDLE.INI")));
    EXPECT_FALSE(QFile::exists(program + QLatin1String("/code.dat")));
    EXPECT_TRUE(contents(userSettings()).startsWith(settings)) << contents(userSettings()).data();
    EXPECT_EQ(contents(userStore()), store);
    session.reset();

    // rm -rf build and a new build: a program folder made afresh.
    const QString old = program + QLatin1String(".old");
    ASSERT_TRUE(QDir().rename(program, old));
    ASSERT_TRUE(QDir().mkpath(program));
    for (const QString &name : QDir(old).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(old + QLatin1Char('/') + name, program + QLatin1Char('/') + name));
    QFile::setPermissions(program + QLatin1String("/zandle"),
                          QFile::permissions(old + QLatin1String("/zandle")));
    ASSERT_TRUE(QDir(old).removeRecursively());

    openToolbox(session);
    EXPECT_TRUE(waitUntil(toolboxAtTheRight, flowBound())) << "the settings were lost";
    EXPECT_EQ(contents(userStore()), store);
    EXPECT_FALSE(QFile::exists(program + QLatin1String("/ZANDLE.INI")));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
