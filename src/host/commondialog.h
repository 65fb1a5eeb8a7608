// The common dialog component: colour, font, file and print dialogs and help.
#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

class QWidget;

namespace zandle::host {

// The dialogs of the control, as the flag table names them.
enum class CommonDialogKind
{
    Color,
    Font,
    Open,
    Save,
    Print
};

// What the control does with a flag.
enum class FlagHandling
{
    Shown,   // the dialog shown differs: an option, a mode, a first value
    Result,  // the dialog is the same; what it gives back, or whether it opens, differs
    Ignored, // kept in Flags and otherwise without effect
};

struct CommonDialogFlag
{
    CommonDialogKind dialog;
    long value;
    const char *meaning; // the flag as the control documents it
    FlagHandling handling;
    const char *effect; // what happens to it here
    long alongWith = 0; // flags its effect needs besides itself
};

// Every flag of every dialog and what happens to it. Qt's dialogs have no
// equivalent for the ignored ones (the help buttons, the look and the
// behaviour of the Windows dialogs); the table is kept true by a test that
// shows each dialog with and without each flag.
inline constexpr CommonDialogFlag commonDialogFlags[] = {
    {CommonDialogKind::Color, 0x1, "RGBInit: Color is the first colour", FlagHandling::Shown,
     "the dialog opens at Color"},
    {CommonDialogKind::Color, 0x2, "FullOpen: custom colours shown", FlagHandling::Ignored,
     "Qt's dialog always shows its custom colours"},
    {CommonDialogKind::Color, 0x4, "PreventFullOpen: no custom colours", FlagHandling::Ignored,
     "Qt's dialog cannot hide its custom colours"},
    {CommonDialogKind::Color, 0x8, "ShowHelp: a Help button", FlagHandling::Ignored,
     "no Help button"},

    {CommonDialogKind::Font, 0x1, "ScreenFonts", FlagHandling::Result,
     "one of 0x1, 0x2, 0x3 is needed, else VbError 24574; the fonts offered are the system's"},
    {CommonDialogKind::Font, 0x2, "PrinterFonts", FlagHandling::Result, "as 0x1"},
    {CommonDialogKind::Font, 0x4, "ShowHelp: a Help button", FlagHandling::Ignored,
     "no Help button", 0x1},
    {CommonDialogKind::Font, 0x100, "Effects: underline and strikethrough", FlagHandling::Result,
     "FontUnderline and FontStrikethru are taken from the choice (Qt always offers them)", 0x1},
    {CommonDialogKind::Font, 0x400, "ANSIOnly", FlagHandling::Ignored, "", 0x1},
    {CommonDialogKind::Font, 0x800, "NoVectorFonts", FlagHandling::Ignored, "", 0x1},
    {CommonDialogKind::Font, 0x1000, "NoSimulations", FlagHandling::Ignored, "", 0x1},
    {CommonDialogKind::Font, 0x2000, "LimitSize: sizes from Min to Max", FlagHandling::Result,
     "the chosen size is brought within Min and Max when Max is set", 0x1},
    {CommonDialogKind::Font, 0x4000, "FixedPitchOnly", FlagHandling::Shown, "monospaced fonts only",
     0x1},
    {CommonDialogKind::Font, 0x10000, "ForceFontExist", FlagHandling::Ignored,
     "Qt's dialog offers only fonts that exist", 0x1},
    {CommonDialogKind::Font, 0x20000, "ScalableOnly", FlagHandling::Shown, "scalable fonts only",
     0x1},
    {CommonDialogKind::Font, 0x40000, "TTOnly", FlagHandling::Ignored, "", 0x1},
    {CommonDialogKind::Font, 0x80000, "WYSIWYG", FlagHandling::Ignored, "", 0x1},

    {CommonDialogKind::Open, 0x1, "ReadOnly: the read-only box checked", FlagHandling::Ignored,
     "Qt's dialog has no read-only box"},
    {CommonDialogKind::Open, 0x4, "HideReadOnly", FlagHandling::Ignored, "as 0x1"},
    {CommonDialogKind::Open, 0x8, "NoChangeDir", FlagHandling::Ignored,
     "the program's folder never changes"},
    {CommonDialogKind::Open, 0x10, "ShowHelp: a Help button", FlagHandling::Ignored,
     "no Help button"},
    {CommonDialogKind::Open, 0x100, "NoValidate", FlagHandling::Ignored,
     "Qt's dialog takes any name that a file can have"},
    {CommonDialogKind::Open, 0x200, "AllowMultiselect", FlagHandling::Shown,
     "several existing files may be chosen; FileName holds them separated by blanks"},
    {CommonDialogKind::Open, 0x800, "PathMustExist", FlagHandling::Ignored,
     "a name in a folder that does not exist is taken as typed"},
    {CommonDialogKind::Open, 0x1000, "FileMustExist", FlagHandling::Shown,
     "only an existing file may be chosen"},
    {CommonDialogKind::Open, 0x2000, "CreatePrompt", FlagHandling::Ignored, ""},
    {CommonDialogKind::Open, 0x4000, "ShareAware", FlagHandling::Ignored, ""},
    {CommonDialogKind::Open, 0x8000, "NoReadOnlyReturn", FlagHandling::Ignored, ""},
    {CommonDialogKind::Open, 0x80000, "Explorer", FlagHandling::Ignored,
     "Qt's dialog has one look"},
    {CommonDialogKind::Open, 0x100000, "NoDereferenceLinks", FlagHandling::Ignored,
     "links are followed"},
    {CommonDialogKind::Open, 0x200000, "LongNames", FlagHandling::Ignored, "names are always long"},

    {CommonDialogKind::Save, 0x2, "OverwritePrompt", FlagHandling::Shown,
     "an existing file is replaced only after a question; without the flag, at once"},
    {CommonDialogKind::Save, 0x4, "HideReadOnly", FlagHandling::Ignored,
     "Qt's dialog has no read-only box"},
    {CommonDialogKind::Save, 0x8, "NoChangeDir", FlagHandling::Ignored,
     "the program's folder never changes"},
    {CommonDialogKind::Save, 0x10, "ShowHelp: a Help button", FlagHandling::Ignored,
     "no Help button"},
    {CommonDialogKind::Save, 0x100, "NoValidate", FlagHandling::Ignored,
     "Qt's dialog takes any name that a file can have"},
    {CommonDialogKind::Save, 0x400, "ExtensionDifferent", FlagHandling::Ignored, "not reported"},
    {CommonDialogKind::Save, 0x800, "PathMustExist", FlagHandling::Ignored,
     "a name in a folder that does not exist is taken as typed"},
    {CommonDialogKind::Save, 0x2000, "CreatePrompt", FlagHandling::Ignored, ""},
    {CommonDialogKind::Save, 0x8000, "NoReadOnlyReturn", FlagHandling::Ignored, ""},

    {CommonDialogKind::Print, 0x1, "Selection: print the selection", FlagHandling::Shown,
     "the Selection choice is offered"},
    {CommonDialogKind::Print, 0x2, "PageNums: print the pages", FlagHandling::Ignored,
     "the page range is offered unless 0x8 is set, whether or not 0x2 is"},
    {CommonDialogKind::Print, 0x4, "NoSelection", FlagHandling::Shown,
     "the Selection choice is not offered, even with 0x1", 0x1},
    {CommonDialogKind::Print, 0x8, "NoPageNums", FlagHandling::Shown, "no page range is offered"},
    {CommonDialogKind::Print, 0x10, "Collate", FlagHandling::Ignored,
     "the Collate box is always offered, as Qt sets it"},
    {CommonDialogKind::Print, 0x20, "PrintToFile: the Print to file box checked",
     FlagHandling::Ignored, "Qt's dialog starts with its own choice"},
    {CommonDialogKind::Print, 0x40, "PrintSetup: the print set-up dialog", FlagHandling::Ignored,
     "the print dialog is shown; Qt's holds the set-up"},
    {CommonDialogKind::Print, 0x80, "WarningOnly", FlagHandling::Ignored, ""},
    {CommonDialogKind::Print, 0x100, "ReturnDC", FlagHandling::Ignored, "no device context"},
    {CommonDialogKind::Print, 0x200, "ReturnIC", FlagHandling::Ignored, "no information context"},
    {CommonDialogKind::Print, 0x800, "ShowHelp: a Help button", FlagHandling::Ignored,
     "no Help button"},
    {CommonDialogKind::Print, 0x40000, "UseDevModeCopies", FlagHandling::Ignored,
     "Copies is always given to the printer"},
    {CommonDialogKind::Print, 0x80000, "DisablePrintToFile", FlagHandling::Shown,
     "printing to a file is not offered"},
    {CommonDialogKind::Print, 0x100000, "HidePrintToFile", FlagHandling::Shown, "as 0x80000"},
};

// One common dialog control with the control's property and method names.
// Properties are set by name with the value as typed: numeric texts are
// converted, flags may be written "&H" and hexadecimal digits; a value the
// control refuses raises VbError 380, an unknown name VbError 438.
//
// Flags are honoured where Qt's dialogs have an equivalent; the table
// commonDialogFlags above says, flag by flag, what happens to each:
//  - colour: 1 Color as the first colour;
//  - font: 1, 2, 3 screen or printer fonts (one of them is needed, else
//    VbError 24574); 0x100 effects (underline, strikethrough) read back;
//    0x4000 fixed pitch only; 0x20000 scalable only; 0x2000 the size chosen
//    kept within Min and Max;
//  - open: 0x200 multiple selection; 0x1000 file must exist;
//  - save: 2 overwrite prompt;
//  - print: 1 selection; 4 no selection; 8 no page numbers; 0x80000 and
//    0x100000 no print to file.
// Every other flag, colour 4, open and save 0x800 and 0x100, and print 2,
// 0x10, 0x20 and 0x40 among them, is kept in Flags and otherwise ignored.
// CancelError set: a cancelled dialog raises VbError 32755; otherwise it
// returns with the properties unchanged.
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
    enum class FileDialog
    {
        Open,
        Save
    };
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
