// The five builder windows against a fake chain: their controls, what their
// buttons hand to the chain, their checks, tooltips and right-click help.
#include "dialogbuilders_fakechain.h"

#include "generators/dialogs/builders/colorfrm.h"
#include "generators/dialogs/builders/filefrm.h"
#include "generators/dialogs/builders/fontfrm.h"
#include "generators/dialogs/builders/printfrm.h"
#include "shell/messagestyles.h"
#include "shell/tips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zandle;
using namespace zandle::generators::dialogs;
using Chain = zandle::testing::FakeDialogChain;

// Lets a Builder travel in a QVariant, which the test tables need for addColumn and QFETCH. The
// macro specializes a Qt template, so it stands outside every namespace and before the first use.
Q_DECLARE_METATYPE(zandle::generators::dialogs::Builder)

namespace {

// Searches all levels below the window and matches both type and name, case included: OpenFrm has
// txtControlname where FontFrm has txtControlName. A miss gives null after a warning that names
// the window and the control. The helpers below use the result at once, so for them the warning is
// the clue to a wrong name.
template <typename T> T *control(QWidget *window, const char *name)
{
    auto *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("%s has no %s", qPrintable(window->objectName()), name);
    return found;
}

void type(QWidget *window, const char *box, const QString &text)
{
    control<QLineEdit>(window, box)->setText(text);
}

// Toggles, and does not set: a box that starts checked is cleared by this. FontFrm's Check2 is
// such a box, and the rows about a missing font kind depend on it.
void check(QWidget *window, const char *box)
{
    control<QCheckBox>(window, box)->click();
}

// click() works on a window that was never shown, which is why most tests here do without show().
// A disabled button ignores it.
void click(QWidget *window, const char *button)
{
    control<QPushButton>(window, button)->click();
}

// The events go straight to the given widget, at a point near its corner. If the widget ignores
// the press, Qt passes it on to the parent, so a control without help must keep the press from
// reaching the window, which would open the topic.
void rightPress(QWidget *widget, Qt::MouseButton button = Qt::RightButton)
{
    QTest::mousePress(widget, button, {}, QPoint(2, 2));
    QTest::mouseRelease(widget, button, {}, QPoint(2, 2));
}

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name plus _data,
// once per row. No state is kept in the class: every test makes its own chain, and makes it before
// the windows because they refer to it until they are destroyed.
class BuilderWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    // F1 on a control that answers the right button opens the builder's
    // topic, on a text box nothing; Escape is Cancel.
    void keysOfEachBuilder_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("topic");
        QTest::addRow("color_cancel") << Builder::Color << "cmdCancel" << 220;
        QTest::addRow("color_flag") << Builder::Color << "Check1" << 220;
        QTest::addRow("font_flag") << Builder::Font << "Check7" << 210;
        QTest::addRow("font_name_box") << Builder::Font << "txtControlName" << 0;
        QTest::addRow("open_back") << Builder::Open << "Command1" << 240;
        QTest::addRow("save_show") << Builder::Save << "Show" << 250;
        QTest::addRow("print_finish") << Builder::Print << "Command2" << 230;
    }

    // Each row sends two keys to the same control: F1, whose answer depends on the control, then
    // Escape, which must reach the chain from any of them, text boxes included, and must not
    // deliver or go back.
    void keysOfEachBuilder()
    {
        QFETCH(Builder, builder);
        QFETCH(QString, control);
        QFETCH(int, topic);
        Chain chain;
        auto window = makeBuilderWindow(builder, chain);
        window->show();
        auto *focused = window->findChild<QWidget *>(control);
        QVERIFY(focused);
        // Keyboard focus belongs to the active window, so the window is made active before the
        // control is given the focus.
        QApplication::setActiveWindow(window.get());
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F1);
        // A topic of 0 in the table stands for no help at all, so the expected list is empty and
        // not a list holding 0.
        QCOMPARE(chain.ui.helpTopics, topic ? std::vector<int>{topic} : std::vector<int>{});
        QTest::keyClick(focused, Qt::Key_Escape);
        QCOMPARE(chain.closeAlls, 1);
        QVERIFY(chain.deliveries.empty());
        QVERIFY(chain.backs.empty());
    }

    // The windows differ in the name of the box for the control's name, in the name of the preview
    // button (Show in SaveFrm, Command3 elsewhere) and in the number of flag boxes. Those
    // differences are columns; what is the same everywhere is written in the test itself.
    void eachWindowHasTheCommonControls_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("nameBox");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<int>("flags");
        QTest::addRow("color") << Builder::Color << "ColorFrm"
                               << "Color Dialog Zandle"
                               << "Text2"
                               << "Command3" << 4;
        QTest::addRow("font") << Builder::Font << "FontFrm"
                              << "Font"
                              << "txtControlName"
                              << "Command3" << 18;
        QTest::addRow("open") << Builder::Open << "OpenFrm"
                              << "Open file"
                              << "txtControlname"
                              << "Command3" << 16;
        QTest::addRow("save") << Builder::Save << "SaveFrm"
                              << "Save file"
                              << "txtControlName"
                              << "Show" << 16;
        QTest::addRow("print") << Builder::Print << "PrintFrm"
                               << "Print"
                               << "txtControlName"
                               << "Command3" << 16;
    }

    void eachWindowHasTheCommonControls()
    {
        QFETCH(Builder, builder);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, nameBox);
        QFETCH(QString, preview);
        QFETCH(int, flags);
        Chain chain;
        // Set before the window is made, because the tooltips are read further down without
        // showing the window, and they are empty while this is 0.
        chain.settings.DialogTips = 1;
        auto window = makeBuilderWindow(builder, chain);
        QCOMPARE(window->objectName(), name);
        QCOMPARE(window->windowTitle(), caption);
        auto *frame = control<QGroupBox>(window.get(), "Frame1");
        QVERIFY(frame);
        QCOMPARE(frame->title(), QStringLiteral("Flags"));
        auto *box = control<QLineEdit>(window.get(), qPrintable(nameBox));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("CommonDialog1"));
        QCOMPARE(qobject_cast<QGroupBox *>(box->parentWidget())->title(),
                 QStringLiteral("Control Name"));
        // The order is the order on screen from left to right, and tags runs parallel to it: entry
        // i of both describes the same button. A button moved in one list must be moved in the
        // other.
        const std::pair<QString, QString> buttons[] = {
            {QStringLiteral("cmdCancel"), QStringLiteral("Cancel")},
            {QStringLiteral("Command1"), QStringLiteral("Back")},
            {QStringLiteral("Command2"), QStringLiteral("Finish")},
            {preview, QStringLiteral("Show")}};
        const QString tags[] = {
            QStringLiteral("Close all dialogs"), QStringLiteral("Back one form"),
            QStringLiteral("Insert finished code"), QStringLiteral("Preview dialog box")};
        // Any x from 0 up passes for the first button, and each later one must start further right
        // than the one before.
        int left = -1;
        for (int i = 0; i < 4; ++i) {
            auto *button = control<QPushButton>(window.get(), qPrintable(buttons[i].first));
            QVERIFY(button);
            QCOMPARE(button->text(), buttons[i].second);
            QCOMPARE(button->toolTip(), tags[i]);
            // One row, in this order, inside the window.
            QVERIFY(button->x() > left);
            left = button->x();
            QVERIFY(window->rect().contains(button->geometry()));
        }
        for (int n = 1; n <= flags; ++n)
            QVERIFY(control<QCheckBox>(frame, qPrintable(QStringLiteral("Check%1").arg(n))));
        // Asks for the number after the last, so an extra box is noticed too: with 4 flags Check1
        // to Check4 must exist and Check5 must not. The search is limited to the Flags frame.
        QVERIFY(!frame->findChild<QCheckBox *>(QStringLiteral("Check%1").arg(flags + 1)));
        // Every caption shows whole, and no label covers its field.
        for (QCheckBox *c : frame->findChildren<QCheckBox *>()) {
            QVERIFY2(frame->rect().contains(c->geometry()), qPrintable(c->objectName()));
            // A box narrower than its size hint would cut off its caption, for instance after a
            // change of font or text.
            QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->objectName()));
        }
        for (QLabel *label : window->findChildren<QLabel *>()) {
            QVERIFY(label->buddy());
            // Both positions are relative to the parent, so the comparison needs the label and its
            // field to share one. The next check measures the field against the label's parent for
            // the same reason.
            QVERIFY2(label->geometry().right() < label->buddy()->x(),
                     qPrintable(label->objectName()));
            QVERIFY(label->parentWidget()->rect().contains(label->buddy()->geometry()));
        }
    }

    // The checks array counts from 0 and the control names from 1, so checks[3] is Check4 and
    // checks[10] is Check11. box() takes the number from the name: box(2) belongs to checks[1].
    void flagBoxesHaveTheirCaptionsTagsAndStartValues()
    {
        Chain chain;
        chain.settings.DialogTips = 1;
        ColorFrm color(chain);
        QCOMPARE(color.checks[3]->text(), QStringLiteral("cdlCCShowHelp"));
        QCOMPARE(color.checks[0]->toolTip(),
                 QStringLiteral("Entire dialog box is shown including Define Custom Colours."));
        // isHidden() reads the widget's own flag, so it tells something even though the window was
        // never shown. isVisible() would be false for every control here.
        QVERIFY(color.Text1->isHidden());
        FontFrm font(chain);
        QVERIFY(font.checks[1]->isChecked());
        QCOMPARE(
            font.checks[5]->toolTip(),
            QStringLiteral("Selects font sizes withinth the range of Min and Max properties."));
        // Check2 is the one box that starts checked in FontFrm. Every expected value for an
        // untouched FontFrm therefore holds box(2), and clicking Check2 leaves no font kind
        // chosen.
        QCOMPARE(font.checkedBoxes(), box(2));
        OpenFrm open(chain);
        SaveFrm save(chain);
        QCOMPARE(open.checks[10]->text(), QStringLiteral("cdlOFNReadOnly"));
        QCOMPARE(save.checks[10]->text(), QStringLiteral("cdlOFNReafOnly"));
        QCOMPARE(save.checks[1]->toolTip(),
                 QStringLiteral("Asks if user wants to create file that doesn't"));
        // Tips are on here, so an empty tooltip means that the box has no text of its own, not
        // that the setting suppressed it.
        QCOMPARE(save.checks[2]->toolTip(), QString());
        QCOMPARE(open.Combo2->count(), 24);
        QCOMPARE(open.Combo2->currentText(), QStringLiteral(".gif"));
        QCOMPARE(open.Combo1->currentText(), QStringLiteral("*.avi    Video(*.avi)"));
        QCOMPARE(open.Text8->text(), QStringLiteral("256"));
        QCOMPARE(open.Text2->text(), QStringLiteral("1"));
        QCOMPARE(control<QLabel>(&open, "Label3")->toolTip(), QStringLiteral("Default ext"));
        QCOMPARE(control<QLabel>(&save, "Label3")->toolTip(), QString());
        QVERIFY(!save.findChild<QWidget *>(QStringLiteral("Combo1")));
        PrintFrm print(chain);
        QCOMPARE(print.checks[4]->text(), QStringLiteral("cdlPDHideprintToFile"));
        QCOMPARE(print.cboDefault->currentText(), QStringLiteral("False"));
        QCOMPARE(print.cboDefault->count(), 2);
    }

    // The text is kept as a tag and copied to the tooltip only when DialogTips allows it. The
    // setting is looked at when the window is made and again when it is shown, so the test hides
    // and shows the window after changing it.
    void tooltipsFollowDialogTips()
    {
        Chain chain;
        chain.settings.DialogTips = 0;
        FontFrm font(chain);
        QCOMPARE(font.Command2->toolTip(), QString());
        QCOMPARE(shell::Tips::tag(font.Command2), QStringLiteral("Insert finished code"));
        chain.settings.DialogTips = 1;
        font.show();
        QCOMPARE(font.Command2->toolTip(), QStringLiteral("Insert finished code"));
        font.hide();
        chain.settings.DialogTips = 0;
        font.show();
        QCOMPARE(font.checks[0]->toolTip(), QString());
    }

    // One chain serves all five windows, so the deliveries add up: PrintFrm's is number 0,
    // OpenFrm's number 1, and the later ones are read from the back. The closing checks on
    // messages and reports cover all five.
    void finishHandsTheTypedFieldsToTheChain()
    {
        Chain chain;
        PrintFrm print(chain);
        // Clicked in falling order on purpose of the comparison below: the flags are a set of
        // bits, so the order of the clicks must not show in the lines.
        check(&print, "Check9");
        check(&print, "Check2");
        type(&print, "txtFrom", QStringLiteral("1"));
        type(&print, "txtTo", QStringLiteral("5"));
        type(&print, "txtMax", QStringLiteral("10"));
        type(&print, "txtMin", QStringLiteral("1"));
        type(&print, "txtCopies", QStringLiteral("2"));
        click(&print, "Command2");
        QCOMPARE(chain.deliveries.size(), std::size_t(1));
        QCOMPARE(chain.deliveries[0].builder, Builder::Print);
        // The expected lines come from the same generator, so this proves that each field lands in
        // its place, not how the code is worded. Fields left out of the initializer keep the
        // defaults of the struct, which must agree with what an untouched window holds.
        QCOMPARE(chain.deliveries[0].lines, printCode({.checked = box(2) | box(9),
                                                       .max = "10",
                                                       .min = "1",
                                                       .from = "1",
                                                       .to = "5",
                                                       .copies = "2"})
                                                .lines);

        OpenFrm open(chain);
        type(&open, "txtControlname", QStringLiteral("dlgFile"));
        check(&open, "Check4");
        check(&open, "Check5");
        // findText() needs the whole entry, its four blanks included. For a text that is not in
        // the list it gives -1, which would leave the combo box with no selection.
        open.Combo1->setCurrentIndex(
            open.Combo1->findText(QStringLiteral("*.gif    Images(*.gif)")));
        // Each click adds the chosen entry to the filter: "*.gif    Images(*.gif)" becomes
        // "Images(*.gif)|*.gif", description first, and a further one is joined on with another
        // bar.
        click(&open, "Command4");
        open.Combo1->setCurrentIndex(open.Combo1->findText(QStringLiteral("*.txt    Text(*.txt)")));
        click(&open, "Command4");
        QCOMPARE(open.Text1->text(), QStringLiteral("Images(*.gif)|*.gif|Text(*.txt)|*.txt"));
        // An extension typed in place of a list entry.
        open.Combo2->setEditText(QStringLiteral(".log"));
        // The box starts with 1, so it is cleared to see that an empty text is handed on as an
        // empty filterIndex and not replaced by the start value.
        type(&open, "Text2", QString());
        click(&open, "Command2");
        QCOMPARE(chain.deliveries.size(), std::size_t(2));
        QCOMPARE(chain.deliveries[1].builder, Builder::Open);
        QCOMPARE(chain.deliveries[1].lines,
                 fileCode({.controlName = "dlgFile",
                           .checked = box(4) | box(5),
                           .defaultExt = ".log",
                           .filter = "Images(*.gif)|*.gif|Text(*.txt)|*.txt",
                           .filterIndex = {}})
                     .lines);

        FontFrm font(chain);
        // Bold is a field of its own and no flag, so it appears as .bold below and not among the
        // checked boxes.
        check(&font, "chkBold");
        check(&font, "Check3");
        type(&font, "txtFontname", QStringLiteral("Arial"));
        type(&font, "txtFontsize", QStringLiteral("12"));
        click(&font, "Command2");
        // Only Check3 was clicked; box(2) is expected as well because Check2 was already on.
        QCOMPARE(
            chain.deliveries.back().lines,
            fontCode(
                {.checked = box(2) | box(3), .bold = true, .fontName = "Arial", .fontSize = "12"})
                .lines);

        SaveFrm save(chain);
        check(&save, "Check11");
        click(&save, "Command2");
        QCOMPARE(chain.deliveries.back().builder, Builder::Save);
        QVERIFY(chain.deliveries.back().lines.contains(QStringLiteral("\"Save As\"")));
        // The line end directly after the constant shows that no second flag was joined to it.
        QVERIFY(
            chain.deliveries.back().lines.contains(QStringLiteral("Flags = cdlOFNReadOnly\r\n")));

        ColorFrm color(chain);
        check(&color, "Check4");
        click(&color, "Command2");
        // Written out in full, unlike the comparisons above, so it fixes the wording, the order
        // (Color, Flags, then ShowColor) and the CR LF after every line, the last included.
        QCOMPARE(chain.deliveries.back().lines,
                 QStringLiteral("CommonDialog1.Color = &H0&\r\nCommonDialog1.Flags = "
                                "cdlCCHelpButton\r\nCommonDialog1.ShowColor\r\n"));
        QVERIFY(chain.ui.boxes.empty());
        QVERIFY(chain.ui.reports.empty());
    }

    // In the checks column a name means one click, not a checked box. An empty box column means
    // that nothing is typed. The style is part of the rule: some refusals use the plain style and
    // others the information style.
    void refusedChecksShowTheirMessageAndKeepTheEntries_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("checks");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        const QString kind =
            QStringLiteral("You must set flags for 'Printer' fonts, 'Screen' fonts or 'Both'.");
        QTest::addRow("color_finish_full_open_and_prevent")
            << Builder::Color << "Command2" << QStringList{"Check1", "Check2"} << ""
            << ""
            << "Choose either FullOpen or PreventFullOpen but not both." << shell::plainStyle;
        // Only the maximum is typed and no box is clicked. Check2 is still on, so the font kind is
        // in order and the limit is the only thing left to refuse.
        QTest::addRow("font_finish_max_without_limit_size")
            << Builder::Font << "Command2" << QStringList{} << "txtMax"
            << "72"
            << "Set cdlCFLimitSize to use Max or Min." << shell::plainStyle;
        // The click on Check2 clears it, and with no other kind checked the window has to refuse.
        // The next row asks the same of the preview.
        QTest::addRow("font_finish_no_font_kind")
            << Builder::Font << "Command2" << QStringList{"Check2"} << ""
            << "" << kind << shell::informationStyle;
        QTest::addRow("font_show_no_font_kind")
            << Builder::Font << "Command3" << QStringList{"Check2"} << ""
            << "" << kind << shell::informationStyle;
        QTest::addRow("print_show_selection_and_page_nums")
            << Builder::Print << "Command3" << QStringList{"Check9", "Check15"} << ""
            << ""
            << "cdlPDAllPages, cdlPDSelection and cdlPDPageNums are mutually exclusive"
            << shell::informationStyle;
        QTest::addRow("print_finish_to_without_max")
            << Builder::Print << "Command2" << QStringList{} << "txtTo"
            << "5"
            << "Inconsistent Max & Min values." << shell::informationStyle;
    }

    // A refusal is a message box, not an error report. It comes before any work is done: neither a
    // delivery nor the start of a preview may follow, and the user finds the entries as they were.
    void refusedChecksShowTheirMessageAndKeepTheEntries()
    {
        QFETCH(Builder, builder);
        QFETCH(QString, button);
        QFETCH(QStringList, checks);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, style);
        Chain chain;
        auto window = makeBuilderWindow(builder, chain);
        for (const QString &c : checks)
            check(window.get(), qPrintable(c));
        if (!box.isEmpty())
            type(window.get(), qPrintable(box), typed);
        click(window.get(), qPrintable(button));
        // Exactly one message, so a window whose entries break several rules must stop at the
        // first.
        QCOMPARE(chain.ui.boxes.size(), std::size_t(1));
        QCOMPARE(chain.ui.boxes[0].prompt, message);
        QCOMPARE(chain.ui.boxes[0].title, QStringLiteral("The Zandle says..."));
        QCOMPARE(chain.ui.boxes[0].style, style);
        QVERIFY(chain.deliveries.empty());
        QVERIFY(chain.flagsAtHelp.empty()); // no preview was begun
        // Every clicked box must still be checked, except FontFrm's Check2, which started on and
        // was cleared by the click. The expected value is therefore false for that box alone.
        for (const QString &c : checks)
            QCOMPARE(control<QCheckBox>(window.get(), qPrintable(c))->isChecked(),
                     c != QLatin1String("Check2") || builder != Builder::Font);
        if (!box.isEmpty())
            QCOMPARE(control<QLineEdit>(window.get(), qPrintable(box))->text(), typed);
    }

    // Back must leave the window intact, since the chain may show the same one again. The fake
    // only notes the call, so the test does the hiding and showing itself.
    void backAndCancelGoToTheChainAndBackKeepsTheEntries()
    {
        Chain chain;
        auto window = makeBuilderWindow(Builder::Font, chain);
        check(window.get(), "Check6");
        type(window.get(), "txtFontname", QStringLiteral("Courier"));
        window->show();
        click(window.get(), "Command1");
        // The window names its own builder, which is how the chain learns where Back came from.
        QCOMPARE(chain.backs, std::vector<Builder>{Builder::Font});
        // The chain hides the window and shows it again when it is chosen.
        window->hide();
        window->show();
        QVERIFY(control<QCheckBox>(window.get(), "Check6")->isChecked());
        QCOMPARE(control<QLineEdit>(window.get(), "txtFontname")->text(),
                 QStringLiteral("Courier"));
        click(window.get(), "cmdCancel");
        QCOMPARE(chain.closeAlls, 1);
        QVERIFY(chain.ui.reports.empty());
    }

    // The place text names the window and the button, so it differs from row to row. It is
    // compared in full, with its leading blank.
    void aFailedDeliveryIsReportedWithTheBuildersPlaceText_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<QString>("place");
        QTest::addRow("color") << Builder::Color << " ocurred in the ColorFrm Command2 module";
        QTest::addRow("font") << Builder::Font << " ocurred in the FontFrm Command2 module";
        QTest::addRow("open") << Builder::Open << " ocurred in the OpenFrm Command2 module";
        QTest::addRow("save") << Builder::Save << " ocurred in the SaveFrm Command2 module";
        QTest::addRow("print") << Builder::Print << " ocurred in the PrintFrm Command2 module";
    }

    void aFailedDeliveryIsReportedWithTheBuildersPlaceText()
    {
        QFETCH(Builder, builder);
        QFETCH(QString, place);
        Chain chain;
        auto window = makeBuilderWindow(builder, chain);
        // Error 5 is reported, not noticed: Retry delivers again.
        chain.deliveryFailures = 1;
        // One failure and one answer: the first attempt raises, Retry runs the delivery again, and
        // that attempt finds the counter at 0 and goes through. So there is one report and one
        // delivery.
        chain.ui.reportAnswers = {ReportAnswer::Retry};
        click(window.get(), "Command2");
        QCOMPARE(chain.ui.reports.size(), std::size_t(1));
        QCOMPARE(chain.ui.reports[0].number, 5);
        QCOMPARE(chain.ui.reports[0].placeText, place);
        QVERIFY(chain.ui.notices.empty());
        QCOMPARE(chain.deliveries.size(), std::size_t(1));
        // Abort leaves the window with nothing delivered.
        chain.deliveryFailures = 1;
        // No answer is left in the script now, and the report ends in Abort. The counts are totals
        // over both halves: the reports rise to 2 while the deliveries stay at 1.
        click(window.get(), "Command2");
        QCOMPARE(chain.ui.reports.size(), std::size_t(2));
        QCOMPARE(chain.deliveries.size(), std::size_t(1));
    }

    // Each value passes the window's own checks and is refused only when the preview gives it to
    // the dialog. The place text names the button that was pressed, which in SaveFrm is Show.
    void aPropertyTheDialogRefusesIsReportedByThePreview_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("place");
        QTest::addRow("font_size") << Builder::Font << "txtFontsize"
                                   << "big"
                                   << "Command3"
                                   << " ocurred in the FontFrm Command3 module";
        QTest::addRow("open_max_size") << Builder::Open << "Text8"
                                       << "0"
                                       << "Command3"
                                       << " ocurred in the OpenFrm Command3 module";
        QTest::addRow("save_max_size") << Builder::Save << "Text8"
                                       << "x"
                                       << "Show"
                                       << " ocurred in the SaveFrm Show module";
        QTest::addRow("print_copies") << Builder::Print << "txtCopies"
                                      << "-1"
                                      << "Command3"
                                      << " ocurred in the PrintFrm Command3 module";
    }

    void aPropertyTheDialogRefusesIsReportedByThePreview()
    {
        QFETCH(Builder, builder);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, place);
        Chain chain;
        auto window = makeBuilderWindow(builder, chain);
        type(window.get(), qPrintable(box), typed);
        click(window.get(), qPrintable(button)); // the report's Abort ends the preview
        QCOMPARE(chain.ui.reports.size(), std::size_t(1));
        QCOMPARE(chain.ui.reports[0].number, 380);
        QCOMPARE(chain.ui.reports[0].placeText, place);
        // The help settings had already been applied once when the value was refused, so the
        // preview was under way. In the refused checks above this list stays empty.
        QCOMPARE(chain.flagsAtHelp.size(), std::size_t(1));
    }

    void tabGoesThroughTheFieldsInTheirPlaces()
    {
        Chain chain;
        OpenFrm open(chain);
        // The focus chain is a ring through all widgets of the window, labels and frames too. This
        // steps on at least once and then past whatever Tab does not stop at: widgets without
        // TabFocus, and inner ones that hand their focus to another through a proxy.
        const auto next = [](QWidget *w) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy());
            return w;
        };
        QCOMPARE(next(open.Text5), open.Text6);
        // Only the joints between the groups are checked: from the last field of one frame to the
        // first of the next, and at the end from the control's name to the buttons.
        QCOMPARE(next(open.Text8), open.checks[0]);
        QCOMPARE(next(open.checks[15]), open.Text1);
        QCOMPARE(next(open.Text2), open.controlName);
        QCOMPARE(next(open.controlName), open.cmdCancel);
    }

    // The chain may destroy the window while its Finish or Cancel is running.
    void theChainMayDestroyTheWindowInItsOwnHandler_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<QString>("button");
        for (Builder b :
             {Builder::Color, Builder::Font, Builder::Open, Builder::Save, Builder::Print}) {
            // The row names carry the number of the enum value, which keeps them distinct for the
            // five builders.
            QTest::addRow("finish_%d", int(b)) << b << "Command2";
            QTest::addRow("cancel_%d", int(b)) << b << "cmdCancel";
        }
    }

    // After its call to the chain a handler must not touch the window any more, because here the
    // call has already deleted it. A member read afterwards would be a use of freed memory.
    void theChainMayDestroyTheWindowInItsOwnHandler()
    {
        QFETCH(Builder, builder);
        QFETCH(QString, button);
        // The chain owns the window, as a chain may. The base class is called first, so the call
        // is on record before the window is gone.
        struct Destroying : Chain
        {
            std::unique_ptr<QWidget> window;
            void deliverDialogCode(Builder b, const QString &lines) override
            {
                Chain::deliverDialogCode(b, lines);
                window.reset();
            }
            void closeAllDialogWindows() override
            {
                Chain::closeAllDialogWindows();
                window.reset();
            }
        } chain;
        chain.window = makeBuilderWindow(builder, chain);
        chain.window->show();
        // A real press and release instead of the click helper, so the button's own mouse handling
        // is also on the stack when its window is deleted.
        QTest::mouseClick(control<QPushButton>(chain.window.get(), qPrintable(button)),
                          Qt::LeftButton);
        QVERIFY(!chain.window);
        // The sum fits both kinds of row: Finish gives one delivery and no closing, Cancel no
        // delivery and one closing. Two calls from one click would make it 2.
        QCOMPARE(chain.deliveries.size() + std::size_t(chain.closeAlls), std::size_t(1));
        QVERIFY(chain.ui.reports.empty());
    }

    // The error starts in the chain and must be caught in the window's handler, which reports it
    // under the place text of Command1. An exception must not leave a slot and run through Qt's
    // event handling.
    void backOfColorFrmIsReportedWhenItFails()
    {
        struct FailingBack : Chain
        {
            void backToChooser(Builder) override { throw VbError(err::outOfMemory); }
        } chain;
        ColorFrm color(chain);
        click(&color, "Command1");
        QCOMPARE(chain.ui.reports.size(), std::size_t(1));
        QCOMPARE(chain.ui.reports[0].placeText,
                 QStringLiteral(" ocurred in the ColorFrm Command1 module"));
    }

    // The without column matters as much as withHelp: it holds the text boxes, labels and, for
    // FontFrm, a check box and a frame that must stay silent although the window around them has a
    // topic.
    void rightPressOpensTheWindowsHelpTopic_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<int>("topic");
        QTest::addColumn<QStringList>("withHelp");
        QTest::addColumn<QStringList>("without");
        QTest::addRow("color") << Builder::Color << 220
                               << QStringList{"Check3", "Command3", "Frame1", "Frame2", "cmdCancel"}
                               << QStringList{"Text2"};
        QTest::addRow("font") << Builder::Font << 210
                              << QStringList{"Check7", "Command4", "Command1", "cmdCancel"}
                              << QStringList{"chkBold", "txtMax", "Label3", "Frame2"};
        QTest::addRow("print") << Builder::Print << 230
                               << QStringList{"Check16", "Frame2", "Frame4", "Command2"}
                               << QStringList{"txtTo", "Label1"};
        QTest::addRow("open") << Builder::Open << 240
                              << QStringList{"Check1", "Command4", "Frame2", "Frame3", "Frame5"}
                              << QStringList{"Text1", "Label5"};
        QTest::addRow("save") << Builder::Save << 250
                              << QStringList{"Check11", "Show", "Frame3", "Frame5"}
                              << QStringList{"Text5", "Label4"};
    }

    void rightPressOpensTheWindowsHelpTopic()
    {
        QFETCH(Builder, builder);
        QFETCH(int, topic);
        QFETCH(QStringList, withHelp);
        QFETCH(QStringList, without);
        Chain chain;
        auto window = makeBuilderWindow(builder, chain);
        window->show();
        // The window itself comes first: a right press on its bare surface opens the topic too.
        rightPress(window.get());
        QCOMPARE(chain.ui.helpTopics, std::vector<int>{topic});
        for (const QString &name : withHelp) {
            // The fake adds each topic to the list, so it is emptied before every press. Otherwise
            // the comparison with a single topic would fail at the second control.
            chain.ui.helpTopics.clear();
            rightPress(control<QWidget>(window.get(), qPrintable(name)));
            QCOMPARE(chain.ui.helpTopics, std::vector<int>{topic});
        }
        for (const QString &name : without) {
            chain.ui.helpTopics.clear();
            rightPress(control<QWidget>(window.get(), qPrintable(name)));
            QVERIFY2(chain.ui.helpTopics.empty(), qPrintable(name));
        }
        // The middle button opens nothing, and a right press clicks nothing.
        chain.ui.helpTopics.clear();
        rightPress(control<QWidget>(window.get(), "Check1"), Qt::MiddleButton);
        QVERIFY(chain.ui.helpTopics.empty());
        rightPress(control<QWidget>(window.get(), "Command2"));
        QVERIFY(chain.deliveries.empty());
        // Check1 exists in all five windows and starts unchecked, so a press that toggled it would
        // show here, whichever row is running.
        QVERIFY(!control<QCheckBox>(window.get(), "Check1")->isChecked());
    }

    void windowsArePlacedOnTheScreen()
    {
        Chain chain;
        ColorFrm color(chain);
        PrintFrm print(chain);
        const QRect screen = color.screen()->geometry();
        // Centred across; ColorFrm centred down, the others raised.
        QVERIFY(qAbs(color.x() + color.frameGeometry().width() / 2 - screen.center().x()) <= 8);
        QVERIFY(qAbs(print.x() + print.frameGeometry().width() / 2 - screen.center().x()) <= 8);
        const int colorMiddle = color.y() + color.height() / 2;
        QVERIFY(qAbs(colorMiddle - screen.center().y()) <= 20);
        const int printMiddle = print.y() + print.height() / 2;
        // Raised by a twentieth of the screen's height. On a screen 800 high the centre is 399 and
        // the shift 40, so PrintFrm's middle may lie from 339 to 379, while ColorFrm's may lie
        // from 379 to 419.
        QVERIFY(qAbs(screen.center().y() - int(screen.height() * 0.05) - printMiddle) <= 20);
    }
};

// Makes the application object the widgets need and runs all slots. The class is declared in a
// source file, so the moc output has to be included after it for Q_OBJECT to link.
QTEST_MAIN(BuilderWindowsTest)
#include "dialogbuilders_window_test.moc"
