// The tooltip switch of one window: each control's tag text as its tooltip.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace zandle::shell {

// Keeps the tag texts of a window's controls and shows each as the control's
// tooltip while the switch is on. The tag is also the control's accessible
// description, whether the tips are on or off. The tips show whether or not
// the window is the active one. The look and delay of the tip are Qt's own.
class Tips : public QObject
{
    Q_OBJECT

public:
    explicit Tips(QWidget *window);

    void setTag(QWidget *control, const QString &tag);
    static QString tag(const QWidget *control);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

private:
    std::vector<QPointer<QWidget>> m_controls;
    bool m_enabled = true;
};

} // namespace zandle::shell
