// The notice window: a picture, a line of text and OK.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zandle::shell {

// Shows one notice text; OK closes it. It stays above every other window so
// that it is seen over the host. Showing and waiting is left to showNotice.
class ErrMsg : public QDialog
{
    Q_OBJECT

public:
    explicit ErrMsg(const QString &text, QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Image1;
    QPushButton *Command1;
};

} // namespace zandle::shell
