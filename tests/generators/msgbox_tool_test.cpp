// The message box builder's handlers against the fake desktop: opening,
// Show's preview, Finish's paste and notice, the help checks and the error
// report.
#include "generators/msgbox/msgboxtool.h"

#include "core/vberror.h"
#include "generators/msgbox/msgboxfrm.h"
#include "host/codeinsertion.h"
#include "platform/helpviewer.h"
#include "support/fakedesktop.h"
#include "support/scriptedui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace zandle;
using zandle::generators::MessageBoxTool;
using zandle::generators::MsgBoxFrm;
using zandle::generators::PreviewRequest;

// The fake host window's title and the caption the tool reads are this same string. A paste finds
// its target by it, so the two must not drift apart.
const QString hostTitle = QStringLiteral("Project1 - Microsoft Visual Basic [design]");
// Shown in place of an error report when the code could not be put into a code window.
const QString notice = QStringLiteral("No code window was found open. Code has been copied to the "
                                      "clipboard - you may access it from there.");
// What Finish writes for the message Hello with nothing else touched. Of the four style names just
// vbExclamation has a value other than 0, so the sum is the 48 that Show uses at the defaults.
const QString defaultsCode = QStringLiteral(
    "Dim sMsg as String\r\nDim iBoxStyle as Integer\r\n\r\nsMsg = \"Hello\"\r\n"
    "iBoxStyle = vbApplicationModal + vbOKOnly + vbDefaultButton1 + vbExclamation\r\n\r\n"
    "MsgBox sMsg, iBoxStyle\r\n");

// The fake context is a base class and so is built before the members, which lets the tool take it
// in its initializer. Each test gets its own fixture, opens the window, clicks its buttons and
// reads the outcome from the desktop, the clipboard, the scripted boxes and the recorded previews.
class MessageBoxHandler : public ::testing::Test, protected zandle::testing::FakeToolContext
{
protected:
    void SetUp() override
    {
        // Fails as many times as captionFailures says and then works. With 1, the first reading
        // throws and the second returns the title.
        caption = [this] {
            if (captionFailures > 0) {
                --captionFailures;
                throw VbError(err::deviceUnavailable);
            }
            return hostTitle;
        };
        // A known text, so that a refused Finish can be shown to have left the clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("what was there"));
        // The window starts with some text, so the tests can tell code pasted after it from code
        // that replaced it.
        host = desktop.add({.title = hostTitle, .text = QStringLiteral("code "), .selection = {}});
        // Records the request instead of showing a box. A real one is modal and would hold up the
        // click on Show.
        tool.setPreview([this](const PreviewRequest &request) { previews.push_back(request); });
    }

    // Opens the window and types the message.
    MsgBoxFrm &open(const QString &message = QStringLiteral("Hello"))
    {
        // The click has to come first, since the window is made by it. The check below is an
        // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
        tool.click();
        MsgBoxFrm *w = tool.window();
        EXPECT_NE(w, nullptr);
        w->txtMssg->setPlainText(message);
        return *w;
    }

    platform::WindowId host = 0;
    // How many of the next caption readings throw.
    int captionFailures = 0;
    MessageBoxTool tool{context};
    // Show's requests in order; a failing preview set by a test adds nothing.
    std::vector<PreviewRequest> previews;
};

TEST_F(MessageBoxHandler, OpeningRefreshesHostCaptionAndShowsTheWindow)
{
    open();
    EXPECT_EQ(insertion.hostCaption(), hostTitle);
    EXPECT_TRUE(tool.window()->isVisible());
    EXPECT_TRUE(ui.reports.empty());
}

TEST_F(MessageBoxHandler, ClosingTheAddInsWindowsClosesItAndTheNextClickMakesItAnew)
{
    // Follows the window's lifetime: it stays set while the window is merely hidden and turns null
    // on deletion.
    QPointer<MsgBoxFrm> first = &open();
    tool.closeWindows();
    EXPECT_FALSE(first->isVisible());
    // Closing only schedules the deletion. Flushing it here makes sure that the next click cannot
    // find the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    tool.click();
    ASSERT_NE(tool.window(), nullptr);
    EXPECT_TRUE(tool.window()->isVisible());
}

TEST_F(MessageBoxHandler, AbortAfterAFailedCaptionShowsNoWindowIgnoreShowsIt)
{
    captionFailures = 1;
    ui.reportAnswers = {ReportAnswer::Abort};
    tool.click();
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].placeText, QStringLiteral(" ocurred in the cmdMessage event"));
    // Abort may leave no window or one that is not shown; both are accepted.
    EXPECT_TRUE(!tool.window() || !tool.window()->isVisible());

    captionFailures = 1;
    // Ignore goes on after the failed caption reading, so the window appears although the caption
    // was not renewed.
    ui.reportAnswers = {ReportAnswer::Ignore};
    tool.click();
    ASSERT_NE(tool.window(), nullptr);
    EXPECT_TRUE(tool.window()->isVisible());
}

// Finish waits for the host to fetch the clipboard with events running: the
// same Finish delivered again meanwhile runs nothing, so the code is pasted
// once and compiles.
TEST_F(MessageBoxHandler, ASecondFinishWhileTheFirstWaitsOnTheHostRunsNothing)
{
    MsgBoxFrm &w = open();
    // Runs inside the fake desktop's wait, that is, while the first Finish is still on the stack.
    // Both Finish and Show are clicked there.
    desktop.whileWaiting = [&] {
        w.Command10->click();
        w.Command11->click();
    };
    w.Command10->click();
    EXPECT_EQ(desktop.window(host).text, QStringLiteral("code ") + defaultsCode);
    // One set of keys for two clicks on Finish; the empty preview list below shows that Show was
    // held back as well.
    EXPECT_EQ(desktop.sent().size(), 1u);
    EXPECT_TRUE(previews.empty());
    EXPECT_FALSE(w.isVisible());
}

// The add-in closing its windows while Finish waits: the window goes out of
// sight at once and is deleted once Finish has returned.
TEST_F(MessageBoxHandler, ClosingTheAddInsWindowsDuringFinishDeletesTheWindowAfterIt)
{
    QPointer<MsgBoxFrm> w = &open();
    bool hiddenButAlive = false;
    desktop.whileWaiting = [&] {
        tool.closeWindows();
        // Tries to delete the window in the middle of its own handler. The state is noted in the
        // flag because it can be seen only from in here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        hiddenButAlive = w && w->isHidden();
    };
    w->Command10->click();
    EXPECT_TRUE(hiddenButAlive);
    // Closing the window midway does not stop the paste that was under way.
    EXPECT_EQ(desktop.window(host).text, QStringLiteral("code ") + defaultsCode);
    // Finish has returned, so the same flush now does delete the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    tool.click();
    ASSERT_NE(tool.window(), nullptr);
    EXPECT_TRUE(tool.window()->isVisible());
}

TEST_F(MessageBoxHandler, FinishPastesTheCodeIntoTheHostAndHidesTheWindow)
{
    MsgBoxFrm &w = open();
    w.Command10->click();
    EXPECT_EQ(desktop.window(host).text, QStringLiteral("code ") + defaultsCode);
    ASSERT_EQ(desktop.sent().size(), 1u);
    // Alt held over E and then P, sent once after the code has been put on the clipboard.
    EXPECT_EQ(desktop.sent()[0].events, keys::parse("%(EP)"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_TRUE(ui.reports.empty());
    // At least one of each, not an exact count: the pointer turned busy during the work and was
    // set back afterwards.
    EXPECT_GE(ui.busyPointers, 1);
    EXPECT_GE(ui.normalPointers, 1);
}

TEST_F(MessageBoxHandler, FinishWithoutTheHostWindowLeavesTheCodeOnTheClipboardWithTheNotice)
{
    MsgBoxFrm &w = open();
    // The host window can no longer be reached, but its caption is still known from the opening.
    desktop.window(host).mapped = false;
    w.Command10->click();
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], notice);
    EXPECT_TRUE(ui.reports.empty());
    // The code stays on the clipboard, as the notice promises. The window is hidden all the same:
    // this outcome counts as a finished Finish, not as an error.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), defaultsCode);
    EXPECT_TRUE(desktop.sent().empty());
    EXPECT_FALSE(w.isVisible());
}

// A form view in front of the host's code windows, or none open: the host
// says so when asked before the keys, and the notice shows at once.
TEST_F(MessageBoxHandler, FinishWhenTheHostsEditMenuReachesNoCodeWindowGivesTheNotice)
{
    MsgBoxFrm &w = open();
    // The answer the host gives before any key is sent. With false no keys go out, so the host's
    // text stays as it was.
    editMenuReachesCodeWindow = false;
    w.Command10->click();
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], notice);
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_TRUE(desktop.sent().empty());
    EXPECT_EQ(desktop.window(host).text, QStringLiteral("code "));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), defaultsCode);
    EXPECT_FALSE(w.isVisible());
    EXPECT_GE(ui.normalPointers, 1);
}

// The code window closes while the host handles the paste: the host,
// asked again once it has answered, says so, and the notice shows without
// a wait for a clipboard that nobody will take.
TEST_F(MessageBoxHandler, FinishWhenTheCodeWindowClosesDuringThePasteGivesTheNoticeAtOnce)
{
    MsgBoxFrm &w = open();
    int asked = 0;
    // Answers true the first time, so the keys are sent, and false the second time, after the code
    // window has gone.
    insertion.setEditMenuCheck([&]() -> std::optional<bool> { return ++asked == 1; });
    // The host gets the keys but takes nothing from the clipboard.
    desktop.window(host).handlesEditMenu = false;
    bool waited = false;
    // A timer of 0 fires as soon as events are processed. If the flag is still false after the
    // click, Finish never sat waiting in an event loop.
    QTimer::singleShot(0, [&] { waited = true; });
    w.Command10->click();
    EXPECT_FALSE(waited);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], notice);
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_EQ(desktop.sent().size(), 1u);
    EXPECT_EQ(desktop.window(host).text, QStringLiteral("code "));
    EXPECT_FALSE(w.isVisible());
    // Lets the pending timer fire while the flag it writes to by reference still exists.
    QCoreApplication::processEvents();
}

TEST_F(MessageBoxHandler, FinishWithAnEmptyHostCaptionTypesNothingAnywhere)
{
    MsgBoxFrm &w = open();
    // Set after the opening, because the opening reads the caption anew and would overwrite it.
    insertion.setHostCaption(QString());
    w.Command10->click();
    ASSERT_EQ(ui.notices.size(), 1u);
    EXPECT_EQ(ui.notices[0], notice);
    EXPECT_TRUE(desktop.sent().empty());
    // Without a caption there is no window to look for, so the keys must not go to whichever
    // window happens to be in front.
    EXPECT_EQ(desktop.window(host).text, QStringLiteral("code "));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), defaultsCode);
    EXPECT_FALSE(w.isVisible());
}

// One combination of help entries that Show and Finish refuse, with the message expected for it.
struct Refusal
{
    // Becomes the suffix of the test's name, so it may contain just letters, digits and
    // underscores.
    const char *name;
    const char *helpFile;
    const char *context;
    const char *message;
};

// Adds the parameter to the fixture, so each row runs with its own window, desktop and clipboard.
class HelpChecks : public MessageBoxHandler, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(HelpChecks, StopShowAndFinishWithTheirMessageAndKeepTheWindow)
{
    const Refusal &row = GetParam();
    MsgBoxFrm &w = open();
    w.txtHelpFile->setText(QString::fromUtf8(row.helpFile));
    w.txtHelpContext->setText(QString::fromUtf8(row.context));
    // A choice away from the start values, checked at the end to show that a refusal does not
    // reset the window.
    w.Option1->click();
    // Show first, then Finish. Each makes the same check and shows its own box, hence two boxes
    // below.
    for (QPushButton *action : {w.Command11, w.Command10})
        action->click();
    ASSERT_EQ(ui.boxes.size(), 2u);
    for (const auto &box : ui.boxes) {
        EXPECT_EQ(box.prompt.toStdString(), row.message);
        // 64 is the information icon with OK alone.
        EXPECT_EQ(box.style, 64);
        EXPECT_EQ(box.title, QStringLiteral("The Zandle says..."));
    }
    // The refusal comes before any effect: no preview, no keys, and the clipboard still holds the
    // text from SetUp.
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(desktop.sent().empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("what was there"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtMssg->toPlainText(), QStringLiteral("Hello"));
    EXPECT_EQ(w.txtHelpContext->text(), QString::fromUtf8(row.context));
    EXPECT_TRUE(w.Option1->isChecked());
}

// The file is given in the first row so that the non-numeric context is what gets refused. The
// other two rows leave out one half of the pair each.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpChecks,
    ::testing::Values(
        Refusal{"context_not_numeric", "a.hlp", "12a", "Help Context ID must be numeric."},
        Refusal{"context_without_file", "", "12",
                "If you specify a help Context ID then you must specify a Help File."},
        Refusal{"file_without_context", "a.hlp", "",
                "If you specify a Help file, you must also specify a help Context ID."}),
    [](const auto &row) { return std::string(row.param.name); });

// The worked example chosen by pointing and typing: the question icon,
// Yes/No/Cancel with No the default, system modal, Select Case, a title and help.
void chooseTheExample(MsgBoxFrm &w)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // The picture is chosen by the release of the mouse button, so a release is sent without a
    // press before it.
    QCoreApplication::sendEvent(w.Picture[3], &release);
    w.SSCommand[11]->click();
    w.Option4->click();
    w.Option1->click();
    w.txtDialogTitle->setText(QStringLiteral("Editor"));
    w.txtHelpFile->setText(QStringLiteral("C:\\APP\\APP.HLP"));
    w.txtHelpContext->setText(QStringLiteral("120"));
}

TEST_F(MessageBoxHandler, ShowPreviewsTheWorkedExampleWithStyle4387AndTheHelpButton)
{
    MsgBoxFrm &w = open(QStringLiteral("Save changes?"));
    chooseTheExample(w);
    w.Command11->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].prompt, QStringLiteral("Save changes?"));
    // The style is 32 for the question icon, 3 for Yes/No/Cancel, 256 for the second button as
    // default and 4096 for system modal, together 4387. The help file and context add 16384 for
    // the Help button, which makes 20771.
    EXPECT_EQ(previews[0].style, 4387 + 16384);
    EXPECT_EQ(previews[0].title, QStringLiteral("Editor"));
    EXPECT_EQ(previews[0].helpFile, QStringLiteral("C:\\APP\\APP.HLP"));
    // The typed text 120 arrives as a number.
    EXPECT_EQ(previews[0].helpContext, 120);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(desktop.sent().empty());
}

TEST_F(MessageBoxHandler, FinishPastesTheWorkedExampleAsItsGoldenText)
{
    QFile golden(QStringLiteral(ZANDLE_MSGBOX_DATA "/example.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    MsgBoxFrm &w = open(QStringLiteral("Save changes?"));
    chooseTheExample(w);
    w.Command10->click();
    // Compared as std::string so that gtest prints readable text on a mismatch. The golden file
    // holds just the generated code, and the host's own text is put in front of it.
    EXPECT_EQ(desktop.window(host).text.toStdString(),
              "code " + QString::fromLatin1(golden.readAll()).toStdString());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MessageBoxHandler, ShowAtTheDefaultsUsesStyle48WithoutTitleOrHelp)
{
    MsgBoxFrm &w = open();
    w.Command11->click();
    ASSERT_EQ(previews.size(), 1u);
    // The exclamation icon alone; the OK button, first default and application modality each add
    // 0.
    EXPECT_EQ(previews[0].style, 48);
    EXPECT_TRUE(previews[0].title.isEmpty());
    EXPECT_TRUE(previews[0].helpFile.isEmpty());
}

TEST_F(MessageBoxHandler, AHelpContextTooLargeForANumberIsReportedAsAnOverflow)
{
    MsgBoxFrm &w = open();
    w.txtHelpFile->setText(QStringLiteral("a.hlp"));
    // Twenty digits pass the check for a number, so no refusal box appears. The conversion
    // afterwards is what fails.
    w.txtHelpContext->setText(QStringLiteral("99999999999999999999"));
    ui.reportAnswers = {ReportAnswer::Abort};
    w.Command11->click();
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].number, err::overflow);
    // Names the handler of Show, so the error is reported by the button that was clicked.
    EXPECT_EQ(ui.reports[0].placeText,
              QStringLiteral(" ocurred in the MsgBoxFrm Command11 module"));
    EXPECT_TRUE(previews.empty());
}

TEST_F(MessageBoxHandler, AFailedPreviewIsReportedAndRetryShowsItAgain)
{
    MsgBoxFrm &w = open();
    // Counts down in the preview itself: the first call finds 1 and throws, the second finds 0 and
    // records the request.
    int failures = 1;
    tool.setPreview([&](const PreviewRequest &request) {
        if (failures-- > 0)
            throw VbError(err::outOfMemory);
        previews.push_back(request);
    });
    // Retry runs the failed preview again, so a single click on Show gives one report and one
    // recorded preview.
    ui.reportAnswers = {ReportAnswer::Retry};
    w.Command11->click();
    ASSERT_EQ(ui.reports.size(), 1u);
    EXPECT_EQ(ui.reports[0].number, err::outOfMemory);
    EXPECT_EQ(previews.size(), 1u);
}

// Answers the file chooser once it is up: the dialog is handed to the answer.
void answerChooser(const std::function<void(QFileDialog &)> &answer, QString *title,
                   QStringList *filters)
{
    // The chooser is modal and keeps the click from returning, so it has to be answered from a
    // timer that fires inside its event loop. Call this before the click that opens it.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // Captures by value, so the answer is copied and outlives this call. What title and filters
    // point to must still exist when the chooser comes up.
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Not up yet: the timer keeps running and looks again 10 ms later.
        if (!dialog)
            return;
        // Stopped before the answer is given, so a further tick cannot answer twice. The deletion
        // is deferred because this code runs in the timer's own signal.
        timer->stop();
        timer->deleteLater();
        *title = dialog->windowTitle();
        *filters = dialog->nameFilters();
        // Last, since the answer closes the dialog; title and filters have been read by then.
        answer(*dialog);
    });
    timer->start();
}

TEST_F(MessageBoxHandler, FindPutsTheChosenHelpFileAndAfterCancelWhatTheChooserReports)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("app.hlp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    MsgBoxFrm &w = open();
    QString title;
    QStringList filters;
    answerChooser(
        [&](QFileDialog &dialog) {
            dialog.selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file chooser's own version still runs.
            static_cast<QDialog &>(dialog).accept(); // as the Open button does
        },
        &title, &filters);
    w.Command12->click();
    EXPECT_EQ(title, QStringLiteral("Choose a file"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Help (*.hlp)")});
    EXPECT_EQ(w.txtHelpFile->text(), path);

    // Cancelled, the chooser still reports the name it holds; no message.
    w.txtHelpFile->setText(QStringLiteral("typed.hlp"));
    // The path from the first round comes back although the dialog is rejected, so the typed name
    // is overwritten.
    answerChooser([](QFileDialog &dialog) { dialog.reject(); }, &title, &filters);
    w.Command12->click();
    EXPECT_EQ(w.txtHelpFile->text(), path);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(ui.reports.empty());
    EXPECT_TRUE(w.isVisible());
}

// The real preview of the worked example, with the program's help file.
TEST(MessageBoxPreview, IsTheBoxOfTheStyleWithAHelpButtonThatOpensTheTopic)
{
    // Uses its own context instead of the fixture, whose recording preview would take the place of
    // the real box.
    zandle::testing::FakeToolContext fakes;
    MessageBoxTool tool(fakes.context);
    tool.click();
    MsgBoxFrm &w = *tool.window();
    w.txtMssg->setPlainText(QStringLiteral("Save changes?"));
    chooseTheExample(w);
    w.txtHelpFile->setText(QStringLiteral(ZANDLE_HELP_FILE));
    // Read as a decimal number in spite of the leading zero: topic 20 is expected below.
    w.txtHelpContext->setText(QStringLiteral("020"));

    // Holds copies of what the box shows, because the box is gone by the time the click on Show
    // returns and the checks run.
    struct Seen
    {
        bool shown = false;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        bool onTop = false;
        bool modal = false;
        // Starts at -1, so a viewer that never opened cannot pass for a topic.
        int helpContext = -1;
        QString helpFile;
    } seen;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Waits until the box is the active modal window and then looks at it once.
        if (!box || seen.shown)
            return;
        look.stop();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen.buttons << box->standardButton(button);
        seen.defaultButton = box->standardButton(box->defaultButton());
        seen.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.modal = box->windowModality() == Qt::ApplicationModal;
        // Help is clicked while the box is up and the viewer is read right away. No comes last
        // because it ends the box that Show is waiting for.
        box->button(QMessageBox::Help)->click();
        if (auto *viewer = platform::HelpViewer::instance()) {
            seen.helpContext = viewer->currentContext();
            seen.helpFile = viewer->helpFile();
        }
        box->button(QMessageBox::No)->click();
    });
    // Has to run before the click, which does not return until the timer has closed the box.
    look.start();
    w.Command11->click();

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, QStringLiteral("Editor"));
    EXPECT_EQ(seen.text, QStringLiteral("Save changes?"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_TRUE(seen.buttons.contains(QMessageBox::Yes) && seen.buttons.contains(QMessageBox::No) &&
                seen.buttons.contains(QMessageBox::Cancel) &&
                seen.buttons.contains(QMessageBox::Help));
    EXPECT_EQ(seen.defaultButton, QMessageBox::No);
    EXPECT_TRUE(seen.onTop); // system modal
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.helpContext, 20);
    EXPECT_EQ(seen.helpFile, QStringLiteral(ZANDLE_HELP_FILE));
    // The answer is not used: the window stays as it was.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtMssg->toPlainText(), QStringLiteral("Save changes?"));
    EXPECT_TRUE(fakes.ui.reports.empty());
    // The help viewer is a shared instance that does not belong to this tool, so it is closed here
    // and not left open for later tests.
    platform::HelpViewer::closeHelp();
}

} // namespace
