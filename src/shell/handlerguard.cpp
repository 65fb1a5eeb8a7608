// The handler guard of a window: refused second entries and closes put off until the handler ends.
#include "handlerguard.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace zandle::shell {

HandlerGuard::HandlerGuard(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("HandlerGuard"));
    window->installEventFilter(this);
}

HandlerGuard *HandlerGuard::find(const QWidget *window)
{
    return window ? window->findChild<HandlerGuard *>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

HandlerGuard &HandlerGuard::of(QWidget *window)
{
    if (HandlerGuard *guard = find(window))
        return *guard;
    return *new HandlerGuard(window);
}

bool HandlerGuard::run(const std::function<void()> &handler)
{
    if (busy())
        return false;
    // The window, and this guard with it, may be deleted outright meanwhile
    // (the program ending): then there is nothing left to do afterwards.
    const QPointer<HandlerGuard> self(this);
    enter();
    struct Leave
    {
        const QPointer<HandlerGuard> &guard;
        ~Leave()
        {
            if (guard)
                guard->leave();
        }
    } atTheEnd{self};
    handler();
    return true;
}

void HandlerGuard::connectClick(QAbstractButton *button, std::function<void()> handler)
{
    connect(button, &QAbstractButton::clicked, this,
            [this, handler = std::move(handler)] { run(handler); });
}

HandlerGuard::Hold::Hold(QWidget *window) : m_guard(&of(window))
{
    m_guard->enter();
}

HandlerGuard::Hold::~Hold()
{
    if (m_guard)
        m_guard->leave();
}

void HandlerGuard::leave()
{
    if (--m_running > 0)
        return;
    switch (std::exchange(m_pending, Pending::None)) {
    case Pending::Close:
        // Closed now, it is discarded (if it discards itself) later, from
        // the event loop.
        m_window->close();
        break;
    case Pending::Delete:
        m_window->deleteLater();
        break;
    case Pending::None:
        break;
    }
}

void HandlerGuard::discard(QWidget *window)
{
    if (!window)
        return;
    window->hide();
    HandlerGuard *guard = find(window);
    if (guard && guard->busy())
        guard->m_pending = Pending::Delete;
    else
        window->deleteLater();
}

bool HandlerGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && busy()) {
        if (event->type() == QEvent::Close) {
            // Out of sight now, closed when the handler has returned.
            event->ignore();
            m_window->hide();
            if (m_pending == Pending::None)
                m_pending = Pending::Close;
            return true;
        }
        // Shown again before the handler returned: it stays open.
        if (event->type() == QEvent::Show && m_pending == Pending::Close)
            m_pending = Pending::None;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zandle::shell
