// The code window's Find and Replace dialog.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace devhost {

class CodeEditor;

// Finds a text in the code window in front, and in Replace mode replaces it
// once or everywhere. It stays open beside the code; what it found is
// selected there. What it looked for last is what Find Next looks for.
class FindDialog : public QDialog
{
    Q_OBJECT

public:
    FindDialog(std::function<CodeEditor *()> editor, QWidget *parent = nullptr);

    // Shows the dialog for finding only, or for replacing as well, with the
    // text to look for selected.
    void showFor(bool replacing, const QString &initial);
    bool hasSearch() const;
    // Finds the next match of the last search in the code window in front;
    // false, with a message in the dialog, when there is none.
    bool findNext();

    QLineEdit *txtFind;
    QLineEdit *txtReplace;
    QLabel *lblReplace;
    QCheckBox *chkMatchCase;
    QCheckBox *chkWholeWord;
    QPushButton *cmdFindNext;
    QPushButton *cmdReplace;
    QPushButton *cmdReplaceAll;
    QPushButton *cmdClose;
    QLabel *lblResult;

signals:
    // Something to tell the user outside the dialog (the status bar).
    void notice(const QString &text);

private:
    void replaceOne();
    void replaceEverywhere();
    void tell(const QString &text);

    std::function<CodeEditor *()> m_editor;
};

} // namespace devhost
