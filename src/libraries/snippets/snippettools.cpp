// Clip Code, the marking of snippets and Exit with the compaction.
#include "snippettools.h"

#include "delete_marks.h"
#include "snippet_store.h"
#include "libraries/browsers/listentries.h"
#include "core/ansi.h"
#include "core/profile.h"
#include "core/vberror.h"
#include "host/codeinsertion.h"
#include "shell/form2.h"
#include "shell/messagestyles.h"
#include "shell/settings.h"
#include "shell/toolcontext.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

namespace zandle::libraries {

namespace {

constexpr std::size_t readBufferSize = 255;

QString readMarks(const std::filesystem::path &settingsFile)
{
    return fromAnsi(profile::readString(settingsFile, shell::settingkey::Section,
                                        shell::settingkey::Delete, marks::missingValue,
                                        readBufferSize));
}

bool writeMarks(const std::filesystem::path &settingsFile, const QString &value)
{
    return profile::writeString(settingsFile, shell::settingkey::Section, shell::settingkey::Delete,
                                toAnsi(value))
        .ok;
}

bool hasNoMarks(const QString &value)
{
    return value.isEmpty() || value == QLatin1String(marks::missingValue);
}

} // namespace

void ClipCode::click()
{
    host::CodeInsertion &insertion = m_context.insertion();
    QString code;
    QString name;
    StepRunner steps;
    steps.step([this] { m_context.setBusyPointer(); })
        .stepOrEnd([&] {
            code = insertion.copyFromCodeWindow(insertion.keys().selectionCopy());
            if (!code.isEmpty())
                return Flow::Next;
            m_context.ui().setNormalPointer();
            m_context.ask(QStringLiteral("No code selected to clip"), shell::informationStyle);
            return Flow::End;
        })
        .step([&] {
            m_context.ui().setNormalPointer();
            name = m_context.askText(shell::zandleSays(),
                                     QStringLiteral("What do you want to call this snippet?"));
        })
        .stepOrEnd([&] {
            if (!name.isEmpty())
                return Flow::Next;
            // Cancelled: the selection in the code window is dropped.
            insertion.activateHostWindow();
            insertion.clearClipboard();
            insertion.sendKeys(insertion.keys().lineStart);
            return Flow::End;
        })
        .step([&] {
            SnippetStore store(snippetStoreFolder(m_context.programFolder()));
            const SnippetRecord record = SnippetRecord::make(name, code);
            const int number = store.append(record);
            if (QListWidget *list = m_context.toolbox().panelList(shell::Panel::Snippets))
                insertSorted(list, {record.SnippetName, number});
        })
        .step([&] { insertion.sendKeys(insertion.keys().textStart); });
    m_context.run(steps, shell::ToolboxButton::cmdCut);
}

void markForDeletion(shell::ToolContext &context, QListWidget *List1)
{
    const std::filesystem::path settingsFile = settingsFileOf(context.programFolder());
    QPointer<QListWidget> list(List1);
    int number = 0;
    QString value;
    StepRunner steps;
    steps
        .stepOrEnd([&] {
            const QList<QListWidgetItem *> selected =
                list ? list->selectedItems() : QList<QListWidgetItem *>();
            if (selected.isEmpty()) {
                context.ask(QStringLiteral("You must select an item before you attempt deletion. "
                                           "Please select an item and try again."),
                            shell::informationStyle);
                return Flow::End;
            }
            number = selected.first()->data(recordNumberRole).toInt();
            const QString prompt = QStringLiteral("You have selected the item * ") +
                                   selected.first()->text().trimmed() +
                                   QStringLiteral(" * for deletion. Do you want to mark "
                                                  "this item for deletion on exit from "
                                                  "The Zandle?");
            return context.ask(prompt, shell::questionStyle) == MsgBoxAnswer::Yes ? Flow::Next
                                                                                  : Flow::End;
        })
        .step([&] { context.setBusyPointer(); })
        .step([&] { value = readMarks(settingsFile); })
        .step([&] {
            if (!writeMarks(settingsFile, marks::add(value, number)))
                throw VbError(err::permissionDenied);
        })
        .step([&] {
            context.ui().setNormalPointer();
            context.ask(QStringLiteral("You have marked a code snippet for deletion.") +
                            QStringLiteral(" It will be deleted when you next exit The Zandle."),
                        shell::informationStyle);
        });
    context.run(steps, QStringLiteral(" ocurred in the List1_DblClick event"));
}

void SnippetExit::click()
{
    const std::filesystem::path settingsFile = settingsFileOf(m_context.programFolder());
    QString value;
    StepRunner steps;
    steps
        .stepOrEnd([&] {
            value = readMarks(settingsFile);
            if (!hasNoMarks(value))
                return Flow::Next;
            m_context.toolbox().closeToolbox();
            return Flow::End;
        })
        .step([this] { m_context.setBusyPointer(); })
        .step([&] {
            SnippetStore store(snippetStoreFolder(m_context.programFolder()));
            store.compact(marks::parse(value), [&] { return writeMarks(settingsFile, QString()); });
        })
        .step([this] {
            m_context.ui().setNormalPointer();
            // Only the toolbox closes; other windows of the add-in stay.
            if (QListWidget *list = m_context.toolbox().panelList(shell::Panel::Snippets))
                list->window()->close();
        });
    m_context.run(steps, shell::ToolboxButton::cmdExit);
}

void SnippetMarking::attach(shell::Form2 *toolbox)
{
    if (m_list)
        m_list->removeEventFilter(this);
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_list = toolbox->List1;
    m_viewport = toolbox->List1->viewport();
    m_list->installEventFilter(this);
    m_viewport->installEventFilter(this);
}

bool SnippetMarking::eventFilter(QObject *watched, QEvent *event)
{
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick && watched == m_viewport;
    const bool deleteKey = event->type() == QEvent::KeyPress && watched == m_list &&
                           static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete;
    if (!doubleClick && !deleteKey)
        return false;
    if (auto *list = qobject_cast<QListWidget *>(m_list.data()))
        markForDeletion(m_context, list);
    return true;
}

} // namespace zandle::libraries
