// The Add-In Manager: the add-ins of VB.INI, each with a box that loads or unloads it.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace devhost {

class AddIns;

// Lists the add-ins that VB.INI names, checked when loaded. Ticking a box
// loads the add-in and clearing it unloads it, at once; the list says when an
// add-in is on its way in or out, and the line below it tells what is wrong
// with VB.INI when the list is empty for that reason. The list is read anew
// each time the window opens.
class AddInManagerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddInManagerDialog(AddIns &addIns, QWidget *parent = nullptr);

    QLabel *lblAvailable;
    QListWidget *lstAddIns;
    QLabel *lblStatus;
    QPushButton *cmdClose;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    void itemChanged(QListWidgetItem *item);

    AddIns &m_addIns;
    bool m_filling = false;
};

} // namespace devhost
