// Reading and writing module and form files: Begin ... End blocks, attributes, code.
#include "componentfile.h"

#include "devhost/linebreaks.h"

#include "core/ansi.h"
#include "core/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace devhost::componentfile {

namespace {

// Turns the text of a module or form file into a Component and back. parse() takes the text in
// file order: header lines and the Begin block for a form, then the Attribute lines, then the
// code; format() writes the parts in the same order. Lines are kept as they were read beside the
// values parsed from them, and formatObject() prefers those lines, so whatever was not understood
// or not changed is written back as it stood. readAnsiFile() and writeAnsiFile() convert between
// the code page's bytes and text, and failures come back as messages, not exceptions.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The word must end where the line ends or at a space, so BeginProperty is not taken for Begin.
// Expects text without leading spaces.
bool startsWithWord(QStringView trimmed, QStringView word)
{
    if (!trimmed.startsWith(word, Qt::CaseInsensitive))
        return false;
    return trimmed.size() == word.size() || trimmed[word.size()].isSpace();
}

bool isVbNameLine(QStringView line)
{
    const QStringView t = line.trimmed();
    if (!startsWithWord(t, u"Attribute"))
        return false;
    // 9 is the length of Attribute, which the test above has matched; likewise 7 below is that of
    // VB_Name, so a longer word such as VB_NameSpace does not count.
    const QStringView rest = t.sliced(9).trimmed();
    return rest.startsWith(u"VB_Name", Qt::CaseInsensitive) &&
           (rest.size() == 7 || rest[7].isSpace() || rest[7] == u'=');
}

// The first VB_Name line decides, even when it has no equals sign and so yields nothing.
std::optional<QString> vbName(const QStringList &attributes)
{
    for (const QString &line : attributes) {
        if (!isVbNameLine(line))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            return std::nullopt;
        return values::unquote(values::stripComment(QStringView(line).sliced(equals + 1)));
    }
    return std::nullopt;
}

// Parses form file lines into objects, from a Begin line to its End. A real
// form nests its controls a few levels deep (a frame in a picture box);
// deeper blocks are refused, so that no file can exhaust the stack here or
// wherever a form is walked.
class FormParser
{
public:
    static constexpr int maxDepth = 64;

    explicit FormParser(const QStringList &lines) : m_lines(lines) {}

    // On entry i is at a Begin line; on success it is just past the matching End. On failure the
    // result is null and error is set, and each outer level passes the null on, dropping the
    // objects built so far.
    std::unique_ptr<DesignObject> object(qsizetype &i, QString &error, int depth = 1)
    {
        const QString &begin = m_lines[i];
        // The form itself is at depth 1, so controls can go 63 levels below it. The test comes
        // before the recursion can go any deeper.
        if (depth > maxDepth) {
            error = QStringLiteral("the Begin line %1 (\"%2\") is nested more than %3 levels deep")
                        .arg(i + 1)
                        .arg(begin.trimmed())
                        .arg(maxDepth);
            return nullptr;
        }
        // "Begin VB.CommandButton Command1 " gives VB.CommandButton as the class and Command1 as
        // the name. value() returns an empty string for a word that is absent, so a bare Begin
        // line does not read past the list.
        const QStringList words = begin.simplified().split(u' ');
        const QString fileClass = words.value(1);
        const QString name = words.value(2);
        auto obj = std::make_unique<DesignObject>(fileClass, name, classes::byFileClass(fileClass));
        obj->beginLine = begin;
        const qsizetype beginAt = i++;
        while (i < m_lines.size()) {
            const QString &line = m_lines[i];
            const QStringView t = QStringView(line).trimmed();
            if (t.compare(u"End", Qt::CaseInsensitive) == 0) {
                obj->endLine = line;
                ++i;
                return obj;
            }
            if (startsWithWord(t, u"BeginProperty")) {
                // block() has already moved i past EndProperty, so the loop must go on without
                // another step; the same holds for a nested object below.
                if (!block(*obj, i, error))
                    return nullptr;
                continue;
            }
            if (startsWithWord(t, u"Begin")) {
                auto child = object(i, error, depth + 1);
                if (!child)
                    return nullptr;
                obj->addChild(std::move(child));
                continue;
            }
            property(*obj, line);
            ++i;
        }
        error = QStringLiteral("the Begin line %1 (\"%2\") has no End")
                    .arg(beginAt + 1)
                    .arg(begin.trimmed());
        return nullptr;
    }

private:
    // Stores one line as an entry. A line with no usable name before an equals sign is kept only
    // as raw text, so that it is not lost on writing.
    void property(DesignObject &obj, const QString &line)
    {
        // The first equals sign splits the line, so Caption = "a=b" gives the name Caption and the
        // text "a=b" with its quotes.
        const qsizetype equals = line.indexOf(u'=');
        const QString name = equals < 0 ? QString() : line.first(equals).trimmed();
        if (name.isEmpty() || name.contains(u' ')) {
            obj.entries().push_back(PropertyEntry{{}, {}, {}, {line}});
            return;
        }
        const QString text = line.sliced(equals + 1).trimmed();
        PropertyEntry entry{name, {}, text, {line}};
        // An entry holds either a parsed value or the text. The text stays when the class or the
        // property is unknown or the value cannot be read.
        if (const PropertyInfo *info = obj.classInfo() ? obj.classInfo()->property(name) : nullptr)
            if (const auto value = values::fromFile(*info, text)) {
                entry.value = *value;
                entry.text.clear();
            }
        obj.entries().push_back(std::move(entry));
    }

    // Collects a BeginProperty block with all blocks nested in it as one entry, and leaves i after
    // its EndProperty. Depth goes up at each BeginProperty, and the EndProperty that brings it
    // back to 0 ends the block.
    bool block(DesignObject &obj, qsizetype &i, QString &error)
    {
        const qsizetype start = i;
        const QStringList words = m_lines[i].simplified().split(u' ');
        int depth = 0;
        QStringList lines;
        for (; i < m_lines.size(); ++i) {
            const QStringView t = QStringView(m_lines[i]).trimmed();
            lines << m_lines[i];
            if (startsWithWord(t, u"BeginProperty"))
                ++depth;
            else if (startsWithWord(t, u"EndProperty") && --depth == 0)
                break;
        }
        // The break above leaves i on the closing line, so reaching the end of the list means that
        // none was found.
        if (i >= m_lines.size()) {
            error = QStringLiteral("the BeginProperty line %1 has no EndProperty").arg(start + 1);
            return false;
        }
        ++i;
        PropertyEntry entry{words.value(1), {}, {}, lines};
        if (entry.name.compare(u"Font", Qt::CaseInsensitive) == 0 && obj.classInfo() &&
            obj.classInfo()->property(u"Font") && depth == 0) {
            // The first and last of the collected lines are the block's own frame: of five lines,
            // mid(1, 3) passes the inner three. If they cannot be read as a font, the entry has no
            // value but still keeps its lines.
            if (const auto font = values::fontFromLines(lines.mid(1, lines.size() - 2)))
                entry.value = QVariant::fromValue(*font);
        }
        obj.entries().push_back(std::move(entry));
        return true;
    }

    // Only a reference, so the list has to outlive the parser.
    const QStringList &m_lines;
};

// Writes an object's entries, then its children one level deeper. Each level indents by three
// spaces: at depth 1 a new Begin line gets 3 and its properties 6.
void formatObject(const DesignObject &obj, int depth, QStringList &out)
{
    const QString indent(3 * depth, u' ');
    const QString inner(3 * (depth + 1), u' ');
    // A Begin line read without its class keeps none, but when it is written
    // anew the name must not take the class's place: a form is a VB.Form.
    const QString fileClass =
        obj.fileClass().isEmpty() && depth == 0 ? classes::form().fileClass : obj.fileClass();
    out << (obj.beginLine.isEmpty() ? indent + s("Begin ") + fileClass + u' ' + obj.name() + u' '
                                    : obj.beginLine);
    for (const PropertyEntry &e : obj.entries()) {
        // Kept lines win over the value and the text, so an entry is formatted anew only when its
        // lines are empty.
        if (!e.lines.isEmpty()) {
            out << e.lines;
            continue;
        }
        if (e.name.isEmpty())
            continue;
        // Without a parsed value the text is written as it is; it is already in the file's
        // notation.
        if (!e.value.isValid()) {
            out << values::propertyLine(inner, e.name, e.text);
            continue;
        }
        const PropertyInfo *info = obj.classInfo() ? obj.classInfo()->property(e.name) : nullptr;
        if (info && info->type == ValueType::Font) {
            out << inner + s("BeginProperty Font ");
            out << values::fontLines(e.value.value<FontValue>(), inner + s("   "));
            out << inner + s("EndProperty");
        } else if (info) {
            out << values::propertyLine(inner, e.name, values::toFile(*info, e.value));
        }
    }
    for (const auto &child : obj.children())
        formatObject(*child, depth + 1, out);
    out << (obj.endLine.isEmpty() ? indent + s("End") : obj.endLine);
}

QString codeAfter(const text::Lines &split, qsizetype from)
{
    if (from >= split.lines.size())
        return {};
    QString code = split.lines.mid(from).join(u'\n');
    // join() puts breaks only between lines, so the final one has to be added: lines A and B give
    // A\nB\n if the last line was ended, and A\nB if not.
    if (split.lastLineEnded)
        code += u'\n';
    return code;
}

// Stops at the first line that is no Attribute line; one that comes later stays part of the code.
// Returns the index where the code begins.
qsizetype attributesFrom(const QStringList &lines, qsizetype i, QStringList &attributes)
{
    while (i < lines.size() && startsWithWord(QStringView(lines[i]).trimmed(), u"Attribute"))
        attributes << lines[i++];
    return i;
}

} // namespace

ReadResult parse(Component::Kind kind, const QString &text, const QString &fallbackName)
{
    const text::Lines split = text::splitLines(text);
    const QStringList &lines = split.lines;
    ReadResult result;
    qsizetype i = 0;
    QStringList header;
    std::unique_ptr<DesignObject> form;
    if (kind == Component::Kind::Form) {
        // Whatever stands before the Begin line is kept as the header, for format() to write back.
        while (i < lines.size() && !startsWithWord(QStringView(lines[i]).trimmed(), u"Begin"))
            header << lines[i++];
        if (i >= lines.size()) {
            result.error = s("it has no Begin line, so it is not a form file");
            return result;
        }
        form = FormParser(lines).object(i, result.error);
        if (!form)
            return result;
    }
    QStringList attributes;
    i = attributesFrom(lines, i, attributes);

    // The VB_Name attribute goes before the name on the Begin line, and the caller's fallback is
    // used when neither gives a name.
    QString name = vbName(attributes).value_or(form ? form->name() : QString());
    if (name.isEmpty())
        name = fallbackName;
    auto component = std::make_unique<Component>(kind, name);
    component->setHeaderLines(header);
    component->setAttributeLines(attributes);
    if (form) {
        // The form takes the component's name before setForm(), which indexes the names it finds.
        if (form->name() != name)
            form->setName(name);
        component->setForm(std::move(form));
    }
    component->setCode(codeAfter(split, i));
    component->setSelection(0, 0);
    // Setting a non-empty code marked the component dirty, so the flag is reset after it; what was
    // just read has no changes to save.
    component->setDirty(false);
    result.component = std::move(component);
    return result;
}

QString format(const Component &component)
{
    QStringList out = component.headerLines();
    if (component.form())
        formatObject(*component.form(), 0, out);
    const QString nameLine = QStringLiteral("Attribute VB_Name = \"%1\"").arg(component.name());
    bool named = false;
    QStringList attributes;
    for (const QString &line : component.attributeLines()) {
        // Only the first VB_Name line follows the component's name. It is kept as read while it
        // still gives that name and replaced after a rename; further ones pass through unchanged.
        if (isVbNameLine(line) && !named) {
            named = true;
            attributes << (vbName({line}) == component.name() ? line : nameLine);
        } else {
            attributes << line;
        }
    }
    // A component without such a line gets one in front of its other attributes, so that its name
    // can be read back.
    if (!named)
        attributes.prepend(nameLine);
    out << attributes;
    QString text;
    for (const QString &line : out)
        text += line + s("\r\n");
    return text + text::toCrLf(component.code());
}

// Gives nothing on failure and then sets *error, so error must not be null.
std::optional<QString> readAnsiFile(const QString &path, qint64 maxBytes, QString *error)
{
    zandle::RegularFile file = zandle::RegularFile::open(QFile::encodeName(path).toStdString());
    if (file.kind() == zandle::FileKind::Missing) {
        *error = QStringLiteral("%1 was not found").arg(path);
        return std::nullopt;
    }
    if (!file) {
        *error = QStringLiteral("%1 cannot be read: it %2")
                     .arg(path, QString::fromStdString(file.problem()));
        return std::nullopt;
    }
    // Refuses a large file before reading it. The same limit goes to readAll(), as a file can grow
    // after its size was taken.
    if (file.size() > maxBytes) {
        *error = QStringLiteral("%1 is too large (%2 bytes)").arg(path).arg(file.size());
        return std::nullopt;
    }
    // Read as far as the file goes, and no further than the limit.
    const std::optional<std::string> bytes = file.readAll(static_cast<std::size_t>(maxBytes));
    if (!bytes) {
        *error = file.error() == EFBIG
                     ? QStringLiteral("%1 is not a text file").arg(path)
                     : QStringLiteral("%1 cannot be read: %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(file.error())));
        return std::nullopt;
    }
    // A NUL byte is taken as the mark of a binary file.
    if (bytes->find('\0') != std::string::npos) {
        *error = QStringLiteral("%1 is not a text file").arg(path);
        return std::nullopt;
    }
    return zandle::fromAnsi(*bytes);
}

ReadResult readFile(Component::Kind kind, const QString &path, const QString &fallbackName)
{
    QString error;
    // The limit is 67108864 bytes, and a file of just that size still passes. The message already
    // names the path, so it is returned unchanged.
    const auto text = readAnsiFile(path, 64 * 1024 * 1024, &error);
    if (!text)
        return {nullptr, error};
    ReadResult result = parse(kind, *text, fallbackName);
    // The messages of parse() lack the path and are completed here, as in "... cannot be read: it
    // has no Begin line, so it is not a form file".
    if (result.component)
        result.component->setFileName(QFileInfo(path).absoluteFilePath());
    else
        result.error = QStringLiteral("%1 cannot be read: %2").arg(path, result.error);
    return result;
}

// Returns an empty string on success, else the message. Text that does not fit the code page is
// written all the same; lossy, which may be null, tells the caller about it.
QString writeAnsiFile(const QString &path, const QString &text, bool *lossy)
{
    const std::string bytes = zandle::toAnsi(text);
    if (lossy)
        *lossy = zandle::fromAnsi(bytes) != text;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit())
        return QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
    return {};
}

} // namespace devhost::componentfile
