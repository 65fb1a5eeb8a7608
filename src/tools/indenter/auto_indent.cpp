// The auto indenter's two passes over the captured text, done line by line.
#include "auto_indent.h"

#include "core/vberror.h"

#include <limits>

namespace zandle::tools {

namespace {

enum class Rule
{
    Header,
    EndSub,
    Else,
    Opening,
    Closing,
    Ordinary
};

bool beginsWithAny(QStringView line, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *word : words) {
        if (line.startsWith(QStringView(word)))
            return true;
    }
    return false;
}

// The first rule whose words begin the line, compared exactly and with case.
Rule classify(QStringView line)
{
    // Most lines begin with none of the keywords' first letters.
    if (!QStringView(u"PSEIFDWNL").contains(line.front()))
        return Rule::Ordinary;
    if (beginsWithAny(line, {u"Private", u"Public", u"Sub"}))
        return Rule::Header;
    if (line.startsWith(u"End Sub"))
        return Rule::EndSub;
    if (line.startsWith(u"Else"))
        return Rule::Else;
    if (beginsWithAny(line, {u"If", u"For", u"Do", u"While", u"Select"}) &&
        !line.startsWith(u"DoEvents"))
        return Rule::Opening;
    if (beginsWithAny(line, {u"End If", u"Next", u"Loop", u"Wend", u"End Select"}))
        return Rule::Closing;
    return Rule::Ordinary;
}

// A 16-bit whole number as the level arithmetic needs it.
qint16 checked(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw VbError(err::overflow);
    return static_cast<qint16>(value);
}

void appendBlanks(QString &result, qint16 level, qint16 width)
{
    const qint16 blanks = checked(level * width);
    if (blanks > 0)
        result.resize(result.size() + blanks, QLatin1Char(' '));
}

bool hasStandaloneCr(QStringView text)
{
    for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r', at + 2)) {
        if (at + 1 >= text.size() || text[at + 1] != u'\n')
            return true;
    }
    return false;
}

} // namespace

QString noCodeForIndentMessage()
{
    return QStringLiteral(
        "No code available for indent. Place the cursor in a code module or procedure.");
}

QString standaloneCrMessage()
{
    return QStringLiteral("Error - standalone Chr$(13) found");
}

IndentResult autoIndent(QStringView captured, qint16 indentWidth)
{
    if (captured.isEmpty())
        return {{}, noCodeForIndentMessage()};
    // The whole text is checked before any line is classified.
    if (hasStandaloneCr(captured))
        return {{}, standaloneCrMessage()};

    QString result;
    result.reserve(captured.size() + captured.size() / 4);
    qint16 level = 0;
    qsizetype at = 0;
    while (at < captured.size()) {
        // A line runs through its CR LF; the last one may have none.
        const qsizetype cr = captured.indexOf(u'\r', at);
        const qsizetype next = cr < 0 ? captured.size() : cr + 2;
        QStringView line = captured.sliced(at, next - at);
        at = next;
        while (!line.isEmpty() && line.front() == u' ')
            line = line.sliced(1);
        if (line.isEmpty() || line.startsWith(u"\r\n")) {
            result.append(line); // an empty line gets no blanks
            continue;
        }
        switch (classify(line)) {
        case Rule::Header:
            break;
        case Rule::EndSub:
            result.append(line);
            result.append(captured.sliced(at)); // the code after the procedure stays as it is
            return {result, {}};
        case Rule::Else:
            appendBlanks(result, checked(level - 1), indentWidth);
            break;
        case Rule::Opening:
            appendBlanks(result, level, indentWidth);
            level = checked(level + 1);
            break;
        case Rule::Closing:
            level = checked(level - 1);
            appendBlanks(result, level, indentWidth);
            break;
        case Rule::Ordinary:
            appendBlanks(result, level, indentWidth);
            break;
        }
        result.append(line);
    }
    return {result, {}};
}

} // namespace zandle::tools
