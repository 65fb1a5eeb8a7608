// The four list browsers of the toolbox and Insert: the panel buttons, the filling of the lists,
// the search as the programmer types and the insertion of the selected entry.
#pragma once

#include "list_search.h"
#include "libraries/references/reference_file.h"
#include "shell/panelflags.h"
#include "shell/tooldispatch.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QListWidget;

namespace zandle::shell {
class Form2;
class Form5;
class ToolContext;
} // namespace zandle::shell

namespace zandle::libraries {

// cmdCode, cmdDeclares, cmdOntop and cmdTips: each opens or closes its list
// by the toolbox's panel protocol. Filling the list is Browsers' part.
template <shell::Panel panel> class BrowserButton : public shell::Tool
{
public:
    explicit BrowserButton(shell::ToolContext &context);
    void click() override;

private:
    shell::ToolContext &m_context;
};

using SnippetBrowser = BrowserButton<shell::Panel::Snippets>;
using DeclarationBrowser = BrowserButton<shell::Panel::ApiList>;
using ConstantBrowser = BrowserButton<shell::Panel::Constants>;
using StructureBrowser = BrowserButton<shell::Panel::Types>;

// The reference file behind a list panel (none for the snippets).
std::optional<ReferenceKind> referenceOf(shell::Panel panel);

// What the lists of a toolbox window do: a list about to open empty is
// filled from its file under the loading notice (the snippets from
// code.dat, the reference lists from their file, expanded once), sorted in
// the search's order with its first entry selected; a file that cannot
// serve gives one notice naming it and the list stays empty. A change of
// the search box searches the visible list. The search bounds are shared
// by all lists and kept for the life of the program.
class Browsers : public QObject
{
    Q_OBJECT

public:
    using LoadingNotice = std::function<shell::Form5 *()>;
    using Beep = std::function<void()>;

    Browsers(shell::ToolContext &context, LoadingNotice loadingNotice, Beep beep = {},
             QObject *parent = nullptr);

    // Takes over the lists and the search box of a new toolbox window.
    void attach(shell::Form2 *toolbox);

    void fill(shell::Panel panel, QListWidget *list);
    // The Change of Text1.
    void searchAsTyped(const QString &typed);

    ListSearch &search() { return m_search; }

private:
    shell::ToolContext &m_context;
    LoadingNotice m_loadingNotice;
    ListSearch m_search;
    QPointer<shell::Form2> m_toolbox;
};

// cmdPaste: the selected entry's text of the enabled list, without the
// blanks around it, goes onto the clipboard, and a notice says so. The code
// window is not touched. With nothing selected (an empty list) a message
// says so instead.
class InsertTool : public shell::Tool
{
public:
    explicit InsertTool(shell::ToolContext &context) : m_context(context) {}
    void click() override;

private:
    shell::ToolContext &m_context;
};

} // namespace zandle::libraries
