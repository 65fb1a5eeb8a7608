// Tag texts shown as tooltips while a window's switch is on.
#include "tips.h"

#include <QVariant>

namespace zandle::shell {

namespace {
constexpr char tagProperty[] = "Tag";
}

Tips::Tips(QWidget *window) : QObject(window)
{
    // The toolbox floats beside the host and is seldom the active window:
    // its tips show whenever the pointer rests on a control.
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
}

void Tips::setTag(QWidget *control, const QString &tag)
{
    control->setProperty(tagProperty, tag);
    control->setAccessibleDescription(tag);
    control->setToolTip(m_enabled ? tag : QString());
    m_controls.emplace_back(control);
}

QString Tips::tag(const QWidget *control)
{
    return control->property(tagProperty).toString();
}

void Tips::setEnabled(bool on)
{
    m_enabled = on;
    for (const auto &control : m_controls) {
        if (control)
            control->setToolTip(on ? tag(control) : QString());
    }
}

} // namespace zandle::shell
