// The message box builder's checks, style value and generated source text.
#include "msgbox_code.h"

#include "ansiclass.h"
#include "core/ansi.h"

#include <QStringList>

namespace zandle::generators {

namespace {

// The answer block of each button group, as case labels and their comments.
struct AnswerCase
{
    // Holds a complete Case line, which answerBlock writes out as it stands.
    const char *label;
    // Carries no apostrophe and no indent of its own; answerBlock puts eight spaces and the
    // apostrophe in front.
    const char *comment;
};

// Looks the group up by its exact, case-sensitive name and returns two lines per answer, then End
// Select and an empty line. vbYesNo, with two answers, gives 2 * 2 + 2 = 6 lines. The opening
// Select Case line comes from GenerateMessageBoxCode.
QStringList answerBlock(const QString &group)
{
    static const std::initializer_list<AnswerCase> okCancel = {
        {"Case vbOk:", "Your vbOk action here"}, {"Case vbCancel:", "Your vbCancel action here"}};
    static const std::initializer_list<AnswerCase> abortRetryIgnore = {
        {"Case vbAbort:", "Your vbAbort action here"},
        {"Case vbRetry:", "Your vbRetry action here"},
        {"Case vbIgnore:", "Your vbIgnore action here"}};
    static const std::initializer_list<AnswerCase> yesNoCancel = {
        {"Case vbYes:", "Your vbYes action here"},
        {"Case vbNo:", "Your vbNo action here"},
        {"Case vbCancel:", "Your vbCancel action here"}};
    static const std::initializer_list<AnswerCase> yesNo = {
        {"Case vbYes:", "Your vbYes action here"}, {"Case vbNo:", "Your vbNo action here"}};
    static const std::initializer_list<AnswerCase> retryCancel = {
        {"Case vbRetry:", "Your vbRetry action here"},
        {"Case vbCancel:", "Your vbcancel action here"}};
    // OK only has one answer; its block is written like the others.
    static const std::initializer_list<AnswerCase> okOnly = {
        {"Case vbOK:", "Your vbOK action here"}};

    // Points at one of the static lists above, so nothing is copied and the choice stays valid
    // through the loop.
    const std::initializer_list<AnswerCase> *cases = nullptr;
    // vbOKOnly has no branch of its own: it takes the final else, as would a name missing from
    // this chain. A new button group therefore needs its own branch here.
    if (group == QLatin1String("vbOKCancel"))
        cases = &okCancel;
    else if (group == QLatin1String("vbAbortRetryIgnore"))
        cases = &abortRetryIgnore;
    else if (group == QLatin1String("vbYesNoCancel"))
        cases = &yesNoCancel;
    else if (group == QLatin1String("vbYesNo"))
        cases = &yesNo;
    else if (group == QLatin1String("vbRetryCancel"))
        cases = &retryCancel;
    else
        cases = &okOnly;

    QStringList lines;
    for (const AnswerCase &c : *cases) {
        lines << QLatin1String(c.label);
        lines << QLatin1String("        '") + QLatin1String(c.comment);
    }
    lines << QStringLiteral("End Select") << QString();
    return lines;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The message with each line break (CR LF, CR or LF) closed out of the
// string and joined again with vbCrLf.
QString messageLiteral(QString message)
{
    // Closes the literal, adds the break and opens a new literal, so the quotes balance only
    // together with the outer pair from quoted(). A message of a, line break, b becomes "a" &
    // vbCrLf & "b".
    const QString join = QStringLiteral("\" & vbCrLf & \"");
    // The pair has to be folded before the lone CR below, or one CR LF would count as two line
    // breaks.
    message.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
    message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Unicode's paragraph and line separators count as line breaks too, one vbCrLf for each.
    message.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    message.replace(QChar::LineSeparator, QLatin1Char('\n'));
    message.replace(QLatin1Char('\n'), join);
    return quoted(message);
}

} // namespace

MsgBoxConstant iconConstant(const IconChoice &icon)
{
    return {QLatin1String(icon.constant), icon.value};
}

// Takes group and default button from the same grid entry, so the two cannot disagree; icon and
// modality stay as they are. The Ignore button gives vbAbortRetryIgnore (2) with vbDefaultButton3
// (512).
void chooseGridButton(MessageBoxChoices &choices, const GridButton &button)
{
    choices.buttonGroup = {QLatin1String(button.group), button.groupValue};
    choices.defaultButton = {QLatin1String(button.defaultButton), button.defaultValue};
}

bool IsAllDigits(const QString &text)
{
    bool all = true;
    for (const QChar c : text) {
        const std::string bytes = toAnsi(QString(c));
        // A character outside the code page comes back as '?', which fails.
        const auto byte = static_cast<unsigned char>(bytes.empty() ? '?' : bytes[0]);
        // A digit is what is left of the letters and digits once the letters are taken out: 7
        // passes, x fails as a letter, and ² fails because it is in neither class.
        if (isAnsiAlpha(byte) || !isAnsiAlphaNumeric(byte))
            all = false;
    }
    return all;
}

// Returns the first problem found, or nullopt when the fields are accepted, which includes both
// being empty.
std::optional<QString> ValidateHelpFields(const QString &helpFile, const QString &helpContext)
{
    // A missing context needs this test of its own, since IsAllDigits is true for the empty text
    // and the next test would let it through.
    if (!helpFile.isEmpty() && helpContext.isEmpty())
        return QStringLiteral(
            "If you specify a Help file, you must also specify a help Context ID.");
    // Checks the characters, not the size: a number too long for an int passes here and is stopped
    // by contextNumber in the preview.
    if (!helpFile.isEmpty() && !IsAllDigits(helpContext))
        return QStringLiteral("Help Context ID must be numeric.");
    if (helpFile.isEmpty() && !helpContext.isEmpty())
        return QStringLiteral(
            "If you specify a help Context ID then you must specify a Help File.");
    return std::nullopt;
}

// The sum is made as int and then narrowed. With the values of the tables it reaches at most 64 +
// 3 + 512 + 4096 = 4675, well within 16 bits; the default choices give 48.
std::int16_t StyleValue(const MessageBoxChoices &choices)
{
    return static_cast<std::int16_t>(choices.icon.value + choices.buttonGroup.value +
                                     choices.defaultButton.value + choices.modality.value);
}

// Writes the same four choices that StyleValue adds up, so preview and generated code agree. Names
// worth 0 are written as well: the defaults give iBoxStyle = vbApplicationModal + vbOKOnly +
// vbDefaultButton1 + vbExclamation.
QString StyleExpression(const MessageBoxChoices &choices)
{
    QString line = QStringLiteral("iBoxStyle = ") + choices.modality.name + QLatin1String(" + ") +
                   choices.buttonGroup.name + QLatin1String(" + ") + choices.defaultButton.name;
    // Without this test, choosing no icon would leave a dangling plus sign at the end of the line.
    if (!choices.icon.name.isEmpty())
        line += QLatin1String(" + ") + choices.icon.name;
    return line;
}

// Checks nothing itself, so the help fields must have passed ValidateHelpFields first. The help
// file alone decides whether the help lines are written.
QString GenerateMessageBoxCode(const MessageBoxInput &input)
{
    const bool title = !input.title.isEmpty();
    const bool help = !input.helpFile.isEmpty();
    const bool select = input.selectCase;

    QStringList lines;
    lines << QStringLiteral("Dim sMsg as String") << QStringLiteral("Dim iBoxStyle as Integer");
    if (title)
        lines << QStringLiteral("Dim iBoxTitle as String");
    if (select)
        lines << QStringLiteral("Dim iAns as Integer");
    if (help)
        lines << QStringLiteral("Dim sHelpFile as String")
              << QStringLiteral("Dim sHelpContext as Integer");
    lines << QString();
    lines << QStringLiteral("sMsg = ") + messageLiteral(input.message);
    lines << StyleExpression(input.choices);
    if (title)
        lines << QStringLiteral("iBoxTitle = ") + quoted(input.title);
    if (help) {
        lines << QStringLiteral("sHelpFile = ") + quoted(input.helpFile);
        // The context goes in unquoted, as a number, which is why it has to be digits by now.
        lines << QStringLiteral("sHelpContext = ") + input.helpContext;
        // Without Select Case the call stands two empty lines below the help.
        if (!select)
            lines << QString();
    }
    lines << QString();

    QString arguments = QStringLiteral("sMsg, iBoxStyle");
    // MsgBox takes its arguments by position. With help but no title, the empty slot between the
    // commas keeps the help file in fourth place.
    if (title && help)
        arguments += QLatin1String(", iBoxTitle, sHelpFile, sHelpContext");
    else if (help)
        arguments += QLatin1String(", , sHelpFile, sHelpContext");
    else if (title)
        arguments += QLatin1String(", iBoxTitle");

    // Visual Basic wants parentheses when the result is assigned, and the statement form without
    // them when it is dropped.
    if (select) {
        lines << QStringLiteral("iAns = MsgBox(") + arguments + QLatin1Char(')');
        lines << QString() << QStringLiteral("Select Case iAns");
        lines << answerBlock(input.choices.buttonGroup.name);
    } else {
        lines << QStringLiteral("MsgBox ") + arguments;
    }

    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

} // namespace zandle::generators
