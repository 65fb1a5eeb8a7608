// Whole flow: two hosts with the toolbox on one program folder, so two
// add-ins share one code.dat and one ZANDLE.INI. The first host and its
// add-in run on this test's session bus; the second host, with a project of
// another name, and its add-in run on a session bus of their own, driven by
// this same program started again under dbus-run-session, which takes its
// orders line by line. Both clip, both mark, one exits and compacts; the
// other, whose list is older than the compaction, is told that the snippet
// it chose has moved, inserts the snippet it chose after the list is read
// again, and exits. Every snippet that was not marked is still there and
// inserts as itself.
#include "toolboxflow.h"

#include "core/profile.h"
#include "libraries/snippets/snippet_store.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <functional>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using namespace zandle::testing;

namespace {

constexpr char orderPrefix[] = "@@ ";

std::filesystem::path programFolder()
{
    return std::filesystem::path(qEnvironmentVariable("ZANDLE_PROGRAM_DIR").toStdString());
}

std::filesystem::path settingsFile()
{
    return programFolder() / "ZANDLE.INI";
}

QString codeOf(const QString &name)
{
    return QStringLiteral("' the code of ") + name + QStringLiteral("\r\n");
}

// A text on one line, its line ends shown.
QString flat(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("<CRLF>"))
        .replace(QLatin1Char('\n'), QStringLiteral("<LF>"));
}

// What code.dat holds, in record order: each name, and whether its code is
// its own.
std::vector<std::string> storedNames()
{
    std::vector<std::string> names;
    const zandle::libraries::SnippetStore store(programFolder());
    for (const auto &entry : store.entries()) {
        const QString name = entry.name.trimmed();
        const bool own = store.read(entry.recordNumber).code() == codeOf(name);
        names.push_back((own ? name : name + QStringLiteral(" (with another code)")).toStdString());
    }
    return names;
}

// One program's hands on its own host and toolbox. The accessibility tree
// of this process's session bus shows this program's windows alone; the
// two toolboxes stand at opposite edges of the screen.
class Hands
{
public:
    Hands(zandle::platform::Desktop &desktop, HostSession &session)
        : m_desktop(desktop), m_session(session)
    {
    }

    static void raiseToolbox()
    {
        const QString toolbox = toolboxHoldingExit();
        if (!toolbox.isEmpty())
            xdotool({QStringLiteral("windowraise"), toolbox});
    }

    static bool clickButton(const char *controlName)
    {
        if (!zandle::shell::toolboxButtonNamed(controlName))
            return false;
        raiseToolbox();
        return clickAt(toolboxButtonByTag(controlName));
    }

    // Waits for a box "The Zandle says...", gives what it says and answers
    // it with Enter; empty when none shows.
    QString answerBox(const std::function<void(const QString &)> &whileShown = {})
    {
        QString box;
        QStringList names;
        waitUntil(
            [&] {
                box = windowsTitled(zandleSays).value(0);
                names = box.isEmpty() ? QStringList() : accessibleTree().namesIn(zandleSays);
                return !names.isEmpty();
            },
            flowBound());
        if (box.isEmpty())
            return {};
        if (whileShown)
            whileShown(names.join(QLatin1Char(' ')));
        if (!m_desktop.activate(box.toULongLong(), flowBound()))
            return {};
        m_desktop.sendKeys(zandle::keys::parse("~"));
        waitUntil([&] { return !windowsTitled(zandleSays).contains(box); }, flowBound());
        return names.join(QLatin1Char(' '));
    }

    // Opens the toolbox from the host's menu at that edge of the screen,
    // and its snippet list.
    QString open(const QString &side)
    {
        if (!zandle::profile::writeString(settingsFile(), "ZANDLE", "ZandlePosn",
                                          side.toStdString())
                 .ok)
            return QStringLiteral("ZANDLE.INI not written");
        if (!chooseZandleMenuItem(m_desktop, m_session))
            return QStringLiteral("no host window");
        if (!waitUntil([] { return !toolboxHoldingExit().isEmpty(); }, flowBound()))
            return QStringLiteral("no toolbox");
        if (!clickButton("cmdCode") ||
            !placeInToolbox(QStringLiteral("Search"), flowBound(), toolboxButtonDepth))
            return QStringLiteral("no snippet list");
        return QStringLiteral("open");
    }

    QString clip(const QString &name)
    {
        const QString code = codeOf(name);
        m_session.setCodeText(code + QStringLiteral("' after"));
        m_session.setSelection(0, static_cast<int>(code.size()));
        if (!clickButton("cmdCut"))
            return QStringLiteral("no Clip Code button");
        // The name window: typed into, Enter is OK.
        if (!waitUntil([] { return !windowsTitled(zandleSays).isEmpty(); }, flowBound()))
            return QStringLiteral("no name asked");
        const QString nameBox = windowsTitled(zandleSays).value(0);
        if (!m_desktop.activate(nameBox.toULongLong(), flowBound()))
            return QStringLiteral("name window not activated");
        m_desktop.sendKeys(zandle::keys::parse((name + QStringLiteral("~")).toStdString()));
        if (!waitUntil(
                [&] {
                    const auto names = storedNames();
                    return std::find(names.begin(), names.end(), name.toStdString()) != names.end();
                },
                flowBound()))
            return QStringLiteral("not stored");
        // The caret goes to the top of the code window once the keys that
        // put it there have all come.
        if (!waitUntil([&] { return m_session.selection() == std::make_pair(0, 0); }, flowBound()))
            return QStringLiteral("caret not at the top");
        return QStringLiteral("clipped");
    }

    // Types the name into the search box, in place of what it held: the
    // entry of that name is the selected one, scrolled into view.
    bool select(const QString &name)
    {
        const QString toolbox = toolboxHoldingExit();
        const auto box = placeInToolbox(QStringLiteral("Search"), flowBound(), toolboxButtonDepth);
        if (toolbox.isEmpty() || !box)
            return false;
        raiseToolbox();
        clickAt(box);
        if (!m_desktop.activate(toolbox.toULongLong(), flowBound()))
            return false;
        m_desktop.sendKeys(zandle::keys::parse((QStringLiteral("^a") + name).toStdString()));
        m_desktop.waitProcessed(toolbox.toULongLong(), flowBound());
        return true;
    }

    // Insert of the entry: what the box said and what the clipboard holds.
    QString insert(const QString &name)
    {
        if (!select(name))
            return QStringLiteral("no search box");
        QGuiApplication::clipboard()->setText(QStringLiteral("before the insert"));
        if (!clickButton("cmdPaste"))
            return QStringLiteral("no Insert button");
        QString clipboard;
        const QString said = answerBox([&](const QString &shown) {
            // The notice shows while the clipboard holds the code, which
            // comes from the add-in's process: it is waited for.
            if (shown.contains(QStringLiteral("copied to the clipboard")))
                waitUntil([&] { return QGuiApplication::clipboard()->text() == codeOf(name); },
                          flowBound());
            clipboard = QGuiApplication::clipboard()->text();
        });
        return said + QStringLiteral(" / clipboard: ") + flat(clipboard);
    }

    // A double-click on the entry, Yes: what the second box said.
    QString mark(const QString &name)
    {
        if (!select(name))
            return QStringLiteral("no search box");
        const auto entry = placeInToolbox(name.leftJustified(60));
        if (!entry)
            return QStringLiteral("not listed");
        raiseToolbox();
        xdotool({QStringLiteral("mousemove"), QString::number(entry->center().x()),
                 QString::number(entry->center().y()), QStringLiteral("click"),
                 QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                 QStringLiteral("80"), QStringLiteral("1")});
        if (answerBox().isEmpty())
            return QStringLiteral("nothing asked");
        return answerBox();
    }

    // Exit: "closed" once the toolbox is gone, after any box it showed.
    QString exit()
    {
        if (!clickButton("cmdExit"))
            return QStringLiteral("no Exit button");
        QString said;
        waitUntil(
            [] { return toolboxHoldingExit().isEmpty() || !windowsTitled(zandleSays).isEmpty(); },
            flowBound());
        if (!windowsTitled(zandleSays).isEmpty())
            said = answerBox() + QStringLiteral(" / ");
        if (!waitUntil([] { return toolboxHoldingExit().isEmpty(); }, flowBound()))
            return said + QStringLiteral("still open");
        return said + QStringLiteral("closed");
    }

    // Carries out one order ("clip S1", "mark S2", ...) and says how it went.
    QString carryOut(const QString &order)
    {
        const QString verb = order.section(QLatin1Char(' '), 0, 0);
        const QString what = order.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("open"))
            return open(what);
        if (verb == QLatin1String("clip"))
            return clip(what);
        if (verb == QLatin1String("insert"))
            return insert(what);
        if (verb == QLatin1String("mark"))
            return mark(what);
        if (verb == QLatin1String("exit"))
            return exit();
        return QStringLiteral("unknown order ") + order;
    }

private:
    zandle::platform::Desktop &m_desktop;
    HostSession &m_session;
};

// The second program as this test's side sees it: this same program run
// under a session bus of its own, taking orders on its input.
class SecondProgram
{
public:
    bool start()
    {
        const QString session = qEnvironmentVariable("ZANDLE_SESSION_DIR");
        const QString runtime = session + QStringLiteral("/runtime2");
        QDir().mkpath(session + QStringLiteral("/config2"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), session + QStringLiteral("/config2"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("dbus-run-session"),
                        {QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                         QStringLiteral("--gtest_also_run_disabled_tests"),
                         QStringLiteral("--gtest_filter=SecondProgramSide.DISABLED_TakesOrders")});
        return m_process.waitForStarted(10000) && answer(60s) == QLatin1String("ready");
    }

    // Sends an order and gives the answer.
    QString order(const QString &text)
    {
        m_process.write((text + QLatin1Char('\n')).toUtf8());
        return answer(2 * flowBound());
    }

    ~SecondProgram()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QString answer(std::chrono::milliseconds bound)
    {
        QString line;
        waitUntil(
            [&] {
                while (m_process.canReadLine()) {
                    const QString read = QString::fromUtf8(m_process.readLine()).trimmed();
                    if (read.startsWith(QLatin1String(orderPrefix))) {
                        line = read.mid(3);
                        return true;
                    }
                }
                return m_process.state() == QProcess::NotRunning;
            },
            bound);
        return line;
    }

    QProcess m_process;
};

// The second host's project: its own name, so that each add-in finds its
// own host by its caption.
QString secondProject()
{
    const QString folder = qEnvironmentVariable("ZANDLE_SESSION_DIR") + QStringLiteral("/second");
    QDir().mkpath(folder);
    QFile project(folder + QStringLiteral("/Second.vbp"));
    QFile module(folder + QStringLiteral("/Module1.bas"));
    if (!project.open(QIODevice::WriteOnly) || !module.open(QIODevice::WriteOnly))
        return {};
    project.write("Module=Module1; Module1.bas\r\nName=\"Second\"\r\n");
    module.write("Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n");
    return project.fileName();
}

class TwoHosts : public ToolboxTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        std::filesystem::remove(programFolder() / "code.dat");
        ASSERT_TRUE(zandle::profile::writeString(settingsFile(), "ZANDLE", "Delete", "").ok);
        ASSERT_TRUE(
            zandle::profile::writeString(settingsFile(), "ZANDLE", "ZandlePosn", "Right").ok);
        zandle::libraries::SnippetStore store(programFolder());
        for (const char *name : {"S1", "S2", "S3", "S4", "S5"}) {
            const QString text = QString::fromLatin1(name);
            store.append(zandle::libraries::SnippetRecord::make(text, codeOf(text)));
        }
        startSession();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(windowsClosed({zandleSays}));
        ASSERT_TRUE(second.start()) << "the second program did not start";
    }

    void TearDown() override { session.reset(); }

    SecondProgram second;
};

const QString marked = QStringLiteral(
    "You have marked a code snippet for deletion. It will be deleted when you next exit The "
    "Zandle.");

TEST_P(TwoHosts, EverySnippetNotMarkedStaysAndInsertsAsItself)
{
    Hands first(*desktop, *session);
    ASSERT_EQ(second.order(QStringLiteral("open Left")), QStringLiteral("open"));
    ASSERT_EQ(first.open(QStringLiteral("Right")), QStringLiteral("open"));

    // Each clips a snippet, then marks one of those both lists show.
    ASSERT_EQ(first.clip(QStringLiteral("C1")), QStringLiteral("clipped"));
    ASSERT_EQ(second.order(QStringLiteral("clip C2")), QStringLiteral("clipped"));
    const QString firstMarked = first.mark(QStringLiteral("S2"));
    EXPECT_TRUE(firstMarked.contains(marked)) << firstMarked.toStdString();
    const QString secondMarked = second.order(QStringLiteral("mark S4"));
    EXPECT_TRUE(secondMarked.contains(marked)) << secondMarked.toStdString();
    EXPECT_EQ(zandle::profile::readString(settingsFile(), "ZANDLE", "Delete", "", 255), "2,4,");

    // The one that exits first removes both marked snippets.
    const bool firstExitsFirst = GetParam();
    const QString closed = firstExitsFirst ? first.exit() : second.order(QStringLiteral("exit"));
    EXPECT_EQ(closed, QStringLiteral("closed"));
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"S1", "S3", "S5", "C1", "C2"}));

    // The other's list is older than the compaction: S3 is record 2 now,
    // and record 3 is S5. Marking it from that list marks nothing...
    auto other = [&](const QString &order) {
        return firstExitsFirst ? second.order(order) : first.carryOut(order);
    };
    const QString markedAgain = other(QStringLiteral("mark S3"));
    EXPECT_TRUE(markedAgain.contains(QStringLiteral(
        "The snippet * S3 * has been moved or changed by another program since the list was "
        "read, so it was not marked for deletion.")))
        << markedAgain.toStdString();
    EXPECT_EQ(zandle::profile::readString(settingsFile(), "ZANDLE", "Delete", "", 255), "");
    // ... and, with the list read again, Insert gives S3 itself, and the
    // snippet the other program clipped.
    const QString inserted = other(QStringLiteral("insert S3"));
    EXPECT_TRUE(
        inserted.endsWith(QStringLiteral("clipboard: ") + flat(codeOf(QStringLiteral("S3")))))
        << inserted.toStdString();
    const QString otherClip = firstExitsFirst ? QStringLiteral("C1") : QStringLiteral("C2");
    const QString insertedClip = other(QStringLiteral("insert ") + otherClip);
    EXPECT_TRUE(insertedClip.endsWith(QStringLiteral("clipboard: ") + flat(codeOf(otherClip))))
        << insertedClip.toStdString();
    EXPECT_EQ(other(QStringLiteral("exit")), QStringLiteral("closed"));

    EXPECT_EQ(storedNames(), (std::vector<std::string>{"S1", "S3", "S5", "C1", "C2"}));
}

INSTANTIATE_TEST_SUITE_P(EitherExitsFirst, TwoHosts, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &order) {
                             return std::string(order.param ? "ThisOneFirst" : "TheOtherFirst");
                         });

// The second program's side, run only when the test above starts it: a
// host with a project of its own and the add-in, then the orders read from
// its input, each answered on one line.
TEST(SecondProgramSide, DISABLED_TakesOrders)
{
    ASSERT_TRUE(AccessibleTree::switchOn()) << "no accessibility bus";
    auto desktop = zandle::platform::makeX11Desktop();
    ASSERT_TRUE(desktop);
    HostSession session;
    const QString project = secondProject();
    ASSERT_FALSE(project.isEmpty());
    ASSERT_TRUE(session.start({QStringLiteral("TheZandle.Connector=1")}, {project}));
    ASSERT_TRUE(
        waitUntil([&] { return session.menuCaptions().contains(QStringLiteral("The &Zandle")); },
                  flowBound()));

    std::mutex lock;
    std::deque<std::string> orders;
    std::thread reader([&] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const std::lock_guard<std::mutex> held(lock);
            orders.push_back(line);
            if (line == "quit")
                return;
        }
        const std::lock_guard<std::mutex> held(lock);
        orders.push_back("quit");
    });
    std::cout << orderPrefix << "ready" << std::endl;
    Hands hands(*desktop, session);
    for (;;) {
        std::string order;
        waitUntil(
            [&] {
                const std::lock_guard<std::mutex> held(lock);
                if (orders.empty())
                    return false;
                order = orders.front();
                orders.pop_front();
                return true;
            },
            std::chrono::hours(1));
        if (order.empty() || order == "quit")
            break;
        const QString answer = flat(hands.carryOut(QString::fromStdString(order)));
        std::cout << orderPrefix << answer.toStdString() << std::endl;
    }
    reader.join();
    session.stop();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
