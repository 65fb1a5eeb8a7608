// The code window's editor: a code-editing component that holds its component's code.
#pragma once

#include "devhost/component.h"

#include <Qsci/qsciscintilla.h>

namespace devhost {

// Edits the code of one module or form: the host language's colours
// (keywords, strings, comments, numbers and operators, on the palette's
// light or dark ground), line numbers, the current line marked, a
// fixed-pitch font, no wrapping, Enter keeping the previous line's indent and
// Tab inserting blanks to the next multiple of 4. While it is open it holds
// the component's code and selection, so that the object model and the
// window read the one text. The clipboard carries plain text with CR LF line
// ends: copying writes them, pasting turns CR LF (and lone CR or LF) into one
// line break and replaces the selection; one paste is one step of Undo.
class CodeEditor : public QsciScintilla, public CodeStore
{
    Q_OBJECT

public:
    // The styles of the host language's text, as the component numbers them.
    enum Style
    {
        Default = 0,
        Comment = 1,
        Number = 2,
        Keyword = 3,
        String = 4,
        Preprocessor = 5,
        Operator = 6,
        Identifier = 7,
        Date = 8,
        StringEol = 9,
    };

    explicit CodeEditor(Component &component, QWidget *parent = nullptr);
    ~CodeEditor() override;

    Component &component() const { return m_component; }

    // The text with LF line ends, every character as typed.
    QString lfText() const { return code(); }
    QString toPlainText() const { return code(); }
    // The selected text with LF line ends.
    QString selectedLfText() const;

    // The style of the character at a position of the LF text, and the
    // colour a style draws its text with.
    int styleAt(qsizetype position) const;
    QColor styleColor(int style) const;
    QColor styleBackground(int style) const;
    bool isDarkPalette() const;

    // The line of the caret (from 1) and the lines of the text.
    int caretLine() const;
    int lineCount() const { return lines(); }
    // Puts the caret at the start of the line (from 1) and brings it into view.
    void goToLine(int line);

    // A search from the caret forwards, wrapping round at the end; the match
    // is selected. False when the text does not hold it.
    bool find(const QString &what, bool matchCase, bool wholeWord);
    // Replaces the selection when it is a match, then finds the next one.
    bool replaceAndFind(const QString &what, const QString &with, bool matchCase, bool wholeWord);
    // Replaces every match as one step of Undo; how many there were.
    int replaceAll(const QString &what, const QString &with, bool matchCase, bool wholeWord);

    // Read as the plain text editor of the code windows was read, so that
    // the object model's checks of the code pane read it unchanged.
    class Cursor
    {
    public:
        QString selectedText() const { return m_text; }
        int selectionStart() const { return m_start; }
        int selectionEnd() const { return m_end; }
        bool hasSelection() const { return m_end > m_start; }

    private:
        friend class CodeEditor;
        QString m_text;
        int m_start = 0;
        int m_end = 0;
    };
    Cursor textCursor() const;
    class Document
    {
    public:
        // The characters of the text with the one after its end, as a text document counts them.
        int characterCount() const { return static_cast<int>(m_editor->codeSize()) + 1; }
        QString toPlainText() const { return m_editor->code(); }

    private:
        friend class CodeEditor;
        explicit Document(const CodeEditor *editor) : m_editor(editor) {}
        const CodeEditor *m_editor;
    };
    const Document *document() const { return &m_document; }

    // CodeStore
    QString code() const override;
    void replaceCode(const QString &lfText) override;
    qsizetype codeSize() const override;
    int codeSelectionStart() const override;
    int codeSelectionLength() const override;
    void selectCode(int start, int length) override;
    qsizetype crLfOffset(qsizetype position) const override;
    qsizetype lfPosition(qsizetype crLfOffset) const override;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
    QMimeData *toMimeData(const QByteArray &text, bool rectangular) const override;
    void changeEvent(QEvent *event) override;

private:
    void applyStyles();
    void fitLineNumbers();
    // Between positions of the component's text (UTF-16) and of the editor's (UTF-8 bytes).
    qsizetype unitsAt(long byte) const;
    long byteAt(qsizetype units) const;
    QString textBetween(long from, long to) const;
    bool search(const QByteArray &what, int flags, long from, long to);

    Component &m_component;
    Document m_document{this};
    int m_numberDigits = 0;
    bool m_loading = false;
};

} // namespace devhost
