// Answers the next modal message box from a timer, as the user would, and notes what it said.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <functional>

namespace zandle::testing {

// While it lives, looks for a modal message box every few milliseconds;
// the first one found is noted and answered with the button. onShown runs
// just before the answer, while the box is still up.
class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(QMessageBox::StandardButton button, std::function<void()> onShown = {})
        : m_button(button), m_onShown(std::move(onShown))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }

    bool answered() const { return m_answered; }
    const QString &title() const { return m_title; }
    const QString &text() const { return m_text; }
    QMessageBox::Icon icon() const { return m_icon; }

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        m_timer.stop();
        m_title = box->windowTitle();
        m_text = box->text();
        m_icon = box->icon();
        if (m_onShown)
            m_onShown();
        m_answered = true;
        if (QAbstractButton *b = box->button(m_button))
            b->click();
        else
            box->reject();
    }

    QTimer m_timer;
    QMessageBox::StandardButton m_button;
    std::function<void()> m_onShown;
    bool m_answered = false;
    QString m_title;
    QString m_text;
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
};

} // namespace zandle::testing
