// The About box generator behind cmdAbout.
#pragma once

#include "aboutselectionfrm.h"
#include "busformbuilder.h"

#include "shell/tooldispatch.h"

#include <QPointer>

namespace zandle::shell {
class ToolContext;
}

namespace zandle::generators::about {

// The tool behind cmdAbout: opens AboutSelectionFrm without blocking the
// toolbox, or brings it to the front when it is open already. The chooser
// builds in the host the add-in is connected to, or through the builder
// given (tests record the calls).
class AboutBox : public shell::Tool
{
public:
    explicit AboutBox(shell::ToolContext &context);
    AboutBox(shell::ToolContext &context, HostFormBuilder &builder);
    ~AboutBox() override;

    void click() override;

    AboutSelectionFrm *window() const { return m_window; }

private:
    shell::ToolContext &m_context;
    BusFormBuilder m_busBuilder;
    HostFormBuilder &m_builder;
    QPointer<AboutSelectionFrm> m_window;
};

} // namespace zandle::generators::about
