// The text input window Form6, the loading notice Form5 and the splash Form3.
#include "shell/form3.h"
#include "shell/form5.h"
#include "shell/form6.h"

#include "support/modalanswer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include "support/waitbound.h"

using namespace zandle::shell;
using zandle::testing::ModalAnswer;

// Each test builds its own window, so no state passes between tests. Form6 hands its answer back
// through the string given to its constructor, and the tests read that string after the window has
// been used. The splash tests watch the window through a QPointer, since there the deletion itself
// is the result.
class AuxWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void textInputAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action"); // ok, cancel, escape, close_box
        QTest::addColumn<bool>("staysOpen");
        // Cancel and Escape leave an empty string, while the close box and a refused OK leave the
        // earlier value. The non-empty starting value is what lets the rows tell these outcomes
        // apart.
        QTest::addColumn<QString>("result"); // InputResult held "earlier" before
        QTest::addColumn<QString>("message");
        QTest::newRow("ok_with_text") << "Sort routine"
                                      << "ok" << false << "Sort routine"
                                      << "";
        QTest::newRow("ok_with_blanks_only_is_accepted") << "   "
                                                         << "ok" << false << "   "
                                                         << "";
        QTest::newRow("ok_with_empty_line_is_refused") << ""
                                                       << "ok" << true << "earlier"
                                                       << "You must enter a description.";
        QTest::newRow("cancel_empties_the_answer") << "typed"
                                                   << "cancel" << false << ""
                                                   << "";
        QTest::newRow("escape_is_cancel") << "typed"
                                          << "escape" << false << ""
                                          << "";
        QTest::newRow("close_box_keeps_the_earlier_answer") << "typed"
                                                            << "close_box" << false << "earlier"
                                                            << "";
    }

    void textInputAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(bool, staysOpen);
        QFETCH(QString, result);
        QFETCH(QString, message);
        // The form writes into this string after construction, so the string is declared first and
        // outlives the form.
        QString inputResult = QStringLiteral("earlier");
        Form6 form(inputResult);
        form.Label1->setText(QStringLiteral("What do you want to call this snippet?"));
        form.Text2->hide();
        form.show();
        form.activateWindow();
        // Keyboard focus is only given in an active window, so the focus check below and the
        // Escape key depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&form, zandle::testing::waitBoundMs));
        QVERIFY(form.Text1->hasFocus());
        // The input field is announced by the question. The label text was set after construction,
        // so the name has to follow the label and not stay at the constructor's default.
        QCOMPARE(form.Text1->accessibleName(),
                 QStringLiteral("What do you want to call this snippet?"));
        form.Text1->setText(typed);

        // The helper has to exist before the button is pressed, because a refusal brings up its
        // message box during the click. In the rows without a message it stays unanswered, which
        // the check on answered() proves.
        ModalAnswer answer(QMessageBox::Ok);
        if (action == QLatin1String("ok"))
            form.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        else if (action == QLatin1String("cancel"))
            form.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        else if (action == QLatin1String("escape"))
            QTest::keyClick(form.Text1, Qt::Key_Escape);
        else
            form.close();

        QCOMPARE(answer.answered(), !message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(answer.text(), message);
            QCOMPARE(answer.title(), QStringLiteral("The Zandle says..."));
            QCOMPARE(answer.icon(), QMessageBox::Information);
        }
        // For the empty line this is true: the refusal leaves the window open for another try and
        // inputResult at "earlier".
        QCOMPARE(form.isVisible(), staysOpen);
        QCOMPARE(inputResult, result);
    }

    // Shown modally the way a tool asks, OK ends the wait with the answer.
    void textInputRunsModally()
    {
        QString inputResult;
        Form6 form(inputResult);
        // A zero timer is only queued here and fires once exec() runs its event loop. Typing and
        // pressing OK directly before exec() would act on a window that is not yet waiting.
        QTimer::singleShot(0, &form, [&form] {
            form.Text1->setText(QStringLiteral("name"));
            form.Command2->click();
        });
        form.exec();
        QCOMPARE(inputResult, QStringLiteral("name"));
        QVERIFY(!form.isVisible());
    }

    void textInputIsCentredAndTitled()
    {
        QString inputResult;
        Form6 form(inputResult);
        QCOMPARE(form.windowTitle(), QStringLiteral("The Zandle says..."));
        // The label starts with a placeholder, so whoever opens the window has to set the
        // question, as textInputAnswers does.
        QCOMPARE(form.Label1->text(), QStringLiteral("Label1"));
        QCOMPARE(form.Text1->text(), QString());
        // Cancel and OK lie inside the window.
        QVERIFY(form.rect().contains(form.Command2->geometry()));
        QVERIFY(form.rect().contains(form.Command1->geometry()));
    }

    void loadingNoticeText()
    {
        Form5 notice;
        auto *label = notice.findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(label);
        // The two literals join into one string, and the run of blanks before "your" is part of
        // the expected text. Changing the indentation inside the quotes breaks the comparison.
        QCOMPARE(label->text(),
                 QStringLiteral("The Zandle says... \"Please be patient while we load"
                                "             your data.\""));
        // Constructing the notice does not show it; that is left to the caller.
        QVERIFY(!notice.isVisible());
    }

    void splashClosesOnAClick_data()
    {
        // An empty target stands for the window itself, any other value for the object name of a
        // child that has to pass its click on to the splash.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("window") << "" << false;
        QTest::newRow("window_double_click") << "" << true;
        QTest::newRow("picture") << "Picture1" << false;
        QTest::newRow("title_label") << "Label6" << false;
    }

    void splashClosesOnAClick()
    {
        QFETCH(QString, target);
        QFETCH(bool, doubleClick);
        // The splash has no parent and the test does not delete it. QPointer turns null when the
        // object is destroyed, so the final check demands that the splash deletes itself and does
        // not merely hide.
        QPointer<Form3> splash = new Form3();
        splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash.data(), zandle::testing::waitBoundMs));
        QWidget *where = target.isEmpty() ? static_cast<QWidget *>(splash.data())
                                          : splash->findChild<QWidget *>(target);
        QVERIFY(where);
        // For the window itself the click goes five pixels in from the left and bottom edges, and
        // for a child to its centre.
        const QPoint inside =
            target.isEmpty() ? QPoint(5, splash->height() - 5) : where->rect().center();
        if (doubleClick)
            QTest::mouseDClick(where, Qt::LeftButton, {}, inside);
        else
            QTest::mouseClick(where, Qt::LeftButton, {}, inside);
        // Polling keeps the event loop running, so a deletion that is put off until control
        // returns to the loop is seen too.
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), zandle::testing::waitBoundMs);
    }

    void splashClosesWhenItsTimerRunsOut()
    {
        QPointer<Form3> splash = new Form3();
        QCOMPARE(splash->Timer1->interval(), 6000);
        // The timer is set up but idle after construction, and startTimer() is what starts the
        // countdown.
        QVERIFY(!splash->Timer1->isActive());
        splash->show();
        splash->startTimer();
        QVERIFY(splash->Timer1->isActive());
        // Run it out sooner than six seconds.
        splash->Timer1->start(1);
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), zandle::testing::waitBoundMs);
    }

    void splashTitleFitsItsLabel()
    {
        Form3 splash;
        QCOMPARE(splash.Label6->text(), QStringLiteral("The Zandle"));
        QCOMPARE(splash.Label1->text(), QStringLiteral("The Zandle"));
        QVERIFY(splash.Label6->font().bold());
        // The width is measured with the label's own font, so the check also holds the bold title
        // to its label when the platform substitutes another font.
        QVERIFY(QFontMetrics(splash.Label6->font()).horizontalAdvance(splash.Label6->text()) <=
                splash.Label6->width());
        QCOMPARE(splash.Label2->text(), QStringLiteral("Version  1.2"));
        // The shadow lies behind the title, a little right and down.
        QVERIFY(splash.Label1->x() > splash.Label6->x());
        QVERIFY(splash.Label1->y() > splash.Label6->y());
        // Sibling widgets are stacked in the order of the parent's child list, later ones on top.
        // The title needs the higher index, or the shadow would be painted over it.
        QVERIFY(splash.children().indexOf(splash.Label6) >
                splash.children().indexOf(splash.Label1));
    }
};

QTEST_MAIN(AuxWindowsTest)
#include "auxwindows_test.moc"
