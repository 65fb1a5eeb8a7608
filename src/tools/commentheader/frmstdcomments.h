// The comment header window: author, description, dates, version and width.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zandle::shell {
class ToolContext;
}

namespace zandle::tools {

// Modeless. Created, it fills its fields with the defaults (the Settings
// name and comment width, the date and time now); they then keep what the
// programmer types until the window closes. Finish builds the header with
// commentHeader() and pastes it at the caret of the code window of the host
// whose caption Label6 keeps, then closes. A width that is no 16-bit whole
// number or a description ending in a bare CR gets its message and the
// window stays open as it is; so it does when no host window bears the
// caption. A description without blanks longer than the width gets its
// message and closes the window. Cancel and the close box close it; it is
// discarded when it closes.
class frmStdComments : public QWidget
{
    Q_OBJECT

public:
    explicit frmStdComments(shell::ToolContext &context, QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("The Zandle... Standard Comment Header"); }

    QLabel *Label1;
    QLineEdit *Text1; // Author
    QLabel *Label2;
    QPlainTextEdit *Text2; // Description
    QLabel *Label3;
    QLineEdit *Text3; // First Written
    QLabel *Label4;
    QLineEdit *Text4; // Revised
    QLabel *Label5;
    QLineEdit *Text5; // Version No
    QLabel *Label7;
    QLineEdit *Text6; // Width
    QLabel *Label6;   // HostCaption when the window was opened; never shown
    QPushButton *cmdSave;
    QPushButton *cmdCancel;
    QPushButton *cmdClear;

    // The description as the host's text boxes give it, lines ended by CR LF.
    QString description() const;

    void finish();
    void clearFields();

private:
    shell::ToolContext &m_context;
};

} // namespace zandle::tools
