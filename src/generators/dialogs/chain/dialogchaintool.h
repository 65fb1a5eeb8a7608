// The common dialog chain behind cmdDialog: its start, its windows and the state they share.
#pragma once

#include "generators/dialogs/dialogchain.h"
#include "help_lines.h"
#include "shell/tooldispatch.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QWidget;

namespace zandle::generators::dialogs {

class HelpFrm;
class Which;

// The tool behind cmdDialog and the chain of windows it starts: the Help
// window, the chooser and the five builders. It keeps PendingHelpLines and
// HelpCommandChoice for the connection and owns the windows. Hidden windows
// keep their entries; a closed window (by the chain or by its close box) is
// destroyed and made anew with its start values when next shown. The
// chooser is never closed. The builders' own fields and lines are theirs
// (makeBuilderWindow); what they share is here.
class DialogChainTool : public QObject, public shell::Tool, public DialogChain
{
public:
    explicit DialogChainTool(shell::ToolContext &context);
    ~DialogChainTool() override;

    // Start: refreshes HostCaption, asks the reminder when it is on, and
    // shows the Help window.
    void click() override;
    // Exit and the host's disconnection: every window of the chain closes,
    // the chooser too.
    void closeWindows() override;

    // DialogChain, for the builders.
    shell::ToolContext &context() override { return m_context; }
    void applyHelpSettings(host::CommonDialog &dialog) override;
    void deliverDialogCode(Builder builder, const QString &lines) override;
    void backToChooser(Builder builder) override;
    void closeAllDialogWindows() override;

    // For the Help window and the chooser.
    void setPendingHelpLines(const QString &lines) { m_pendingHelpLines = lines; }
    void setHelpCommandChoice(const HelpCommandChoice &choice) { m_helpCommandChoice = choice; }
    void helpWindowDrawn() { m_pendingHelpLines.clear(); }
    void showChooser();
    void helpBack();
    void closeHelpWindow();
    void chooserNext();
    void chooserBack();

    const QString &PendingHelpLines() const { return m_pendingHelpLines; }
    const HelpCommandChoice &helpCommandChoice() const { return m_helpCommandChoice; }

    // While a hold lives, windows that the chain closes are hidden at once
    // and destroyed only when the last hold ends. A paste lets events run
    // while it waits for the host; a Cancel clicked meanwhile must not
    // destroy the window whose Finish is still running.
    class ClosingHold
    {
    public:
        explicit ClosingHold(DialogChainTool &chain) : m_chain(chain) { ++m_chain.m_holds; }
        ~ClosingHold() { m_chain.releaseHold(); }
        ClosingHold(const ClosingHold &) = delete;
        ClosingHold &operator=(const ClosingHold &) = delete;

    private:
        DialogChainTool &m_chain;
    };

    // The windows while they exist (null otherwise), for the tests.
    HelpFrm *helpFrm() const { return m_helpFrm.get(); }
    Which *which() const { return m_which.get(); }
    QWidget *builder(Builder builder) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHelpWindow();
    QWidget *ensureBuilder(Builder builder);
    template <typename Window> void discard(std::unique_ptr<Window> &window);
    void releaseHold();

    shell::ToolContext &m_context;
    QString m_pendingHelpLines;
    HelpCommandChoice m_helpCommandChoice;
    std::unique_ptr<HelpFrm> m_helpFrm;
    std::unique_ptr<Which> m_which;
    std::array<std::unique_ptr<QWidget>, 5> m_builders;
    int m_holds = 0;
    std::vector<QPointer<QWidget>> m_closed; // closed while held
};

} // namespace zandle::generators::dialogs
