// The shrunk toolbox window.
#include "form1.h"

#include "picturebutton.h"
#include "pictures.h"

#include <QCloseEvent>

namespace zandle::shell {

Form1::Form1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      SSCommand1(new PictureButton(QStringLiteral("SSCommand1"), this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zandle"));
    setAccessibleName(windowTitle());
    setWindowIcon(programIcon());
    SSCommand1->setPicture(picture(QStringLiteral("SSCommand1")));
    SSCommand1->setAccessibleName(QStringLiteral("Restore toolbox"));
    SSCommand1->setAccessibleDescription(SSCommand1->accessibleName());
    connect(SSCommand1, &PictureButton::clicked, this, &Form1::restoreRequested);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // A close from the program (all windows closing) is taken; one from the
    // window manager is a wish to get the toolbox back.
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    event->ignore();
    emit restoreRequested();
}

} // namespace zandle::shell
