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

#include <utility>

namespace devhost {

namespace {

// A control of the dialog with its object name, by which tests find it.
template <typename Control, typename... Args> Control *named(const char *name, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)...);
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

FindDialog::FindDialog(std::function<CodeEditor *()> editor, QWidget *parent)
    : QDialog(parent), m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("dlgFind"));
    setModal(false);

    auto *lblFind = new QLabel(tr("Fi&nd what:"), this);
    txtFind = named<QLineEdit>("txtFind", this);
    lblFind->setBuddy(txtFind);
    lblReplace = new QLabel(tr("Re&place with:"), this);
    txtReplace = named<QLineEdit>("txtReplace", this);
    lblReplace->setBuddy(txtReplace);
    chkMatchCase = named<QCheckBox>("chkMatchCase", tr("Match &case"), this);
    chkWholeWord = named<QCheckBox>("chkWholeWord", tr("Find &whole word only"), this);
    lblResult = named<QLabel>("lblResult", this);
    lblResult->setWordWrap(true);

    cmdFindNext = named<QPushButton>("cmdFindNext", tr("&Find Next"), this);
    cmdFindNext->setDefault(true);
    cmdReplace = named<QPushButton>("cmdReplace", tr("&Replace"), this);
    cmdReplaceAll = named<QPushButton>("cmdReplaceAll", tr("Replace &All"), this);
    cmdClose = named<QPushButton>("cmdClose", tr("Close"), this);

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
    // Nothing to look for, nothing to do.
    const auto enableButtons = [this](const QString &text) {
        for (QPushButton *button : {cmdFindNext, cmdReplace, cmdReplaceAll})
            button->setEnabled(!text.isEmpty());
    };
    connect(txtFind, &QLineEdit::textChanged, this, [this, enableButtons](const QString &text) {
        lblResult->clear();
        enableButtons(text);
    });
    enableButtons(txtFind->text());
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
