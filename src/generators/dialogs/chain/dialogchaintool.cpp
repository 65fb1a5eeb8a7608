// The chain's start, navigation, help hand-over and code delivery.
#include "dialogchaintool.h"

#include "dialog_windows.h"
#include "helpfrm.h"
#include "which.h"

#include "host/codeinsertion.h"
#include "host/commondialog.h"
#include "shell/handlerguard.h"
#include "shell/toolcontext.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

#include <utility>

namespace zandle::generators::dialogs {

namespace {

// Moves the user through the dialog chain and owns its windows. The Help window and the builders
// are made on demand and leave through discard(), while the chooser is merely hidden until
// closeWindows(). Clicks arrive as short step sequences handed to the tool context's run()
// together with a place text. The Help window's Next stores help lines and a command here; a
// builder picks them up later through applyHelpSettings() and deliverDialogCode().
const QString reminder = QStringLiteral(
    "I know you don't need this reminder but... 'Have you placed a common dialog control on your "
    "form?' Of course you have! You can disable this reminder in the Setup Options.");

constexpr int okCancelStyle = msgBoxStyleValue({.buttons = MsgBoxButtons::OKCancel});

// show() alone does not lift a window that is already visible behind others, so it is also raised
// and given the focus.
void bringForward(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

DialogChainTool::DialogChainTool(shell::ToolContext &context) : m_context(context) {}

DialogChainTool::~DialogChainTool() = default;

void DialogChainTool::click()
{
    StepRunner steps;
    steps.step([this] { m_context.insertion().refreshHostCaption(); })
        .stepOrEnd([this] {
            // Any value but 1 skips the question. With 1 and the answer Cancel the sequence ends
            // here and no Help window appears.
            if (m_context.settings().CommonDialogReminder != 1)
                return Flow::Next;
            return m_context.ask(reminder, okCancelStyle) == MsgBoxAnswer::OK ? Flow::Next
                                                                              : Flow::End;
        })
        .step([this] { showHelpWindow(); });
    m_context.run(steps, shell::ToolboxButton::cmdDialog);
}

void DialogChainTool::showHelpWindow()
{
    if (!m_helpFrm) {
        m_helpFrm = std::make_unique<HelpFrm>(*this);
        // The filter lets eventFilter() see the close box; without it m_helpFrm would keep a
        // window that had merely been hidden.
        m_helpFrm->installEventFilter(this);
    }
    bringForward(m_helpFrm.get());
}

void DialogChainTool::showChooser()
{
    // No event filter goes on the chooser, so its close box hides it and the selection is still
    // there at the next show.
    if (!m_which)
        m_which = std::make_unique<Which>(*this);
    bringForward(m_which.get());
}

QWidget *DialogChainTool::builder(Builder builder) const
{
    return m_builders[static_cast<std::size_t>(builder)].get();
}

QWidget *DialogChainTool::ensureBuilder(Builder builder)
{
    // A reference to the array slot, so the assignment below fills m_builders itself. The enum
    // value is the index and must stay within 0 to 4.
    auto &window = m_builders[static_cast<std::size_t>(builder)];
    if (!window) {
        window = makeBuilderWindow(builder, *this);
        window->installEventFilter(this);
    }
    return window.get();
}

void DialogChainTool::chooserNext()
{
    StepRunner steps;
    steps
        .step([this] {
            if (const auto chosen = m_which->selected())
                bringForward(ensureBuilder(*chosen));
        })
        .step([this] { m_which->hide(); });
    m_context.run(steps, placeText(chooserWindow.name, "Command2"));
}

void DialogChainTool::chooserBack()
{
    StepRunner steps;
    steps.step([this] { showHelpWindow(); }).step([this] { m_which->hide(); });
    m_context.run(steps, placeText(chooserWindow.name, "Command1"));
}

void DialogChainTool::backToChooser(Builder builder)
{
    StepRunner steps;
    steps.step([this] { showChooser(); }).step([this, builder] {
        // This looks the window up without making one; null means it was closed in the meantime.
        // Hiding it keeps its entries.
        if (QWidget *window = this->builder(builder))
            window->hide();
    });
    m_context.run(steps, placeText(builderWindow(builder).name, "Command1"));
}

void DialogChainTool::helpBack()
{
    StepRunner steps;
    steps.step([this] { closeHelpWindow(); });
    m_context.run(steps, placeText(helpWindow.name, "cmdBack"));
}

void DialogChainTool::closeHelpWindow()
{
    discard(m_helpFrm);
}

void DialogChainTool::closeAllDialogWindows()
{
    discard(m_helpFrm);
    for (Builder builder :
         {Builder::Color, Builder::Open, Builder::Print, Builder::Font, Builder::Save})
        discard(m_builders[static_cast<std::size_t>(builder)]);
    if (m_which)
        m_which->hide();
}

void DialogChainTool::closeWindows()
{
    closeAllDialogWindows();
    discard(m_which);
}

void DialogChainTool::applyHelpSettings(host::CommonDialog &dialog)
{
    // The command was stored by Next and outlives the Help window, but file, key and context are
    // read from the window itself. Once that is closed, the command is all that is applied.
    if (!m_helpCommandChoice.name.isEmpty())
        dialog.setProperty(QStringLiteral("HelpCommand"), m_helpCommandChoice.value);
    if (!m_helpFrm)
        return;
    const HelpEntries entries = m_helpFrm->entries();
    if (!entries.file.isEmpty())
        dialog.setProperty(QStringLiteral("HelpFile"), entries.file);
    if (!entries.key.isEmpty())
        dialog.setProperty(QStringLiteral("HelpKey"), entries.key);
    if (!entries.context.isEmpty())
        dialog.setProperty(QStringLiteral("HelpContext"), entries.context);
}

void DialogChainTool::deliverDialogCode(Builder builder, const QString &lines)
{
    // The text is joined before the paste because events run during it, and a repaint of the Help
    // window empties m_pendingHelpLines.
    const QString code = m_pendingHelpLines + lines;
    const ClosingHold hold(*this);
    m_context.insertion().pasteIntoCodeWindow(code);
    // Used lines are dropped so that the next builder's code does not begin with them again.
    m_pendingHelpLines.clear();
    if (m_helpFrm)
        m_helpFrm->txtContext->clear();
    discard(m_builders[static_cast<std::size_t>(builder)]);
}

template <typename Window> void DialogChainTool::discard(std::unique_ptr<Window> &window)
{
    if (!window)
        return;
    // The window may be closed from inside one of its own handlers: it goes
    // out of sight now and is destroyed once the handler has returned.
    Window *closing = window.release();
    // The owner's pointer is already null here, so a show request from now on makes a new window,
    // and the filter no longer reports this one.
    closing->removeEventFilter(this);
    closing->hide();
    if (m_holds > 0)
        m_closed.emplace_back(closing);
    else
        shell::HandlerGuard::discard(closing);
}

void DialogChainTool::releaseHold()
{
    // Holds nest: with two alive the first release goes from 2 to 1 and returns, the second
    // reaches 0 and empties the list.
    if (--m_holds > 0)
        return;
    for (const QPointer<QWidget> &window : std::exchange(m_closed, {}))
        shell::HandlerGuard::discard(window);
}

bool DialogChainTool::eventFilter(QObject *watched, QEvent *event)
{
    // The close box of the Help window or a builder closes it as its own
    // Back or Finish would.
    if (event->type() == QEvent::Close) {
        if (m_helpFrm && watched == m_helpFrm.get())
            discard(m_helpFrm);
        // discard() nulls the slot but leaves the array as it is, so the loop can go on. The event
        // itself is passed on afterwards.
        for (auto &window : m_builders) {
            if (window && watched == window.get())
                discard(window);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zandle::generators::dialogs
