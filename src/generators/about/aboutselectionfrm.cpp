// The About chooser's controls, its layout on loading, the choice and Finish.
#include "aboutselectionfrm.h"

#include "chooser_layout.h"
#include "templatepicture.h"

#include "platform/metrics.h"
#include "shell/handlerguard.h"
#include "shell/messagestyles.h"
#include "shell/pictures.h"
#include "shell/toolcontext.h"
#include "shell/twipsgeometry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyleOptionFocusRect>

#include <memory>

namespace zandle::generators::about {

const QString AboutSelectionFrm::finishPlaceText =
    QStringLiteral(" ocurred in AboutSelectionFrm Command2 module");

TemplateImage::TemplateImage(QWidget *parent) : QLabel(parent)
{
    // A QLabel takes no focus by default; without this policy neither Tab nor a click would reach
    // it, and keyPressEvent would get no keys.
    setFocusPolicy(Qt::StrongFocus);
}

void TemplateImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit chosen();
}

void TemplateImage::keyPressEvent(QKeyEvent *event)
{
    // Return is the main key and Enter the one on the keypad. The handled keys stop here; others
    // go on to QLabel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        emit chosen();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TemplateImage::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Drawn after QLabel has painted the picture, so the focus frame lies on top. The inset of 2
    // makes it 146 by 196 on a picture of 150 by 200.
    QPainter p(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
}

void SelectionShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A pen is centred on its path, so the path is moved in by half the border to keep the whole
    // line inside the widget. At a width of 160 it runs from 1.5 to 158.5 and the ink covers 0 to
    // 160.
    constexpr int border = 3;
    QPen pen(Qt::black, border);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.drawRect(QRectF(rect()).adjusted(border / 2.0, border / 2.0, -border / 2.0, -border / 2.0));
}

namespace {

QPushButton *makeButton(const char *name, const char *caption, QWidget *parent)
{
    auto *button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(button->text());
    return button;
}

// The toolbox's outer height in twips, 0 when it is not shown.
double toolboxHeightTwips(const SystemMetrics &system, const ScreenTwips &screen)
{
    // The toolbox is recognised by its object name, so renaming that window would make the chooser
    // lay itself out as if no toolbox were shown.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == u"Form2" && window->isVisible())
            return shell::frameSizeTwips(window, system, screen).height();
    return 0;
}

} // namespace

AboutSelectionFrm::AboutSelectionFrm(const shell::ToolContext &context, HostFormBuilder &builder,
                                     QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_context(context), m_builder(builder)
{
    setObjectName(QStringLiteral("AboutSelectionFrm"));
    setWindowTitle(QStringLiteral("The Zandle says... \"Choose an About format!\""));
    setAccessibleName(windowTitle());
    setWindowIcon(shell::programIcon());
    // Closing destroys the window, so whoever keeps a pointer to it needs a guarded one, as
    // AboutBox does with its QPointer.
    setAttribute(Qt::WA_DeleteOnClose);

    // The frames first, so that the pictures lie above them.
    Shape1 = new SelectionShape(this);
    Shape2 = new SelectionShape(this);
    Shape3 = new SelectionShape(this);
    Image1 = new TemplateImage(this);
    Image2 = new TemplateImage(this);
    Image3 = new TemplateImage(this);
    const auto screen = platform::screenTwips(this);
    // shapes() and images() read the member pointers, so all six widgets must exist before this
    // loop.
    for (int i = 0; i < aboutTemplateCount; ++i) {
        const int number = i + 1;
        SelectionShape *shape = shapes()[i];
        shape->setObjectName(QStringLiteral("Shape%1").arg(number));
        // The explicit hide matters: otherwise showing the window would show the frames with it,
        // and chosenTemplate would report 1 before any choice.
        shape->hide();
        TemplateImage *image = images()[i];
        image->setObjectName(QStringLiteral("Image%1").arg(number));
        image->setAccessibleName(QStringLiteral("About template %1").arg(number));
        image->setAccessibleDescription(QStringLiteral("Double-click image to select"));
        TemplatePicture picture;
        picture.setTemplate(aboutTemplate(number, screen.width, screen.height));
        image->setPixmap(QPixmap::fromImage(picture.render()));
        image->setFixedSize(TemplatePicture::pictureSize);
        connect(image, &TemplateImage::chosen, this, [this, number] { choose(number); });
    }

    Label1 = new QLabel(QStringLiteral("Double-click image to select"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(Label1->text());
    Label1->setTextFormat(Qt::PlainText);
    QFont hintFont(QStringLiteral("MS Sans Serif"), 12);
    hintFont.setStyleHint(QFont::SansSerif);
    Label1->setFont(hintFont);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label1->setPalette(red);
    // No layout manager sizes the label, so it takes its hint here, after the font that decides
    // the hint is set.
    Label1->resize(Label1->sizeHint());

    // Finish is created before Cancel, which also puts it first in the Tab order, after the
    // pictures.
    Command2 = makeButton("Command2", "Finish", this);
    Command1 = makeButton("Command1", "Cancel", this);
    // Both buttons of the usual button size, or larger when the captions need it.
    QSize button = toPixels(QRectF(0, 0, 1215, 375), screen).size();
    // Both buttons get one common size. With 15 twips to a pixel the usual size is 81 by 25, and
    // either dimension grows when a caption needs more.
    button = button.expandedTo(Command1->sizeHint()).expandedTo(Command2->sizeHint());
    // Finish waits on the host's answers with events running: a second
    // Finish meanwhile runs nothing, and a Cancel or close puts the window out
    // of sight and closes it once Finish has returned.
    shell::HandlerGuard::of(this).connectClick(Command2, [this] { finish(); });
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    // Escape is Cancel, as on every chooser.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Going through click() rather than close() makes Escape obey the button's state: it does
    // nothing while finish() has Cancel disabled.
    connect(escape, &QShortcut::activated, Command1, &QPushButton::click);
    placeWindow(button);
}

// Runs last in the constructor, because it moves controls that must already exist and needs the
// final button size.
void AboutSelectionFrm::placeWindow(QSize button)
{
    const auto screen = platform::screenTwips(this);
    const SystemMetrics system = platform::systemMetrics(this);
    const ChooserLayout layout = chooserLayout(TemplatePicture::pictureSize, button, system, screen,
                                               toolboxHeightTwips(system, screen));
    for (int i = 0; i < aboutTemplateCount; ++i) {
        shapes()[i]->setGeometry(layout.shapes[i]);
        images()[i]->move(layout.pictures[i].topLeft());
    }
    Label1->move(layout.hint);
    Command1->setGeometry(layout.cancel);
    Command2->setGeometry(layout.finish);
    // The outer size less the decoration is the inside; it never cuts off
    // the frames or the buttons.
    const QSize outer = toPixels(QRectF(QPointF(), layout.windowTwips), screen).size();
    // With a caption of 23, a border of 1 and a frame of 4 this gives 23 - 1 + 8 = 30, so an outer
    // height of 400 leaves 370 inside.
    const int decorationHeight =
        system.captionHeight - system.borderHeight + 2 * system.frameHeight;
    // QRect's right() and bottom() name the last pixel inside, hence the 1 added to get the edge
    // just past it. The window keeps at least 10 pixels beyond these edges.
    const int shapesRight = layout.shapes[2].right() + 1;
    const int buttonsBottom = layout.cancel.bottom() + 1;
    const QSize inside(std::max(outer.width() - 2 * system.frameWidth, shapesRight + 10),
                       std::max(outer.height() - decorationHeight, buttonsBottom + 10));
    setFixedSize(inside);
    // For a top-level window move() places the frame, not the inside, which matches the layout's
    // place for the frame's top left.
    move(toPixels(QRectF(layout.windowPlaceTwips, QSizeF()), screen).topLeft());
}

// The choice is stored nowhere but in the frames' visibility. isHidden() asks for a frame's own
// flag, so the answer holds even while the window itself is not on screen.
int AboutSelectionFrm::chosenTemplate() const
{
    for (int i = 0; i < aboutTemplateCount; ++i)
        if (!shapes()[i]->isHidden())
            return i + 1;
    return 0;
}

// One pass shows the wanted frame and hides the rest, so at most one is showing; choose(2) leaves
// just Shape2. A number outside 1 to 3 clears the choice.
void AboutSelectionFrm::choose(int number)
{
    for (int i = 0; i < aboutTemplateCount; ++i)
        shapes()[i]->setVisible(i + 1 == number);
}

void AboutSelectionFrm::finish()
{
    // No choice is changed while the host builds the form.
    for (QWidget *control :
         std::initializer_list<QWidget *>{Image1, Image2, Image3, Command1, Command2})
        control->setEnabled(false);
    // The window may be deleted while the steps run, and this pointer then turns null.
    QPointer<AboutSelectionFrm> self(this);

    const int number = chosenTemplate();
    const auto screen = platform::screenTwips(this);
    // Declared before the runner, so it is destroyed after it: the queued steps hold references
    // into the build.
    std::unique_ptr<TemplateBuild> build;
    StepRunner steps;
    steps.step([this] { m_context.setBusyPointer(); });
    // With nothing chosen, the busy pointer is the sole step and the window stays open.
    if (number > 0) {
        // The form opens centred on the screen as it is now.
        build = std::make_unique<TemplateBuild>(aboutTemplate(number, screen.width, screen.height),
                                                m_builder);
        // The busy pointer was set by the first step, so it is put back before the message waits
        // for an answer.
        build->onNoForms([this] {
            m_context.ui().setNormalPointer();
            m_context.ask(noFormsMessage(), shell::informationStyle);
        });
        build->addSteps(steps);
        // Queued behind the build's steps, so a run that ends early, as on a host without forms,
        // leaves the window open for another try.
        steps.step([this] { close(); });
    }
    m_context.run(steps, finishPlaceText);
    // Past this point members are touched again, which is allowed only if the window still exists.
    if (!self)
        return;
    for (QWidget *control :
         std::initializer_list<QWidget *>{Image1, Image2, Image3, Command1, Command2})
        control->setEnabled(true);
}

} // namespace zandle::generators::about
