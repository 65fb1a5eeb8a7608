// Creation order of the program's top-level windows.
#include "windowlist.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>

namespace zandle::shell {

// Watches the application's events to learn of top-level windows and remembers them in the order
// noted, which closeAll() reverses. Windows are held through QPointer, so one destroyed elsewhere
// turns null and is skipped. The filter sees only events sent after construction, so the list has
// to exist before the windows whose order matters.
WindowList::WindowList(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool WindowList::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::Show:
    case QEvent::WinIdChange:
    case QEvent::WindowTitleChange:
        if (watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow()
                && std::none_of(m_windows.begin(), m_windows.end(),
                                [&](const QPointer<QWidget> &w) { return w == widget; }))
                m_windows.emplace_back(widget);
        }
        break;
    default:
        break;
    }
    // The filter only observes; returning true would keep the event from its receiver.
    return false;
}

std::vector<QWidget *> WindowList::windows() const
{
    std::vector<QWidget *> result;
    // Tested again, because a noted widget may since have been given a parent and become an
    // ordinary child.
    for (const auto &window : m_windows)
        if (window && window->isWindow())
            result.push_back(window);
    return result;
}

void WindowList::closeAll()
{
    std::vector<QPointer<QWidget>> order;
    const auto known = windows();
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (std::find(known.begin(), known.end(), widget) == known.end())
            order.emplace_back(widget);
    for (auto it = known.rbegin(); it != known.rend(); ++it)
        order.emplace_back(*it);
    // With A, B, C noted and X unseen, the order is X, C, B, A. Closing one window may destroy
    // another, hence the null test.
    for (const auto &window : order) {
        if (!window)
            continue;
        window->close();
    }
    m_windows.clear();
}

} // namespace zandle::shell
