// One handler at a time for each window, and no window destroyed under a handler of its own.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QWidget;

namespace zandle::shell {

// Belongs to one window (it is the window's child, made by of()). The
// window's handlers wait on the host with events running, so the click that
// started one can be delivered again into it while it is still on the stack.
// A handler run through run() or connectClick() while another handler of the
// same window runs is refused: it does nothing at all. Modal windows that a
// handler opens itself (a message box, the text input window, a preview)
// have guards of their own, or none, and answer their buttons as usual.
//
// While a handler of the window runs, the window is not destroyed: a close
// that arrives meanwhile (its Cancel, Escape, the close box, the add-in
// closing every window) hides it at once and closes it once the handler has
// returned, unless it was shown again before then; discard() hides it and
// deletes it once the handler has returned. Buttons that only close the
// window are best connected straight to the close, not through the guard,
// so that they are never refused.
class HandlerGuard : public QObject
{
    Q_OBJECT

public:
    // The guard of the window, made at the first ask.
    static HandlerGuard &of(QWidget *window);

    bool busy() const { return m_running > 0; }

    // Runs the handler unless a handler of the window is running; false
    // when it was refused.
    bool run(const std::function<void()> &handler);
    // Runs the handler at each click of the button, through run().
    void connectClick(QAbstractButton *button, std::function<void()> handler);

    // Keeps the window from being destroyed while it lives, as a running
    // handler does, for a handler whose refusal is decided elsewhere (the
    // toolbox's tools). run() refuses while a hold lives.
    class Hold
    {
    public:
        explicit Hold(QWidget *window);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        QPointer<HandlerGuard> m_guard;
    };

    // Hides the window now and deletes it later, once no handler of it runs.
    static void discard(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit HandlerGuard(QWidget *window);
    static HandlerGuard *find(const QWidget *window);
    void enter() { ++m_running; }
    void leave();

    enum class Pending
    {
        None,
        Close,
        Delete
    };

    QWidget *m_window;
    int m_running = 0;
    Pending m_pending = Pending::None;
};

} // namespace zandle::shell
