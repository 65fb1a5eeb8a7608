// While a message box or notice of the add-in waits for its answer, no other
// window of the add-in takes a click: the handler that waits must not be
// entered again, nor the toolbox closed under it.
#include "shell/errorreport.h"
#include "shell/form2.h"
#include "shell/form6.h"
#include "shell/optionsfrm.h"
#include "shell/picturebutton.h"
#include "shell/startup.h"

#include "core/vberror.h"
#include "platform/helpviewer.h"
#include "platform/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using namespace zandle;
using namespace zandle::shell;

namespace {

// Upper bound in milliseconds for the waits below. They end as soon as their condition holds, so
// the size costs time on failing runs alone.
constexpr int patienceMs = 30000;

// Clicks a toolbox button the way the window system delivers a click, so
// that a modal window in front blocks it as it blocks the user's click.
void clickThroughWindowSystem(Form2 *toolbox, const char *name)
{
    auto *button = toolbox->findChild<PictureButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    // A disabled button would swallow the click, and a count of 0 would then say nothing about the
    // box in front.
    button->setEnabled(true);
    // The event goes to the toolbox's window, so the button's centre has to be given in the
    // toolbox's coordinates.
    const QPoint at = button->mapTo(toolbox, button->rect().center());
    QTest::mouseClick(toolbox->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// Closes a waiting box with the answer that ends its handler.
void dismiss(QWidget *modal)
{
    // The first of these buttons that the box has is pressed, so the order matters: a box with OK
    // and Cancel gets OK, one with Yes and No gets No. A message box with none of the four is
    // still a QDialog and falls through to reject().
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        for (const auto button :
             {QMessageBox::Abort, QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel}) {
            if (QAbstractButton *b = box->button(button)) {
                b->click();
                return;
            }
        }
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->hide();
}

} // namespace

// Opens the boxes and notices of the add-in by different routes and checks that a click on the
// toolbox is held back until the box is answered. Opening a box can block the test function, so a
// timer started beforehand does the probing from inside the wait: it sends the click, counts what
// arrived and dismisses the box, which lets the test go on. A second test checks the opposite for
// the help viewer, which must take clicks while the box still waits.
class ModalityTest : public QObject
{
    Q_OBJECT

private:
    // Scans the top-level windows and passes over hidden ones; null when no options window is
    // showing.
    OptionsFrm *options() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *o = qobject_cast<OptionsFrm *>(w); o && o->isVisible())
                return o;
        return nullptr;
    }

    void openOptions()
    {
        QVERIFY(m_startUp->toolbox());
        m_startUp->openOptions(); // what the options tool behind cmdOptions does
        QTRY_VERIFY_WITH_TIMEOUT(options(), patienceMs);
    }

    // Declared before m_startUp so that the folder outlives the StartUp working in it, as in
    // cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartUp> m_startUp;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_startUp = std::make_unique<StartUp>(m_dir->path());
        m_startUp->run();
        QVERIFY(m_startUp->toolbox());
        // The clicks are sent to the toolbox's window handle, so the window must be on screen
        // before a test begins.
        QVERIFY(QTest::qWaitForWindowExposed(m_startUp->toolbox(), patienceMs));
    }

    void cleanup()
    {
        m_startUp.reset();
        m_dir.reset();
    }

    void aClickOnTheToolboxWaitsForTheBox_data()
    {
        // The number picks the case of the switch in the test.
        QTest::addColumn<int>("opener");
        QTest::addRow("error_report") << 0;
        QTest::addRow("question_without_parent") << 1;
        QTest::addRow("notice") << 2;
        QTest::addRow("not_yet_available") << 3;
        QTest::addRow("options_saved") << 4;
        QTest::addRow("options_refuse_a_number") << 5;
        QTest::addRow("text_input_wants_a_description") << 6;
    }

    void aClickOnTheToolboxWaitsForTheBox()
    {
        QFETCH(int, opener);
        Form2 *toolbox = m_startUp->toolbox();
        // Opened before the timer starts, so that cases 4 and 5 have only to fill in the window
        // and press its button.
        if (opener == 4 || opener == 5)
            openOptions();
        // No tool is installed here: a click let through says "not yet
        // available", which the box's watcher answers.
        auto *probe = toolbox->findChild<PictureButton *>(QStringLiteral("cmdOptions"));
        QSignalSpy clicks(probe, &PictureButton::clicked);

        bool probed = false;
        // Stays -1 if the probe never counts, so the comparison with 0 cannot pass by default.
        qsizetype deliveredWhileWaiting = -1;
        QString boxTitle;
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || probed)
                return;
            // Set before the click, because processEvents() below can run this timer's slot again
            // while the box is still up.
            probed = true;
            look.stop();
            boxTitle = modal->windowTitle();
            const qsizetype before = clicks.count();
            clickThroughWindowSystem(toolbox, "cmdOptions");
            // Lets a click that is still queued arrive before it is counted; without this a late
            // delivery would be missed.
            QCoreApplication::processEvents();
            deliveredWhileWaiting = clicks.count() - before;
            // Comes after the count, since answering the box ends the wait that is being tested.
            dismiss(modal);
        });
        // Must run before the switch: a call there may not return until the timer has answered the
        // box.
        look.start();

        switch (opener) {
        case 0: {
            StepRunner steps;
            // The thrown error is what makes runHandler show its report.
            steps.step([] { throw VbError(err::typeMismatch); });
            runHandler(steps, QStringLiteral(" ocurred in the cmdTime event"));
            break;
        }
        case 1:
            platform::messageBox(QStringLiteral("About to paste the date...OK?"), 36,
                                 QStringLiteral("The Zandle says..."));
            break;
        case 2:
            showNotice(QStringLiteral("No open code window."));
            break;
        case 3:
            // click() calls the button directly, past the window system, as this click serves
            // merely to raise the box.
            toolbox->findChild<PictureButton *>(QStringLiteral("cmdAbout"))->click();
            break;
        case 4:
            options()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            break;
        case 5:
            options()
                ->findChild<QLineEdit *>(QStringLiteral("txtIndentSpaces"))
                ->setText(QStringLiteral("four"));
            options()->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            break;
        case 6: {
            Form6 *input = m_startUp->textInput();
            QVERIFY(input);
            input->show();
            QVERIFY(QTest::qWaitForWindowExposed(input, patienceMs));
            input->findChild<QLineEdit *>(QStringLiteral("Text1"))->clear();
            input->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
            break;
        }
        }

        // Retries, because the box may appear only after the opening call has returned.
        QTRY_VERIFY_WITH_TIMEOUT(probed, patienceMs);
        // Shows that the window probed was the expected box and not some other modal window.
        QCOMPARE(boxTitle, QStringLiteral("The Zandle says..."));
        QCOMPARE(deliveredWhileWaiting, 0);
        // Once the box is answered the same click goes through.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), patienceMs);
        // The first timer is stopped by now, so a second one answers the box that the click let
        // through opens. It starts before the click, which may not return until that box is
        // closed.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                dismiss(modal);
        });
        answer.start(10);
        const qsizetype before = clicks.count();
        clickThroughWindowSystem(toolbox, "cmdOptions");
        QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), before + 1, patienceMs);
    }

    // The help that a box's Help button opens is not blocked by the box: it
    // can be read and used while the answer is still to be given.
    void theHelpOfAWaitingBoxCanBeUsed()
    {
        bool probed = false;
        qsizetype deliveredWhileWaiting = -1;
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || probed)
                return;
            // The wait for the viewer below runs the event loop, so the slot must be barred from a
            // second entry first.
            probed = true;
            look.stop();
            box->button(QMessageBox::Help)->click();
            auto *viewer = platform::HelpViewer::instance();
            // If the viewer does not appear the count stays -1 and the test fails, but the box is
            // still answered below so that messageBox() returns.
            if (viewer && QTest::qWaitForWindowExposed(viewer, patienceMs)) {
                auto *contents = viewer->findChild<QPushButton *>(QStringLiteral("cmdContents"));
                QSignalSpy clicked(contents, &QPushButton::clicked);
                const QPoint at = contents->mapTo(viewer, contents->rect().center());
                QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
                QCoreApplication::processEvents();
                deliveredWhileWaiting = clicked.count();
            }
            box->button(QMessageBox::Ok)->click();
        });
        look.start();
        // OK with a Help button.
        platform::messageBox(QStringLiteral("Read the help first."), 16384,
                             QStringLiteral("The Zandle says..."), nullptr,
                             QStringLiteral(ZANDLE_HELP_FILE), 90);
        // No retry is needed: the answer to the box comes from the probe itself, so it has run
        // once messageBox() is back.
        QVERIFY(probed);
        QCOMPARE(deliveredWhileWaiting, 1);
        // The viewer is still open after the box has gone and would otherwise be left standing
        // after the test.
        platform::HelpViewer::closeHelp();
    }
};

QTEST_MAIN(ModalityTest)
#include "modality_test.moc"
