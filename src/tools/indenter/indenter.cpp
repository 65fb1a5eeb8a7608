// The auto indenter's handler.
#include "indenter.h"

#include "auto_indent.h"
#include "host/codeinsertion.h"
#include "shell/messagestyles.h"
#include "shell/toolcontext.h"

namespace zandle::tools {

void AutoIndenter::click()
{
    using host::CodeInsertion;
    CodeInsertion &insertion = m_context.insertion();
    QString captured;
    QString indented;
    bool converted = false; // an Ignored failure of the conversion pastes nothing
    StepRunner steps;
    steps.step([this] { m_context.setBusyPointer(); })
        .step([&] { insertion.refreshHostCaption(); })
        .step([&] { insertion.activateHostWindow(); })
        .step([&] { insertion.clearClipboard(); });
    // Ctrl+Home, Ctrl+Shift+End, Edit > Copy (or the host's own keys, read
    // as the step runs): each a step of its own.
    for (int i = 0; i < host::EditKeys::mostWholeTextCopySteps; ++i)
        steps.step([&insertion, i] {
            const QStringList keys = insertion.keys().wholeTextCopy();
            if (i < keys.size())
                insertion.sendKeys(keys[i], insertion.expectationOf(keys[i]));
        });
    steps.step([&] { captured = insertion.clipboardText(); })
        .stepOrEnd([&] {
            const IndentResult result = autoIndent(captured, m_context.settings().Indent);
            if (result.refused()) {
                // The standalone CR message comes with the arrow, the empty
                // code window's before it.
                if (result.refusal == standaloneCrMessage())
                    m_context.ui().setNormalPointer();
                m_context.ask(result.refusal, shell::informationStyle);
                return Flow::End;
            }
            indented = result.text;
            converted = true;
            return Flow::Next;
        })
        .stepOrEnd([&] {
            if (!converted)
                return Flow::End;
            insertion.clearClipboard();
            return Flow::Next;
        })
        .step([&] { insertion.putOnClipboard(indented); })
        .step([&] {
            insertion.sendKeys(insertion.keys().pasteHome(),
                               CodeInsertion::Expect::ClipboardFetched);
        })
        .errorFiveNotice("No open code window.");
    m_context.run(steps, shell::ToolboxButton::cmdHelp);
}

} // namespace zandle::tools
