// Whole flow in LibreOffice's Basic IDE: lohost starts a soffice of its own
// (with its own profile and socket), loads the add-in from VB.INI, and the
// tools work on the module through LibreOffice's own keys. The module is read
// back through UNO; line ends aside, it holds what the development host's
// code window holds after the same flow. Skipped where LibreOffice, its
// Python bridge or its Basic IDE is not installed.
#include "toolboxflow.h"

#include "libraries/snippets/snippet_store.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>

#include <sys/types.h>
#include <unistd.h>

using namespace std::chrono_literals;
using zandle::testing::clickToolboxButton;
using zandle::testing::toolboxWindow;
using zandle::testing::waitUntil;
using zandle::testing::windowsTitled;

namespace {

const std::chrono::milliseconds bound{zandle::testing::waitBoundMs};
// How long lohost waits for a soffice that does not answer.
constexpr std::chrono::milliseconds lohostSilenceBound{20000};
const QString chooserTitle = QStringLiteral("The Zandle says... \"Choose an About format!\"");
const QString headerTitle = QStringLiteral("The Zandle... Standard Comment Header");
const QString builderTitle = QStringLiteral("Message Box Zandle");

// What keeps the flows from running here, or nothing. When nothing does,
// the host that the sessions start is lohost, on the toolkit plug-in that
// the test is run with (gen unless told).
QString missingLibreOffice()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return QStringLiteral("soffice is not installed");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import uno")});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QStringLiteral("python3-uno is not installed");
    qputenv("ZANDLE_DEVHOST", ZANDLE_LOHOST);
    if (qEnvironmentVariableIsEmpty("SAL_USE_VCLPLUGIN"))
        qputenv("SAL_USE_VCLPLUGIN", "gen");
    return {};
}

// A double click on the control, as the user's.
bool doubleClick(const QString &window, const QString &control)
{
    const auto place = zandle::testing::placeOf(window, control);
    if (!place)
        return false;
    zandle::testing::xdotool({QStringLiteral("mousemove"), QString::number(place->center().x()),
                              QString::number(place->center().y()), QStringLiteral("click"),
                              QStringLiteral("--repeat"), QStringLiteral("2"),
                              QStringLiteral("--delay"), QStringLiteral("80"),
                              QStringLiteral("1")});
    return true;
}

// The text with its last line ends taken off: the IDE keeps the last line
// end as it likes.
QString trimmedEnd(QString text)
{
    while (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text;
}

class LibreOffice : public zandle::testing::ToolboxTest
{
protected:
    static void SetUpTestSuite()
    {
        missing = missingLibreOffice();
        if (!missing.isEmpty())
            return;
        ToolboxTest::SetUpTestSuite();
    }

    void SetUp() override
    {
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        startSessionIfGone();
        if (HasFatalFailure())
            return;
        zandle::testing::closeWindowsTitled(
            {zandle::testing::zandleSays, chooserTitle, headerTitle, builderTitle});
        ASSERT_TRUE(waitUntil([] { return windowsTitled(zandle::testing::zandleSays).isEmpty(); }));
        openToolbox();
    }

    // Keys typed into the IDE as the user types them, handled once this
    // returns: the key, then times presses of the next one, each on its own
    // (the IDE takes one key pressed many times in one burst as one).
    static void typeInIde(const char *first, const char *repeated = nullptr, int times = 0)
    {
        const auto ide = desktop->findTopLevel(session->client().hostWindowCaption());
        ASSERT_TRUE(ide) << "no IDE window";
        ASSERT_TRUE(desktop->activate(*ide, bound));
        desktop->sendKeys(zandle::keys::parse(first));
        desktop->waitProcessed(*ide, bound);
        for (int i = 0; i < times; ++i) {
            desktop->sendKeys(zandle::keys::parse(repeated));
            desktop->waitProcessed(*ide, bound);
        }
    }

    // The module as the IDE holds it, read through UNO.
    static QString module() { return trimmedEnd(session->codeText()); }

    // Replaces the module's text and waits until the IDE holds it.
    static void setModule(const QString &text)
    {
        session->setCodeText(text);
        ASSERT_TRUE(waitUntil([&] { return module() == trimmedEnd(text); }, bound))
            << module().toStdString();
    }

    static inline QString missing;
};

TEST_F(LibreOffice, TheAddInsMenuItemOpensTheToolboxInTheIde)
{
    EXPECT_FALSE(toolboxWindow().isEmpty());
    EXPECT_TRUE(session->client().hostWindowCaption().endsWith(QStringLiteral("LibreOffice Basic")))
        << session->client().hostWindowCaption().toStdString();
}

TEST_F(LibreOffice, TheDateStampLandsAtTheCaret)
{
    setModule(QStringLiteral("before  after\r\n"));
    typeInIde("^{HOME}", "{RIGHT}", 7);
    const QLocale locale = QLocale::system();
    const QString earliest = locale.toString(QDate::currentDate(), QLocale::LongFormat);
    ASSERT_TRUE(clickToolboxButton("cmdTime"));
    ASSERT_TRUE(answerBox("~")); // Yes is the default button
    ASSERT_TRUE(waitUntil([] { return module() != QStringLiteral("before  after"); }, bound));
    static const QRegularExpression stamp(
        QStringLiteral("^before (.+)  (\\d\\d):(\\d\\d) (AM|PM) after$"));
    const auto match = stamp.match(module());
    ASSERT_TRUE(match.hasMatch()) << module().toStdString();
    EXPECT_TRUE(match.captured(1) == earliest ||
                match.captured(1) == locale.toString(QDate::currentDate(), QLocale::LongFormat));
}

TEST_F(LibreOffice, TheTogglerCommentsEveryOneOfThreeSelectedLines)
{
    setModule(QStringLiteral("a = 1\r\nb = 2\r\nc = 3\r\nd = 4\r\n"));
    typeInIde("^{HOME}", "+{DOWN}", 3);
    ASSERT_TRUE(clickToolboxButton("cmdXOR"));
    ASSERT_TRUE(waitUntil([] { return module().startsWith(QLatin1Char('\'')); }, bound))
        << module().toStdString();
    hostSettles();
    EXPECT_EQ(module().toStdString(), "'a = 1\r\n'b = 2\r\n'c = 3\r\nd = 4");
}

TEST_F(LibreOffice, TheIndenterReindentsTheWholeModuleAndCutsNothing)
{
    const QString code = QStringLiteral("Private Sub Command1_Click()\r\n        If a Then\r\n"
                                        "b = 1\r\n    Else\r\n  b = 2\r\n      End If\r\n"
                                        "   End Sub\r\n\r\n   Sub Later()\r\n      x = 1\r\n"
                                        "  End Sub\r\n");
    setModule(code);
    typeInIde("^{HOME}");
    // As the development host's code window holds it after the same flow.
    const QString indented = QStringLiteral("Private Sub Command1_Click()\r\nIf a Then\r\n"
                                            "    b = 1\r\nElse\r\n    b = 2\r\nEnd If\r\n"
                                            "End Sub\r\n\r\n   Sub Later()\r\n      x = 1\r\n"
                                            "  End Sub");
    ASSERT_TRUE(clickToolboxButton("cmdHelp"));
    ASSERT_TRUE(waitUntil([&] { return module() == indented; }, bound)) << module().toStdString();
}

TEST_F(LibreOffice, TheCommentHeaderLandsAtTheCaret)
{
    setModule(QStringLiteral("Option Explicit\r\nSub A()\r\nEnd Sub\r\n"));
    typeInIde("^{HOME}", "{DOWN}", 1); // the start of "Sub A()"
    ASSERT_TRUE(clickToolboxButton("cmdDesc"));
    const QString window = zandle::testing::waitForWindow(headerTitle);
    ASSERT_FALSE(window.isEmpty()) << "no comment header window";
    ASSERT_TRUE(typeInto(window, headerTitle, QStringLiteral("Description:"), "Checks the input."));
    ASSERT_TRUE(zandle::testing::clickControl(headerTitle, QStringLiteral("Finish")));
    ASSERT_TRUE(waitUntil([] { return windowsTitled(headerTitle).isEmpty(); }, bound));
    ASSERT_TRUE(waitUntil([] { return module().count(QLatin1String("\r\n")) > 18; }, bound));
    const QString text = module();
    ASSERT_TRUE(text.startsWith(QLatin1String("Option Explicit\r\n'+++"))) << text.toStdString();
    ASSERT_TRUE(text.endsWith(QLatin1String("+\r\nSub A()\r\nEnd Sub"))) << text.toStdString();
    const QStringList lines = text.split(QStringLiteral("\r\n")).mid(1, 18);
    const QString ruler = QLatin1Char('\'') + QString(80, QLatin1Char('+'));
    EXPECT_EQ(lines[0], ruler);
    EXPECT_TRUE(lines[4].startsWith(QLatin1String("'++++    Author:   ")));
    EXPECT_EQ(lines[8], QStringLiteral("'++++    Checks the input."));
    EXPECT_EQ(lines[12], QStringLiteral("'++++    Revised:   Not Taken Up"));
    EXPECT_EQ(lines[17], ruler);
}

TEST_F(LibreOffice, TheMessageBoxBuildersFinishPastesAtTheCaret)
{
    setModule(QStringLiteral("Sub Main()\r\nEnd Sub"));
    typeInIde("^{HOME}", "{DOWN}", 1); // the start of the second line
    // Opened once the splash has gone, so that the focus stays with it.
    ASSERT_TRUE(waitUntil([] { return zandle::testing::splashWindow().isEmpty(); }, 30s));
    ASSERT_TRUE(clickToolboxButton("cmdMessage"));
    const QString builder = zandle::testing::waitForWindow(builderTitle);
    ASSERT_FALSE(builder.isEmpty()) << "no message box builder";
    ASSERT_TRUE(typeInto(builder, builderTitle, QStringLiteral("Message"), "Hello there"));
    ASSERT_TRUE(desktop->waitProcessed(builder.toULongLong(), 30s));
    ASSERT_TRUE(
        zandle::testing::clickAt(zandle::testing::placeOf(builderTitle, QStringLiteral("Finish"))));
    const QString expected = QStringLiteral(
        "Sub Main()\r\nDim sMsg as String\r\nDim iBoxStyle as Integer\r\n\r\n"
        "sMsg = \"Hello there\"\r\n"
        "iBoxStyle = vbApplicationModal + vbOKOnly + vbDefaultButton1 + vbExclamation\r\n\r\n"
        "MsgBox sMsg, iBoxStyle\r\nEnd Sub");
    EXPECT_TRUE(waitUntil([&] { return module() == expected; }, bound)) << module().toStdString();
}

TEST_F(LibreOffice, ClipCodeStoresTheSelectedLinesAndInsertGivesThemBack)
{
    const QString code = QStringLiteral("Sub Clipped()\r\n    x = 1\r\nEnd Sub\r\n");
    setModule(code + QStringLiteral("' after"));
    // The snippet list open, so that Clip Code can be clicked.
    ASSERT_TRUE(clickToolboxButton("cmdCode"));
    typeInIde("^{HOME}", "+{DOWN}", 3);
    // The list shows its search box once open (and Clip Code is enabled).
    ASSERT_TRUE(zandle::testing::placeInToolbox(QStringLiteral("Search"), bound,
                                                zandle::testing::toolboxButtonDepth));
    ASSERT_TRUE(clickToolboxButton("cmdCut"));
    ASSERT_TRUE(answerBox("LO clip~")); // the name window asks; Enter is OK
    const zandle::libraries::SnippetStore store(
        std::filesystem::path(qEnvironmentVariable("ZANDLE_PROGRAM_DIR").toStdString()));
    ASSERT_TRUE(waitUntil([&] { return store.recordCount() > 0; }, bound));
    const auto record = store.read(store.recordCount());
    EXPECT_EQ(record.SnippetName.trimmed(), QStringLiteral("LO clip"));
    EXPECT_EQ(record.code().toStdString(), code.toStdString());
    hostSettles();
    EXPECT_EQ(module().toStdString(), (code + QStringLiteral("' after")).toStdString());

    // Found by typing and inserted onto the clipboard, then pasted by the
    // user at the caret, which Clip Code put at the top.
    ASSERT_TRUE(typeInSearchBox("LO c"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before the insert"));
    ASSERT_TRUE(clickToolboxButton("cmdPaste"));
    ASSERT_TRUE(waitUntil([] { return !windowsTitled(zandle::testing::zandleSays).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == code; }))
        << QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(answerBox("~"));
    typeInIde("^v");
    ASSERT_TRUE(
        waitUntil([&] { return module() == code + code + QStringLiteral("' after"); }, bound))
        << module().toStdString();
}

TEST_F(LibreOffice, TheAboutBoxSaysThatTheIdeHasNoForms)
{
    ASSERT_TRUE(clickToolboxButton("cmdAbout"));
    ASSERT_TRUE(waitUntil([] { return !windowsTitled(chooserTitle).isEmpty(); }, bound));
    ASSERT_TRUE(doubleClick(chooserTitle, QStringLiteral("About template 1")));
    ASSERT_TRUE(zandle::testing::clickControl(chooserTitle, QStringLiteral("Finish")));
    ASSERT_TRUE(waitUntil(
        [] {
            return zandle::testing::accessibleTree()
                .find(zandle::testing::zandleSays,
                      QStringLiteral(
                          "This host has no forms, so no About box can be added to its project."))
                .has_value();
        },
        bound));
    EXPECT_TRUE(answerBox("~"));
}

TEST_F(LibreOffice, ExitClosesTheToolboxAndClosingTheIdeEndsTheAddIn)
{
    ASSERT_TRUE(clickToolboxButton("cmdExit"));
    ASSERT_TRUE(waitUntil([] { return toolboxWindow().isEmpty(); }, bound));
    chooseMenuItem();
    ASSERT_TRUE(waitUntil([] { return !toolboxWindow().isEmpty(); }, bound));
    const QString ide = windowsTitled(session->client().hostWindowCaption()).value(0);
    ASSERT_FALSE(ide.isEmpty());
    zandle::testing::closeAsTheCloseBoxDoes(ide);
    EXPECT_TRUE(waitUntil([] { return toolboxWindow().isEmpty(); }, bound));
    EXPECT_TRUE(waitUntil(
        [] { return !zandle::testing::busNameHasOwner(QStringLiteral("TheZandle.Connector")); },
        bound));
    // The host stays with soffice, for the IDE opened again.
    EXPECT_EQ(session->process().state(), QProcess::Running);
}

// lohost's own soffice, on a profile of its own: the process group that
// lohost started it in (its child other than the bridge), or 0.
pid_t ownOfficeGroup(const QProcess &lohost)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(lohost.processId()));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &child : children.readAll().split(' ')) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(child)));
        if (!child.trimmed().isEmpty() && command.open(QIODevice::ReadOnly) &&
            !command.readAll().contains("lobridge.py"))
            return static_cast<pid_t>(child.trimmed().toInt());
    }
    return 0;
}

// Whether a process of the group lives (a zombie has ended): the state and
// the group are the first and third fields of its stat after its name.
bool groupLives(pid_t group)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile file(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = file.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toInt() == group && fields[0] != "Z")
            return true;
    }
    return false;
}

TEST_F(LibreOffice, ItsOwnSofficeThatStopsAnsweringEndsWithLohost)
{
    const pid_t group = ownOfficeGroup(session->process());
    ASSERT_NE(group, 0) << "no soffice of lohost's own";
    ASSERT_EQ(::kill(-group, SIGSTOP), 0);
    EXPECT_TRUE(waitUntil([] { return session->process().state() == QProcess::NotRunning; },
                          lohostSilenceBound + bound));
    EXPECT_TRUE(waitUntil(
        [] { return !zandle::testing::busNameHasOwner(QStringLiteral("TheZandle.Connector")); },
        bound));
    // Ended whole: nothing of that soffice is left.
    EXPECT_TRUE(waitUntil([&] { return !groupLives(group); }, bound));
    ::kill(-group, SIGKILL);
}

// A soffice that the user started, on a socket of its own, that lohost is
// given: the add-in follows its IDE, and a soffice that stops answering is
// a host that has gone.
class LibreOfficeOfTheUser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString missing = missingLibreOffice();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
        probe.close();
        ASSERT_TRUE(profile.isValid());
        office.setChildProcessModifier([] { ::setpgid(0, 0); });
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("-env:UserInstallation=") +
                          QUrl::fromLocalFile(profile.path()).toString(),
                      QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                      QStringLiteral("--nodefault"),
                      QStringLiteral("--accept=socket,host=localhost,port=%1;urp;").arg(port)});
        ASSERT_TRUE(office.waitForStarted(30000));
    }

    void TearDown() override
    {
        // Every process of this soffice, stopped or not.
        signalOffice(SIGKILL);
        office.waitForFinished(10000);
    }

    // A signal to soffice and all it started: a process group of its own.
    void signalOffice(int signal) const
    {
        if (office.state() != QProcess::NotRunning)
            ::kill(-static_cast<pid_t>(office.processId()), signal);
    }

    // What the user does with Tools > Macros > Edit Macros, through UNO.
    bool openIde() const
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, uno
from com.sun.star.beans import PropertyValue
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext(
    "com.sun.star.bridge.UnoUrlResolver", local)
ctx = resolver.resolve(
    "uno:socket,host=localhost,port=%s;urp;StarOffice.ComponentContext" % sys.argv[1])
smgr = ctx.ServiceManager
desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
helper = smgr.createInstanceWithContext("com.sun.star.frame.DispatchHelper", ctx)
def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p
helper.executeDispatch(desktop, ".uno:BasicIDEAppear", "", 0, (
    prop("Document", ""), prop("LibName", "Standard"), prop("Name", "Module1"),
    prop("Type", "Module")))
)"),
                                                          QString::number(port)});
        return python.waitForFinished(60000) && python.exitCode() == 0;
    }

    static bool addInLoaded(zandle::testing::HostSession &host)
    {
        return waitUntil(
            [&] {
                return zandle::testing::busNameHasOwner(QStringLiteral("TheZandle.Connector")) &&
                       host.menuCaptions().contains(QStringLiteral("The &Zandle"));
            },
            bound);
    }

    static bool addInGone()
    {
        return waitUntil(
            [] { return !zandle::testing::busNameHasOwner(QStringLiteral("TheZandle.Connector")); },
            bound);
    }

    quint16 port = 0;
    QTemporaryDir profile;
    QProcess office;
};

TEST_F(LibreOfficeOfTheUser, TheAddInFollowsTheIdeAndGoesWithASofficeThatStopsAnswering)
{
    ASSERT_TRUE(addInGone()); // the add-in of an earlier host has left
    zandle::testing::HostSession host;
    ASSERT_TRUE(host.start({QStringLiteral("TheZandle.Connector=1")},
                           {QStringLiteral("--port"), QString::number(port)}));
    ASSERT_TRUE(addInLoaded(host));

    // Closed, the IDE takes the add-in with it; soffice and lohost stay.
    const QString caption = host.client().hostWindowCaption();
    const QString ide = windowsTitled(caption).value(0);
    ASSERT_FALSE(ide.isEmpty()) << caption.toStdString();
    zandle::testing::closeAsTheCloseBoxDoes(ide);
    ASSERT_TRUE(addInGone());
    EXPECT_EQ(host.process().state(), QProcess::Running);
    EXPECT_EQ(office.state(), QProcess::Running);

    // Opened again, it has the add-in and its menu item again.
    ASSERT_TRUE(openIde());
    ASSERT_TRUE(addInLoaded(host));

    // A soffice that stops answering is a host that has gone: the add-in
    // is unloaded and lohost ends, leaving that soffice as it is.
    signalOffice(SIGSTOP);
    const auto silence = lohostSilenceBound + bound;
    EXPECT_TRUE(waitUntil([&] { return host.process().state() == QProcess::NotRunning; }, silence));
    EXPECT_TRUE(addInGone());
    EXPECT_EQ(office.state(), QProcess::Running);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
