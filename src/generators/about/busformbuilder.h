// Building an About form through the host's object model on the bus.
#pragma once

#include "about_template.h"

namespace zandle::shell {
class ToolContext;
}

namespace zandle::generators::about {

// HostFormBuilder on the host that the add-in is connected to at each call.
// Values go over the bus in the types they are given, but a single-precision
// number travels as a double (the bus has no single), carrying the same
// value. A call on no form or control (one whose creation failed) raises
// error 91 without asking the host.
class BusFormBuilder : public HostFormBuilder
{
public:
    explicit BusFormBuilder(const shell::ToolContext &context) : m_context(context) {}

    HostObject AddFormToActiveProject() override;
    void SetFormProperty(const HostObject &form, const QString &name,
                         const QVariant &value) override;
    HostObject AddControl(const HostObject &form, const QString &className) override;
    void SetControlProperty(const HostObject &control, const QString &name,
                            const QVariant &value) override;
    void SetFontItem(const HostObject &control, const QString &item,
                     const QVariant &value) override;

private:
    const shell::ToolContext &m_context;
};

} // namespace zandle::generators::about
