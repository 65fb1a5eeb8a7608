// The frame of every builder window: common controls, placement, tooltips,
// right-click help and the steps of Back, Cancel, Show and Finish.
#include "builderwindow.h"

#include "core/steprunner.h"
#include "platform/metrics.h"
#include "shell/fonts.h"
#include "shell/handlerguard.h"
#include "shell/pictures.h"
#include "shell/tips.h"
#include "shell/toolboxlayout.h"
#include "shell/toolcontext.h"
#include "shell/twipsgeometry.h"
#include "shell/windowkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace zandle::generators::dialogs {

namespace {

// Builds the common part of a builder window and runs its buttons' work as StepRunner steps under
// the tool context. The constructor makes the shared controls and places the window; finishLoading
// comes after the derived class has added its own, since help, event filters and tab order are
// taken from the children that exist by then. A preview plan or code function goes through
// runPreview or runFinish, which stop at a refusal and otherwise open the dialog or pass the lines
// to the chain. Sizes are given in twips and converted with m_screen, which must therefore be set
// before the first control is made.
constexpr double buttonWidth = 975;
constexpr double buttonHeight = 375;

} // namespace

// look is copied, but its strings and its flags span still point to the caller's data, and m_chain
// is a reference: all of these must outlive the window.
BuilderWindow::BuilderWindow(const BuilderLook &look, DialogChain &chain)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      CommonDialog1(this), m_look(look), m_chain(chain)
{
    setObjectName(QLatin1String(look.name));
    setWindowTitle(QLatin1String(look.caption));
    setAccessibleName(windowTitle());
    setWindowIcon(shell::programIcon());
    setFont(shell::dialogFont());
    m_screen = platform::screenTwips(this);
    setFixedSize(toPixels(QRectF(0, 0, look.width, look.height), m_screen).size());
    Tips1 = new shell::Tips(this);
    Tips1->setObjectName(QStringLiteral("Tips1"));

    Frame1 = makeFrame("Frame1", "Flags", look.flagFrame);
    // The order of checks is a contract: checkedBoxes() turns index i into box i + 1, so the flag
    // table's order decides which flag a tick means. The boxes start at 0, 0 because layOutFlags
    // needs the captions of all of them before it can place one.
    for (const BuilderFlag &flag : look.flags) {
        QCheckBox *check = makeCheck(flag.box, flag.caption, Frame1, 0, 0);
        if (*flag.tag)
            Tips1->setTag(check, QLatin1String(flag.tag));
        checks.push_back(check);
    }
    layOutFlags();

    const double bottom = look.height - 735;
    controlNameFrame = makeFrame(look.controlNameFrame, "Control Name", {120, bottom, 2520, 615});
    controlName = makeBox(look.controlNameBox, controlNameFrame, {120, 240, 2280, 285});
    controlName->setText(QStringLiteral("CommonDialog1"));
    controlName->setAccessibleName(controlNameFrame->title());

    const double buttonTop = look.height - 555;
    // Counted back from the right edge: four buttons, three gaps of 105 and a margin of 120. With
    // a width of 7200 the first starts at 2865 and the last at 6105, ending at 7080. The Control
    // Name frame ends at 2640, so a window narrower than 6975 would make the two overlap.
    const double firstButton = look.width - 120 - 4 * buttonWidth - 3 * 105;
    const auto buttonAt = [&](int n) {
        return QRectF(firstButton + n * (buttonWidth + 105), buttonTop, buttonWidth, buttonHeight);
    };
    cmdCancel = makeButton("cmdCancel", "Cancel", this, buttonAt(0));
    Command1 = makeButton("Command1", "Back", this, buttonAt(1));
    Command2 = makeButton("Command2", "Finish", this, buttonAt(2));
    previewButton = makeButton(look.previewButton, "Show", this, buttonAt(3));
    Tips1->setTag(cmdCancel, QStringLiteral("Close all dialogs"));
    Tips1->setTag(Command1, QStringLiteral("Back one form"));
    Tips1->setTag(Command2, QStringLiteral("Insert finished code"));
    Tips1->setTag(previewButton, QStringLiteral("Preview dialog box"));

    // Cancel closes, and is never refused: a window whose Finish or Show is
    // still running goes out of sight and is discarded once it has returned.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        StepRunner steps;
        steps.step([this] { m_chain.closeAllDialogWindows(); });
        run(steps, "cmdCancel");
    });
    // One of Back, Finish and Show at a time: Finish waits on the host and a
    // preview on its dialog, and a click meanwhile runs nothing.
    shell::HandlerGuard &guard = shell::HandlerGuard::of(this);
    guard.connectClick(Command1, [this] {
        StepRunner steps;
        steps.step([this] { m_chain.backToChooser(m_look.builder); });
        run(steps, "Command1");
    });
    guard.connectClick(Command2, [this] { finish(); });
    guard.connectClick(previewButton, [this] { preview(); });
    shell::cancelOnEscape(this, cmdCancel);
    // The set is looked up at each F1, not now: it is still empty here and is filled by
    // finishLoading.
    shell::helpOnF1(
        this,
        [this](QWidget *focused) {
            return m_helpControls.contains(focused) ? m_look.helpTopic : 0;
        },
        [this](int topic) { m_chain.context().help(topic); });
    // Comes after setFixedSize, as the position is worked out from the window's size.
    place();
}

BuilderWindow::~BuilderWindow() = default;

void BuilderWindow::layOutFlags()
{
    // Rows of three, left to right; each column as wide as its widest
    // caption, the room left over shared between the columns.
    const int room = Frame1->width() - 2 * twipsToPixels(120, m_screen.twipsPerPixelX);
    int widths[3] = {0, 0, 0};
    for (std::size_t i = 0; i < checks.size(); ++i)
        widths[i % 3] = qMax(widths[i % 3], checks[i]->sizeHint().width());
    const int spare = (room - widths[0] - widths[1] - widths[2]) / 3;
    int x = twipsToPixels(120, m_screen.twipsPerPixelX);
    int left[3] = {};
    for (int column = 0; column < 3; ++column) {
        left[column] = x;
        widths[column] += qMin(spare, 0);
        x += widths[column] + qMax(spare, 0);
    }
    for (std::size_t i = 0; i < checks.size(); ++i) {
        // Box index 4, the fifth box, lands in row 1, column 1.
        const int row = static_cast<int>(i / 3);
        const int y = twipsToPixels(240 + row * m_look.flagRowStep, m_screen.twipsPerPixelY);
        checks[i]->setGeometry(left[i % 3], y, widths[i % 3], checks[i]->sizeHint().height());
    }
}

void BuilderWindow::placeRow(const std::vector<RowItem> &items, double top, double left,
                             double right)
{
    const double px = m_screen.twipsPerPixelX;
    const double gap = 60;
    double used = 0;
    for (const RowItem &item : items)
        used += item.fieldWidth +
                (item.label ? pixelsToTwips(item.label->sizeHint().width(), px) + gap : 0);
    // From 120 to 5000, a label of 600 with a field of 1000 takes 1660 and a bare field of 900
    // makes used 2560. The spare 2320 goes between them, so the second field starts at 4100 and
    // ends at 5000. A row that is too wide gets no spare and runs past right. The size test also
    // keeps one item from dividing by zero and an empty row from wrapping size() - 1.
    const double spare =
        items.size() > 1 ? qMax(0.0, (right - left - used) / double(items.size() - 1)) : 0;
    double x = left;
    for (const RowItem &item : items) {
        if (item.label) {
            shell::moveTwips(item.label, x, top + 45, m_screen);
            item.label->resize(item.label->sizeHint());
            x += pixelsToTwips(item.label->sizeHint().width(), px) + gap;
        }
        shell::setTwipsGeometry(item.field, x, top, item.fieldWidth, 300, m_screen);
        x += item.fieldWidth + spare;
    }
}

void BuilderWindow::finishLoading(const std::vector<QWidget *> &helpControls)
{
    // The one set serves the F1 lookup, the right press in eventFilter and the propagation loop
    // below, so a control is either in it for all three or for none.
    m_helpControls.insert(this);
    m_helpControls.insert(Frame1);
    m_helpControls.insert(cmdCancel);
    m_helpControls.insert(Command1);
    m_helpControls.insert(Command2);
    m_helpControls.insert(previewButton);
    for (QCheckBox *check : checks)
        m_helpControls.insert(check);
    // No entry may be null, as each is dereferenced when its filter is installed; this matters for
    // members that only some windows create.
    for (QWidget *control : helpControls)
        m_helpControls.insert(control);
    // A right press on a control without help (a text box, a label, a list)
    // stays there instead of reaching the frame or window behind it.
    for (QWidget *child : findChildren<QWidget *>())
        if (!m_helpControls.contains(child))
            child->setAttribute(Qt::WA_NoMousePropagation);
    for (QObject *control : m_helpControls)
        control->installEventFilter(this);
    setTabOrderByPlace();
    Tips1->setEnabled(m_chain.context().settings().DialogTips == 1);
}

void BuilderWindow::setTabOrderByPlace()
{
    // Frame by frame from the top, row by row inside each, then the buttons.
    const auto byPlace = [this](QWidget *a, QWidget *b) {
        const QPoint pa = a->mapTo(this, QPoint());
        const QPoint pb = b->mapTo(this, QPoint());
        return std::pair(pa.y() / 10, pa.x()) < std::pair(pb.y() / 10, pb.x());
    };
    std::vector<QWidget *> groups;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        groups.push_back(child);
    std::stable_sort(groups.begin(), groups.end(), [&](QWidget *a, QWidget *b) {
        // The buttons come after every frame.
        const bool frameA = qobject_cast<QGroupBox *>(a) != nullptr;
        const bool frameB = qobject_cast<QGroupBox *>(b) != nullptr;
        return frameA != frameB ? frameA : byPlace(a, b);
    });
    std::vector<QWidget *> order;
    for (QWidget *group : groups) {
        if (!qobject_cast<QGroupBox *>(group)) {
            // Leaves out labels and other children that Tab does not reach. Only direct children
            // are taken, so the inner edit field of a combo box is not listed apart from the combo
            // box.
            if (group->focusPolicy() & Qt::TabFocus)
                order.push_back(group);
            continue;
        }
        std::vector<QWidget *> inside;
        for (QWidget *child : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->focusPolicy() & Qt::TabFocus)
                inside.push_back(child);
        std::stable_sort(inside.begin(), inside.end(), byPlace);
        order.insert(order.end(), inside.begin(), inside.end());
    }
    // Goes forward through the list, since each call puts the second widget right after the first.
    // Fewer than two entries link nothing.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

CheckedBoxes BuilderWindow::checkedBoxes() const
{
    CheckedBoxes checked = 0;
    for (std::size_t i = 0; i < checks.size(); ++i)
        if (checks[i]->isChecked())
            checked |= box(static_cast<int>(i) + 1);
    return checked;
}

void BuilderWindow::place()
{
    const QSizeF size = shell::frameSizeTwips(this, platform::systemMetrics(this), m_screen);
    QPointF where = shell::centredOnScreen(size, m_screen);
    if (m_look.raised)
        where.ry() -= m_screen.height * 0.05;
    shell::moveTwips(this, where.x(), where.y(), m_screen);
}

bool BuilderWindow::event(QEvent *event)
{
    // The switch may have changed in the options window meanwhile.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate ||
        event->type() == QEvent::Enter)
        Tips1->setEnabled(m_chain.context().settings().DialogTips == 1);
    return QWidget::event(event);
}

bool BuilderWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first, as the cast to QMouseEvent holds only for a mouse event.
    if (event->type() == QEvent::MouseButtonPress && m_helpControls.contains(watched) &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        m_chain.context().help(m_look.helpTopic);
        // Ends the press here. Passed on, it could travel from a check box to its frame and then
        // the window, which are in the set as well, and open the topic again.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BuilderWindow::run(const StepRunner &steps, const char *control)
{
    m_chain.context().run(steps, placeText(m_look.name, control));
}

bool BuilderWindow::refused(const std::optional<Refusal> &refusal)
{
    // The answer to the message is not used: callers turn true into Flow::End, so no later step
    // runs.
    if (!refusal)
        return false;
    m_chain.context().ask(refusal->message, refusal->style);
    return true;
}

void BuilderWindow::runPreview(const std::function<Preview()> &plan,
                               const std::function<void()> &show)
{
    // The steps capture p, plan and show by reference, so they must be over before this function
    // returns. plan() is called inside a step to put it under the same error reporting as the
    // rest. The chain's help settings go in before the plan's properties, which are thus written
    // last.
    Preview p;
    StepRunner steps;
    steps
        .stepOrEnd([&] {
            p = plan();
            return refused(p.refusal) ? Flow::End : Flow::Next;
        })
        .step([&] { m_chain.applyHelpSettings(CommonDialog1); })
        .step([&] {
            for (const PropertySetting &setting : p.properties)
                CommonDialog1.setProperty(setting.name, setting.value);
        })
        .step([&] { show(); });
    run(steps, m_look.previewButton);
}

void BuilderWindow::runFinish(const std::function<Code()> &code)
{
    // Kept on the stack, not in the window, because delivering the code closes the window. For the
    // same reason the last step takes the chain and the builder as captures of its own instead of
    // reading them through this.
    QString lines;
    StepRunner steps;
    steps
        .stepOrEnd([&] {
            Code c = code();
            lines = c.lines;
            return refused(c.refusal) ? Flow::End : Flow::Next;
        })
        // The chain closes this window; nothing of it is used afterwards.
        .step(
            [&, &to = m_chain, builder = m_look.builder] { to.deliverDialogCode(builder, lines); });
    run(steps, "Command2");
}

QGroupBox *BuilderWindow::makeFrame(const char *name, const char *caption, const QRectF &twips)
{
    auto *frame = new QGroupBox(QLatin1String(caption), this);
    frame->setObjectName(QLatin1String(name));
    frame->setAccessibleName(frame->title());
    shell::setTwipsGeometry(frame, twips.x(), twips.y(), twips.width(), twips.height(), m_screen);
    return frame;
}

QCheckBox *BuilderWindow::makeCheck(const char *name, const char *caption, QWidget *parent,
                                    double left, double top)
{
    auto *check = new QCheckBox(QLatin1String(caption), parent);
    check->setObjectName(QLatin1String(name));
    check->setAccessibleName(check->text());
    shell::moveTwips(check, left, top, m_screen);
    check->resize(check->sizeHint());
    return check;
}

QLineEdit *BuilderWindow::makeBox(const char *name, QWidget *parent, const QRectF &twips)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    shell::setTwipsGeometry(box, twips.x(), twips.y(), twips.width(), twips.height(), m_screen);
    return box;
}

QLabel *BuilderWindow::makeLabel(const char *name, const char *caption, QWidget *parent,
                                 QWidget *buddy, double left, double top)
{
    auto *label = new QLabel(QLatin1String(caption), parent);
    label->setObjectName(QLatin1String(name));
    // Set before sizeHint is asked, and keeps a caption with markup characters from being read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(label->text());
    label->setBuddy(buddy);
    // The field takes its accessible name from its label, which makeBox and makeCombo leave unset;
    // buddy must not be null.
    buddy->setAccessibleName(label->text());
    shell::moveTwips(label, left, top, m_screen);
    label->resize(label->sizeHint());
    return label;
}

QPushButton *BuilderWindow::makeButton(const char *name, const char *caption, QWidget *parent,
                                       const QRectF &twips)
{
    auto *button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(button->text());
    button->setAutoDefault(false);
    shell::setTwipsGeometry(button, twips.x(), twips.y(), twips.width(), twips.height(), m_screen);
    return button;
}

QComboBox *BuilderWindow::makeCombo(const char *name, QWidget *parent, const QRectF &twips,
                                    bool editable)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(editable);
    // Otherwise pressing Enter in the edit field would add the typed text to the list.
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    shell::setTwipsGeometry(combo, twips.x(), twips.y(), twips.width(), twips.height(), m_screen);
    return combo;
}

} // namespace zandle::generators::dialogs
