// The toolbox window, its layouts, its shrinking and its panel protocol.
#include "form2.h"

#include "errorreport.h"
#include "fonts.h"
#include "form1.h"
#include "handlerguard.h"
#include "picturebutton.h"
#include "pictures.h"
#include "tips.h"
#include "toolboxbuttons.h"
#include "twipsgeometry.h"
#include "platform/metrics.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QShortcut>
#include <QStyledItemDelegate>

#include <optional>

namespace zandle::shell {

namespace {

// Design sizes in twips, 1440 to the inch. At 15 twips per pixel a button of 360 is 24 pixels wide
// and the bottom row at 1800 starts at pixel 120.
constexpr double buttonTwips = 360;
constexpr double bottomRowDesignTop = 1800;
constexpr double pictureBoxTwips = 300;
constexpr double shrunkWidth = 460;
constexpr double shrunkHeight = 860;
constexpr double shrunkButtonOffset = 50;
// Index of the first bottom row button in m_buttons. It also serves as the number of columns, so
// both rows must hold nine buttons.
constexpr std::size_t bottomRowStart = 9;

// The order is that of the inspector's rows: entry n is the text of the name label n, and its
// value label stands nine places later in m_labels.
const char *const InspectorNames[9] = {"W:Handle", "W:Caption", "W:Class",
                                       "P:Handle", "P:Caption", "P:Class",
                                       "A:Handle", "A:Caption", "A:Class"};

// A step that does nothing once the toolbox is gone: the busy and normal
// pointer let events run, and one of them may close it.
template <typename Fn> std::function<void()> whileAlive(const QPointer<Form2> &self, Fn fn)
{
    // The QPointer is captured by copy and tested when the step runs, not when it is built. It
    // turns null by itself when the widget is destroyed, so fn may use a captured this.
    return [self, fn] {
        if (self)
            fn();
    };
}

// A row of the lists a little taller than the text: the underscores of the
// names (MB_ICONSTOP) sit below the font's descent in common faces and were
// cut off at the row's bottom.
class ListRow : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rheight() += 2;
        return size;
    }
};

// The list starts hidden and belongs to its parent. The delegate gets the list as its parent
// because setItemDelegate does not take ownership.
QListWidget *makeList(const char *name, const char *accessibleName, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setItemDelegate(new ListRow(list));
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(QLatin1String(accessibleName));
    // Items are kept in sorted order as they are added, so a row number taken during filling may
    // not hold after the next insertion.
    list->setSortingEnabled(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->hide();
    return list;
}

QFrame *makeLine(const char *name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setAccessibleName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->hide();
    return line;
}

// The toolbox as a screen reader sees it: a window like any other, busy
// while a tool runs.
class ToolboxAccessible : public QAccessibleWidget
{
public:
    explicit ToolboxAccessible(Form2 *toolbox) : QAccessibleWidget(toolbox) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = static_cast<const Form2 *>(widget())->isBusy();
        return state;
    }
};

QAccessibleInterface *toolboxAccessible(const QString &, QObject *object)
{
    if (auto *toolbox = qobject_cast<Form2 *>(object))
        return new ToolboxAccessible(toolbox);
    return nullptr;
}

} // namespace

Form2::Form2(PanelFlags &flags, const Settings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      Text1(new QLineEdit(this)), List1(makeList("List1", "Snippets", this)),
      List2(makeList("List2", "API declarations", this)),
      List3(makeList("List3", "Constants", this)),
      List4(makeList("List4", "Data structures", this)), Line1(makeLine("Line1", this)),
      Line2(makeLine("Line2", this)), Tips1(new Tips(this)), m_flags(flags), m_settings(settings)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(toolboxAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("The Zandle"));
    setAccessibleName(windowTitle());
    setWindowIcon(programIcon());
    Tips1->setObjectName(QStringLiteral("Tips1"));
    const auto screen = platform::screenTwips(this);
    const int w = twipsToPixels(buttonTwips, screen.twipsPerPixelX);
    const int h = twipsToPixels(buttonTwips, screen.twipsPerPixelY);
    const int designBottom = twipsToPixels(bottomRowDesignTop, screen.twipsPerPixelY);

    for (std::size_t i = 0; i < toolboxButtons.size(); ++i) {
        const ToolboxButtonRow &entry = toolboxButtons[i];
        auto *b = new PictureButton(QLatin1String(entry.name), this);
        const int k = static_cast<int>(i % bottomRowStart);
        b->setGeometry(k * w, i < bottomRowStart ? 0 : designBottom, w, h);
        b->setPicture(shell::picture(QLatin1String(entry.name)));
        const QString tag = QString::fromLatin1(entry.tag);
        b->setAccessibleName(tag);
        Tips1->setTag(b, tag);
        const int topic = entry.helpTopic;
        connect(b, &PictureButton::rightPressed, this,
                [this, topic] { emit helpRequested(topic); });
        m_buttons[i] = b;
    }
    cmdAbout = m_buttons[0];
    cmdMessage = m_buttons[1];
    cmdDeclares = m_buttons[2];
    cmdCode = m_buttons[3];
    cmdSubPrint = m_buttons[4];
    cmdDialog = m_buttons[5];
    cmdDesc = m_buttons[6];
    cmdXOR = m_buttons[7];
    cmdTime = m_buttons[8];
    cmdShrink = m_buttons[9];
    cmdCut = m_buttons[10];
    cmdPaste = m_buttons[11];
    cmdHelp = m_buttons[12];
    cmdOntop = m_buttons[13];
    cmdShow = m_buttons[14];
    cmdTips = m_buttons[15];
    cmdOptions = m_buttons[16];
    cmdExit = m_buttons[17];

    // The toolbox is not destroyed while one of its buttons' handlers runs
    // (a close meanwhile hides it and closes it afterwards); which tool may
    // run is the dispatch's to say.
    connect(cmdShrink, &PictureButton::clicked, this, [this] {
        const HandlerGuard::Hold hold(this);
        shrinkToolbox();
    });
    for (const ToolboxButtonRow &entry : toolboxButtons) {
        if (answeredByToolbox(entry.id))
            continue;
        const ToolboxButton id = entry.id;
        connect(button(id), &PictureButton::clicked, this, [this, id] {
            const HandlerGuard::Hold hold(this);
            emit toolClicked(id);
        });
    }

    // F1 on a focused button opens its help as the right button does.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            if (m_buttons[i]->hasFocus())
                emit helpRequested(toolboxButtons[i].helpTopic);
        }
    });

    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        const QString name = QStringLiteral("Picture%1").arg(i + 1);
        m_pictureIcons[i] = shell::picture(name);
        auto *box = new QLabel(this);
        box->setObjectName(name);
        box->setAccessibleName(name);
        box->setGeometry(toPixels(QRectF(0, 0, pictureBoxTwips, pictureBoxTwips), screen));
        if (!m_pictureIcons[i].isNull())
            box->setPixmap(m_pictureIcons[i].pixmap(box->size()));
        box->hide();
        m_pictures[i] = box;
    }

    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Search"));
    Text1->hide();
    Text1->setEnabled(false);
    List1->setEnabled(false);
    List2->setEnabled(false);

    const QFont small = arial(6.75);
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setFont(small);
        label->hide();
        m_labels[i] = label;
    }
    for (std::size_t row = 0; row < 9; ++row) {
        const QString name = QLatin1String(InspectorNames[row]);
        m_labels[row]->setText(name);
        m_labels[row]->setAccessibleName(name);
        m_labels[row + 9]->setAccessibleName(name + QStringLiteral(" value"));
    }

    resize(9 * w, designBottom + h);
    // Load: above every window that is not topmost, before it is first shown.
    platform::setTopmost(this);
}

// Defined here because destroying the unique_ptr needs the complete Form1, which the header only
// declares.
Form2::~Form2() = default;

PictureButton *Form2::panelButtonOf(Panel panel) const
{
    return button(panelButton(panel).button);
}

// The inspector has no list. openList and closeList use the result without a null test, which
// holds because openOrClosePanel sends the inspector to switchInspector.
QListWidget *Form2::listOf(Panel panel) const
{
    switch (panel) {
    case Panel::Snippets:
        return List1;
    case Panel::ApiList:
        return List2;
    case Panel::Constants:
        return List3;
    case Panel::Types:
        return List4;
    case Panel::Inspector:
        break;
    }
    return nullptr;
}

// Numbers count from 1 as in the object names. Anything outside 1 to 10, such as 0 or 11, gives
// null.
QLabel *Form2::picture(int number) const
{
    return number >= 1 && number <= 10 ? m_pictures[static_cast<std::size_t>(number - 1)] : nullptr;
}

QLabel *Form2::label(int number) const
{
    return number >= 1 && number <= 18 ? m_labels[static_cast<std::size_t>(number - 1)] : nullptr;
}

// Unlike picture(), this has no range test: the number must be 1 to 10. showPanelPicture takes it
// from the panel button table.
QIcon Form2::pictureIcon(int number) const
{
    return m_pictureIcons[static_cast<std::size_t>(number - 1)];
}

void Form2::setTipsEnabled(bool on)
{
    Tips1->setEnabled(on);
}

bool Form2::tipsEnabled() const
{
    return Tips1->isEnabled();
}

void Form2::disableClipButtons()
{
    cmdCut->setEnabled(false);
    cmdPaste->setEnabled(false);
}

void Form2::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

// The button size is read back from a real button in pixels, so the layouts use the same rounding
// as the constructor did.
ToolboxMetrics Form2::metrics() const
{
    ToolboxMetrics m;
    m.buttonWidth = cmdAbout->width();
    m.buttonHeight = cmdAbout->height();
    m.system = platform::systemMetrics(this);
    m.screen = platform::screenTwips(this);
    return m;
}

// The twips describe the window with its frame. clientSize takes the frame off because
// setFixedSize sets the inside, while move places the outer corner. The unrounded twips are kept
// for windowTwips().
void Form2::applyWindow(const QRectF &twips)
{
    const QRect outer = toPixels(twips, platform::screenTwips(this));
    setFixedSize(clientSize(outer.size(), platform::systemMetrics(this)));
    move(outer.topLeft());
    m_windowTwips = twips;
}

// Only the bottom row moves; the top row keeps its place from the constructor. Entry k belongs to
// button 9 + k, so the layout may hold at most nine points, and entry 2 moves cmdPaste.
void Form2::placeBottomRow(const ToolboxLayout &layout)
{
    for (std::size_t k = 0; k < layout.bottomRow.size(); ++k) {
        PictureButton *b = m_buttons[bottomRowStart + k];
        b->move(layout.bottomRow[k]);
        // A panel left open under the compact layout stays behind the row.
        b->raise();
    }
}

// The side is read from the settings at each call, so a changed ZandlePosn takes effect at the
// next layout.
void Form2::compactToolbox()
{
    const ToolboxLayout layout =
        shell::compactToolbox(metrics(), sideFromSetting(m_settings.ZandlePosn));
    placeBottomRow(layout);
    applyWindow(layout.window);
}

// Finds the list to place through the panel flags, not through a parameter, so the caller must set
// the panel's flag first, as openList does. The list is only placed here, and showing it is left
// to the caller. For the inspector only the row and the window are laid out.
void Form2::expandToolbox(PanelContent content)
{
    const ToolboxLayout layout =
        shell::expandToolbox(metrics(), sideFromSetting(m_settings.ZandlePosn), content);
    if (content == PanelContent::List) {
        Text1->setGeometry(layout.searchBox);
        Text1->setEnabled(true);
        Text1->show();
        // Each opening starts with an empty search box that has the focus, so the user can type at
        // once.
        Text1->clear();
        Text1->setFocus();
        // The first flag set in this order wins. With none set, open is null and no list is moved.
        QListWidget *open = m_flags.SnippetsOpen    ? List1
                            : m_flags.ApiListOpen   ? List2
                            : m_flags.ConstantsOpen ? List3
                            : m_flags.TypesOpen     ? List4
                                                    : nullptr;
        if (open)
            open->setGeometry(layout.list);
    }
    placeBottomRow(layout);
    applyWindow(layout.window);
}

// The steps are only collected here; nothing happens before runHandler at the end. Their order
// matters, since the later ones use the Form1 that the third makes.
void Form2::shrinkToolbox()
{
    StepRunner steps;
    steps.step([this] { disableClipButtons(); })
        .step([this] { hide(); })
        .step([this] {
            // Form1 is made at the first shrink and then kept, so restoreRequested is connected
            // just once. It has no parent, which lets it stay visible while the toolbox is hidden,
            // and m_form1 owns it.
            if (!m_form1) {
                m_form1 = std::make_unique<Form1>();
                connect(m_form1.get(), &Form1::restoreRequested, this, &Form2::restoreToolbox);
            }
            const auto screen = platform::screenTwips(m_form1.get());
            setTwipsGeometry(m_form1->SSCommand1, shrunkButtonOffset, shrunkButtonOffset,
                             buttonTwips, buttonTwips, screen);
            // The button keeps its margin even where the window manager's
            // frame is wider than the window's twips allow for.
            const QRect outer = toPixels(QRectF(0, 0, shrunkWidth, shrunkHeight), screen);
            const QRect button = m_form1->SSCommand1->geometry();
            // QRect::right() is the last pixel inside, hence the + 1. A button at left 3 and 24
            // wide has right 26, so the inside must be at least 26 + 1 + 3 = 30 wide to leave the
            // same margin on both sides.
            const QSize client = clientSize(outer.size(), platform::systemMetrics(m_form1.get()))
                                     .expandedTo(QSize(button.right() + 1 + button.left(),
                                                       button.bottom() + 1 + button.top()));
            m_form1->setFixedSize(client);
        })
        .step([this] {
            const auto screen = platform::screenTwips(m_form1.get());
            const auto place =
                shrunkPosition(m_settings.ButtonPosn, QSizeF(shrunkWidth, shrunkHeight), screen);
            // Without a place from shrunkPosition the window is not moved.
            if (place)
                moveTwips(m_form1.get(), place->x(), place->y(), screen);
        })
        .step([this] {
            m_form1->show();
            platform::setTopmost(m_form1.get());
        });
    runHandler(steps, placeTextOf(ToolboxButton::cmdShrink));
}

// No layout is run: hiding kept the window's size and any open panel, so showing it is enough.
// Form1 goes first so that the two are not on screen together.
void Form2::restoreToolbox()
{
    if (m_form1)
        m_form1->hide();
    show();
    platform::setTopmost(this);
    raise();
    activateWindow();
}

void Form2::showPanelPicture(Panel panel, bool open)
{
    const PanelButton &entry = panelButton(panel);
    panelButtonOf(panel)->setPicture(pictureIcon(open ? entry.openPicture : entry.closedPicture));
}

// Works in two runs. The first decides under the busy pointer what the click means, the second
// carries it out. With Constants open, a click on the button of the API list only moves the focus
// to the button of Constants.
void Form2::openOrClosePanel(Panel panel)
{
    const QString place = placeTextOf(panelButton(panel).button);
    QPointer<Form2> self(this);
    std::optional<PanelClick> click;
    StepRunner decide;
    decide.step([] { setBusyPointer(); })
        .stepOrEnd([&] {
            // setBusyPointer has just let pending events run, and one may have destroyed the
            // toolbox. The test must come before m_flags is reached through this.
            if (!self)
                return Flow::End;
            click = m_flags.click(panel);
            return Flow::Next;
        })
        .exitStep([] { setNormalPointer(); });
    // A run that was cut short, a destroyed toolbox or a click that was never decided all end
    // here, before any member is used again.
    if (runHandler(decide, place) != StepRunner::Outcome::Completed || !self || !click)
        return;

    switch (click->action) {
    case PanelClick::Action::FocusOther: {
        const Panel other = click->other;
        StepRunner steps;
        steps.step(whileAlive(self, [this, other] { panelButtonOf(other)->setFocus(); }))
            .step([] { setNormalPointer(); })
            .exitStep([] { setNormalPointer(); });
        runHandler(steps, place);
        break;
    }
    // The inspector is made of labels and has no list, so it is opened and closed by its own
    // method.
    case PanelClick::Action::Close:
        if (panel == Panel::Inspector)
            switchInspector(false);
        else
            closeList(panel);
        break;
    case PanelClick::Action::Open:
        if (panel == Panel::Inspector)
            switchInspector(true);
        else
            openList(panel);
        break;
    }
}

// The flag is set first because expandToolbox finds the list through it. The list is filled before
// it is shown, and the pointer is back to normal before panelOpened goes out, so listeners do not
// run under the hourglass.
void Form2::openList(Panel panel)
{
    QPointer<Form2> self(this);
    QListWidget *list = listOf(panel);
    StepRunner steps;
    steps
        .step(whileAlive(self,
                         [this, panel, list] {
                             m_flags.flag(panel) = true;
                             // Only one list may be visible and enabled, since the lists share one
                             // area of the window.
                             for (QListWidget *other : {List1, List2, List3, List4}) {
                                 if (other != list) {
                                     other->setEnabled(false);
                                     other->hide();
                                 }
                             }
                             list->setEnabled(true);
                         }))
        .step(whileAlive(self,
                         [this, panel, list] {
                             // A filled list is kept for later openings. One that is still empty
                             // after filling is asked for again the next time.
                             if (list->count() == 0)
                                 emit listNeedsFilling(panel, list);
                         }))
        .step(whileAlive(self,
                         [this, panel, list] {
                             // Places the list and shows the search box, so it has to come before
                             // the list itself is shown.
                             expandToolbox(PanelContent::List);
                             list->show();
                             cmdPaste->setEnabled(true);
                             // Pasting works from each of the lists, but cutting is enabled for
                             // snippets alone.
                             if (panel == Panel::Snippets)
                                 cmdCut->setEnabled(true);
                             showPanelPicture(panel, true);
                         }))
        .step([] { setNormalPointer(); })
        .step(whileAlive(self, [this, panel] { emit panelOpened(panel); }))
        .exitStep([] { setNormalPointer(); });
    runHandler(steps, placeTextOf(panelButton(panel).button));
}

// The window shrinks to its compact layout before the list is hidden. The flag is cleared before
// panelClosed is emitted, so a listener already finds the panel marked as closed.
void Form2::closeList(Panel panel)
{
    QPointer<Form2> self(this);
    QListWidget *list = listOf(panel);
    StepRunner steps;
    steps
        .step(whileAlive(self,
                         [this] {
                             disableClipButtons();
                             compactToolbox();
                         }))
        .step(whileAlive(self,
                         [this, panel, list] {
                             list->hide();
                             Text1->clear();
                             Text1->hide();
                             m_flags.flag(panel) = false;
                             showPanelPicture(panel, false);
                         }))
        .step([] { setNormalPointer(); })
        .step(whileAlive(self, [this, panel] { emit panelClosed(panel); }))
        .exitStep([] { setNormalPointer(); });
    runHandler(steps, placeTextOf(panelButton(panel).button));
}

void Form2::setInspectorVisible(bool visible)
{
    for (QLabel *label : m_labels)
        label->setVisible(visible);
    Line1->setVisible(visible);
    Line2->setVisible(visible);
}

// Runs before the labels are shown. The value labels are emptied so that readings from the last
// time the inspector was open do not appear again.
void Form2::placeInspectorPanel()
{
    const auto screen = platform::screenTwips(this);
    const InspectorPanel panel = inspectorPanel(screen.twipsPerPixelX, screen.twipsPerPixelY);
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setGeometry(panel.labels[i]);
    for (std::size_t row = 0; row < 9; ++row) {
        m_labels[row]->setText(QLatin1String(InspectorNames[row]));
        m_labels[row + 9]->clear();
    }
    Line1->setGeometry(panel.line1);
    Line2->setGeometry(panel.line2);
}

// Both branches only collect steps, and the shared end adds the pointer reset and runs them. As in
// openList, the signal is the last step of its branch, after the pointer is normal.
void Form2::switchInspector(bool on)
{
    QPointer<Form2> self(this);
    StepRunner steps;
    if (on) {
        steps
            .step(whileAlive(self,
                             [this] {
                                 Text1->hide();
                                 for (QListWidget *list : {List1, List2, List3, List4})
                                     list->hide();
                             }))
            .step(whileAlive(self, [this] { expandToolbox(PanelContent::Inspector); }))
            .step(whileAlive(self,
                             [this] {
                                 placeInspectorPanel();
                                 setInspectorVisible(true);
                                 // InspectorOn marks the panel as open. InspectorRunning follows
                                 // in the next step, once the labels are placed and visible.
                                 m_flags.InspectorOn = true;
                             }))
            .step(whileAlive(self,
                             [this] {
                                 showPanelPicture(Panel::Inspector, true);
                                 m_flags.InspectorRunning = true;
                             }))
            .step([] { setNormalPointer(); })
            .step(whileAlive(self, [this] { emit panelOpened(Panel::Inspector); }));
    } else {
        steps
            .step(whileAlive(self,
                             [this] {
                                 // The reverse of opening: running ends before the labels
                                 // disappear, while InspectorOn is cleared only after the compact
                                 // layout is in place.
                                 m_flags.InspectorRunning = false;
                                 setInspectorVisible(false);
                             }))
            .step(whileAlive(self, [this] { compactToolbox(); }))
            .step(whileAlive(self,
                             [this] {
                                 List1->hide();
                                 List2->hide();
                                 Text1->hide();
                                 m_flags.InspectorOn = false;
                             }))
            .step(whileAlive(self, [this] { showPanelPicture(Panel::Inspector, false); }))
            .step([] { setNormalPointer(); })
            .step(whileAlive(self, [this] { emit panelClosed(Panel::Inspector); }));
    }
    steps.exitStep([] { setNormalPointer(); });
    runHandler(steps, placeTextOf(ToolboxButton::cmdShow));
}

void Form2::closeEvent(QCloseEvent *event)
{
    // A closed toolbox shows no panel, so none of its flags may stay set.
    m_flags.clear();
    // Form1 has no parent and would stay on screen after the toolbox closes. It is hidden, not
    // destroyed, so a later shrink can use it again.
    if (m_form1)
        m_form1->hide();
    event->accept();
}

} // namespace zandle::shell
