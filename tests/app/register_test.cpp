// `zandle --register`: the add-in entry in the host's settings file and the
// activation file, and an honest answer when either cannot be written.
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace zandle {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
namespace fs = std::filesystem;

constexpr const char *registered = "zandle: registered as TheZandle.Connector: ";
constexpr const char *entry = "[Add-Ins32]\r\nTheZandle.Connector=0\r\n";

struct Outcome
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A user's own folders under one scratch folder: the Windows folder (where
// VB.INI lives), the data folder (the activation file) and a runtime folder
// without a bus, so that no bus is asked to reload.
class Register : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directory(m_root / "config");
        fs::create_directory(m_root / "data");
        fs::create_directory(m_root / "run");
        fs::permissions(m_root / "run", fs::perms::owner_all);
    }

    fs::path vbIni() const { return m_root / "config" / "VB.INI"; }
    fs::path activationFile() const
    {
        return m_root / "data" / "dbus-1" / "services" / "TheZandle.Connector.service";
    }

    // Runs program with arguments (zandle --register by default) in the
    // user's environment.
    Outcome run(const QString &program = QStringLiteral(ZANDLE_PROGRAM),
                QStringList arguments = {QStringLiteral("--register")}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const auto folder = [&](const char *name) {
            return QString::fromStdString((m_root / name).string());
        };
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(m_root.path().string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder("data"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("run"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("DBUS_STARTER_BUS_TYPE"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        Outcome result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the program did not end within a minute";
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput().toStdString();
        result.err = process.readAllStandardError().toStdString();
        return result;
    }

    static void expectRefused(const Outcome &outcome, const fs::path &file, const std::string &why)
    {
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out.find("registered"), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.err.find("Cannot write " + file.string() + ": "), std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.err.find(why), std::string::npos) << outcome.err;
    }

    TempFolder m_root;
};

TEST_F(Register, AddsTheEntryAndTheActivationFile)
{
    const Outcome result = run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // One line that says what went where.
    EXPECT_EQ(result.out, registered + ("bus activation file " + activationFile().string() +
                                        ", entry in " + vbIni().string() + ".\n"));
    EXPECT_EQ(readBytes(vbIni()), entry);
    EXPECT_TRUE(fs::is_regular_file(activationFile()));
}

// A file that ends its lines with a lone CR has the entry already: it is
// found, and nothing is added.
TEST_F(Register, FindsTheEntryInAFileWithLoneCarriageReturns)
{
    const std::string before = "[Add-Ins32]\rTheZandle.Connector=1\rOther.Thing=0\r";
    writeBytes(vbIni(), before);
    const Outcome result = run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readBytes(vbIni()), before);
}

TEST_F(Register, AReadOnlyFileIsAFailure)
{
    const std::string before = "[Add-Ins32]\r\nOther.Thing=1\r\n";
    writeBytes(vbIni(), before);
    fs::permissions(vbIni(), fs::perms::owner_read | fs::perms::group_read);
    expectRefused(run(), vbIni(), "read-only");
    EXPECT_EQ(readBytes(vbIni()), before);
}

TEST_F(Register, ADanglingLinkIsAFailureAndMakesNoFileElsewhere)
{
    fs::create_directory(m_root / "elsewhere");
    const fs::path target = m_root / "elsewhere" / "VB.INI";
    fs::create_symlink(target, vbIni());
    expectRefused(run(), vbIni(), "symbolic link to " + target.string());
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    EXPECT_TRUE(fs::is_symlink(vbIni()));
}

// The program runs as root on some machines, and root writes through the
// permission bits: these make the file unwritable for root too, or run the
// program as another user.
TEST_F(Register, AFileOnAReadOnlyMountIsAFailure)
{
    const std::string before = "[Add-Ins32]\r\nOther.Thing=1\r\n";
    writeBytes(vbIni(), before);
    // A private mount namespace, so the read-only mount is seen by the
    // program alone and goes away with it.
    const Outcome result =
        run(QStringLiteral("unshare"),
            {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("mount --bind -o ro \"$1\" \"$1\" || exit 77; "
                            "echo mounted >&2; exec \"$2\" --register"),
             QStringLiteral("sh"), QString::fromStdString((m_root / "config").string()),
             QStringLiteral(ZANDLE_PROGRAM)});
    if (result.err.find("mounted\n") != 0)
        GTEST_SKIP() << "cannot mount a folder read-only in a private mount namespace here: "
                     << result.err;
    expectRefused(result, vbIni(), "read-only");
    EXPECT_EQ(readBytes(vbIni()), before);
}

TEST_F(Register, AFileOfAnotherUserIsAFailure)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run the program as another user here";
    const std::string before = "[Add-Ins32]\r\nOther.Thing=1\r\n";
    writeBytes(vbIni(), before);
    // The user nobody may read VB.INI and the folders, and write its data
    // and runtime folders, but not VB.INI or the folder it is in.
    constexpr uid_t nobody = 65534;
    fs::permissions(m_root.path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    for (const char *name : {"data", "run"}) {
        ASSERT_EQ(::chown((m_root / name).c_str(), nobody, nobody), 0);
    }
    const Outcome result = run(QStringLiteral("setpriv"),
                               {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), QStringLiteral(ZANDLE_PROGRAM),
                                QStringLiteral("--register")});
    if (result.err.find("setpriv:") == 0)
        GTEST_SKIP() << "cannot change to the user nobody here: " << result.err;
    expectRefused(result, vbIni(), "read-only");
    EXPECT_EQ(readBytes(vbIni()), before);
}

// `zandle --unregister` takes away the activation file and the add-in's own
// line of VB.INI, and nothing else.
struct UnregisterCase
{
    const char *name;
    std::optional<std::string> before; // VB.INI, or no file
    std::optional<std::string> after;
    const char *says; // a text of the line it prints
};

class Unregister : public Register, public ::testing::WithParamInterface<UnregisterCase>
{
};

TEST_P(Unregister, RemovesItsOwnEntryAndKeepsEveryOtherLine)
{
    const UnregisterCase &c = GetParam();
    ASSERT_EQ(run().exitCode, 0);
    ASSERT_TRUE(fs::is_regular_file(activationFile()));
    if (c.before)
        writeBytes(vbIni(), *c.before);
    else
        fs::remove(vbIni());
    const Outcome result = run(QStringLiteral(ZANDLE_PROGRAM), {QStringLiteral("--unregister")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.err.empty()) << result.err;
    EXPECT_NE(result.out.find(c.says), std::string::npos) << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
    EXPECT_FALSE(fs::exists(activationFile()));
    if (c.after)
        EXPECT_EQ(readBytes(vbIni()), *c.after);
    else
        EXPECT_FALSE(fs::exists(vbIni()));

    // Once more, there is nothing left to take away.
    const Outcome again = run(QStringLiteral(ZANDLE_PROGRAM), {QStringLiteral("--unregister")});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("was not registered"), std::string::npos) << again.out;
}

INSTANTIATE_TEST_SUITE_P(
    VbIniShapes, Unregister,
    ::testing::Values(
        UnregisterCase{"other_sections",
                       "[Options]\r\nFont=Arial\r\n\r\n[Add-Ins32]\r\nOther.Thing=1\r\n"
                       "TheZandle.Connector=1\r\nLast.One=0\r\n\r\n[Tail]\r\nx = 1\r\n",
                       "[Options]\r\nFont=Arial\r\n\r\n[Add-Ins32]\r\nOther.Thing=1\r\n"
                       "Last.One=0\r\n\r\n[Tail]\r\nx = 1\r\n",
                       "unregistered TheZandle.Connector: removed "},
        // The same key in another section is not the add-in's entry.
        UnregisterCase{
            "same_key_elsewhere",
            "[Other]\r\nTheZandle.Connector=5\r\n[Add-Ins32]\r\nTheZandle.Connector=0\r\n",
            "[Other]\r\nTheZandle.Connector=5\r\n[Add-Ins32]\r\n", "and the entry in "},
        // Names match without regard to case or the blanks around them.
        UnregisterCase{"other_case_and_blanks",
                       "[add-ins32]\r\n  thezandle.connector = 1 \r\n; kept\r\nOther=1",
                       "[add-ins32]\r\n; kept\r\nOther=1", "and the entry in "},
        UnregisterCase{"lf_last_line_without_end", "[Add-Ins32]\nOther=1\nTheZandle.Connector=1",
                       "[Add-Ins32]\nOther=1\n", "and the entry in "},
        UnregisterCase{"lone_cr", "[Add-Ins32]\rTheZandle.Connector=1\rOther=0\r",
                       "[Add-Ins32]\rOther=0\r", "and the entry in "},
        UnregisterCase{"no_entry", "[Add-Ins32]\r\nOther.Thing=1\r\n",
                       "[Add-Ins32]\r\nOther.Thing=1\r\n", "there was no entry in "},
        UnregisterCase{"no_file", std::nullopt, std::nullopt, "there was no entry in "}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(Register, UnregisterLeavesTheActivationFileOfAnotherCopy)
{
    ASSERT_EQ(run().exitCode, 0);
    const std::string other =
        "[D-BUS Service]\nName=TheZandle.Connector\nExec=/opt/zandle/zandle\n";
    writeBytes(activationFile(), other);
    const std::string before = readBytes(vbIni());
    const Outcome result = run(QStringLiteral(ZANDLE_PROGRAM), {QStringLiteral("--unregister")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("starts another copy of the add-in"), std::string::npos)
        << result.err;
    EXPECT_EQ(readBytes(activationFile()), other);
    EXPECT_EQ(readBytes(vbIni()), before);
}

// On a read-only mount, as in AFileOnAReadOnlyMountIsAFailure.
TEST_F(Register, UnregisterWithAReadOnlyVbIniSaysSo)
{
    ASSERT_EQ(run().exitCode, 0);
    const std::string before = "[Add-Ins32]\r\nTheZandle.Connector=1\r\n";
    writeBytes(vbIni(), before);
    const Outcome result =
        run(QStringLiteral("unshare"),
            {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("mount --bind -o ro \"$1\" \"$1\" || exit 77; "
                            "echo mounted >&2; exec \"$2\" --unregister"),
             QStringLiteral("sh"), QString::fromStdString((m_root / "config").string()),
             QStringLiteral(ZANDLE_PROGRAM)});
    if (result.err.find("mounted\n") != 0)
        GTEST_SKIP() << "cannot mount a folder read-only in a private mount namespace here: "
                     << result.err;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Cannot write " + vbIni().string() + ": the file is read-only."),
              std::string::npos)
        << result.err;
    EXPECT_EQ(readBytes(vbIni()), before);
}

} // namespace
} // namespace zandle
