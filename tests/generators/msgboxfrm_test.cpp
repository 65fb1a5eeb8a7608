// The message box builder window on the offscreen platform: its defaults,
// the icon and grid selection display and the reset on re-activation.
#include "generators/msgbox/msgboxfrm.h"

#include "core/ansi.h"
#include "generators/msgbox/msgbox_code.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

using zandle::generators::MsgBoxFrm;

namespace {

// QColor equality compares the stored colour components, so a palette entry matches these
// constants exactly or not at all.
const QColor grey(0xC0, 0xC0, 0xC0);
const QColor red(0xFF, 0, 0);
const QColor black(0, 0, 0);

// Searches all descendants for one that has both this object name and this type. A miss in either
// gives null, so a caller that dereferences the result relies on the control being there;
// everyControlIsThereByName checks the pointers first.
template <typename T> T *control(QWidget &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}

QLabel *picture(QWidget &window, int number)
{
    // The byte array made by toLatin1() is a temporary that lasts until the end of this full
    // expression. Keeping its constData() in a variable for a later call would leave a dangling
    // pointer.
    return control<QLabel>(window, QStringLiteral("Picture%1").arg(number).toLatin1().constData());
}

QPushButton *gridButton(QWidget &window, int number)
{
    return control<QPushButton>(window,
                                QStringLiteral("SSCommand%1").arg(number).toLatin1().constData());
}

bool hasBorder(QLabel *label)
{
    // Judged by the frame shape alone: a label framed in any shape other than a box counts as
    // having no border.
    return label->frameShape() == QFrame::Box;
}

QColor backColour(QLabel *label)
{
    return label->palette().color(QPalette::Window);
}

QColor captionColour(QPushButton *button)
{
    return button->palette().color(QPalette::ButtonText);
}

// The picture a label shows, as an image, to compare tiles by their pixels.
QImage shown(QLabel *label)
{
    // QPixmap has no comparison of its own, while QImage compares by content. Two labels without a
    // picture would compare equal, so a match proves a tile's state only when the pictures are
    // known to differ.
    return label->pixmap().toImage();
}

void clickPicture(QWidget &window, int number)
{
    QTest::mouseClick(picture(window, number), Qt::LeftButton);
}

} // namespace

class MsgBoxFrmTest : public QObject
{
    Q_OBJECT

private slots:
    void freshOpeningShowsTheDefaults();
    void everyControlIsThereByName();
    void noIconThenInformationLeavesTheTileWhite();
    void noIconTileTurnsGreyWithABorder();
    void okOnlySwitchesSelectCaseBackToNo();
    void otherGridButtonsKeepSelectCase_data();
    void otherGridButtonsKeepSelectCase();
    void ignoreIsAbortRetryIgnoreWithTheThirdDefaultAloneInRed();
    void modalityFollowsTheOptions();
    void reactivationAfterAnotherWindowRestoresEveryDefault();
    void aDialogComingAndGoingKeepsTheEntries();
    void cancelHidesAndTheNextOpeningStartsAfresh();
    void theMessageIsReadAsTyped_data();
    void theMessageIsReadAsTyped();
};

void MsgBoxFrmTest::freshOpeningShowsTheDefaults()
{
    MsgBoxFrm w;
    w.show();
    // The position checks below need a window that has been placed, so wait until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Message Box Zandle"));
    // Centred across the screen, a quarter of its height from the top.
    const QRect screen = w.screen()->geometry();
    // QRect::center() rounds down, hence the slack of one pixel. On a screen 800 wide the centre
    // is 399; a window 301 wide placed at x 250 has its centre at 400 and still passes.
    QVERIFY(qAbs(w.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(w.frameGeometry().top() - screen.height() / 4) <= 1);
    QCOMPARE(w.choices().icon.name, QStringLiteral("vbExclamation"));
    QCOMPARE(w.choices().icon.value, 48);
    QCOMPARE(w.choices().buttonGroup.name, QStringLiteral("vbOKOnly"));
    QCOMPARE(w.choices().defaultButton.name, QStringLiteral("vbDefaultButton1"));
    QCOMPARE(w.choices().modality.name, QStringLiteral("vbApplicationModal"));
    // The exclamation icon selected: grey with a border; the rest plain.
    QVERIFY(hasBorder(picture(w, 1)));
    QCOMPARE(backColour(picture(w, 1)), grey);
    for (int i = 2; i <= 5; ++i)
        QVERIFY2(!hasBorder(picture(w, i)), qPrintable(QString::number(i)));
    // The fifth tile shows its state by swapping its picture, not just by border: picWhite when
    // unselected and picGrey when selected.
    QCOMPARE(shown(picture(w, 5)), shown(w.picWhite));
    // A child of a hidden window is not visible either, so this tells something only because the
    // window was shown above.
    QVERIFY(!w.picWhite->isVisible() && !w.picGrey->isVisible());
    // No grid button red, though OK only with the first default is chosen.
    for (int i = 1; i <= 13; ++i)
        QCOMPARE(captionColour(gridButton(w, i)), black);
    QVERIFY(control<QRadioButton>(w, "Option2")->isChecked());
    QVERIFY(control<QRadioButton>(w, "Option3")->isChecked());
    for (const char *box : {"txtHelpFile", "txtHelpContext", "txtDialogTitle"})
        QVERIFY2(control<QLineEdit>(w, box)->text().isEmpty(), box);
    QVERIFY(control<QPlainTextEdit>(w, "txtMssg")->toPlainText().isEmpty());
}

void MsgBoxFrmTest::everyControlIsThereByName()
{
    MsgBoxFrm w;
    const std::pair<const char *, const char *> frames[] = {
        {"Frame1", "Icons"},     {"Frame2", "Button Group and Default"},
        {"Frame9", "Modality"},  {"Frame4", "Select Case"},
        {"Frame5", "Help File"}, {"Frame6", "Help Context"},
        {"Frame7", "Message"},   {"Frame8", "Dialog Title"}};
    for (const auto &[name, title] : frames) {
        QGroupBox *frame = control<QGroupBox>(w, name);
        // QVERIFY2 returns from the test on failure, so the title is not read through a null
        // pointer, and the message names the control that was not found.
        QVERIFY2(frame, name);
        QCOMPARE(frame->title(), QLatin1String(title));
    }
    const std::pair<const char *, const char *> buttons[] = {
        {"Command12", "Find"},    {"Command13", "Cancel"}, {"Command10", "Finish"},
        {"Command11", "Show"},    {"SSCommand1", "OK"},    {"SSCommand10", "Ignore"},
        {"SSCommand13", "Cancel"}};
    for (const auto &[name, caption] : buttons) {
        QPushButton *button = control<QPushButton>(w, name);
        QVERIFY2(button, name);
        QCOMPARE(button->text(), QLatin1String(caption));
    }
    // The grid's rows do not overlap, and each button lies inside its frame.
    for (int i = 1; i <= 13; ++i) {
        QPushButton *button = gridButton(w, i);
        QVERIFY(button);
        // geometry() is relative to the button's parent and rect() starts at 0,0, so the
        // comparison makes sense for buttons that are direct children of Frame2.
        QVERIFY(w.Frame2->rect().contains(button->geometry()));
        // Starting at i + 1 compares each pair once, 78 pairs for 13 buttons. Buttons that merely
        // touch pass: one at x 0 with width 50 covers 0 to 49, and its neighbour may begin at 50.
        for (int j = i + 1; j <= 13; ++j)
            QVERIFY(!button->geometry().intersects(gridButton(w, j)->geometry()));
    }
    QCOMPARE(control<QLineEdit>(w, "txtHelpContext")->accessibleName(),
             QStringLiteral("Help Context"));
    // The window is not shown in this test, so these checks apply to the size it has straight
    // after construction.
    QVERIFY(w.rect().contains(w.Command11->geometry()));
    QVERIFY(w.rect().contains(w.Frame6->geometry()));
}

void MsgBoxFrmTest::noIconThenInformationLeavesTheTileWhite()
{
    MsgBoxFrm w;
    w.show();
    // Selecting the fifth tile first matters: in a fresh window it is white already, and the
    // checks below would pass without any switch back.
    clickPicture(w, 5);
    clickPicture(w, 2);
    QVERIFY(!hasBorder(picture(w, 5)));
    QCOMPARE(shown(picture(w, 5)), shown(w.picWhite));
    QVERIFY(hasBorder(picture(w, 2)));
    QCOMPARE(backColour(picture(w, 2)), grey);
    QVERIFY(!hasBorder(picture(w, 1)));
    // Only "not grey" is required, because the plain background depends on the palette in use.
    QVERIFY(backColour(picture(w, 1)) != grey);
    QCOMPARE(w.choices().icon.name, QStringLiteral("vbInformation"));
    QCOMPARE(w.choices().icon.value, 64);
}

void MsgBoxFrmTest::noIconTileTurnsGreyWithABorder()
{
    MsgBoxFrm w;
    w.show();
    clickPicture(w, 5);
    QVERIFY(hasBorder(picture(w, 5)));
    QCOMPARE(shown(picture(w, 5)), shown(w.picGrey));
    // Without this difference the comparison above, and those with picWhite elsewhere, could not
    // tell a selected tile from an unselected one.
    QVERIFY(shown(w.picGrey) != shown(w.picWhite));
    for (int i = 1; i <= 4; ++i)
        QVERIFY(!hasBorder(picture(w, i)));
    // A null QString equals an empty one, so either form of "no name" passes.
    QCOMPARE(w.choices().icon.name, QString());
    QCOMPARE(w.choices().icon.value, 0);
    // The keyboard selects as well.
    picture(w, 3)->setFocus();
    QTest::keyClick(picture(w, 3), Qt::Key_Space);
    QCOMPARE(w.choices().icon.name, QStringLiteral("vbCritical"));
}

void MsgBoxFrmTest::okOnlySwitchesSelectCaseBackToNo()
{
    MsgBoxFrm w;
    w.show();
    w.Option1->click();
    QVERIFY(w.Option1->isChecked());
    // Button 4 takes the red caption first, so the checks below can show it moving from 4 to 1.
    gridButton(w, 4)->click();
    gridButton(w, 1)->click();
    QVERIFY(w.Option2->isChecked());
    QVERIFY(!w.input().selectCase);
    QCOMPARE(w.choices().buttonGroup.name, QStringLiteral("vbOKOnly"));
    // The same choice as in a fresh window, but now red: the colour marks a click on the grid, not
    // the default choice.
    QCOMPARE(captionColour(gridButton(w, 1)), red);
    QCOMPARE(captionColour(gridButton(w, 4)), black);
}

void MsgBoxFrmTest::otherGridButtonsKeepSelectCase_data()
{
    QTest::addColumn<int>("button");
    // Button 1 is left out because it is the one that resets Select Case; the remaining twelve
    // each get a row.
    for (int i = 2; i <= 13; ++i)
        QTest::addRow("SSCommand%d", i) << i;
}

void MsgBoxFrmTest::otherGridButtonsKeepSelectCase()
{
    QFETCH(int, button);
    MsgBoxFrm w;
    w.show();
    w.Option1->click();
    gridButton(w, button)->click();
    QVERIFY(w.Option1->isChecked());
    QVERIFY(w.input().selectCase);
}

void MsgBoxFrmTest::ignoreIsAbortRetryIgnoreWithTheThirdDefaultAloneInRed()
{
    MsgBoxFrm w;
    w.show();
    // Another button is red beforehand, so the loop at the end also proves that the old mark is
    // cleared.
    gridButton(w, 5)->click();
    QTest::mouseClick(gridButton(w, 10), Qt::LeftButton);
    QCOMPARE(w.choices().buttonGroup.name, QStringLiteral("vbAbortRetryIgnore"));
    QCOMPARE(w.choices().buttonGroup.value, 2);
    QCOMPARE(w.choices().defaultButton.name, QStringLiteral("vbDefaultButton3"));
    // One grid button sets both group and default. The two values are separate here; added for a
    // MsgBox call they give 2 + 512 = 514.
    QCOMPARE(w.choices().defaultButton.value, 512);
    for (int i = 1; i <= 13; ++i)
        QCOMPARE(captionColour(gridButton(w, i)), i == 10 ? red : black);
}

void MsgBoxFrmTest::modalityFollowsTheOptions()
{
    MsgBoxFrm w;
    w.show();
    w.Option4->click();
    QCOMPARE(w.choices().modality.name, QStringLiteral("vbSystemModal"));
    QCOMPARE(w.choices().modality.value, 4096);
    // Option3 is checked from the start, so only going to Option4 and back shows that clicking it
    // sets the modality.
    w.Option3->click();
    QCOMPARE(w.choices().modality.name, QStringLiteral("vbApplicationModal"));
    QCOMPARE(w.choices().modality.value, 0);
}

// Fills in every choice and text, so that a reset has something to undo.
static void fillIn(MsgBoxFrm &w)
{
    QTest::keyClicks(w.txtMssg, QStringLiteral("Typed"));
    w.txtDialogTitle->setText(QStringLiteral("T"));
    w.txtHelpFile->setText(QStringLiteral("h.hlp"));
    w.txtHelpContext->setText(QStringLiteral("1"));
    // The no icon tile differs from the default in name, value, border and picture, so a reset
    // that misses one of these is noticed.
    clickPicture(w, 5);
    // Button 12 stands for vbYesNoCancel and, unlike button 1, leaves Select Case alone.
    gridButton(w, 12)->click();
    w.Option1->click();
    w.Option4->click();
}

// A failed check returns from this helper only and not from the calling test, although the failure
// is recorded. Both callers use it as their last step, so nothing runs on after a failure.
static void expectDefaults(MsgBoxFrm &w)
{
    // Relies on a value-initialised MessageBoxChoices describing a fresh window: exclamation icon,
    // OK only, first default button, application modal.
    QCOMPARE(w.choices(), zandle::generators::MessageBoxChoices{});
    QVERIFY(w.txtMssg->toPlainText().isEmpty());
    QVERIFY(w.txtDialogTitle->text().isEmpty());
    QVERIFY(w.txtHelpFile->text().isEmpty());
    QVERIFY(w.txtHelpContext->text().isEmpty());
    QVERIFY(w.Option2->isChecked() && w.Option3->isChecked());
    QVERIFY(hasBorder(picture(w, 1)));
    QVERIFY(!hasBorder(picture(w, 5)));
    QCOMPARE(shown(picture(w, 5)), shown(w.picWhite));
    QCOMPARE(captionColour(gridButton(w, 12)), black);
}

void MsgBoxFrmTest::reactivationAfterAnotherWindowRestoresEveryDefault()
{
    MsgBoxFrm w;
    QWidget toolbox;
    toolbox.setWindowTitle(QStringLiteral("The Zandle"));
    toolbox.resize(300, 60);
    toolbox.show();
    w.show();
    w.activateWindow();
    // Fill in only once the window is active; an activation that arrived later could wipe the
    // entries again.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    fillIn(w);
    QCOMPARE(w.input().message, QStringLiteral("Typed"));

    toolbox.activateWindow();
    // Wait until the other window really is active, or the window under test might not have lost
    // activation before it is asked to take it back.
    QVERIFY(QTest::qWaitForWindowActive(&toolbox));
    // Still as the user left it until it is active again.
    QCOMPARE(w.input().message, QStringLiteral("Typed"));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    expectDefaults(w);
}

void MsgBoxFrmTest::aDialogComingAndGoingKeepsTheEntries()
{
    MsgBoxFrm w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    fillIn(w);
    {
        // The box has the window as its parent, unlike the separate toolbox in the previous test.
        // That is the case in which the entries have to survive. The inner block destroys the box
        // before the window is activated again.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Preview"), QStringLiteral("x"),
                        QMessageBox::Ok, &w);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
    }
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.input().message, QStringLiteral("Typed"));
    QCOMPARE(w.choices().buttonGroup.name, QStringLiteral("vbYesNoCancel"));
    QVERIFY(w.input().selectCase);
}

void MsgBoxFrmTest::cancelHidesAndTheNextOpeningStartsAfresh()
{
    MsgBoxFrm w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    fillIn(w);
    // click() runs the connected slots before it returns, so the window can be checked at once
    // without waiting.
    w.Command13->click();
    QVERIFY(!w.isVisible());
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    expectDefaults(w);
}

void MsgBoxFrmTest::theMessageIsReadAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sMsgLine");
    QTest::addRow("no_break_space_stays_byte_A0") << QStringLiteral("a\u00A0b")
                                                  << QByteArray("sMsg = \"a\xA0"
                                                                "b\"");
    QTest::addRow("ordinary_blank") << QStringLiteral("a b") << QByteArray("sMsg = \"a b\"");
    QTest::addRow("no_break_spaces_around_a_line_end") << QStringLiteral("\u00A0a\nb\u00A0")
                                                       << QByteArray("sMsg = \"\xA0"
                                                                     "a\" & vbCrLf & \"b\xA0\"");
    QTest::addRow("accented_letter_and_quote")
        << QStringLiteral("caf\u00E9 \"x\"") << QByteArray("sMsg = \"caf\xE9 \"x\"\"");
}

// What the user types into the message reaches the generated line, and its
// single-byte form, character for character.
void MsgBoxFrmTest::theMessageIsReadAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sMsgLine);
    MsgBoxFrm w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (const QChar c : typed) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(w.txtMssg, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, w.txtMssg, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    QCOMPARE(w.input().message, typed);
    const std::string code = zandle::toAnsi(zandle::generators::GenerateMessageBoxCode(w.input()));
    QVERIFY2(QByteArray::fromStdString(code).contains(sMsgLine), code.c_str());
}

// Creates the QApplication and runs the slots. The .moc include after it is needed because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MsgBoxFrmTest)
#include "msgboxfrm_test.moc"
