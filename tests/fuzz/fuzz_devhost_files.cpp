// Fuzzes the host's readers of form, module and project files: any file is
// read or refused with a reason, what is read is written back the same way
// each time, and a project saved elsewhere reopens with every component's
// name and code, each in a file of its own inside the project's folder.
//
// The input is a project file, then optionally "\x01\x01" and a form file
// (F.frm), then "\x01\x01" and a module file (M.bas); the pieces are also read
// on their own as forms and modules.
#include "devhost/componentfile.h"
#include "devhost/projectfile.h"

#include "core/ansi.h"
#include "fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace devhost;

QString text(std::string_view bytes)
{
    return zandle::fromAnsi(bytes);
}

// Scratch folders for the process, removed when it exits. They are kept in
// memory where the system offers a folder for that: every save syncs its
// files to the disk, which would otherwise take most of the time.
struct Scratch
{
    Scratch()
    {
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        const QString base =
            memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
        QByteArray name = QFile::encodeName(base) + "/zandle-fuzz-files-XXXXXX";
        check(::mkdtemp(name.data()) != nullptr);
        root = QFile::decodeName(name);
    }
    ~Scratch() { QDir(root).removeRecursively(); }

    // An empty folder of the given name.
    QString folder(const QString &name) const
    {
        QDir dir(root + u'/' + name);
        if (dir.exists())
            check(dir.removeRecursively());
        check(QDir(root).mkdir(name));
        return dir.path();
    }
    QString root;
};

const Scratch &scratch()
{
    static const Scratch s;
    return s;
}

void writeBytes(const QString &path, std::string_view bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly));
    check(file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
          static_cast<qint64>(bytes.size()));
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads a component from text; what is read is written back the same way
// every time, and reads again as the same component.
void checkComponent(Component::Kind kind, const QString &input)
{
    const auto read = componentfile::parse(kind, input, QStringLiteral("Fallback"));
    if (!read.component) {
        check(!read.error.isEmpty());
        return;
    }
    const Component &c = *read.component;
    for (const DesignObject *o : c.controls()) {
        static_cast<void>(o->font()); // from each control up through its containers
        static_cast<void>(o->className());
    }
    const QString written = componentfile::format(c);
    const auto again = componentfile::parse(kind, written, QStringLiteral("Other"));
    check(again.component != nullptr);
    check(again.component->name() == c.name());
    check(again.component->code() == c.code());
    check(again.component->controls().size() == c.controls().size());
    check(componentfile::format(*again.component) == written);
}

// Opens the project; saved elsewhere it reopens with the same components,
// no two of them in one file and all inside its folder, saving it again
// writes the same bytes, and an edit of each component is kept.
void checkProject(const QString &folder)
{
    const QString path = folder + QStringLiteral("/P.vbp");
    auto opened = projectfile::open(path);
    if (!opened.project) {
        check(!opened.error.isEmpty());
        return;
    }
    Project &p = *opened.project;
    QSet<QString> files{QFileInfo(path).canonicalFilePath()};
    for (const auto &c : p.components()) {
        const QString canonical = QFileInfo(c->fileName()).canonicalFilePath();
        check(!canonical.isEmpty() && !files.contains(canonical));
        files.insert(canonical);
    }
    projectfile::format(p, folder);

    const QString out = scratch().folder(QStringLiteral("out"));
    const QString target = out + QStringLiteral("/P.vbp");
    const auto saved = projectfile::save(p, target, projectfile::SaveMode::SaveAs);
    check(saved.error.isEmpty());
    for (const auto &c : p.components())
        check(QFileInfo(c->fileName()).absolutePath() == out);
    auto reopened = projectfile::open(target);
    check(reopened.project != nullptr);
    const Project &r = *reopened.project;
    check(r.components().size() == p.components().size());
    for (std::size_t i = 0; i < r.components().size(); ++i) {
        const Component &a = *p.components()[i];
        const Component &b = *r.components()[i];
        check(a.name() == b.name());
        check(a.kind() == b.kind());
        check(a.fileName() == b.fileName());
        check(componentfile::format(a) == componentfile::format(b));
    }
    const QByteArray projectBytes = readBytes(target);
    check(
        projectfile::save(*reopened.project, target, projectfile::SaveMode::Save).error.isEmpty());
    check(readBytes(target) == projectBytes);

    // An edit of every component, saved in place, is there when it reopens.
    QStringList edits;
    for (const auto &c : reopened.project->components()) {
        edits << QStringLiteral("' edit %1\n").arg(edits.size()) + c->code();
        c->setCode(edits.back());
    }
    check(
        projectfile::save(*reopened.project, target, projectfile::SaveMode::Save).error.isEmpty());
    const auto edited = projectfile::open(target);
    check(edited.project != nullptr);
    check(edited.project->components().size() == static_cast<std::size_t>(edits.size()));
    for (qsizetype i = 0; i < edits.size(); ++i)
        check(edited.project->components()[static_cast<std::size_t>(i)]->code() == edits[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    constexpr std::string_view separator = "\x01\x01";
    std::string_view pieces[3];
    std::string_view rest = input;
    for (std::string_view &piece : pieces) {
        const std::size_t at = rest.find(separator);
        piece = rest.substr(0, at);
        rest =
            at == std::string_view::npos ? std::string_view() : rest.substr(at + separator.size());
    }

    checkComponent(Component::Kind::Form, text(pieces[1].empty() ? input : pieces[1]));
    checkComponent(Component::Kind::Module, text(pieces[2].empty() ? input : pieces[2]));

    const QString folder = scratch().folder(QStringLiteral("in"));
    writeBytes(folder + QStringLiteral("/P.vbp"), pieces[0]);
    writeBytes(folder + QStringLiteral("/F.frm"), pieces[1]);
    writeBytes(folder + QStringLiteral("/M.bas"), pieces[2]);
    checkProject(folder);
    return 0;
}
