// Code editor: plain text clipboard with CR LF, and text and selection kept with the component.
#include "codeeditor.h"

#include "devhost/component.h"
#include "devhost/linebreaks.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

namespace devhost {

namespace {

// Paragraph and line separators of the document as LF.
QString withLf(QString text)
{
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

} // namespace

// Text and selection pass between editor and component through two pull and two push methods. Each
// sets m_syncing while it changes the other side, so the signals this raises return at once
// instead of echoing back.
CodeEditor::CodeEditor(Component &component, QWidget *parent)
    : QPlainTextEdit(parent), m_component(component)
{
    setObjectName(QStringLiteral("txtCode"));
    setAccessibleName(tr("Code of %1").arg(component.name()));
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Four spaces wide in the current font, so the font has to be set first.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    // Done before the signals are connected, so filling the editor does not push the text back
    // into the component.
    setPlainText(component.code());
    pullSelection();
    connect(document(), &QTextDocument::contentsChanged, this, &CodeEditor::pushText);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::pushSelection);
    connect(this, &QPlainTextEdit::selectionChanged, this, &CodeEditor::pushSelection);
    connect(&component, &Component::codeChanged, this, &CodeEditor::pullText);
    connect(&component, &Component::selectionChanged, this, &CodeEditor::pullSelection);
    connect(&component, &Component::nameChanged, this,
            [this] { setAccessibleName(tr("Code of %1").arg(m_component.name())); });
}

QString CodeEditor::lfText() const
{
    // The raw text keeps characters such as no-break spaces, which toPlainText() would turn into
    // plain spaces.
    return withLf(document()->toRawText());
}

void CodeEditor::pullText()
{
    if (m_syncing || m_component.code() == lfText())
        return;
    m_syncing = true;
    // Through the cursor, so that Undo takes back a change made from outside.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(m_component.code());
    m_syncing = false;
    pullSelection();
}

void CodeEditor::pushText()
{
    if (m_syncing)
        return;
    m_syncing = true;
    m_component.setCode(lfText());
    m_syncing = false;
    // setCode() has only clamped the old selection to the new text; this hands over where the
    // cursor stands after the edit.
    pushSelection();
}

void CodeEditor::pullSelection()
{
    if (m_syncing)
        return;
    const QTextCursor current = textCursor();
    const int start = m_component.selectionStart();
    const int end = start + m_component.selectionLength();
    // Compares the ends, not the direction, so a selection dragged backwards is left as the user
    // made it.
    if (current.selectionStart() == start && current.selectionEnd() == end)
        return;
    m_syncing = true;
    QTextCursor cursor(document());
    // Each line break is one character both here and in the code, so offsets need no conversion.
    // Start 3 and length 4 put the anchor at 3 and the cursor at 7.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    m_syncing = false;
}

void CodeEditor::pushSelection()
{
    if (m_syncing)
        return;
    const QTextCursor cursor = textCursor();
    m_syncing = true;
    m_component.setSelection(cursor.selectionStart(),
                             cursor.selectionEnd() - cursor.selectionStart());
    m_syncing = false;
}

QMimeData *CodeEditor::createMimeDataFromSelection() const
{
    auto *mime = new QMimeData;
    // A cursor's selected text has paragraph separators for line breaks, so they become LF first
    // and CR LF after that.
    mime->setText(text::toCrLf(withLf(textCursor().selectedText())));
    return mime;
}

bool CodeEditor::canInsertFromMimeData(const QMimeData *source) const
{
    // Only text is accepted; formatted content comes in as its plain text.
    return source->hasText();
}

void CodeEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    const QString text = text::toLf(withLf(source->text()));
    textCursor().insertText(text);
    ensureCursorVisible();
}

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would put a line separator inside a line; code has line breaks only.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        // Inserting LF starts a new paragraph, as plain Enter does. Returning here keeps the base
        // class from adding its line separator.
        textCursor().insertText(QStringLiteral("\n"));
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace devhost
