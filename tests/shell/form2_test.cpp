// The toolbox window: its buttons, the panel protocol, shrinking and closing.
#include "shell/form1.h"
#include "shell/form2.h"
#include "shell/picturebutton.h"
#include "shell/pictures.h"

#include "platform/metrics.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include "support/waitbound.h"

using namespace zandle::shell;
using zandle::twipsToPixels;
using zandle::platform::screenTwips;

// The fixture owns the panel flags and the settings and hands both to each toolbox. The toolbox
// changes the flags as panels open and close, so tests read m_flags to learn its state, and a
// setting changed after construction still takes effect. Every test builds its own toolbox with
// makeToolbox and drives it with real mouse and key events, while signal spies record what it
// announces.
class Form2Test : public QObject
{
    Q_OBJECT

private:
    // Wired makes a click on a panel button open or close its panel. None leaves the announcement
    // without a receiver, which shows what the toolbox does by itself.
    enum class PanelTools
    {
        Wired,
        None
    };

    // The toolbox, its panel buttons wired as the panels' tools wire them.
    std::unique_ptr<Form2> makeToolbox(PanelTools panelTools = PanelTools::Wired)
    {
        // The toolbox works on the fixture's own flags and settings. It is held by a local in each
        // test, so it is gone before these members are.
        auto form = std::make_unique<Form2>(m_flags, m_settings);
        if (panelTools == PanelTools::Wired) {
            Form2 *f = form.get();
            // panelOf gives no value for buttons without a panel, so those clicks are ignored
            // here. The form is also the connection's context, so the connection ends with it.
            connect(f, &Form2::toolClicked, f, [f](ToolboxButton b) {
                if (const auto panel = panelOf(b))
                    f->openOrClosePanel(*panel);
            });
        }
        // The compact layout is applied before the window is shown, so tests begin with two rows
        // of buttons and no panel.
        form->compactToolbox();
        form->show();
        form->activateWindow();
        // QVERIFY cannot be used in a function that returns a value, so a failed activation is
        // only logged. Focus checks later in the test would then fail.
        if (!QTest::qWaitForWindowActive(form.get(), zandle::testing::waitBoundMs))
            qWarning("the toolbox did not become active");
        return form;
    }

    // A missing name or a child of another type ends the whole run through qFatal, so callers use
    // the result without a null check.
    static PictureButton *button(Form2 &form, const char *name)
    {
        auto *b = form.findChild<PictureButton *>(QLatin1String(name));
        if (!b)
            qFatal("no button %s", name);
        return b;
    }

    // The same lookup for any kind of widget; callers that need the list or the line edit cast the
    // result themselves.
    static QWidget *control(Form2 &form, const char *name)
    {
        auto *w = form.findChild<QWidget *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    PanelFlags m_flags;
    Settings m_settings;

private slots:
    // QSignalSpy stores signal arguments as QVariant, which needs the list pointer of
    // listNeedsFilling to be a registered type.
    void initTestCase() { qRegisterMetaType<QListWidget *>(); }

    // Qt Test calls this before each test function and again for each data row, so a panel left
    // open or a corner changed by one row does not reach the next.
    void init()
    {
        m_flags = PanelFlags{};
        m_settings = Settings{};
        m_settings.ZandlePosn = QStringLiteral("Left");
        m_settings.ButtonPosn = QStringLiteral("LL");
    }

    void buttonTags_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("topic");
        // One row for each of the eighteen buttons. The help topics rise in steps of ten from 10
        // to 180, in the order of the rows.
        const struct
        {
            const char *name;
            const char *tag;
            int topic;
        } rows[] = {
            {"cmdAbout", "About Box Zandle", 10},
            {"cmdMessage", "Message Box Zandle", 20},
            {"cmdDeclares", "32-bit API Zandle", 30},
            {"cmdCode", "Code Zandle", 40},
            {"cmdSubPrint", "Print subroutine", 50},
            {"cmdDialog", "Common Dialog Zandle", 60},
            {"cmdDesc", "Commment Header Zandle", 70},
            {"cmdXOR", "Comment Zandle", 80},
            {"cmdTime", "Date Zandle", 90},
            {"cmdShrink", "Shrink toolbox", 100},
            {"cmdCut", "Clip Code", 110},
            {"cmdPaste", "Insert Code etc", 120},
            {"cmdHelp", "Auto Indent Zandle", 130},
            {"cmdOntop", "Constants Zandle", 140},
            {"cmdShow", "Window Zandle", 150},
            {"cmdTips", "Data Structures Zandle", 160},
            {"cmdOptions", "Set options", 170},
            {"cmdExit", "Exit", 180},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name)
                << QString::fromLatin1(row.name) << QString::fromLatin1(row.tag) << row.topic;
    }

    // Each button carries its tag as tooltip (only while the tips are on)
    // and as its accessible name; its right press asks for its help topic
    // and never clicks.
    void buttonTags()
    {
        QFETCH(QString, name);
        QFETCH(QString, tag);
        QFETCH(int, topic);
        auto form = makeToolbox();
        auto *b = button(*form, name.toLatin1().constData());
        // A disabled widget gets no mouse clicks, and cmdCut and cmdPaste can be disabled while no
        // panel is open. Without this their rows would record no help request.
        b->setEnabled(true);
        QCOMPARE(b->accessibleName(), tag);
        QCOMPARE(b->accessibleDescription(), tag);
        QCOMPARE(b->toolTip(), tag);
        // Switching the tips off empties only the tooltip. The accessible description has to stay,
        // since assistive tools still need it.
        form->setTipsEnabled(false);
        QCOMPARE(b->toolTip(), QString());
        QCOMPARE(b->accessibleDescription(), tag);
        form->setTipsEnabled(true);
        QCOMPARE(b->toolTip(), tag);

        QSignalSpy help(form.get(), &Form2::helpRequested);
        QSignalSpy clicked(b, &PictureButton::clicked);
        QSignalSpy tools(form.get(), &Form2::toolClicked);
        QTest::mouseClick(b, Qt::RightButton);
        // The middle press has to cause nothing, so after both presses there is still exactly one
        // help request, the one from the right button.
        QTest::mouseClick(b, Qt::MiddleButton);
        QCOMPARE(help.count(), 1);
        QCOMPARE(help.at(0).at(0).toInt(), topic);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(tools.count(), 0);
        // The panels are wired here, so a right press that counted as a click on a panel button
        // would set one of these flags.
        QCOMPARE(m_flags.SnippetsOpen || m_flags.ApiListOpen || m_flags.ConstantsOpen ||
                     m_flags.TypesOpen || m_flags.InspectorOn,
                 false);
    }

    void helpKeyOnAFocusedButton()
    {
        auto form = makeToolbox();
        QSignalSpy help(form.get(), &Form2::helpRequested);
        button(*form, "cmdExit")->setFocus();
        // The key is sent to the window and not to the button. The topic then has to come from the
        // button that holds the focus, which is 180 for cmdExit.
        QTest::keyClick(form.get(), Qt::Key_F1);
        QCOMPARE(help.count(), 1);
        QCOMPARE(help.at(0).at(0).toInt(), 180);
    }

    // The tools' buttons, panel buttons included, are announced by their
    // identity and do nothing by themselves; cmdShrink, the toolbox's own,
    // is not announced.
    void toolButtonsAreAnnounced()
    {
        auto form = makeToolbox(PanelTools::None);
        QSignalSpy tools(form.get(), &Form2::toolClicked);
        for (const char *name : {"cmdAbout", "cmdTime", "cmdCode", "cmdShow", "cmdExit"})
            QTest::mouseClick(button(*form, name), Qt::LeftButton);
        // The five clicks are recorded in the order of the list above, so index 1 is cmdTime, 2 is
        // cmdCode and 4 is cmdExit.
        QCOMPARE(tools.count(), 5);
        QCOMPARE(tools.at(1).at(0).value<ToolboxButton>(), ToolboxButton::cmdTime);
        QCOMPARE(tools.at(2).at(0).value<ToolboxButton>(), ToolboxButton::cmdCode);
        QCOMPARE(tools.at(4).at(0).value<ToolboxButton>(), ToolboxButton::cmdExit);
        // cmdCode and cmdShow were clicked, yet with no receiver connected no panel opens. Opening
        // is the receiver's task.
        QVERIFY(!m_flags.SnippetsOpen && !m_flags.InspectorOn);
        // Space on a focused button clicks it as the mouse does.
        button(*form, "cmdXOR")->setFocus();
        QTest::keyClick(button(*form, "cmdXOR"), Qt::Key_Space);
        QCOMPARE(tools.count(), 6);
        QCOMPARE(tools.at(5).at(0).value<ToolboxButton>(), ToolboxButton::cmdXOR);
        QTest::mouseClick(button(*form, "cmdShrink"), Qt::LeftButton);
        // The count stays at 6 because cmdShrink acts on the toolbox directly.
        QCOMPARE(tools.count(), 6);
    }

    void listPanelOpensAndCloses_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<int>("panel");
        // True only for the snippets: that panel enables both cmdPaste and cmdCut, while the other
        // three lists enable cmdPaste alone.
        QTest::addColumn<bool>("clipsToo");
        QTest::newRow("snippets") << "cmdCode"
                                  << "List1" << int(Panel::Snippets) << true;
        QTest::newRow("api_list") << "cmdDeclares"
                                  << "List2" << int(Panel::ApiList) << false;
        QTest::newRow("constants") << "cmdOntop"
                                   << "List3" << int(Panel::Constants) << false;
        QTest::newRow("data_structures") << "cmdTips"
                                         << "List4" << int(Panel::Types) << false;
    }

    // Opens a list panel, closes it and opens it again. The first opening has to ask for the
    // list's content, the closing has to restore the compact window exactly, and the second
    // opening has to reuse the content.
    void listPanelOpensAndCloses()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, listName);
        QFETCH(int, panel);
        QFETCH(bool, clipsToo);
        const Panel p = static_cast<Panel>(panel);
        auto form = makeToolbox();
        // Both clip buttons start disabled, so any that is enabled after the click was enabled by
        // opening the panel.
        form->disableClipButtons();
        // The window rectangle in twips and the pixel size are both kept, to be compared again
        // after the panel has closed.
        const QRectF compact = form->windowTwips();
        const QSize compactSize = form->size();
        auto *list = qobject_cast<QListWidget *>(control(*form, listName.toLatin1().constData()));
        auto *search = qobject_cast<QLineEdit *>(control(*form, "Text1"));
        QSignalSpy filling(form.get(), &Form2::listNeedsFilling);
        // The receiver runs during the emit and puts one entry in the list. That entry is what
        // marks the list as filled at the second opening.
        connect(form.get(), &Form2::listNeedsFilling, this,
                [](Panel, QListWidget *l) { l->addItem(QStringLiteral("entry")); });

        QTest::mouseClick(button(*form, buttonName.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(m_flags.isOpen(p));
        QCOMPARE(filling.count(), 1);
        QVERIFY(list->isVisible());
        QVERIFY(list->isEnabled());
        QVERIFY(search->isVisible());
        QVERIFY(search->isEnabled());
        // The search box takes the focus on opening, so the user can type at once.
        QVERIFY(search->hasFocus());
        QCOMPARE(form->findChild<QWidget *>("cmdPaste")->isEnabled(), true);
        QCOMPARE(form->findChild<QWidget *>("cmdCut")->isEnabled(), clipsToo);
        QVERIFY(form->windowTwips().height() > compact.height());
        // The list lies between the search box and the bottom row.
        QVERIFY(list->geometry().top() > search->geometry().bottom());
        QVERIFY(button(*form, "cmdShrink")->geometry().top() > list->geometry().bottom());
        QVERIFY(button(*form, "cmdShrink")->geometry().bottom() < form->height());
        // The lists other than the one opened have to stay hidden.
        for (const char *other : {"List1", "List2", "List3", "List4"}) {
            if (listName != QLatin1String(other))
                QVERIFY2(!control(*form, other)->isVisible(), other);
        }

        // Text is put in so that the check after closing proves the search box is cleared and was
        // not merely empty all along.
        search->setText(QStringLiteral("typed"));
        QTest::mouseClick(button(*form, buttonName.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(!m_flags.isOpen(p));
        QVERIFY(!list->isVisible());
        QVERIFY(!search->isVisible());
        QCOMPARE(search->text(), QString());
        QVERIFY(!form->findChild<QWidget *>("cmdPaste")->isEnabled());
        QVERIFY(!form->findChild<QWidget *>("cmdCut")->isEnabled());
        QCOMPARE(form->windowTwips(), compact);
        QCOMPARE(form->size(), compactSize);

        // A list already filled is not asked for again.
        QTest::mouseClick(button(*form, buttonName.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(m_flags.isOpen(p));
        // Still one request in total: the list kept its entry while hidden, so its count of 1 also
        // shows that nothing was added twice.
        QCOMPARE(filling.count(), 1);
        QCOMPARE(list->count(), 1);
    }

    // A click on another panel's button while a panel is open only moves
    // the focus to the open panel's button.
    void otherPanelButtonOnlyMovesTheFocus_data()
    {
        QTest::addColumn<QString>("openWith");
        QTest::addColumn<QString>("clicked");
        QTest::newRow("code_while_constants_open") << "cmdOntop"
                                                   << "cmdCode";
        QTest::newRow("api_while_snippets_open") << "cmdCode"
                                                 << "cmdDeclares";
        QTest::newRow("inspector_while_snippets_open") << "cmdCode"
                                                       << "cmdShow";
        QTest::newRow("code_while_inspector_on") << "cmdShow"
                                                 << "cmdCode";
    }

    // Takes a snapshot of flags, window, clip buttons and visible widgets, clicks the other
    // panel's button and compares everything again. With the constants open, for example, a click
    // on cmdCode leaves ConstantsOpen true and SnippetsOpen false.
    void otherPanelButtonOnlyMovesTheFocus()
    {
        QFETCH(QString, openWith);
        QFETCH(QString, clicked);
        auto form = makeToolbox();
        QTest::mouseClick(button(*form, openWith.toLatin1().constData()), Qt::LeftButton);
        // A copy, since the toolbox goes on changing m_flags itself.
        const PanelFlags before = m_flags;
        const QRectF window = form->windowTwips();
        const bool cut = button(*form, "cmdCut")->isEnabled();
        const bool paste = button(*form, "cmdPaste")->isEnabled();
        // The names are collected in the order of findChildren both times, so the lists are equal
        // only if the same widgets are visible in the same order.
        QStringList visible;
        for (QWidget *w : form->findChildren<QWidget *>()) {
            if (w->isVisible())
                visible << w->objectName();
        }
        // The spies are made after the first panel has opened, so its own signal is not counted
        // and both counts have to stay at zero.
        QSignalSpy opened(form.get(), &Form2::panelOpened);
        QSignalSpy closed(form.get(), &Form2::panelClosed);

        QTest::mouseClick(button(*form, clicked.toLatin1().constData()), Qt::LeftButton);
        // The focus is polled because it may arrive only after the click has returned. The button
        // of the panel that is open has to get it, not the one clicked.
        QTRY_VERIFY_WITH_TIMEOUT(button(*form, openWith.toLatin1().constData())->hasFocus(),
                                 zandle::testing::waitBoundMs);
        QCOMPARE(m_flags.SnippetsOpen, before.SnippetsOpen);
        QCOMPARE(m_flags.ApiListOpen, before.ApiListOpen);
        QCOMPARE(m_flags.ConstantsOpen, before.ConstantsOpen);
        QCOMPARE(m_flags.TypesOpen, before.TypesOpen);
        QCOMPARE(m_flags.InspectorOn, before.InspectorOn);
        QCOMPARE(form->windowTwips(), window);
        QCOMPARE(button(*form, "cmdCut")->isEnabled(), cut);
        QCOMPARE(button(*form, "cmdPaste")->isEnabled(), paste);
        QStringList after;
        for (QWidget *w : form->findChildren<QWidget *>()) {
            if (w->isVisible())
                after << w->objectName();
        }
        QCOMPARE(after, visible);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(closed.count(), 0);
    }

    void inspectorSwitchesOnAndOff()
    {
        auto form = makeToolbox();
        QSignalSpy opened(form.get(), &Form2::panelOpened);
        QTest::mouseClick(button(*form, "cmdShow"), Qt::LeftButton);
        QVERIFY(m_flags.InspectorOn);
        // InspectorOn and InspectorRunning are switched together here, and both have to be false
        // again after the second click.
        QVERIFY(m_flags.InspectorRunning);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(form->windowTwips().height(), 3165.0);
        QCOMPARE(form->label(1)->text(), QStringLiteral("W:Handle"));
        QCOMPARE(form->label(9)->text(), QStringLiteral("A:Class"));
        for (int n = 1; n <= 18; ++n)
            QVERIFY(form->label(n)->isVisible());
        // The inspector shows its eighteen labels in place of a list, so the search box stays
        // hidden.
        QVERIFY(!control(*form, "Text1")->isVisible());
        // The bottom row sits below the labels, in 24-pixel steps.
        const auto screen = screenTwips(form.get());
        // cmdTips has six buttons to its left in its row, so at 24 pixels each it starts at 144.
        // The height is fixed in twips and converted with the scale of the screen the window is
        // on.
        QCOMPARE(button(*form, "cmdTips")->pos(),
                 QPoint(24 * 6, twipsToPixels(2450, screen.twipsPerPixelY)));
        QVERIFY(button(*form, "cmdShrink")->y() > form->label(18)->geometry().bottom());

        QTest::mouseClick(button(*form, "cmdShow"), Qt::LeftButton);
        QVERIFY(!m_flags.InspectorOn);
        QVERIFY(!m_flags.InspectorRunning);
        for (int n = 1; n <= 18; ++n)
            QVERIFY(!form->label(n)->isVisible());
        // With the panel closed the lower row moves back up to directly beneath the first, one
        // button height from the top.
        QCOMPARE(button(*form, "cmdShrink")->y(), button(*form, "cmdAbout")->height());
    }

    // A panel button shows its open picture while its panel is open and its
    // closed picture after.
    void panelButtonsSwapTheirPictures_data()
    {
        // The two numbers complete the resource names, as in Picture1 and Picture6. In each row
        // the closed picture's number is the open one's plus five.
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<int>("openPicture");
        QTest::addColumn<int>("closedPicture");
        QTest::newRow("api_list") << "cmdDeclares" << 1 << 6;
        QTest::newRow("constants") << "cmdOntop" << 2 << 7;
        QTest::newRow("snippets") << "cmdCode" << 3 << 8;
        QTest::newRow("data_structures") << "cmdTips" << 4 << 9;
        QTest::newRow("inspector") << "cmdShow" << 5 << 10;
    }

    void panelButtonsSwapTheirPictures()
    {
        QFETCH(QString, buttonName);
        QFETCH(int, openPicture);
        QFETCH(int, closedPicture);
        auto form = makeToolbox();
        auto *b = button(*form, buttonName.toLatin1().constData());
        // QIcon has no comparison, so both icons are rendered at the same size and compared as
        // images.
        const auto image = [](const QIcon &icon) { return icon.pixmap(QSize(20, 20)).toImage(); };
        const QIcon opened = picture(QStringLiteral("Picture%1").arg(openPicture));
        const QIcon closed = picture(QStringLiteral("Picture%1").arg(closedPicture));
        // Two missing icons would both render to an empty image and compare equal, so the pictures
        // have to be proved present first.
        QVERIFY2(!opened.isNull() && !closed.isNull(), "the pictures are in the resources");
        QVERIFY(!b->picture().isNull());
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(image(b->picture()), image(opened));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(image(b->picture()), image(closed));
    }

    // Shrinking only hides the toolbox: the panel flag stays set, and restoring brings the panel
    // and the window rectangle back. The clip buttons are the exception, as shrinking disables
    // them and restoring does not enable them again.
    void shrinkAndRestoreKeepThePanel()
    {
        auto form = makeToolbox();
        QTest::mouseClick(button(*form, "cmdCode"), Qt::LeftButton);
        QVERIFY(m_flags.SnippetsOpen);
        QVERIFY(button(*form, "cmdCut")->isEnabled());
        const QRectF expanded = form->windowTwips();

        QTest::mouseClick(button(*form, "cmdShrink"), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        // The small window belongs to the toolbox, which gives out a plain pointer, so tests must
        // not delete it.
        Form1 *shrunk = form->shrunkToolbox();
        QVERIFY(shrunk);
        QVERIFY(shrunk->isVisible());
        QCOMPARE(shrunk->windowTitle(), QStringLiteral("Zandle"));
        // The panel still counts as open while the toolbox is hidden. Restoring depends on that,
        // since the list and search box have to reappear.
        QVERIFY(m_flags.SnippetsOpen);
        QVERIFY(!button(*form, "cmdCut")->isEnabled());
        QVERIFY(!button(*form, "cmdPaste")->isEnabled());

        auto *restore = shrunk->findChild<PictureButton *>(QStringLiteral("SSCommand1"));
        QVERIFY(restore);
        QVERIFY(shrunk->rect().contains(restore->geometry()));
        QTest::mouseClick(restore, Qt::LeftButton);
        QVERIFY(form->isVisible());
        QVERIFY(!shrunk->isVisible());
        QVERIFY(m_flags.SnippetsOpen);
        QVERIFY(control(*form, "List1")->isVisible());
        QVERIFY(control(*form, "Text1")->isVisible());
        // Although the snippets panel is open again, cut and paste stay disabled after the
        // restore.
        QVERIFY(!button(*form, "cmdCut")->isEnabled());
        QVERIFY(!button(*form, "cmdPaste")->isEnabled());
        QCOMPARE(form->windowTwips(), expanded);
    }

    void shrunkButtonGoesToItsCorner_data()
    {
        QTest::addColumn<QString>("buttonPosn");
        QTest::addColumn<bool>("lowerEdge");
        QTest::addColumn<bool>("leftEdge");
        QTest::newRow("lower_left") << "LL" << true << true;
        QTest::newRow("lower_right") << "LR" << true << false;
        QTest::newRow("top_left") << "TL" << false << true;
        QTest::newRow("top_right") << "TR" << false << false;
    }

    void shrunkButtonGoesToItsCorner()
    {
        QFETCH(QString, buttonPosn);
        QFETCH(bool, lowerEdge);
        QFETCH(bool, leftEdge);
        // Set before the toolbox is made, replacing the "LL" that init() puts in for each row.
        m_settings.ButtonPosn = buttonPosn;
        auto form = makeToolbox();
        QTest::mouseClick(button(*form, "cmdShrink"), Qt::LeftButton);
        Form1 *shrunk = form->shrunkToolbox();
        QVERIFY(shrunk);
        const auto s = screenTwips(shrunk);
        // The left and right places keep a fortieth of the screen width free, and 460 twips are
        // taken off for the button on the right. On a screen 19200 twips wide that gives 480 for
        // left and 19200 - 480 - 460 = 18260 for right.
        const double left = leftEdge ? s.width / 40 : s.width - s.width / 40 - 460;
        // The lower place keeps a tenth of the height free below the button, while the upper one
        // is at three tenths of the height less 860. With a height of 15360 that gives 12964 and
        // 3748.
        const double top = lowerEdge ? s.height - 860 - s.height / 10 : 0.3 * s.height - 860;
        QCOMPARE(shrunk->pos(), QPoint(twipsToPixels(left, s.twipsPerPixelX),
                                       twipsToPixels(top, s.twipsPerPixelY)));
    }

    void unknownCornerLeavesTheShrunkButtonWhereItWas()
    {
        auto form = makeToolbox();
        QTest::mouseClick(button(*form, "cmdShrink"), Qt::LeftButton);
        Form1 *shrunk = form->shrunkToolbox();
        QVERIFY(shrunk);
        // The toolbox is restored so that it can be shrunk a second time. The same small window is
        // used again, which is why the pointer stays good and a moved position can be kept.
        QTest::mouseClick(shrunk->SSCommand1, Qt::LeftButton);
        shrunk->move(77, 88);
        // The corner codes are compared with their case, so "lr" matches none of them. The setting
        // is changed after the toolbox was made, so it has to be read at each shrink, or the old
        // "LL" would move the window.
        m_settings.ButtonPosn = QStringLiteral("lr");
        QTest::mouseClick(button(*form, "cmdShrink"), Qt::LeftButton);
        QCOMPARE(shrunk->pos(), QPoint(77, 88));
        QVERIFY(shrunk->isVisible());
    }

    // A closed toolbox shows no panel, so it leaves no panel flag set.
    void closingClearsThePanelFlags_data()
    {
        QTest::addColumn<QString>("openWith");
        QTest::newRow("snippets") << "cmdCode";
        QTest::newRow("types") << "cmdTips";
        QTest::newRow("inspector") << "cmdShow";
    }

    void closingClearsThePanelFlags()
    {
        QFETCH(QString, openWith);
        auto form = makeToolbox();
        QTest::mouseClick(button(*form, openWith.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(m_flags.SnippetsOpen || m_flags.TypesOpen || m_flags.InspectorOn);
        // The toolbox is closed while shrunk and hidden. Shrinking leaves the flags set, so it is
        // the closing that has to clear them.
        QTest::mouseClick(button(*form, "cmdShrink"), Qt::LeftButton);
        form->close();
        QVERIFY(!m_flags.SnippetsOpen);
        QVERIFY(!m_flags.TypesOpen);
        QVERIFY(!m_flags.InspectorOn);
        QVERIFY(!m_flags.InspectorRunning);
        // The small window is a window of its own and has to go as well, or it would be left on
        // the screen after the toolbox has closed.
        QVERIFY(!form->shrunkToolbox()->isVisible());
    }

    void compactLayoutFollowsTheSide()
    {
        // In lower case the side is still understood, unlike the corner codes of ButtonPosn.
        m_settings.ZandlePosn = QStringLiteral("right");
        auto form = makeToolbox();
        const auto s = screenTwips(form.get());
        // The right edge stops a fortieth of the width short of the screen's edge, so at 19200
        // twips it lies at 18720.
        QCOMPARE(form->windowTwips().right(), s.width - s.width / 40);
        QCOMPARE(form->pos().x(), twipsToPixels(form->windowTwips().left(), s.twipsPerPixelX));
        // Inside the frame: exactly the two rows of buttons.
        const int w = button(*form, "cmdAbout")->width();
        const int h = button(*form, "cmdAbout")->height();
        // size() leaves out the window frame. Eighteen buttons in two rows make nine columns, so
        // with buttons of 24 by 24 pixels the inside is 216 by 48.
        QCOMPARE(form->size(), QSize(9 * w, 2 * h));
        // cmdExit is the last button, in column 8 and row 1 counted from zero. Its rectangle ends
        // exactly at the lower right corner of the window's inside.
        QCOMPARE(button(*form, "cmdExit")->geometry(), QRect(8 * w, h, w, h));
    }
};

// The macro supplies main() with an application object. The moc file is included after it because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(Form2Test)
#include "form2_test.moc"
