// The message box builder: the tool behind cmdMessage and its window's actions.
#pragma once

#include "msgboxfrm.h"

#include "shell/tooldispatch.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace zandle::shell {
class ToolContext;
}

namespace zandle::generators {

// What a preview shows: the message, the style value (with the help button
// when there is a help file), the title ("" for the program's own) and the
// help file at a context.
struct PreviewRequest
{
    QString prompt;
    int style = 0;
    QString title;
    QString helpFile;
    int helpContext = 0;
};

// Opens MsgBoxFrm (after refreshing HostCaption) and answers its buttons:
// Find fills the help file box from the file chooser, Show checks the help
// fields and previews the real message box, Finish checks them, generates
// the code and pastes it into the host's code window, or leaves it on the
// clipboard with a notice when the host window is not there. The checks,
// the style value and the text are msgbox_code.h's.
class MessageBoxTool : public shell::Tool
{
public:
    using Preview = std::function<void(const PreviewRequest &)>;

    explicit MessageBoxTool(shell::ToolContext &context);
    ~MessageBoxTool() override;

    void click() override;
    // Exit and the host's disconnection close the window; the next click
    // makes it anew.
    void closeWindows() override;

    // The window once it has been opened, else null.
    MsgBoxFrm *window() const { return m_window; }
    // Replaces the real message box of Show (tests).
    void setPreview(Preview preview) { m_preview = std::move(preview); }

    void find();
    void show();
    void finish();

private:
    void showWindow();
    bool refused(const QString &helpFile, const QString &helpContext);

    shell::ToolContext &m_context;
    QPointer<MsgBoxFrm> m_window;
    Preview m_preview;
};

} // namespace zandle::generators
