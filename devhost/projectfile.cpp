// Reading and writing project files and the component files they name.
#include "projectfile.h"

#include "devhost/componentfile.h"
#include "devhost/linebreaks.h"
#include "devhost/properties.h"
#include "core/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>

namespace devhost::projectfile {

namespace {

// The limit is inclusive: a file of exactly 1,048,576 bytes still passes the size test in open().
constexpr qint64 maxProjectBytes = 1024 * 1024;

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// A key starts with a letter and goes on with letters, digits or underscores: "Form" passes,
// "1Form" and "My Key" do not.
bool isKey(QStringView key)
{
    return !key.isEmpty() && key.front().isLetter() &&
           std::all_of(key.begin(), key.end(),
                       [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// Splits at the first equals sign, so "Name=a=b" gives the key "Name" and the value "a=b". When
// the key is malformed, key and value are already filled although the result is false; use them
// only after true.
bool splitKey(QStringView line, QString &key, QString &value)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0)
        return false;
    key = line.first(equals).trimmed().toString();
    value = line.sliced(equals + 1).trimmed().toString();
    return isKey(key);
}

bool isSection(QStringView trimmed)
{
    return trimmed.startsWith(u'[') && trimmed.endsWith(u']');
}

// A component path of a project file as a file here: relative to the
// project's folder, either separator, and a name differing in case only
// when nothing matches exactly.
QString resolve(const QString &folder, const QString &written)
{
    QString path = written;
    path.replace(u'\\', u'/');
    if (QDir::isRelativePath(path))
        path = folder + u'/' + path;
    path = QDir::cleanPath(path);
    if (QFileInfo::exists(path))
        return path;
    // Walks down from the root and corrects one part at a time. For /p/Forms/main.frm with
    // /p/forms/Main.frm on disk, "p" exists as written, "Forms" is replaced by the listed "forms",
    // then "main.frm" by "Main.frm".
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString found = path.startsWith(u'/') ? s("/") : QString();
    for (const QString &part : parts) {
        const QString next =
            found.isEmpty() || found.endsWith(u'/') ? found + part : found + u'/' + part;
        if (QFileInfo::exists(next)) {
            found = next;
            continue;
        }
        const QStringList entries =
            QDir(found.isEmpty() ? s(".") : found)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // If several entries differ from the part in case only, the first one in the listing is
        // taken.
        const auto match = std::find_if(entries.begin(), entries.end(), [&](const QString &e) {
            return e.compare(part, Qt::CaseInsensitive) == 0;
        });
        // When a part matches nothing, the whole path goes back as written, not the half-corrected
        // one.
        if (match == entries.end())
            return path;
        found = found.isEmpty() || found.endsWith(u'/') ? found + *match : found + u'/' + *match;
    }
    return found;
}

// A file as the system knows it: one identity for every path that reaches
// it, through links, "." and "..", or letters in another case where the
// file system ignores case.
using FileId = std::pair<dev_t, ino_t>;

// stat follows links, so a link and its target give the same pair. A file that does not exist yet
// has no identity, and the result is empty.
std::optional<FileId> fileId(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

bool sameFile(const QString &a, const QString &b)
{
    // The paths are compared first because a file that does not exist yet has no identity: two
    // spellings of its path can be matched only as text.
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
        return true;
    const auto idA = fileId(a);
    // Two empty optionals compare equal, so without the test of idA two different missing files
    // would count as the same one.
    return idA && idA == fileId(b);
}

// The files a save is about to write, each at most once.
class Targets
{
public:
    // What else is written to the file, or empty when nothing is.
    QString add(const QString &path, const QString &what)
    {
        // Looked up by cleaned path first, then by identity. The path catches files still to be
        // created; the identity catches existing files reached by two different paths, such as
        // through a link.
        const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        if (const auto known = m_byPath.find(clean); known != m_byPath.end())
            return known->second;
        m_byPath.emplace(clean, what);
        if (const auto id = fileId(clean)) {
            if (const auto known = m_byId.find(*id); known != m_byId.end())
                return known->second;
            m_byId.emplace(*id, what);
        }
        return {};
    }

private:
    std::map<QString, QString> m_byPath;
    std::map<FileId, QString> m_byId;
};

QString describe(const Component &c)
{
    return (c.kind() == Component::Kind::Form ? s("the form ") : s("the module ")) + c.name();
}

// The counterpart of resolve(): for the folder /p the file /p/sub/A.bas becomes "sub\A.bas", with
// backslashes as separators.
QString relative(const QString &folder, const QString &file)
{
    QString rel = QDir(folder).relativeFilePath(file);
    rel.replace(u'/', u'\\');
    return rel;
}

QString extension(Component::Kind kind)
{
    return kind == Component::Kind::Form ? s(".frm") : s(".bas");
}

// A form's line carries the path alone, such as "Form=Main.frm"; a module's line also carries its
// name, such as "Module=Module1; Module1.bas". open() takes the two apart in the same way.
QString componentLine(const Component &c, const QString &rel)
{
    if (c.kind() == Component::Kind::Form)
        return s("Form=") + rel;
    return s("Module=") + c.name() + s("; ") + rel;
}

// The component's name as a file name. A name read from a file need not be
// an identifier; whatever it holds, the file stays in the project's folder.
QString fileStem(const Component &c)
{
    // Each other character becomes one underscore, so "a/b.c" turns into "a_b_c" and no separator
    // or dot is left.
    QString stem = c.name();
    for (QChar &ch : stem)
        if (!ch.isLetterOrNumber() && ch != u'_')
            ch = u'_';
    if (stem.isEmpty())
        stem = c.kind() == Component::Kind::Form ? s("Form") : s("Module");
    return stem;
}

// Tries the preferred name, then the component's name, then numbered ones from 2. For a component
// Module1 in a folder that already holds another Module1.bas, the result is Module1_2.bas.
QString freeFile(const QString &folder, const QString &preferred, const Component &c,
                 const QStringList &taken)
{
    const auto usable = [&](const QString &file) {
        // Compared without case, so two planned files never differ in case only, which would make
        // them one file on a file system that ignores case.
        if (taken.contains(file, Qt::CaseInsensitive))
            return false;
        // A file already on disk is refused unless it is the component's own, which the save may
        // write again.
        return !QFileInfo::exists(file) || file == c.fileName();
    };
    QString file = folder + u'/' + preferred;
    if (usable(file))
        return file;
    const QString stem = fileStem(c);
    file = folder + u'/' + stem + extension(c.kind());
    for (int n = 2; !usable(file); ++n)
        file = folder + u'/' + stem + u'_' + QString::number(n) + extension(c.kind());
    return file;
}

} // namespace

// Every line that is not blank must be a section header or a key with a value; a single other line
// makes the text no project. One of the listed keys must also appear before the first section, as
// the same key inside a section does not count.
bool isProjectText(const QString &text)
{
    bool names = false;
    bool inSection = false;
    for (const QString &line : text::splitLines(text).lines) {
        const QStringView t = QStringView(line).trimmed();
        if (t.isEmpty())
            continue;
        if (isSection(t)) {
            inSection = true;
            continue;
        }
        QString key, value;
        if (!splitKey(t, key, value))
            return false;
        if (!inSection)
            for (const char *k : {"Name", "Form", "Module", "Class", "Type"})
                names = names || key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    }
    return names;
}

OpenResult open(const QString &path)
{
    OpenResult result;
    const QFileInfo info(path);
    const QString file = info.absoluteFilePath();
    const std::filesystem::path filePath = QFile::encodeName(file).toStdString();
    const zandle::FileKind found = zandle::kindAt(filePath);
    if (found == zandle::FileKind::Missing) {
        result.error = QStringLiteral("The project file %1 was not found.").arg(file);
        return result;
    }
    if (found != zandle::FileKind::Regular) {
        result.error =
            QStringLiteral("The project file %1 cannot be read: it %2.")
                .arg(file, QString::fromStdString(zandle::problemOf(filePath, found, 0)));
        return result;
    }
    if (!info.isReadable()) {
        result.error = QStringLiteral("The project file %1 cannot be read.").arg(file);
        return result;
    }
    QString error;
    const auto text = info.size() > maxProjectBytes
                          ? std::nullopt
                          : componentfile::readAnsiFile(file, maxProjectBytes, &error);
    if (!text || !isProjectText(*text)) {
        result.error = QStringLiteral("%1 is not a project file.").arg(file);
        return result;
    }

    auto project = std::make_unique<Project>(info.completeBaseName());
    const QString folder = info.absolutePath();
    // Two lines that name one file would back two components with it, and
    // saving them would keep only one: a later line naming a file already
    // taken is left out, as an unreadable component is.
    std::map<FileId, QString> owners;
    if (const auto id = fileId(file))
        owners.emplace(*id, s("the project file"));
    bool inSection = false;
    int number = 0;
    for (const QString &line : text::splitLines(*text).lines) {
        ++number;
        ProjectLine entry{ProjectLine::Kind::Other, line, nullptr, {}, {}};
        const QStringView t = QStringView(line).trimmed();
        inSection = inSection || isSection(t);
        QString key, value;
        if (inSection || !splitKey(t, key, value)) {
            project->lines().push_back(entry);
            continue;
        }
        const bool isForm = key.compare(u"Form", Qt::CaseInsensitive) == 0;
        const bool isModule = key.compare(u"Module", Qt::CaseInsensitive) == 0;
        if (key.compare(u"Name", Qt::CaseInsensitive) == 0) {
            project->setName(values::unquote(value).value_or(value));
            entry.kind = ProjectLine::Kind::Name;
            entry.readName = project->name();
        } else if (isForm || isModule) {
            QString name, written = value;
            if (isModule && value.contains(u';')) {
                name = value.first(value.indexOf(u';')).trimmed();
                written = value.sliced(value.indexOf(u';') + 1).trimmed();
            }
            const auto kind = isForm ? Component::Kind::Form : Component::Kind::Module;
            const QString wanted = extension(kind);
            if (!written.endsWith(wanted, Qt::CaseInsensitive)) {
                result.warnings
                    << QStringLiteral(
                           "Line %1 (%2): a %3 file is needed here; the line is kept as it is.")
                           .arg(number)
                           .arg(line.trimmed(), wanted);
            } else {
                const QString componentPath = resolve(folder, written);
                if (name.isEmpty())
                    name = QFileInfo(componentPath).completeBaseName();
                const auto id = fileId(componentPath);
                const auto owner = id ? owners.find(*id) : owners.end();
                if (owner != owners.end()) {
                    result.warnings
                        << QStringLiteral(
                               "Line %1 (%2): %3 is already %4; the line is kept as it is.")
                               .arg(number)
                               .arg(line.trimmed(), componentPath, owner->second);
                } else if (auto read = componentfile::readFile(kind, componentPath, name);
                           !read.component) {
                    result.warnings
                        << QStringLiteral("Line %1 (%2): %3; the line is kept as it is.")
                               .arg(number)
                               .arg(line.trimmed(), read.error);
                } else {
                    entry.kind = ProjectLine::Kind::Component;
                    entry.readName = name;
                    entry.readPath = written;
                    entry.component = project->addComponent(std::move(read.component));
                    if (id)
                        owners.emplace(*id, s("the file of ") + describe(*entry.component));
                }
            }
        }
        project->lines().push_back(entry);
    }
    project->setFileName(file);
    project->markSaved();
    result.project = std::move(project);
    return result;
}

// Builds the text from the kept lines and adds what they lack, without changing the project. The
// list behind the text goes to written, if given, so that save() can install it once the file is
// on disk.
QString format(const Project &project, const QString &projectFolder,
               std::vector<ProjectLine> *written)
{
    std::vector<ProjectLine> out;
    std::vector<const Component *> listed;
    qsizetype afterComponents = -1;
    bool named = false;
    // Compares addresses only, so a line's pointer is not followed until its component is known to
    // be in the project.
    const auto present = [&](const Component *c) {
        return std::any_of(project.components().begin(), project.components().end(),
                           [&](const auto &p) { return p.get() == c; });
    };
    const auto lineFor = [&](Component *c, const ProjectLine *read) {
        const QString rel = relative(projectFolder, c->fileName());
        ProjectLine line{ProjectLine::Kind::Component, componentLine(*c, rel), c, c->name(), rel};
        // The line keeps its own text, spacing included, while name and path are unchanged. The
        // path is compared without case because resolve() may have corrected it. A path read with
        // forward slashes does not match the backslashes of relative(), so that line is written
        // anew.
        if (read && !read->text.isEmpty() && read->readName == c->name() &&
            read->readPath.compare(rel, Qt::CaseInsensitive) == 0) {
            line.text = read->text;
            line.readPath = read->readPath;
        }
        return line;
    };
    for (const ProjectLine &line : project.lines()) {
        switch (line.kind) {
        case ProjectLine::Kind::Other:
            out.push_back(line);
            break;
        case ProjectLine::Kind::Name:
            named = true;
            if (line.readName == project.name())
                out.push_back(line);
            else
                out.push_back({ProjectLine::Kind::Name,
                               s("Name=") + values::quote(project.name()),
                               nullptr,
                               project.name(),
                               {}});
            break;
        case ProjectLine::Kind::Component:
            // The line of a component that is no longer in the project is dropped here.
            if (!present(line.component))
                break;
            out.push_back(lineFor(line.component, &line));
            listed.push_back(line.component);
            // Ends up just behind the last component line, where new components are put.
            afterComponents = static_cast<qsizetype>(out.size());
            break;
        }
    }
    // With no component line to follow, new components go after a leading Type= line, or else to
    // the very top.
    if (afterComponents < 0)
        afterComponents =
            !out.empty() && out.front().text.startsWith(u"Type=", Qt::CaseInsensitive) ? 1 : 0;
    for (const auto &c : project.components()) {
        if (std::find(listed.begin(), listed.end(), c.get()) != listed.end())
            continue;
        // The position moves on with each insertion, so new components keep the project's order.
        // It is an index because inserting can invalidate iterators.
        out.insert(out.begin() + afterComponents++, lineFor(c.get(), nullptr));
    }
    if (!named) {
        // Before the first [section], where it is read as the project's name.
        const auto section = std::find_if(out.begin(), out.end(), [](const ProjectLine &line) {
            return line.kind == ProjectLine::Kind::Other &&
                   isSection(QStringView(line.text).trimmed());
        });
        out.insert(section, {ProjectLine::Kind::Name,
                             s("Name=") + values::quote(project.name()),
                             nullptr,
                             project.name(),
                             {}});
    }
    QString text;
    // Each line ends in CR and LF, the last one included.
    for (const ProjectLine &line : out)
        text += line.text + s("\r\n");
    // Moved only after the text is built from it.
    if (written)
        *written = std::move(out);
    return text;
}

// Plans all paths, checks them for clashes, writes the components and writes the project file
// last, so that it names files already on disk. If a write fails, the components written so far
// keep their new paths and clean state, while the project's lines and file name stay as they were.
SaveResult save(Project &project, const QString &path, SaveMode mode)
{
    SaveResult result;
    const QFileInfo target(path);
    const QString file = target.absoluteFilePath();
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        result.error = QStringLiteral("The folder %1 does not exist.").arg(folder);
        return result;
    }
    // New files are never named as the project file.
    QStringList taken{file};
    std::vector<std::pair<Component *, QString>> plan;
    for (const auto &c : project.components()) {
        QString componentPath = c->fileName();
        // A component without a file gets one in the target folder. Save As also gives a new place
        // to components from other folders: /old/A.bas saved to /new becomes /new/A.bas if that is
        // free. A plain save leaves such files where they are.
        if (componentPath.isEmpty() ||
            (mode == SaveMode::SaveAs && QFileInfo(componentPath).absolutePath() != folder)) {
            const QString preferred = componentPath.isEmpty() ? fileStem(*c) + extension(c->kind())
                                                              : QFileInfo(componentPath).fileName();
            componentPath = freeFile(folder, preferred, *c, taken);
        }
        taken << componentPath;
        plan.emplace_back(c.get(), componentPath);
    }
    // One file never receives two things: refuse before anything is written.
    Targets targets;
    for (const auto &[c, componentPath] : plan) {
        // Compared by identity as well as by path, so a component file that is a link to the
        // project file is found too.
        if (sameFile(componentPath, file)) {
            result.error =
                QStringLiteral("%1 is the file of %2; the project file cannot be saved over it.")
                    .arg(file, describe(*c));
            return result;
        }
        if (const QString other = targets.add(componentPath, describe(*c)); !other.isEmpty()) {
            result.error = QStringLiteral("%1 would be written for both %2 and %3.")
                               .arg(componentPath, other, describe(*c));
            return result;
        }
    }
    for (auto &[c, componentPath] : plan) {
        // A clean component is skipped only if its path is unchanged and the file is still there;
        // one whose file has vanished is written again.
        if (!c->isDirty() && componentPath == c->fileName() && QFileInfo::exists(componentPath))
            continue;
        bool lossy = false;
        result.error =
            componentfile::writeAnsiFile(componentPath, componentfile::format(*c), &lossy);
        if (!result.error.isEmpty())
            return result;
        // Unlike the sentences open() collects, the warnings here are bare paths of files whose
        // text could not be written without loss.
        if (lossy)
            result.warnings << componentPath;
        // Must come before format() below, which takes the path of each component line from the
        // component's file name.
        c->setFileName(componentPath);
        c->setDirty(false);
    }
    std::vector<ProjectLine> written;
    bool lossy = false;
    result.error = componentfile::writeAnsiFile(file, format(project, folder, &written), &lossy);
    if (!result.error.isEmpty())
        return result;
    if (lossy)
        result.warnings << file;
    // From here on the lines carry the names and paths just written, so the next save compares
    // with what is on disk now, and added components have lines of their own.
    project.lines() = std::move(written);
    project.setFileName(file);
    project.markSaved();
    return result;
}

// False when nothing exists at the path or when it leads to the project's own file, even by
// another spelling or a link. For a project never saved, each existing file counts as another one.
bool replacesOtherFile(const Project &project, const QString &path)
{
    return QFileInfo::exists(path) &&
           (project.fileName().isEmpty() || !sameFile(path, project.fileName()));
}

} // namespace devhost::projectfile
