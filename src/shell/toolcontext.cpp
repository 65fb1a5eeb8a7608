// The tools' context: message boxes with the add-in's title and handlers that end with the normal
// pointer.
#include "toolcontext.h"

#include "messagestyles.h"

#include "host/hostclient.h"

#include <QDBusConnection>

namespace zandle::shell {

MsgBoxAnswer ToolContext::ask(const QString &prompt, int style) const
{
    return m_ui.messageBox(prompt, style, zandleSays());
}

StepRunner::Outcome ToolContext::run(const StepRunner &steps, const QString &placeText) const
{
    struct NormalPointerAtTheEnd
    {
        ToolUi &ui;
        ~NormalPointerAtTheEnd() { ui.setNormalPointer(); }
    } atTheEnd{m_ui};
    return steps.run(
        [&](const VbError &error) { return m_ui.reportError(error, placeText); },
        [&](const std::string &notice) { m_ui.showNotice(QString::fromStdString(notice)); });
}

host::HostClient ToolContext::hostModel() const
{
    if (m_hostModel)
        return m_hostModel();
    // A client of no host: every call raises error 91.
    return host::HostClient(QDBusConnection(QString()), host::HostInstance{});
}

} // namespace zandle::shell
