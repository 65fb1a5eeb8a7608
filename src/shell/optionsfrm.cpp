// The options window: Load, placement beside the toolbox, Save and Cancel.
#include "optionsfrm.h"

#include "form2.h"
#include "fonts.h"
#include "handlerguard.h"
#include "pictures.h"
#include "settings.h"
#include "toolboxlayout.h"
#include "messagestyles.h"
#include "twipsgeometry.h"
#include "platform/metrics.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace zandle::shell {

namespace {

// In twips; at 15 twips to the pixel the inside would be 358 by 278 pixels.
constexpr double formWidth = 5370;
constexpr double formHeight = 4170;
const QString messageTitle = zandleSays();

// The frame must be given its geometry before choices are put in it, because makeChoice reads its
// width.
QGroupBox *makeFrame(const char *name, const char *caption, QWidget *parent)
{
    auto *frame = new QGroupBox(QLatin1String(caption), parent);
    frame->setObjectName(QLatin1String(name));
    frame->setAccessibleName(frame->title());
    return frame;
}

// Serves radio buttons and check boxes alike. The button is moved before it is sized, since the
// room left for it depends on where it starts. Having the frame as parent also matters for radio
// buttons: Qt makes those with the same parent exclude one another, so each frame forms its own
// group.
template <typename Button>
Button *makeChoice(const char *name, const char *caption, QGroupBox *frame, double left, double top,
                   const ScreenTwips &screen)
{
    auto *button = new Button(QLatin1String(caption), frame);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(button->text());
    moveTwips(button, left, top, screen);
    // As wide as its caption, but never past the frame's edge.
    const int room = frame->width() - button->x() - 2;
    // In a frame 169 pixels wide, a button at 88 has 169 - 88 - 2 = 79 pixels of room, so a
    // caption that wants 95 is cut to 79. Where no room is left, the width is still 1.
    button->resize(qMin(button->sizeHint().width(), qMax(room, 1)), button->sizeHint().height());
    return button;
}

// An edit box has no caption of its own, so the caller passes the name that assistive tools read
// out. The caller also sets its geometry.
QLineEdit *makeBox(const char *name, const QString &accessibleName, QGroupBox *frame)
{
    auto *box = new QLineEdit(frame);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleName);
    return box;
}

// The buddy is the box the label describes, so that box has to be created first. The label takes
// its natural size, which is why only a position is passed.
QLabel *makeLabel(const char *name, const char *caption, QGroupBox *frame, QWidget *buddy,
                  double left, double top, const ScreenTwips &screen)
{
    auto *label = new QLabel(QLatin1String(caption), frame);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(label->text());
    label->setBuddy(buddy);
    moveTwips(label, left, top, screen);
    label->resize(label->sizeHint());
    return label;
}

QPushButton *makeButton(const char *name, const char *caption, QWidget *parent)
{
    auto *button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(button->text());
    return button;
}

} // namespace

OptionsFrm::OptionsFrm(SettingsStore &store, Form2 *toolbox, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_store(store), m_toolbox(toolbox)
{
    setObjectName(QStringLiteral("OptionsFrm"));
    setWindowTitle(QStringLiteral("The Zandle... Configuration Options"));
    setAccessibleName(windowTitle());
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls' places were chosen for this font.
    setFont(dialogFont());
    const auto screen = platform::screenTwips(this);
    // The size is the window's inside, so that Save and Cancel fit whatever
    // the window manager's frame.
    setFixedSize(toPixels(QRectF(0, 0, formWidth, formHeight), screen).size());

    Frame2 = makeFrame("Frame2", "Toolbox Startup Position", this);
    setTwipsGeometry(Frame2, 120, 120, 2535, 735, screen);
    optToolStartLL =
        makeChoice<QRadioButton>("optToolStartLL", "Lower left", Frame2, 120, 360, screen);
    optToolStartLR =
        makeChoice<QRadioButton>("optToolStartLR", "Lower right", Frame2, 1320, 360, screen);

    Frame5 = makeFrame("Frame5", "Show Tool Tips on...", this);
    setTwipsGeometry(Frame5, 2760, 120, 2535, 735, screen);
    chkToolbox = makeChoice<QCheckBox>("chkToolbox", "Toolbox", Frame5, 120, 360, screen);
    chkDialogs = makeChoice<QCheckBox>("chkDialogs", "Dialogs", Frame5, 1320, 360, screen);

    Frame1 = makeFrame("Frame1", "Comment Header", this);
    setTwipsGeometry(Frame1, 120, 960, 2535, 735, screen);
    txtCommentChars = makeBox("txtCommentChars", QStringLiteral("Chars per line"), Frame1);
    setTwipsGeometry(txtCommentChars, 1680, 276, 496, 285, screen);
    Label2 = makeLabel("Label2", "Chars per line", Frame1, txtCommentChars, 120, 340, screen);

    Frame7 = makeFrame("Frame7", "Indent", this);
    setTwipsGeometry(Frame7, 2760, 960, 2535, 735, screen);
    txtIndentSpaces = makeBox("txtIndentSpaces", QStringLiteral("No of Spaces"), Frame7);
    setTwipsGeometry(txtIndentSpaces, 1680, 280, 495, 285, screen);
    Label1 = makeLabel("Label1", "No of Spaces", Frame7, txtIndentSpaces, 120, 340, screen);

    Frame6 = makeFrame("Frame6", "Minimised Position", this);
    setTwipsGeometry(Frame6, 120, 1800, 5175, 735, screen);
    optMinTL = makeChoice<QRadioButton>("optMinTL", "Top Left", Frame6, 120, 360, screen);
    optMinTR = makeChoice<QRadioButton>("optMinTR", "Top Right", Frame6, 1320, 360, screen);
    optMinLL = makeChoice<QRadioButton>("optMinLL", "Lower Left", Frame6, 2520, 360, screen);
    optMinLR = makeChoice<QRadioButton>("optMinLR", "Lower Right", Frame6, 3840, 360, screen);

    Frame4 = makeFrame("Frame4", "Default Programmer Name", this);
    setTwipsGeometry(Frame4, 120, 2640, 5175, 735, screen);
    txtProgName = makeBox("txtProgName", Frame4->title(), Frame4);
    setTwipsGeometry(txtProgName, 240, 240, 4695, 285, screen);

    Frame3 = makeFrame("Frame3", "Common Dialog Reminder", this);
    setTwipsGeometry(Frame3, 120, 3480, 2895, 615, screen);
    optCommonReminderShow =
        makeChoice<QRadioButton>("optCommonReminderShow", "Show", Frame3, 120, 270, screen);
    optCommonReminderHide = makeChoice<QRadioButton>("optCommonReminderHide", "Don't bug me",
                                                     Frame3, 1320, 270, screen);

    Command2 = makeButton("Command2", "Cancel", this);
    setTwipsGeometry(Command2, 3600, 3600, 735, 375, screen);
    Command1 = makeButton("Command1", "Save", this);
    setTwipsGeometry(Command1, 4560, 3600, 735, 375, screen);

    // Save waits on its message with events running: a second Save meanwhile
    // runs nothing, and a close puts the window out of sight until it returns.
    HandlerGuard::of(this).connectClick(Command1, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, Command2, &QPushButton::click);

    QWidget *const order[] = {optToolStartLL,
                              optToolStartLR,
                              chkToolbox,
                              chkDialogs,
                              txtCommentChars,
                              txtIndentSpaces,
                              optMinTL,
                              optMinTR,
                              optMinLL,
                              optMinLR,
                              txtProgName,
                              optCommonReminderShow,
                              optCommonReminderHide,
                              Command2,
                              Command1};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    load();
}

// Copies the stored values into the controls and changes nothing in the store. The position texts
// are compared exactly, including case, so an unknown one leaves its whole group unchecked.
void OptionsFrm::load()
{
    const Settings &s = m_store.settings();
    optToolStartLL->setChecked(s.ZandlePosn == QLatin1String("Left"));
    optToolStartLR->setChecked(s.ZandlePosn == QLatin1String("Right"));
    optMinLL->setChecked(s.ButtonPosn == QLatin1String("LL"));
    optMinLR->setChecked(s.ButtonPosn == QLatin1String("LR"));
    optMinTL->setChecked(s.ButtonPosn == QLatin1String("TL"));
    optMinTR->setChecked(s.ButtonPosn == QLatin1String("TR"));
    txtIndentSpaces->setText(QString::number(s.Indent));
    txtProgName->setText(s.Name);
    txtCommentChars->setText(QString::number(s.Comment));
    // Only the value 1 counts as on; any other number shows as unchecked, and the next save stores
    // it as 0.
    chkToolbox->setChecked(s.ToolboxTips == 1);
    chkDialogs->setChecked(s.DialogTips == 1);
    if (s.CommonDialogReminder == 1)
        optCommonReminderShow->setChecked(true);
    else
        optCommonReminderHide->setChecked(true);
}

// The placement runs on the first show and on each activation, so a window the user has dragged
// away returns to the toolbox when it becomes active again. The event still goes on to the base
// class.
bool OptionsFrm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        placeBesideToolbox();
    return QWidget::event(event);
}

void OptionsFrm::placeBesideToolbox()
{
    const auto screen = platform::screenTwips(this);
    const QSizeF size = frameSizeTwips(this, platform::systemMetrics(this), screen);
    // A missing toolbox gives an empty rectangle, which leads to the centre of the screen below.
    // Otherwise the side comes from the stored setting and not from the radio buttons, so a choice
    // not yet saved does not move the window.
    const QRectF toolbox = m_toolbox ? m_toolbox->windowTwips() : QRectF();
    const QPointF place = toolbox.isEmpty()
                              ? centredOnScreen(size, screen)
                              : optionsPosition(sideFromSetting(m_store.settings().ZandlePosn),
                                                toolbox, size, screen);
    moveTwips(this, place.x(), place.y(), screen);
}

// Both numbers are checked before any setting is touched, so a refusal leaves the settings
// entirely as they were. After that the order is: change the settings, write the file, show the
// message, lay out the toolbox, close.
void OptionsFrm::save()
{
    qint16 indent = 0;
    qint16 comment = 0;
    const auto refuse = [this](QLineEdit *box, const QString &what) {
        platform::messageBox(
            QStringLiteral("%1 must be a whole number from -32768 to 32767.").arg(what),
            informationStyle, messageTitle, this);
        box->setFocus();
        // With the whole text selected, the next typing replaces the refused entry.
        box->selectAll();
    };
    // The indent is checked first, so if both boxes are wrong the user hears about this one and
    // then, on the next Save, about the other.
    if (!toInt16(txtIndentSpaces->text(), indent)) {
        refuse(txtIndentSpaces, QStringLiteral("No of Spaces"));
        return;
    }
    if (!toInt16(txtCommentChars->text(), comment)) {
        refuse(txtCommentChars, QStringLiteral("Chars per line"));
        return;
    }

    // This refers to the store's own settings, so each assignment below changes them in memory at
    // once, ahead of the write to the file.
    Settings &s = m_store.settings();
    // Lower right is the fallback: it is stored also when neither button is checked.
    s.ZandlePosn = optToolStartLL->isChecked() ? QStringLiteral("Left") : QStringLiteral("Right");
    s.ToolboxTips = chkToolbox->isChecked() ? 1 : 0;
    if (m_toolbox)
        m_toolbox->setTipsEnabled(s.ToolboxTips == 1);
    s.DialogTips = chkDialogs->isChecked() ? 1 : 0;
    // A directly connected slot runs right here, before the name, the numbers and the minimised
    // position are stored. It should go by the value passed and not read those settings.
    emit dialogTipsSwitched(s.DialogTips == 1);
    s.Name = txtProgName->text();
    s.Indent = indent;
    s.Comment = comment;
    // The first checked button decides, and Top Right also stands for none being checked.
    s.ButtonPosn = optMinLL->isChecked()   ? QStringLiteral("LL")
                   : optMinLR->isChecked() ? QStringLiteral("LR")
                   : optMinTL->isChecked() ? QStringLiteral("TL")
                                           : QStringLiteral("TR");
    s.CommonDialogReminder = optCommonReminderShow->isChecked() ? 1 : 0;
    // The write comes after the last assignment, so the file gets the complete set, and before the
    // message, so the changes are kept even if the window is closed while the message waits.
    m_store.writeAll();

    // The window may be closed from elsewhere while the message waits; the
    // message goes with it then.
    QPointer<OptionsFrm> self(this);
    platform::messageBox(QStringLiteral("These changes are effective immediately."), plainStyle,
                         messageTitle, this);
    // From here on a deleted window must not be touched, not even to read m_toolbox.
    if (!self)
        return;
    // The toolbox is tested again because it may have gone while the message was open. It is laid
    // out only now, after the user has answered.
    if (m_toolbox)
        m_toolbox->compactToolbox();
    close();
}

} // namespace zandle::shell
