// Clip Code, the marking of snippets and Exit with the compaction.
#include "snippettools.h"

#include "snippet_store.h"
#include "shared_store.h"
#include "libraries/browsers/listentries.h"
#include "libraries/browsers/snippetlist.h"
#include "host/codeinsertion.h"
#include "shell/form2.h"
#include "shell/messagestyles.h"
#include "shell/toolcontext.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

#include <optional>

namespace zandle::libraries {

namespace {

// Snippets this add-in marked whose numbers named other records at Exit.
QString sparedMessage(const std::vector<SnippetEntry> &spared)
{
    QStringList names;
    // Stored names are padded to 60 characters, so the blanks are trimmed for the message.
    for (const SnippetEntry &entry : spared)
        names.push_back(QStringLiteral("* ") + entry.name.trimmed() + QStringLiteral(" *"));
    if (spared.size() == 1)
        return QStringLiteral("The snippet ") + names.first() +
               QStringLiteral(" that you marked for deletion has been moved or changed by another "
                              "program, so it was not deleted. Mark it again if you still want "
                              "it deleted.");
    return QStringLiteral("The snippets ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(" that you marked for deletion have been moved or changed by another "
                          "program, so they were not deleted. Mark them again if you still want "
                          "them deleted.");
}

} // namespace

// Queues the clipping as steps that run inside m_context.run at the end. The lambdas share code,
// name and clipped by reference, so the run must be over before this method returns. Flow::End
// leaves out the steps that follow, which is how an empty selection or an empty name stops before
// anything is stored.
void ClipCode::click()
{
    host::CodeInsertion &insertion = m_context.insertion();
    QString code;
    QString name;
    SharedStore::Clipped clipped;
    StepRunner steps;
    steps.step([this] { m_context.setBusyPointer(); })
        .stepOrEnd([&] {
            code = insertion.copyFromCodeWindow(insertion.keys().selectionCopy());
            if (!code.isEmpty())
                return Flow::Next;
            // The busy pointer from the first step is taken back before the message box waits for
            // an answer.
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
            // make cuts the name to 60 bytes and the code to 2048. The entry in clipped comes from
            // this cut record, so its fingerprint matches what a later read of the file gives.
            clipped =
                sharedStoreOf(m_context.programFolder()).clip(SnippetRecord::make(name, code));
        })
        .step([&] {
            // A step of its own: a retry after a failure here does not
            // store the snippet twice.
            QListWidget *list = m_context.toolbox().panelList(shell::Panel::Snippets);
            // Without a list the snippet is stored all the same; only the display is left out.
            // Below, the first row's stamp stands for the whole list, which holds because a row is
            // inserted only into an empty list or one whose first row has the same stamp.
            if (!list)
                return;
            // A list read before another program compacted the store has
            // numbers of the old numbering: it is read again whole.
            if (list->count() > 0 && stampOf(list->item(0)) != clipped.stamp)
                relist(list, sharedStoreOf(m_context.programFolder()), clipped.entry);
            else
                insertSorted(list, {clipped.entry.name, clipped.entry.recordNumber,
                                    clipped.entry.fingerprint, clipped.stamp});
        })
        .step([&] { insertion.sendKeys(insertion.keys().textStart); });
    m_context.run(steps, shell::ToolboxButton::cmdCut);
}

void markForDeletion(shell::ToolContext &context, QListWidget *List1)
{
    // The list may be destroyed while a message box is open, so each later step tests this pointer
    // before using it.
    QPointer<QListWidget> list(List1);
    SnippetEntry chosen;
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
            // Copied before the question is asked, so the answer applies to the snippet named in
            // the prompt even if the list or its selection changes meanwhile.
            chosen = snippetEntryOf(selected.first());
            const QString prompt = QStringLiteral("You have selected the item * ") +
                                   selected.first()->text().trimmed() +
                                   QStringLiteral(" * for deletion. Do you want to mark "
                                                  "this item for deletion on exit from "
                                                  "The Zandle?");
            return context.ask(prompt, shell::questionStyle) == MsgBoxAnswer::Yes ? Flow::Next
                                                                                  : Flow::End;
        })
        .step([&] { context.setBusyPointer(); })
        .stepOrEnd([&] {
            SharedStore store = sharedStoreOf(context.programFolder());
            // The store checks the record again under its lock, since another program may have
            // compacted while the question was open. An empty result means that nothing was
            // written.
            if (const std::optional<QString> stamp = store.mark(chosen)) {
                // The stamp is kept with the mark because compactMarked needs it at Exit to tell
                // whether the number still belongs to the same numbering.
                if (list)
                    rememberMark(list, chosen, *stamp);
                return Flow::Next;
            }
            context.ui().setNormalPointer();
            context.ask(
                movedSnippetMessage(chosen.name, QStringLiteral("it was not marked for deletion")),
                shell::informationStyle);
            // The list has proved out of date, so it is read again; otherwise its other rows could
            // fail in the same way.
            if (list)
                relist(list, store, chosen);
            return Flow::End;
        })
        .step([&] {
            context.ui().setNormalPointer();
            context.ask(QStringLiteral("You have marked a code snippet for deletion.") +
                            QStringLiteral(" It will be deleted when you next exit The Zandle."),
                        shell::informationStyle);
        });
    context.run(steps, QStringLiteral(" ocurred in the List1_DblClick event"));
}

// Closes at once when no marks are waiting, and otherwise compacts the store first. The check and
// the compaction are separate steps that share the store object, held in an optional because it is
// built inside the first step.
void SnippetExit::click()
{
    std::optional<SharedStore> store;
    std::vector<SnippetEntry> spared;
    StepRunner steps;
    steps
        .stepOrEnd([&] {
            store.emplace(sharedStoreOf(m_context.programFolder()));
            // This reading takes no lock and only decides whether to go on; compactMarked reads
            // the value again under the lock and acts on that.
            if (!SharedStore::noMarks(store->marks()))
                return Flow::Next;
            m_context.toolbox().closeToolbox();
            return Flow::End;
        })
        .step([this] { m_context.setBusyPointer(); })
        .step([&] {
            std::vector<SharedStore::OwnMark> ours;
            // Without a list there are no marks of our own to check, but the compaction still runs
            // on the numbers in the Delete value.
            if (QListWidget *list = m_context.toolbox().panelList(shell::Panel::Snippets)) {
                for (int i = 0; i < list->count(); ++i) {
                    const QListWidgetItem *item = list->item(i);
                    // Only rows marked here carry this role, and its value is the stamp of the
                    // marking. Marks in the Delete value that match no such row are taken by
                    // number alone.
                    if (item->data(markedRole).isValid())
                        ours.push_back({snippetEntryOf(item), item->data(markedRole).toString()});
                }
            }
            spared = store->compactMarked(ours).spared;
        })
        .step([&] {
            m_context.ui().setNormalPointer();
            // Told after the compaction, when it is settled which snippets were kept, and before
            // the toolbox closes.
            if (!spared.empty())
                m_context.ask(sparedMessage(spared), shell::informationStyle);
            // Only the toolbox closes; other windows of the add-in stay.
            if (QListWidget *list = m_context.toolbox().panelList(shell::Panel::Snippets))
                list->window()->close();
        });
    m_context.run(steps, shell::ToolboxButton::cmdExit);
}

// Moves the filter to the given toolbox's list. The old list and viewport are released first, so
// that a toolbox still alive after the change no longer starts a marking.
void SnippetMarking::attach(shell::Form2 *toolbox)
{
    if (m_list)
        m_list->removeEventFilter(this);
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_list = toolbox->List1;
    // Both objects are watched because a list widget gets its mouse events through the viewport
    // and its key events itself.
    m_viewport = toolbox->List1->viewport();
    m_list->installEventFilter(this);
    m_viewport->installEventFilter(this);
}

bool SnippetMarking::eventFilter(QObject *watched, QEvent *event)
{
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick && watched == m_viewport;
    // The type is tested first, so the cast to QKeyEvent is reached only for a key press.
    const bool deleteKey = event->type() == QEvent::KeyPress && watched == m_list &&
                           static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete;
    if (!doubleClick && !deleteKey)
        return false;
    if (auto *list = qobject_cast<QListWidget *>(m_list.data()))
        markForDeletion(m_context, list);
    // The event ends here, so the list does not also react to the double click or the Delete key.
    return true;
}

} // namespace zandle::libraries
