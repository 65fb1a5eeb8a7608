// The Help window: its modes, its Change handlers, its checks, Finish, the help preview, Browse,
// tooltips and right-click help.
#include "dialogchain_fixture.h"

#include "generators/dialogs/chain/help_lines.h"
#include "platform/helpviewer.h"
#include "shell/tips.h"

#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using namespace zandle;
using namespace zandle::generators::dialogs;
using zandle::testing::ChainFixture;
using zandle::testing::goldenLines;

// Qt Test runs each private slot as a test of its own, with init() before it and cleanup() after
// it. A slot whose name ends in _data supplies the rows for the slot named without that ending.
// State therefore passes between tests only through things outside the fixture, such as the help
// viewer.
class HelpFrmWindow : public QObject
{
    Q_OBJECT

private:
    // Owns the chain, the fake desktop and the scripted answers. init() builds it anew, so
    // recorded boxes, reports and settings start fresh for each row as well as for each test.
    std::unique_ptr<ChainFixture> f;
    // Not owned: it is what f->start() returned. Once Back or a successful Finish has closed the
    // window, the tests ask the chain for its window instead of using this pointer.
    HelpFrm *help = nullptr;

    // The command number is also the index into commandOptions, and nothing checks its range.
    // click() is used rather than setChecked() so that the option's click handling runs as it
    // would for a user.
    void select(int command) { help->commandOptions[static_cast<std::size_t>(command)]->click(); }

private slots:
    void init()
    {
        f = std::make_unique<ChainFixture>();
        help = f->start();
        // A failure here makes Qt Test skip the test body, so the tests can use help without
        // checking it again.
        QVERIFY(help);
    }
    void cleanup()
    {
        // The viewer is reached through static functions and so is not tied to the fixture. Left
        // open, it would make later tests fail where they expect instance() to be null.
        platform::HelpViewer::closeHelp();
        f.reset();
    }

    void startsInModeNoPlacedRaisedAboveTheCentre()
    {
        QCOMPARE(help->windowTitle(), QStringLiteral("Show Help?"));
        QVERIFY(help->Option2->isChecked());
        QVERIFY(!help->Option1->isChecked());
        QVERIFY(help->Option4->isChecked());
        QVERIFY(help->Frame7->isHidden());
        QVERIFY(help->txtControlName->isHidden());
        QCOMPARE(help->txtControlName->text(), QStringLiteral("CommonDialog1"));
        QVERIFY(!help->cmdFinish->isEnabled());
        QCOMPARE(help->cmdNext->text(), QStringLiteral("Next"));
        // No command is chosen at the start, and the test of a preview without a command depends
        // on that.
        for (QRadioButton *option : help->commandOptions)
            QVERIFY(!option->isChecked());
        QCOMPARE(help->commandOptions[5]->text(), QStringLiteral("cdlHelpOnHelp"));
        // Centred across; above the vertical centre.
        const QRect screen = help->screen()->geometry();
        // Both rectangles include the whole screen and the whole window frame. The 8 pixels leave
        // room for rounding and for the frame.
        QVERIFY(qAbs(help->frameGeometry().center().x() - screen.center().x()) <= 8);
        QVERIFY(help->frameGeometry().center().y() < screen.center().y());
    }

    void yesShowsTheControlNameAndTurnsNextIntoShowAndNoTurnsItBack()
    {
        help->Option1->click();
        QVERIFY(help->Frame7->isVisible());
        QVERIFY(help->txtControlName->isVisible());
        QVERIFY(help->cmdFinish->isEnabled());
        QCOMPARE(help->cmdNext->text(), QStringLiteral("Show"));
        help->Option2->click();
        // isHidden() looks at the widget's own state, while isVisible() also needs its parents to
        // be shown. Each is the stricter choice for what it checks here.
        QVERIFY(help->Frame7->isHidden());
        QVERIFY(help->txtControlName->isHidden());
        QVERIFY(!help->cmdFinish->isEnabled());
        // One button serves both modes: it stays enabled and only its caption changes, whereas
        // cmdFinish is usable only after Option1.
        QVERIFY(help->cmdNext->isEnabled());
        QCOMPARE(help->cmdNext->text(), QStringLiteral("Next"));
    }

    void typingSelectsTheCommandAndEmptyingChangesNothing()
    {
        // keyClicks() sends real key events, so the text's change handling runs for each
        // character. A single "k" is enough to select the key command, and a "3" in the other
        // field then moves the selection to the context command.
        QTest::keyClicks(help->txtKey, QStringLiteral("k"));
        QVERIFY(help->commandOptions[helpKeyCommand]->isChecked());
        QTest::keyClicks(help->txtContext, QStringLiteral("3"));
        QVERIFY(help->commandOptions[helpContextCommand]->isChecked());
        // The key command is selected again first, so that a handler reacting to the emptied
        // context would show up as a changed selection.
        select(helpKeyCommand);
        help->txtContext->clear();
        QVERIFY(help->commandOptions[helpKeyCommand]->isChecked());
    }

    void theFourChecksRefuseNextShowAndFinish_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("command"); // chosen after the typing
        QTest::addColumn<QString>("message");
        QTest::addRow("context_command_without_context")
            << QString() << QString() << helpContextCommand
            << QStringLiteral("You must specify a Context ID");
        QTest::addRow("key_command_without_key") << QString() << QString() << helpKeyCommand
                                                 << QStringLiteral("You must specify a Help Key");
        // Filling in the context would by itself select its matching command, so command 3 is
        // clicked afterwards to create the mismatch. The next row does the same for the key with
        // command 8.
        QTest::addRow("context_with_the_popup_command")
            << QStringLiteral("12") << QString() << 3
            << QStringLiteral("You must check the Context flag");
        QTest::addRow("key_with_the_partial_key_command")
            << QString() << QStringLiteral("find") << 8
            << QStringLiteral("You must check the HelpKey flag");
    }
    // Runs the same bad input through three routes: Next in the starting mode, then Show and
    // Finish after Option1. None of them may act on it, and each must give the same message.
    void theFourChecksRefuseNextShowAndFinish()
    {
        QFETCH(QString, context);
        QFETCH(QString, key);
        QFETCH(int, command);
        QFETCH(QString, message);
        help->txtContext->setText(context);
        help->txtKey->setText(key);
        select(command);
        // Taken after the option is clicked and before any button, so the comparison below shows
        // that a refusal stores no choice in the chain.
        const HelpCommandChoice before = f->chain->helpCommandChoice();
        help->cmdNext->click(); // Next
        help->Option1->click();
        help->cmdNext->click(); // Show
        help->cmdFinish->click();
        // The reminder is already box 0 when the first refusal arrives, which is why the loop
        // starts at 1.
        QCOMPARE(f->ui.boxes.size(), 4u); // the reminder and three refusals
        for (std::size_t i = 1; i < 4; ++i) {
            QCOMPARE(f->ui.boxes[i].prompt, message);
            QCOMPARE(f->ui.boxes[i].style, 64); // information icon, OK
            QCOMPARE(f->ui.boxes[i].title, QStringLiteral("The Zandle says..."));
        }
        QVERIFY(help->isVisible());
        QCOMPARE(help->txtContext->text(), context);
        QCOMPARE(help->txtKey->text(), key);
        // From here on the checks look for traces of a refused action: no lines kept for the
        // chain, no chooser opened, no keys sent and no help viewer started.
        QVERIFY(f->chain->PendingHelpLines().isEmpty());
        QCOMPARE(f->chain->helpCommandChoice(), before);
        QVERIFY(!f->chain->which());
        QVERIFY(f->desktop.sent().empty());
        QVERIFY(!platform::HelpViewer::instance());
    }

    void finishPastesTheStandAloneCallAndClosesOnlyTheHelpWindow()
    {
        help->Option1->click();
        help->Option3->click(); // CancelError "Yes"
        // Typing the context also selects its command, so no option has to be clicked for the
        // checks to pass.
        QTest::keyClicks(help->txtContext, QStringLiteral("25"));
        help->txtHelpFile->setText(QStringLiteral("c:\\app.hlp"));
        // A marker for the chain's own lines. Finish must neither add them to the pasted call nor
        // clear them, so the marker has to be there unchanged at the end.
        f->chain->setPendingHelpLines(QStringLiteral("untouched\r\n"));
        help->cmdFinish->click();
        QCOMPARE(f->pasted(), goldenLines("finish_worked_example.txt"));
        QCOMPARE(f->desktop.sent().size(), 1u);
        QCOMPARE(f->desktop.sent()[0].events, keys::parse("%(EP)"));
        // The chain no longer has a Help window, so help must not be used after this point.
        QVERIFY(!f->chain->helpFrm());
        QCOMPARE(f->chain->PendingHelpLines(), QStringLiteral("untouched\r\n"));
    }

    void finishWithoutTheHostWindowIsReportedAndKeepsTheWindow()
    {
        help->Option1->click();
        // With the host unmapped there is nowhere to paste. The scripted Abort answers the error
        // report that follows and ends the handler without a retry.
        f->desktop.window(f->host).mapped = false;
        f->ui.reportAnswers = {ReportAnswer::Abort};
        help->cmdFinish->click();
        QCOMPARE(f->ui.reports.size(), 1u);
        QCOMPARE(f->ui.reports[0].number, err::invalidProcedureCall);
        QCOMPARE(f->ui.reports[0].placeText,
                 QStringLiteral(" ocurred in the HelpFrm cmdFinish module"));
        // This window treats a missing host as an error with a report, not as a notice, and stays
        // open so that the entries are kept.
        QVERIFY(f->ui.notices.empty());
        QCOMPARE(f->chain->helpFrm(), help);
    }

    void thePreviewWithoutACommandSaysSoAndOpensNoHelp()
    {
        help->Option1->click();
        // Both help fields are empty, so none of the four checks applies and the click gets as far
        // as the preview's own test for a command. Box 0 is again the reminder.
        help->cmdNext->click();
        QCOMPARE(f->ui.boxes.size(), 2u);
        QCOMPARE(f->ui.boxes[1].prompt,
                 QStringLiteral("You must select a HelpCommand to preview help"));
        QCOMPARE(f->ui.boxes[1].style, 64);
        QVERIFY(!platform::HelpViewer::instance());
    }

    void thePreviewOpensTheHelpViewerAtTheContextAndKeepsTheChainsState()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("app.hlp"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("ZANDLE-HELP 1\n@topic 25 Twenty-five\nThe topic.\n");
        // Closing flushes the text to disk; the viewer opens the file by name and would otherwise
        // find it empty.
        out.close();
        help->Option1->click();
        QTest::keyClicks(help->txtContext, QStringLiteral("25"));
        help->txtHelpFile->setText(file);
        help->cmdNext->click();
        QVERIFY(f->ui.reports.empty());
        platform::HelpViewer *viewer = platform::HelpViewer::instance();
        QVERIFY(viewer);
        QCOMPARE(viewer->helpFile(), file);
        QCOMPARE(viewer->currentContext(), 25);
        // Typing 25 selected the context command, whose number is 1, and CancelError is false
        // because Option3 was not clicked. These values are set on the window's own CommonDialog1.
        QCOMPARE(help->CommonDialog1.property(QStringLiteral("HelpCommand")).toInt(), 1);
        QCOMPARE(help->CommonDialog1.property(QStringLiteral("CancelError")).toBool(), false);
        QVERIFY(f->chain->PendingHelpLines().isEmpty());
        // The preview must not count as a decision: the chain's choice still equals a
        // default-constructed one.
        QCOMPARE(f->chain->helpCommandChoice(), HelpCommandChoice{});
        QVERIFY(help->isVisible());
    }

    void aContextThatIsNoNumberFailsThePreviewInItsReport()
    {
        help->Option1->click();
        // "abc" is not empty and selects the context command, so the four checks let it through.
        // It fails only when the preview needs a number, and so ends in an error report instead of
        // a message box.
        QTest::keyClicks(help->txtContext, QStringLiteral("abc"));
        f->ui.reportAnswers = {ReportAnswer::Abort};
        help->cmdNext->click();
        QCOMPARE(f->ui.reports.size(), 1u);
        QCOMPARE(f->ui.reports[0].number, err::invalidPropertyValue);
        QCOMPARE(f->ui.reports[0].placeText,
                 QStringLiteral(" ocurred in the HelpFrm cmdNext module"));
    }

    void aCancelledBrowseKeepsTheTypedFile()
    {
        help->txtHelpFile->setText(QStringLiteral("/typed/by/hand.hlp"));
        QString title;
        QTimer poll;
        // The chooser is modal, so the click below returns only once it is closed. The timer fires
        // inside the chooser's own event loop, notes the title while the dialog still exists, and
        // then cancels it.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
        poll.start(10);
        help->Command1->click();
        QCOMPARE(title, QStringLiteral("Choose help file..."));
        QCOMPARE(help->txtHelpFile->text(), QStringLiteral("/typed/by/hand.hlp"));
        QVERIFY(f->ui.reports.empty());
    }

    void tooltipsFollowDialogTips()
    {
        QCOMPARE(help->cmdcancel->toolTip(), QStringLiteral("Close all dialogs"));
        QCOMPARE(help->Option1->toolTip(), QStringLiteral("Generate a separate Help dialog."));
        QCOMPARE(help->commandOptions[9]->toolTip(),
                 QStringLiteral("Notifies the Help application that the specified Help File is "
                                "no longer in use."));
        QVERIFY(help->cmdNext->toolTip().isEmpty());
        // The setting is changed while the window exists, then the window is hidden and started
        // again. The test goes on using help, so it relies on start() showing the same window and
        // applying the setting anew.
        f->settings.DialogTips = 0;
        help->hide();
        f->start();
        QVERIFY(help->cmdcancel->toolTip().isEmpty());
        // The text is still held in the tag when the tooltip is empty, so switching tips off does
        // not lose it.
        QCOMPARE(shell::Tips::tag(help->cmdcancel), QStringLiteral("Close all dialogs"));
        // The chooser has none.
        help->cmdNext->click();
        for (QWidget *control : f->chain->which()->findChildren<QWidget *>())
            QVERIFY(control->toolTip().isEmpty());
    }

    void theRightButtonOpensTopic200OnTheListedControlsOnly()
    {
        // The point near the corner aims at the bare window instead of a control in its middle.
        // Where no point is given, QTest presses at the centre of the widget.
        QTest::mousePress(help, Qt::RightButton, {}, QPoint(2, 2));
        QTest::mousePress(help->commandOptions[4], Qt::RightButton);
        QTest::mousePress(help->Frame6, Qt::RightButton, {}, QPoint(2, 2));
        QTest::mousePress(help->cmdFinish, Qt::RightButton);
        QCOMPARE(f->ui.helpTopics, (std::vector<int>{200, 200, 200, 200}));
        // The right button asks for help and must not select the option it was pressed on.
        QVERIFY(!help->commandOptions[4]->isChecked());
        // Neither press may add a topic: one has the wrong button on a control, the other the
        // right button on a control without help. The count therefore stays at four.
        QTest::mousePress(help->cmdBack, Qt::MiddleButton);
        QTest::mousePress(help->txtKey, Qt::RightButton);
        QCOMPARE(f->ui.helpTopics.size(), 4u);
        // The chooser has no help.
        help->cmdNext->click();
        QTest::mousePress(f->chain->which(), Qt::RightButton, {}, QPoint(2, 2));
        QCOMPARE(f->ui.helpTopics.size(), 4u);
    }

    void backClosesTheWindowAndItsEntriesAreLost()
    {
        help->txtKey->setText(QStringLiteral("gone"));
        help->cmdBack->click();
        QVERIFY(!f->chain->helpFrm());
        // start() has to build a new window here, since the old one has been closed, and "gone"
        // must not reappear in it.
        QVERIFY(f->start()->txtKey->text().isEmpty());
    }
};

} // namespace

// Supplies main() with the application object and runs the slots. The .moc file has to be included
// after the class because a Q_OBJECT class defined in a .cpp file has no header from which its
// meta-object code could be built.
QTEST_MAIN(HelpFrmWindow)
#include "helpfrm_window_test.moc"
