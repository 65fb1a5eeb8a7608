// The handler guard of a window: a click delivered again into a running handler, and closes that
// come while one runs.
#include "shell/handlerguard.h"
#include "shell/windowkeys.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>

using zandle::shell::HandlerGuard;

namespace {

// A tool window as the add-in makes one: Finish and Show through its guard,
// Cancel straight to the close, Escape as Cancel; it is discarded when it
// closes. While Finish runs, `meanwhile` runs as events do while a handler
// waits on the host.
struct ToolWindow
{
    ToolWindow()
    {
        window->setAttribute(Qt::WA_DeleteOnClose);
        HandlerGuard &guard = HandlerGuard::of(window);
        guard.connectClick(finish, [this] {
            ++finishes;
            if (meanwhile)
                std::exchange(meanwhile, {})();
            // The window's controls are still there to read.
            if (window)
                finishedWith = finish->text();
        });
        guard.connectClick(show, [this] { ++shows; });
        QObject::connect(cancel, &QPushButton::clicked, window, &QWidget::close);
        zandle::shell::cancelOnEscape(window, cancel);
        window->show();
    }

    QPointer<QWidget> window = new QWidget;
    QPushButton *finish = new QPushButton(QStringLiteral("Finish"), window);
    QPushButton *show = new QPushButton(QStringLiteral("Show"), window);
    QPushButton *cancel = new QPushButton(QStringLiteral("Cancel"), window);
    std::function<void()> meanwhile;
    int finishes = 0;
    int shows = 0;
    QString finishedWith;
};

enum class Close
{
    Box,
    Cancel,
    Escape,
    Discard
};

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class HandlerGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void aClickDeliveredAgainIntoARunningHandlerRunsNothing()
    {
        ToolWindow w;
        w.meanwhile = [&] {
            w.finish->click();
            w.show->click();
        };
        w.finish->click();
        QCOMPARE(w.finishes, 1);
        QCOMPARE(w.shows, 0);
        // Once it has returned, the window answers again.
        w.finish->click();
        w.show->click();
        QCOMPARE(w.finishes, 2);
        QCOMPARE(w.shows, 1);
        delete w.window.data();
    }

    void aModalWindowThatTheHandlerOpensAnswersItsOwnButtons()
    {
        ToolWindow w;
        ToolWindow prompt; // as the text input window or a message box would
        w.meanwhile = [&] {
            prompt.show->click();
            prompt.finish->click();
        };
        w.finish->click();
        QCOMPARE(prompt.shows, 1);
        QCOMPARE(prompt.finishes, 1);
        delete w.window.data();
        delete prompt.window.data();
    }

    void aCloseDuringAHandlerHidesTheWindowAndClosesItAfter_data()
    {
        QTest::addColumn<int>("close");
        QTest::addRow("close_box") << int(Close::Box);
        QTest::addRow("cancel") << int(Close::Cancel);
        QTest::addRow("escape") << int(Close::Escape);
        QTest::addRow("discard") << int(Close::Discard);
    }

    void aCloseDuringAHandlerHidesTheWindowAndClosesItAfter()
    {
        QFETCH(int, close);
        ToolWindow w;
        bool aliveAfterTheClose = false;
        w.meanwhile = [&] {
            switch (Close(close)) {
            case Close::Box:
                w.window->close();
                break;
            case Close::Cancel:
                w.cancel->click();
                break;
            case Close::Escape:
                QApplication::setActiveWindow(w.window);
                QTest::keyClick(w.finish, Qt::Key_Escape);
                break;
            case Close::Discard:
                HandlerGuard::discard(w.window);
                break;
            }
            QVERIFY(w.window);
            QVERIFY(w.window->isHidden());
            settle(); // the handler's own waits let deferred deletions run
            aliveAfterTheClose = !w.window.isNull();
        };
        w.finish->click();
        QVERIFY(aliveAfterTheClose);
        QCOMPARE(w.finishedWith, QStringLiteral("Finish"));
        settle();
        QVERIFY(w.window.isNull());
    }

    void aWindowShownAgainBeforeTheHandlerReturnedStaysOpen()
    {
        ToolWindow w;
        w.meanwhile = [&] {
            w.window->close();
            w.window->show(); // the tool's button brings it back
        };
        w.finish->click();
        settle();
        QVERIFY(w.window);
        QVERIFY(w.window->isVisible());
        delete w.window.data();
    }

    void withoutAHandlerRunningACloseClosesAtOnce()
    {
        ToolWindow w;
        w.cancel->click();
        QVERIFY(w.window && w.window->isHidden());
        settle();
        QVERIFY(w.window.isNull());
    }

    void aWindowDeletedOutrightDuringItsHandlerLeavesNothingBehind()
    {
        // The program ending deletes its windows whatever runs.
        ToolWindow w;
        w.meanwhile = [&] { delete w.window.data(); };
        w.finish->click();
        QVERIFY(w.window.isNull());
    }

    void aHoldKeepsTheWindowWithoutRefusingElsewhere()
    {
        ToolWindow w;
        {
            const HandlerGuard::Hold hold(w.window);
            w.window->close();
            settle();
            QVERIFY(w.window && w.window->isHidden());
            // Its own handlers wait, as for any running handler.
            w.show->click();
            QCOMPARE(w.shows, 0);
        }
        settle();
        QVERIFY(w.window.isNull());
    }
};

QTEST_MAIN(HandlerGuardTest)
#include "handlerguard_test.moc"
