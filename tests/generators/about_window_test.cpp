// The About chooser and its tool offscreen: the layout, the choice, Finish and Cancel, with a
// recording host and the error report answered from a script.
#include "generators/about/aboutbox.h"
#include "generators/about/aboutselectionfrm.h"

#include "core/vberror.h"
#include "support/scriptedui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <deque>

namespace {

using namespace zandle;
using namespace zandle::generators::about;

// The error report's place text is compared character for character, so the leading space and the
// spelling must stay exactly as Finish passes them.
const QString finishPlace = QStringLiteral(" ocurred in AboutSelectionFrm Command2 module");

// Records the classes of the controls and the form's settings by name; the
// call numbered in failAt raises error 91 once.
class RecordingHost : public HostFormBuilder
{
public:
    // Goes up only after the call has passed count(), so a request that raises is not counted
    // here, though it is in calls.
    int forms = 0;
    QStringList controls;
    // Keyed by the name just as the builder spells it, so a lookup needs the same case, as in
    // "backcolor". A name set twice keeps its last value.
    QVariantMap formSettings;
    int calls = 0;
    // Call numbers start at 0 and must be in rising order. Only the front is compared, so a number
    // that has already gone by would never match and would hold back the ones behind it.
    std::deque<int> failAt;
    bool hasForms = true; // a host without forms gives no form

    HostObject AddFormToActiveProject() override
    {
        // Counting comes before recording in each override, so a call that raises leaves no form,
        // setting or control behind. The tests rely on this to tell an ignored call from one that
        // was carried out.
        count();
        if (!hasForms)
            return {};
        ++forms;
        return QStringLiteral("form");
    }
    void SetFormProperty(const HostObject &, const QString &name, const QVariant &value) override
    {
        count();
        formSettings.insert(name, value);
    }
    HostObject AddControl(const HostObject &, const QString &className) override
    {
        count();
        controls << className;
        return className;
    }
    void SetControlProperty(const HostObject &, const QString &, const QVariant &) override
    {
        count();
    }
    void SetFontItem(const HostObject &, const QString &, const QVariant &) override { count(); }

private:
    void count()
    {
        // The number is taken even when the call then raises, so a retry runs under the next
        // number and does not meet the same entry of failAt again.
        const int number = calls++;
        if (!failAt.empty() && failAt.front() == number) {
            failAt.pop_front();
            throw VbError(err::objectVariableNotSet);
        }
    }
};

class AboutChooser : public ::testing::Test, protected zandle::testing::FakeToolContext
{
protected:
    // The tool goes first, with any chooser still open, while the host and the fake context it was
    // built with are still there.
    void TearDown() override { tool.reset(); }

    // Goes through the tool's button as a user would. The pointer is good only until the chooser
    // is closed and its deferred deletion runs, so the tests then ask tool->window() again.
    AboutSelectionFrm *open()
    {
        tool->click();
        return tool->window();
    }

    RecordingHost host;
    // Declared after host because it is built with it: members are constructed in the order of
    // declaration.
    std::unique_ptr<AboutBox> tool = std::make_unique<AboutBox>(context, host);
};

TEST_F(AboutChooser, opensWithItsLayoutAndNoChoice)
{
    AboutSelectionFrm *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("The Zandle says... \"Choose an About format!\""));
    EXPECT_EQ(w->chosenTemplate(), 0);
    for (const char *name : {"Shape1", "Shape2", "Shape3"})
        EXPECT_TRUE(w->findChild<QWidget *>(QLatin1String(name))->isHidden()) << name;
    for (int i = 1; i <= 3; ++i) {
        auto *image = w->findChild<QLabel *>(QStringLiteral("Image%1").arg(i));
        auto *shape = w->findChild<QWidget *>(QStringLiteral("Shape%1").arg(i));
        ASSERT_TRUE(image && shape);
        EXPECT_EQ(image->size(), QSize(150, 200));
        EXPECT_EQ(shape->size(), QSize(160, 210));
        // The frames stand 170 apart and are 160 wide, so 10 pixels lie between them: x is 10, 180
        // and 350. The picture is 10 smaller each way and shares the centre, which leaves a border
        // of 5 all round.
        EXPECT_EQ(shape->pos(), QPoint(10 + (i - 1) * 170, 10));
        EXPECT_EQ(image->geometry().center(), shape->geometry().center());
        EXPECT_FALSE(image->pixmap().isNull());
    }
    auto *hint = w->findChild<QLabel *>(QStringLiteral("Label1"));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), QStringLiteral("Double-click image to select"));
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(hint->font().pointSize(), 12);
    EXPECT_EQ(hint->pos(), QPoint(10, 240));
    auto *finish = w->findChild<QPushButton *>(QStringLiteral("Command2"));
    auto *cancel = w->findChild<QPushButton *>(QStringLiteral("Command1"));
    ASSERT_TRUE(finish && cancel);
    EXPECT_EQ(finish->text(), QStringLiteral("Finish"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(cancel->geometry().right(), 509); // the right edge of Shape3
    EXPECT_EQ(cancel->y(), 240);
    EXPECT_EQ(finish->y(), 240);
    // The offset is measured from the left edge of Cancel. With Cancel 80 wide, Finish starts 100
    // pixels before it, and a Finish of the same width leaves a gap of 20.
    EXPECT_EQ(finish->x(), static_cast<int>(cancel->x() - 1.25 * cancel->width()));
    EXPECT_TRUE(w->rect().contains(cancel->geometry()));
    EXPECT_TRUE(w->rect().contains(w->Shape3->geometry()));
    EXPECT_TRUE(ui.reports.empty());
}

TEST_F(AboutChooser, aDoubleClickChoosesOnePictureAndASingleClickNone)
{
    AboutSelectionFrm *w = open();
    QTest::mouseClick(w->Image1, Qt::LeftButton);
    EXPECT_EQ(w->chosenTemplate(), 0);
    // Starts at the second picture, so that the next double-click has to move an existing choice
    // and hide the frame of the old one.
    QTest::mouseDClick(w->Image2, Qt::LeftButton);
    EXPECT_EQ(w->chosenTemplate(), 2);
    QTest::mouseDClick(w->Image3, Qt::LeftButton);
    EXPECT_EQ(w->chosenTemplate(), 3);
    EXPECT_TRUE(w->Shape1->isHidden());
    EXPECT_TRUE(w->Shape2->isHidden());
    EXPECT_FALSE(w->Shape3->isHidden());
    // The keyboard chooses too.
    w->Image1->setFocus();
    QTest::keyClick(w->Image1, Qt::Key_Space);
    EXPECT_EQ(w->chosenTemplate(), 1);
}

TEST_F(AboutChooser, finishWithoutAChoiceDoesNothingAndStaysOpen)
{
    AboutSelectionFrm *w = open();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(host.calls, 0);
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_TRUE(ui.boxes.empty());
    // A close that was only queued would show up here, before the window is looked at again.
    QApplication::processEvents();
    ASSERT_NE(tool->window(), nullptr);
    EXPECT_TRUE(tool->window()->isVisible());
}

TEST_F(AboutChooser, finishBuildsTheChosenTemplateAndClosesAndTheNextOpeningChoosesNothing)
{
    AboutSelectionFrm *w = open();
    QTest::mouseDClick(w->Image2, Qt::LeftButton);
    QTest::mouseDClick(w->Image3, Qt::LeftButton);
    // Read after opening, so that only what Finish itself does to the pointer is counted.
    const int pointersBefore = ui.normalPointers;
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(host.forms, 1);
    // The order counts as well as the kinds. Only the last choice is built: these seven controls
    // belong to template 3, while template 2 gives nine.
    EXPECT_EQ(host.controls,
              (QStringList{"label", "label", "label", "commandbutton", "line", "label", "label"}));
    EXPECT_EQ(host.formSettings.value(QStringLiteral("backcolor")), QVariant(12632256));
    EXPECT_GE(ui.busyPointers, 1);
    EXPECT_EQ(ui.normalPointers, pointersBefore + 1);
    QTest::qWait(0);
    // deleteLater() needs the event loop, which a test does not return to, so the deferred
    // deletions are sent by hand. After this w dangles.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tool->window(), nullptr);
    AboutSelectionFrm *again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->chosenTemplate(), 0);
}

TEST_F(AboutChooser, aHostWithoutFormsGetsItsMessageAndNoErrorReport)
{
    host.hasForms = false;
    AboutSelectionFrm *w = open();
    QTest::mouseDClick(w->Image1, Qt::LeftButton);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(host.calls, 1); // nothing asked after the form it did not give
    EXPECT_TRUE(ui.reports.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, generators::about::noFormsMessage());
    EXPECT_EQ(ui.boxes[0].style, 64);
    EXPECT_TRUE(w->Command2->isEnabled());
}

TEST_F(AboutChooser, cancelClosesWithoutBuilding)
{
    AboutSelectionFrm *w = open();
    QTest::mouseDClick(w->Image1, Qt::LeftButton);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tool->window(), nullptr);
    EXPECT_EQ(host.calls, 0);
}

TEST_F(AboutChooser, escapeIsCancel)
{
    AboutSelectionFrm *w = open();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tool->window(), nullptr);
    EXPECT_EQ(host.calls, 0);
}

TEST_F(AboutChooser, aFailedCallIsReportedAndIgnoreGoesOn)
{
    // Call 0 raises and its retry is call 1, which gives the form. Five calls later, number 6
    // raises for the height and is skipped.
    host.failAt = {0, 6}; // the new form, then (after the retry) the height
    ui.reportAnswers = {ReportAnswer::Retry, ReportAnswer::Ignore};
    AboutSelectionFrm *w = open();
    const int pointersBefore = ui.normalPointers;
    w->choose(2);
    w->finish();
    ASSERT_EQ(ui.reports.size(), 2u);
    EXPECT_EQ(ui.reports[0].number, 91);
    EXPECT_EQ(ui.reports[0].placeText, finishPlace);
    EXPECT_EQ(host.forms, 1);                                           // retried
    EXPECT_FALSE(host.formSettings.contains(QStringLiteral("height"))); // ignored
    EXPECT_TRUE(host.formSettings.contains(QStringLiteral("width")));
    // All nine controls are there although a form setting failed: Ignore skips one call and not
    // the rest of the template.
    EXPECT_EQ(host.controls.size(), 9);
    EXPECT_EQ(ui.normalPointers, pointersBefore + 1);
}

TEST_F(AboutChooser, abortEndsFinishAndLeavesTheChooserOpen)
{
    host.failAt = {3};
    ui.reportAnswers = {ReportAnswer::Abort};
    AboutSelectionFrm *w = open();
    const int pointersBefore = ui.normalPointers;
    w->choose(1);
    w->finish();
    EXPECT_EQ(ui.reports.size(), 1u);
    // Calls 0 to 3 were made and number 3 raised, so nothing was asked of the host after Abort.
    EXPECT_EQ(host.calls, 4);
    EXPECT_EQ(ui.normalPointers, pointersBefore + 1);
    // Had Finish asked for the chooser's deletion, it would happen here, and the next line would
    // find no window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(tool->window(), nullptr);
    EXPECT_EQ(tool->window()->chosenTemplate(), 1);
    EXPECT_TRUE(w->Command2->isEnabled());
}

// The program's own builder, with no host connected: the first call fails
// with error 91 and is reported; Abort ends Finish.
TEST_F(AboutChooser, withoutAHostTheFirstCallIsReported)
{
    // Built without the recording host but with the same context, so its reports still arrive in
    // the fixture's ui.
    AboutBox connected(context);
    connected.click();
    AboutSelectionFrm *w = connected.window();
    ASSERT_NE(w, nullptr);
    w->choose(1);
    w->finish();
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].number, 91);
    EXPECT_EQ(ui.reports[0].placeText, finishPlace);
    EXPECT_NE(connected.window(), nullptr);
}

TEST_F(AboutChooser, clickingTheButtonAgainBringsTheSameChooserForward)
{
    AboutSelectionFrm *w = open();
    w->choose(3);
    // The second click must not build a new window, since that would lose the choice made in the
    // first.
    EXPECT_EQ(open(), w);
    EXPECT_EQ(w->chosenTemplate(), 3);
}

} // namespace
