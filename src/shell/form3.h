// The splash window shown at each start of the toolbox.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace zandle::shell {

// The red splash with the title, its shadow, a picture and the version. It
// closes itself when clicked or when its timer, once started, runs out;
// it is discarded when it closes.
class Form3 : public QWidget
{
    Q_OBJECT

public:
    explicit Form3(QWidget *parent = nullptr);

    // Switches Timer1 on: the splash closes 6000 milliseconds later.
    void startTimer();

    // The font the title is drawn in: Graphite Light ATT where the machine
    // has it, else the closest script face it has.
    static QFont titleFont();

    QLabel *Label1; // the title's shadow
    QLabel *Label6; // the title
    QLabel *Picture1;
    QFrame *Line1;
    QLabel *Label2;
    QFrame *Line2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QTimer *Timer1;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void timerRanOut();
};

} // namespace zandle::shell
