// The common dialog chain behind cmdDialog: its start, its windows and the state they share.
#pragma once

#include "generators/dialogs/dialogchain.h"
#include "help_lines.h"
#include "shell/tooldispatch.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>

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

    shell::ToolContext &m_context;
    QString m_pendingHelpLines;
    HelpCommandChoice m_helpCommandChoice;
    std::unique_ptr<HelpFrm> m_helpFrm;
    std::unique_ptr<Which> m_which;
    std::array<std::unique_ptr<QWidget>, 5> m_builders;
};

} // namespace zandle::generators::dialogs
