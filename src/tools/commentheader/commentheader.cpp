// The comment header generator's handler.
#include "commentheader.h"

#include "frmstdcomments.h"
#include "host/codeinsertion.h"
#include "shell/toolcontext.h"

#include <QLabel>

namespace zandle::tools {

// The window is created without a parent, so it is deleted here. If it has already closed and
// deleted itself, the QPointer is null and the delete does nothing.
CommentHeader::~CommentHeader()
{
    delete m_window.data();
}

void CommentHeader::click()
{
    host::CodeInsertion &insertion = m_context.insertion();
    StepRunner steps;
    steps.step([this] { m_context.toolbox().disableClipButtons(); })
        .step([&] { insertion.refreshHostCaption(); })
        .step([&] {
            if (!m_window)
                m_window = new frmStdComments(m_context);
            // Set on each click, also for a window already open, so Finish then pastes into the
            // host read last.
            m_window->Label6->setText(insertion.hostCaption());
            m_window->show();
            m_window->raise();
            m_window->activateWindow();
        });
    m_context.run(steps, QStringLiteral(" ocurred in the Standard Comment Header module"));
}

frmStdComments *CommentHeader::window() const
{
    return m_window;
}

void CommentHeader::closeWindows()
{
    if (m_window)
        m_window->close();
}

} // namespace zandle::tools
