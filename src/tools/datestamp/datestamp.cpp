// The date stamp's handler.
#include "datestamp.h"

#include "date_stamp.h"
#include "host/codeinsertion.h"
#include "shell/messagestyles.h"
#include "shell/toolcontext.h"

namespace zandle::tools {

// Asks first, then builds the stamp, puts it on the clipboard and pastes it into the host's
// window, all as steps that share the stamp by reference. The clipboard is filled before the
// window is activated, so the stamp is already there for the closing notice to point to when no
// window is found.
void DateStamp::click()
{
    host::CodeInsertion &insertion = m_context.insertion();
    QString stamp;
    StepRunner steps;
    steps
        .stepOrEnd([this] {
            // An answer other than Yes ends the run here, with the clip buttons and the clipboard
            // still untouched.
            return m_context.ask(QStringLiteral("About to paste the date...OK?"),
                                 shell::questionStyle) == MsgBoxAnswer::Yes
                       ? Flow::Next
                       : Flow::End;
        })
        .step([this] { m_context.toolbox().disableClipButtons(); })
        .step([&] { insertion.refreshHostCaption(); })
        .step([&] { stamp = dateStamp(QDateTime::currentDateTime(), QLocale::system()); })
        .step([&] { insertion.clearClipboard(); })
        .step([&] { insertion.putOnClipboard(stamp); })
        .step([&] { insertion.activateHostWindow(); })
        .step([&] {
            insertion.sendKeys(insertion.keys().paste,
                               host::CodeInsertion::Expect::ClipboardFetched);
        })
        .errorFiveNotice("No code window was found open. Code has been copied to the clipboard - "
                         "you may access it from there.");
    m_context.run(steps, shell::ToolboxButton::cmdTime);
}

} // namespace zandle::tools
