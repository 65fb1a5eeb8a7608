// The host's windows: title, Edit menu on the code window, Add-In Manager, Add-Ins menu, form view.
#include "devhost/addinmanagerdialog.h"
#include "devhost/codeeditor.h"
#include "devhost/formview.h"
#include "devhost/mainwindow.h"
#include "devhost/twips.h"
#include "fakeloader.h"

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

class WindowTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_ini;
    std::unique_ptr<FakeLoader> m_loader;
    std::unique_ptr<MainWindow> m_window;

    void writeIni(const QByteArray &bytes)
    {
        QFile file(m_ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray ini() const
    {
        QFile file(m_ini);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    CodeEditor *editor() const { return m_window->activeEditor(); }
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
        text->clear();
        auto *timer = new QTimer(this);
        auto deadline = std::make_shared<QDeadlineTimer>(30000);
        connect(timer, &QTimer::timeout, this, [timer, deadline, button, text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->button(button)) {
                *text = box->text();
                box->button(button)->click();
            } else if (!deadline->hasExpired()) {
                return;
            }
            timer->deleteLater();
            timer->stop();
        });
        timer->start(20);
    }
    QMessageBox *warning() const
    {
        const auto boxes = m_window->findChildren<QMessageBox *>(QStringLiteral("msgWarning"));
        return boxes.isEmpty() ? nullptr : boxes.last();
    }

private slots:
    void init()
    {
        m_ini = m_dir.filePath(QStringLiteral("VB.INI"));
        QFile::remove(m_ini);
        m_loader = std::make_unique<FakeLoader>();
        m_window = std::make_unique<MainWindow>(*m_loader, m_ini.toStdString());
        m_window->newProject();
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get(), zandle::testing::waitBoundMs));
    }

    void cleanup()
    {
        m_window.reset();
        m_loader.reset();
    }

    void titleBeginsWithTheProjectAndStaysWhileEditing()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Project1 - devhost [design]"));
        QVERIFY(editor());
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
        QTest::addRow("cr_lf_is_one_line_break") << "ab" << 1 << 0 << "x\r\ny"
                                                 << "ax\nyb";
        QTest::addRow("lone_cr_is_a_line_break") << "ab" << 1 << 0 << "x\ry"
                                                 << "ax\nyb";
        QTest::addRow("replaces_the_selection") << "hello world" << 0 << 5 << "bye"
                                                << "bye world";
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
        module().setSelection(start, length);
        QApplication::clipboard()->setText(clipboard);
        m_window->mnuEditPaste->trigger();
        QCOMPARE(module().code(), result);
        QCOMPARE(editor()->lfText(), result);
        QCOMPARE(QApplication::focusWidget(), editor());
    }

    void copyPutsTheWholeTextWithCrLfAfterCtrlHomeCtrlShiftEnd()
    {
        module().setCode(QStringLiteral("Sub A()\n    B\nEnd Sub"));
        module().setSelection(5, 0);
        QApplication::clipboard()->clear();
        QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        m_window->mnuEditCopy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Sub A()\r\n    B\r\nEnd Sub"));
        QCOMPARE(module().selectionStart(), 0);
        QCOMPARE(module().selectionLength(), static_cast<int>(module().code().size()));
        QCOMPARE(QApplication::focusWidget(), editor());
    }

    void editorAndModelStayTogether()
    {
        module().setCode(QStringLiteral("a\nb"));
        QCOMPARE(editor()->toPlainText(), QStringLiteral("a\nb"));
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(editor(), QStringLiteral("c\u00a0d"));
        QCOMPARE(module().code(), QStringLiteral("a\nb\nc\u00a0d"));
        m_window->mnuEditUndo->trigger();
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
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, zandle::testing::waitBoundMs);
        QCOMPARE(list->item(0)->text(), QStringLiteral("TheZandle.Connector"));
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);

        list->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(m_loader->loads, QStringList{QStringLiteral("TheZandle.Connector")});
        QCOMPARE(ini(), QByteArray("[Add-Ins32]\r\nTheZandle.Connector=1\r\nOther.AddIn=0\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(list->item(0)->text(),
                                  QStringLiteral("TheZandle.Connector (loading...)"),
                                  zandle::testing::waitBoundMs);
        m_loader->answerLoaded(QStringLiteral("TheZandle.Connector"));
        QTRY_COMPARE_WITH_TIMEOUT(list->item(0)->text(), QStringLiteral("TheZandle.Connector"),
                                  zandle::testing::waitBoundMs);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);

        list->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(m_loader->unloads, QStringList{QStringLiteral("TheZandle.Connector 0")});
        QCOMPARE(ini(), QByteArray("[Add-Ins32]\r\nTheZandle.Connector=0\r\nOther.AddIn=0\r\n"));
        QVERIFY(!warning());
    }

    void addInManagerSaysWhenVbIniIsMissing()
    {
        m_window->mnuAddInManager->trigger();
        auto *status = m_window->addInManager()->findChild<QLabel *>(QStringLiteral("lblStatus"));
        QVERIFY(status->isVisible());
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
        QFile marker(installed.filePath(QStringLiteral("TheZandle.Connector")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        m_window->addIns().setOfferFolders({installed.path().toStdString()});
        m_window->mnuAddInManager->trigger();
        AddInManagerDialog *manager = m_window->addInManager();
        QListWidget *list = manager->lstAddIns;
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, zandle::testing::waitBoundMs);
        QCOMPARE(list->item(0)->text(), QStringLiteral("TheZandle.Connector"));
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        QVERIFY2(!manager->lblStatus->isVisible(), qPrintable(manager->lblStatus->text()));

        list->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(m_loader->loads, QStringList{QStringLiteral("TheZandle.Connector")});
        QCOMPARE(ini(), QByteArray("[Add-Ins32]\r\nTheZandle.Connector=1\r\n"));
        QVERIFY(!warning());
    }

    void readOnlyVbIniWarnsButLoads()
    {
        writeIni("[Add-Ins32]\r\nOther.AddIn=0\r\n");
        QFile::setPermissions(m_ini, QFileDevice::ReadOwner);
        m_window->mnuAddInManager->trigger();
        QListWidget *list = m_window->addInManager()->lstAddIns;
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, zandle::testing::waitBoundMs);
        list->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(m_loader->loads, QStringList{QStringLiteral("Other.AddIn")});
        QTRY_VERIFY_WITH_TIMEOUT(warning(), zandle::testing::waitBoundMs);
        QVERIFY2(warning()->text().contains(QStringLiteral("VB.INI could not be changed")),
                 qPrintable(warning()->text()));
        QCOMPARE(ini(), QByteArray("[Add-Ins32]\r\nOther.AddIn=0\r\n"));
        QFile::setPermissions(m_ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void addInsMenuShowsTheItemsAddInsAddAndReportsClicks()
    {
        AddInMenu &menu = m_window->addInMenu();
        const int id = menu.add(QStringLiteral("The &Zandle"), QStringLiteral(":1.7"));
        menu.connectEvents(id, QStringLiteral(":1.7"), QStringLiteral("/CONNECTOR"));
        const QList<QAction *> actions = m_window->mnuAddIns->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QStringLiteral("&Add-In Manager..."));
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), QStringLiteral("The &Zandle"));

        QSignalSpy clicks(&menu, &AddInMenu::clicked);
        actions[2]->trigger();
        QCOMPARE(clicks.size(), 1);

        // An add-in that leaves the bus takes its items along.
        m_loader->leave(QStringLiteral("TheZandle.Connector"), QStringLiteral(":1.7"));
        QCOMPARE(m_window->mnuAddIns->actions().size(), 2);
    }

    void formViewPlacesControlsByTheirTwips()
    {
        Project &project = *m_window->activeProject();
        Component *form = project.addForm();
        FormView *view = m_window->formView(*form);
        QVERIFY(view);
        DesignObject *label = form->addControl(*classes::control(u"label"));
        form->setProperty(*label, u"left", 240);
        form->setProperty(*label, u"top", 1080);
        form->setProperty(*label, u"width", 3495);
        form->setProperty(*label, u"height", 495);
        form->setProperty(*label, u"caption", QStringLiteral("&Demo Version"));
        auto *shown = view->findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(shown);
        QCOMPARE(shown->text(), QStringLiteral("Demo Version"));
        QCOMPARE(shown->geometry(),
                 twips::toPixels(240, 1080, 3495, 495).translated(view->clientRect().topLeft()));
        QCOMPARE(twips::perPixelX(), 15.0);

        form->addControl(*classes::control(u"commandbutton"));
        auto *button = view->findChild<QPushButton *>(QStringLiteral("Command1"));
        QVERIFY(button);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        form->setProperty(*form->form(), u"height", 4980);
        QCOMPARE(view->clientRect().height(), twips::toPixelsY(4575));
    }

    void newProjectAsksBeforeDroppingChanges()
    {
        module().setCode(QStringLiteral("Sub Keep()\nEnd Sub"));
        m_window->mnuFileNew->trigger();
        QPointer<QMessageBox> box =
            m_window->findChild<QMessageBox *>(QStringLiteral("msgSaveChanges"));
        QVERIFY(box);
        QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), zandle::testing::waitBoundMs);
        box->button(QMessageBox::Cancel)->click();
        QCOMPARE(module().code(), QStringLiteral("Sub Keep()\nEnd Sub"));
        QTRY_VERIFY_WITH_TIMEOUT(!box, zandle::testing::waitBoundMs);

        m_window->mnuFileNew->trigger();
        box = m_window->findChild<QMessageBox *>(QStringLiteral("msgSaveChanges"));
        QTRY_VERIFY_WITH_TIMEOUT(box && box->isVisible(), zandle::testing::waitBoundMs);
        box->button(QMessageBox::Discard)->click();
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
        answerTheNextQuestion(QMessageBox::No, &asked);
        dialog->selectFile(notes);
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
        QVERIFY2(asked.contains(QStringLiteral("notes.txt already exists")), qPrintable(asked));
        QCOMPARE(bytesOf(notes), QByteArray("my notes\n"));
        QVERIFY(dialog && dialog->isVisible()); // the user may choose another name

        answerTheNextQuestion(QMessageBox::Yes, &asked);
        dialog->selectFile(moduleFile);
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
        QTRY_VERIFY_WITH_TIMEOUT(warning(), zandle::testing::waitBoundMs);
        QVERIFY2(
            warning()->text().contains(QStringLiteral("the project file cannot be saved over it")),
            qPrintable(warning()->text()));
        QCOMPARE(bytesOf(moduleFile), moduleBytes);
        warning()->close();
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
        QVERIFY(bytesOf(notes).startsWith("Module=Module1; Module1.bas\r\n"));
        QCOMPARE(bytesOf(moduleFile), moduleBytes);
    }

    void exitDisconnectsTheAddInsFirst()
    {
        writeIni("[Add-Ins32]\r\nTheZandle.Connector=1\r\n");
        m_window->startAddIns();
        m_loader->answerLoaded(QStringLiteral("TheZandle.Connector"));
        QSignalSpy finished(m_window.get(), &MainWindow::finished);
        m_window->close();
        QCOMPARE(m_loader->unloads, QStringList{QStringLiteral("TheZandle.Connector 1")});
        QCOMPARE(finished.size(), 0);
        QVERIFY(m_window->isVisible());
        m_loader->answerUnloaded(QStringLiteral("TheZandle.Connector"));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!m_window->isVisible());
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
