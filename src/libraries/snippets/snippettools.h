// The snippet store's tools: Clip Code (cmdCut), marking a snippet for deletion (List1) and Exit
// (cmdExit) with the compaction.
#pragma once

#include "shell/tooldispatch.h"

#include <QObject>
#include <QPointer>

class QListWidget;

namespace zandle::shell {
class Form2;
class ToolContext;
} // namespace zandle::shell

namespace zandle::libraries {

// cmdCut: copies the host's selection, asks for a name, appends the snippet
// to code.dat and lists it in List1 at its sorted place, then puts the
// host's caret at the top of its code.
class ClipCode : public shell::Tool
{
public:
    explicit ClipCode(shell::ToolContext &context) : m_context(context) {}
    void click() override;

private:
    shell::ToolContext &m_context;
};

// cmdExit: without marks it closes every window of the add-in; with marks it
// compacts code.dat and closes the toolbox.
class SnippetExit : public shell::Tool
{
public:
    explicit SnippetExit(shell::ToolContext &context) : m_context(context) {}
    void click() override;

private:
    shell::ToolContext &m_context;
};

// The DblClick of List1 (and the Delete key on it): asks, then adds the
// selected snippet's record number to the Delete value of ZANDLE.INI.
// code.dat is not touched; the entry stays listed until Exit.
void markForDeletion(shell::ToolContext &context, QListWidget *List1);

// Takes the double-clicks and the Delete key of a toolbox window's List1.
class SnippetMarking : public QObject
{
    Q_OBJECT

public:
    explicit SnippetMarking(shell::ToolContext &context, QObject *parent = nullptr)
        : QObject(parent), m_context(context)
    {
    }

    void attach(shell::Form2 *toolbox);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    shell::ToolContext &m_context;
    // The list as an object: events come while it is being destroyed.
    QPointer<QObject> m_list;
    QPointer<QObject> m_viewport;
};

} // namespace zandle::libraries
