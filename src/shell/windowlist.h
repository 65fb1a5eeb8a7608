// The program's windows in the order they were created, for closing them all.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace zandle::shell {

// Notes each top-level window of the program the first time the event system
// sees it (when it is polished, shown or given a native window, whichever
// comes first) and closes them all from the last noted to the first.
class WindowList : public QObject
{
    Q_OBJECT

public:
    explicit WindowList(QObject *parent = nullptr);

    // Closes every top-level window that exists, hidden or shown, last
    // created first; discarding them is left to their owners. Windows never
    // seen by the event system are closed before the others, as if created
    // last.
    void closeAll();

    // The windows in creation order, for tests.
    std::vector<QWidget *> windows() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<QPointer<QWidget>> m_windows;
};

} // namespace zandle::shell
