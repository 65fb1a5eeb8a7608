// Reading help files: topics, blocks, links, refused files, the shipped file.
#include "core/helpfile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <ostream>
#include <random>

using zandle::help::BlockKind;
using zandle::help::HelpError;
using zandle::help::HelpFile;
using zandle::help::Span;
using zandle::help::Topic;

namespace zandle::help {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// BlockKind. A failed comparison then prints the enumerator's number.
void PrintTo(BlockKind kind, std::ostream *os)
{
    *os << static_cast<int>(kind);
}
} // namespace zandle::help

namespace {

// GoogleTest can print a std::string readably, so texts are compared in this form. The conversion
// is to UTF-8.
std::string str(const QString &text)
{
    return text.toStdString();
}

// Topic 10 links forward to topic 20, so a link's title can be known only after later topics are
// read. The contents topic comes last, which keeps it apart from the first topic in the file.
// Adding or removing a line above "@topic 10" changes the line number the test below expects.
const char sampleFile[] = "ZANDLE-HELP 1\n"
                          "# the help of a small program\n"
                          "@contents 1\n"
                          "\n"
                          "@topic 10 First tool\n"
                          "What it does, told\n"
                          "over two lines.\n"
                          "\n"
                          "= Steps\n"
                          "1. Open the window.\n"
                          "2. Press Finish;\n"
                          "   the code is pasted.\n"
                          "- a bullet with a link to [[20]]\n"
                          "* another with [[20|its own text]]\n"
                          "| Dim a As Integer\n"
                          "|\n"
                          "|     a = 1\n"
                          "\\@topic is how a topic starts\n"
                          "\n"
                          "@topic 20 Second tool\n"
                          "Short.\n"
                          "@topic 1 Contents\n"
                          "See [[10]] and [[20]].\n";

TEST(HelpFile, ReadsTopicsBlocksAndLinks)
{
    HelpError error;
    const auto file = HelpFile::parse(QByteArray(sampleFile), &error);
    ASSERT_TRUE(file) << str(error.message);
    EXPECT_EQ(error.kind, HelpError::Kind::None);
    ASSERT_EQ(file->topics().size(), 3);
    // Topic 1 is the last in the file, so this number can only come from the @contents line.
    EXPECT_EQ(file->contentsContext(), 1);
    EXPECT_EQ(file->topic(30), nullptr);

    const Topic *first = file->topic(10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(str(first->title), "First tool");
    // Lines count from 1 and include the header, the comment and the empty line: header 1, comment
    // 2, @contents 3, empty 4, topic 5.
    EXPECT_EQ(first->line, 5);
    // Has to be an ASSERT: the loop below indexes expected by the number of blocks, and a ninth
    // block would read past its end.
    ASSERT_EQ(first->blocks.size(), 8);

    struct Expected
    {
        BlockKind kind;
        const char *text;
    };
    // Lines of a paragraph are joined by one space, and an indented line continues its numbered
    // step. Code lines lose the bar and one space after it, so "|     a = 1" keeps four of its
    // five spaces, and a bar alone gives an empty line. The leading backslash is dropped and turns
    // "@topic" into ordinary text.
    const Expected expected[] = {
        {BlockKind::Paragraph, "What it does, told over two lines."},
        {BlockKind::Heading, "Steps"},
        {BlockKind::Numbered, "Open the window."},
        {BlockKind::Numbered, "Press Finish; the code is pasted."},
        {BlockKind::Bullet, "a bullet with a link to Second tool"},
        {BlockKind::Bullet, "another with its own text"},
        {BlockKind::Code, "Dim a As Integer\n\n    a = 1"},
        {BlockKind::Paragraph, "@topic is how a topic starts"},
    };
    for (qsizetype i = 0; i < first->blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first->blocks.at(i).kind, expected[i].kind);
        EXPECT_EQ(str(first->blocks.at(i).text()), expected[i].text);
    }
    // The number is kept as text, without its dot, and apart from the block's own text.
    EXPECT_EQ(str(first->blocks.at(3).number), "2");
    // Plain text carries -1 as its context. A link without its own text takes the title of the
    // topic it leads to, here "Second tool".
    EXPECT_EQ(first->blocks.at(4).spans,
              (QList<Span>{{QStringLiteral("a bullet with a link to "), -1},
                           {QStringLiteral("Second tool"), 20}}));
    EXPECT_EQ(first->blocks.at(5).spans.at(1), (Span{QStringLiteral("its own text"), 20}));

    const std::string plain = str(first->plainText());
    // rfind with position 0 can match only at the very start, so this tests a prefix without
    // searching further.
    EXPECT_EQ(plain.rfind("First tool\n\nWhat it does", 0), 0u) << plain;
    EXPECT_NE(plain.find("2. Press Finish; the code is pasted."), std::string::npos);
    // Code is indented by four spaces in plain text, the empty line included. The last line had
    // four spaces of its own and so ends up with eight.
    EXPECT_NE(plain.find("    Dim a As Integer\n    \n        a = 1"), std::string::npos);
}

TEST(HelpFile, ContentsIsTheFirstTopicUnlessNamed)
{
    const auto file =
        HelpFile::parse(QByteArray("ZANDLE-HELP 1\n@topic 7 Seven\nx\n@topic 3 Three\ny\n"));
    ASSERT_TRUE(file);
    // The first topic in the file counts, not the lowest number: 7 stands before 3.
    EXPECT_EQ(file->contentsContext(), 7);
    // A file with a header and no topics is valid, and its contents context is then -1.
    const auto empty = HelpFile::parse(QByteArray("ZANDLE-HELP 1\n# nothing yet\n"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->topics().isEmpty());
    EXPECT_EQ(empty->contentsContext(), -1);
}

// The same file with other line ends, a byte order mark or control
// characters reads the same.
TEST(HelpFile, LineEndsAndMarksDoNotChangeTheTopics)
{
    const QByteArray lf(sampleFile);
    const auto reference = HelpFile::parse(lf);
    ASSERT_TRUE(reference);
    // replace() changes the array in place, so each variant starts from its own copy of the
    // sample.
    const QByteArray variants[] = {
        QByteArray(lf).replace("\n", "\r\n"), QByteArray(lf).replace("\n", "\r"),
        QByteArray("\xEF\xBB\xBF") + lf,
        QByteArray(lf).chopped(1), // no line end after the last line
    };
    for (const QByteArray &variant : variants) {
        HelpError error;
        const auto file = HelpFile::parse(variant, &error);
        ASSERT_TRUE(file) << str(error.message);
        // Equal sizes have to be certain before the loop uses one index for both lists.
        ASSERT_EQ(file->topics().size(), reference->topics().size());
        for (qsizetype i = 0; i < file->topics().size(); ++i)
            EXPECT_EQ(str(file->topics().at(i).plainText()),
                      str(reference->topics().at(i).plainText()));
    }

    // The literal is split after \x01 because a hex escape takes in all hex digits that follow:
    // "\x01b" would be the single character 0x1B.
    const auto controls = HelpFile::parse(QByteArray("ZANDLE-HELP 1\n@topic 1 T\na\x01"
                                                     "b\tc\n| x\ty\n"));
    ASSERT_TRUE(controls);
    // In a paragraph a control character becomes U+FFFD and a tab becomes a space; the code line
    // below keeps its tab.
    EXPECT_EQ(controls->topic(1)->blocks.at(0).text(), QStringLiteral("a\uFFFDb c"));
    EXPECT_EQ(controls->topic(1)->blocks.at(1).text(), QStringLiteral("x\ty"));
}

struct Refused
{
    const char *name;
    // A byte array and not a C string, since some rows contain zero bytes and need an explicit
    // length.
    QByteArray data;
    HelpError::Kind kind;
    int line;
    const char *says; // a piece of the message
};

void PrintTo(const Refused &row, std::ostream *os)
{
    *os << row.name;
}

class RefusedFile : public testing::TestWithParam<Refused>
{
};

TEST_P(RefusedFile, IsRefusedWithAClearMessage)
{
    const Refused &row = GetParam();
    HelpError error;
    EXPECT_FALSE(HelpFile::parse(row.data, &error));
    EXPECT_EQ(error.kind, row.kind);
    EXPECT_EQ(error.line, row.line);
    EXPECT_NE(str(error.message).find(row.says), std::string::npos) << str(error.message);
}

QByteArray withHeader(const char *body)
{
    return QByteArray("ZANDLE-HELP 1\n") + body;
}

INSTANTIATE_TEST_SUITE_P(
    HelpFile, RefusedFile,
    testing::Values(
        Refused{"empty_file", QByteArray(), HelpError::Kind::NotHelpFile, 0, "The file is empty"},
        Refused{"only_a_byte_order_mark", QByteArray("\xEF\xBB\xBF"), HelpError::Kind::NotHelpFile,
                0, "empty"},
        Refused{"binary_windows_help_file",
                QByteArray("\x3F\x5F\x03\x00\x10\x00\x00\x00\xFF\xFF", 10),
                HelpError::Kind::NotHelpFile, 0, "Windows Help file"},
        Refused{"binary_garbage", QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16),
                HelpError::Kind::NotText, 0, "binary data"},
        Refused{"other_text_file", QByteArray("[ZANDLE]\nIndent=4\n"), HelpError::Kind::NotHelpFile,
                1, "first line is not \"ZANDLE-HELP 1\""},
        Refused{"header_without_version", QByteArray("ZANDLE-HELP\n@topic 1 T\n"),
                HelpError::Kind::NotHelpFile, 1, "not a Zandle help file"},
        Refused{"later_version", QByteArray("ZANDLE-HELP 2\n@topic 1 T\n"),
                HelpError::Kind::UnsupportedVersion, 1, "version 2"},
        Refused{"latin1_text", withHeader("@topic 1 T\nna\xEFve\n"), HelpError::Kind::NotText, 3,
                "not UTF-8"},
        Refused{"header_without_number", withHeader("@topic\n"), HelpError::Kind::Malformed, 2,
                "context number is missing"},
        Refused{"header_with_word_for_number", withHeader("@topic ten Ten\n"),
                HelpError::Kind::Malformed, 2, "\"ten\" is not a context number"},
        Refused{"header_with_negative_number", withHeader("@topic -5 Minus\n"),
                HelpError::Kind::Malformed, 2, "not a context number"},
        Refused{"header_with_huge_number", withHeader("@topic 12345678901 Big\n"),
                HelpError::Kind::Malformed, 2, "not a context number"},
        Refused{"header_without_title", withHeader("@topic 10   \n"), HelpError::Kind::Malformed, 2,
                "topic 10 has no title"},
        Refused{"duplicate_number", withHeader("@topic 10 A\na\n@topic 10 B\nb\n"),
                HelpError::Kind::Malformed, 4, "topic 10 is already defined at line 2"},
        Refused{"text_before_first_topic", withHeader("Hello\n@topic 1 T\n"),
                HelpError::Kind::Malformed, 2, "text before the first topic"},
        Refused{"unknown_directive", withHeader("@topic 1 T\n@title Help\n"),
                HelpError::Kind::Malformed, 3, "\"@title\" is not a known line"},
        Refused{"link_to_missing_topic", withHeader("@topic 1 T\nsee\n[[95]]\n"),
                HelpError::Kind::Malformed, 3, "leads to topic 95"},
        Refused{"contents_names_missing_topic", withHeader("@contents 5\n@topic 1 T\n"),
                HelpError::Kind::Malformed, 2, "names topic 5"},
        Refused{"contents_after_a_topic", withHeader("@topic 1 T\n@contents 1\n"),
                HelpError::Kind::Malformed, 3, "before the first topic"},
        Refused{"empty_heading", withHeader("@topic 1 T\n==\n"), HelpError::Kind::Malformed, 3,
                "heading"},
        Refused{"too_large",
                withHeader("@topic 1 T\n") + QByteArray(zandle::help::maxHelpFileSize, 'x'),
                HelpError::Kind::TooLarge, 0, "too large"}),
    [](const testing::TestParamInfo<Refused> &row) { return std::string(row.param.name); });

TEST(HelpFile, LoadTellsAMissingFileFromAnUnreadableOne)
{
    HelpError error;
    EXPECT_FALSE(HelpFile::load(QStringLiteral("/nonexistent/zandle.hlp"), &error));
    EXPECT_EQ(error.kind, HelpError::Kind::FileNotFound);
    // The root directory exists but cannot be read as a file, which sets it apart from a missing
    // path.
    EXPECT_FALSE(HelpFile::load(QStringLiteral("/"), &error));
    EXPECT_EQ(error.kind, HelpError::Kind::Unreadable);
    // An empty path counts as a missing file. The same error object is used again, so each call
    // has to overwrite what the one before left in it.
    EXPECT_FALSE(HelpFile::load(QString(), &error));
    EXPECT_EQ(error.kind, HelpError::Kind::FileNotFound);
}

// Any bytes at all give either topics or a refusal with a message.
TEST(HelpFile, SurvivesDamagedFiles)
{
    const QByteArray sample(sampleFile);
    // The seed is fixed and the standard defines the sequence of mt19937, so a failing round comes
    // back on the next run.
    std::mt19937 random(20240607);
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = sample;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) {
            // The remainder needs a size above zero. The check at the end of this loop ensures
            // that by putting one byte back when a removal empties the data.
            const auto at =
                static_cast<qsizetype>(random() % static_cast<std::uint32_t>(damaged.size()));
            switch (random() % 3) {
            case 0:
                damaged[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                // Takes out one to five bytes; QByteArray::remove() stops at the end of the data
                // if fewer are left.
                damaged.remove(at, 1 + static_cast<qsizetype>(random() % 5));
                break;
            default:
                // Inserts one of six characters with a meaning in the format, which reach the
                // parser's special cases more often than random bytes would. The bracket is listed
                // twice and so comes up twice as often.
                damaged.insert(at, "[[@|=\n"[random() % 6]);
                break;
            }
            if (damaged.isEmpty())
                damaged = "Z";
        }
        HelpError error;
        const auto file = HelpFile::parse(damaged, &error);
        // Damage may still leave a valid file, so both outcomes are accepted; only a refusal
        // without a message fails.
        if (!file) {
            EXPECT_FALSE(error.message.isEmpty()) << damaged.toStdString();
        }
    }
    // Cuts the sample at every length, from the empty file at 0 to the whole sample. The result is
    // ignored: what counts is that each call returns.
    for (qsizetype cut = 0; cut <= sample.size(); ++cut)
        (void)HelpFile::parse(sample.left(cut));
}

// The help file shipped beside the add-in: one topic for each toolbox button,
// named by its tooltip, and one for each dialog builder window.
struct ShippedTopic
{
    int context;
    const char *title;
};

void PrintTo(const ShippedTopic &row, std::ostream *os)
{
    *os << row.context;
}

class ShippedHelp : public testing::TestWithParam<ShippedTopic>
{
protected:
    // Runs once before the tests of the suite, so the shipped file is read and parsed a single
    // time for all rows.
    static void SetUpTestSuite()
    {
        // ZANDLE_SHIPPED_HELP has to be a string literal, because QStringLiteral works at compile
        // time and the message below streams it.
        QFile in(QStringLiteral(ZANDLE_SHIPPED_HELP));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << ZANDLE_SHIPPED_HELP;
        HelpError error;
        s_file = HelpFile::parse(in.readAll(), &error);
        ASSERT_TRUE(s_file) << str(error.message);
    }
    // Static because each test gets a new fixture object and the static set-up has to fill it. It
    // stays empty when the file cannot be opened or parsed.
    static inline std::optional<HelpFile> s_file;
};

TEST_P(ShippedHelp, HasARealTopic)
{
    // Using an empty optional would be undefined behaviour, so the test stops here if no file was
    // loaded.
    ASSERT_TRUE(s_file);
    const ShippedTopic &row = GetParam();
    const Topic *topic = s_file->topic(row.context);
    ASSERT_NE(topic, nullptr) << row.context;
    // An empty title in the row means that any title will do; the topic must still exist and be
    // long enough.
    if (row.title[0] != '\0') {
        EXPECT_EQ(str(topic->title), row.title);
    }
    // A topic that tells how to use the tool: several paragraphs or steps.
    EXPECT_GE(topic->blocks.size(), 4);
    // Counts the whole plain text, in which the title and the code indents are included.
    EXPECT_GE(topic->plainText().size(), 400) << str(topic->plainText());
}

// Rows 10 to 180 give the exact title, so a changed title in the help file has to be changed here
// too, letter for letter. Rows 200 to 250 leave it empty and check just the topic's presence and
// size.
INSTANTIATE_TEST_SUITE_P(
    HelpFile, ShippedHelp,
    testing::Values(ShippedTopic{10, "About Box Zandle"}, ShippedTopic{20, "Message Box Zandle"},
                    ShippedTopic{30, "32-bit API Zandle"}, ShippedTopic{40, "Code Zandle"},
                    ShippedTopic{50, "Print subroutine"}, ShippedTopic{60, "Common Dialog Zandle"},
                    ShippedTopic{70, "Commment Header Zandle"}, ShippedTopic{80, "Comment Zandle"},
                    ShippedTopic{90, "Date Zandle"}, ShippedTopic{100, "Shrink toolbox"},
                    ShippedTopic{110, "Clip Code"}, ShippedTopic{120, "Insert Code etc"},
                    ShippedTopic{130, "Auto Indent Zandle"}, ShippedTopic{140, "Constants Zandle"},
                    ShippedTopic{150, "Window Zandle"}, ShippedTopic{160, "Data Structures Zandle"},
                    ShippedTopic{170, "Set options"}, ShippedTopic{180, "Exit"},
                    ShippedTopic{200, ""}, ShippedTopic{210, ""}, ShippedTopic{220, ""},
                    ShippedTopic{230, ""}, ShippedTopic{240, ""}, ShippedTopic{250, ""}),
    [](const testing::TestParamInfo<ShippedTopic> &row) {
        return "topic_" + std::to_string(row.param.context);
    });

} // namespace
