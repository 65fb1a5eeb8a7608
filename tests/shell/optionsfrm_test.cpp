// The options window: Load of unusual values, placement, Save's order and values, refusals.
#include "shell/form2.h"
#include "shell/optionsfrm.h"
#include "shell/settings.h"

#include "core/profile.h"
#include "platform/metrics.h"

#include "support/modalanswer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include "support/waitbound.h"

using namespace zandle;
using namespace zandle::shell;
using zandle::testing::ModalAnswer;

// Runs the options window against a settings store and a toolbox, and checks what it shows on
// loading, what Save writes or refuses, and where the window places itself. Before a test, init()
// makes an empty temporary folder, a store on it and a compact toolbox; open() then puts settings
// straight into the store and shows the window, and save() presses the button and answers the
// message. Results are read from the window's widgets, from the store and from the INI file. That
// file does not exist until a Save succeeds, so its absence shows that nothing was written.
class OptionsFrmTest : public QObject
{
    Q_OBJECT

private:
    // Lies in the folder that init() hands to the store, so the tests read the very file that Save
    // writes.
    std::filesystem::path ini() const
    {
        return std::filesystem::path(m_dir->path().toStdString()) / "ZANDLE.INI";
    }

    // The fallback text keeps an absent key apart from one that was written with an empty value.
    std::string value(const char *key) const
    {
        return profile::readString(ini(), "ZANDLE", key, "<missing>", 255);
    }

    // The options window as the toolbox opens it, with the Settings given.
    QPointer<OptionsFrm> open(const Settings &settings)
    {
        // Has to come before the window is made, since the window takes its values from the store.
        // The whole Settings object is replaced, so a change made to the store earlier in a test
        // is lost unless the argument carries it too.
        m_store->settings() = settings;
        // No smart pointer owns the window: it is destroyed when it closes, and cleanup() deletes
        // one left open. The QPointer returned turns null at that moment, which the tests use to
        // see that it has gone.
        auto *window = new OptionsFrm(*m_store, m_toolbox.get());
        window->show();
        return window;
    }

    // The callers use the result unchecked, so the name must match the object name of an option
    // button in the window. The same goes for box() below.
    static QRadioButton *option(OptionsFrm *w, const char *name)
    {
        return w->findChild<QRadioButton *>(QLatin1String(name));
    }

    static QLineEdit *box(OptionsFrm *w, const char *name)
    {
        return w->findChild<QLineEdit *>(QLatin1String(name));
    }

    // The baseline for the tests. Those that expect no change compare with 4, Left and LL, so a
    // new value here means new expectations there.
    static Settings defaults()
    {
        Settings s;
        s.Indent = 4;
        s.ZandlePosn = QStringLiteral("Left");
        s.ButtonPosn = QStringLiteral("LL");
        s.Name = QStringLiteral("John Doe");
        s.Comment = 65;
        s.ToolboxTips = 1;
        s.DialogTips = 1;
        s.CommonDialogReminder = 1;
        return s;
    }

    // Presses Save and answers its message with OK.
    bool save(OptionsFrm *w, QString *message = nullptr)
    {
        // Must exist before the click, because the message box holds up click() until something
        // answers it.
        ModalAnswer answer(QMessageBox::Ok);
        w->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        if (message)
            *message = answer.text();
        // True means that a message was answered, not that the settings were saved: a refusal
        // shows a message as well and also gives true.
        return answer.answered();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;
    // The toolbox works on this object itself, so a test can read here what opening a panel
    // changed.
    PanelFlags m_flags;
    // Declared last and so destroyed first, as it uses the flags and the store's settings.
    std::unique_ptr<Form2> m_toolbox;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<SettingsStore>(m_dir->path().toStdString());
        // Set before the toolbox is laid out, since compactToolbox() takes the side of the screen
        // from these settings.
        m_store->settings() = defaults();
        // One test object serves all the tests, so a panel flag set by an earlier one has to be
        // cleared.
        m_flags = PanelFlags{};
        m_toolbox = std::make_unique<Form2>(m_flags, m_store->settings());
        m_toolbox->compactToolbox();
        m_toolbox->show();
    }

    void cleanup()
    {
        // The windows go first, as they were built on the store and the toolbox released below.
        // topLevelWidgets() returns a list of its own, so deleting a window does not disturb the
        // loop.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<OptionsFrm *>(w))
                delete w;
        }
        m_toolbox.reset();
        m_store.reset();
        m_dir.reset();
    }

    void loadShowsTheSettings()
    {
        Settings s = defaults();
        // A negative number must appear as it is, neither clamped nor replaced.
        s.Indent = -3;
        s.Comment = 72;
        // The tags have to come through as plain characters.
        s.Name = QStringLiteral("Ada <b>Lovelace</b>");
        // A value that is neither 0 nor 1 tests how the check box decides.
        s.ToolboxTips = 2;
        s.DialogTips = 1;
        s.CommonDialogReminder = 0;
        QPointer<OptionsFrm> w = open(s);
        QCOMPARE(box(w, "txtIndentSpaces")->text(), QStringLiteral("-3"));
        QCOMPARE(box(w, "txtCommentChars")->text(), QStringLiteral("72"));
        QCOMPARE(box(w, "txtProgName")->text(), s.Name);
        // Only 1 switches the tips on.
        QVERIFY(!w->findChild<QCheckBox *>(QStringLiteral("chkToolbox"))->isChecked());
        QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("chkDialogs"))->isChecked());
        QVERIFY(!option(w, "optCommonReminderShow")->isChecked());
        QVERIFY(option(w, "optCommonReminderHide")->isChecked());
        QCOMPARE(w->windowTitle(), QStringLiteral("The Zandle... Configuration Options"));
        // The accessible names are what a screen reader announces for boxes that have no text of
        // their own.
        QCOMPARE(box(w, "txtIndentSpaces")->accessibleName(), QStringLiteral("No of Spaces"));
        QCOMPARE(box(w, "txtProgName")->accessibleName(),
                 QStringLiteral("Default Programmer Name"));
    }

    void loadAndSaveOfSideAndCorner_data()
    {
        // The first two columns are loaded, the next two name the options that must then be set,
        // and the last two are what Save must write with nothing touched in between.
        QTest::addColumn<QString>("zandlePosn");
        QTest::addColumn<QString>("buttonPosn");
        QTest::addColumn<QString>("sideSet");   // the option set, or empty for none
        QTest::addColumn<QString>("cornerSet"); // likewise
        QTest::addColumn<QString>("sideSaved");
        QTest::addColumn<QString>("cornerSaved");
        QTest::newRow("left_lower_left") << "Left"
                                         << "LL"
                                         << "optToolStartLL"
                                         << "optMinLL"
                                         << "Left"
                                         << "LL";
        QTest::newRow("right_lower_right") << "Right"
                                           << "LR"
                                           << "optToolStartLR"
                                           << "optMinLR"
                                           << "Right"
                                           << "LR";
        QTest::newRow("top_left") << "Left"
                                  << "TL"
                                  << "optToolStartLL"
                                  << "optMinTL"
                                  << "Left"
                                  << "TL";
        // The comparison minds case, so "right" sets neither side option. Save then finds the left
        // one unset and writes "Right".
        QTest::newRow("right_in_small_letters_sets_neither_side") << "right"
                                                                  << "TR"
                                                                  << ""
                                                                  << "optMinTR"
                                                                  << "Right"
                                                                  << "TR";
        // With no corner option set, Save falls back to TR, so the unknown word "Middle" does not
        // survive a Load and Save.
        QTest::newRow("unknown_corner_sets_none_and_saves_top_right") << "Left"
                                                                      << "Middle"
                                                                      << "optToolStartLL"
                                                                      << ""
                                                                      << "Left"
                                                                      << "TR";
        QTest::newRow("corner_in_small_letters_sets_none") << "Left"
                                                           << "ll"
                                                           << "optToolStartLL"
                                                           << ""
                                                           << "Left"
                                                           << "TR";
        // Both fallbacks at once: nothing is set on loading, and Right and TR are saved.
        QTest::newRow("empty_values") << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "Right"
                                      << "TR";
    }

    void loadAndSaveOfSideAndCorner()
    {
        QFETCH(QString, zandlePosn);
        QFETCH(QString, buttonPosn);
        QFETCH(QString, sideSet);
        QFETCH(QString, cornerSet);
        QFETCH(QString, sideSaved);
        QFETCH(QString, cornerSaved);
        Settings s = defaults();
        s.ZandlePosn = zandlePosn;
        s.ButtonPosn = buttonPosn;
        QPointer<OptionsFrm> w = open(s);
        // Comparing all the options with the expected name also proves that the others are unset.
        // An empty expected name matches none of them, so then both must be unset.
        for (const char *name : {"optToolStartLL", "optToolStartLR"})
            QCOMPARE(option(w, name)->isChecked(), sideSet == QLatin1String(name));
        for (const char *name : {"optMinLL", "optMinLR", "optMinTL", "optMinTR"})
            QCOMPARE(option(w, name)->isChecked(), cornerSet == QLatin1String(name));

        // No option is touched before this, so what is saved follows from the loaded state alone.
        QVERIFY(save(w));
        QCOMPARE(QString::fromStdString(value("ZandlePosn")), sideSaved);
        QCOMPARE(QString::fromStdString(value("ButtonPosn")), cornerSaved);
        // Save has to update the store as well as the file, since the rest of the program reads
        // its settings from there.
        QCOMPARE(m_store->settings().ZandlePosn, sideSaved);
        QCOMPARE(m_store->settings().ButtonPosn, cornerSaved);
    }

    // Save writes its keys in its own order onto a new file, 4 and 72 among
    // them, and shows its message before the window closes.
    void saveWritesTheKeysInOrder()
    {
        QPointer<OptionsFrm> w = open(defaults());
        box(w, "txtIndentSpaces")->setText(QStringLiteral("4"));
        box(w, "txtCommentChars")->setText(QStringLiteral("72"));
        box(w, "txtProgName")->setText(QStringLiteral("Grace"));
        option(w, "optCommonReminderHide")->setChecked(true);
        bool openDuringMessage = false;
        // The callback runs while the message is up. It is the one moment to see whether the
        // window is still open, and the reason why save() is not used here.
        ModalAnswer answer(QMessageBox::Ok, [&] { openDuringMessage = w && w->isVisible(); });
        w->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QVERIFY(answer.answered());
        QCOMPARE(answer.text(), QStringLiteral("These changes are effective immediately."));
        QCOMPARE(answer.title(), QStringLiteral("The Zandle says..."));
        QCOMPARE(answer.icon(), QMessageBox::NoIcon);
        QVERIFY(openDuringMessage);
        // The window may be deleted a little after it closes, so the event loop must run before
        // the pointer turns null.
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), zandle::testing::waitBoundMs);

        // Both the sequence and the spelling of the keys count here, including the small c of
        // commonDialogReminder.
        const std::vector<std::string> order{
            "Indent",  "ZandlePosn",  "ButtonPosn", "Name",
            "Comment", "ToolboxTips", "DialogTips", "commonDialogReminder"};
        QCOMPARE(profile::readKeys(ini(), "ZANDLE"), order);
        QCOMPARE(value("Indent"), std::string("4"));
        QCOMPARE(value("Comment"), std::string("72"));
        QCOMPARE(value("Name"), std::string("Grace"));
        QCOMPARE(value("ToolboxTips"), std::string("1"));
        // Read with a capital C although the key is written with a small one: the lookup does not
        // mind case. The 0 comes from the Hide option set above.
        QCOMPARE(value("CommonDialogReminder"), std::string("0"));
        QCOMPARE(m_store->settings().Indent, qint16(4));
        QCOMPARE(m_store->settings().Comment, qint16(72));
    }

    void saveAppliesTheVisibleSettingsAtOnce()
    {
        // Opens a panel first, so that the compact layout after Save differs from the state before
        // it.
        m_toolbox->openOrClosePanel(Panel::Snippets);
        QVERIFY(m_flags.SnippetsOpen);
        QPointer<OptionsFrm> w = open(defaults());
        // The spy must be in place before Save, since it records only signals sent after it was
        // made.
        QSignalSpy dialogTips(w.data(), &OptionsFrm::dialogTipsSwitched);
        w->findChild<QCheckBox *>(QStringLiteral("chkToolbox"))->setChecked(false);
        w->findChild<QCheckBox *>(QStringLiteral("chkDialogs"))->setChecked(false);
        option(w, "optToolStartLR")->setChecked(true);
        QVERIFY(save(w));
        QVERIFY(!m_toolbox->tipsEnabled());
        QCOMPARE(dialogTips.count(), 1);
        QCOMPARE(dialogTips.at(0).at(0).toBool(), false);
        // Laid out compact on the side now chosen; the panel's flag stays.
        const auto s = platform::screenTwips(m_toolbox.get());
        // The right edge keeps a fortieth of the screen's width free. On a screen 19200 twips wide
        // that is 480, so the edge lies at 18720.
        QCOMPARE(m_toolbox->windowTwips().right(), s.width - s.width / 40);
        // Compact means two rows of buttons, and cmdAbout gives the height of one.
        QCOMPARE(m_toolbox->size().height(),
                 2 * m_toolbox->findChild<QWidget *>("cmdAbout")->height());
        QVERIFY(m_flags.SnippetsOpen);
    }

    void saveRefusesANumberThatIsNotOne_data()
    {
        // In each row one number is valid and the other is not, so the box that gets the focus
        // shows which of the two was refused.
        QTest::addColumn<QString>("indent");
        QTest::addColumn<QString>("chars");
        QTest::addColumn<QString>("refused"); // the box that gets the focus
        QTest::newRow("indent_empty") << ""
                                      << "65"
                                      << "txtIndentSpaces";
        QTest::newRow("indent_text") << "four"
                                     << "65"
                                     << "txtIndentSpaces";
        // A fraction is refused rather than rounded to a whole number.
        QTest::newRow("indent_fraction") << "4.5"
                                         << "65"
                                         << "txtIndentSpaces";
        // One more than 32767, the largest signed 16-bit number.
        QTest::newRow("indent_above_16_bit") << "32768"
                                             << "65"
                                             << "txtIndentSpaces";
        // One less than -32768, the smallest signed 16-bit number.
        QTest::newRow("chars_below_16_bit") << "4"
                                            << "-32769"
                                            << "txtCommentChars";
        // Digits at the start are not enough; the whole text must be a number.
        QTest::newRow("chars_text_after_number") << "4"
                                                 << "72 chars"
                                                 << "txtCommentChars";
    }

    void saveRefusesANumberThatIsNotOne()
    {
        QFETCH(QString, indent);
        QFETCH(QString, chars);
        QFETCH(QString, refused);
        QPointer<OptionsFrm> w = open(defaults());
        // Save moves the focus to the refused box, so the window is made active first, as it would
        // be for a user.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w, zandle::testing::waitBoundMs));
        box(w, "txtIndentSpaces")->setText(indent);
        box(w, "txtCommentChars")->setText(chars);
        // A valid change beside the bad number. The corner must still be LL afterwards, which
        // shows that the numbers are checked before any setting is stored.
        option(w, "optMinTR")->setChecked(true);
        QString message;
        QVERIFY(save(w, &message));
        QVERIFY(message.contains(QStringLiteral("whole number")));
        // The window has to survive a refusal so that the entry can be corrected; the QPointer
        // would be null had it been deleted.
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->focusWidget(), box(w, refused.toLatin1().constData()));
        // Nothing was changed or written.
        QVERIFY(!std::filesystem::exists(ini()));
        QCOMPARE(m_store->settings().ButtonPosn, QStringLiteral("LL"));
        QCOMPARE(m_store->settings().Indent, qint16(4));
    }

    void saveTakesNegativeAndBlankPaddedNumbers()
    {
        QPointer<OptionsFrm> w = open(defaults());
        // Blanks around the number are accepted and dropped: " -2 " is written as "-2".
        box(w, "txtIndentSpaces")->setText(QStringLiteral(" -2 "));
        // The largest value that still passes; 32768 is refused in the test above.
        box(w, "txtCommentChars")->setText(QStringLiteral("32767"));
        QVERIFY(save(w));
        QCOMPARE(value("Indent"), std::string("-2"));
        QCOMPARE(value("Comment"), std::string("32767"));
    }

    void cancelAndCloseBoxChangeNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close_box") << true;
    }

    void cancelAndCloseBoxChangeNothing()
    {
        QFETCH(bool, closeBox);
        QPointer<OptionsFrm> w = open(defaults());
        // Two edits are left pending, a text and an option, so that there is something to throw
        // away.
        box(w, "txtIndentSpaces")->setText(QStringLiteral("8"));
        option(w, "optToolStartLR")->setChecked(true);
        if (closeBox)
            w->close();
        else
            w->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        // Both ways out must destroy the window, not just hide it.
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), zandle::testing::waitBoundMs);
        QCOMPARE(m_store->settings().Indent, qint16(4));
        QCOMPARE(m_store->settings().ZandlePosn, QStringLiteral("Left"));
        QVERIFY(!std::filesystem::exists(ini()));
    }

    void sitsBesideTheToolbox_data()
    {
        QTest::addColumn<QString>("zandlePosn");
        QTest::newRow("toolbox_left") << "Left";
        QTest::newRow("toolbox_right") << "Right";
    }

    void sitsBesideTheToolbox()
    {
        QFETCH(QString, zandlePosn);
        // The toolbox reads the side from the store when it is laid out, so the change must come
        // before compactToolbox().
        m_store->settings().ZandlePosn = zandlePosn;
        m_toolbox->compactToolbox();
        const QRectF toolbox = m_toolbox->windowTwips();
        Settings s = defaults();
        // open() overwrites the store's settings, so the side has to be given again to match where
        // the toolbox now stands.
        s.ZandlePosn = zandlePosn;
        QPointer<OptionsFrm> w = open(s);
        // Moves the window away from wherever showing it had put it. The position checked below
        // must therefore come from its activation.
        w->move(0, 0);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w, zandle::testing::waitBoundMs));
        const auto screen = platform::screenTwips(w);
        // The toolbox is measured in twips and the window in pixels, so both edges are converted
        // before they are compared.
        const int toolboxLeft = twipsToPixels(toolbox.left(), screen.twipsPerPixelX);
        const int toolboxRight = twipsToPixels(toolbox.right(), screen.twipsPerPixelX);
        if (zandlePosn == QLatin1String("Left"))
            QVERIFY(w->x() > toolboxRight);
        else
            QVERIFY(w->x() + w->width() < toolboxLeft);
        // Measured between the two edges that face each other. x() counts the window's frame but
        // width() does not, so with the toolbox on the right the gap reads wider by the frame. At
        // 15 twips per pixel, 100 twips lie between 6 and 7 pixels; the one pixel of slack below
        // takes up rounding.
        const int gap = zandlePosn == QLatin1String("Left") ? w->x() - toolboxRight
                                                            : toolboxLeft - (w->x() + w->width());
        // 100 twips from the toolbox, allowing for the frame around the window.
        QVERIFY2(gap >= twipsToPixels(100, screen.twipsPerPixelX) - 1 &&
                     gap <= twipsToPixels(100, screen.twipsPerPixelX) + 20,
                 qPrintable(QString::number(gap)));
    }
};

// QTest runs the private slots as tests, calls a slot ending in _data first to get the rows of the
// test it is named after, and wraps each row in init() and cleanup(). A new helper therefore
// belongs in the plain private part above, or it would be run as a test.
QTEST_MAIN(OptionsFrmTest)
#include "optionsfrm_test.moc"
