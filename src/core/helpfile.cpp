// Reading help files: header check, topics, blocks and links.
#include "core/helpfile.h"

#include "core/regularfile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>
#include <utility>

namespace zandle::help {

namespace {

// Turns the bytes of a help file into topics made of blocks and spans, or refuses the whole file
// with one error. HelpFile::load reads the bytes and hands them to HelpFile::parse, which lets a
// Parser run once over them. After checks on the data as a whole, the first line must be the
// header, and later lines open topics or feed the one open block. Links and the contents number
// are checked after the last line, because they may name topics that come later. Topics stay in
// file order, with a hash from context number to position.
constexpr qsizetype maxContextDigits = 9; // context numbers 0 to 999999999

QString tooLargeMessage()
{
    return QStringLiteral("The file is larger than %1 MB, too large to be a help file.")
        .arg(maxHelpFileSize / (1024 * 1024));
}

QString headerLine()
{
    return QStringLiteral("%1 %2").arg(QLatin1String(formatMagic)).arg(formatVersion);
}

// Splits at CR LF, LF or a lone CR. A line end at the very end of the data
// does not start another line.
QList<QByteArrayView> splitLines(QByteArrayView data)
{
    // The views point into data, so data must outlive the list. "a\r\n\r\nb\n" gives "a", "" and
    // "b": blank lines are kept, which keeps the line numbers in the errors right.
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.append(data.sliced(start, i - start));
        // CR LF is one line end; without this step the LF would add an empty line, which would end
        // blocks and shift the line numbers.
        if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < data.size())
        lines.append(data.sliced(start));
    return lines;
}

// Control characters other than the tab cannot be shown; they become the
// replacement character. Outside code the tab becomes a blank.
QString cleanText(QString text, bool keepTabs)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t') {
            if (!keepTabs)
                c = u' ';
        } else if (u < 0x20 || (u >= 0x7f && u <= 0x9f)) {
            c = QChar(QChar::ReplacementCharacter);
        }
    }
    return text;
}

// Only ASCII digits pass, so a sign, a blank or a digit of another script is refused before toInt
// sees it.
bool isAllDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The lines of one file, turned into topics.
class Parser
{
public:
    explicit Parser(HelpError *error) : m_error(error) {}

    std::optional<HelpFile> run(QByteArrayView data, QList<Topic> &topics, int &contents);

private:
    // A link waiting for finish to check its target. The line is the one where its block starts,
    // as links are looked for only in the joined text of the block.
    struct PendingLink
    {
        int target;
        int line;
    };

    bool fail(HelpError::Kind kind, int line, const QString &message);
    bool malformed(int line, const QString &message);
    bool checkHeader(const QString &first);
    bool bodyLine(int number, const QString &line);
    bool directive(int number, const QString &line);
    bool topicHeader(int number, const QString &line);
    void startBlock(BlockKind kind, int line, const QString &text, const QString &itemNumber = {});
    void appendToBlock(const QString &text);
    void closeBlock();
    bool finish(QList<Topic> &topics, int &contents);

    HelpError *m_error;
    QList<Topic> m_topics;
    QHash<int, qsizetype> m_index;
    int m_contents = -1;
    int m_contentsLine = 0;

    bool m_blockOpen = false;
    Block m_block;
    QString m_blockText;
    QList<PendingLink> m_links;
};

// Returns false in every case, so that a caller can record the error and give up in one return
// statement.
bool Parser::fail(HelpError::Kind kind, int line, const QString &message)
{
    if (m_error)
        *m_error = HelpError{kind, line, message};
    return false;
}

// The message goes in last, so a percent sign and digit quoted from the file are not taken for a
// place marker.
bool Parser::malformed(int line, const QString &message)
{
    return fail(HelpError::Kind::Malformed, line,
                QStringLiteral("Line %1: %2").arg(line).arg(message));
}

// Tells three cases apart: "ZANDLE-HELP 1" passes, "ZANDLE-HELP 2" is a version this program
// cannot read, and "ZANDLE-HELP", "ZANDLE-HELP 1.1" or any other text is no help file.
bool Parser::checkHeader(const QString &first)
{
    static const QRegularExpression header(
        QStringLiteral("^%1(?:[ \\t]+(\\S+))?$").arg(QLatin1String(formatMagic)));
    const QRegularExpressionMatch match = header.match(first.trimmed());
    const QString expected = QStringLiteral("its first line is not \"%1\"").arg(headerLine());
    if (!match.hasMatch())
        return fail(HelpError::Kind::NotHelpFile, 1,
                    QStringLiteral("This is not a Zandle help file: %1.").arg(expected));
    const QString version = match.captured(1);
    if (version == QString::number(formatVersion))
        return true;
    if (isAllDigits(version) && version.size() <= 6)
        return fail(HelpError::Kind::UnsupportedVersion, 1,
                    QStringLiteral("The help file is of version %1; this program reads version %2.")
                        .arg(version)
                        .arg(formatVersion));
    return fail(
        HelpError::Kind::NotHelpFile, 1,
        QStringLiteral("This is not a Zandle help file of a known version: %1.").arg(expected));
}

bool Parser::topicHeader(int number, const QString &line)
{
    // Both parts are optional in the pattern so that a missing number and a missing title get
    // their own messages. "@topic 12 Open a file" gives "12" and "Open a file".
    static const QRegularExpression form(
        QStringLiteral("^@topic(?:[ \\t]+(\\S+))?(?:[ \\t]+(.*))?$"));
    const QString usage =
        QStringLiteral("a topic header reads \"@topic <context number> <title>\"");
    const QRegularExpressionMatch match = form.match(line);
    const QString numberText = match.captured(1);
    const QString title = cleanText(match.captured(2).trimmed(), false);
    if (numberText.isEmpty())
        return malformed(number, QStringLiteral("the context number is missing; %1.").arg(usage));
    if (!isAllDigits(numberText) || numberText.size() > maxContextDigits)
        return malformed(number,
                         QStringLiteral("\"%1\" is not a context number (a whole number from 0 to "
                                        "999999999); %2.")
                             .arg(numberText, usage));
    if (title.isEmpty())
        return malformed(number,
                         QStringLiteral("topic %1 has no title; %2.").arg(numberText, usage));
    // At most nine digits reach this line, so the value fits in an int. Leading zeros are dropped:
    // "007" and "7" are the same topic, and the second one is refused.
    const int context = numberText.toInt();
    if (const auto found = m_index.constFind(context); found != m_index.constEnd())
        return malformed(number, QStringLiteral("topic %1 is already defined at line %2.")
                                     .arg(context)
                                     .arg(m_topics.at(*found).line));
    // The last block must go to its own topic before a new one is appended, as closeBlock writes
    // to the last topic.
    closeBlock();
    m_index.insert(context, m_topics.size());
    m_topics.append(Topic{context, title, {}, number});
    return true;
}

bool Parser::directive(int number, const QString &line)
{
    static const QRegularExpression blank(QStringLiteral("[ \\t]"));
    const qsizetype end = line.indexOf(blank);
    const QString word = end < 0 ? line : line.left(end);
    if (word == QLatin1String("@topic"))
        return topicHeader(number, line);
    if (word == QLatin1String("@contents")) {
        if (!m_topics.isEmpty())
            return malformed(
                number, QStringLiteral("the @contents line must come before the first topic."));
        if (m_contentsLine != 0)
            return malformed(number,
                             QStringLiteral("a second @contents line (the first is at line %1).")
                                 .arg(m_contentsLine));
        const QString value = line.mid(word.size()).trimmed();
        if (!isAllDigits(value) || value.size() > maxContextDigits)
            return malformed(number,
                             QStringLiteral("the @contents line needs one context number."));
        // Whether this topic exists can be told only in finish, as no topic has been read yet.
        m_contents = value.toInt();
        m_contentsLine = number;
        return true;
    }
    return malformed(
        number,
        QStringLiteral("\"%1\" is not a known line; the lines that begin with @ are @topic and "
                       "@contents (write \\@ for text that begins with @).")
            .arg(word));
}

// Needs a topic to exist, because the block ends up in it; bodyLine refuses text before the first
// topic. An open block is closed first, so at most one is open at a time.
void Parser::startBlock(BlockKind kind, int line, const QString &text, const QString &itemNumber)
{
    closeBlock();
    m_blockOpen = true;
    m_block = Block{kind, itemNumber, {}, line};
    m_blockText = text;
}

void Parser::appendToBlock(const QString &text)
{
    // Code keeps its line structure, empty lines too. In other blocks the lines run together with
    // one blank between them: "Open the" and "file." become "Open the file."
    if (m_block.kind == BlockKind::Code) {
        m_blockText += QLatin1Char('\n') + text;
    } else if (!text.isEmpty()) {
        if (!m_blockText.isEmpty())
            m_blockText += QLatin1Char(' ');
        m_blockText += text;
    }
}

// Turns the gathered text into spans and hands the block to the last topic. Does nothing when no
// block is open, so callers need not check. Waiting until the text is complete lets a link run
// over a line end.
void Parser::closeBlock()
{
    if (!m_blockOpen)
        return;
    m_blockOpen = false;
    Block block = std::exchange(m_block, Block{});
    const QString text = std::exchange(m_blockText, QString{});
    if (block.kind == BlockKind::Code) {
        block.spans.append(Span{text, -1});
    } else {
        static const QRegularExpression link(
            QStringLiteral("\\[\\[([0-9]{1,9})(?:\\|([^\\]]*))?\\]\\]"));
        // This is the end of the last match. "See [[12|Opening]] now" has its match from 4 to 18,
        // which gives "See ", a link to 12 with the text "Opening", and " now".
        qsizetype at = 0;
        for (QRegularExpressionMatchIterator it = link.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.capturedStart() > at)
                block.spans.append(Span{text.mid(at, match.capturedStart() - at), -1});
            const int target = match.captured(1).toInt();
            // For "[[12]]" and "[[12|]]" the text is empty here; finish puts in the title.
            block.spans.append(Span{match.captured(2).trimmed(), target});
            m_links.append(PendingLink{target, block.line});
            at = match.capturedEnd();
        }
        if (at < text.size())
            block.spans.append(Span{text.mid(at), -1});
    }
    m_topics.last().blocks.append(std::move(block));
}

bool Parser::bodyLine(int number, const QString &raw)
{
    // Only a # in the first column counts. The open block stays open, so a paragraph goes on after
    // a comment.
    if (raw.startsWith(QLatin1Char('#')))
        return true; // a comment
    if (raw.startsWith(QLatin1Char('@')))
        return directive(number, raw);
    if (raw.trimmed().isEmpty()) {
        // A blank line ends the block; an empty line inside code has to be written as a lone "|".
        if (!m_topics.isEmpty())
            closeBlock();
        return true;
    }
    if (m_topics.isEmpty())
        return malformed(
            number, QStringLiteral("text before the first topic header (\"@topic <context number> "
                                   "<title>\")."));

    if (raw.startsWith(QLatin1Char('|'))) {
        QString text = raw.mid(1);
        // Only one blank after the bar is dropped, so a bar with five blanks before the code keeps
        // four as indentation.
        if (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        text = cleanText(text, true);
        if (m_blockOpen && m_block.kind == BlockKind::Code)
            appendToBlock(text);
        else
            startBlock(BlockKind::Code, number, text);
        return true;
    }

    const QString line = cleanText(raw, false);
    // There is a first character to look at: the line is not blank, as checked above, and
    // cleanText keeps its length.
    const bool indented = line.front().isSpace();
    if (indented) {
        // An indented line continues a paragraph or list item, whatever it begins with: "  - x"
        // after a bullet is more text of that bullet, not a new one.
        if (m_blockOpen && m_block.kind != BlockKind::Code && m_block.kind != BlockKind::Heading)
            appendToBlock(line.trimmed());
        else
            startBlock(BlockKind::Paragraph, number, line.trimmed());
        return true;
    }
    if (line.startsWith(QLatin1Char('\\'))) {
        // The backslash makes the rest plain text, so "\@home" shows "@home". It joins only a
        // paragraph; after a list item it starts a new block.
        const QString text = line.mid(1).trimmed();
        if (m_blockOpen && m_block.kind == BlockKind::Paragraph)
            appendToBlock(text);
        else
            startBlock(BlockKind::Paragraph, number, text);
        return true;
    }
    if (line.startsWith(QLatin1Char('='))) {
        static const QRegularExpression marks(QStringLiteral("^=+|=+$"));
        // The number of marks is not kept: "== Files ==" becomes "Files". Marks inside the text
        // stay, so "= A = B" becomes "A = B".
        const QString text = QString(line).remove(marks).trimmed();
        if (text.isEmpty())
            return malformed(number,
                             QStringLiteral("a heading line (\"= Heading\") without text."));
        startBlock(BlockKind::Heading, number, text);
        closeBlock();
        return true;
    }
    static const QRegularExpression bullet(QStringLiteral("^[-*][ \\t]+(.*)$"));
    if (const QRegularExpressionMatch match = bullet.match(line); match.hasMatch()) {
        startBlock(BlockKind::Bullet, number, match.captured(1).trimmed());
        return true;
    }
    // At most three digits, so a line that begins with "1998. " is not a list item. The number is
    // kept as written, not counted up.
    static const QRegularExpression numbered(QStringLiteral("^([0-9]{1,3})[.)][ \\t]+(.*)$"));
    if (const QRegularExpressionMatch match = numbered.match(line); match.hasMatch()) {
        startBlock(BlockKind::Numbered, number, match.captured(2).trimmed(), match.captured(1));
        return true;
    }
    // Text in the first column continues only a paragraph; after a list item it starts a new one.
    if (m_blockOpen && m_block.kind == BlockKind::Paragraph)
        appendToBlock(line.trimmed());
    else
        startBlock(BlockKind::Paragraph, number, line.trimmed());
    return true;
}

bool Parser::finish(QList<Topic> &topics, int &contents)
{
    // Comes before the checks below, as closing the last block may add links to m_links.
    if (!m_topics.isEmpty())
        closeBlock();
    if (m_contentsLine != 0 && !m_index.contains(m_contents))
        return malformed(
            m_contentsLine,
            QStringLiteral("the @contents line names topic %1, which the file does not have.")
                .arg(m_contents));
    for (const PendingLink &link : std::as_const(m_links)) {
        if (!m_index.contains(link.target))
            return malformed(
                link.line, QStringLiteral("a link leads to topic %1, which the file does not have.")
                               .arg(link.target));
    }
    // A link written without its own text shows the title of its topic.
    for (Topic &topic : m_topics) {
        for (Block &block : topic.blocks) {
            for (Span &span : block.spans) {
                // The lookup finds its topic because of the check above, and the title has text
                // because topicHeader refuses an empty one.
                if (span.isLink() && span.text.isEmpty())
                    span.text = m_topics.at(m_index.value(span.target)).title;
            }
        }
    }
    if (m_contentsLine == 0)
        m_contents = m_topics.isEmpty() ? -1 : m_topics.first().context;
    topics = std::move(m_topics);
    contents = m_contents;
    return true;
}

std::optional<HelpFile> Parser::run(QByteArrayView data, QList<Topic> &topics, int &contents)
{
    const QString headerHint =
        QStringLiteral("A Zandle help file is a text file that begins with the line "
                       "\"%1\".")
            .arg(headerLine());
    if (data.size() > maxHelpFileSize) {
        fail(HelpError::Kind::TooLarge, 0, tooLargeMessage());
        return std::nullopt;
    }
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    if (data.isEmpty()) {
        fail(HelpError::Kind::NotHelpFile, 0,
             QStringLiteral("The file is empty. %1").arg(headerHint));
        return std::nullopt;
    }
    // The signature of the binary Windows Help format.
    if (data.startsWith(QByteArrayView("\x3F\x5F\x03\x00", 4))) {
        fail(HelpError::Kind::NotHelpFile, 0,
             QStringLiteral("This is a Windows Help file in the binary format, which this viewer "
                            "cannot read. %1")
                 .arg(headerHint));
        return std::nullopt;
    }
    if (data.contains('\0')) {
        fail(HelpError::Kind::NotText, 0,
             QStringLiteral("The file holds binary data, not the text of a help file. %1")
                 .arg(headerHint));
        return std::nullopt;
    }

    const QList<QByteArrayView> lines = splitLines(data);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decoder.decode(lines.at(i));
        if (decoder.hasError()) {
            fail(HelpError::Kind::NotText, number,
                 QStringLiteral("Line %1 is not UTF-8 text. %2").arg(number).arg(headerHint));
            return std::nullopt;
        }
        const bool ok = number == 1 ? checkHeader(line) : bodyLine(number, line);
        if (!ok)
            return std::nullopt;
    }
    if (!finish(topics, contents))
        return std::nullopt;
    return HelpFile{};
}

} // namespace

QString Block::text() const
{
    QString joined;
    for (const Span &span : spans)
        joined += span.text;
    return joined;
}

QString Topic::plainText() const
{
    QStringList parts{title};
    for (const Block &block : blocks) {
        switch (block.kind) {
        case BlockKind::Paragraph:
        case BlockKind::Heading:
            parts.append(block.text());
            break;
        case BlockKind::Bullet:
            parts.append(QStringLiteral("\u2022 ") + block.text());
            break;
        case BlockKind::Numbered:
            parts.append(block.number + QStringLiteral(". ") + block.text());
            break;
        case BlockKind::Code: {
            QStringList code = block.text().split(QLatin1Char('\n'));
            // Each line gets the indentation, not only the first, so the code is split and joined
            // again.
            for (QString &codeLine : code)
                codeLine.prepend(QStringLiteral("    "));
            parts.append(code.join(QLatin1Char('\n')));
            break;
        }
        }
    }
    return parts.join(QStringLiteral("\n\n"));
}

std::optional<HelpFile> HelpFile::parse(QByteArrayView data, HelpError *error)
{
    // Cleared first, so after a success the kind is None whatever the caller's object held before.
    if (error)
        *error = HelpError{};
    QList<Topic> topics;
    int contents = -1;
    Parser parser(error);
    std::optional<HelpFile> file = parser.run(data, topics, contents);
    if (!file)
        return std::nullopt;
    file->m_topics = std::move(topics);
    // The Parser keeps its own index to itself, so it is built again here. Positions, unlike
    // pointers, stay right when the HelpFile is copied or moved.
    for (qsizetype i = 0; i < file->m_topics.size(); ++i)
        file->m_index.insert(file->m_topics.at(i).context, i);
    file->m_contents = contents;
    return file;
}

std::optional<HelpFile> HelpFile::load(const QString &path, HelpError *error)
{
    auto refuse = [error](HelpError::Kind kind, const QString &message) -> std::optional<HelpFile> {
        if (error)
            *error = HelpError{kind, 0, message};
        return std::nullopt;
    };
    if (path.isEmpty())
        return refuse(HelpError::Kind::FileNotFound,
                      QStringLiteral("The help file was not found."));
    RegularFile file = RegularFile::open(QFile::encodeName(path).toStdString());
    switch (file.kind()) {
    case FileKind::Regular:
        break;
    case FileKind::Missing:
        return refuse(HelpError::Kind::FileNotFound,
                      QStringLiteral("The help file was not found."));
    case FileKind::Folder:
    case FileKind::NamedPipe:
    case FileKind::Device:
    case FileKind::Socket:
    case FileKind::LinkLoop:
        return refuse(HelpError::Kind::Unreadable,
                      QStringLiteral("This is %1, not a help file.")
                          .arg(QString::fromStdString(kindName(file.kind()))));
    case FileKind::DanglingLink:
    case FileKind::Unopenable:
        return refuse(HelpError::Kind::Unreadable,
                      QStringLiteral("The file %1.").arg(QString::fromStdString(file.problem())));
    }
    if (file.size() > maxHelpFileSize)
        return refuse(HelpError::Kind::TooLarge, tooLargeMessage());
    const std::optional<std::string> bytes =
        file.readAll(static_cast<std::size_t>(maxHelpFileSize) + 1);
    if (!bytes)
        return refuse(HelpError::Kind::Unreadable,
                      QStringLiteral("The file could not be read: %1.")
                          .arg(QString::fromLocal8Bit(std::strerror(file.error()))));
    const QByteArrayView data(bytes->data(), static_cast<qsizetype>(bytes->size()));
    return parse(data, error);
}

// The pointer leads into m_topics, so it is good only while this HelpFile lives and is not
// assigned to.
const Topic *HelpFile::topic(int context) const
{
    const auto found = m_index.constFind(context);
    return found == m_index.constEnd() ? nullptr : &m_topics.at(*found);
}

} // namespace zandle::help
