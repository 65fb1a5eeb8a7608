// The open and save dialog builders' code: flag boxes, lists, the filter, the
// preview and the lines.
#pragma once

#include "builderflags.h"

#include <QStringList>

namespace zandle::generators::dialogs {

enum class FileBuilder
{
    Open, // OpenFrm
    Save  // SaveFrm
};

// Check1 to Check16 as OpenFrm and SaveFrm show them: the same constants and
// values; SaveFrm spells one caption differently and has two tooltips only.
extern const BuilderFlag openFlags[16];
extern const BuilderFlag saveFlags[16];

// The extension list of Combo2, in its order (".gif" first).
QStringList defaultExtensions();
// The file types of OpenFrm's Combo1: a five-character pattern, four blanks
// and a description.
QStringList fileTypes();

// Add: the filter with the file type appended ("Images(*.gif)|*.gif").
QString addFileType(const QString &filter, const QString &fileType);

struct FileFields
{
    FileBuilder builder = FileBuilder::Open;
    QString controlName = QStringLiteral("CommonDialog1");
    CheckedBoxes checked = 0;
    QString fileName{};                          // Text5
    QString initDir{};                           // Text6
    QString defaultExt = QStringLiteral(".gif"); // Combo2: the entry or the typed text
    QString maxFileSize = QStringLiteral("256"); // Text8
    QString filter{};                            // Text1, OpenFrm only
    QString filterIndex = QStringLiteral("1");   // Text2, OpenFrm only
};

// The dialog title: "Open File" or "Save As".
QString fileDialogTitle(FileBuilder builder);

// No checks: Flags, DialogTitle, the file properties that are not empty and,
// on OpenFrm, the filter with its index.
Preview filePreview(const FileFields &fields);

// No checks: the title, Flags, file property, filter and ShowOpen lines and
// the comment line.
Code fileCode(const FileFields &fields);

} // namespace zandle::generators::dialogs
