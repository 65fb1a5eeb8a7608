// The message box builder window: its controls, the selection display and the reset.
#include "msgboxfrm.h"

#include "platform/metrics.h"
#include "shell/fonts.h"
#include "shell/handlerguard.h"
#include "shell/pictures.h"
#include "shell/textbox.h"
#include "shell/twipsgeometry.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QWindow>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function of the global namespace
// and would not link from within another one.
static void registerMsgBoxPictures()
{
    Q_INIT_RESOURCE(msgboxpictures);
}

namespace zandle::generators {

namespace {

constexpr double formWidth = 9360;
constexpr double formHeight = 3120;
constexpr int pictureSide = 32; // pixels, as the icons are drawn
const QColor red(0xFF, 0, 0);
const QColor black(0, 0, 0);

QPixmap loadPicture(const char *name)
{
    // The initialiser of a static local runs once, so the resources are registered on the first
    // call, before any picture is looked up.
    static const bool registered = (registerMsgBoxPictures(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/msgbox/%1.svg").arg(QLatin1String(name)))
        .pixmap(pictureSide, pictureSide);
}

// Position and size are in twips relative to the parent. The title doubles as the accessible name,
// which makeBox passes on to the field inside.
QGroupBox *makeFrame(const char *name, const char *caption, QWidget *parent, double left,
                     double top, double width, double height, const ScreenTwips &screen)
{
    auto *frame = new QGroupBox(QLatin1String(caption), parent);
    frame->setObjectName(QLatin1String(name));
    frame->setAccessibleName(frame->title());
    shell::setTwipsGeometry(frame, left, top, width, height, screen);
    return frame;
}

// Fits controls built from a caption and a parent that also have text(), such as QPushButton and
// QRadioButton.
template <typename Control>
Control *makeControl(const char *name, const char *caption, QWidget *parent, double left,
                     double top, double width, double height, const ScreenTwips &screen)
{
    auto *control = new Control(QLatin1String(caption), parent);
    control->setObjectName(QLatin1String(name));
    control->setAccessibleName(control->text());
    shell::setTwipsGeometry(control, left, top, width, height, screen);
    return control;
}

// Text fields have no caption of their own, so the accessible name is taken from the title of the
// surrounding frame.
template <typename Box>
Box *makeBox(const char *name, QGroupBox *frame, double left, double top, double width,
             double height, const ScreenTwips &screen)
{
    auto *box = new Box(frame);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(frame->title());
    shell::setTwipsGeometry(box, left, top, width, height, screen);
    return box;
}

void setCaptionColour(QPushButton *button, const QColor &colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

// A picture box's border (fixed single or none) and back colour.
void setLook(QLabel *picture, bool border, const QColor &back)
{
    // The back colour set below shows because the constructor turns on autoFillBackground for the
    // pictures; a QLabel does not paint its Window colour otherwise.
    picture->setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
    QPalette palette = picture->palette();
    palette.setColor(QPalette::Window, back);
    picture->setPalette(palette);
}

// Tells the windows that may take the focus without causing a reset. The help viewer is recognised
// by its class name as text, so renaming or moving that class means changing the string too; the
// compiler will not notice.
bool isPassingWindow(const QWidget *window)
{
    // The boxes, the chooser and the help that the window's own actions open.
    return qobject_cast<const QDialog *>(window) ||
           window->inherits("zandle::platform::HelpViewer");
}

} // namespace

MsgBoxFrm::MsgBoxFrm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      CommonDialog1(this)
{
    setObjectName(QStringLiteral("MsgBoxFrm"));
    setWindowTitle(QStringLiteral("Message Box Zandle"));
    setAccessibleName(windowTitle());
    setWindowIcon(shell::programIcon());
    setFont(shell::dialogFont());
    const auto screen = platform::screenTwips(this);
    setFixedSize(toPixels(QRectF(0, 0, formWidth, formHeight), screen).size());

    Frame1 = makeFrame("Frame1", "Icons", this, 0, 15, 4095, 855, screen);
    constexpr std::array<double, 5> pictureLeft{240, 960, 1800, 2520, 3360};
    for (std::size_t i = 0; i < Picture.size(); ++i) {
        auto *picture = new QLabel(Frame1);
        picture->setObjectName(QStringLiteral("Picture%1").arg(i + 1));
        picture->setAccessibleName(QLatin1String(iconChoices[i].accessibleName));
        picture->setAutoFillBackground(true);
        picture->setAlignment(Qt::AlignCenter);
        picture->setFocusPolicy(Qt::StrongFocus);
        picture->setLineWidth(1);
        shell::moveTwips(picture, pictureLeft[i], 300, screen);
        picture->resize(pictureSide + 2, pictureSide + 2);
        picture->installEventFilter(this);
        Picture[i] = picture;
    }
    Picture[0]->setPixmap(loadPicture("Picture1"));
    Picture[1]->setPixmap(loadPicture("Picture2"));
    Picture[2]->setPixmap(loadPicture("Picture3"));
    Picture[3]->setPixmap(loadPicture("Picture4"));
    picWhite = new QLabel(this);
    picWhite->setObjectName(QStringLiteral("picWhite"));
    picWhite->setPixmap(loadPicture("picWhite"));
    picWhite->hide();
    picGrey = new QLabel(this);
    picGrey->setObjectName(QStringLiteral("picGrey"));
    picGrey->setPixmap(loadPicture("picGrey"));
    picGrey->hide();
    Picture[4]->setPixmap(picWhite->pixmap());

    Frame2 = makeFrame("Frame2", "Button Group and Default", this, 0, 960, 4095, 1350, screen);
    for (std::size_t i = 0; i < SSCommand.size(); ++i) {
        const GridButton &cell = gridButtons[i];
        auto *button = new QPushButton(QLatin1String(cell.caption), Frame2);
        button->setObjectName(QStringLiteral("SSCommand%1").arg(i + 1));
        // The caption alone would not say which group the button picks.
        button->setAccessibleName(button->text());
        button->setAccessibleDescription(QStringLiteral("%1, %2")
                                             .arg(QLatin1String(cell.group))
                                             .arg(QLatin1String(cell.defaultButton)));
        shell::setTwipsGeometry(button, cell.left, cell.top, 700, 300, screen);
        connect(button, &QPushButton::clicked, this, [this, i] { selectGridButton(i); });
        SSCommand[i] = button;
    }

    Frame9 = makeFrame("Frame9", "Modality", this, 0, 2400, 2295, 675, screen);
    Option3 =
        makeControl<QRadioButton>("Option3", "Application", Frame9, 120, 300, 1155, 285, screen);
    Option4 = makeControl<QRadioButton>("Option4", "System", Frame9, 1320, 300, 855, 285, screen);
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_choices.modality = applicationModal;
    });
    connect(Option4, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_choices.modality = systemModal;
    });

    Frame4 = makeFrame("Frame4", "Select Case", this, 2400, 2400, 1695, 675, screen);
    Option1 = makeControl<QRadioButton>("Option1", "Yes", Frame4, 120, 300, 675, 285, screen);
    Option2 = makeControl<QRadioButton>("Option2", "No", Frame4, 840, 300, 735, 285, screen);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setAutoFillBackground(true);
    QPalette linePalette = Line1->palette();
    linePalette.setColor(QPalette::Window, QColor(0, 0, 0x80));
    Line1->setPalette(linePalette);
    shell::setTwipsGeometry(Line1, 4280, 0, 0, formHeight, screen);
    Line1->resize(4, Line1->height());

    Frame5 = makeFrame("Frame5", "Help File", this, 4440, 0, 3135, 675, screen);
    txtHelpFile = makeBox<QLineEdit>("txtHelpFile", Frame5, 120, 270, 2175, 315, screen);
    Command12 = makeControl<QPushButton>("Command12", "Find", Frame5, 2400, 255, 615, 345, screen);

    Frame6 = makeFrame("Frame6", "Help Context", this, 7680, 0, 1575, 675, screen);
    txtHelpContext = makeBox<QLineEdit>("txtHelpContext", Frame6, 120, 270, 1335, 315, screen);

    Frame7 = makeFrame("Frame7", "Message", this, 4440, 720, 4815, 1035, screen);
    txtMssg = makeBox<QPlainTextEdit>("txtMssg", Frame7, 120, 240, 4575, 705, screen);
    txtMssg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMssg->setTabChangesFocus(true);

    Frame8 = makeFrame("Frame8", "Dialog Title", this, 4440, 1800, 4815, 735, screen);
    txtDialogTitle = makeBox<QLineEdit>("txtDialogTitle", Frame8, 120, 300, 4575, 315, screen);

    Command13 = makeControl<QPushButton>("Command13", "Cancel", this, 6360, 2640, 975, 375, screen);
    Command10 = makeControl<QPushButton>("Command10", "Finish", this, 7440, 2640, 975, 375, screen);
    Command11 = makeControl<QPushButton>("Command11", "Show", this, 8520, 2640, 735, 375, screen);

    // One of Find, Show and Finish at a time: Finish waits on the host with
    // events running, and a click meanwhile runs nothing.
    shell::HandlerGuard &guard = shell::HandlerGuard::of(this);
    guard.connectClick(Command12, [this] { emit findClicked(); });
    guard.connectClick(Command11, [this] { emit showClicked(); });
    guard.connectClick(Command10, [this] { emit finishClicked(); });
    connect(Command13, &QPushButton::clicked, this, &QWidget::hide);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, Command13, &QPushButton::click);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MsgBoxFrm::focusMoved);

    QWidget *const order[] = {
        Picture[0],     Picture[1],   Picture[2],     Picture[3],    Picture[4],    SSCommand[0],
        SSCommand[1],   SSCommand[2], SSCommand[3],   SSCommand[4],  SSCommand[5],  SSCommand[6],
        SSCommand[7],   SSCommand[8], SSCommand[9],   SSCommand[10], SSCommand[11], SSCommand[12],
        Option3,        Option4,      Option1,        Option2,       txtHelpFile,   Command12,
        txtHelpContext, txtMssg,      txtDialogTitle, Command13,     Command10,     Command11};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    reset(Occasion::Load);
    m_resetDue = false;
}

MessageBoxInput MsgBoxFrm::input() const
{
    return {.choices = m_choices,
            .selectCase = Option1->isChecked(),
            .message = shell::textBoxText(*txtMssg),
            .title = txtDialogTitle->text(),
            .helpFile = txtHelpFile->text(),
            .helpContext = txtHelpContext->text()};
}

// Hiding marks a reset as due, and the next Show or WindowActivate carries it out. Opening the
// window usually brings both events; the flag is cleared at the first, so the second does not
// reset again.
bool MsgBoxFrm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Hide:
        m_resetDue = true;
        break;
    case QEvent::Show:
    case QEvent::WindowActivate:
        if (m_resetDue) {
            m_resetDue = false;
            reset(Occasion::Activation);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Marks a reset as due when the focus goes to another window of this program, and leaves the work
// to the next WindowActivate in event().
void MsgBoxFrm::focusMoved(QWindow *window)
{
    // A null window means that the focus went to another program or nowhere, which must not cost
    // the user the typed texts.
    if (!window || window == windowHandle() || !isVisible())
        return;
    // The signal gives a QWindow, but the class test needs the widget, so the top-level widget
    // owning it is looked up. If none does, nothing is marked.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window) {
            if (!isPassingWindow(widget))
                m_resetDue = true;
            return;
        }
    }
}

// Makes the five labels act like buttons: releasing any mouse button, or pressing Space, Return or
// Enter, selects the icon. Those events stop here; other keys, Tab among them, go on to the usual
// handling.
bool MsgBoxFrm::eventFilter(QObject *watched, QEvent *event)
{
    for (std::size_t i = 0; i < Picture.size(); ++i) {
        if (watched != Picture[i])
            continue;
        if (event->type() == QEvent::MouseButtonRelease) {
            selectIcon(i);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                selectIcon(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Restores position, options, texts, choices and the marks that show them. The SSCommand captions
// all turn black, so the default vbOKOnly group is in force without a red button.
void MsgBoxFrm::reset(Occasion occasion)
{
    place();
    Option2->setChecked(true);
    Option3->setChecked(true);
    txtMssg->clear();
    txtHelpFile->clear();
    txtHelpContext->clear();
    txtDialogTitle->clear();
    // Comes after Option3 is checked, whose handler may write the modality, and before
    // selectIcon(0), which sets the icon in m_choices again.
    m_choices = MessageBoxChoices{};
    for (QPushButton *button : SSCommand)
        setCaptionColour(button, black);
    if (occasion == Occasion::Activation) {
        Picture[4]->setPixmap(picWhite->pixmap());
        Picture[4]->setFrameShape(QFrame::NoFrame);
    }
    selectIcon(0);
}

// Centres the window across the screen with its top a quarter of the way down, counting the window
// frame. On a screen of 19200 by 15360 twips, a window 9600 wide goes to (19200 - 9600) / 2 = 4800
// and 15360 * 0.25 = 3840.
void MsgBoxFrm::place()
{
    const auto screen = platform::screenTwips(this);
    const QSizeF size = shell::frameSizeTwips(this, platform::systemMetrics(this), screen);
    shell::moveTwips(this, (screen.width - size.width()) / 2, screen.height * 0.25, screen);
}

// Index 0 to 3 are the real icons and 4 stands for no icon. The look of all five is set on each
// call, so the previous selection need not be known.
void MsgBoxFrm::selectIcon(std::size_t index)
{
    const QColor buttonFace = palette().color(QPalette::Button);
    // QColor built from a QRgb ignores the alpha byte, so 0xC0C0C0 comes out opaque.
    const QColor grey{QRgb(selectedBackColour)};
    if (index < 4) {
        for (std::size_t i = 0; i < 4; ++i)
            setLook(Picture[i], i == index, i == index ? grey : buttonFace);
        Picture[4]->setFrameShape(QFrame::NoFrame);
        Picture[4]->setPixmap(picWhite->pixmap());
    } else {
        Picture[4]->setFrameShape(QFrame::Box);
        Picture[4]->setPixmap(picGrey->pixmap());
        for (std::size_t i = 0; i < 4; ++i)
            setLook(Picture[i], false, buttonFace);
    }
    // For index 4 this stores an empty name and 0, which StyleExpression takes as the sign to
    // leave the icon out.
    m_choices.icon = iconConstant(iconChoices[index]);
}

// Stores the choice first, then recolours all thirteen captions, which also clears the red of the
// button chosen before.
void MsgBoxFrm::selectGridButton(std::size_t index)
{
    chooseGridButton(m_choices, gridButtons[index]);
    for (std::size_t i = 0; i < SSCommand.size(); ++i)
        setCaptionColour(SSCommand[i], i == index ? red : black);
    // OK only has no answer to select on.
    if (index == 0)
        Option2->setChecked(true);
}

} // namespace zandle::generators
