// --help and --version of both programs answer at once, without a display
// and without the session bus, and start nothing; the add-in started with no
// display it can open says why and ends with status 1.
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <filesystem>
#include <utility>

namespace {

// Starts each program as a child process with one option and checks that it ends, returns 0 and
// prints an expected text. The table at the end supplies the cases, run() prepares the environment
// and collects the result, and the single test body judges it.
struct Outcome
{
    int exitCode = -1;
    bool finished = false;
    QString out;
    QString err;
};

// Runs the program with no display and a bus that cannot be reached: a
// program that tried either would fail or hang.
Outcome run(const char *program, const QStringList &args,
            const QList<std::pair<const char *, QString>> &settings = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "DBUS_STARTER_BUS_TYPE", "DBUS_STARTER_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    for (const auto &[name, value] : settings)
        env.insert(QString::fromLatin1(name), value);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent/zandle-test-bus"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromLatin1(program), args);
    Outcome result;
    result.finished = process.waitForFinished(30000);
    if (!result.finished)
        process.kill();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

struct Case
{
    // Used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    const char *program;
    const char *arg;
    const char *expected; // a text the output holds
};

class InformationOptions : public ::testing::TestWithParam<Case>
{
};

TEST_P(InformationOptions, AnswerWithoutDisplayOrBus)
{
    const Case &c = GetParam();
    const Outcome result = run(c.program, {QString::fromLatin1(c.arg)});
    // Comes first and stops the test, since the exit code means nothing for a program that never
    // started or ended.
    ASSERT_TRUE(result.finished) << "did not end";
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(c.expected)))
        << "output:\n"
        << result.out.toStdString() << "\nerrors:\n"
        << result.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, InformationOptions,
    ::testing::Values(
        Case{"zandle_help", ZANDLE_PATH, "--help", "Usage: zandle [--register | --unregister]"},
        Case{"zandle_short_help", ZANDLE_PATH, "-h", "--register"},
        Case{"zandle_version", ZANDLE_PATH, "--version", "zandle " ZANDLE_VERSION},
        Case{"devhost_help", DEVHOST_PATH, "--help", "--load <ProgID>"},
        Case{"devhost_version", DEVHOST_PATH, "--version", "devhost " ZANDLE_VERSION}),
    [](const auto &row) { return std::string(row.param.name); });

struct NoDisplayCase
{
    const char *name;
    const char *display;  // DISPLAY, or none
    const char *platform; // QT_QPA_PLATFORM, or none
    const char *why;      // a text the error output holds
};

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase>
{
};

// Started by a bus that knows no display, the add-in used to abort inside the
// toolkit, and the host could only say that it received signal 6.
TEST_P(NoDisplay, TheAddInSaysWhyAndEndsWithStatusOne)
{
    const NoDisplayCase &c = GetParam();
    zandle::testing::TempFolder home;
    const QString config = QString::fromStdString((home / "config").string());
    QList<std::pair<const char *, QString>> settings = {
        {"HOME", QString::fromStdString(home.path().string())},
        {"XDG_CONFIG_HOME", config},
        {"XDG_DATA_HOME", QString::fromStdString((home / "data").string())},
        {"DBUS_STARTER_BUS_TYPE", QStringLiteral("session")}};
    if (c.display)
        settings.append({"DISPLAY", QString::fromLatin1(c.display)});
    if (c.platform)
        settings.append({"QT_QPA_PLATFORM", QString::fromLatin1(c.platform)});
    const Outcome result = run(ZANDLE_PATH, {}, settings);
    ASSERT_TRUE(result.finished) << "did not end";
    EXPECT_EQ(result.exitCode, 1) << "(-1: it crashed)\n" << result.err.toStdString();
    // The toolkit may have warned first; the program's own line says why.
    const QString why = QStringLiteral("zandle: ") + QString::fromLatin1(c.why);
    EXPECT_TRUE(result.err.startsWith(why) || result.err.contains(u'\n' + why))
        << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    // A start that cannot run changes nothing of the user's.
    EXPECT_FALSE(std::filesystem::exists(home / "config")) << "it wrote into the user's folders";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, NoDisplay,
    ::testing::Values(
        NoDisplayCase{"no_display_set", nullptr, nullptr,
                      "The toolbox needs an X11 display, and none is set (DISPLAY is empty)."},
        NoDisplayCase{"empty_display", "", "xcb",
                      "The toolbox needs an X11 display, and none is set"},
        NoDisplayCase{"display_without_server", ":64999", nullptr,
                      "The toolbox needs an X11 display, and :64999 cannot be opened"},
        NoDisplayCase{"display_without_server_xcb_asked", ":64999", "xcb",
                      "The toolbox needs an X11 display, and :64999 cannot be opened"},
        NoDisplayCase{"platform_that_does_not_exist", ":64999", "nosuchplatform",
                      "the toolbox cannot start"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
