// Escape and F1 in the tool windows.
#include "windowkeys.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace zandle::shell {

// Gives a window its Escape and F1 keys through shortcuts that are children of the window, so they
// are deleted with it and callers keep nothing. Both functions return at once; the work happens
// when a key is pressed.
void cancelOnEscape(QWidget *window, QAbstractButton *cancel)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    if (cancel)
        QObject::connect(escape, &QShortcut::activated, cancel, &QAbstractButton::click);
    else
        QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void helpOnF1(QWidget *window, std::function<int(QWidget *)> topicOf, std::function<void(int)> open)
{
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), window);
    QObject::connect(help, &QShortcut::activated, window,
                     [window, topicOf = std::move(topicOf), open = std::move(open)] {
                         QWidget *focused = window->focusWidget();
                         // With no focused control topicOf is not called, so it never receives
                         // null; the 0 then counts as no help.
                         const int topic = focused ? topicOf(focused) : 0;
                         if (topic != 0)
                             open(topic);
                     });
}

} // namespace zandle::shell
