// Every window of the program comes up in front of the others when shown.
#include "frontwindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace zandle::platform {

namespace {

const char *const raiserName = "zandle_raise_when_shown";

bool raisedWhenShown(const QWidget &widget)
{
    if (!widget.isWindow())
        return false;
    switch (widget.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

// Raises each top-level widget in its show event: the toolkit sends that
// event once the native window exists and before it maps it, so the window
// is mapped at the top of the stack.
class RaiseWhenShown final : public QObject
{
public:
    explicit RaiseWhenShown(QObject *parent) : QObject(parent)
    {
        setObjectName(QLatin1String(raiserName));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (raisedWhenShown(*widget) && widget->testAttribute(Qt::WA_WState_Created))
                widget->raise();
        }
        return false;
    }
};

} // namespace

void raiseWindowsWhenShown(QCoreApplication &application)
{
    if (application.findChild<RaiseWhenShown *>(QLatin1String(raiserName),
                                                Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new RaiseWhenShown(&application));
}

} // namespace zandle::platform
