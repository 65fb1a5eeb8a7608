// The help file: a UTF-8 text file of topics addressed by context number.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zandle::help {

// The first line of every help file this program reads.
inline constexpr char formatMagic[] = "ZANDLE-HELP";
inline constexpr int formatVersion = 1;
// Larger files are refused before they are read.
inline constexpr qsizetype maxHelpFileSize = 8 * 1024 * 1024;

enum class BlockKind
{
    Paragraph,
    Heading,
    Bullet,
    Numbered,
    Code
};

// A run of text; a link names the topic it leads to.
struct Span
{
    QString text;
    int target = -1; // context number of the linked topic, -1 for plain text

    bool isLink() const { return target >= 0; }
    bool operator==(const Span &) const = default;
};

// One paragraph, heading, list item or code block of a topic. Code blocks
// hold one span whose lines are separated by '\n', kept as written.
struct Block
{
    BlockKind kind = BlockKind::Paragraph;
    QString number; // the item number of a numbered item, as written ("3")
    QList<Span> spans;
    int line = 0; // where the block starts in the file, from 1

    QString text() const; // the spans joined
};

struct Topic
{
    int context = 0;
    QString title;
    QList<Block> blocks;
    int line = 0; // the line of the topic's header

    // The topic as plain text: title, then the blocks separated by blank
    // lines, list items marked with a bullet or their number, code indented.
    QString plainText() const;
};

struct HelpError
{
    enum class Kind
    {
        None,
        FileNotFound,
        Unreadable,
        TooLarge,
        NotText,            // binary data or bytes that are not UTF-8
        NotHelpFile,        // the first line is not the header line
        UnsupportedVersion, // a header line of a later version
        Malformed,          // a bad line inside a help file (line says which)
    };
    Kind kind = Kind::None;
    int line = 0;    // from 1; 0 when the error is not about one line
    QString message; // one or two sentences for the user, without the path
};

// A parsed help file. It reads only what it can read completely: any error
// refuses the whole file with a message that names the line, so that a
// mistake in the file is found rather than a topic silently missing. The
// format is described in docs/helpformat.md.
class HelpFile
{
public:
    static std::optional<HelpFile> parse(QByteArrayView data, HelpError *error = nullptr);
    static std::optional<HelpFile> load(const QString &path, HelpError *error = nullptr);

    // The topic with that context number, or null.
    const Topic *topic(int context) const;
    // Every topic in the order of the file.
    const QList<Topic> &topics() const { return m_topics; }
    // The topic to show as the table of contents: the one named by the
    // @contents line, else the first topic; -1 in a file without topics.
    int contentsContext() const { return m_contents; }

private:
    QList<Topic> m_topics;
    QHash<int, qsizetype> m_index;
    int m_contents = -1;
};

} // namespace zandle::help
