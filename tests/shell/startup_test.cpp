// The start-up sequence, the dispatch of the toolbox's buttons and the closing of the shell's
// windows.
#include "shell/form1.h"
#include "shell/form2.h"
#include "shell/form3.h"
#include "shell/form5.h"
#include "shell/form6.h"
#include "shell/optionsfrm.h"
#include "shell/picturebutton.h"
#include "shell/startup.h"

#include "core/profile.h"
#include "platform/metrics.h"

#include "modalanswer.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace zandle;
using namespace zandle::shell;
using zandle::testing::ModalAnswer;

class StartUpTest : public QObject
{
    Q_OBJECT

private:
    std::filesystem::path ini() const
    {
        return std::filesystem::path(m_dir->path().toStdString()) / "ZANDLE.INI";
    }

    void edit(const char *key, const char *value) const
    {
        profile::writeString(ini(), "ZANDLE", key, value);
    }

    static void click(Form2 *toolbox, const char *name)
    {
        auto *b = toolbox->findChild<PictureButton *>(QLatin1String(name));
        QVERIFY2(b, name);
        b->setEnabled(true);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartUp> m_startUp;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_startUp = std::make_unique<StartUp>(m_dir->path());
    }

    void cleanup()
    {
        m_startUp.reset();
        m_dir.reset();
    }

    void firstRunCreatesTheFileAndShowsTheToolbox()
    {
        QSignalSpy dialogTips(m_startUp.get(), &StartUp::dialogTipsSwitched);
        m_startUp->run();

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
        QCOMPARE(toolbox->windowTwips().left(), screen.width / 40);
        QCOMPARE(toolbox->windowTwips().bottom(), screen.height - screen.height / 10);

        QCOMPARE(dialogTips.count(), 1);
        QCOMPARE(dialogTips.at(0).at(0).toBool(), true);
        QVERIFY(m_startUp->loadingNotice());
        QVERIFY(!m_startUp->loadingNotice()->isVisible());
        QVERIFY(m_startUp->textInput());
        QVERIFY(!m_startUp->textInput()->isVisible());
        QVERIFY(m_startUp->splash());
        QVERIFY(m_startUp->splash()->isVisible());
        QVERIFY(m_startUp->splash()->Timer1->isActive());
    }

    // Each menu click reads the file again, so hand edits take effect; the
    // list flags stay, InspectorOn is cleared.
    void nextRunRereadsTheFile()
    {
        m_startUp->run();
        QPointer<Form2> toolbox = m_startUp->toolbox();
        QPointer<Form6> input = m_startUp->textInput();
        edit("ZandlePosn", "right");
        edit("ToolboxTips", "0");
        edit("DialogTips", "2");
        edit("Indent", " 6 ");
        edit("Comment", "wide");
        m_startUp->panelFlags().ConstantsOpen = true;
        m_startUp->panelFlags().InspectorOn = true;
        QSignalSpy dialogTips(m_startUp.get(), &StartUp::dialogTipsSwitched);

        m_startUp->run();
        QCOMPARE(m_startUp->toolbox(), toolbox.data());
        QCOMPARE(m_startUp->textInput(), input.data());
        const auto screen = platform::screenTwips(toolbox);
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
            std::ofstream out(ini(), std::ios::binary);
            out << "[ZANDLE]\r\nIndent=2\r\n";
        }
        m_startUp->run();
        QCOMPARE(profile::readKeys(ini(), "ZANDLE"), std::vector<std::string>{"Indent"});
        QCOMPARE(m_startUp->settings().Indent, qint16(2));
        QCOMPARE(m_startUp->settings().CommonDialogReminder, qint16(0));
        // ZandlePosn reads empty, which is not "Left".
        const auto screen = platform::screenTwips(m_startUp->toolbox());
        QCOMPARE(m_startUp->toolbox()->windowTwips().right(), screen.width - screen.width / 40);
    }

    void unwiredToolSaysItIsNotYetAvailable()
    {
        m_startUp->run();
        ModalAnswer answer(QMessageBox::Ok);
        click(m_startUp->toolbox(), "cmdTime");
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("The Zandle says..."));
        QCOMPARE(answer.text(), QStringLiteral("Date Zandle is not yet available."));
    }

    void wiredToolRunsAndLaterWiringReplacesIt()
    {
        int first = 0;
        int second = 0;
        m_startUp->tools().wire(QStringLiteral("cmdTime"), [&] { ++first; });
        m_startUp->run();
        click(m_startUp->toolbox(), "cmdTime");
        m_startUp->tools().wire(QStringLiteral("cmdTime"), [&] { ++second; });
        click(m_startUp->toolbox(), "cmdTime");
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
    }

    void helpRequestsReachTheProgram()
    {
        m_startUp->run();
        QSignalSpy help(m_startUp.get(), &StartUp::helpRequested);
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
        toolbox->findChild<QWidget *>(QStringLiteral("cmdPaste"))->setEnabled(true);
        click(toolbox, "cmdOptions");
        QPointer<OptionsFrm> options = m_startUp->options();
        QVERIFY(options);
        QVERIFY(options->isVisible());
        QVERIFY(!toolbox->findChild<QWidget *>(QStringLiteral("cmdPaste"))->isEnabled());
        click(toolbox, "cmdOptions");
        QCOMPARE(m_startUp->options(), options.data());
        const auto windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget *w) { return qobject_cast<OptionsFrm *>(w) != nullptr; }),
                 1);
    }

    void exitClosesTheShellsWindows()
    {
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
        QCOMPARE(closing.count(), 1);
        QTRY_VERIFY(toolbox.isNull());
        QTRY_VERIFY(options.isNull());
        QTRY_VERIFY(notice.isNull());
        QTRY_VERIFY(input.isNull());
        QVERIFY(!m_startUp->panelFlags().SnippetsOpen);

        // The menu item opens the toolbox again, compact and with no panel.
        m_startUp->run();
        Form2 *again = m_startUp->toolbox();
        QVERIFY(again);
        QVERIFY(again->isVisible());
        click(again, "cmdCode");
        QVERIFY(m_startUp->panelFlags().SnippetsOpen);
    }

    // Closed with its close box while a panel is open, the toolbox leaves no
    // flag behind: the reopened toolbox's panel buttons open their panels.
    void closeBoxWithAPanelOpenLeavesNoFlag()
    {
        m_startUp->run();
        QPointer<Form2> toolbox = m_startUp->toolbox();
        click(toolbox, "cmdOntop");
        QVERIFY(m_startUp->panelFlags().ConstantsOpen);
        toolbox->close();
        QTRY_VERIFY(toolbox.isNull());
        QVERIFY(!m_startUp->panelFlags().ConstantsOpen);

        m_startUp->run();
        click(m_startUp->toolbox(), "cmdDeclares");
        QVERIFY(m_startUp->panelFlags().ApiListOpen);
        QVERIFY(m_startUp->toolbox()->findChild<QWidget *>(QStringLiteral("List2"))->isVisible());
    }

    void rerunWhileShrunkBringsTheToolboxBack()
    {
        m_startUp->run();
        Form2 *toolbox = m_startUp->toolbox();
        click(toolbox, "cmdShrink");
        QVERIFY(!toolbox->isVisible());
        m_startUp->run();
        QVERIFY(toolbox->isVisible());
        QVERIFY(!toolbox->shrunkToolbox()->isVisible());
    }
};

QTEST_MAIN(StartUpTest)
#include "startup_test.moc"
