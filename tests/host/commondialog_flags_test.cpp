// The flag table of the common dialog tells the truth: a flag said to change
// the dialog shown changes it, and a flag said to be ignored leaves it as it
// is without the flag.
#include "host/commondialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

using namespace zandle::host;

namespace {

// Checks the table commonDialogFlags against the dialogs that really appear. For a table row the
// dialog is shown twice, without and with the flag, and each time it is put into words and
// cancelled. The two descriptions must differ for a flag marked Shown and be equal for the other
// rows tested. Showing a dialog blocks, so a timer that fires inside its event loop does the
// looking and the cancelling.
constexpr int patienceMs = 30000;

// Serves only to name the data rows. The switch has no default, so a compiler can warn when a new
// kind is not handled.
const char *kindName(CommonDialogKind kind)
{
    switch (kind) {
    case CommonDialogKind::Color:
        return "color";
    case CommonDialogKind::Font:
        return "font";
    case CommonDialogKind::Open:
        return "open";
    case CommonDialogKind::Save:
        return "save";
    case CommonDialogKind::Print:
        return "print";
    }
    return "?";
}

// What the user sees of the dialog that waits: its options, modes and
// first values.
QString describeShown(QWidget *modal)
{
    // The first cast that fits decides. Only what is listed for a type can count as a change, so a
    // flag with some other visible effect needs that effect added here.
    if (auto *d = qobject_cast<QColorDialog *>(modal))
        return QStringLiteral("colour %1 %2").arg(int(d->options())).arg(d->currentColor().name());
    if (auto *d = qobject_cast<QFontDialog *>(modal))
        return QStringLiteral("font %1").arg(int(d->options()));
    if (auto *d = qobject_cast<QFileDialog *>(modal))
        return QStringLiteral("file %1 %2 %3")
            .arg(int(d->acceptMode()))
            .arg(int(d->fileMode()))
            .arg(int(d->options()));
    if (auto *d = qobject_cast<QPrintDialog *>(modal))
        return QStringLiteral("print %1 %2 %3")
            .arg(int(d->options()))
            .arg(d->minPage())
            .arg(d->maxPage());
    // The class name tells which dialog came up when none of the four types fits.
    return QStringLiteral("unknown %1").arg(QString::fromLatin1(modal->metaObject()->className()));
}

// Shows the dialog with the flags, notes what it shows and cancels it.
QString shownWith(CommonDialogKind kind, long flags)
{
    CommonDialog dialog;
    dialog.setProperty(QStringLiteral("Flags"), QVariant::fromValue(flags));
    // Gives a flag that bears on the first colour something to act on.
    dialog.setProperty(QStringLiteral("Color"), 255);
    QString shown;
    QTimer look;
    look.setInterval(10);
    // Runs while the Show call below is still on the stack, so the locals captured by reference
    // are alive.
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // The dialog may not be up yet; the next tick, 10 ms later, looks again.
        if (!modal)
            return;
        // Stopped first, so that no further tick handles the dialog while it closes.
        look.stop();
        shown = describeShown(modal);
        // Cancelling ends the modal loop, and with it the Show call that waits below.
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->reject();
    });
    look.start();
    switch (kind) {
    case CommonDialogKind::Color:
        dialog.ShowColor();
        break;
    case CommonDialogKind::Font:
        dialog.ShowFont();
        break;
    case CommonDialogKind::Open:
        dialog.ShowOpen();
        break;
    case CommonDialogKind::Save:
        dialog.ShowSave();
        break;
    case CommonDialogKind::Print:
        dialog.ShowPrinter();
        break;
    }
    // Still empty if no modal dialog was ever seen, which the caller checks for.
    return shown;
}

} // namespace

class CommonDialogFlagsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachFlagDoesWhatTheTableSays_data()
    {
        QTest::addColumn<int>("row");
        int row = 0;
        for (const CommonDialogFlag &flag : commonDialogFlags) {
            // Rows marked Result are left out, since comparing the dialogs shown cannot test them.
            if (flag.handling != FlagHandling::Result)
                QTest::addRow("%s_0x%lx", kindName(flag.dialog), flag.value) << row;
            // Counted for the rows left out too, because the number is used as an index into the
            // whole table.
            ++row;
        }
    }

    void eachFlagDoesWhatTheTableSays()
    {
        QFETCH(int, row);
        const CommonDialogFlag &flag = commonDialogFlags[row];
        // The alongWith flags go into both calls, so flag.value is the only difference between
        // them. Some dialogs need such company: ShowFont() raises an error when no kind of font is
        // chosen.
        const QString without = shownWith(flag.dialog, flag.alongWith);
        const QString with = shownWith(flag.dialog, flag.alongWith | flag.value);
        QVERIFY(!without.isEmpty() && !with.isEmpty());
        if (flag.handling == FlagHandling::Shown)
            QVERIFY2(with != without,
                     qPrintable(QStringLiteral("%1: no change, %2")
                                    .arg(QString::fromLatin1(flag.meaning), with)));
        else
            QVERIFY2(with == without,
                     qPrintable(QStringLiteral("%1: %2 became %3")
                                    .arg(QString::fromLatin1(flag.meaning), without, with)));
    }

    // Each dialog's flags are listed once.
    void noFlagIsListedTwice()
    {
        const auto count = std::size(commonDialogFlags);
        // Compares each pair once. The same value may stand in the table for two different
        // dialogs, just not twice for one.
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t j = i + 1; j < count; ++j)
                QVERIFY(commonDialogFlags[i].dialog != commonDialogFlags[j].dialog ||
                        commonDialogFlags[i].value != commonDialogFlags[j].value);
    }
};

QTEST_MAIN(CommonDialogFlagsTest)
#include "commondialog_flags_test.moc"
