// The open and save dialog builders' tables, filter, preview and lines.
#include "filecode.h"

namespace zandle::generators::dialogs {

// Holds the file builders' flag tables and list entries, builds the filter text, and turns
// FileFields into either dialog settings or lines of Basic. filePreview and fileCode work in
// parallel: both leave out empty file properties, both add the filter for the open builder alone,
// and both take the title from fileDialogTitle. A property added to one usually belongs in the
// other too, or the preview and the written code drift apart. The functions keep no state, so they
// can be called in any order.
const BuilderFlag openFlags[16] = {
    {"Check1", "cdlOFNAllowMultiselect", "cdlOFNAllowMultiselect", 0x200,
     "Allows the File Name listbox to have multiple selections."},
    {"Check2", "cdlOFNCreatePrompt", "cdlOFNCreatePrompt", 0x2000,
     "Asks if the user wants to create a file that does not currently exist."},
    {"Check3", "cdlOFNExtensionDifferent", "cdlOFNExtensionDifferent", 0x400,
     "Extension of returned file name is different from the one set in DefaultExt."},
    {"Check4", "cdlOFNFileMustExist", "cdlOFNFileMustExist", 0x1000,
     "User can enter only names of existing files."},
    {"Check5", "cdlOFNHideReadOnly", "cdlOFNHideReadOnly", 4, "Hides the Read Only check box."},
    {"Check6", "cdlOFNNoChangeDir", "cdlOFNNoChangeDir", 8,
     "Sets the current directory to what it was when the dialog box was invoked."},
    {"Check7", "cdlOFNNoReadOnlyReturn", "cdlOFNNoReadOnlyReturn", 0x8000,
     "The returned file will not have the Read Only attribute set."},
    {"Check8", "cdlOFNNoValidate", "cdlOFNNoValidate", 0x100,
     "Allows invalid characters in the returned filename."},
    {"Check9", "cdlOFNOverwritePrompt", "cdlOFNOverwritePrompt", 2,
     "generates a Message Box if the selected file already exists."},
    {"Check10", "cdlOFNPathMustExist", "cdlOFNPathMustExist", 0x800,
     "User can enter only valid pathnames."},
    {"Check11", "cdlOFNReadOnly", "cdlOFNReadOnly", 1,
     "Checks the Read Only check box for Open and Save As dialog boxes."},
    {"Check12", "cdlOFNShareAware", "cdlOFNShareAware", 0x4000,
     "Sharing violation errors will be ignored."},
    {"Check13", "cdlOFNHelpButton", "cdlOFNHelpButton", 0x10,
     "Dialog box displays an Help button."},
    {"Check14", "cdlOFNLongNames", "cdlOFNLongNames", 0x200000, "Use long filenames."},
    {"Check15", "cdlOFNExplorer", "cdlOFNExplorer", 0x80000,
     "Use the Explorer-like new-look Open A File dialog box template."},
    {"Check16", "cdlOFNNoDereferenceLinks", "cdlOFNNoDereferenceLinks", 0x100000,
     "Do not dereference shell links (shortcuts)."},
};

// Row by row, the constants and values equal those of openFlags. filePreview and fileCode depend
// on this, since they look up SaveFrm's boxes in openFlags; a row changed or moved in one table
// must be changed in the other.
const BuilderFlag saveFlags[16] = {
    {"Check1", "cdlOFNAllowMultiselect", "cdlOFNAllowMultiselect", 0x200,
     "Allows file list box to have multi-selections."},
    {"Check2", "cdlOFNCreatePrompt", "cdlOFNCreatePrompt", 0x2000,
     "Asks if user wants to create file that doesn't"},
    {"Check3", "cdlOFNExtensionDifferent", "cdlOFNExtensionDifferent", 0x400, ""},
    {"Check4", "cdlOFNFileMustExist", "cdlOFNFileMustExist", 0x1000, ""},
    {"Check5", "cdlOFNHideReadOnly", "cdlOFNHideReadOnly", 4, ""},
    {"Check6", "cdlOFNNoChangeDir", "cdlOFNNoChangeDir", 8, ""},
    {"Check7", "cdlOFNNoReadOnlyReturn", "cdlOFNNoReadOnlyReturn", 0x8000, ""},
    {"Check8", "cdlOFNNoValidate", "cdlOFNNoValidate", 0x100, ""},
    {"Check9", "cdlOFNOverwritePrompt", "cdlOFNOverwritePrompt", 2, ""},
    {"Check10", "cdlOFNPathMustExist", "cdlOFNPathMustExist", 0x800, ""},
    {"Check11", "cdlOFNReafOnly", "cdlOFNReadOnly", 1, ""},
    {"Check12", "cdlOFNShareAware", "cdlOFNShareAware", 0x4000, ""},
    {"Check13", "cdlOFNHelpButton", "cdlOFNHelpButton", 0x10, ""},
    {"Check14", "cdlOFNLongNames", "cdlOFNLongNames", 0x200000, ""},
    {"Check15", "cdlOFNExplorer", "cdlOFNExplorer", 0x80000, ""},
    {"Check16", "cdlOFNNoDereferenceLinks", "cdlOFNNoDereferenceLinks", 0x100000, ""},
};

// The order counts: the window selects the first entry at the start, and ".gif" is also the
// default of FileFields::defaultExt.
QStringList defaultExtensions()
{
    return {QStringLiteral(".gif"), QStringLiteral(".jpg"), QStringLiteral(".ini"),
            QStringLiteral(".bat"), QStringLiteral(".doc"), QStringLiteral(".txt"),
            QStringLiteral(".wri"), QStringLiteral(".psp"), QStringLiteral(".avi"),
            QStringLiteral(".ico"), QStringLiteral(".hlp"), QStringLiteral(".exe"),
            QStringLiteral(".com"), QStringLiteral(".sys"), QStringLiteral(".rtf"),
            QStringLiteral(".fon"), QStringLiteral(".crd"), QStringLiteral(".vbp"),
            QStringLiteral(".mak"), QStringLiteral(".frm"), QStringLiteral(".xls"),
            QStringLiteral(".mdb"), QStringLiteral(".ttf"), QStringLiteral(".mpg")};
}

// Each pattern has to be exactly five characters long, because addFileType cuts the entry there. A
// longer extension such as "*.html" would lose its last letter to the description.
QStringList fileTypes()
{
    return {
        QStringLiteral("*.avi    Video(*.avi)"),     QStringLiteral("*.bat    Batch(*.bat)"),
        QStringLiteral("*.com    Programs(*.com)"),  QStringLiteral("*.doc    Word(*.doc)"),
        QStringLiteral("*.exe    Programs(*.exe)"),  QStringLiteral("*.fon    Font(*.fon)"),
        QStringLiteral("*.frm    Form(*.frm)"),      QStringLiteral("*.gif    Images(*.gif)"),
        QStringLiteral("*.hlp    Help(*.hlp"),       QStringLiteral("*.ico    Icon(*.ico)"),
        QStringLiteral("*.ini    Ini(*.ini)"),       QStringLiteral("*.jpg    Images(*.jpg)"),
        QStringLiteral("*.mak    VB3(*.mak)"),       QStringLiteral("*.mdb    Access(*.mdb)"),
        QStringLiteral("*.mpg    Movie(*.mpg)"),     QStringLiteral("*.psp    PaintShop(*.psp)"),
        QStringLiteral("*.rtf    Rich Text(*.rtf)"), QStringLiteral("*.sys    System(*.sys)"),
        QStringLiteral("*.ttf    TTFont(*.ttf)"),    QStringLiteral("*.txt    Text(*.txt)"),
        QStringLiteral("*.vbp    VB4(*.vbp)"),       QStringLiteral("*.wri    Write(*.wri)"),
        QStringLiteral("*.xls    Excel(*.xls)")};
}

QString addFileType(const QString &filter, const QString &fileType)
{
    // For "*.txt    Text(*.txt)" the first five characters are the pattern "*.txt"; trimming the
    // rest drops the four blanks and leaves "Text(*.txt)".
    const QString pattern = fileType.left(5);
    const QString description = fileType.mid(5).trimmed();
    // The first pair gets no bar in front, as a leading bar would count as an empty description
    // and shift the pairs. Adding the text type to "Images(*.gif)|*.gif" gives
    // "Images(*.gif)|*.gif|Text(*.txt)|*.txt". Nothing looks for a pair already there, so adding a
    // type twice lists it twice.
    if (filter.isEmpty())
        return description + QLatin1Char('|') + pattern;
    return filter + QLatin1Char('|') + description + QLatin1Char('|') + pattern;
}

QString fileDialogTitle(FileBuilder builder)
{
    return builder == FileBuilder::Open ? QStringLiteral("Open File") : QStringLiteral("Save As");
}

Preview filePreview(const FileFields &fields)
{
    // These two are set whatever the fields hold. With Check1 and Check4 ticked the flags are
    // 0x200 and 0x1000, together 0x1200.
    std::vector<PropertySetting> p{
        {QStringLiteral("Flags"), hexText(combinedFlags(openFlags, fields.checked))},
        {QStringLiteral("DialogTitle"), fileDialogTitle(fields.builder)},
    };
    // From here on an empty field yields no setting at all, rather than a setting with an empty
    // value.
    if (!fields.fileName.isEmpty())
        p.push_back({QStringLiteral("FileName"), fields.fileName});
    if (!fields.initDir.isEmpty())
        p.push_back({QStringLiteral("InitDir"), fields.initDir});
    if (!fields.defaultExt.isEmpty())
        p.push_back({QStringLiteral("DefaultExt"), fields.defaultExt});
    if (!fields.maxFileSize.isEmpty())
        p.push_back({QStringLiteral("MaxFileSize"), fields.maxFileSize});
    // The index is nested in the filter's test because it picks one of the filter's pairs, counted
    // from 1; without a filter it has nothing to point at and is left out, even when filled in.
    if (fields.builder == FileBuilder::Open && !fields.filter.isEmpty()) {
        p.push_back({QStringLiteral("Filter"), fields.filter});
        if (!fields.filterIndex.isEmpty())
            p.push_back({QStringLiteral("FilterIndex"), fields.filterIndex});
    }
    return {.refusal = std::nullopt, .properties = std::move(p)};
}

Code fileCode(const FileFields &fields)
{
    const QString &c = fields.controlName;
    QString lines =
        line(c, QStringLiteral("DialogTitle = ") + quoted(fileDialogTitle(fields.builder)));
    // The flags line is written from openFlags for both builders, so the different caption in
    // saveFlags does not matter here.
    lines += flagsLine(c, flagText(openFlags, fields.checked));
    if (!fields.fileName.isEmpty())
        lines += line(c, QStringLiteral("Filename = ") + quoted(fields.fileName));
    if (!fields.initDir.isEmpty())
        lines += line(c, QStringLiteral("InitDir = ") + quoted(fields.initDir));
    if (!fields.defaultExt.isEmpty())
        lines += line(c, QStringLiteral("DefaultExt = ") + quoted(fields.defaultExt));
    // MaxFileSize and FilterIndex are numbers in Basic, so their text goes in as typed, without
    // quotes: "256" gives MaxFileSize = 256. The names, the folder, the extension and the filter
    // are strings and pass through quoted().
    if (!fields.maxFileSize.isEmpty())
        lines += line(c, QStringLiteral("MaxFileSize = ") + fields.maxFileSize);
    if (fields.builder == FileBuilder::Open && !fields.filter.isEmpty()) {
        lines += line(c, QStringLiteral("Filter = ") + quoted(fields.filter));
        if (!fields.filterIndex.isEmpty())
            lines += line(c, QStringLiteral("FilterIndex = ") + fields.filterIndex);
    }
    // The show line follows the property lines because the dialog takes its properties when it
    // opens.
    lines += line(c, QStringLiteral("ShowOpen"));
    // The leading apostrophe makes this a Basic comment, a pattern for reading the chosen name
    // after the dialog closes. It is put together without line(), so it carries its own line end.
    lines += QStringLiteral("'YourVarFileTitle$ = ") + c + QStringLiteral(".FileName\r\n");
    return {.refusal = std::nullopt, .lines = lines};
}

} // namespace zandle::generators::dialogs
