// Add-In Manager window: a check list over the add-in list.
#include "addinmanagerdialog.h"

#include "addinhost/addins.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace devhost {

// Shows the entries of an AddIns object as a check list and passes each tick back to it through
// setWanted(). The list is not edited in place: fill() builds it anew from entries() when the
// dialog is made, when AddIns reports a change and after each tick, so the boxes follow the
// add-ins' real state. Showing the window also calls refresh() on that object, which must outlive
// the dialog because only a reference is held.
AddInManagerDialog::AddInManagerDialog(AddIns &addIns, QWidget *parent)
    : QDialog(parent), m_addIns(addIns)
{
    setObjectName(QStringLiteral("AddInManager"));
    setWindowTitle(tr("Add-In Manager"));

    lblAvailable = new QLabel(tr("&Available Add-Ins:"), this);
    lblAvailable->setObjectName(QStringLiteral("lblAvailable"));
    lstAddIns = new QListWidget(this);
    lstAddIns->setObjectName(QStringLiteral("lstAddIns"));
    lstAddIns->setAccessibleName(tr("Available Add-Ins"));
    lblAvailable->setBuddy(lstAddIns);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);
    lblStatus->setAccessibleName(tr("Status"));
    cmdClose = new QPushButton(tr("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAccessibleName(cmdClose->text());
    cmdClose->setDefault(true);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdClose, QDialogButtonBox::AcceptRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblAvailable);
    layout->addWidget(lstAddIns);
    layout->addWidget(lblStatus);
    layout->addWidget(buttons);
    resize(420, 300);

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(lstAddIns, &QListWidget::itemChanged, this, &AddInManagerDialog::itemChanged);
    // Queued: the list is rebuilt after the check box that changed has had its say.
    connect(&m_addIns, &AddIns::changed, this, &AddInManagerDialog::fill, Qt::QueuedConnection);
    fill();
}

void AddInManagerDialog::showEvent(QShowEvent *event)
{
    // The text that refresh() returns goes below the list; an empty one hides the label, so that
    // the layout gives it no room.
    lblStatus->setText(m_addIns.refresh());
    lblStatus->setVisible(!lblStatus->text().isEmpty());
    QDialog::showEvent(event);
}

void AddInManagerDialog::fill()
{
    // Setting an item's data, flags or check state emits itemChanged at once. Without this flag
    // each rebuilt row would reach setWanted() as if the user had ticked it.
    m_filling = true;
    // Kept as the ID, since clear() deletes the items. If that entry is gone afterwards, no row is
    // selected here.
    const QString current = lstAddIns->currentItem()
                                ? lstAddIns->currentItem()->data(Qt::UserRole).toString()
                                : QString();
    lstAddIns->clear();
    for (const AddIns::Entry &e : m_addIns.entries()) {
        QString label = e.progId;
        if (e.state == AddIns::State::Loading)
            label += tr(" (loading...)");
        else if (e.state == AddIns::State::Unloading)
            label += tr(" (unloading...)");
        auto *item = new QListWidgetItem(label, lstAddIns);
        item->setData(Qt::UserRole, e.progId);
        const bool busy = e.state == AddIns::State::Loading || e.state == AddIns::State::Unloading;
        item->setFlags(busy ? Qt::ItemIsSelectable
                            : Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The box shows where the add-in is heading: Loading is checked already, Unloading is
        // unchecked already.
        item->setCheckState(e.state == AddIns::State::Loaded || e.state == AddIns::State::Loading
                                ? Qt::Checked
                                : Qt::Unchecked);
        if (e.progId == current)
            lstAddIns->setCurrentItem(item);
    }
    m_filling = false;
}

void AddInManagerDialog::itemChanged(QListWidgetItem *item)
{
    if (m_filling)
        return;
    // The ID comes from the item's data because its text may end in " (loading...)".
    m_addIns.setWanted(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
    // A tick that changed nothing (the add-in is on its way) is taken back.
    QMetaObject::invokeMethod(this, &AddInManagerDialog::fill, Qt::QueuedConnection);
}

} // namespace devhost
