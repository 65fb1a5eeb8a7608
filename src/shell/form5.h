// The loading notice shown while a list panel fills its list.
#pragma once

#include <QWidget>

class QLabel;

namespace zandle::shell {

// A window without a title bar that asks the user to wait. It has no
// behaviour of its own: the list opener places, shows and hides it.
class Form5 : public QWidget
{
    Q_OBJECT

public:
    explicit Form5(QWidget *parent = nullptr);

    // Centres the window on the screen.
    void centre();

    QLabel *Label1;
};

} // namespace zandle::shell
