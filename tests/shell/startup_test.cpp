// The start-up sequence, the dispatch of the toolbox's buttons and the closing of the shell's
// windows.
#include "shell/form1.h"
#include "shell/form2.h"
#include "shell/form3.h"
#include "shell/form5.h"
#include "shell/form6.h"
#include "shell/optionsfrm.h"
#include "shell/picturebutton.h"
#include "shell/shelltools.h"
#include "shell/shellui.h"
#include "shell/startup.h"

#include "core/profile.h"
#include "host/codeinsertion.h"
#include "platform/metrics.h"
#include "support/fakedesktop.h"

#include "support/modalanswer.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include "support/waitbound.h"

using namespace zandle;
using namespace zandle::shell;
using zandle::testing::ModalAnswer;

namespace {

// The test holds no pointer to the tool that makeTool builds, so the count is kept out here. It
// survives from one test to the next, and a test that reads it sets it to 0 first.
int clicks = 0;

// A tool that counts its clicks.
class CountingTool : public Tool
{
public:
    explicit CountingTool(ToolContext &) {}
    void click() override { ++clicks; }
};

int pastes = 0;

// A tool that pastes into the host and waits on it, as the text tools do.
class PastingTool : public Tool
{
public:
    explicit PastingTool(ToolContext &context) : m_context(context) {}
    void click() override
    {
        // Counted before the paste, because the paste is where the wait on the host happens. A
        // second click let through during that wait would show as 2 even though the first has not
        // returned.
        ++pastes;
        m_context.insertion().pasteIntoCodeWindow(QStringLiteral("stamp"));
    }

private:
    // Belongs to the fixture, not to the tool, and has to outlive it; cleanup() therefore drops
    // the StartUp with its tools before the context.
    ToolContext &m_context;
};

// A host window of its own for each test: the fake desktop lives as long as the test program.
QString newHostTitle()
{
    // Static, so the number goes on rising across tests: the first title begins with "Project1",
    // the next with "Project2". A title used twice would leave two windows on the shared desktop
    // that the host caption could mean.
    static int hosts = 0;
    return QStringLiteral("Project%1 - Microsoft Visual Basic [design]").arg(++hosts);
}

// The tool of a list panel, as far as the toolbox goes: the panel protocol.
template <Panel P> class PanelTool : public Tool
{
public:
    explicit PanelTool(ToolContext &context) : m_context(context) {}
    // One call serves both ways: it opens the panel, or closes it if it is the open one. The panel
    // is a template parameter because makeTool is given a type and no further arguments, so each
    // row of panelTools needs a type of its own.
    void click() override { m_context.toolbox().openOrClosePanel(P); }

private:
    ToolContext &m_context;
};

// Installed by init() for every test. The other buttons stay without a tool, which
// buttonWithoutAToolSaysItIsNotYetAvailable depends on; a row added here for one of its buttons
// would break that test.
constexpr std::array shellTools{
    ToolRow{ToolboxButton::cmdOptions, makeTool<OptionsTool>},
    ToolRow{ToolboxButton::cmdExit, makeTool<ExitTool>},
};

// Installed only by the tests that open panels through their buttons. install() adds to the rows
// already there: exitClosesTheShellsWindows installs these and still uses Options and Exit from
// shellTools.
constexpr std::array panelTools{
    ToolRow{ToolboxButton::cmdCode, makeTool<PanelTool<Panel::Snippets>>},
    ToolRow{ToolboxButton::cmdDeclares, makeTool<PanelTool<Panel::ApiList>>},
    ToolRow{ToolboxButton::cmdOntop, makeTool<PanelTool<Panel::Constants>>},
};

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for each row of a
// data-driven one, so a test starts with an empty directory and a StartUp that has not run. What a
// test installs or edits is gone with them; what lasts is the fake desktop and the two counters.
class StartUpTest : public QObject
{
    Q_OBJECT

private:
    // The file lies in the directory that init() handed to the StartUp, so the tests and the
    // program read and write the same one. m_dir is set only between init() and cleanup().
    std::filesystem::path ini() const
    {
        return std::filesystem::path(m_dir->path().toStdString()) / "ZANDLE.INI";
    }

    // Writes to the file behind the StartUp's back, as a hand edit does. The settings in memory
    // stay as they are until the next run() reads the file.
    void edit(const char *key, const char *value) const
    {
        profile::writeString(ini(), "ZANDLE", key, value);
    }

    // Sends a real left click to the button with this object name, so the whole dispatch is
    // exercised and not just the tool. A name that matches no PictureButton fails with that name
    // as its message before the pointer is used.
    static void click(Form2 *toolbox, const char *name)
    {
        auto *b = toolbox->findChild<PictureButton *>(QLatin1String(name));
        QVERIFY2(b, name);
        // A disabled widget gets no mouse clicks. With the button enabled by force, a click that
        // runs nothing was turned away by the dispatch and not by the button's state.
        b->setEnabled(true);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartUp> m_startUp;
    // Held by value, unlike its neighbours, so it is not rebuilt between tests: windows added by
    // one test are still there in the next. m_insertion refers to it and is dropped well before
    // it.
    testing::FakeDesktop m_desktop;
    std::unique_ptr<host::CodeInsertion> m_insertion;
    std::unique_ptr<ShellUi> m_ui;
    std::unique_ptr<ToolContext> m_context;

private slots:
    // The order follows the references: the StartUp needs the directory, the ShellUi needs the
    // StartUp, and the context takes the insertion, the settings, the StartUp and the ShellUi.
    // Tools can be installed only once the context exists, hence last.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_startUp = std::make_unique<StartUp>(m_dir->path());
        m_insertion = std::make_unique<host::CodeInsertion>(m_desktop, [] { return QString(); });
        m_ui = std::make_unique<ShellUi>(*m_startUp);
        m_context =
            std::make_unique<ToolContext>(*m_insertion, m_startUp->settings(), *m_startUp, *m_ui);
        m_startUp->tools().install(shellTools, *m_context);
    }

    void cleanup()
    {
        // First, because its tools hold references to the context, and the context in turn to the
        // insertion and the ShellUi. The context and the ShellUi still refer to the StartUp while
        // they are destroyed just below, so their destructors must not use it. The directory goes
        // last, when nobody is left to write into it.
        m_startUp.reset();
        m_context.reset();
        m_ui.reset();
        m_insertion.reset();
        m_dir.reset();
    }

    void firstRunCreatesTheFileAndShowsTheToolbox()
    {
        // Set up before run(), since a spy records only the signals sent after it was made.
        QSignalSpy dialogTips(m_startUp.get(), &StartUp::dialogTipsSwitched);
        m_startUp->run();

        // readKeys() gives a list and the comparison is exact, so this fixes the order of the keys
        // as well as their presence. A new key written on the first run has to be added here at
        // its place.
        const std::vector<std::string> order{"Indent",  "ZandlePosn",  "ButtonPosn",
                                             "Name",    "ToolboxTips", "DialogTips",
                                             "Comment", "Delete",      "CommonDialogReminder"};
        QCOMPARE(profile::readKeys(ini(), "ZANDLE"), order);
        const Settings &s = m_startUp->settings();
        QCOMPARE(s.Indent, qint16(4));
        QCOMPARE(s.Name, QStringLiteral("John Doe"));
        QCOMPARE(s.Comment, qint16(65));
        QCOMPARE(s.CommonDialogReminder, qint16(1));

        Form2 *toolbox = m_startUp->toolbox();
        QVERIFY(toolbox);
        QVERIFY(toolbox->isVisible());
        QCOMPARE(toolbox->windowTitle(), StartUp::toolboxCaption());
        QVERIFY(toolbox->tipsEnabled());
        QVERIFY(!toolbox->findChild<QWidget *>(QStringLiteral("cmdCut"))->isEnabled());
        QVERIFY(!toolbox->findChild<QWidget *>(QStringLiteral("cmdPaste"))->isEnabled());
        // At the lower left of the screen.
        const auto screen = platform::screenTwips(toolbox);
        // Positions are in twips and follow the screen size. On a screen 12000 wide and 9000 high
        // the left edge lies at 300 and the bottom edge at 8100, a tenth of the height above the
        // lower border.
        QCOMPARE(toolbox->windowTwips().left(), screen.width / 40);
        QCOMPARE(toolbox->windowTwips().bottom(), screen.height - screen.height / 10);

        QCOMPARE(dialogTips.count(), 1);
        QCOMPARE(dialogTips.at(0).at(0).toBool(), true);
        // The notice and the input window are made by the first run but stay hidden until
        // something needs them; the pointer and the visibility are therefore checked apart.
        QVERIFY(m_startUp->loadingNotice());
        QVERIFY(!m_startUp->loadingNotice()->isVisible());
        QVERIFY(m_startUp->textInput());
        QVERIFY(!m_startUp->textInput()->isVisible());
        QVERIFY(m_startUp->splash());
        QVERIFY(m_startUp->splash()->isVisible());
        QVERIFY(m_startUp->splash()->Timer1->isActive());
    }

    // Once the host has connected, the windows of the first click are made
    // while the add-in waits for it, and none shows nor is the file written;
    // the click then shows those very windows. The splash is made once and
    // shown again by every click, until Exit discards it with the rest.
    void windowsMadeAheadAreShownByTheFirstRun()
    {
        QSignalSpy created(m_startUp.get(), &StartUp::toolboxCreated);
        m_startUp->prepare();
        // prepare() only arranges the work: no toolbox exists when it returns. It comes once
        // events run, which the polling check on the next line lets them do.
        QVERIFY(!m_startUp->toolbox());
        QTRY_VERIFY_WITH_TIMEOUT(m_startUp->toolbox(), zandle::testing::waitBoundMs);
        // QPointers turn null when their window is deleted. Further down this tells a splash that
        // was merely hidden from one that is gone, and a plain pointer could not be tested after
        // closeWindows().
        QPointer<Form2> toolbox = m_startUp->toolbox();
        QPointer<Form3> splash = m_startUp->splash();
        QPointer<Form5> notice = m_startUp->loadingNotice();
        QPointer<Form6> input = m_startUp->textInput();
        QVERIFY(splash && notice && input);
        // The list type is spelled out because the QPointers have different types and nothing
        // could be deduced from the braces; each converts to QWidget * here.
        for (QWidget *window : std::initializer_list<QWidget *>{toolbox, splash, notice, input})
            QVERIFY(!window->isVisible());
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("ZANDLE.INI"))));
        QCOMPARE(created.count(), 1);
        // Made once, even when the host connects again.
        m_startUp->prepare();
        // Since prepare() works later, a second toolbox would not be there yet. The wait gives it
        // time to appear; without it the comparison would pass whatever prepare() had arranged.
        QTest::qWait(50);
        QCOMPARE(m_startUp->toolbox(), toolbox.data());

        m_startUp->run();
        QCOMPARE(m_startUp->toolbox(), toolbox.data());
        QCOMPARE(m_startUp->splash(), splash.data());
        QCOMPARE(m_startUp->loadingNotice(), notice.data());
        QCOMPARE(m_startUp->textInput(), input.data());
        QCOMPARE(created.count(), 1);
        QVERIFY(toolbox->isVisible());
        QVERIFY(splash->isVisible());
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("ZANDLE.INI"))));
        // One program icon, drawn once, for every window.
        QVERIFY(!toolbox->windowIcon().availableSizes().isEmpty());
        // Icons share a cache key when they are copies of one another. An icon drawn afresh for a
        // window would look the same but have another key.
        for (QWidget *window : std::initializer_list<QWidget *>{splash, notice, input})
            QCOMPARE(window->windowIcon().cacheKey(), toolbox->windowIcon().cacheKey());

        // The splash closes by its timer and comes back with the next click.
        splash->Timer1->start(1);
        QTRY_VERIFY_WITH_TIMEOUT(!splash->isVisible(), zandle::testing::waitBoundMs);
        // The splash is hidden but not deleted; the next run() is to show this same window.
        QVERIFY(splash);
        m_startUp->run();
        QCOMPARE(m_startUp->splash(), splash.data());
        QVERIFY(splash->isVisible());
        // The timer has to run again as well, or the splash shown by the second click would stay
        // up.
        QVERIFY(splash->Timer1->isActive());

        m_startUp->closeWindows();
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), zandle::testing::waitBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(toolbox.isNull(), zandle::testing::waitBoundMs);
    }

    // Each menu click reads the file again, so hand edits take effect; the
    // list flags stay, InspectorOn is cleared.
    void nextRunRereadsTheFile()
    {
        m_startUp->run();
        QPointer<Form2> toolbox = m_startUp->toolbox();
        QPointer<Form6> input = m_startUp->textInput();
        // Lower case on purpose, and the toolbox has to move to the right. The values below try
        // other forms: " 6 " with blanks around it reads as 6, "2" turns the dialog tips off just
        // as "0" does the toolbox tips, and "wide", which is no number, leaves Comment at 65 as
        // after the first run.
        edit("ZandlePosn", "right");
        edit("ToolboxTips", "0");
        edit("DialogTips", "2");
        edit("Indent", " 6 ");
        edit("Comment", "wide");
        m_startUp->panelFlags().ConstantsOpen = true;
        m_startUp->panelFlags().InspectorOn = true;
        // Made after the first run, so the count of 1 below stands for the second run alone.
        QSignalSpy dialogTips(m_startUp.get(), &StartUp::dialogTipsSwitched);

        m_startUp->run();
        QCOMPARE(m_startUp->toolbox(), toolbox.data());
        QCOMPARE(m_startUp->textInput(), input.data());
        const auto screen = platform::screenTwips(toolbox);
        // The mirror of the left position: on a screen 12000 twips wide the right edge lies at
        // 11700.
        QCOMPARE(toolbox->windowTwips().right(), screen.width - screen.width / 40);
        QVERIFY(!toolbox->tipsEnabled());
        QCOMPARE(dialogTips.count(), 1);
        QCOMPARE(dialogTips.at(0).at(0).toBool(), false);
        QCOMPARE(m_startUp->settings().Indent, qint16(6));
        QCOMPARE(m_startUp->settings().Comment, qint16(65));
        QVERIFY(m_startUp->panelFlags().ConstantsOpen);
        QVERIFY(!m_startUp->panelFlags().InspectorOn);
    }

    void fileWithoutAKeyIsNotCompleted()
    {
        {
            // The inner block closes the stream, which puts the text on disk before run() reads
            // it. Binary mode keeps the line ends as written here on every platform.
            std::ofstream out(ini(), std::ios::binary);
            out << "[ZANDLE]\r\nIndent=2\r\n";
        }
        m_startUp->run();
        QCOMPARE(profile::readKeys(ini(), "ZANDLE"), std::vector<std::string>{"Indent"});
        QCOMPARE(m_startUp->settings().Indent, qint16(2));
        // A key absent from an existing file reads as 0, while a file made by the first run holds
        // 1. The defaults belong to the creation of the file, not to its reading.
        QCOMPARE(m_startUp->settings().CommonDialogReminder, qint16(0));
        // ZandlePosn reads empty, which is not "Left".
        const auto screen = platform::screenTwips(m_startUp->toolbox());
        QCOMPARE(m_startUp->toolbox()->windowTwips().right(), screen.width - screen.width / 40);
    }

    // A button with no tool, panel buttons included, says so and changes
    // nothing.
    void buttonWithoutAToolSaysItIsNotYetAvailable_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addRow("date_stamp") << "cmdTime"
                                    << "Date Zandle is not yet available.";
        QTest::addRow("snippets_panel") << "cmdCode"
                                        << "Code Zandle is not yet available.";
        QTest::addRow("api_panel") << "cmdDeclares"
                                   << "32-bit API Zandle is not yet available.";
        QTest::addRow("constants_panel") << "cmdOntop"
                                         << "Constants Zandle is not yet available.";
        QTest::addRow("types_panel") << "cmdTips"
                                     << "Data Structures Zandle is not yet available.";
        QTest::addRow("inspector_panel") << "cmdShow"
                                         << "Window Zandle is not yet available.";
    }

    void buttonWithoutAToolSaysItIsNotYetAvailable()
    {
        QFETCH(QString, button);
        QFETCH(QString, text);
        m_startUp->run();
        Form2 *toolbox = m_startUp->toolbox();
        // Taken before the click and compared at the end, so that a toolbox that had resized
        // itself for a panel would be noticed even with its flags clear.
        const QRectF compact = toolbox->windowTwips();
        // Has to exist before the click: the message box runs its own event loop inside click(),
        // and nothing after that line is reached until somebody has answered it.
        ModalAnswer answer(QMessageBox::Ok);
        click(toolbox, button.toLatin1().constData());
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("The Zandle says..."));
        QCOMPARE(answer.text(), text);
        QCOMPARE(answer.icon(), QMessageBox::Information);
        const PanelFlags &flags = m_startUp->panelFlags();
        QVERIFY(!flags.SnippetsOpen && !flags.ApiListOpen && !flags.ConstantsOpen &&
                !flags.TypesOpen && !flags.InspectorOn);
        QCOMPARE(toolbox->windowTwips(), compact);
    }

    void installedToolRunsAtEachClick()
    {
        clicks = 0;
        // Adds to the rows that init() installed; Options and Exit keep their tools.
        m_startUp->tools().install(
            std::array{ToolRow{ToolboxButton::cmdXOR, makeTool<CountingTool>}}, *m_context);
        m_startUp->run();
        click(m_startUp->toolbox(), "cmdXOR");
        click(m_startUp->toolbox(), "cmdXOR");
        QCOMPARE(clicks, 2);
    }

    // A tool waits on the host with events running: its own button clicked
    // again meanwhile runs nothing, and another tool's button only gives the
    // focus back to the running tool's button, as a busy panel does.
    void aClickWhileAToolWaitsOnTheHostRunsNothing()
    {
        clicks = 0;
        pastes = 0;
        m_startUp->tools().install(
            std::array{ToolRow{ToolboxButton::cmdTime, makeTool<PastingTool>},
                       ToolRow{ToolboxButton::cmdXOR, makeTool<CountingTool>}},
            *m_context);
        m_startUp->run();
        const QString hostTitle = newHostTitle();
        // The window gets the same title that setHostCaption() is given next; that title is how
        // the paste finds its target on the desktop.
        const auto host = m_desktop.add({.title = hostTitle, .text = {}, .selection = {}});
        m_insertion->setHostCaption(hostTitle);
        Form2 *toolbox = m_startUp->toolbox();
        QWidget *focusMeanwhile = nullptr;
        // Runs inside the paste, so the two clicks in it arrive while the outer click on cmdTime
        // is still on the stack. It holds references to locals, while m_desktop outlives the test,
        // so it may run no later than this test.
        m_desktop.whileWaiting = [&] {
            click(toolbox, "cmdTime");
            click(toolbox, "cmdXOR");
            // Read during the wait, because the focus may have moved again by the time the tool
            // has returned.
            focusMeanwhile = toolbox->focusWidget();
        };
        click(toolbox, "cmdTime");
        // 1 is the outer click; the nested one on the same button would have made it 2. The text
        // holds "stamp" once for the same reason.
        QCOMPARE(pastes, 1);
        QCOMPARE(clicks, 0);
        QCOMPARE(m_desktop.window(host).text, QStringLiteral("stamp"));
        QCOMPARE(focusMeanwhile, toolbox->cmdTime);
        QVERIFY(!m_startUp->tools().running());
        // Once it has returned, every button answers again.
        click(toolbox, "cmdXOR");
        QCOMPARE(clicks, 1);
    }

    // The host disconnecting (or the toolbox's close box) while a tool
    // waits: the toolbox goes out of sight at once and is deleted once the
    // tool has returned; the menu item then opens a new one.
    void closingTheWindowsWhileAToolWaitsDeletesTheToolboxAfterIt_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::addRow("disconnection") << false;
        QTest::addRow("close_box") << true;
    }

    void closingTheWindowsWhileAToolWaitsDeletesTheToolboxAfterIt()
    {
        QFETCH(bool, closeBox);
        pastes = 0;
        m_startUp->tools().install(
            std::array{ToolRow{ToolboxButton::cmdTime, makeTool<PastingTool>}}, *m_context);
        m_startUp->run();
        const QString hostTitle = newHostTitle();
        const auto host = m_desktop.add({.title = hostTitle, .text = {}, .selection = {}});
        m_insertion->setHostCaption(hostTitle);
        QPointer<Form2> toolbox = m_startUp->toolbox();
        bool hiddenButAlive = false;
        m_desktop.whileWaiting = [&] {
            if (closeBox)
                toolbox->close();
            else
                m_startUp->closeWindows();
            // Forces deletions that are already posted to happen now, inside the running tool. A
            // toolbox given to deleteLater() too early would be gone after this line and leave the
            // flag below false.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The QPointer is tested first, so a deleted toolbox gives false and isHidden() is
            // never called on it.
            hiddenButAlive = toolbox && toolbox->isHidden();
        };
        click(toolbox, "cmdTime");
        QVERIFY(hiddenButAlive);
        // The paste went through to the end although its toolbox was closed halfway.
        QCOMPARE(m_desktop.window(host).text, QStringLiteral("stamp"));
        // The tool has returned, so by now the deletion must have been posted; the same call that
        // spared the toolbox before has to delete it here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!toolbox);
        m_startUp->run();
        QVERIFY(m_startUp->toolbox() && m_startUp->toolbox()->isVisible());
    }

    // What a tool asks of the toolbox reaches the toolbox window that is open.
    void toolboxActionsReachTheOpenToolbox()
    {
        // Before run() there is no toolbox, and the answer is a null list.
        QVERIFY(!m_startUp->panelList(Panel::Snippets));
        m_startUp->disableClipButtons(); // no toolbox: nothing happens
        m_startUp->run();
        Form2 *toolbox = m_startUp->toolbox();
        QCOMPARE(m_startUp->panelList(Panel::Types), toolbox->List4);
        QCOMPARE(m_startUp->inspectorLabel(18), toolbox->label(18));
        m_startUp->openOrClosePanel(Panel::Snippets);
        QVERIFY(m_startUp->panelFlags().SnippetsOpen);
        // Opening a panel enables the clip buttons. This is also what gives the last check its
        // meaning, as they start out disabled.
        QVERIFY(toolbox->cmdCut->isEnabled());
        m_startUp->disableClipButtons();
        QVERIFY(!toolbox->cmdCut->isEnabled() && !toolbox->cmdPaste->isEnabled());
    }

    // The text input window asked through the tools' windows: its caption,
    // its question and its answer.
    void askTextRunsTheInputWindowAndGivesItsAnswer()
    {
        m_startUp->run();
        Form6 *input = m_startUp->textInput();
        // Queued beforehand because askText() does not return until the window is answered. With
        // the input window as context, the call is dropped if that window is destroyed first.
        QTimer::singleShot(0, input, [input] {
            // The timer can fire before the window is up, so wait for it; keys typed earlier would
            // not count as the user's answer.
            QTRY_VERIFY_WITH_TIMEOUT(input->isVisible(), zandle::testing::waitBoundMs);
            QTest::keyClicks(input->Text1, QStringLiteral("Snippet one"));
            input->Command2->click();
        });
        QCOMPARE(m_ui->askText(QStringLiteral("Name"), QStringLiteral("What is it called?")),
                 QStringLiteral("Snippet one"));
        QCOMPARE(input->windowTitle(), QStringLiteral("Name"));
        QCOMPARE(input->Label1->text(), QStringLiteral("What is it called?"));
        QCOMPARE(m_startUp->inputResult(), QStringLiteral("Snippet one"));
    }

    void helpRequestsReachTheProgram()
    {
        m_startUp->run();
        QSignalSpy help(m_startUp.get(), &StartUp::helpRequested);
        // Sent directly, since the click() helper uses the left button. On the right button Exit
        // only asks for help, which is why the toolbox must still be visible at the end.
        QTest::mouseClick(m_startUp->toolbox()->findChild<QWidget *>(QStringLiteral("cmdExit")),
                          Qt::RightButton);
        QCOMPARE(help.count(), 1);
        QCOMPARE(help.at(0).at(0).toInt(), 180);
        QVERIFY(m_startUp->toolbox()->isVisible());
    }

    void optionsOpenOnceAndDisableTheClipButtons()
    {
        m_startUp->run();
        Form2 *toolbox = m_startUp->toolbox();
        // Enabled by hand, because the button starts out disabled and the check after the click
        // would otherwise pass with Options doing nothing.
        toolbox->findChild<QWidget *>(QStringLiteral("cmdPaste"))->setEnabled(true);
        click(toolbox, "cmdOptions");
        QPointer<OptionsFrm> options = m_startUp->options();
        QVERIFY(options);
        QVERIFY(options->isVisible());
        QVERIFY(!toolbox->findChild<QWidget *>(QStringLiteral("cmdPaste"))->isEnabled());
        click(toolbox, "cmdOptions");
        QCOMPARE(m_startUp->options(), options.data());
        const auto windows = QApplication::topLevelWidgets();
        // Counts the program's top-level windows, hidden ones included. A second options window
        // that the StartUp did not keep track of would escape the comparison above but not this.
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget *w) { return qobject_cast<OptionsFrm *>(w) != nullptr; }),
                 1);
    }

    void exitClosesTheShellsWindows()
    {
        m_startUp->tools().install(panelTools, *m_context);
        m_startUp->run();
        QPointer<Form2> toolbox = m_startUp->toolbox();
        click(toolbox, "cmdOptions");
        QPointer<OptionsFrm> options = m_startUp->options();
        QPointer<Form5> notice = m_startUp->loadingNotice();
        QPointer<Form6> input = m_startUp->textInput();
        click(toolbox, "cmdCode");
        QVERIFY(m_startUp->panelFlags().SnippetsOpen);
        QSignalSpy closing(m_startUp.get(), &StartUp::windowsClosing);

        click(toolbox, "cmdExit");
        // One signal for the whole closing, although several windows go.
        QCOMPARE(closing.count(), 1);
        // Polled, because the click came from a button of the toolbox itself and the windows are
        // deleted only as events run.
        QTRY_VERIFY_WITH_TIMEOUT(toolbox.isNull(), zandle::testing::waitBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(options.isNull(), zandle::testing::waitBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(notice.isNull(), zandle::testing::waitBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(input.isNull(), zandle::testing::waitBoundMs);
        QVERIFY(!m_startUp->panelFlags().SnippetsOpen);

        // The menu item opens the toolbox again, compact and with no panel.
        m_startUp->run();
        Form2 *again = m_startUp->toolbox();
        QVERIFY(again);
        QVERIFY(again->isVisible());
        // Had SnippetsOpen been left set, this click would be taken as closing the panel, and the
        // flag would end up false.
        click(again, "cmdCode");
        QVERIFY(m_startUp->panelFlags().SnippetsOpen);
    }

    // Closed with its close box while a panel is open, the toolbox leaves no
    // flag behind: the reopened toolbox's panel buttons open their panels.
    void closeBoxWithAPanelOpenLeavesNoFlag()
    {
        m_startUp->tools().install(panelTools, *m_context);
        m_startUp->run();
        QPointer<Form2> toolbox = m_startUp->toolbox();
        click(toolbox, "cmdOntop");
        QVERIFY(m_startUp->panelFlags().ConstantsOpen);
        // The close box and not Exit: no tool runs here, so clearing the flag has to come from the
        // closing of the window itself.
        toolbox->close();
        QTRY_VERIFY_WITH_TIMEOUT(toolbox.isNull(), zandle::testing::waitBoundMs);
        QVERIFY(!m_startUp->panelFlags().ConstantsOpen);

        m_startUp->run();
        // Another panel's button than before. With ConstantsOpen still set, the new toolbox would
        // think itself busy with Constants and not open this one.
        click(m_startUp->toolbox(), "cmdDeclares");
        QVERIFY(m_startUp->panelFlags().ApiListOpen);
        QVERIFY(m_startUp->toolbox()->findChild<QWidget *>(QStringLiteral("List2"))->isVisible());
    }

    // Each new toolbox window is announced, so that the program can connect
    // to its panels; a run while it is open makes none.
    void eachNewToolboxIsAnnounced()
    {
        QSignalSpy created(m_startUp.get(), &StartUp::toolboxCreated);
        m_startUp->run();
        m_startUp->run();
        QCOMPARE(created.count(), 1);
        QCOMPARE(created.at(0).at(0).value<Form2 *>(), m_startUp->toolbox());
        click(m_startUp->toolbox(), "cmdExit");
        // Follows the click on Exit at once, with no wait for the old window to be deleted. A new
        // toolbox must be made all the same and announced, which brings the count to 2.
        m_startUp->run();
        QCOMPARE(created.count(), 2);
    }

    void rerunWhileShrunkBringsTheToolboxBack()
    {
        m_startUp->run();
        Form2 *toolbox = m_startUp->toolbox();
        // Shrinking hides the toolbox and puts the small window in its place; run() has to undo
        // both halves, so both are checked.
        click(toolbox, "cmdShrink");
        QVERIFY(!toolbox->isVisible());
        m_startUp->run();
        QVERIFY(toolbox->isVisible());
        QVERIFY(!toolbox->shrunkToolbox()->isVisible());
    }
};

// Makes the QApplication and a single StartUpTest for all the tests, which is why m_desktop is
// shared by them. The include after it is needed because a class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(StartUpTest)
#include "startup_test.moc"
