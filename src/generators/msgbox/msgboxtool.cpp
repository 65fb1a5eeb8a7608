// The message box builder's handlers: opening, Find, Show and Finish.
#include "msgboxtool.h"

#include "msgbox_code.h"
#include "msgboxfrm.h"

#include "core/vberror.h"
#include "host/codeinsertion.h"
#include "platform/msgbox.h"
#include "shell/handlerguard.h"
#include "shell/messagestyles.h"
#include "shell/toolcontext.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <utility>

namespace zandle::generators {

namespace {

const QString noCodeWindow = QStringLiteral(
    "No code window was found open. Code has been copied to the clipboard - you may access it "
    "from there.");
// Lies above the largest sum of StyleValue, 4675, so adding it leaves the other parts of the style
// intact: 48 becomes 16432.
constexpr int helpButton = 16384;

// The help context as a number: digits only by now, but perhaps too many.
int contextNumber(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // toInt fails on what an int cannot hold: 2147483647 is accepted, while 2147483648 throws the
    // overflow error.
    if (!ok)
        throw VbError(err::overflow);
    return number;
}

} // namespace

// The preview is kept as a callable that show() invokes. It reads m_window when called, so it
// finds the window although none exists yet at construction.
MessageBoxTool::MessageBoxTool(shell::ToolContext &context) : m_context(context)
{
    m_preview = [this](const PreviewRequest &request) {
        platform::messageBox(request.prompt, request.style,
                             request.title.isEmpty() ? QCoreApplication::applicationName()
                                                     : request.title,
                             m_window, request.helpFile, request.helpContext);
    };
}

MessageBoxTool::~MessageBoxTool()
{
    // The window is created without a parent, so no other widget deletes it; with no window this
    // deletes null, which does nothing.
    delete m_window.data();
}

void MessageBoxTool::closeWindows()
{
    if (!m_window)
        return;
    // A handler of the window may be waiting on the host: the window goes
    // when it has returned, and the next click makes a new one.
    shell::HandlerGuard::discard(std::exchange(m_window, nullptr));
}

// The host's caption is refreshed before the builder window opens; finish() relies on that caption
// when it looks for the window to paste into.
void MessageBoxTool::click()
{
    StepRunner steps;
    steps.step([this] { m_context.insertion().refreshHostCaption(); }).step([this] {
        showWindow();
    });
    m_context.run(steps, shell::ToolboxButton::cmdMessage);
}

void MessageBoxTool::showWindow()
{
    // The window is made on first use and kept, so a later click shows the same one again, reset
    // by its own Show handling. The connections have the window as their context and end with it.
    if (!m_window) {
        m_window = new MsgBoxFrm;
        QObject::connect(m_window, &MsgBoxFrm::findClicked, m_window, [this] { find(); });
        QObject::connect(m_window, &MsgBoxFrm::showClicked, m_window, [this] { show(); });
        QObject::connect(m_window, &MsgBoxFrm::finishClicked, m_window, [this] { finish(); });
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void MessageBoxTool::find()
{
    if (!m_window)
        return;
    host::CommonDialog &chooser = m_window->CommonDialog1;
    // The steps hold references to local variables, so they have to be run before the function
    // returns; show() and finish() depend on this as well.
    StepRunner steps;
    steps
        .step([&] {
            chooser.setProperty(QStringLiteral("DialogTitle"), QStringLiteral("Choose a file"));
        })
        .step([&] {
            chooser.setProperty(QStringLiteral("Filter"), QStringLiteral("Help (*.hlp)|*.hlp"));
        })
        .step([&] { chooser.ShowOpen(); })
        .step([&] {
            // The window may have gone while the chooser was open, hence the second test of
            // m_window.
            if (m_window)
                m_window->txtHelpFile->setText(chooser.fileName());
        });
    m_context.run(steps, QStringLiteral(" ocurred in the MsgBoxFrm Command12 module"));
}

// Returns true when the fields are wrong and the user has been told, so that show() and finish()
// can end there. The pointer goes back to normal first, because both callers have set it to busy.
bool MessageBoxTool::refused(const QString &helpFile, const QString &helpContext)
{
    const std::optional<QString> problem = ValidateHelpFields(helpFile, helpContext);
    if (!problem)
        return false;
    m_context.ui().setNormalPointer();
    m_context.ask(*problem, shell::informationStyle);
    return true;
}

// Takes the input once, checks it, builds the request and passes it to m_preview. Only the help
// fields can refuse it.
void MessageBoxTool::show()
{
    if (!m_window)
        return;
    MessageBoxInput input;
    PreviewRequest request;
    StepRunner steps;
    steps.step([&] { m_context.setBusyPointer(); })
        .stepOrEnd([&] {
            input = m_window->input();
            return refused(input.helpFile, input.helpContext) ? Flow::End : Flow::Next;
        })
        .step([&] {
            m_context.ui().setNormalPointer();
            request.prompt = input.message;
            request.style = StyleValue(input.choices);
            request.title = input.title;
            // The context is converted only with a help file present; without one the check above
            // has made sure that it is empty.
            if (!input.helpFile.isEmpty()) {
                request.style += helpButton;
                request.helpFile = input.helpFile;
                request.helpContext = contextNumber(input.helpContext);
            }
        })
        .step([&] { m_preview(request); });
    m_context.run(steps, QStringLiteral(" ocurred in the MsgBoxFrm Command11 module"));
}

void MessageBoxTool::finish()
{
    if (!m_window)
        return;
    host::CodeInsertion &insertion = m_context.insertion();
    MessageBoxInput input;
    QString code;
    StepRunner steps;
    steps.step([&] { m_context.setBusyPointer(); })
        .stepOrEnd([&] {
            input = m_window->input();
            return refused(input.helpFile, input.helpContext) ? Flow::End : Flow::Next;
        })
        .step([&] { code = GenerateMessageBoxCode(input); })
        // The text is on the clipboard before the host window is sought, so
        // that it is there for the user when the window is not.
        .step([&] { insertion.clearClipboard(); })
        .step([&] { insertion.putOnClipboard(code); })
        .step([&] {
            // No caption would match any window at all.
            if (insertion.hostCaption().isEmpty())
                throw VbError(err::invalidProcedureCall);
            insertion.activateHostWindow();
        })
        .step([&] {
            insertion.sendKeys(insertion.keys().paste,
                               host::CodeInsertion::Expect::ClipboardFetched);
        })
        .step([&] {
            if (m_window)
                m_window->hide();
        })
        .errorFiveNotice(noCodeWindow.toStdString());
    const StepRunner::Outcome outcome =
        m_context.run(steps, QStringLiteral(" ocurred in the MsgBoxFrm Command10 module"));
    if (outcome == StepRunner::Outcome::Noticed && m_window)
        m_window->hide();
}

} // namespace zandle::generators
