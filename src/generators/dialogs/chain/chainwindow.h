// What every window of the dialog chain does alike: its place, its tooltips and its right-click
// help.
#pragma once

#include "dialog_windows.h"

#include <QObject>

class QWidget;

namespace zandle::shell {
class Tips;
class ToolContext;
} // namespace zandle::shell

namespace zandle::generators::dialogs {

// Attached to one window of the chain. It sets the window's caption, fixed
// size and font and places it on the screen (its Load). While the setting
// DialogTips is 1 the window's tag texts show as tooltips; the setting is
// read each time the window is shown or becomes active, so a change made in
// the options window shows at the latest when the window comes back. A right
// button press on the window's background or on a control given to
// answerRightButton() opens the window's help topic; other buttons, and
// controls not given, do nothing of the kind.
class ChainWindow : public QObject
{
public:
    ChainWindow(QWidget *window, const DialogWindow &table, shell::ToolContext &context);

    shell::Tips &tips() { return *m_tips; }
    void answerRightButton(QWidget *control);

    // Centred across, centred or raised down the screen.
    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    const DialogWindow &m_table;
    shell::ToolContext &m_context;
    shell::Tips *m_tips;
};

// A frame (group box), button, option or text box with its object name and
// accessible name, placed in twips inside its parent.
template <typename Control>
Control *makeControl(const char *name, const QString &caption, QWidget *parent, double left,
                     double top, double width, double height);

} // namespace zandle::generators::dialogs
