// The shrunk toolbox: one picture button in a corner of the screen.
#pragma once

#include <QWidget>

namespace zandle::shell {

class PictureButton;

// Holds the single button SSCommand1 that brings the toolbox back. It has no
// close box; a close asked of it by the window manager brings the toolbox
// back too, so the toolbox is never left out of reach, while a close by the
// program hides it. Its place and size are
// set by the toolbox.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

    PictureButton *SSCommand1;

signals:
    void restoreRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace zandle::shell
