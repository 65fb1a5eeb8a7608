// Every window of the add-in bears exactly its caption as the window system
// shows it, with the application named as the program names it.
#include "app/identity.h"
#include "shell/errorreport.h"
#include "shell/form1.h"
#include "shell/form2.h"
#include "shell/form3.h"
#include "shell/form5.h"
#include "shell/form6.h"
#include "shell/picturebutton.h"
#include "shell/startup.h"

#include "core/vberror.h"
#include "platform/desktop.h"
#include "platform/helpviewer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <tuple>

using namespace zandle;
using namespace zandle::shell;

namespace {

// Opens the add-in's windows and compares three things for each: the caption expected in the
// table, the title Qt holds and the title the X11 desktop reports. Ordinary windows are shown
// together and checked in one pass. Modal ones block their caller, so a timer checks them from
// inside their event loop and then closes them. Mismatches are gathered while the names checked
// are returned, and the test judges both at the end, so a window that never appeared fails as
// well.
constexpr int patienceMs = 30000;

// The captions the windows are given, by their object names.
const std::map<QString, QString> captions = {
    {QStringLiteral("Form2"), QStringLiteral("The Zandle")},
    {QStringLiteral("Form1"), QStringLiteral("Zandle")},
    {QStringLiteral("Form3"), QStringLiteral("The Zandle")},
    {QStringLiteral("Form5"), QStringLiteral("The Zandle is loading")},
    {QStringLiteral("Form6"), QStringLiteral("The Zandle says...")},
    {QStringLiteral("OptionsFrm"), QStringLiteral("The Zandle... Configuration Options")},
    {QStringLiteral("ErrMsg"), QStringLiteral("The Zandle says...")},
    {QStringLiteral("MessageBox"), QStringLiteral("The Zandle says...")},
};

} // namespace

class TitlesTest : public QObject
{
    Q_OBJECT

private:
    // Compares the window system's title of every shown window of the add-in
    // with its caption; gives the names checked.
    QStringList checkShownWindows()
    {
        QStringList checked;
        const auto windows = QApplication::topLevelWidgets();
        // The title wait below runs the event loop, where this window may be deleted. The guarded
        // pointer then becomes null, which is why w is tested again after the wait.
        for (const QPointer<QWidget> w : windows) {
            if (!w || !w->isVisible() || w->objectName().isEmpty() || w->inherits("QTipLabel"))
                continue;
            const QString name = w->objectName();
            const auto caption = captions.find(name);
            // A window missing from the table, such as HelpViewer, has no fixed caption to meet,
            // but its title is still compared with its own windowTitle().
            if (caption != captions.end() && w->windowTitle() != caption->second) {
                m_failures
                    << QStringLiteral("%1 has the caption \"%2\"").arg(name, w->windowTitle());
                continue;
            }
            const auto id = static_cast<platform::WindowId>(w->winId());
            // The title is there once the window is; then it is compared.
            std::ignore =
                QTest::qWaitFor([&] { return !w || !m_desktop->title(id).isEmpty(); }, patienceMs);
            if (w && m_desktop->title(id) != w->windowTitle())
                m_failures << QStringLiteral("%1 is titled \"%2\", not \"%3\"")
                                  .arg(name, m_desktop->title(id),
                                       w ? w->windowTitle() : QString());
            // Added even when the titles differ: the name means that the comparison was made, and
            // m_failures holds its result.
            checked << name;
        }
        return checked;
    }

    // Checks the shown windows from a timer while a modal window waits, then
    // closes it.
    QStringList checkWhileModalWaits(const std::function<void()> &open)
    {
        QStringList checked;
        bool done = false;
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || done || !QTest::qWaitForWindowExposed(modal, patienceMs))
                return;
            // Set before the check, whose waits run the event loop, so that no further tick begins
            // a second check.
            done = true;
            look.stop();
            checked = checkShownWindows();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QMessageBox::Abort);
        });
        // The timer must run before open() is called, because open() returns only after the modal
        // window has closed. By then the tick has filled the list.
        look.start();
        open();
        return checked;
    }

    std::unique_ptr<platform::Desktop> m_desktop;
    // Collected over all passes instead of failing at once, so one run reports every wrong title.
    QStringList m_failures;

private slots:
    void initTestCase()
    {
        // Must come before the first window: Qt can add the application's display name to a title,
        // and the test has to see the titles as the program gives them.
        app::nameApplication();
        m_desktop = platform::makeX11Desktop();
        // The checks use m_desktop without testing it. A failure here keeps Qt Test from running
        // the test functions at all.
        QVERIFY2(m_desktop, "no X11 desktop: run under scripts/with-session.sh");
    }

    void everyWindowBearsItsCaption()
    {
        QTemporaryDir folder;
        StartUp startUp(folder.path());
        startUp.run();
        QVERIFY(startUp.toolbox());
        // The splash stays until it has been looked at.
        QVERIFY(startUp.splash());
        startUp.splash()->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        startUp.openOptions(); // what the options tool behind cmdOptions does
        startUp.loadingNotice()->show();
        startUp.textInput()->show();
        Form1 shrunk;
        shrunk.show();
        const QString helpFile =
            qEnvironmentVariable("ZANDLE_PROGRAM_DIR") + QLatin1String("/zandle.hlp");
        platform::HelpViewer *help = platform::HelpViewer::showHelpTopic(helpFile, 90);
        // A window that is visible to Qt may not be on the screen yet, so each one is waited for
        // before the titles are read.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                QVERIFY(QTest::qWaitForWindowExposed(w, patienceMs));

        QStringList checked = checkShownWindows();
        // Windows opened earlier may still be shown and are then checked again. Repeated names do
        // no harm, as the list is only searched.
        checked += checkWhileModalWaits([] { showNotice(QStringLiteral("No open code window.")); });
        checked += checkWhileModalWaits([] {
            StepRunner steps;
            // The error is thrown on purpose, to bring up the error report as a failing tool
            // would.
            steps.step([] { throw VbError(err::typeMismatch); });
            runHandler(steps, QStringLiteral(" ocurred in the cmdTime event"));
        });
        // Judged before the names, because a window with a wrong caption is left out of the list
        // and would otherwise be reported only as not checked.
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
        for (const auto &[name, caption] : captions)
            QVERIFY2(checked.contains(name), qPrintable(name + QLatin1String(" was not checked")));
        // HelpViewer is not in the caption table, so the loop above does not ask for it.
        QVERIFY(help && checked.contains(QStringLiteral("HelpViewer")));
        platform::HelpViewer::closeHelp();
        startUp.closeWindows();
    }
};

QTEST_MAIN(TitlesTest)
#include "titles_test.moc"
