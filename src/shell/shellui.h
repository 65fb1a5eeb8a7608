// The windows that tools show, as the add-in shows them.
#pragma once

#include "toolcontext.h"

namespace zandle::shell {

class StartUp;

// ToolUi with the real windows: the platform's message box, the notice
// window ErrMsg, the error report, the help file through the start-up's
// helpRequested, the text input window Form6 and the program-wide pointer.
class ShellUi : public ToolUi
{
public:
    explicit ShellUi(StartUp &startUp) : m_startUp(startUp) {}

    MsgBoxAnswer messageBox(const QString &prompt, int style, const QString &title) override;
    void showNotice(const QString &text) override;
    ReportAnswer reportError(const VbError &error, const QString &placeText) override;
    void showHelpTopic(int topic) override;
    QString askText(const QString &caption, const QString &question) override;
    void setBusyPointer() override;
    void setNormalPointer() override;

private:
    StartUp &m_startUp;
};

} // namespace zandle::shell
