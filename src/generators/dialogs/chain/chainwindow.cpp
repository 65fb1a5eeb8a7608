// Placement, tooltips and right-click help of the chain's windows.
#include "chainwindow.h"

#include "platform/metrics.h"
#include "shell/fonts.h"
#include "shell/pictures.h"
#include "shell/tips.h"
#include "shell/toolcontext.h"
#include "shell/twipsgeometry.h"
#include "shell/windowkeys.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace zandle::generators::dialogs {

// Gives an existing window the chain's common look, its place on the screen, its tooltip switch
// and its help, as a QObject owned by that window. Help hangs on one dynamic property,
// "helpTopic": answerRightButton writes it, and both the F1 lookup and the event filter read it,
// so a control without it has no topic. The filter also reads the DialogTips setting again when
// the window is shown or activated. makeControl stands apart and creates the controls, placed in
// twips.
ChainWindow::ChainWindow(QWidget *window, const DialogWindow &table, shell::ToolContext &context)
    : QObject(window), m_window(window), m_table(table), m_context(context),
      m_tips(new shell::Tips(window))
{
    window->setObjectName(QLatin1String(table.name));
    window->setWindowTitle(QLatin1String(table.caption));
    window->setAccessibleName(window->windowTitle());
    window->setWindowIcon(shell::programIcon());
    window->setFont(shell::dialogFont());
    // The size is the window's inside, so that its controls fit whatever the
    // window manager's frame.
    const auto screen = platform::screenTwips(window);
    window->setFixedSize(toPixels(QRectF(0, 0, table.width, table.height), screen).size());
    m_tips->setEnabled(context.settings().DialogTips == 1);
    window->installEventFilter(this);
    if (table.helpTopic != 0)
        answerRightButton(window);
    // F1 on a control that answers the right button opens the same topic.
    shell::helpOnF1(
        window, [](QWidget *focused) { return focused->property("helpTopic").toInt(); },
        [this](int topic) { m_context.help(topic); });
    // Needs the fixed size set above, from which the position is worked out.
    place();
}

void ChainWindow::answerRightButton(QWidget *control)
{
    // The constructor has already put the filter on the window, where it is needed for the tooltip
    // switch even when the table has no help topic.
    if (control != m_window)
        control->installEventFilter(this);
    control->setProperty("helpTopic", m_table.helpTopic);
}

void ChainWindow::place()
{
    const auto screen = platform::screenTwips(m_window);
    // Measured with the window manager's frame, unlike the fixed size, which is the inside only.
    const QSizeF size = shell::frameSizeTwips(m_window, platform::systemMetrics(m_window), screen);
    const QPointF at =
        dialogWindowPosition(size, QSizeF(screen.width, screen.height), m_table.placement);
    shell::moveTwips(m_window, at.x(), at.y(), screen);
}

bool ChainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Does not return: showing and activating must still reach the window.
    if (watched == m_window &&
        (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
        m_tips->setEnabled(m_context.settings().DialogTips == 1);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        auto *control = qobject_cast<QWidget *>(watched);
        // An unset property reads as 0, so the press then goes on to the control as usual.
        const int topic = control ? control->property("helpTopic").toInt() : 0;
        if (topic != 0 && press->button() == Qt::RightButton) {
            m_context.help(topic);
            // Stops the press, which could otherwise move on to a parent that has the topic too
            // and open it twice.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

template <typename Control>
Control *makeControl(const char *name, const QString &caption, QWidget *parent, double left,
                     double top, double width, double height)
{
    Control *control = nullptr;
    // For a line edit the caption is its initial text, not a name, so no accessible name is set;
    // the caller has to give one.
    if constexpr (std::is_same_v<Control, QLineEdit>) {
        control = new QLineEdit(caption, parent);
    } else if constexpr (std::is_same_v<Control, QGroupBox>) {
        control = new QGroupBox(caption, parent);
        control->setAccessibleName(caption);
    } else {
        control = new Control(caption, parent);
        control->setAccessibleName(caption);
    }
    control->setObjectName(QLatin1String(name));
    shell::setTwipsGeometry(control, left, top, width, height, platform::screenTwips(parent));
    return control;
}

// The template's body is in this source file, so other files can link only to the types
// instantiated here. A further control type needs its own line.
template QGroupBox *makeControl<QGroupBox>(const char *, const QString &, QWidget *, double, double,
                                           double, double);
template QPushButton *makeControl<QPushButton>(const char *, const QString &, QWidget *, double,
                                               double, double, double);
template QRadioButton *makeControl<QRadioButton>(const char *, const QString &, QWidget *, double,
                                                 double, double, double);
template QLineEdit *makeControl<QLineEdit>(const char *, const QString &, QWidget *, double, double,
                                           double, double);

} // namespace zandle::generators::dialogs
