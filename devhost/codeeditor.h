// The code window's editor: a plain text editor kept in step with its component.
#pragma once

#include <QPlainTextEdit>

namespace devhost {

class Component;

// Edits the code of one module or form in a fixed-pitch font, without line
// wrapping. Its text and selection follow the component both ways, so the
// object model and the window always agree. The clipboard carries plain text
// with CR LF line ends: copying writes them, pasting turns CR LF (and lone CR
// or LF) into one line break and replaces the selection.
class CodeEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CodeEditor(Component &component, QWidget *parent = nullptr);

    Component &component() const { return m_component; }

    // The text with LF line ends, every character as typed.
    QString lfText() const;

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pullText();
    void pushText();
    void pullSelection();
    void pushSelection();

    Component &m_component;
    bool m_syncing = false;
};

} // namespace devhost
