// The square picture button of the toolbox and the shrunk toolbox.
#pragma once

#include <QIcon>
#include <QToolButton>

namespace zandle::shell {

// A button that shows a replaceable picture and clicks with the left mouse
// button or the keyboard. A right press never clicks: it only reports itself,
// so a window can open help for the button instead.
class PictureButton : public QToolButton
{
    Q_OBJECT

public:
    explicit PictureButton(const QString &controlName, QWidget *parent = nullptr);

    void setPicture(const QIcon &picture);
    QIcon picture() const { return icon(); }

signals:
    void rightPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace zandle::shell
