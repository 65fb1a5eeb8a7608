// The text input window and its OK and Cancel.
#include "form6.h"

#include "errorreport.h"
#include "fonts.h"
#include "handlerguard.h"
#include "pictures.h"
#include "toolboxlayout.h"
#include "messagestyles.h"
#include "twipsgeometry.h"
#include "platform/metrics.h"
#include "platform/msgbox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace zandle::shell {

namespace {
constexpr double formWidth = 3480;
constexpr double formHeight = 1890;
const QString messageTitle = zandleSays();
} // namespace

Form6::Form6(QString &inputResult, QWidget *parent)
    : QDialog(parent), Label1(new QLabel(QStringLiteral("Label1"), this)),
      Text1(new QLineEdit(this)), Text2(new QPlainTextEdit(QStringLiteral("Text2"), this)),
      Command1(new QPushButton(QStringLiteral("Cancel"), this)),
      Command2(new QPushButton(QStringLiteral("OK"), this)), m_inputResult(inputResult)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(messageTitle);
    setWindowIcon(programIcon());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The controls' places were chosen for this font.
    setFont(dialogFont());
    const auto screen = platform::screenTwips(this);
    // The size is the window's inside, so that the buttons fit whatever the
    // window manager's frame.
    setFixedSize(toPixels(QRectF(0, 0, formWidth, formHeight), screen).size());

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setBuddy(Text1);
    setTwipsGeometry(Label1, 120, 120, 3255, 255, screen);
    Text1->setObjectName(QStringLiteral("Text1"));
    setTwipsGeometry(Text1, 120, 600, 3255, 285, screen);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTwipsGeometry(Text2, 120, 1080, 3255, 285, screen);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAccessibleName(Command1->text());
    Command1->setAutoDefault(false);
    setTwipsGeometry(Command1, 1800, 1440, 735, 375, screen);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAccessibleName(Command2->text());
    Command2->setDefault(true);
    setTwipsGeometry(Command2, 2640, 1440, 735, 375, screen);

    HandlerGuard &guard = HandlerGuard::of(this);
    guard.connectClick(Command1, [this] { cancel(); });
    guard.connectClick(Command2, [this] { ok(); });

    // When created: centred on the screen.
    const QPointF place =
        centredOnScreen(frameSizeTwips(this, platform::systemMetrics(this), screen), screen);
    moveTwips(this, place.x(), place.y(), screen);
}

// The answer is emptied first and the window hidden after, so the string is settled by the time
// the window is gone. Hiding also ends a modal run of the dialog, and the object stays alive for
// its owner.
void Form6::cancel()
{
    QPointer<Form6> self(this);
    StepRunner steps;
    steps.step([this] { m_inputResult.clear(); }).step([this, self] {
        if (self)
            hide();
    });
    runHandler(steps, QStringLiteral(" ocurred in the Form6 Command1 module"));
}

// Works in three steps: check, store, hide. An empty box shows the message and ends the run, so
// the window stays open and the answer keeps its old value. Only a wholly empty text is refused; a
// single space passes.
void Form6::ok()
{
    QPointer<Form6> self(this);
    StepRunner steps;
    steps
        .stepOrEnd([this, self] {
            // Each step looks at the guarded pointer before it touches a control, since the
            // controls are deleted together with the window.
            if (!self)
                return Flow::End;
            if (!Text1->text().isEmpty())
                return Flow::Next;
            platform::messageBox(QStringLiteral("You must enter a description."), informationStyle,
                                 messageTitle, this);
            return Flow::End;
        })
        .step([this, self] {
            if (self)
                m_inputResult = Text1->text();
        })
        .step([this, self] {
            if (self)
                hide();
        });
    runHandler(steps, QStringLiteral(" ocurred in the Form6 Command2 module"));
}

void Form6::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button, not the close box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // Going through the button runs cancel, which empties the answer. The base class would
        // reject the dialog on Escape and leave the answer as it was.
        Command1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Typing goes to Text1 after a resize as well as after each show; a window shown again at the same
// size need not get a resize.
void Form6::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Text1->setFocus();
}

// The question is read at each show because the caller sets it after construction. A question
// changed while the window is visible reaches the accessible names only at the next show.
void Form6::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The boxes are named by the question the caller has set.
    Text1->setAccessibleName(Label1->text());
    Text2->setAccessibleName(Label1->text());
    Text1->setFocus();
}

} // namespace zandle::shell
