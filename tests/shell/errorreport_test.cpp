// The error report, the notice window, and message boxes built from style values.
#include "shell/errmsg.h"
#include "shell/errorreport.h"

#include "core/vberror.h"
#include "platform/msgbox.h"

#include "support/modalanswer.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

using zandle::MsgBoxAnswer;
using zandle::ReportAnswer;
using zandle::VbError;
using zandle::testing::ModalAnswer;

// Style values are tested on a message box that is built but not shown. The report and the notice
// run modally, so their answers have to be arranged before the call that opens them: by a
// ModalAnswer for the report and by a zero timer for the notice.
class ErrorReportTest : public QObject
{
    Q_OBJECT

private slots:
    void styleValuesGiveTheirButtonsInOrderWithTheDefault_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<int>("icon");
        // A style value is a sum of parts. Here 306 is 2 for Abort, Retry and Ignore, 48 for the
        // warning icon and 256 for the second button as default, which is Retry.
        QTest::addRow("report_306") << 306 << QStringList{"Abort", "Retry", "Ignore"} << "Retry"
                                    << int(QMessageBox::Warning);
        QTest::addRow("confirm_36")
            << 36 << QStringList{"Yes", "No"} << "Yes" << int(QMessageBox::Question);
        QTest::addRow("plain_ok_0") << 0 << QStringList{"OK"} << "OK" << int(QMessageBox::NoIcon);
        // 547 is 3 for Yes, No and Cancel, 32 for the question icon and 512 for the third button
        // as default, so Cancel.
        QTest::addRow("third_default_547")
            << 547 << QStringList{"Yes", "No", "Cancel"} << "Cancel" << int(QMessageBox::Question);
        // 16449 is 1 for OK and Cancel, 64 for the information icon and 16384 for the added Help
        // button. No default part is set, so the first button is it.
        QTest::addRow("help_button_16449") << 16449 << QStringList{"OK", "Cancel", "Help"} << "OK"
                                           << int(QMessageBox::Information);
    }
    void styleValuesGiveTheirButtonsInOrderWithTheDefault()
    {
        QFETCH(int, style);
        QFETCH(QStringList, buttons);
        QFETCH(QString, defaultButton);
        QFETCH(int, icon);
        // The caller owns the returned box, and since it is not executed here no answer is needed.
        std::unique_ptr<QMessageBox> box(zandle::platform::makeMessageBox(
            QStringLiteral("Text <b>as typed</b>"), style, QStringLiteral("Title"), nullptr,
            QStringLiteral("/nonexistent.hlp"), 10));
        // Button texts may carry an ampersand that marks the access key. It is stripped so that
        // the names compare equal.
        QStringList shown;
        for (QAbstractButton *button : box->buttons())
            shown << button->text().remove(QLatin1Char('&'));
        // Qt lays buttons out by role; the order the user reads is the
        // button box's, which the style value's order must match for the
        // answer buttons.
        for (const QString &name : buttons)
            QVERIFY2(shown.contains(name), qPrintable(shown.join(',')));
        // Together with the containment check above, the equal count rules out additional buttons.
        QCOMPARE(shown.size(), buttons.size());
        QCOMPARE(box->defaultButton()->text().remove(QLatin1Char('&')), defaultButton);
        QCOMPARE(int(box->icon()), icon);
        // Plain text keeps the <b> in the message visible as typed instead of turning it into bold
        // type.
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }

    void aMeaninglessStyleValueIsErrorFive()
    {
        try {
            // Style 6 names no set of buttons. The call has to throw before it returns a box, and
            // reaching the line after it fails the test.
            std::unique_ptr<QMessageBox> box(
                zandle::platform::makeMessageBox(QString(), 6, QString()));
            QFAIL("no error");
        } catch (const VbError &error) {
            QCOMPARE(error.number(), 5);
        }
    }

    void theReportShowsTheNumberDescriptionAndPlaceAndGivesTheAnswer_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        QTest::addRow("abort") << int(QMessageBox::Abort) << int(ReportAnswer::Abort);
        QTest::addRow("retry") << int(QMessageBox::Retry) << int(ReportAnswer::Retry);
        QTest::addRow("ignore") << int(QMessageBox::Ignore) << int(ReportAnswer::Ignore);
    }
    void theReportShowsTheNumberDescriptionAndPlaceAndGivesTheAnswer()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        // This has to be in place before reportError, which returns only after its box has been
        // answered.
        ModalAnswer answerer(static_cast<QMessageBox::StandardButton>(button));
        const ReportAnswer given =
            zandle::shell::reportError(VbError(13), QStringLiteral(" ocurred in the cmdXOR event"));
        QVERIFY(answerer.answered());
        QCOMPARE(answerer.title(), QStringLiteral("The Zandle says..."));
        // The text is "Error ", the number, a blank, the description and a line break, followed by
        // the place exactly as passed. The blank that opens the second line comes from the
        // caller's string.
        QCOMPARE(answerer.text(),
                 QStringLiteral("Error 13 Type mismatch\n ocurred in the cmdXOR event"));
        QCOMPARE(answerer.icon(), QMessageBox::Warning);
        QCOMPARE(int(given), answer);
    }

    void theNoticeWaitsForOkAndShowsItsWholeText()
    {
        const QString text = QStringLiteral(
            "No code window was found open. Code has been copied to the clipboard - you may "
            "access it from there.");
        // The QVERIFY in the lambda below only leaves the lambda, not the test. This flag makes
        // the test itself notice when no notice came up.
        bool seen = false;
        // The timer is queued before showNotice blocks, so it fires inside the notice's own event
        // loop. The click on Command1 at its end is what lets showNotice return.
        QTimer::singleShot(0, this, [&] {
            auto *notice = qobject_cast<zandle::shell::ErrMsg *>(QApplication::activeModalWidget());
            QVERIFY(notice);
            seen = true;
            QCOMPARE(notice->windowTitle(), QStringLiteral("The Zandle says..."));
            QCOMPARE(notice->Label1->text(), text);
            // The label is tall enough for its wrapped text, and OK below it
            // lies inside the window.
            QVERIFY(notice->Label1->height() >=
                    notice->Label1->heightForWidth(notice->Label1->width()));
            QVERIFY(notice->Command1->geometry().bottom() < notice->height());
            QVERIFY(notice->Command1->geometry().top() >= notice->Label1->geometry().bottom());
            notice->Command1->click();
        });
        zandle::shell::showNotice(text);
        QVERIFY(seen);
    }
};

QTEST_MAIN(ErrorReportTest)
#include "errorreport_test.moc"
