// The code window as a code editor: colours, search, Go to Line, indenting,
// Undo of a paste, positions counted with CR LF, the accessible text, the
// host's icon, recent projects and the question about unsaved changes.
#include "devhost/codeeditor.h"
#include "devhost/finddialog.h"
#include "devhost/linebreaks.h"
#include "devhost/mainwindow.h"
#include "fakeloader.h"
#include "support/waitbound.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace devhost;
using devhost::testing::FakeLoader;

namespace {

// The contrast of two colours as the web's accessibility guidelines reckon it (1 to 21).
double contrast(const QColor &a, const QColor &b)
{
    // Each channel is first made linear, then weighted. The weights add up to 1, so white has
    // luminance 1 and black 0.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the divisor above zero for black. White on black gives 1.05 / 0.05 = 21, and
    // two equal colours give 1, whichever is passed first.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Builds on the application's palette and makes the window colour differ from the ground: white
// gives a window of about 243, and 0x1e (30) one of about 39. An editor that painted with the
// window colour instead of Base would therefore fail the comparison with the ground.
QPalette paletteOf(const QColor &ground, const QColor &ink)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, ground);
    palette.setColor(QPalette::Window,
                     ground.lightness() < 128 ? ground.lighter(130) : ground.darker(105));
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::WindowText, ink);
    return palette;
}

// The tests look words up here by their first or nth occurrence, with regard to case, so a new
// line can shift what they find. "Greet", for instance, skips the comment's "greeting" only
// because of the capital, and the first "String" has to be the type in the Dim line.
const QString sample = QStringLiteral("Option Explicit\n"
                                      "' The greeting\n"
                                      "Public Sub Greet(ByVal times As Integer)\n"
                                      "    Dim text As String\n"
                                      "    REM count down\n"
                                      "    text = \"Hello, \" & \"world\"\n"
                                      "    If times > 10 Then times = 10\n"
                                      "    MsgBox text, vbInformation\n"
                                      "End Sub\n");

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once for each row. init and cleanup surround each of these runs,
// so every row starts with a new loader, a new window and a new project.
class EditorTest : public QObject
{
    Q_OBJECT

private:
    // One directory serves all the tests of the class, so files left in it outlast a single test.
    QTemporaryDir m_dir;
    // Declared before the window, which is built on it, so that it is also destroyed after the
    // window.
    std::unique_ptr<FakeLoader> m_loader;
    std::unique_ptr<MainWindow> m_window;

    // Asked for anew at each use, because the editor goes away when its code window closes and
    // another one comes when it opens again.
    CodeEditor *editor() const { return m_window->activeEditor(); }
    // The first component of the active project, which in a new project is the module. The
    // reference belongs to the project that is active now, so call this again after a command that
    // changes the project.
    Component &module() const { return *m_window->activeProject()->components().front(); }
    QString ini() const { return m_dir.filePath(QStringLiteral("VB.INI")); }
    // A file that can't be opened reads as empty, so a contains() check on it is simply false.
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The question about unsaved changes, once it shows.
    QMessageBox *question() const
    {
        // The box is found by its object name, and both its existence and its visibility are
        // waited for. The result of the wait is dropped: if no such box turns up in time the
        // pointer stays null, and the caller has to check it.
        QMessageBox *box = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                box = m_window->findChild<QMessageBox *>(QStringLiteral("msgSaveChanges"));
                return box && box->isVisible();
            },
            zandle::testing::waitBoundMs);
        return box;
    }
    // Saves a new project whose module holds that code at each path in
    // turn; the last one stays open.
    void saveProjects(const std::vector<std::pair<QString, QString>> &projects)
    {
        // The order matters to callers: the last path ends up as the open project and the earlier
        // ones follow it in the list of recent projects. A QVERIFY that fails in here leaves only
        // this helper, so callers must look at QTest::currentTestFailed() before they go on.
        for (const auto &[path, code] : projects) {
            m_window->newProject();
            module().setCode(code);
            QVERIFY(m_window->saveProject(path, projectfile::SaveMode::SaveAs).error.isEmpty());
        }
    }
    void makeWindow()
    {
        // make_unique builds the new window before the assignment destroys an old one. A test that
        // wants a second window therefore resets m_window first, so that the two don't live at the
        // same time.
        m_window = std::make_unique<MainWindow>(*m_loader, ini().toStdString());
        m_window->newProject();
        m_window->show();
        m_window->activateWindow();
        // Shortcuts and QApplication::focusWidget() work only in an active window, so the tests
        // that type or check the focus depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get(), zandle::testing::waitBoundMs));
    }

private slots:
    void init()
    {
        // Has to happen before the window is made. Otherwise settings left by an earlier test in
        // the shared directory could be read at the start.
        QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("devhost.conf")));
        m_loader = std::make_unique<FakeLoader>();
        makeWindow();
    }

    void cleanup()
    {
        // The window goes first, while the loader it was built on still exists.
        m_window.reset();
        m_loader.reset();
    }

    void theLanguageIsColouredOnLightAndDark_data()
    {
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("ink");
        QTest::addRow("light") << QColor(Qt::white) << QColor(Qt::black);
        // A lightness of 30 is below the limit of 128, so this row must count as dark. Its ink has
        // a contrast of about 11.2 to the ground.
        QTest::addRow("dark") << QColor(0x1e, 0x1e, 0x1e) << QColor(0xd4, 0xd4, 0xd4);
    }

    void theLanguageIsColouredOnLightAndDark()
    {
        QFETCH(QColor, ground);
        QFETCH(QColor, ink);
        editor()->setPalette(paletteOf(ground, ink));
        module().setCode(sample);
        QCOMPARE(editor()->isDarkPalette(), ground.lightness() < 128);
        // Finds the nth occurrence, counted from 0, and returns the style there. Each search
        // starts one past the last hit, and the first at -1 + 1 = 0. With "text" and 1 it passes
        // the Dim line and stops at the assignment below it.
        const auto at = [&](const QString &what, int nth = 0) {
            qsizetype found = -1;
            for (int i = 0; i <= nth; ++i)
                found = sample.indexOf(what, found + 1);
            return editor()->styleAt(found);
        };
        // Keywords in any case, both kinds of comment, strings, numbers and operators.
        struct Case
        {
            const char *text;
            int nth;
            CodeEditor::Style style;
        };
        const Case cases[] = {
            {"Option", 0, CodeEditor::Keyword},   {"ByVal", 0, CodeEditor::Keyword},
            {"Dim", 0, CodeEditor::Keyword},      {"String", 0, CodeEditor::Keyword},
            {"' The", 0, CodeEditor::Comment},    {"greeting", 0, CodeEditor::Comment},
            {"REM", 0, CodeEditor::Comment},      {"count down", 0, CodeEditor::Comment},
            {"\"Hello", 0, CodeEditor::String},   {"world", 0, CodeEditor::String},
            {"10", 0, CodeEditor::Number},        {">", 0, CodeEditor::Operator},
            {"&", 0, CodeEditor::Operator},       {"text", 1, CodeEditor::Identifier},
            {"Greet", 0, CodeEditor::Identifier},
        };
        for (const auto &[text, nth, style] : cases) {
            const int found = at(QString::fromLatin1(text), nth);
            QVERIFY2(
                found == style,
                qPrintable(QStringLiteral("%1: style %2, not %3").arg(text).arg(found).arg(style)));
        }

        // Each kind has its own colour, and every one reads well on the ground.
        const int kinds[] = {CodeEditor::Keyword, CodeEditor::String,   CodeEditor::Comment,
                             CodeEditor::Number,  CodeEditor::Operator, CodeEditor::Identifier};
        // Equal colours fall together in the set, so it reaches the number of kinds only if all of
        // them differ.
        QSet<QRgb> colours;
        for (const int kind : kinds) {
            QCOMPARE(editor()->styleBackground(kind), ground);
            const QColor colour = editor()->styleColor(kind);
            colours.insert(colour.rgb());
            // 4.5 is the least contrast accepted for any kind, on both grounds. The message names
            // the colours, so a failing row shows at once which one to change.
            QVERIFY2(contrast(colour, ground) >= 4.5,
                     qPrintable(QStringLiteral("style %1: %2 on %3 has a contrast of %4")
                                    .arg(kind)
                                    .arg(colour.name(), ground.name())
                                    .arg(contrast(colour, ground))));
        }
        QCOMPARE(colours.size(), int(std::size(kinds)));
        QCOMPARE(editor()->styleColor(CodeEditor::Identifier), ink);

        // Light and dark pictures of a code window with code in it.
        const QString folder = qEnvironmentVariable("ZANDLE_SCREENSHOT_DIR");
        // Pictures are made only when the variable names a folder; an ordinary run writes nothing.
        // The focus and the caret are set first so that the picture shows the current line at the
        // Dim statement. The row's tag goes into the file name, which keeps light and dark apart.
        if (!folder.isEmpty()) {
            QMdiSubWindow *sub = m_window->mdiArea->currentSubWindow();
            sub->widget()->setFocus();
            module().setSelection(static_cast<int>(sample.indexOf(u"Dim")), 0);
            QDir().mkpath(folder);
            QVERIFY(sub->grab().save(
                QStringLiteral("%1/devhost_code_%2.png").arg(folder, QTest::currentDataTag())));
        }
    }

    void lineNumbersTheCurrentLineAndAFixedPitch()
    {
        module().setCode(sample);
        // The sample has nine lines and an empty one after the last line end, so the margin must
        // hold two digits and still have some room.
        QVERIFY(editor()->marginWidth(0) > editor()->fontMetrics().horizontalAdvance(u'9') * 2);
        QCOMPARE(editor()->marginType(0), QsciScintilla::NumberMargin);
        QVERIFY(editor()->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE) != 0);
        QVERIFY(editor()->SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE) ==
                QsciScintillaBase::SC_WRAP_NONE);
        // Asks the editor for the width in pixels of a text drawn in the identifier style. The
        // cast picks the SendScintilla overload that takes a string as its last argument.
        const auto width = [this](const char *text) {
            return editor()->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                           static_cast<unsigned long>(CodeEditor::Identifier),
                                           text);
        };
        // The narrowest and the widest letters come out equally wide only in a font of fixed
        // pitch.
        QCOMPARE(width("iiiiiiii"), width("WWWWWWWW"));
    }

    void findSelectsTheNextMatchAndWrapsRound()
    {
        module().setCode(QStringLiteral("Dim a\nA = a + 1\nCall Area(a)\n"));
        module().setSelection(0, 0);
        QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier);
        FindDialog *dialog = m_window->findDialog();
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), zandle::testing::waitBoundMs);
        // Find and Replace share one dialog. Opened by Ctrl+F it must hide the replacing part,
        // which the next test expects to see after Ctrl+H.
        QVERIFY(dialog->cmdReplace->isHidden());
        QTest::keyClicks(dialog->txtFind, QStringLiteral("a"));
        dialog->chkWholeWord->setChecked(true);

        // Whole words, without regard to case, from the caret on: a, A, a, a, then round again.
        const QList<int> starts = {4, 6, 10, 26, 4};
        dialog->cmdFindNext->click();
        QCOMPARE(module().selectionStart(), starts[0]);
        QCOMPARE(module().selectionLength(), 1);
        for (qsizetype i = 1; i < starts.size(); ++i) {
            // F3 goes to the editor, not to the dialog, and must go on with the text and options
            // last set there.
            QTest::keyClick(editor(), Qt::Key_F3);
            QCOMPARE(module().selectionStart(), starts[i]);
        }
        QCOMPARE(QApplication::focusWidget(), editor());

        // The code has "Area" but not "AREA", so with the case regarded the search must fail,
        // although the same letters are there.
        dialog->chkMatchCase->setChecked(true);
        dialog->txtFind->setText(QStringLiteral("AREA"));
        dialog->cmdFindNext->click();
        QCOMPARE(dialog->lblResult->text(), QStringLiteral("\"AREA\" was not found."));
        QCOMPARE(module().selectionStart(), 4); // the selection stays
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_F), m_window->mnuEditFind->shortcut());
        QCOMPARE(QKeySequence(Qt::Key_F3), m_window->mnuEditFindNext->shortcut());
    }

    void replaceOneByOneOrEverywhereAsOneUndo()
    {
        // There are five whole-word hits: three in the code, one in the comment and one after "max
        // =". The x inside max is not one.
        const QString code = QStringLiteral("x = 1\nX = x + 1 ' x\nmax = x\n");
        module().setCode(code);
        module().setSelection(0, 0);
        QTest::keyClick(editor(), Qt::Key_H, Qt::ControlModifier);
        FindDialog *dialog = m_window->findDialog();
        QTRY_VERIFY_WITH_TIMEOUT(dialog && dialog->isVisible(), zandle::testing::waitBoundMs);
        QVERIFY(dialog->txtReplace->isVisible());
        dialog->txtFind->setText(QStringLiteral("x"));
        dialog->txtReplace->setText(QStringLiteral("count"));
        dialog->chkWholeWord->setChecked(true);

        // Replace changes only a selection that is already a hit. With just a caret at 0 the first
        // click therefore selects and leaves the code as it is.
        dialog->cmdReplace->click(); // finds the first
        QCOMPARE(module().code(), code);
        QCOMPARE(module().selectionStart(), 0);
        dialog->cmdReplace->click(); // replaces it, finds the next
        QCOMPARE(module().code(), QStringLiteral("count = 1\nX = x + 1 ' x\nmax = x\n"));
        // "count = 1" and its line end take ten characters, so the X of the second line now starts
        // at 10 instead of 6.
        QCOMPARE(module().selectionStart(), 10);

        dialog->cmdReplaceAll->click();
        QCOMPARE(module().code(),
                 QStringLiteral("count = 1\ncount = count + 1 ' count\nmax = count\n"));
        // One of the five hits is already replaced, which leaves four.
        QCOMPARE(dialog->lblResult->text(), QStringLiteral("4 replacements made."));
        // A single Undo takes back all four replacements together but not the one made before
        // them, which is a step of its own.
        m_window->mnuEditUndo->trigger();
        QCOMPARE(module().code(), QStringLiteral("count = 1\nX = x + 1 ' x\nmax = x\n"));
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_H), m_window->mnuEditReplace->shortcut());
    }

    void goToLineMovesTheCaretThere()
    {
        QString code;
        for (int i = 1; i <= 300; ++i)
            code += QStringLiteral("Line%1 = %1\n").arg(i);
        module().setCode(code);
        module().setSelection(0, 0);
        QTest::keyClick(editor(), Qt::Key_G, Qt::ControlModifier);
        // Assigned inside the condition below, because the macro evaluates it again and again
        // until the dialog exists and shows.
        QInputDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (dialog = m_window->findChild<QInputDialog *>(QStringLiteral("dlgGoToLine"))) &&
                dialog->isVisible(),
            zandle::testing::waitBoundMs);
        QCOMPARE(dialog->intMaximum(), 301);
        QCOMPARE(dialog->intValue(), 1);
        dialog->setIntValue(250);
        dialog->accept();
        QCOMPARE(editor()->caretLine(), 250);
        QCOMPARE(module().selectionStart(), static_cast<int>(code.indexOf(u"Line250 ")));
        QCOMPARE(module().selectionLength(), 0);
        const int first =
            static_cast<int>(editor()->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
        const int shown =
            static_cast<int>(editor()->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        QVERIFY2(first <= 249 && 249 < first + shown, qPrintable(QString::number(first)));
        QCOMPARE(QApplication::focusWidget(), editor());
    }

    // In the typed column a line feed stands for Enter, a carriage return for Shift+Enter and a
    // tab for the Tab key. The caret starts at the end of the code.
    void enterKeepsTheIndentAndTabGoesToTheNextMultipleOfFour_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addRow("enter_keeps_four") << "    If a Then"
                                          << "\nb"
                                          << "    If a Then\n    b";
        QTest::addRow("enter_keeps_eight") << "        x = 1"
                                           << "\ny"
                                           << "        x = 1\n        y";
        QTest::addRow("shift_enter_keeps_four") << "    If a Then"
                                                << "\rb"
                                                << "    If a Then\n    b";
        QTest::addRow("enter_after_none") << "Sub A()"
                                          << "\nEnd Sub"
                                          << "Sub A()\nEnd Sub";
        // With one character before the caret Tab adds three spaces, to column 4.
        QTest::addRow("tab_from_column_1") << "x"
                                           << "\t="
                                           << "x   =";
        // Already on a multiple of four, so Tab adds a full four spaces rather than none.
        QTest::addRow("tab_from_column_4") << "abcd"
                                           << "\t="
                                           << "abcd    =";
        QTest::addRow("tab_at_the_start") << ""
                                          << "\tx"
                                          << "    x";
        // The first Tab adds two spaces to reach column 4 and the second four more to reach 8, six
        // in all.
        QTest::addRow("tab_twice") << "ab"
                                   << "\t\t="
                                   << "ab      =";
    }

    void enterKeepsTheIndentAndTabGoesToTheNextMultipleOfFour()
    {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        module().setCode(code);
        module().setSelection(static_cast<int>(code.size()), 0);
        // Typed key by key, since the indent and the tab stops come from how the editor handles
        // the keys; text set directly would not go through that.
        for (const QChar c : typed) {
            if (c == u'\n')
                QTest::keyClick(editor(), Qt::Key_Return);
            else if (c == u'\r')
                QTest::keyClick(editor(), Qt::Key_Return, Qt::ShiftModifier);
            else if (c == u'\t')
                QTest::keyClick(editor(), Qt::Key_Tab);
            else
                QTest::keyClicks(editor(), QString(c));
        }
        QCOMPARE(module().code(), result);
        // Tab must not have moved the focus on to another widget.
        QCOMPARE(QApplication::focusWidget(), editor());
    }

    void homeGoesToTheVeryStartOfTheLine()
    {
        module().setCode(QStringLiteral("Sub A()\n    B = 1\nEnd Sub"));
        // The second line starts at 8 and has four spaces, so 13 lies just after the B. Shift+Home
        // must select back to 8, five characters, and not stop at 12, where the text of the line
        // begins.
        module().setSelection(13, 0);
        QTest::keyClick(editor(), Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(module().selectionStart(), 8);
        QCOMPARE(module().selectionLength(), 5);
        // End drops the selection and moves the caret away, so the plain Home after it has a way
        // to go.
        QTest::keyClick(editor(), Qt::Key_End);
        QTest::keyClick(editor(), Qt::Key_Home);
        QCOMPARE(module().selectionStart(), 8);
        QCOMPARE(module().selectionLength(), 0);
    }

    void onePasteIsOneUndo()
    {
        const QString code = QStringLiteral("Sub A()\nEnd Sub");
        module().setCode(code);
        module().setSelection(8, 0);
        // Typed before the paste to show that Undo keeps the two apart: taking back the paste must
        // leave this x in place.
        QTest::keyClicks(editor(), QStringLiteral("x"));
        // The clipboard holds CR LF, as other programs put it there, while the code must come back
        // with plain line feeds.
        QApplication::clipboard()->setText(
            QStringLiteral("    a = 1\r\n    b = 2\r\n    c = 3\r\n"));
        m_window->mnuEditPaste->trigger();
        const QString pasted = QStringLiteral("Sub A()\nx    a = 1\n    b = 2\n    c = 3\nEnd Sub");
        QCOMPARE(module().code(), pasted);
        m_window->mnuEditUndo->trigger();
        QCOMPARE(module().code(), QStringLiteral("Sub A()\nxEnd Sub"));
        m_window->mnuEditRedo->trigger();
        QCOMPARE(module().code(), pasted);
        // A paste replacing a selection is one step too.
        module().setSelection(8, 1);
        m_window->mnuEditPaste->trigger();
        m_window->mnuEditUndo->trigger();
        QCOMPARE(module().code(), pasted);
        QCOMPARE(QApplication::focusWidget(), editor());
    }

    void positionsCountCrLfAsTheTextDoes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addRow("empty") << "";
        QTest::addRow("plain") << "Sub A()\n    B\nEnd Sub";
        QTest::addRow("empty_lines_and_a_last_line_end") << "\n\na\n\n";
        // Characters whose sizes differ by encoding: in UTF-8 they take two, three, four and two
        // bytes. The one beyond U+FFFF is also a surrogate pair, two units in a QString, so a
        // count of bytes or of whole characters would go wrong here.
        QTest::addRow("beyond_latin")
            << QStringLiteral("caf\u00e9 = \"\u20ac\"\n' \U0001F600 ok\n\u00a0x");
    }

    void positionsCountCrLfAsTheTextDoes()
    {
        QFETCH(QString, code);
        module().setCode(code);
        // The code must be held by the editor at this point, or the comparisons below would not
        // test the editor's own reckoning.
        QVERIFY(module().codeStore());
        QCOMPARE(module().code(), code);
        const QString crLf = text::toCrLf(code);
        // The functions on plain strings give the expected values. Both loops run past the end, so
        // positions out of range must be treated alike too: the row with empty lines has 5
        // characters, 9 with CR LF, and its offsets are tried from 0 to 11.
        for (qsizetype p = 0; p <= code.size() + 1; ++p)
            QCOMPARE(module().crLfOffset(p), text::crLfOffset(code, p));
        for (qsizetype o = 0; o <= crLf.size() + 2; ++o)
            QCOMPARE(module().lfPosition(o), text::lfPosition(code, o));
        // Selections survive the trip through the editor's own positions.
        for (int start = 0; start <= code.size(); ++start) {
            // Leaves out a selection that would start or end between the halves of a surrogate
            // pair, where the editor can have no position. At the end of the code a length of 1
            // reaches beyond the text, and only the start is compared.
            if ((start < code.size() && code[start].isLowSurrogate()) ||
                (start + 1 < code.size() && code[start + 1].isLowSurrogate()))
                continue;
            module().setSelection(start, 1);
            QCOMPARE(module().selectionStart(), start);
        }
    }

    void theCodeIsKeptOnceAndComesBackWhenTheWindowCloses()
    {
        module().setCode(sample);
        module().setSelection(5, 3);
        // The component belongs to the project, so this reference stays good when the code window
        // is deleted below.
        Component &c = module();
        QVERIFY(c.codeStore() == editor());
        QMdiSubWindow *sub = m_window->mdiArea->currentSubWindow();
        // Deleting the sub-window destroys the editor in it. Code and selection must have moved
        // back into the component by then, and codeStore() must be null rather than point to the
        // dead editor.
        delete sub;
        QVERIFY(!c.codeStore());
        QCOMPARE(c.code(), sample);
        QCOMPARE(c.selectionStart(), 5);
        QCOMPARE(c.selectionLength(), 3);
        // Set while no editor exists, so the component holds it alone and the window opened next
        // has to load it.
        c.setCode(QStringLiteral("' closed\n"));
        m_window->openCodeWindow(c);
        QCOMPARE(editor()->lfText(), QStringLiteral("' closed\n"));
        // Opening the window is no change that Undo could take back.
        QVERIFY(!editor()->isUndoAvailable());
    }

    void theAccessibleTextIsTheCode()
    {
        module().setCode(QStringLiteral("Sub A()\n    B \u00e9\nEnd Sub"));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(editor());
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Code of Module1"));
        QAccessibleTextInterface *text = face->textInterface();
        QVERIFY(text);
        // Two lines of eight characters with their line ends, and seven in the last, make 23. In
        // UTF-8 the accented letter takes two bytes, so a count of bytes would give 24.
        QCOMPARE(text->characterCount(), 23);
        QCOMPARE(text->text(0, text->characterCount()),
                 QStringLiteral("Sub A()\n    B \u00e9\nEnd Sub"));
    }

    void theEditMenuKeepsItsAccessKeys()
    {
        // Alt+E then P pastes and C copies; every item has a letter of its own.
        QCOMPARE(m_window->mnuEdit->title(), QStringLiteral("&Edit"));
        QMap<QChar, QString> letters;
        for (QAction *action : m_window->mnuEdit->actions()) {
            if (action->isSeparator())
                continue;
            // Takes the first ampersand that is followed by something else than another ampersand,
            // as a doubled one is only a literal sign in a menu text.
            const QRegularExpressionMatch key =
                QRegularExpression(QStringLiteral("&([^&])")).match(action->text());
            QVERIFY2(key.hasMatch(), qPrintable(action->text()));
            // Lower case on both sides, because access keys don't regard case: "&C" and "&c" would
            // be the same key.
            const QChar letter = key.captured(1).front().toLower();
            QVERIFY2(!letters.contains(letter),
                     qPrintable(action->text() + QStringLiteral(" and ") + letters[letter]));
            letters.insert(letter, action->text());
        }
        QCOMPARE(letters.value(u'p'), QStringLiteral("&Paste"));
        QCOMPARE(letters.value(u'c'), QStringLiteral("&Copy"));
        QCOMPARE(letters.value(u'f'), QStringLiteral("&Find..."));
        QCOMPARE(letters.value(u'g'), QStringLiteral("&Go to Line..."));
    }

    void theWindowsBearTheHostsIcon()
    {
        const QImage icon = QIcon(QStringLiteral(":/devhost/devhost.svg")).pixmap(32).toImage();
        // Two null images are equal, so without this check a missing icon would let the
        // comparisons below pass.
        QVERIFY(!icon.isNull());
        QCOMPARE(m_window->windowIcon().pixmap(32).toImage(), icon);
        QMdiSubWindow *sub = m_window->mdiArea->currentSubWindow();
        QVERIFY(sub);
        QCOMPARE(sub->windowIcon().pixmap(32).toImage(), icon);
        // A form opens a window of another kind, which becomes the current one and must bear the
        // icon as well.
        m_window->mnuFileAddForm->trigger();
        QCOMPARE(m_window->mdiArea->currentSubWindow()->windowIcon().pixmap(32).toImage(), icon);
    }

    void savedAndOpenedProjectsAreListedAsRecent()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("First.vbp"));
        const QString second = dir.filePath(QStringLiteral("Second.vbp"));
        saveProjects(
            {{first, QStringLiteral("' first\n")}, {second, QStringLiteral("' second\n")}});
        if (QTest::currentTestFailed())
            return;
        // The latest comes first, so the project saved last heads the list.
        QCOMPARE(m_window->recentProjects(), (QStringList{second, first}));
        // In the host's own settings file, not in VB.INI; a new window finds them there.
        QVERIFY(QFileInfo(m_window->settingsFile()).fileName() != QStringLiteral("VB.INI"));
        // Read while the window is still open, so the list must be written when it changes and not
        // only on closing.
        QVERIFY(bytesOf(m_window->settingsFile()).contains("First.vbp"));
        QVERIFY(!QFile::exists(ini()));
        // Closes the first window before the second is made. init is not run in between, so the
        // settings file stays and the new window can read it.
        m_window.reset();
        makeWindow();
        QCOMPARE(m_window->recentProjects(), (QStringList{second, first}));

        // Emitted by hand in place of opening the menu, so that its items match the list before
        // one is looked up by name.
        emit m_window->mnuFileRecent->aboutToShow();
        QAction *item =
            m_window->mnuFileRecent->findChild<QAction *>(QStringLiteral("mnuFileRecent2"));
        QVERIFY(item);
        // The number is the place in the list and also the access key. The project saved first
        // stands second here.
        QCOMPARE(item->text(), QStringLiteral("&2 ") + first);
        item->trigger();
        QCOMPARE(m_window->activeProject()->fileName(), first);
        QCOMPARE(module().code(), QStringLiteral("' first\n"));
        // Opening a project moves it to the top, which makes the other one number 2 for the step
        // below.
        QCOMPARE(m_window->recentProjects(), (QStringList{first, second}));

        // A project that is gone is said so and taken off the list.
        QVERIFY(QFile::remove(second));
        emit m_window->mnuFileRecent->aboutToShow();
        m_window->mnuFileRecent->findChild<QAction *>(QStringLiteral("mnuFileRecent2"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QMessageBox *>(QStringLiteral("msgWarning")),
                                 zandle::testing::waitBoundMs);
        // The failed opening must leave the project that was open as it is.
        QCOMPARE(m_window->activeProject()->fileName(), first);
        QCOMPARE(m_window->recentProjects(), QStringList{first});
    }

    void unsavedChangesAreAskedAbout_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        const QStringList commands = {QStringLiteral("new"), QStringLiteral("recent"),
                                      QStringLiteral("exit")};
        // Three commands with three answers each give nine rows, tagged for example new_save or
        // exit_cancel. The answer travels as an int and is cast back to a button when it is
        // clicked.
        for (const QString &command : commands) {
            QTest::addRow("%s_save", qPrintable(command)) << command << int(QMessageBox::Save);
            QTest::addRow("%s_discard", qPrintable(command))
                << command << int(QMessageBox::Discard);
            QTest::addRow("%s_cancel", qPrintable(command)) << command << int(QMessageBox::Cancel);
        }
    }

    void unsavedChangesAreAskedAbout()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        // Each project has a directory of its own, because each saves its module as Module1.bas
        // and the second would overwrite the first in a shared one.
        QTemporaryDir dir;
        QTemporaryDir otherDir;
        const QString other = otherDir.filePath(QStringLiteral("Other.vbp"));
        const QString mine = dir.filePath(QStringLiteral("Mine.vbp"));
        // The one to be edited is saved last, so it is open, and the other stands second in the
        // recent list, where the "recent" command picks it.
        saveProjects({{other, QStringLiteral("' other\n")}, {mine, QStringLiteral("' saved\n")}});
        if (QTest::currentTestFailed())
            return;
        const QString moduleFile = dir.filePath(QStringLiteral("Module1.bas"));
        module().setCode(QStringLiteral("' saved\n' and edited\n"));
        QVERIFY(m_window->activeProject()->isModified());
        // Set up before the command, so that no signal can be missed.
        QSignalSpy finished(m_window.get(), &MainWindow::finished);

        if (command == u"new") {
            m_window->mnuFileNew->trigger();
        } else if (command == u"recent") {
            emit m_window->mnuFileRecent->aboutToShow();
            m_window->mnuFileRecent->findChild<QAction *>(QStringLiteral("mnuFileRecent2"))
                ->trigger();
        } else {
            m_window->mnuFileExit->trigger();
        }
        // The commands return while the question is still open, which is why the test can look for
        // the box and click it here. Nothing may be lost or replaced before the answer.
        QMessageBox *box = question();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Save the changes to the project Project1?"));
        box->button(static_cast<QMessageBox::StandardButton>(answer))->click();
        QApplication::processEvents();

        const bool goes = answer != QMessageBox::Cancel;
        // Only an exit that isn't cancelled finishes the window, and just once. In the other rows
        // 0 is expected and already true, so they don't wait.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), command == u"exit" && goes ? 1 : 0,
                                  zandle::testing::waitBoundMs);
        // Only Save may write the edit to disk; after Discard and Cancel the file still holds the
        // text saved at the start.
        QCOMPARE(bytesOf(moduleFile).contains("and edited"), answer == QMessageBox::Save);
        if (!goes) {
            // Nothing lost: the same project, its edit and its caret, still to be saved.
            QCOMPARE(m_window->activeProject()->fileName(), mine);
            QCOMPARE(module().code(), QStringLiteral("' saved\n' and edited\n"));
            QVERIFY(m_window->activeProject()->isModified());
            QVERIFY(m_window->isVisible());
        } else if (command == u"new") {
            QVERIFY(m_window->activeProject()->fileName().isEmpty());
            QCOMPARE(module().code(), QString());
        } else if (command == u"recent") {
            QCOMPARE(m_window->activeProject()->fileName(), other);
            QCOMPARE(module().code(), QStringLiteral("' other\n"));
        }
    }
};

QTEST_MAIN(EditorTest)
#include "editor_test.moc"
