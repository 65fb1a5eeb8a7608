// A picture button whose right press asks for help instead of clicking.
#include "picturebutton.h"

#include <QMouseEvent>

namespace zandle::shell {

PictureButton::PictureButton(const QString &controlName, QWidget *parent) : QToolButton(parent)
{
    setObjectName(controlName);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void PictureButton::setPicture(const QIcon &picture)
{
    setIcon(picture);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit rightPressed();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QToolButton::mouseReleaseEvent(event);
}

void PictureButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    // The picture fills the button inside its 3-D edge.
    const int side = qMax(1, qMin(width(), height()) - 6);
    setIconSize(QSize(side, side));
}

} // namespace zandle::shell
