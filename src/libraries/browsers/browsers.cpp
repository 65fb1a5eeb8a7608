// The list browsers and Insert.
#include "browsers.h"

#include "listentries.h"
#include "snippetlist.h"
#include "core/vberror.h"
#include "core/writablefolder.h"
#include "host/codeinsertion.h"
#include "platform/beep.h"
#include "shell/form2.h"
#include "shell/form5.h"
#include "shell/messagestyles.h"
#include "shell/toolcontext.h"
#include "libraries/snippets/snippet_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

namespace zandle::libraries {

namespace {

// The three functions hold the bare list pointer, so the result must not outlive the widget.
// searchAsTyped builds it afresh for each change of the text.
ListSearch::List searchable(QListWidget *list)
{
    return {[list] { return list->count(); }, [list](int i) { return list->item(i)->text(); },
            [list](int i) {
                list->setCurrentRow(i);
                list->scrollToItem(list->item(i));
            }};
}

} // namespace

// The panel is a template argument, so one click body serves every browser button without storing
// which panel it belongs to.
template <shell::Panel panel>
BrowserButton<panel>::BrowserButton(shell::ToolContext &context) : m_context(context)
{
}

template <shell::Panel panel> void BrowserButton<panel>::click()
{
    m_context.toolbox().openOrClosePanel(panel);
}

// The member definitions are visible only in this file, so each panel that has a button needs its
// instantiation here; without it the button's users would not link.
template class BrowserButton<shell::Panel::Snippets>;
template class BrowserButton<shell::Panel::ApiList>;
template class BrowserButton<shell::Panel::Constants>;
template class BrowserButton<shell::Panel::Types>;

// Decides where a panel's entries come from: a kind means a reference file, nullopt means the
// shared snippet store. Both fill and InsertTool::click branch on it, so a new reference panel
// needs its case here.
std::optional<ReferenceKind> referenceOf(shell::Panel panel)
{
    switch (panel) {
    case shell::Panel::ApiList:
        return ReferenceKind::Declarations;
    case shell::Panel::Constants:
        return ReferenceKind::Constants;
    case shell::Panel::Types:
        return ReferenceKind::Structures;
    case shell::Panel::Snippets:
    case shell::Panel::Inspector:
        break;
    }
    return std::nullopt;
}

// An empty beep falls back to the platform's, so the search is always given a callable one.
Browsers::Browsers(shell::ToolContext &context, LoadingNotice loadingNotice, Beep beep,
                   QObject *parent)
    : QObject(parent), m_context(context), m_loadingNotice(std::move(loadingNotice)),
      m_search(beep ? std::move(beep) : Beep(platform::beep))
{
}

// Needs a toolbox whose Text1 exists already. Attaching the same toolbox twice would connect both
// signals again and run each handler twice.
void Browsers::attach(shell::Form2 *toolbox)
{
    m_toolbox = toolbox;
    connect(toolbox, &shell::Form2::listNeedsFilling, this, &Browsers::fill);
    connect(toolbox->Text1, &QLineEdit::textChanged, this, &Browsers::searchAsTyped);
}

// Reads everything before it touches the list, so a failed read leaves the rows as they were. The
// failure text is kept until the loading notice is down.
void Browsers::fill(shell::Panel panel, QListWidget *list)
{
    // Events are processed while the notice is up and may destroy the form; the QPointer then
    // turns null, and the second test below skips it. Without a loadingNotice function there is
    // simply no notice.
    QPointer<shell::Form5> notice = m_loadingNotice ? m_loadingNotice() : nullptr;
    if (notice) {
        notice->centre();
        notice->show();
        // Lets the notice paint itself before the reading below occupies this thread.
        QCoreApplication::processEvents();
    }
    std::vector<ListEntry> entries;
    std::optional<SharedStore::Listing> snippets;
    QString failure;
    if (const auto kind = referenceOf(panel)) {
        try {
            const ReferenceFile file(toPath(m_context.programFolder()), *kind);
            for (ReferenceEntry &entry : file.listNames())
                entries.push_back({std::move(entry.name), entry.recordNumber});
        } catch (const ReferenceError &error) {
            failure = QString::fromStdString(error.what());
        }
    } else {
        const SharedStore store = sharedStoreOf(m_context.programFolder());
        try {
            snippets = store.list();
        } catch (const VbError &error) {
            failure = QStringLiteral("The snippet store %1 could not be read: %2.")
                          .arg(QString::fromStdString(store.store().file().string()),
                               QString::fromStdString(error.description()));
        }
    }
    if (list && failure.isEmpty()) {
        // An engaged listing marks the snippet panel even when it holds no snippets, so an empty
        // store still goes through fillSnippets.
        if (snippets)
            fillSnippets(list, *snippets);
        else
            fillSorted(list, std::move(entries));
        // A freshly filled list starts with its first row current; an empty one has no row to
        // choose.
        if (list->count() > 0)
            list->setCurrentRow(0);
    }
    if (notice) {
        notice->hide();
        QCoreApplication::processEvents();
    }
    if (!failure.isEmpty())
        m_context.notice(failure);
}

void Browsers::searchAsTyped(const QString &typed)
{
    if (!m_toolbox)
        return;
    std::vector<ListSearch::List> lists;
    for (QListWidget *list :
         {m_toolbox->List1, m_toolbox->List2, m_toolbox->List3, m_toolbox->List4}) {
        // isHidden asks about the list itself, not its parents, unlike a test of isVisible.
        if (!list->isHidden())
            lists.push_back(searchable(list));
    }
    // The pointers are taken only once lists is complete. Taken inside the loop above, they would
    // dangle as soon as push_back moved the elements to a larger block.
    std::vector<const ListSearch::List *> visible;
    for (const ListSearch::List &list : lists)
        visible.push_back(&list);
    m_search.searchAll(typed, visible);
}

void InsertTool::click()
{
    // The lists in the order they are examined.
    constexpr shell::Panel order[] = {shell::Panel::ApiList, shell::Panel::Snippets,
                                      shell::Panel::Constants, shell::Panel::Types};
    host::CodeInsertion &insertion = m_context.insertion();
    QString text;
    bool fetched = false;
    // The steps refer to text and fetched by reference, so they must be done with before click
    // returns. The text is fetched ahead of the clipboard steps, so a failed fetch leaves the
    // clipboard's content alone.
    StepRunner steps;
    steps.step([this] { m_context.setBusyPointer(); })
        .stepOrEnd([&] {
            for (shell::Panel panel : order) {
                QListWidget *list = m_context.toolbox().panelList(panel);
                // A missing or disabled list is passed over without a message; only an enabled one
                // must have a selection.
                if (!list || !list->isEnabled())
                    continue;
                const int number = selectedRecordNumber(list);
                // Zero stands for no selection, so no listed record may carry that number.
                if (number == 0) {
                    // The pointer goes back to normal before the message appears, since the step
                    // that otherwise restores it comes after this one. The same holds for the
                    // other early ends below.
                    m_context.ui().setNormalPointer();
                    // Three cases: an empty snippet list advises clipping code first, another
                    // empty list says there is nothing to insert, and a list with rows but no
                    // selection asks for one.
                    m_context.ask(list->count() == 0 && panel == shell::Panel::Snippets
                                      ? QStringLiteral("There are no code snippets to insert. "
                                                       "Clip some code first.")
                                  : list->count() == 0
                                      ? QStringLiteral("The list is empty: there is nothing to "
                                                       "insert.")
                                      : QStringLiteral("You must select an item before you insert "
                                                       "it. Please select an item and try again."),
                                  shell::informationStyle);
                    return Flow::End;
                }
                if (const auto kind = referenceOf(panel)) {
                    try {
                        // The file is opened anew for each insertion; nothing is kept from the
                        // time the list was filled.
                        text = ReferenceFile(toPath(m_context.programFolder()), *kind)
                                   .entryText(number);
                    } catch (const ReferenceError &error) {
                        m_context.ui().setNormalPointer();
                        m_context.notice(QString::fromStdString(error.what()));
                        return Flow::End;
                    }
                } else {
                    // The number is the list's: the record under it must
                    // still be the snippet that was listed.
                    SharedStore store = sharedStoreOf(m_context.programFolder());
                    // first() needs a non-empty selection, which is why the test for number 0 has
                    // to come earlier.
                    const SnippetEntry chosen = snippetEntryOf(list->selectedItems().first());
                    const std::optional<SnippetRecord> record = store.fetch(chosen);
                    if (!record) {
                        m_context.ui().setNormalPointer();
                        m_context.ask(movedSnippetMessage(chosen.name,
                                                          QStringLiteral("nothing was inserted")),
                                      shell::informationStyle);
                        // The list no longer matches the store, so it is brought up to date after
                        // the message. The user then chooses again; no other snippet is inserted
                        // in place of the lost one.
                        relist(list, store, chosen);
                        return Flow::End;
                    }
                    text = record->code();
                }
                fetched = true;
            }
            // With no enabled list, nothing was fetched and no message was shown; the run ends
            // before the clipboard is cleared.
            return fetched ? Flow::Next : Flow::End;
        })
        .step([&] { insertion.clearClipboard(); })
        .step([&] { insertion.putOnClipboard(trimBlanks(text).toString()); })
        .step([this] { m_context.ui().setNormalPointer(); })
        .step([this] {
            m_context.notice(QStringLiteral(
                "Code has been copied to the clipboard - you may access it from there."));
        });
    m_context.run(steps, shell::ToolboxButton::cmdPaste);
}

} // namespace zandle::libraries
