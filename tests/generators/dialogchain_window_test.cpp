// The chain's states: Start, the chooser, Back, Cancel and Finish of a builder, and the help
// hand-over.
#include "dialogchain_fixture.h"

#include "generators/dialogs/chain/dialog_windows.h"
#include "host/commondialog.h"
#include "shell/tips.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace zandle::generators::dialogs {

// The builder windows of these tests: an entry to see whether it is kept,
// and Finish, Back and Cancel as a builder has them. Finish delivers
// "dlgFont.ShowFont" whatever the builder, in the control named dlgFont.
std::unique_ptr<QWidget> makeBuilderWindow(Builder builder, DialogChain &chain)
{
    // The window has no parent and belongs to the unique_ptr until it is handed to the caller. The
    // controls made below are its children, so they are destroyed with it.
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QLatin1String(builderWindow(builder).name));
    auto *entry = new QLineEdit(window.get());
    entry->setObjectName(QStringLiteral("entry"));
    // The name serves as both caption and object name; the object name is what child() and
    // button() search for.
    const auto button = [&](const char *name) {
        auto *b = new QPushButton(QLatin1String(name), window.get());
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // The window is the context object of the connection, so the handler is gone once the window
    // is. The chain is held by reference and has to outlive the window; the builder is copied and
    // stays valid after this function returns.
    QObject::connect(button("Command2"), &QPushButton::clicked, window.get(), [&chain, builder] {
        StepRunner steps;
        // The delivery runs as a step, so a VbError thrown by a failed paste ends in the error
        // report instead of leaving the slot as an exception.
        steps.step(
            [&] { chain.deliverDialogCode(builder, QStringLiteral("dlgFont.ShowFont\r\n")); });
        // The place text is compared letter for letter in
        // aFailedPasteLeavesTheBuilderOpenAndTheLinesPending.
        chain.context().run(steps, QStringLiteral(" ocurred in the builder's Finish"));
    });
    // Back passes on just which builder it came from. Hiding this window and showing the chooser
    // are left to the chain, which keeps the window for the next visit.
    QObject::connect(button("Command1"), &QPushButton::clicked, window.get(),
                     [&chain, builder] { chain.backToChooser(builder); });
    // Cancel ends the whole chain of dialogs, the hidden Help window included, not this builder
    // alone.
    QObject::connect(button("cmdCancel"), &QPushButton::clicked, window.get(),
                     [&chain] { chain.closeAllDialogWindows(); });
    return window;
}

} // namespace zandle::generators::dialogs

namespace {

using namespace zandle;
using namespace zandle::generators::dialogs;
using zandle::testing::ChainFixture;
using zandle::testing::goldenLines;

const QString reminder = QStringLiteral(
    "I know you don't need this reminder but... 'Have you placed a common dialog control on your "
    "form?' Of course you have! You can disable this reminder in the Setup Options.");

// Looks a descendant up by object name and type together. The result is null when either does not
// match, and the callers use it unchecked, so the names have to stay those given in
// makeBuilderWindow.
template <typename T> T *child(QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

// In the builders made above, Command2 is Finish, Command1 is Back and cmdCancel is Cancel. The
// chooser's own Command2 is its Next and its Command1 its Back.
QPushButton *button(QWidget *window, const char *name)
{
    return child<QPushButton>(window, name);
}

// The worked example typed in: cdlHelpContext (selected by typing the
// context), context 25, file c:\app.hlp, CancelError "No".
void typeWorkedExample(HelpFrm *help)
{
    // Sent as key events because it is the typing that selects the help context command, which
    // nextHandsTheHelpLinesAndTheCommandToTheChain checks right afterwards.
    QTest::keyClicks(help->txtContext, QStringLiteral("25"));
    help->txtHelpFile->setText(QStringLiteral("c:\\app.hlp"));
}

// QtTest runs the private slots as tests, apart from init and cleanup, which it calls around each
// test and each data row. A slot whose name ends in _data supplies the rows for the slot of the
// same name without it.
class DialogChainWindows : public QObject
{
    Q_OBJECT

private:
    // Owns the chain and the fake desktop of the running test. Window pointers taken from it must
    // not be used after cleanup.
    std::unique_ptr<ChainFixture> f;

    // From Start through the Help window's Next and the chooser to a builder.
    QWidget *toBuilder(Builder builder)
    {
        // Each window opens the next, so the order is fixed: the reminder's OK gives the Help
        // window, its Next stores the help lines and shows the chooser, and the chooser's Next
        // opens the selected builder.
        HelpFrm *help = f->start();
        typeWorkedExample(help);
        help->cmdNext->click();
        Which *which = f->chain->which();
        // The order has to follow the values of Builder, because the value is used as the index.
        // Builder::Open, for example, picks element 2, which is Option3, the same option that
        // theCloseBoxOfABuilderClosesIt checks to get Open again.
        std::array options{which->Option1, which->Option2, which->Option3, which->Option4,
                           which->Option5};
        options[static_cast<std::size_t>(builder)]->setChecked(true);
        which->Command2->click();
        // Null if the chooser's Next did not open this builder.
        return f->chain->builder(builder);
    }

private slots:
    // A fresh chain for every test and data row, so no window, pending line or scripted answer
    // carries over.
    void init() { f = std::make_unique<ChainFixture>(); }
    // Destroying the fixture here also flushes the deferred deletes, so windows closed by one test
    // are gone before the next one starts.
    void cleanup() { f.reset(); }

    void startAsksTheReminderWhenItIsOn_data()
    {
        // The column names and types have to match the QFETCH lines of the test below.
        QTest::addColumn<int>("reminderSetting");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("opened");
        QTest::addRow("ok_opens_the_help_window") << 1 << int(MsgBoxAnswer::OK) << true << true;
        QTest::addRow("cancel_opens_nothing") << 1 << int(MsgBoxAnswer::Cancel) << true << false;
        // The answer 0 goes unused here: with the reminder off there is no box to take it.
        QTest::addRow("reminder_off_opens_at_once") << 0 << 0 << false << true;
    }
    void startAsksTheReminderWhenItIsOn()
    {
        QFETCH(int, reminderSetting);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, opened);
        f->settings.CommonDialogReminder = static_cast<qint16>(reminderSetting);
        // The answer has to be queued before the click, since the box is asked and answered while
        // click() is still running.
        f->ui.boxAnswers.push_back(static_cast<MsgBoxAnswer>(answer));
        f->chain->click();
        QCOMPARE(f->ui.boxes.size(), asked ? 1u : 0u);
        if (asked) {
            QCOMPARE(f->ui.boxes[0].prompt, reminder);
            QCOMPARE(f->ui.boxes[0].style, 1); // OK and Cancel
            QCOMPARE(f->ui.boxes[0].title, QStringLiteral("The Zandle says..."));
        }
        // A Help window that was never made and one that is hidden both count as not opened; the
        // null test comes first because Cancel may leave no window at all.
        QCOMPARE(f->chain->helpFrm() && f->chain->helpFrm()->isVisible(), opened);
        // Holds for all three rows: the host's caption is taken over even when the reminder is
        // cancelled.
        QCOMPARE(f->insertion.hostCaption(), zandle::testing::chainHostTitle);
        QVERIFY(f->ui.reports.empty());
    }

    void aFailingStartGoesToTheReportOfCmdDialog()
    {
        // Reading the host's caption is part of starting, so throwing from it makes the start
        // itself fail. The scripted Abort then ends the handler, which is why no Help window
        // exists afterwards.
        f->caption = []() -> QString { throw VbError(err::objectVariableNotSet); };
        f->ui.reportAnswers = {ReportAnswer::Abort};
        f->chain->click();
        QCOMPARE(f->ui.reports.size(), 1u);
        QCOMPARE(f->ui.reports[0].number, err::objectVariableNotSet);
        QCOMPARE(f->ui.reports[0].placeText, QStringLiteral(" ocurred in the cmdDialog event"));
        QVERIFY(!f->chain->helpFrm());
    }

    void nextHandsTheHelpLinesAndTheCommandToTheChain()
    {
        HelpFrm *help = f->start();
        typeWorkedExample(help);
        QVERIFY(help->commandOptions[helpContextCommand]->isChecked());
        help->cmdNext->click();
        QCOMPARE(f->chain->PendingHelpLines(), goldenLines("next_worked_example.txt"));
        // The 1 stored beside the name is the number that applyHelpSettings later puts into the
        // HelpCommand property.
        QCOMPARE(f->chain->helpCommandChoice(),
                 (HelpCommandChoice{QStringLiteral("cdlHelpContext"), 1}));
        QVERIFY(f->chain->which()->isVisible());
        // Next hides the Help window without closing it, so the chooser's Back can show it with
        // its entries.
        QVERIFY(help->isHidden());
    }

    void theChooserOpensWithColorAndItsNextWithoutChoiceOpensNothing()
    {
        f->start()->cmdNext->click();
        Which *which = f->chain->which();
        QCOMPARE(which->selected(), std::optional(Builder::Color));
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is
        // switched off first to reach the state with no choice.
        which->Option1->setAutoExclusive(false);
        which->Option1->setChecked(false);
        QCOMPARE(which->selected(), std::nullopt);
        which->Command2->click();
        // Next hides the chooser even though it has nothing to open, which leaves no window of the
        // chain in sight. A new start is then the way back.
        QVERIFY(which->isHidden());
        for (Builder b :
             {Builder::Color, Builder::Font, Builder::Open, Builder::Save, Builder::Print})
            QVERIFY(!f->chain->builder(b));
        // cmdDialog again brings the Help window back.
        f->start();
        QVERIFY(f->chain->helpFrm()->isVisible());
    }

    void builderBackKeepsItsEntriesAndNextShowsThemAgain()
    {
        QWidget *font = toBuilder(Builder::Font);
        QVERIFY(font && font->isVisible());
        QVERIFY(f->chain->which()->isHidden());
        // A text that a newly made window would not have, to tell a kept window from a rebuilt
        // one.
        child<QLineEdit>(font, "entry")->setText(QStringLiteral("kept"));
        button(font, "Command1")->click();
        QVERIFY(font->isHidden());
        QVERIFY(f->chain->which()->isVisible());
        // The chooser comes back with the builder that was left still selected, so its Next alone
        // leads there again.
        QCOMPARE(f->chain->which()->selected(), std::optional(Builder::Font));
        f->chain->which()->Command2->click();
        // The same pointer as before: Next showed the hidden window and did not make a second one.
        QCOMPARE(f->chain->builder(Builder::Font), font);
        QVERIFY(font->isVisible());
        QCOMPARE(child<QLineEdit>(font, "entry")->text(), QStringLiteral("kept"));
    }

    void chooserBackShowsTheHelpWindowWhoseDrawingEmptiesThePendingLines()
    {
        HelpFrm *help = f->start();
        typeWorkedExample(help);
        help->cmdNext->click();
        QVERIFY(!f->chain->PendingHelpLines().isEmpty());
        f->chain->which()->Command1->click();
        QVERIFY(f->chain->which()->isHidden());
        // Back shows the very window that Next had hidden, hence the context 25 is still in it.
        QCOMPARE(f->chain->helpFrm(), help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->txtContext->text(), QStringLiteral("25"));
        // The lines are emptied by painting, not by showing. Without waiting for the window to be
        // exposed, the next check could run before the first paint.
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY(f->chain->PendingHelpLines().isEmpty());
        // And every time it is drawn again.
        f->chain->setPendingHelpLines(QStringLiteral("stale\r\n"));
        // repaint() paints before it returns, so the stale lines are gone without running the
        // event loop.
        help->repaint();
        QVERIFY(f->chain->PendingHelpLines().isEmpty());
    }

    void cancelLosesTheEntriesButTheChooserKeepsItsSelection()
    {
        QWidget *print = toBuilder(Builder::Print);
        // Turns null when the window is destroyed, which the plain pointer could not show.
        QPointer<QWidget> watch(print);
        button(print, "cmdCancel")->click();
        // The chain forgets its windows at once, while the objects live on until the deferred
        // deletes are flushed by settle() below.
        QVERIFY(!f->chain->helpFrm());
        QVERIFY(!f->chain->builder(Builder::Print));
        // The chooser is merely hidden by Cancel, and that is how its selection of Print survives
        // into the next start.
        QVERIFY(f->chain->which()->isHidden());
        ChainFixture::settle();
        QVERIFY(!watch);
        // A new Start: the Help window has its start values again.
        HelpFrm *help = f->start();
        QVERIFY(help->txtContext->text().isEmpty());
        QVERIFY(help->txtHelpFile->text().isEmpty());
        QVERIFY(help->Option2->isChecked());
        for (QRadioButton *option : help->commandOptions)
            QVERIFY(!option->isChecked());
        help->cmdNext->click();
        // Print rather than the initial Color: the chooser is the same one as before the Cancel.
        QCOMPARE(f->chain->which()->selected(), std::optional(Builder::Print));
        // No command chosen this time: no HelpCommand line.
        QCOMPARE(f->chain->PendingHelpLines(), goldenLines("next_nothing_chosen.txt"));
        QCOMPARE(f->chain->helpCommandChoice(), HelpCommandChoice{});
    }

    void helpCancelClosesEverythingToo()
    {
        // Going Back twice leaves the builder and the chooser hidden behind the Help window, so
        // its Cancel has to reach windows that are not on screen.
        QWidget *color = toBuilder(Builder::Color);
        button(color, "Command1")->click();
        f->chain->which()->Command1->click();
        f->chain->helpFrm()->cmdcancel->click();
        QVERIFY(!f->chain->helpFrm());
        QVERIFY(!f->chain->builder(Builder::Color));
    }

    void closingTheAddInsWindowsClosesTheChooserToo()
    {
        QPointer<QWidget> font = toBuilder(Builder::Font);
        // Goes further than Cancel: the chooser is dropped too and which() becomes null, so its
        // selection is lost as well.
        f->chain->closeWindows();
        QVERIFY(!f->chain->helpFrm());
        QVERIFY(!f->chain->which());
        QVERIFY(!f->chain->builder(Builder::Font));
        ChainFixture::settle();
        QVERIFY(!font);
    }

    void finishPastesTheHelpLinesFirstAndEmptiesOnlyTheHelpContext()
    {
        QWidget *font = toBuilder(Builder::Font);
        button(font, "Command2")->click();
        // The help lines stand before the builder's own line, and both come from the single paste
        // counted below.
        QCOMPARE(f->pasted(), goldenLines("delivered_help_then_builder.txt"));
        QCOMPARE(f->desktop.sent().size(), 1u);
        // In SendKeys notation this is Alt held down over E and then P.
        QCOMPARE(f->desktop.sent()[0].events, keys::parse("%(EP)"));
        QVERIFY(f->ui.reports.empty());
        QVERIFY(f->ui.notices.empty());
        QVERIFY(f->chain->PendingHelpLines().isEmpty());
        QVERIFY(!f->chain->builder(Builder::Font));
        // After Finish the builder is gone, but the Help window is kept hidden. Its context is
        // cleared while the help file and the chosen command stay.
        HelpFrm *help = f->chain->helpFrm();
        QVERIFY(help && help->isHidden());
        QVERIFY(f->chain->which()->isHidden());
        QVERIFY(help->txtContext->text().isEmpty());
        QCOMPARE(help->txtHelpFile->text(), QStringLiteral("c:\\app.hlp"));
        QVERIFY(help->commandOptions[helpContextCommand]->isChecked());
        // The next Start shows it again with its other entries.
        QCOMPARE(f->start(), help);
        QVERIFY(help->isVisible());
    }

    void aFailedPasteLeavesTheBuilderOpenAndTheLinesPending()
    {
        QWidget *font = toBuilder(Builder::Font);
        // With the host window unmapped the paste cannot reach it, and the delivery throws.
        f->desktop.window(f->host).mapped = false;
        f->ui.reportAnswers = {ReportAnswer::Abort};
        button(font, "Command2")->click();
        QCOMPARE(f->ui.reports.size(), 1u);
        QCOMPARE(f->ui.reports[0].number, err::invalidProcedureCall);
        QCOMPARE(f->ui.reports[0].placeText, QStringLiteral(" ocurred in the builder's Finish"));
        QVERIFY(f->ui.notices.empty());
        // Closing the builder and emptying the lines and the context come after a successful
        // paste. A failed one therefore loses nothing, and Finish can be pressed again.
        QCOMPARE(f->chain->builder(Builder::Font), font);
        QCOMPARE(f->chain->PendingHelpLines(), goldenLines("next_worked_example.txt"));
        QCOMPARE(f->chain->helpFrm()->txtContext->text(), QStringLiteral("25"));
    }

    void theCloseBoxOfABuilderClosesIt()
    {
        QWidget *open = toBuilder(Builder::Open);
        child<QLineEdit>(open, "entry")->setText(QStringLiteral("lost"));
        // Closing the window directly has the chain drop this builder, unlike Back, which would
        // keep it and its entry.
        open->close();
        QVERIFY(!f->chain->builder(Builder::Open));
        f->chain->backToChooser(Builder::Open); // a late Back changes nothing but the chooser
        f->chain->which()->Option3->setChecked(true);
        f->chain->which()->Command2->click();
        // The entry is empty because the chooser's Next had to make a new window.
        QVERIFY(child<QLineEdit>(f->chain->builder(Builder::Open), "entry")->text().isEmpty());
    }

    void windowsClosedDuringAPasteLiveUntilThePasteEnds()
    {
        QPointer<QWidget> font(toBuilder(Builder::Font));
        QPointer<HelpFrm> help(f->chain->helpFrm());
        {
            // While this object lives, closed windows are hidden and forgotten by the chain but
            // not yet deleted. The inner block ends the hold before the final checks.
            const DialogChainTool::ClosingHold paste(*f->chain);
            button(font, "cmdCancel")->click();
            // Flushing the deferred deletes here would destroy a window that had already been
            // scheduled for deletion; both must survive it.
            ChainFixture::settle();
            QVERIFY(font && font->isHidden());
            QVERIFY(help && help->isHidden());
            QVERIFY(!f->chain->builder(Builder::Font));
            QVERIFY(!f->chain->helpFrm());
        }
        // The hold has ended, so the same flush now destroys both windows.
        ChainFixture::settle();
        QVERIFY(!font);
        QVERIFY(!help);
    }

    // The keys of the Help window and the chooser: F1 on a control that
    // answers the right button opens the window's topic, on one that does
    // not nothing; Escape closes the window as its Cancel does (the chooser,
    // which has none, as its close box does).
    void keysOfTheChainsWindows_data()
    {
        QTest::addColumn<bool>("helpWindow"); // else the chooser
        QTest::addColumn<QString>("control");
        // The topic F1 is expected to open; 0 means that it opens none.
        QTest::addColumn<int>("topic");
        QTest::addRow("help_window_option") << true << "Option1" << 200;
        QTest::addRow("help_window_finish") << true << "cmdFinish" << 200;
        QTest::addRow("help_window_text_box") << true << "txtContext" << 0;
        QTest::addRow("chooser_option") << false << "Option3" << 0;
    }

    void keysOfTheChainsWindows()
    {
        QFETCH(bool, helpWindow);
        QFETCH(QString, control);
        QFETCH(int, topic);
        // A QPointer, because Escape may destroy the window before the last checks look at it.
        QPointer<QWidget> shown = f->start();
        if (!helpWindow) {
            f->chain->helpFrm()->cmdNext->click();
            shown = f->chain->which();
        }
        QVERIFY(shown && shown->isVisible());
        auto *focused = shown->findChild<QWidget *>(control);
        QVERIFY(focused);
        // Keyboard focus takes effect in the active window, so the window is activated before
        // setFocus().
        QApplication::setActiveWindow(shown);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F1);
        // The whole list is compared, so a topic opened twice, or one opened where 0 is expected,
        // fails too.
        QCOMPARE(f->ui.helpTopics, topic ? std::vector<int>{topic} : std::vector<int>{});

        QTest::keyClick(focused, Qt::Key_Escape);
        ChainFixture::settle();
        // The two windows end differently: the Help window is destroyed by its Cancel, while the
        // chooser may just be hidden. Either counts as closed.
        QVERIFY(!shown || shown->isHidden());
        if (helpWindow)
            QVERIFY(!f->chain->helpFrm());
    }

    void applyHelpSettingsGivesThePreviewTheHelpEntries()
    {
        HelpFrm *help = f->start();
        typeWorkedExample(help);
        help->cmdNext->click();
        host::CommonDialog dialog;
        f->chain->applyHelpSettings(dialog);
        // The command comes from the choice stored at Next, while the context, file and key are
        // read from the Help window's boxes.
        QCOMPARE(dialog.property(QStringLiteral("HelpCommand")).toInt(), 1);
        QCOMPARE(dialog.property(QStringLiteral("HelpContext")).toInt(), 25);
        QCOMPARE(dialog.property(QStringLiteral("HelpFile")).toString(),
                 QStringLiteral("c:\\app.hlp"));
        QVERIFY(dialog.property(QStringLiteral("HelpKey")).toString().isEmpty());

        // Read live: a key typed later counts; no command chosen sets none.
        f->chain->which()->Command1->click();
        // With the context cleared and no command checked, the following Next stores an empty
        // command choice.
        help->txtContext->clear();
        help->commandOptions[helpContextCommand]->setAutoExclusive(false);
        help->commandOptions[helpContextCommand]->setChecked(false);
        help->commandOptions[helpContextCommand]->setAutoExclusive(true);
        help->cmdNext->click();
        QCOMPARE(f->chain->helpCommandChoice(), HelpCommandChoice{});
        // Typed after Next, while the Help window is already hidden. It still reaches the dialog
        // below because the box is read when the settings are applied.
        help->txtKey->setText(QStringLiteral("Printing"));
        host::CommonDialog fresh;
        f->chain->applyHelpSettings(fresh);
        QCOMPARE(fresh.property(QStringLiteral("HelpCommand")).toInt(), 0);
        QCOMPARE(fresh.property(QStringLiteral("HelpKey")).toString(), QStringLiteral("Printing"));
        QCOMPARE(fresh.property(QStringLiteral("HelpContext")).toInt(), 0);
    }
};

} // namespace

// Supplies main() with the application object and runs the slots above. The moc file has to be
// included after the class, since a Q_OBJECT class in a source file gets its meta-object code that
// way.
QTEST_MAIN(DialogChainWindows)
#include "dialogchain_window_test.moc"
