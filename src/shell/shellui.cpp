// The real windows behind the tools' context.
#include "shellui.h"

#include "errorreport.h"
#include "form6.h"
#include "platform/msgbox.h"
#include "startup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zandle::shell {

// Carries out the tools' requests for windows by forwarding them to the platform, to the shell's
// free functions or to StartUp. Only askText() does work of its own, preparing the shared input
// window and waiting for its answer.
MsgBoxAnswer ShellUi::messageBox(const QString &prompt, int style, const QString &title)
{
    return platform::messageBox(prompt, style, title);
}

void ShellUi::showNotice(const QString &text)
{
    // The shell:: qualifier is needed: a plain showNotice would name this method again and recurse
    // without end.
    shell::showNotice(text);
}

ReportAnswer ShellUi::reportError(const VbError &error, const QString &placeText)
{
    return shell::reportError(error, placeText);
}

void ShellUi::showHelpTopic(int topic)
{
    m_startUp.showHelpTopic(topic);
}

QString ShellUi::askText(const QString &caption, const QString &question)
{
    Form6 *input = m_startUp.textInput();
    if (!input)
        return m_startUp.inputResult();
    // The same window serves each question, so whatever the last one left in it is reset before
    // exec() blocks.
    input->setWindowTitle(caption);
    input->Label1->setText(question);
    input->Text1->clear();
    input->Text1->show();
    input->Text2->hide();
    input->exec();
    return m_startUp.inputResult();
}

void ShellUi::setBusyPointer()
{
    shell::setBusyPointer();
}

void ShellUi::setNormalPointer()
{
    shell::setNormalPointer();
}

} // namespace zandle::shell
