// The comment toggler's handler.
#include "commenttoggler.h"

#include "comment_toggle.h"
#include "host/codeinsertion.h"
#include "shell/messagestyles.h"
#include "shell/toolcontext.h"

namespace zandle::tools {

// Queues the toggle as steps and runs them with the last call: the host's selection is copied
// through the clipboard, rewritten by toggleComments() and pasted back over itself. The steps
// share selected, toggled and converted by reference, so these locals must live until the run is
// over. The clipboard is cleared before the copy, so that text left there earlier is not taken for
// the selection.
void CommentToggler::click()
{
    using host::CodeInsertion;
    CodeInsertion &insertion = m_context.insertion();
    QString selected;
    QString toggled;
    bool converted = false; // an Ignored failure of the conversion pastes nothing
    StepRunner steps;
    steps.step([this] { m_context.setBusyPointer(); })
        .step([this] { m_context.toolbox().disableClipButtons(); })
        .step([&] { insertion.refreshHostCaption(); })
        .step([&] { insertion.activateHostWindow(); })
        .step([&] { insertion.clearClipboard(); })
        .step([&] {
            // Only Edit > Copy: the selection is exactly what the programmer made.
            const QString copy = insertion.keys().copy;
            insertion.sendKeys(copy, insertion.expectationOf(copy));
        })
        .step([&] { selected = insertion.clipboardText(); })
        .stepOrEnd([&] {
            if (selected.isEmpty()) {
                // The pointer goes back to normal before the message, which would otherwise be
                // shown under the busy one.
                m_context.ui().setNormalPointer();
                m_context.ask(noTextSelectedMessage(), shell::informationStyle);
                return Flow::End;
            }
            return Flow::Next;
        })
        .step([&] {
            toggled = toggleComments(selected);
            // Not reached when toggleComments() throws; the next step then ends the run before
            // toggled, still empty, can replace the clipboard's text.
            converted = true;
        })
        .stepOrEnd([&] {
            if (!converted)
                return Flow::End;
            // The clipboard, cleared before the copy, is not cleared again.
            insertion.putOnClipboard(toggled);
            return Flow::Next;
        })
        .step([&] {
            insertion.sendKeys(insertion.keys().pasteHome(),
                               CodeInsertion::Expect::ClipboardFetched);
        })
        .errorFiveNotice("No open code window.");
    m_context.run(steps, shell::ToolboxButton::cmdXOR);
}

} // namespace zandle::tools
