// Project files (.vbp): opening a project with its components, and saving it.
#pragma once

#include "devhost/project.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace devhost::projectfile {

struct OpenResult
{
    std::unique_ptr<Project> project;
    QString error;        // why nothing was opened
    QStringList warnings; // components that could not be read; their lines are kept
};

// Opens a project file and reads its modules and forms. A file that is not
// a project file is refused with a message. Component paths are taken
// relative to the project file's folder, with "\" as well as "/" between
// folders and, when no file matches exactly, a file whose name differs only
// in case. A Form= line must name a .frm file and a Module= line a .bas file.
// A line naming a file that an earlier line, or the project file itself,
// already stands for (the same path spelled otherwise, a link to it) is
// reported and kept as it is; files whose names differ only in case are two
// files here and make two components.
OpenResult open(const QString &path);

// Whether the text reads as a project file: key=value lines (and [section]
// lines), at least one of which names the project or a component.
bool isProjectText(const QString &text);

enum class SaveMode
{
    Save,   // components stay where they are; new ones go beside the project file
    SaveAs, // every component is written beside the project file
};

struct SaveResult
{
    QString error;        // empty when everything was written
    QStringList warnings; // files in which some character had no ANSI form
};

// Writes the changed components (all of them when they move) and then the
// project file, each replaced atomically. A component without a file of its
// own gets its name with .bas or .frm; a file of that name that belongs to
// something else is not overwritten: the component gets Name_2.bas and so on.
// A path that is the file of one of the components is refused, and no file
// is ever written twice: then nothing is written.
SaveResult save(Project &project, const QString &path, SaveMode mode);

// Whether saving the project at path replaces a file other than its own
// project file, which the user must agree to first.
bool replacesOtherFile(const Project &project, const QString &path);

// The project file's text, lines ending in CR LF, as save writes it with
// the components at their files; written receives the lines as they then stand.
QString format(const Project &project, const QString &projectFolder,
               std::vector<ProjectLine> *written = nullptr);

} // namespace devhost::projectfile
