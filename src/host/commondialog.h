// The common dialog component: colour, font, file and print dialogs and help.
#pragma once

#include <QColor>
#include <QString>
#include <QVariant>


class QWidget;

namespace zandle::host {

// One common dialog control with the control's property and method names.
// Properties are set by name with the value as typed: numeric texts are
// converted, flags may be written "&H" and hexadecimal digits; a value the
// control refuses raises VbError 380, an unknown name VbError 438.
//
// Flags honoured, where Qt's dialogs have an equivalent:
//  - colour: 1 use Color as the first colour; 4 no custom colours;
//  - font: 1, 2, 3 screen or printer fonts (one of them is needed, else
//    VbError 24574); 0x100 effects (underline, strikethrough); 0x4000 fixed
//    pitch only; 0x20000 scalable only; 0x2000 limit sizes to Min and Max;
//  - open and save: 2 overwrite prompt; 0x200 multiple selection; 0x1000 file
//    must exist; 0x800 path must exist; 0x100 no validation;
//  - print: 1 selection; 2 page numbers; 4 no selection; 8 no page numbers;
//    0x10 collate; 0x20 print to file; 0x40 print set-up; 0x80000 and
//    0x100000 no print to file.
// Other flags are kept and ignored. CancelError set: a cancelled dialog
// raises VbError 32755; otherwise it returns with the properties unchanged.
class CommonDialog
{
public:
    explicit CommonDialog(QWidget *parent = nullptr);

    void setProperty(const QString &name, const QVariant &value);
    QVariant property(const QString &name) const;

    void ShowOpen();
    void ShowSave();
    void ShowFont();
    void ShowColor();
    void ShowPrinter();
    // Opens the help viewer without waiting: HelpCommand 1 at the topic
    // HelpContext, 2 closes it, &H101 and &H105 at the keyword HelpKey, any
    // other command at the contents.
    void ShowHelp();

    QString fileName() const { return m_fileName; }
    QString fontName() const { return m_fontName; }
    double fontSize() const { return m_fontSize; }
    long color() const { return m_color; }
    long flags() const { return m_flags; }

private:
    void cancelled() const;
    enum class FileDialog { Open, Save };
    void showFileDialog(FileDialog kind);

    QWidget *m_parent;
    QString m_dialogTitle;
    long m_flags = 0;
    QString m_filter;
    int m_filterIndex = 0;
    QString m_fileName;
    QString m_initDir;
    QString m_defaultExt;
    int m_maxFileSize = 256;
    long m_color = 0;
    QString m_fontName;
    double m_fontSize = 8.25;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    bool m_fontUnderline = false;
    bool m_fontStrikethru = false;
    int m_min = 0;
    int m_max = 0;
    int m_fromPage = 0;
    int m_toPage = 0;
    int m_copies = 1;
    bool m_printerDefault = true;
    QString m_helpFile;
    int m_helpCommand = 0;
    int m_helpContext = 0;
    QString m_helpKey;
    bool m_cancelError = false;
};

// Reads a number as the control takes it: a number, a numeric text, or a
// text "&H" followed by hexadecimal digits. Raises VbError 380 otherwise.
long commonDialogNumber(const QVariant &value);

// "Text (*.txt)|*.txt|All (*.*)|*.*" as Qt's name filters.
QStringList qtNameFilters(const QString &filter);

} // namespace zandle::host
