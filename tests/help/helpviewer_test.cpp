// The help viewer: opening at a topic, one window, messages, browsing, reload.
#include "platform/helpviewer.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <array>
#include <functional>
#include "support/waitbound.h"

using zandle::platform::HelpViewer;

namespace {

// Drives a real HelpViewer window on small help files written into a temporary directory and
// checks what its child widgets show. The tests open the window through the viewer's static show
// calls and then find its label, text, list and buttons by object name. The viewer is one instance
// shared by the whole process, so cleanup() closes it and waits for its deletion before the next
// test starts. The text below holds topics 1, 10, 20 and 30; the titles, list rows and context
// numbers the tests expect come from it.
const QByteArray helpText = "ZANDLE-HELP 1\n"
                            "@topic 1 Contents\n"
                            "Start at [[10]] or [[20|the second tool]].\n"
                            "@topic 10 Date Zandle\n"
                            "Pastes the date at the caret.\n"
                            "@topic 20 Exit\n"
                            "Closes the toolbox.\n"
                            "@topic 30 Markup stays text\n"
                            "<b>not bold</b> &amp; <a href=\"x\">no link</a>\n";

} // namespace

class HelpViewerTest : public QObject
{
    Q_OBJECT

private:
    // Removed with everything in it when the test object is destroyed, so no test deletes its own
    // files.
    QTemporaryDir m_dir;
    // Path of the good help file, set once in initTestCase(). A test that changes a file writes
    // one of its own, because later tests read this one.
    QString m_help;

    // Creates or overwrites a file in the temporary directory and gives its full path. Truncating
    // keeps the same file on disk, which is what sets the written_in_place case apart from a
    // rename. The data is flushed when the local QFile closes on return. A short write counts as a
    // failure too; qFatal ends the run because QVERIFY needs a function that returns void.
    QString write(const QString &name, const QByteArray &data)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // This lookup and the three after it go by type and object name, so the viewer has to keep
    // those names. findChild() gives null when nothing matches.
    static QLabel *message(HelpViewer *viewer)
    {
        return viewer->findChild<QLabel *>(QStringLiteral("lblMessage"));
    }
    static QTextBrowser *text(HelpViewer *viewer)
    {
        return viewer->findChild<QTextBrowser *>(QStringLiteral("txtTopic"));
    }
    static QListWidget *topics(HelpViewer *viewer)
    {
        return viewer->findChild<QListWidget *>(QStringLiteral("lstTopics"));
    }
    static QPushButton *button(HelpViewer *viewer, const char *name)
    {
        return viewer->findChild<QPushButton *>(QLatin1String(name));
    }

private slots:
    // Runs once, before the data functions as well, so their rows can already use m_help.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_help = write(QStringLiteral("zandle.hlp"), helpText);
    }

    // Runs after each test and each data row, also after a failed one. The QPointer turns null
    // when the viewer is really deleted, not merely hidden, so no later test can pick up the old
    // window. After a test that closed the window itself, the pointer is null from the start and
    // the wait ends at once.
    void cleanup()
    {
        QPointer<HelpViewer> viewer = HelpViewer::instance();
        HelpViewer::closeHelp();
        QTRY_VERIFY_WITH_TIMEOUT(viewer.isNull(), zandle::testing::waitBoundMs);
    }

    void opensAtTheTopic()
    {
        HelpViewer *viewer = HelpViewer::showHelpTopic(m_help, 10);
        QVERIFY(viewer);
        QCOMPARE(HelpViewer::instance(), viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Zandle Help - Date Zandle"));
        QCOMPARE(viewer->currentContext(), 10);
        QVERIFY(
            text(viewer)->toPlainText().contains(QStringLiteral("Pastes the date at the caret.")));
        // One row for each @topic line of helpText.
        QCOMPARE(topics(viewer)->count(), 4);
        QCOMPARE(topics(viewer)->currentItem()->text(), QStringLiteral("Date Zandle"));
        QVERIFY(message(viewer)->isHidden());
        // The prefixes pick out the buttons, lists and text boxes that the viewer names itself.
        // Qt's own inner widgets, such as viewports and scroll bars, are also found here and are
        // passed over.
        for (QWidget *control : viewer->findChildren<QWidget *>()) {
            if (control->objectName().startsWith(QLatin1String("cmd")) ||
                control->objectName().startsWith(QLatin1String("lst")) ||
                control->objectName().startsWith(QLatin1String("txt")))
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
    }

    void aSecondCallReusesTheWindow()
    {
        HelpViewer *first = HelpViewer::showHelpTopic(m_help, 10);
        HelpViewer *second = HelpViewer::showHelpTopic(m_help, 20);
        QCOMPARE(second, first);
        int viewers = 0;
        // Comparing the two pointers alone would not notice a second window left open, so the
        // viewers among all top-level windows are counted.
        for (QWidget *window : QApplication::topLevelWidgets())
            viewers += qobject_cast<HelpViewer *>(window) != nullptr ? 1 : 0;
        QCOMPARE(viewers, 1);
        QCOMPARE(second->windowTitle(), QStringLiteral("Zandle Help - Exit"));
        QVERIFY(text(second)->toPlainText().contains(QStringLiteral("Closes the toolbox.")));

        // A user who asks for help must see it, so showing a topic also has to bring back a
        // minimized window.
        first->showMinimized();
        QCOMPARE(HelpViewer::showHelpTopic(m_help, 1), first);
        QVERIFY(!first->isMinimized());
        QCOMPARE(first->currentContext(), 1);
    }

    // Screen readers name the window as its title does, whatever it shows:
    // a topic, another topic, the contents, a topic that is not there.
    void itsAccessibleNameFollowsItsTitle()
    {
        HelpViewer *viewer = HelpViewer::showHelpTopic(m_help, 10);
        const auto steps = std::to_array<std::function<void()>>({
            [] {},
            [&] { viewer->openTopic(m_help, 20); },
            [&] { viewer->back(); },
            [&] { viewer->showContents(); },
            [&] { viewer->openTopic(m_help, 999); },
        });
        QStringList titles;
        for (const auto &step : steps) {
            step();
            QCOMPARE(viewer->accessibleName(), viewer->windowTitle());
            titles << viewer->windowTitle();
        }
        titles.removeDuplicates();
        QVERIFY2(titles.size() >= 3, qPrintable(titles.join(QLatin1String(" | "))));
    }

    // The files are written while the table is built, before the first row runs. A shown value of
    // -1 means that no topic is current.
    void tellsWhatItCannotShow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("says");
        QTest::addColumn<int>("shown"); // the topic shown below the message

        QTest::newRow("missing_file") << m_dir.filePath(QStringLiteral("none.hlp")) << 10
                                      << QStringLiteral("was not found") << -1;
        QTest::newRow("no_file_named") << QString() << 10 << QStringLiteral("No help file") << -1;
        // The file itself is good, so the viewer falls back to topic 1 and tells about topic 95
        // above it.
        QTest::newRow("missing_topic")
            << m_help << 95 << QStringLiteral("Topic 95 is not in the help file") << 1;
        // The length is passed because the data holds a zero byte, at which a plain C string would
        // end.
        QTest::newRow("binary_windows_help")
            << write(QStringLiteral("old.hlp"), QByteArray("\x3F\x5F\x03\x00\x01", 5)) << 10
            << QStringLiteral("Windows Help file") << -1;
        QTest::newRow("random_bytes")
            << write(QStringLiteral("noise.hlp"), QByteArray("\xFF\xD8\xFF\x00\x10JFIF", 9)) << 10
            << QStringLiteral("binary data") << -1;
        QTest::newRow("malformed_topic")
            << write(QStringLiteral("bad.hlp"), "ZANDLE-HELP 1\n@topic 10 A\n@topic x B\n") << 10
            << QStringLiteral("Line 3") << -1;
    }

    void tellsWhatItCannotShow()
    {
        QFETCH(QString, file);
        QFETCH(int, context);
        QFETCH(QString, says);
        QFETCH(int, shown);
        HelpViewer *viewer = HelpViewer::showHelpTopic(file, context);
        QVERIFY(viewer->isVisible());
        QVERIFY(message(viewer)->isVisible());
        QVERIFY2(message(viewer)->text().contains(says), qPrintable(message(viewer)->text()));
        // As plain text, a file name or keyword quoted in the message cannot turn into markup.
        QCOMPARE(message(viewer)->textFormat(), Qt::PlainText);
        QCOMPARE(viewer->currentContext(), shown);

        // The same window then shows a good topic and the message goes.
        QCOMPARE(HelpViewer::showHelpTopic(m_help, 20), viewer);
        QVERIFY(message(viewer)->isHidden());
        QCOMPARE(viewer->currentContext(), 20);
    }

    void browsesByMouseAndKeyboard()
    {
        HelpViewer *viewer = HelpViewer::showHelpTopic(m_help, 1);
        // The clicks below are aimed at positions taken from the layout, so the window has to be
        // on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(viewer, zandle::testing::waitBoundMs));
        QPushButton *back = button(viewer, "cmdBack");
        QPushButton *forward = button(viewer, "cmdForward");
        QVERIFY(!back->isEnabled());

        // A link in the text, clicked.
        QTextBrowser *browser = text(viewer);
        // The link is written [[20|the second tool]], so only its label is in the document. The
        // found cursor selects that label and is null when the text is absent.
        QTextCursor cursor = browser->document()->find(QStringLiteral("the second tool"));
        QVERIFY(!cursor.isNull());
        QVERIFY(cursor.charFormat().isAnchor());
        // Moves two characters into the label and drops the selection, so that the click lands
        // inside the link and not on its edge.
        cursor.setPosition(cursor.selectionStart() + 2);
        const QPoint at = browser->cursorRect(cursor).center();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE_WITH_TIMEOUT(viewer->currentContext(), 20, zandle::testing::waitBoundMs);

        // A topic of the list, clicked, then the next one by the arrow key.
        QListWidget *list = topics(viewer);
        // Row 1 is the second topic of the file, number 10. visualItemRect() gives viewport
        // coordinates, so the click goes to the viewport and not to the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(viewer->currentContext(), 10);
        list->setFocus();
        // From row 1 the arrow key reaches row 2, topic 20, which must open without a click or
        // Enter.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(viewer->currentContext(), 20);

        // History: 1, 20, 10, 20.
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(viewer->currentContext(), 10);
        QTest::keyClick(viewer, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(viewer->currentContext(), 20);
        QTest::keyClick(viewer, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(viewer->currentContext(), 1);
        // Three steps back from the last of the four entries lead to the first, so only forward is
        // left.
        QVERIFY(!back->isEnabled());
        QVERIFY(forward->isEnabled());
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(viewer->currentContext(), 20);
        QTest::keyClick(viewer, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(viewer->currentContext(), 10);

        // A new topic drops the forward history.
        QTest::mouseClick(back, Qt::LeftButton);
        // Back has gone from 10 to the first 20, with 10 and 20 still ahead. Opening the contents
        // puts topic 1 after that 20 and discards both.
        QTest::mouseClick(button(viewer, "cmdContents"), Qt::LeftButton);
        QCOMPARE(viewer->currentContext(), 1);
        QVERIFY(!forward->isEnabled());

        QTest::keyClick(viewer, Qt::Key_Escape);
        // The instance may be deleted only once events run, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(HelpViewer::instance() == nullptr, zandle::testing::waitBoundMs);
    }

    // Topic 30 looks like HTML and holds no [[ ]] link. Its tags and its &amp; must appear
    // character for character.
    void showsTheFileAsText()
    {
        HelpViewer *viewer = HelpViewer::showHelpTopic(m_help, 30);
        const QTextDocument *doc = text(viewer)->document();
        QVERIFY(doc->toPlainText().contains(
            QStringLiteral("<b>not bold</b> &amp; <a href=\"x\">no link</a>")));
        // The plain text does not reveal whether a piece of it is a link, so the format of each
        // fragment is looked at as well.
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it)
                QVERIFY(!it.fragment().charFormat().isAnchor());
        }
    }

    void findsATopicByKeyword()
    {
        // The topic is titled Exit, so the search disregards case; the next one, for date, matches
        // a part of Date Zandle.
        HelpViewer *viewer = HelpViewer::showHelpKey(m_help, QStringLiteral("exit"));
        QCOMPARE(viewer->currentContext(), 20);
        HelpViewer::showHelpKey(m_help, QStringLiteral("date"));
        QCOMPARE(viewer->currentContext(), 10);
        // With no match the viewer shows topic 1 and names the keyword in its message.
        HelpViewer::showHelpKey(m_help, QStringLiteral("nothing like it"));
        QCOMPARE(viewer->currentContext(), 1);
        QVERIFY(message(viewer)->text().contains(QStringLiteral("nothing like it")));
        // The topic stays 1, so the hidden message is what shows that this call did its work.
        HelpViewer::showHelpContents(m_help);
        QCOMPARE(viewer->currentContext(), 1);
        QVERIFY(message(viewer)->isHidden());
    }

    // Writing in place changes the watched file itself. A rename puts another file under the same
    // name, and a watch held on the old file does not carry over to it.
    void readsTheFileAgainWhenItChanges_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("written_in_place") << false;
        QTest::newRow("replaced_by_rename") << true;
    }

    void readsTheFileAgainWhenItChanges()
    {
        QFETCH(bool, replaced);
        const QString path = write(QStringLiteral("changing.hlp"), helpText);
        HelpViewer *viewer = HelpViewer::showHelpTopic(path, 10);
        QVERIFY(text(viewer)->toPlainText().contains(QStringLiteral("Pastes the date")));

        // Both the body and the title of topic 10 change, while its number stays, so the viewer
        // can find its place again.
        QByteArray changed = helpText;
        changed.replace("Pastes the date at the caret.", "Types the date and the time.");
        changed.replace("@topic 10 Date Zandle", "@topic 10 Date stamp");
        if (replaced) {
            // QSaveFile writes to a temporary file, and commit() renames that over the target.
            QSaveFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(changed);
            QVERIFY(file.commit());
        } else {
            write(QStringLiteral("changing.hlp"), changed);
        }
        // No show call is made here: the viewer has to notice the change by itself.
        QTRY_VERIFY_WITH_TIMEOUT(
            text(viewer)->toPlainText().contains(QStringLiteral("Types the date and the time.")),
            zandle::testing::waitBoundMs);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Zandle Help - Date stamp"));
        QCOMPARE(viewer->currentContext(), 10);

        // Still watched after the change: a broken file is told, a mended one shown.
        write(QStringLiteral("changing.hlp"), "not help\n");
        QTRY_VERIFY_WITH_TIMEOUT(message(viewer)->isVisible(), zandle::testing::waitBoundMs);
        write(QStringLiteral("changing.hlp"), helpText);
        QTRY_VERIFY_WITH_TIMEOUT(message(viewer)->isHidden(), zandle::testing::waitBoundMs);
        // The viewer returns to topic 10, so its place outlives the time when the file could not
        // be read.
        QCOMPARE(viewer->currentContext(), 10);
    }
};

// Makes a QApplication, which widgets need. The .moc file is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(HelpViewerTest)
#include "helpviewer_test.moc"
