// Topmost windows: Qt's stays-on-top state set on the live native window,
// and a raise where no window manager keeps the state.
#include "metrics.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "xconnection_x11.h"

namespace zandle::platform {

namespace {

const char *const watcherName = "zandle_topmost_on_show";

void applyToShownWindow(QWidget *top)
{
    if (QWindow *native = top->windowHandle())
        native->setFlags(native->flags() | Qt::WindowStaysOnTopHint);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // Nobody keeps a stacking layer without a window manager: raise it now.
    XConnection *x = XConnection::shared();
    if (x && !x->windowManagerRunning())
        top->raise();
}

// Makes a hidden window topmost once it is shown again: changing the flags
// of a hidden native window keeps Qt from mapping it again.
class TopmostOnShow final : public QObject
{
public:
    explicit TopmostOnShow(QWidget *top) : QObject(top)
    {
        setObjectName(QLatin1String(watcherName));
        top->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            QPointer<QWidget> top = static_cast<QWidget *>(watched);
            // After the show is done, as for a window that is shown.
            QTimer::singleShot(0, top, [top] {
                if (top && top->isVisible())
                    applyToShownWindow(top);
            });
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

// QWidget::setWindowFlags() would re-create a native window, hiding it. The
// flag goes instead to the widget's record and to its QWindow, which on X11
// asks the window manager for _NET_WM_STATE_ABOVE on a mapped window (on
// Qt's own connection, so after the map request) and puts the state on the
// window before every later map. Place and size are not touched.
void setTopmost(QWidget *window)
{
    if (!window)
        return;
    QWidget *top = window->window();
    top->overrideWindowFlags(top->windowFlags() | Qt::WindowStaysOnTopHint);
    // Not created yet: the native window gets the flag when it is made.
    if (!top->testAttribute(Qt::WA_WState_Created))
        return;
    if (top->isVisible())
        applyToShownWindow(top);
    else if (!top->findChild<TopmostOnShow *>(QLatin1String(watcherName),
                                              Qt::FindDirectChildrenOnly))
        new TopmostOnShow(top);
}

} // namespace zandle::platform
