// Find and Replace dialog: searches the code window in front.
#include "finddialog.h"

#include "devhost/codeeditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace devhost {

FindDialog::FindDialog(std::function<CodeEditor *()> editor, QWidget *parent)
    : QDialog(parent), m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("dlgFind"));
    setModal(false);

    auto *lblFind = new QLabel(tr("Fi&nd what:"), this);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    lblFind->setBuddy(txtFind);
    lblReplace = new QLabel(tr("Re&place with:"), this);
    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    lblReplace->setBuddy(txtReplace);
    chkMatchCase = new QCheckBox(tr("Match &case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkWholeWord = new QCheckBox(tr("Find &whole word only"), this);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);

    cmdFindNext = new QPushButton(tr("&Find Next"), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    cmdFindNext->setDefault(true);
    cmdReplace = new QPushButton(tr("&Replace"), this);
    cmdReplace->setObjectName(QStringLiteral("cmdReplace"));
    cmdReplaceAll = new QPushButton(tr("Replace &All"), this);
    cmdReplaceAll->setObjectName(QStringLiteral("cmdReplaceAll"));
    cmdClose = new QPushButton(tr("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto *fields = new QGridLayout;
    fields->addWidget(lblFind, 0, 0);
    fields->addWidget(txtFind, 0, 1);
    fields->addWidget(lblReplace, 1, 0);
    fields->addWidget(txtReplace, 1, 1);
    fields->addWidget(chkMatchCase, 2, 0, 1, 2);
    fields->addWidget(chkWholeWord, 3, 0, 1, 2);
    fields->addWidget(lblResult, 4, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdFindNext);
    buttons->addWidget(cmdReplace);
    buttons->addWidget(cmdReplaceAll);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    txtFind->setMinimumWidth(fontMetrics().averageCharWidth() * 32);

    connect(cmdFindNext, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(cmdReplace, &QPushButton::clicked, this, &FindDialog::replaceOne);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &FindDialog::replaceEverywhere);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(txtFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        lblResult->clear();
        const bool any = !text.isEmpty();
        cmdFindNext->setEnabled(any);
        cmdReplace->setEnabled(any);
        cmdReplaceAll->setEnabled(any);
    });
    cmdFindNext->setEnabled(false);
    cmdReplace->setEnabled(false);
    cmdReplaceAll->setEnabled(false);
}

void FindDialog::showFor(bool replacing, const QString &initial)
{
    setWindowTitle(replacing ? tr("Replace") : tr("Find"));
    lblReplace->setVisible(replacing);
    txtReplace->setVisible(replacing);
    cmdReplace->setVisible(replacing);
    cmdReplaceAll->setVisible(replacing);
    if (!initial.isEmpty() && !initial.contains(u'\n'))
        txtFind->setText(initial);
    lblResult->clear();
    adjustSize();
    show();
    raise();
    activateWindow();
    txtFind->setFocus();
    txtFind->selectAll();
}

bool FindDialog::hasSearch() const
{
    return !txtFind->text().isEmpty();
}

void FindDialog::tell(const QString &text)
{
    lblResult->setText(text);
    emit notice(text);
}

bool FindDialog::findNext()
{
    CodeEditor *editor = m_editor();
    if (!editor || !hasSearch())
        return false;
    lblResult->clear();
    if (editor->find(txtFind->text(), chkMatchCase->isChecked(), chkWholeWord->isChecked()))
        return true;
    tell(tr("\"%1\" was not found.").arg(txtFind->text()));
    return false;
}

void FindDialog::replaceOne()
{
    CodeEditor *editor = m_editor();
    if (!editor || !hasSearch())
        return;
    lblResult->clear();
    if (!editor->replaceAndFind(txtFind->text(), txtReplace->text(), chkMatchCase->isChecked(),
                                chkWholeWord->isChecked()))
        tell(tr("\"%1\" was not found.").arg(txtFind->text()));
}

void FindDialog::replaceEverywhere()
{
    CodeEditor *editor = m_editor();
    if (!editor || !hasSearch())
        return;
    const int count = editor->replaceAll(txtFind->text(), txtReplace->text(),
                                         chkMatchCase->isChecked(), chkWholeWord->isChecked());
    tell(count == 0   ? tr("\"%1\" was not found.").arg(txtFind->text())
         : count == 1 ? tr("1 replacement made.")
                      : tr("%1 replacements made.").arg(count));
}

} // namespace devhost
