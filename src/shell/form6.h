// The text input window through which a tool asks for one line of text.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zandle::shell {

// Asks the question in Label1 and leaves the answer in the program's
// InputResult: the text typed on OK (empty is refused), the empty text on
// Cancel or Escape. The window's close box answers nothing, so InputResult
// keeps what it held. The caller sets the question and the caption, shows or
// hides the two boxes, empties Text1 and runs the window modally.
class Form6 : public QDialog
{
    Q_OBJECT

public:
    explicit Form6(QString &inputResult, QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Text1;
    QPlainTextEdit *Text2;
    QPushButton *Command1; // Cancel
    QPushButton *Command2; // OK

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void cancel();
    void ok();

    QString &m_inputResult;
};

} // namespace zandle::shell
