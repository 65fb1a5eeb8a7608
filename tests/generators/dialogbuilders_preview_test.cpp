// The builders' previews and choosers with the real Qt dialogs on an X
// server: each dialog is looked at while it waits and closed by the test.
// The test also saves a picture of each builder window.
#include "dialogbuilders_fakechain.h"

#include "generators/dialogs/builders/colorfrm.h"
#include "generators/dialogs/builders/filefrm.h"
#include "generators/dialogs/builders/fontfrm.h"
#include "generators/dialogs/builders/printfrm.h"
#include "support/waitbound.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace zandle;
using namespace zandle::generators::dialogs;
using Chain = zandle::testing::FakeDialogChain;

namespace {

// Waits for the next modal dialog, lets the test look at it and closes it:
// the look returns true to accept it, false to cancel it.
class ModalDialog : public QObject
{
public:
    // Polling starts here, so the object has to exist before the click that opens the dialog: that
    // click returns only when the dialog has closed, and the timer fires from inside the dialog's
    // own event loop.
    explicit ModalDialog(std::function<bool(QDialog *)> look) : m_look(std::move(look))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The cast gives null when no modal widget is up or when it is no dialog; the next
            // tick, 10 ms later, looks again.
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the look, so one object handles one dialog and the look cannot be
            // entered a second time.
            m_timer.stop();
            m_seen = true;
            // The look runs while the dialog is still open, so its widgets can be read and
            // changed; accept or reject then ends the modal loop and lets the opening click
            // return.
            if (m_look(dialog))
                dialog->accept();
            else
                dialog->reject();
        });
        m_timer.start();
    }

    // Stays false when the click opened no dialog, which is why the tests ask it before they trust
    // the values the look copied out.
    bool seen() const { return m_seen; }

private:
    // The looks capture the test's locals by reference, so those locals are declared outside the
    // block that holds this object.
    std::function<bool(QDialog *)> m_look;
    QTimer m_timer;
    bool m_seen = false;
};

// Toggles: a second call on the same box clears it. The slots have run by the time it returns, a
// modal chooser included.
void check(QWidget *window, const char *box)
{
    window->findChild<QCheckBox *>(QLatin1String(box))->click();
}

// Replaces the whole text; a null QString empties the field.
void type(QWidget *window, const char *box, const QString &text)
{
    window->findChild<QLineEdit *>(QLatin1String(box))->setText(text);
}

void click(QWidget *window, const char *button)
{
    window->findChild<QPushButton *>(QLatin1String(button))->click();
}

} // namespace

// Each test makes its own chain ahead of its window, so the records start empty and the chain
// outlives the window that was given it.
class PreviewTest : public QObject
{
    Q_OBJECT

private slots:
    // Follows one colour all the way: red picked in the chooser goes to the swatch's base colour,
    // from there to the preview's current colour and at last to the finished code.
    void colourChoiceAndPreviewOpenAtTheChosenColour()
    {
        Chain chain;
        ColorFrm color(chain);
        color.show();
        QString chooserTitle;
        {
            ModalDialog chooser([&](QDialog *d) {
                chooserTitle = d->windowTitle();
                qobject_cast<QColorDialog *>(d)->setCurrentColor(QColor(255, 0, 0));
                return true;
            });
            // Ticking this box opens the colour chooser by itself; no button is pressed.
            check(&color, "Check3");
            QVERIFY(chooser.seen());
        }
        QCOMPARE(chooserTitle, QStringLiteral("Choose a color"));
        QVERIFY(color.Text1->isVisible());
        QCOMPARE(color.Text1->palette().color(QPalette::Base), QColor(255, 0, 0));
        check(&color, "Check1");

        QColor shown;
        {
            ModalDialog preview([&](QDialog *d) {
                shown = qobject_cast<QColorDialog *>(d)->currentColor();
                // Previews are cancelled: only the state the dialog opened with is of interest.
                return false;
            });
            click(&color, "Command3");
            QVERIFY(preview.seen());
        }
        QCOMPARE(shown, QColor(255, 0, 0));
        // Check3 gives 1 and Check1, cdlCCFullOpen, gives 2, together 3. After Check3 is cleared
        // below, the finished code names cdlCCFullOpen alone.
        QCOMPARE(color.CommonDialog1.flags(), 0x3);
        // One entry only, so the chooser did not ask for help settings, and its value 0 shows that
        // the 3 was set after them.
        QCOMPARE(chain.flagsAtHelp, std::vector<long>{0});
        // Clearing Check3 hides the swatch and keeps the colour.
        check(&color, "Check3");
        QVERIFY(color.Text1->isHidden());
        click(&color, "Command2");
        // Visual Basic keeps red in the lowest byte of a colour, so QColor(255, 0, 0) is written
        // as &HFF&.
        QCOMPARE(chain.deliveries.back().lines,
                 QStringLiteral("CommonDialog1.Color = &HFF&\r\nCommonDialog1.Flags = "
                                "cdlCCFullOpen\r\nCommonDialog1.ShowColor\r\n"));
    }

    void fontBrowseAndPreview()
    {
        Chain chain;
        FontFrm font(chain);
        font.show();
        // A scalable face of fixed pitch, so that the sizes asked for exist
        // and the fixed-pitch preview below keeps it.
        QString family;
        // Takes the first scalable family, then swaps it once for the first scalable family of
        // fixed pitch. Without a fixed one the first scalable family stays.
        for (const QString &f : QFontDatabase::families())
            if (QFontDatabase::isSmoothlyScalable(f) &&
                (family.isEmpty() ||
                 (QFontDatabase::isFixedPitch(f) && !QFontDatabase::isFixedPitch(family))))
                family = f;
        QVERIFY(!family.isEmpty());
        QString browseTitle;
        {
            ModalDialog browse([&](QDialog *d) {
                browseTitle = d->windowTitle();
                QFont chosen(family);
                chosen.setPointSize(14);
                qobject_cast<QFontDialog *>(d)->setCurrentFont(chosen);
                return true;
            });
            // Accepting the browse dialog fills the name and size fields from the chosen font.
            click(&font, "Command4");
            QVERIFY(browse.seen());
        }
        QCOMPARE(browseTitle, QStringLiteral("Choose a font"));
        QCOMPARE(font.txtFontname->text(), family);
        QCOMPARE(font.txtFontsize->text(), QStringLiteral("14"));

        check(&font, "Check4"); // fixed pitch only
        check(&font, "chkBold");
        check(&font, "chkStrikethru");
        // Overrides the 14 that the browse left, so the preview has to read the field and not the
        // browsed font.
        type(&font, "txtFontsize", QStringLiteral("12"));
        type(&font, "txtMax", QStringLiteral("20")); // no LimitSize needed to preview
        QFont shown;
        QFontDialog::FontDialogOptions options;
        {
            ModalDialog preview([&](QDialog *d) {
                auto *dialog = qobject_cast<QFontDialog *>(d);
                shown = dialog->currentFont();
                options = dialog->options();
                return false;
            });
            click(&font, "Command3");
            QVERIFY(preview.seen());
        }
        QCOMPARE(shown.pointSize(), 12);
        // With a proportional family the fixed-pitch dialog may settle on another face, so the
        // name is compared only when the family can appear in its list.
        if (QFontDatabase::isFixedPitch(family))
            QCOMPARE(shown.family(), family);
        QVERIFY(shown.bold());
        QVERIFY(shown.strikeOut());
        QVERIFY(options.testFlag(QFontDialog::MonospacedFonts));
        // 0x4000 is the fixed pitch flag of Check4 and 3 comes from the box that is ticked at the
        // start; bold and strikethrough add nothing to Flags.
        QCOMPARE(font.CommonDialog1.flags(), 0x4003);
        QCOMPARE(font.CommonDialog1.property(QStringLiteral("Max")).toInt(), 20);
        QVERIFY(chain.ui.boxes.empty());
    }

    void openPreviewHasTheTitleFilterAndFolder()
    {
        Chain chain;
        chain.helpFile = QStringLiteral("app.hlp");
        OpenFrm open(chain);
        open.show();
        check(&open, "Check1"); // multiple selection
        type(&open, "Text6", QDir::tempPath());
        // Entries read pattern, spaces, description. The text must match to the letter, since
        // findText gives -1 for an unknown one and that would clear the selection. Command4 then
        // adds the selected entry to the filter.
        open.Combo1->setCurrentIndex(
            open.Combo1->findText(QStringLiteral("*.gif    Images(*.gif)")));
        click(&open, "Command4");
        open.Combo1->setCurrentIndex(open.Combo1->findText(QStringLiteral("*.txt    Text(*.txt)")));
        click(&open, "Command4");
        // The filter index counts from 1, so 2 selects the second filter added, the text files.
        type(&open, "Text2", QStringLiteral("2"));
        QString title;
        QStringList filters;
        QString selectedFilter;
        QFileDialog::FileMode mode{};
        QString folder;
        QString suffix;
        {
            ModalDialog preview([&](QDialog *d) {
                auto *dialog = qobject_cast<QFileDialog *>(d);
                title = dialog->windowTitle();
                filters = dialog->nameFilters();
                selectedFilter = dialog->selectedNameFilter();
                mode = dialog->fileMode();
                folder = dialog->directory().absolutePath();
                suffix = dialog->defaultSuffix();
                return false;
            });
            click(&open, "Command3");
            QVERIFY(preview.seen());
        }
        QCOMPARE(title, QStringLiteral("Open File"));
        // The filter string holds description and pattern in turn, so its four parts make two name
        // filters.
        QCOMPARE(filters,
                 (QStringList{QStringLiteral("Images(*.gif)"), QStringLiteral("Text(*.txt)")}));
        QCOMPARE(selectedFilter, QStringLiteral("Text(*.txt)"));
        QCOMPARE(mode, QFileDialog::ExistingFiles);
        // Both sides go through QDir, so a trailing slash in the temporary path makes no
        // difference.
        QCOMPARE(folder, QDir(QDir::tempPath()).absolutePath());
        // The extension field was left at its starting .gif; QFileDialog keeps a suffix without
        // its dot.
        QCOMPARE(suffix, QStringLiteral("gif"));
        // Still there after the builder has set its own properties on the same dialog.
        QCOMPARE(open.CommonDialog1.property(QStringLiteral("HelpFile")).toString(),
                 QStringLiteral("app.hlp"));
    }

    void savePreviewIsAnOpenDialogTitledSaveAs()
    {
        Chain chain;
        SaveFrm save(chain);
        save.show();
        check(&save, "Check4"); // file must exist
        QString title;
        QFileDialog::AcceptMode accept{};
        QFileDialog::FileMode mode{};
        {
            ModalDialog preview([&](QDialog *d) {
                auto *dialog = qobject_cast<QFileDialog *>(d);
                title = dialog->windowTitle();
                accept = dialog->acceptMode();
                mode = dialog->fileMode();
                return false;
            });
            // The preview button of this window is named Show, where the other builders have
            // Command3.
            click(&save, "Show");
            QVERIFY(preview.seen());
        }
        QCOMPARE(title, QStringLiteral("Save As"));
        // AcceptOpen is also the zero value that accept started with, so this comparison counts
        // only because seen() held above.
        QCOMPARE(accept, QFileDialog::AcceptOpen);
        QCOMPARE(mode, QFileDialog::ExistingFile);
    }

    void printPreviewHasThePageRange()
    {
        Chain chain;
        PrintFrm print(chain);
        print.show();
        check(&print, "Check3"); // no print to file
        // The four numbers are consistent, Min 1, From 2, To 9 and Max 10, and all differ from the
        // zeros the locals below start with.
        type(&print, "txtMax", QStringLiteral("10"));
        type(&print, "txtMin", QStringLiteral("1"));
        type(&print, "txtFrom", QStringLiteral("2"));
        type(&print, "txtTo", QStringLiteral("9"));
        type(&print, "txtCopies", QStringLiteral("3"));
        int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
        QAbstractPrintDialog::PrintDialogOptions options;
        {
            ModalDialog preview([&](QDialog *d) {
                auto *dialog = qobject_cast<QPrintDialog *>(d);
                minPage = dialog->minPage();
                maxPage = dialog->maxPage();
                fromPage = dialog->fromPage();
                toPage = dialog->toPage();
                options = dialog->options();
                return false;
            });
            click(&print, "Command3");
            QVERIFY(preview.seen());
        }
        QCOMPARE(minPage, 1);
        QCOMPARE(maxPage, 10);
        QCOMPARE(fromPage, 2);
        QCOMPARE(toPage, 9);
        QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintToFile));
        QCOMPARE(print.CommonDialog1.property(QStringLiteral("Copies")).toInt(), 3);
        // 0x80000 is cdlPDDisablePrintToFile, from Check3; the page numbers and copies travel as
        // properties and leave Flags alone.
        QCOMPARE(print.CommonDialog1.flags(), 0x80000);
        // To 5 without Max: refused, no dialog.
        type(&print, "txtMax", QString());
        type(&print, "txtTo", QStringLiteral("5"));
        // No ModalDialog waits here, because the refusal has to come before a dialog opens; one
        // that did open would have nobody to close it.
        click(&print, "Command3");
        QCOMPARE(chain.ui.boxes.size(), std::size_t(1));
        QCOMPARE(chain.ui.boxes[0].prompt, QStringLiteral("Inconsistent Max & Min values."));
        // Still the single entry of the first preview: the consistency check runs before the help
        // settings are asked for.
        QCOMPARE(chain.flagsAtHelp.size(), std::size_t(1));
    }

    void eachBuilderWindowIsPictured()
    {
        const QString folder = qEnvironmentVariable("ZANDLE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("no screenshot folder given");
        QVERIFY(QDir().mkpath(folder));
        Chain chain;
        chain.settings.DialogTips = 1;
        for (Builder builder :
             {Builder::Color, Builder::Font, Builder::Open, Builder::Save, Builder::Print}) {
            auto window = makeBuilderWindow(builder, chain);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get(), zandle::testing::waitBoundMs));
            const QString name = window->objectName();
            // Only the value none drops the suffix; an unset variable gets _wm too. ColorFrm is
            // thus saved as dialogbuilders_ColorFrm.png or dialogbuilders_ColorFrm_wm.png, and
            // runs of the two kinds can share a folder.
            const QString suffix = qEnvironmentVariable("ZANDLE_TEST_WM") == QLatin1String("none")
                                       ? QString()
                                       : QStringLiteral("_wm");
            QVERIFY(window->grab().save(folder + QLatin1String("/dialogbuilders_") + name + suffix +
                                        QLatin1String(".png")));
        }
    }
};

QTEST_MAIN(PreviewTest)
#include "dialogbuilders_preview_test.moc"
