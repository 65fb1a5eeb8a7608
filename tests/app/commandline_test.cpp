// --help and --version of both programs answer at once, without a display
// and without the session bus, and start nothing.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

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
Outcome run(const char *program, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                             "DBUS_STARTER_BUS_TYPE", "DBUS_STARTER_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    // Set to a dead path instead of removed, because a D-Bus client without an address may look
    // for a session bus by itself.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent/zandle-test-bus"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromLatin1(program), args);
    Outcome result;
    // False after 30 seconds, but also when the program could not be started.
    result.finished = process.waitForFinished(30000);
    if (!result.finished)
        process.kill();
    // A crash becomes -1, so it cannot pass for a clean exit with 0.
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
    ::testing::Values(Case{"zandle_help", ZANDLE_PATH, "--help", "Usage: zandle [--register]"},
                      Case{"zandle_short_help", ZANDLE_PATH, "-h", "--register"},
                      Case{"zandle_version", ZANDLE_PATH, "--version", "zandle " ZANDLE_VERSION},
                      Case{"devhost_help", DEVHOST_PATH, "--help", "--load <ProgID>"},
                      Case{"devhost_version", DEVHOST_PATH, "--version",
                           "devhost " ZANDLE_VERSION}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
