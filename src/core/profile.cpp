// Reading and writing profile files line by line, keeping what is not touched.
#include "profile.h"

#include "ansi.h"
#include "regularfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <list>
#include <optional>
#include <unordered_set>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>

namespace zandle::profile {

namespace {

// Splits a profile text into lines, looks up and edits single lines among them, and joins them
// again. The functions that take a path load the file's bytes and hand them to their namesakes in
// the text namespace, which build a Document, find the section's range of lines and then the keys
// inside it. Lines are views into the loaded bytes, so those must stay alive and unchanged while
// the Document is in use. A write works out the whole new text first, then checks the file and its
// folder, and replaces the file last.
constexpr std::string_view blanks = " \t\r";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(blanks);
    // A text of nothing but blanks has no first character to keep; without this return, npos would
    // go to substr as a start and throw.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string_view untilZero(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// An argument as Windows sees it: a C string, compared without its blanks.
std::string_view argument(std::string_view text)
{
    return trim(untilZero(text));
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ansiUpper(static_cast<unsigned char>(a[i])) !=
            ansiUpper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A line of the text a Document was made from, or of a text it holds itself.
struct Line
{
    std::string_view content; // without the line end
    std::string_view eol;     // "\r\n", "\n", "\r", or empty for a last line without one
};

enum class Kind
{
    Blank,
    Comment,
    Section,
    Key,
    Other
};

struct Classified
{
    Kind kind = Kind::Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key value, trimmed
};

// The first character that is not blank is tested before any equals sign is looked for, so "; a=1"
// is a comment and "[a=1]" a section. Name and value are views into the line. A zero character
// ends the name here, while the value keeps what follows one until the readers cut it.
Classified classify(std::string_view content, bool firstLine)
{
    if (firstLine && content.starts_with(byteOrderMark))
        content.remove_prefix(byteOrderMark.size());
    const std::string_view text = trim(content);
    if (text.empty())
        return {Kind::Blank, {}, {}};
    if (text.front() == ';')
        return {Kind::Comment, {}, {}};
    if (text.front() == '[') {
        const std::string_view inside = text.substr(1);
        // Without a "]" the name runs to the end of the line, because find gives npos. Text behind
        // the bracket is dropped: "[Main] x" names Main.
        return {Kind::Section, trim(untilZero(inside.substr(0, inside.find(']')))), {}};
    }
    // The first equals sign splits the line, so "Path = a=b" gives the name Path and the value
    // "a=b".
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return {Kind::Other, {}, {}};
    const std::string_view name = trim(untilZero(text.substr(0, equals)));
    if (name.empty())
        return {Kind::Other, {}, {}};
    return {Kind::Key, name, trim(text.substr(equals + 1))};
}

// The lines of a profile text, kept as they are, and the edits of a write.
// It refers to the text it is made from, which must outlive it.
class Document
{
public:
    explicit Document(std::string_view bytes)
    {
        // CR LF, LF and a lone CR each end a line.
        std::size_t start = 0;
        // Each turn takes one line with its end. A text that ends with a line end gets no empty
        // line after it, and an empty text has no lines at all.
        while (start < bytes.size()) {
            const std::size_t end = bytes.find_first_of("\r\n", start);
            if (end == std::string_view::npos) {
                m_lines.push_back({bytes.substr(start), {}});
                break;
            }
            std::size_t next = end + 1;
            if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n')
                ++next;
            m_lines.push_back({bytes.substr(start, end - start), bytes.substr(end, next - end)});
            start = next;
        }
        m_eol = "\r\n";
        for (const Line &line : m_lines) {
            if (!line.eol.empty()) {
                m_eol = line.eol;
                break;
            }
        }
    }

    // A text that is gone once the Document is made is no text to refer to.
    explicit Document(std::string &&) = delete;
    // The lines of a copy would still point at strings in the m_edits of the original.
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // Only the first line can carry the byte order mark. It is skipped for the classification but
    // stays in the content, so a write keeps it.
    Classified at(std::size_t index) const { return classify(m_lines[index].content, index == 0); }

    // The first section of the name: its header line and the end of its body.
    std::optional<std::pair<std::size_t, std::size_t>> section(std::string_view name) const
    {
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const Classified line = at(i);
            if (line.kind != Kind::Section || !sameName(line.name, name))
                continue;
            std::size_t end = i + 1;
            // The body runs to the next header of any name or to the end of the text; end is one
            // past its last line.
            while (end < m_lines.size() && at(end).kind != Kind::Section)
                ++end;
            return std::pair{i, end};
        }
        return std::nullopt;
    }

    std::optional<std::size_t> key(std::pair<std::size_t, std::size_t> body,
                                   std::string_view name) const
    {
        for (std::size_t i = body.first + 1; i < body.second; ++i) {
            const Classified line = at(i);
            if (line.kind == Kind::Key && sameName(line.name, name))
                return i;
        }
        return std::nullopt;
    }

    // The line must be a key line, so that its equals sign is sure to be found. Everything up to
    // the old value stays: "Name = old" given "new" becomes "Name = new". The text goes into
    // m_edits because content is only a view and needs a string that outlives this call.
    void setValue(std::size_t index, std::string_view value)
    {
        std::string_view &content = m_lines[index].content;
        std::size_t keep = content.find('=') + 1;
        while (keep < content.size() && (content[keep] == ' ' || content[keep] == '\t'))
            ++keep;
        content = m_edits.emplace_back(std::string(content.substr(0, keep)) + std::string(value));
    }

    void remove(std::size_t index)
    {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void insert(std::size_t index, std::string content)
    {
        // A last line without a line end would run into the new one: "a=1" and "b=2" would become
        // "a=1b=2".
        if (index > 0 && m_lines[index - 1].eol.empty())
            m_lines[index - 1].eol = m_eol;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index),
                       Line{m_edits.emplace_back(std::move(content)), m_eol});
    }

    // Where a new key of the section goes: behind its last line that is not blank.
    std::size_t endOfContent(std::pair<std::size_t, std::size_t> body) const
    {
        std::size_t end = body.second;
        // Stops just behind the header, so the first key of an empty section follows it directly.
        // Comments count as content, and a new key goes after them.
        while (end > body.first + 1 && at(end - 1).kind == Kind::Blank)
            --end;
        return end;
    }

    std::size_t size() const { return m_lines.size(); }

    // Each byte of the source lies in the content or the end of exactly one line, so a Document
    // without edits gives back the same text.
    std::string bytes() const
    {
        std::size_t total = 0;
        for (const Line &line : m_lines)
            total += line.content.size() + line.eol.size();
        std::string out;
        out.reserve(total);
        for (const Line &line : m_lines) {
            out += line.content;
            out += line.eol;
        }
        return out;
    }

private:
    std::vector<Line> m_lines;
    std::string_view m_eol;
    std::list<std::string> m_edits; // the texts of changed and added lines, which stay put
};

enum class ReadStatus
{
    Ok,
    Missing,
    Unreadable
};

// The bytes are complete only with the status Ok; after a failed read they may hold the part that
// came before the error.
struct FileBytes
{
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string error;
};

// Profile files are small: a larger one is no settings file.
constexpr std::size_t maxProfileBytes = std::size_t{16} << 20;

FileBytes readFile(const std::filesystem::path &path)
{
    FileBytes result;
    RegularFile file = RegularFile::open(path);
    if (!file) {
        result.status =
            file.kind() == FileKind::Missing ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.error = "it " + file.problem();
        return result;
    }
    std::optional<std::string> bytes = file.readAll(maxProfileBytes);
    if (!bytes) {
        result.status = ReadStatus::Unreadable;
        result.error = file.error() == EFBIG
                           ? "it is too large for a settings file"
                           : std::string("it cannot be read (") + std::strerror(file.error()) + ")";
        return result;
    }
    result.status = ReadStatus::Ok;
    result.bytes = std::move(*bytes);
    return result;
}

std::string limited(std::string_view text, std::size_t bufferSize)
{
    // With a size of 0, bufferSize - 1 would wrap round to the largest value and lift the limit. A
    // size of 5 turns "abcdef" into "abcd", and a size of 1 gives an empty text.
    if (bufferSize == 0)
        return {};
    return std::string(untilZero(text.substr(0, bufferSize - 1)));
}

std::string_view unquoted(std::string_view value)
{
    // The size check keeps a lone quote from counting as both ends of a pair. Only the outer pair
    // goes, so quotes inside it stay.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

WriteResult failed(const std::filesystem::path &path, std::string_view why)
{
    return {false, "Cannot write " + path.string() + ": " + std::string(why)};
}

text::Edit refused(std::string_view why)
{
    return {false, {}, std::string(why)};
}

// Where a symbolic link in the file's place points when nothing is there (an
// empty text when the link cannot be read); nothing when there is no such link.
std::optional<std::string> danglingLinkTarget(const std::filesystem::path &path)
{
    struct stat link
    {
    };
    struct stat target
    {
    };
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
        ::stat(path.c_str(), &target) == 0)
        return std::nullopt;
    std::error_code error;
    std::filesystem::path to = std::filesystem::read_symlink(path, error);
    if (error)
        return std::string();
    // A relative target counts from the link's folder: /a/b/x.ini pointing to ../c.ini gives
    // /a/c.ini.
    if (to.is_relative())
        to = path.parent_path() / to;
    return to.lexically_normal().string();
}

// Replaces the file's bytes atomically; a link is written through.
WriteResult replaceFile(const std::filesystem::path &path, const std::string &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so a return before that
    // leaves the old file untouched.
    QSaveFile out(QFile::decodeName(path.c_str()));
    if (!out.open(QIODevice::WriteOnly))
        return failed(path, out.errorString().toStdString());
    if (out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        const std::string why = out.errorString().toStdString();
        out.cancelWriting();
        return failed(path, why);
    }
    if (!out.commit())
        return failed(path, out.errorString().toStdString());
    return {true, {}};
}

} // namespace

std::filesystem::path windowsFolder()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return std::filesystem::path(config);
    const char *home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd *user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : "/";
    }
    return std::filesystem::path(home) / ".config";
}

std::filesystem::path resolve(const std::filesystem::path &file)
{
    if (!file.empty() && !file.has_parent_path())
        return windowsFolder() / file;
    return file;
}

std::string readString(const std::filesystem::path &file, std::string_view section,
                       std::string_view key, std::string_view defaultValue, std::size_t bufferSize)
{
    const FileBytes read = readFile(resolve(file));
    return text::readString(read.status == ReadStatus::Ok ? read.bytes : std::string_view(),
                            section, key, defaultValue, bufferSize);
}

std::vector<std::string> readKeys(const std::filesystem::path &file, std::string_view section)
{
    const FileBytes read = readFile(resolve(file));
    if (read.status != ReadStatus::Ok)
        return {};
    return text::readKeys(read.bytes, section);
}

std::vector<KeyValue> readSection(const std::filesystem::path &file, std::string_view section)
{
    const FileBytes read = readFile(resolve(file));
    if (read.status != ReadStatus::Ok)
        return {};
    return text::readSection(read.bytes, section);
}

WriteResult writeString(const std::filesystem::path &file, std::string_view section,
                        std::string_view key, std::string_view value)
{
    const std::filesystem::path path = resolve(file);
    const FileBytes read = readFile(path);
    // The edit is made before the read status is looked at, so refused names are reported first,
    // even when the file is unreadable. For a missing file the bytes are empty, and the edit is
    // the whole new file.
    const text::Edit edit = text::writeString(read.bytes, section, key, value);
    if (!edit.ok)
        return failed(path, edit.error);

    if (read.status == ReadStatus::Unreadable)
        return failed(path, "the file cannot be read (" + read.error + ").");
    if (read.status == ReadStatus::Ok) {
        struct stat info
        {
        };
        // Replacing a file takes write permission on its folder, not on the file itself, so
        // without this check a read-only file would be overwritten. The mode bits are tested as
        // well because access can let root write whatever they say.
        if (::stat(path.c_str(), &info) != 0 || (info.st_mode & 0222) == 0 ||
            ::access(path.c_str(), W_OK) != 0)
            return failed(path, "the file is read-only.");
    } else {
        // A dangling link fails to open with ENOENT just like a missing file, so the two are told
        // apart here, before anything is created.
        if (const std::optional<std::string> target = danglingLinkTarget(path))
            return failed(path, "it is a symbolic link to " +
                                    (target->empty() ? "a file that" : *target + ", which") +
                                    " does not exist; no file is made through the link.");
        // A failure to create the folder needs no handling of its own: the is_directory check
        // below then finds no folder.
        std::error_code ignored;
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        // The Windows folder always exists where the host keeps its files:
        // its stand-in is made on first use.
        if (folder == windowsFolder())
            std::filesystem::create_directories(folder, ignored);
        if (!std::filesystem::is_directory(folder, ignored))
            return failed(path, "the folder " + folder.string() + " does not exist.");
    }
    return replaceFile(path, edit.bytes);
}

RemoveResult removeKey(const std::filesystem::path &file, std::string_view section,
                       std::string_view key)
{
    const std::filesystem::path path = resolve(file);
    const FileBytes read = readFile(path);
    if (read.status == ReadStatus::Missing)
        return {true, false, {}};
    if (read.status == ReadStatus::Unreadable)
        return {false, false, failed(path, "the file cannot be read (" + read.error + ").").error};
    const std::optional<std::string> bytes = text::removeKey(read.bytes, section, key);
    if (!bytes)
        return {true, false, {}};
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & 0222) == 0 ||
        ::access(path.c_str(), W_OK) != 0)
        return {false, false, failed(path, "the file is read-only.").error};
    const WriteResult written = replaceFile(path, *bytes);
    return {written.ok, written.ok, written.error};
}

namespace text {

std::string readString(std::string_view bytes, std::string_view section, std::string_view key,
                       std::string_view defaultValue, std::size_t bufferSize)
{
    std::string_view fallback = untilZero(defaultValue);
    // For a default of nothing but blanks find_last_not_of gives npos, and adding 1 wraps to 0,
    // which leaves an empty text. Leading blanks stay.
    fallback = fallback.substr(0, fallback.find_last_not_of(" \t") + 1);

    const Document document(bytes);
    const auto body = document.section(argument(section));
    if (!body)
        return limited(fallback, bufferSize);
    const auto line = document.key(*body, argument(key));
    if (!line)
        return limited(fallback, bufferSize);
    // The quotes go after the trimming and before the limit, so blanks inside them survive and the
    // quotes take no room in the buffer.
    return limited(unquoted(document.at(*line).value), bufferSize);
}

std::vector<std::string> readKeys(std::string_view bytes, std::string_view section)
{
    std::vector<std::string> keys;
    for (KeyValue &entry : readSection(bytes, section))
        keys.push_back(std::move(entry.key));
    return keys;
}

std::vector<KeyValue> readSection(std::string_view bytes, std::string_view section)
{
    std::vector<KeyValue> entries;
    const Document document(bytes);
    const auto body = document.section(argument(section));
    if (!body)
        return entries;
    std::unordered_set<std::string> seen; // the names in one case, as sameName compares them
    for (std::size_t i = body->first + 1; i < body->second; ++i) {
        const Classified line = document.at(i);
        if (line.kind != Kind::Key)
            continue;
        std::string folded(line.name);
        for (char &c : folded)
            c = static_cast<char>(ansiUpper(static_cast<unsigned char>(c)));
        if (seen.insert(std::move(folded)).second)
            entries.push_back(
                {std::string(line.name), std::string(untilZero(unquoted(line.value)))});
    }
    return entries;
}

Edit writeString(std::string_view bytes, std::string_view section, std::string_view key,
                 std::string_view value)
{
    // The checks below see the names as they will be written, trimmed and cut at a zero character.
    // The value is cut too but keeps its blanks.
    const std::string_view sectionName = argument(section);
    const std::string_view keyName = argument(key);
    value = untilZero(value);

    if (sectionName.empty())
        return refused("the section name is empty.");
    // This has to come before the tests of keyName.front(), which need at least one character.
    if (keyName.empty())
        return refused("the key name is empty.");
    if (hasLineBreak(sectionName) || sectionName.find(']') != std::string_view::npos)
        return refused("the section name may not hold a line break or \"]\".");
    if (hasLineBreak(keyName) || keyName.find('=') != std::string_view::npos ||
        keyName.front() == '[' || keyName.front() == ';')
        return refused(
            "the key name may not hold a line break or \"=\", nor start with \"[\" or \";\".");
    if (hasLineBreak(value))
        return refused("the value may not hold a line break.");

    Document document(bytes);
    const std::string keyLine = std::string(keyName) + "=" + std::string(value);
    if (const auto body = document.section(sectionName)) {
        if (const auto line = document.key(*body, keyName))
            document.setValue(*line, value);
        else
            document.insert(document.endOfContent(*body), keyLine);
    } else {
        // Built piece by piece: "[" + name + "]" trips a false overlap
        // warning of GCC 12's optimiser.
        std::string header(1, '[');
        header.append(sectionName).push_back(']');
        document.insert(document.size(), header);
        // By now size() counts the header, so the key lands behind it.
        document.insert(document.size(), keyLine);
    }
    return {true, document.bytes(), {}};
}

std::optional<std::string> removeKey(std::string_view bytes, std::string_view section,
                                     std::string_view key)
{
    Document document(bytes);
    const auto body = document.section(argument(section));
    const std::string_view keyName = argument(key);
    if (!body || keyName.empty())
        return std::nullopt;
    bool removed = false;
    for (std::size_t i = body->second; i-- > body->first + 1;) {
        const Classified line = document.at(i);
        if (line.kind == Kind::Key && sameName(line.name, keyName)) {
            document.remove(i);
            removed = true;
        }
    }
    if (!removed)
        return std::nullopt;
    return document.bytes();
}

} // namespace text

} // namespace zandle::profile
