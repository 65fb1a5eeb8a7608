// The host's windows: title, Edit menu on the code window, Add-In Manager, Add-Ins menu, form view.
#include "devhost/addinmanagerdialog.h"
#include "devhost/captionlabel.h"
#include "devhost/codeeditor.h"
#include "devhost/componentfile.h"
#include "devhost/formview.h"
#include "devhost/mainwindow.h"
#include "devhost/twips.h"
#include "fakeloader.h"
#include "generators/about/about_template.h"
#include "support/textfit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include "support/waitbound.h"

using namespace devhost;
using devhost::testing::FakeLoader;

namespace {

// Handed to cutTexts() to tell the labels that captionsCut() measures by their ink from other
// widgets.
bool isCaptionLabel(const QWidget &w)
{
    return qobject_cast<const CaptionLabel *>(&w) != nullptr;
}

// The form's labels whose caption's ink goes past their box.
QStringList captionsCut(const FormView &view)
{
    // findChildren() searches the whole tree, so labels inside frames are measured too. A label is
    // listed as soon as its ink leaves the contents rectangle on any side: ink of 120x15 at 0,0 in
    // a box of 100x17 is reported, although its height fits.
    QStringList cut;
    for (const CaptionLabel *label : view.findChildren<CaptionLabel *>())
        if (!label->contentsRect().contains(label->inkRect()))
            cut << QStringLiteral("%1: \"%2\" is drawn over %3,%4 %5x%6 in a box of %7x%8")
                       .arg(label->objectName(), label->text())
                       .arg(label->inkRect().x())
                       .arg(label->inkRect().y())
                       .arg(label->inkRect().width())
                       .arg(label->inkRect().height())
                       .arg(label->contentsRect().width())
                       .arg(label->contentsRect().height());
    return cut;
}

} // namespace

// Each test gets a new MainWindow over a FakeLoader, with a new project and no VB.INI. The tests
// act as a user would, by menu actions, keys and dialog buttons, or through the object model, and
// then compare the widgets, the files and the loader's record. The loader answers when a test
// tells it to, so the state between a request and its answer can be looked at.
class WindowTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_ini;
    // Declared before the window, which is constructed with a reference to it.
    std::unique_ptr<FakeLoader> m_loader;
    std::unique_ptr<MainWindow> m_window;

    // Writes the bytes untranslated, so that the tests can compare VB.INI to the last CR LF.
    void writeIni(const QByteArray &bytes)
    {
        QFile file(m_ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a missing VB.INI and an empty one look the
    // same here.
    QByteArray ini() const
    {
        QFile file(m_ini);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    CodeEditor *editor() const { return m_window->activeEditor(); }
    // Looks the module up anew at each call, so after File New it is the new project's. The active
    // project must have a component, since nothing is checked before the dereference.
    Component &module() const { return *m_window->activeProject()->components().front(); }
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Answers the next modal question box (one that blocks the caller, as a
    // file dialog's does) with the button, and keeps its text.
    void answerTheNextQuestion(QMessageBox::StandardButton button, QString *text)
    {
        // Must be called before the step that opens the box, because that step does not return
        // until the box is answered; the timer fires in the box's own event loop. The text is
        // cleared first, so an empty string afterwards means that no question was answered. The
        // string has to outlive the timer, which writes through the pointer.
        text->clear();
        auto *timer = new QTimer(this);
        auto deadline = std::make_shared<QDeadlineTimer>(30000);
        connect(timer, &QTimer::timeout, this, [timer, deadline, button, text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Another modal widget, such as the file dialog, fails the cast, and a box without the
            // wanted button is left alone; either way the next tick looks again. The text is
            // copied before the click, which closes the box.
            if (box && box->button(button)) {
                *text = box->text();
                box->button(button)->click();
            } else if (!deadline->hasExpired()) {
                // Nothing to answer yet: the timer goes on every 20 ms until the 30 seconds are
                // over.
                return;
            }
            // Reached after the click or when the time is up. The timer is still emitting its
            // signal, so it is deleted later, and stop() keeps it from ticking until then.
            timer->deleteLater();
            timer->stop();
        });
        timer->start(20);
    }
    // Null when there is no warning, so tests can both wait for one and check that none came. Of
    // several, the last child is taken, which is the newest.
    QMessageBox *warning() const
    {
        const auto boxes = m_window->findChildren<QMessageBox *>(QStringLiteral("msgWarning"));
        return boxes.isEmpty() ? nullptr : boxes.last();
    }

private slots:
    void init()
    {
        m_ini = m_dir.filePath(QStringLiteral("VB.INI"));
        // The folder is shared by all tests, so the VB.INI of the one before is removed.
        QFile::remove(m_ini);
        m_loader = std::make_unique<FakeLoader>();
        m_window = std::make_unique<MainWindow>(*m_loader, m_ini.toStdString());
        m_window->newProject();
        m_window->show();
        m_window->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the focus checks after
        // paste and copy would fail.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get(), zandle::testing::waitBoundMs));
    }

    void cleanup()
    {
        // The window still refers to the loader, so it goes first.
        m_window.reset();
        m_loader.reset();
    }

    void titleBeginsWithTheProjectAndStaysWhileEditing()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Project1 - devhost [design]"));
        QVERIFY(editor());
        // The typing must reach the model and set the "Modified" label, yet leave the title as it
        // was; the title is compared before and after for that.
        QTest::keyClicks(editor(), QStringLiteral("Option Explicit"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Project1 - devhost [design]"));
        QCOMPARE(m_window->lblModified->text(), QStringLiteral("Modified"));
        QCOMPARE(module().code(), QStringLiteral("Option Explicit"));
        QCOMPARE(m_window->mainCaption(), m_window->windowTitle());
    }

    void pasteInsertsTheClipboardAtTheCaret_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("result");
        // The text goes in between a and b. CR LF has to become one LF: taken as two breaks, it
        // would give "ax\n\nyb".
        QTest::addRow("cr_lf_is_one_line_break") << "ab" << 1 << 0 << "x\r\ny"
                                                 << "ax\nyb";
        QTest::addRow("lone_cr_is_a_line_break") << "ab" << 1 << 0 << "x\ry"
                                                 << "ax\nyb";
        // Start 0 and length 5 select "hello", which the pasted text replaces; the space after it
        // stays.
        QTest::addRow("replaces_the_selection") << "hello world" << 0 << 5 << "bye"
                                                << "bye world";
        // The line end that closes the clipboard text is kept, so "End Sub" moves to a line of its
        // own.
        QTest::addRow("final_line_end_kept") << "End Sub" << 0 << 0 << "' stamp\r\n"
                                             << "' stamp\nEnd Sub";
    }

    void pasteInsertsTheClipboardAtTheCaret()
    {
        QFETCH(QString, code);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, clipboard);
        QFETCH(QString, result);
        module().setCode(code);
        // Set after the code, since the positions count characters of the new text.
        module().setSelection(start, length);
        QApplication::clipboard()->setText(clipboard);
        m_window->mnuEditPaste->trigger();
        // The model and the editor are compared separately, as each could hold the right text
        // without the other. The focus must be in the editor after the menu action.
        QCOMPARE(module().code(), result);
        QCOMPARE(editor()->lfText(), result);
        QCOMPARE(QApplication::focusWidget(), editor());
    }

    void copyPutsTheWholeTextWithCrLfAfterCtrlHomeCtrlShiftEnd()
    {
        module().setCode(QStringLiteral("Sub A()\n    B\nEnd Sub"));
        // The caret starts inside the first line, so that Ctrl+Home has something to do.
        module().setSelection(5, 0);
        // Emptied first, so that text left by an earlier test cannot pass for the copy.
        QApplication::clipboard()->clear();
        QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        m_window->mnuEditCopy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Sub A()\r\n    B\r\nEnd Sub"));
        QCOMPARE(module().selectionStart(), 0);
        // The model counts a line break as one character: 7 + 1 + 5 + 1 + 7 is 21 here, while the
        // clipboard text with its two CR LF pairs has 23.
        QCOMPARE(module().selectionLength(), static_cast<int>(module().code().size()));
        QCOMPARE(QApplication::focusWidget(), editor());
    }

    void editorAndModelStayTogether()
    {
        module().setCode(QStringLiteral("a\nb"));
        QCOMPARE(editor()->toPlainText(), QStringLiteral("a\nb"));
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
        // Qt's text widgets take Shift+Return as a line separator, not as a new paragraph. In the
        // model it has to be a plain LF all the same.
        QTest::keyClick(editor(), Qt::Key_Return, Qt::ShiftModifier);
        // The no-break space must arrive in the model as itself, not as an ordinary space.
        QTest::keyClicks(editor(), QStringLiteral("c\u00a0d"));
        QCOMPARE(module().code(), QStringLiteral("a\nb\nc\u00a0d"));
        m_window->mnuEditUndo->trigger();
        // How much one undo takes back depends on how the editor groups the typing, so it is
        // enough that the model's code changed with it.
        QVERIFY(module().code() != QStringLiteral("a\nb\nc\u00a0d"));
    }

    void addInManagerTicksLoadAndWriteTheSetting()
    {
        writeIni("[Add-Ins32]\r\nTheZandle.Connector=0\r\nOther.AddIn=0\r\n");
        m_window->mnuAddInManager->trigger();
        AddInManagerDialog *manager = m_window->addInManager();
        QVERIFY(manager && manager->isVisible());
        QCOMPARE(manager->windowTitle(), QStringLiteral("Add-In Manager"));
        QListWidget *list = manager->findChild<QListWidget *>(QStringLiteral("lstAddIns"));
        // The list may fill after the dialog is shown, so the count is waited for before any item
        // is touched.
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, zandle::testing::waitBoundMs);
        QCOMPARE(list->item(0)->text(), QStringLiteral("TheZandle.Connector"));
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);

        // Ticking the box is the whole command: the load request and the changed VB.INI are
        // expected as soon as setCheckState() returns. Just the one key changes, and the other
        // line keeps its bytes.
        list->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(m_loader->loads, QStringList{QStringLiteral("TheZandle.Connector")});
        QCOMPARE(ini(), QByteArray("[Add-Ins32]\r\nTheZandle.Connector=1\r\nOther.AddIn=0\r\n"));
        // The fake loader has not answered yet, so the item says so. The suffix has to go again
        // after answerLoaded().
        QTRY_COMPARE_WITH_TIMEOUT(list->item(0)->text(),
                                  QStringLiteral("TheZandle.Connector (loading...)"),
                                  zandle::testing::waitBoundMs);
        m_loader->answerLoaded(QStringLiteral("TheZandle.Connector"));
        QTRY_COMPARE_WITH_TIMEOUT(list->item(0)->text(), QStringLiteral("TheZandle.Connector"),
                                  zandle::testing::waitBoundMs);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);

        list->item(0)->setCheckState(Qt::Unchecked);
        // Unticking is recorded with 0 after the name; closing the host, in the exit test, gives
        // 1.
        QCOMPARE(m_loader->unloads, QStringList{QStringLiteral("TheZandle.Connector 0")});
        QCOMPARE(ini(), QByteArray("[Add-Ins32]\r\nTheZandle.Connector=0\r\nOther.AddIn=0\r\n"));
        QVERIFY(!warning());
    }

    void addInManagerSaysWhenVbIniIsMissing()
    {
        // init() has removed VB.INI and nothing writes one here, so the manager opens without it.
        m_window->mnuAddInManager->trigger();
        auto *status = m_window->addInManager()->findChild<QLabel *>(QStringLiteral("lblStatus"));
        QVERIFY(status->isVisible());
        // Just the beginning is compared, since the folder that follows differs from run to run.
        QVERIFY2(status->text().startsWith(QStringLiteral("VB.INI was not found in")),
                 qPrintable(status->text()));
        QCOMPARE(m_window->addInManager()->lstAddIns->count(), 0);
    }

    // An add-in installed for the machine, before the user has a VB.INI:
    // listed unticked with nothing to complain about; ticked, it loads and
    // VB.INI is made with its key.
    void addInManagerListsAnInstalledAddInWithoutVbIni()
    {
        QTemporaryDir installed;
        // An empty file is enough: the add-in is listed under the file's name.
        QFile marker(installed.filePath(QStringLiteral("TheZandle.Connector")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        // Set before the manager is opened, so that its first list already has the add-in.
        m_window->addIns().setOfferFolders({installed.path().toStdString()});
        m_window->mnuAddInManager->trigger();
        AddInManagerDialog *manager = m_window->addInManager();
        QListWidget *list = manager->lstAddIns;
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, zandle::testing::waitBoundMs);
        QCOMPARE(list->item(0)->text(), QStringLiteral("TheZandle.Connector"));
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        // VB.INI is missing here as well, but with an add-in to offer the status line stays
        // hidden.
        QVERIFY2(!manager->lblStatus->isVisible(), qPrintable(manager->lblStatus->text()));

        list->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(m_loader->loads, QStringList{QStringLiteral("TheZandle.Connector")});
        // The file did not exist until now; it is made with the section and the single key.
        QCOMPARE(ini(), QByteArray("[Add-Ins32]\r\nTheZandle.Connector=1\r\n"));
        QVERIFY(!warning());
    }

    void readOnlyVbIniWarnsButLoads()
    {
        writeIni("[Add-Ins32]\r\nOther.AddIn=0\r\n");
        // The file can still be read, so the manager lists the add-in, and it is the writing that
        // fails.
        QFile::setPermissions(m_ini, QFileDevice::ReadOwner);
        m_window->mnuAddInManager->trigger();
        QListWidget *list = m_window->addInManager()->lstAddIns;
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, zandle::testing::waitBoundMs);
        list->item(0)->setCheckState(Qt::Checked);
        // The load does not depend on the setting being stored: it is requested although VB.INI
        // cannot be changed.
        QCOMPARE(m_loader->loads, QStringList{QStringLiteral("Other.AddIn")});
        QTRY_VERIFY_WITH_TIMEOUT(warning(), zandle::testing::waitBoundMs);
        QVERIFY2(warning()->text().contains(QStringLiteral("VB.INI could not be changed")),
                 qPrintable(warning()->text()));
        // The failed change must leave the old content whole, not a shortened file.
        QCOMPARE(ini(), QByteArray("[Add-Ins32]\r\nOther.AddIn=0\r\n"));
        // Gives the file its write permission back before the next test's init() removes it.
        QFile::setPermissions(m_ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void addInsMenuShowsTheItemsAddInsAddAndReportsClicks()
    {
        AddInMenu &menu = m_window->addInMenu();
        // The item belongs to the bus name ":1.7"; the same name is used below to make its owner
        // leave.
        const int id = menu.add(QStringLiteral("The &Zandle"), QStringLiteral(":1.7"));
        menu.connectEvents(id, QStringLiteral(":1.7"), QStringLiteral("/CONNECTOR"));
        const QList<QAction *> actions = m_window->mnuAddIns->actions();
        // The manager's own entry, a separator and the new item. The item's text keeps its
        // ampersand, which marks the access key.
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QStringLiteral("&Add-In Manager..."));
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), QStringLiteral("The &Zandle"));

        QSignalSpy clicks(&menu, &AddInMenu::clicked);
        actions[2]->trigger();
        QCOMPARE(clicks.size(), 1);

        // An add-in that leaves the bus takes its items along.
        m_loader->leave(QStringLiteral("TheZandle.Connector"), QStringLiteral(":1.7"));
        // From three entries to two, without a call that removes the item.
        QCOMPARE(m_window->mnuAddIns->actions().size(), 2);
    }

    void formViewPlacesControlsByTheirTwips()
    {
        Project &project = *m_window->activeProject();
        Component *form = project.addForm();
        // The view is fetched before the form has any controls, so all that follows has to reach
        // it through changes to the model.
        FormView *view = m_window->formView(*form);
        QVERIFY(view);
        DesignObject *label = form->addControl(*classes::control(u"label"));
        form->setProperty(*label, u"left", 240);
        form->setProperty(*label, u"top", 1080);
        form->setProperty(*label, u"width", 3495);
        form->setProperty(*label, u"height", 495);
        // The ampersand marks an access key and is not drawn, so the label shows "Demo Version".
        form->setProperty(*label, u"caption", QStringLiteral("&Demo Version"));
        auto *shown = view->findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(shown);
        QCOMPARE(shown->text(), QStringLiteral("Demo Version"));
        // At 15 twips to a pixel across, left 240 is pixel 16 and width 3495 is 233 pixels. The
        // result is moved by the client area's corner, because a control's place counts from there
        // and not from the view's edge.
        QCOMPARE(shown->geometry(),
                 twips::toPixels(240, 1080, 3495, 495).translated(view->clientRect().topLeft()));
        QCOMPARE(twips::perPixelX(), 15.0);

        form->addControl(*classes::control(u"commandbutton"));
        auto *button = view->findChild<QPushButton *>(QStringLiteral("Command1"));
        QVERIFY(button);
        // The button is a drawing of a control on a form being designed, so it must not take the
        // focus.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        form->setProperty(*form->form(), u"height", 4980);
        // The form's height is an outer one: of the 4980 twips the client area gets 4575, which is
        // 405 less.
        QCOMPARE(view->clientRect().height(), twips::toPixelsY(4575));
    }

    void theAboutFormsShowEveryTextWhole_data()
    {
        QTest::addColumn<int>("number");
        // Templates are numbered from 1, and the last number is included.
        for (int number = 1; number <= zandle::generators::about::aboutTemplateCount; ++number)
            QTest::addRow("template_%d", number) << number;
    }

    // Each About form the add-in builds, drawn as the host draws a form: no
    // label cuts its text, wrapped at word boundaries as a label wraps it.
    void theAboutFormsShowEveryTextWhole()
    {
        QFETCH(int, number);
        Project &project = *m_window->activeProject();
        Component *form = project.addForm();
        const auto about = zandle::generators::about::aboutTemplate(number, 15360, 11520);
        // The form's own settings come first, then the controls in the template's order, each with
        // its settings in their order.
        for (const auto &setting : about.form)
            form->setProperty(*form->form(), setting.name, setting.value);
        for (const auto &control : about.controls) {
            // The result of classes::control() is dereferenced unchecked, so a template may name
            // just the classes the host knows.
            DesignObject *added = form->addControl(*classes::control(control.className));
            QVERIFY(added);
            for (const auto &setting : control.settings) {
                // Parts of a font are not properties of the control itself and go through
                // setFontItem().
                if (setting.kind == zandle::generators::about::Setting::Kind::FontItem)
                    form->setFontItem(*added, setting.name, setting.value);
                else
                    form->setProperty(*added, setting.name, setting.value);
            }
        }
        FormView *view = m_window->formView(*form);
        QVERIFY(view);
        // A form without labels would cut nothing and pass, so there must be at least one.
        QVERIFY(!view->findChildren<QLabel *>().isEmpty());
        // Two measures are joined: the ink of the caption labels, and what cutTexts() finds. All
        // texts found are listed in one failure.
        QStringList cut = captionsCut(*view);
        cut += zandle::testing::cutTexts(*view, isCaptionLabel);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void aLabelWrapsItsCaptionAtWordBoundariesInsideItsBox()
    {
        Project &project = *m_window->activeProject();
        Component *form = project.addForm();
        FormView *view = m_window->formView(*form);
        QVERIFY(view);
        DesignObject *label = form->addControl(*classes::control(u"label"));
        // 1500 twips are 100 pixels across, too narrow for the six words on one line, while the
        // height leaves room for several.
        form->setProperty(*label, u"width", 1500);
        form->setProperty(*label, u"height", 2000);
        form->setProperty(*label, u"caption", QStringLiteral("one two three four five six"));
        auto *shown = view->findChild<CaptionLabel *>(QStringLiteral("Label1"));
        QVERIFY(shown);
        QVERIFY(shown->wordWrap());
        QVERIFY2(captionsCut(*view).isEmpty(), qPrintable(captionsCut(*view).join(u'\n')));
        // Several lines, none wider than the box.
        QVERIFY(shown->inkRect().height() > shown->fontMetrics().height());
        // Too low for its lines, the same label cuts them: the check says so.
        form->setProperty(*label, u"height", 255);
        // This also tests captionsCut() itself: if it never reported anything, the checks for an
        // empty list would prove nothing.
        QCOMPARE(captionsCut(*view).size(), 1);
        // A word longer than the box is cut at the box's edge.
        form->setProperty(*label, u"height", 2000);
        form->setProperty(*label, u"caption", QStringLiteral("Supercalifragilistic"));
        QCOMPARE(captionsCut(*view).size(), 1);
    }

    void aChangedControlIsDrawnAgainAloneInItsPlace()
    {
        Project &project = *m_window->activeProject();
        Component *form = project.addForm();
        FormView *view = m_window->formView(*form);
        QVERIFY(view);
        const ClassInfo &label = *classes::control(u"label");
        DesignObject *first = form->addControl(label);
        DesignObject *frame = form->addControl(*classes::control(u"frame"));
        form->addControl(label);
        form->setProperty(*first, u"caption", QStringLiteral("First"));
        const auto widget = [&](const char *name) {
            return view->findChild<QWidget *>(QString::fromLatin1(name));
        };
        // A QPointer becomes null when its widget is deleted, so these two show later whether the
        // other controls were kept or built again.
        const QPointer<QWidget> frameShown = widget("Frame1");
        const QPointer<QWidget> lastShown = widget("Label2");
        QVERIFY(frameShown && lastShown);
        const auto order = [&] {
            QStringList names;
            // Qt keeps child widgets in stacking order, the lowest first, so the names in this
            // order tell what covers what. Children that are not widgets are skipped, and so is
            // what lies deeper inside a frame.
            for (const QObject *child : view->children())
                if (child->isWidgetType())
                    names << child->objectName();
            return names;
        };
        const QStringList stacked = order();
        QCOMPARE(stacked, (QStringList{QStringLiteral("Label1"), QStringLiteral("Frame1"),
                                       QStringLiteral("Label2")}));

        // A new caption, a new place, a new name: the other controls stay.
        form->setProperty(*first, u"caption", QStringLiteral("&Changed"));
        form->setProperty(*first, u"left", 600);
        // The renamed control has to be found under its new name, and nothing may be left under
        // the old one.
        form->setProperty(*first, u"name", QStringLiteral("lblTitle"));
        auto *changed = view->findChild<QLabel *>(QStringLiteral("lblTitle"));
        QVERIFY(changed);
        QCOMPARE(changed->text(), QStringLiteral("Changed"));
        // 600 twips are 40 pixels, counted from the client area's left edge.
        QCOMPARE(changed->x(), twips::toPixelsX(600) + view->clientRect().left());
        QVERIFY(!widget("Label1"));
        // Still not null after three changes to the first label: the frame and the last label are
        // the same widgets as before.
        QVERIFY(frameShown && lastShown);
        // Still below the controls added after it, as the form draws them.
        QCOMPARE(order(), (QStringList{QStringLiteral("lblTitle"), QStringLiteral("Frame1"),
                                       QStringLiteral("Label2")}));

        // A control taken into the frame from a file and the frame's font,
        // which it takes over, drawn with the frame.
        auto read = componentfile::parse(
            Component::Kind::Form,
            QStringLiteral("VERSION 4.00\r\nBegin VB.Form Form9 \r\n   Begin VB.Frame Frame1 \r\n"
                           "      Begin VB.Label Inner \r\n      End\r\n   End\r\nEnd\r\n"),
            {});
        QVERIFY(read.component);
        // The component moves into the project, which owns it from here on; the returned pointer
        // is used for the rest of the test.
        Component *nested = project.addComponent(std::move(read.component));
        m_window->showForm(*nested);
        FormView *nestedView = m_window->formView(*nested);
        QVERIFY(nestedView);
        // The frame is the first control read, as it stands before its label in the text.
        DesignObject *outer = nested->controls().front();
        nested->setFontItem(*outer, u"size", 24);
        // Looked up after the font change, since drawing the frame again may replace the widgets
        // inside it.
        auto *inner = nestedView->findChild<QLabel *>(QStringLiteral("Inner"));
        QVERIFY(inner);
        // The label was given no size of its own, so 24 can have come just from the frame.
        QCOMPARE(inner->font().pointSizeF(), 24.0);
        QCOMPARE(inner->parentWidget()->objectName(), QStringLiteral("Frame1"));
        Q_UNUSED(frame);
    }

    void newProjectAsksBeforeDroppingChanges()
    {
        module().setCode(QStringLiteral("Sub Keep()\nEnd Sub"));
        m_window->mnuFileNew->trigger();
        // The box is not modal to the caller: trigger() returns while it is open. A QPointer is
        // used because the box is deleted after its answer.
        QPointer<QMessageBox> box =
            m_window->findChild<QMessageBox *>(QStringLiteral("msgSaveChanges"));
        QVERIFY(box);
        QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), zandle::testing::waitBoundMs);
        box->button(QMessageBox::Cancel)->click();
        // Cancel has to leave the project and its code as they are.
        QCOMPARE(module().code(), QStringLiteral("Sub Keep()\nEnd Sub"));
        // The first box must be gone before the menu is used again, or findChild() could return it
        // in place of the second.
        QTRY_VERIFY_WITH_TIMEOUT(!box, zandle::testing::waitBoundMs);

        m_window->mnuFileNew->trigger();
        box = m_window->findChild<QMessageBox *>(QStringLiteral("msgSaveChanges"));
        QTRY_VERIFY_WITH_TIMEOUT(box && box->isVisible(), zandle::testing::waitBoundMs);
        box->button(QMessageBox::Discard)->click();
        // The macro evaluates module() at each try, so it reads the new project as soon as that
        // has replaced the old one.
        QTRY_COMPARE_WITH_TIMEOUT(module().code(), QString(), zandle::testing::waitBoundMs);
        QVERIFY(!m_window->activeProject()->isModified());
    }

    void saveAsAsksBeforeReplacingAFileAndNeverSavesOverAModule()
    {
        QTemporaryDir dir;
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        const QString moduleFile = dir.filePath(QStringLiteral("Module1.bas"));
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("my notes\n");
        file.close();
        module().setCode(QStringLiteral("Sub Keep()\nEnd Sub\n"));
        // This first save writes Module1.bas beside the project, so there is a module file to
        // protect; its bytes are kept for the comparisons below.
        QVERIFY(
            m_window
                ->saveProject(dir.filePath(QStringLiteral("P.vbp")), projectfile::SaveMode::SaveAs)
                .error.isEmpty());
        const QByteArray moduleBytes = bytesOf(moduleFile);

        m_window->mnuFileSaveAs->trigger();
        QPointer<QFileDialog> dialog =
            m_window->findChild<QFileDialog *>(QStringLiteral("dlgSaveProject"));
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), zandle::testing::waitBoundMs);
        QString asked;
        // Armed before accept(), which blocks on the question until it is answered.
        answerTheNextQuestion(QMessageBox::No, &asked);
        dialog->selectFile(notes);
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own checks still run.
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
        QVERIFY2(asked.contains(QStringLiteral("notes.txt already exists")), qPrintable(asked));
        // No must leave the file alone and the dialog open.
        QCOMPARE(bytesOf(notes), QByteArray("my notes\n"));
        QVERIFY(dialog && dialog->isVisible()); // the user may choose another name

        // Yes to replacing the file is not enough when it is one of the project's modules: the
        // save is refused with a warning and the module keeps its bytes.
        answerTheNextQuestion(QMessageBox::Yes, &asked);
        dialog->selectFile(moduleFile);
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
        QTRY_VERIFY_WITH_TIMEOUT(warning(), zandle::testing::waitBoundMs);
        QVERIFY2(
            warning()->text().contains(QStringLiteral("the project file cannot be saved over it")),
            qPrintable(warning()->text()));
        QCOMPARE(bytesOf(moduleFile), moduleBytes);
        warning()->close();
        // The dialog is waited out so that the next findChild() gets the one opened by the second
        // Save As.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, zandle::testing::waitBoundMs);

        m_window->mnuFileSaveAs->trigger();
        dialog = m_window->findChild<QFileDialog *>(QStringLiteral("dlgSaveProject"));
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), zandle::testing::waitBoundMs);
        answerTheNextQuestion(QMessageBox::Yes, &asked);
        dialog->selectFile(notes);
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
        QTRY_COMPARE_WITH_TIMEOUT(m_window->activeProject()->fileName(), notes,
                                  zandle::testing::waitBoundMs);
        // A file that is no module is replaced after Yes, whatever its extension. The module is
        // named without a folder, since it lies beside the new project file.
        QVERIFY(bytesOf(notes).startsWith("Module=Module1; Module1.bas\r\n"));
        QCOMPARE(bytesOf(moduleFile), moduleBytes);
    }

    void exitDisconnectsTheAddInsFirst()
    {
        // Written after init() has built the window; startAddIns() is what reads it here.
        writeIni("[Add-Ins32]\r\nTheZandle.Connector=1\r\n");
        m_window->startAddIns();
        m_loader->answerLoaded(QStringLiteral("TheZandle.Connector"));
        // The spy has to exist before close(), so that a signal sent too early would be counted.
        QSignalSpy finished(m_window.get(), &MainWindow::finished);
        m_window->close();
        QCOMPARE(m_loader->unloads, QStringList{QStringLiteral("TheZandle.Connector 1")});
        // With the add-in's answer still open the host neither finishes nor hides, which gives the
        // add-in time to disconnect.
        QCOMPARE(finished.size(), 0);
        QVERIFY(m_window->isVisible());
        m_loader->answerUnloaded(QStringLiteral("TheZandle.Connector"));
        // The answer completes the exit that close() began: one finished signal, and the window is
        // hidden.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!m_window->isVisible());
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
