// The About box generator's opening of its chooser.
#include "aboutbox.h"

#include "aboutselectionfrm.h"

#include "shell/toolcontext.h"

#include <QApplication>

namespace zandle::generators::about {

// Opens the template chooser as a one-step handler and keeps at most one chooser at a time. The
// chooser deletes itself when closed, which clears the guarded pointer, so the next click makes a
// new one and a click before that raises the old one.
AboutBox::AboutBox(shell::ToolContext &context)
    : m_context(context), m_busBuilder(context), m_builder(m_busBuilder)
{
}

AboutBox::AboutBox(shell::ToolContext &context, HostFormBuilder &builder)
    : m_context(context), m_busBuilder(context), m_builder(builder)
{
}

AboutBox::~AboutBox()
{
    // The pointer is null when the chooser has already closed, and deleting null does nothing.
    delete m_window.data();
}

void AboutBox::click()
{
    StepRunner steps;
    // Creation and showing form one step, so a retry after a failure in show does not build a
    // second chooser.
    steps.step([this] {
        if (!m_window) {
            m_window = new AboutSelectionFrm(m_context, m_builder);
            // The add-in's windows go with the toolbox (Exit, disconnection).
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == u"Form2")
                    QObject::connect(window, &QObject::destroyed, m_window.data(), &QWidget::close);
        }
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    });
    m_context.run(steps, shell::ToolboxButton::cmdAbout);
}

} // namespace zandle::generators::about
