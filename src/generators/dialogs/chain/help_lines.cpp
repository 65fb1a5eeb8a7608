// The Help window's checks and lines: text in, text out.
#include "help_lines.h"

namespace zandle::generators::dialogs {

namespace {

// Turns the entries of the Help window into a refusal message or into lines of code, without
// touching a window or the host. Both line builders look the command up through helpCommandChoice
// and leave out a line whose text is empty. They do no checking themselves, so a caller runs
// helpCheck first and builds the lines from the same entries.
const QString crlf = QStringLiteral("\r\n");

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// An unset command equals no index, so with no option selected both flags in helpCheck are false.
bool selected(const HelpEntries &entries, int command)
{
    return entries.command == command;
}

} // namespace

// The index is tested before the table is read: 7 gives "cdlHelpKey" and 0x101, while an unset
// command, -1 or 12 gives the empty name and 0.
HelpCommandChoice helpCommandChoice(const HelpEntries &entries)
{
    if (!entries.command || *entries.command < 0 ||
        *entries.command >= static_cast<int>(helpCommandOptions.size()))
        return {};
    const HelpCommandOption &option = helpCommandOptions[static_cast<size_t>(*entries.command)];
    return {QLatin1String(option.constant), option.value};
}

// Entries that pass hold at most one of the two texts, since only one command can be selected.
// With command 2, context "5" and key "abc", the first three checks pass and the last one refuses.
QString helpCheck(const HelpEntries &entries)
{
    const bool context = selected(entries, helpContextCommand);
    const bool key = selected(entries, helpKeyCommand);
    if (context && entries.context.isEmpty())
        return QStringLiteral("You must specify a Context ID");
    if (key && entries.key.isEmpty())
        return QStringLiteral("You must specify a Help Key");
    if (!context && !entries.context.isEmpty())
        return QStringLiteral("You must check the Context flag");
    if (!key && !entries.key.isEmpty())
        return QStringLiteral("You must check the HelpKey flag");
    return {};
}

QString nextHelpLines(const HelpEntries &entries)
{
    const QString &h = entries.controlName;
    const HelpCommandChoice choice = helpCommandChoice(entries);
    QString lines;
    if (!choice.name.isEmpty())
        lines += h + QLatin1String(".HelpCommand = ") + choice.name + crlf;
    if (!entries.key.isEmpty())
        lines += h + QLatin1String(".HelpKey = ") + quoted(entries.key) + crlf;
    // Quoted here, but bare in finishHelpLines: an entry of 5 gives "5" in quotes here and a plain
    // 5 there.
    if (!entries.context.isEmpty())
        lines += h + QLatin1String(".HelpContext = ") + quoted(entries.context) + crlf;
    if (!entries.file.isEmpty())
        lines += h + QLatin1String(".HelpFile = ") + quoted(entries.file) + crlf;
    lines += h +
             (entries.cancelError ? QLatin1String(".CancelError = True")
                                  : QLatin1String(".CancelError = False")) +
             crlf;
    return lines;
}

QString finishHelpLines(const HelpEntries &entries)
{
    const QString &h = entries.controlName;
    const HelpCommandChoice choice = helpCommandChoice(entries);
    QString lines;
    if (!choice.name.isEmpty())
        lines += h + QLatin1String(".HelpCommand = ") + choice.name + crlf;
    if (!entries.context.isEmpty())
        lines += h + QLatin1String(".HelpContext = ") + entries.context + crlf;
    if (!entries.key.isEmpty())
        lines += h + QLatin1String(".HelpKey = ") + quoted(entries.key) + crlf;
    if (entries.cancelError)
        lines += h + QLatin1String(".CancelError = True") + crlf;
    if (!entries.file.isEmpty())
        lines += h + QLatin1String(".HelpFile = ") + quoted(entries.file) + crlf;
    // Comes last, because the lines before it set the properties that the call uses.
    lines += h + QLatin1String(".ShowHelp") + crlf;
    return lines;
}

} // namespace zandle::generators::dialogs
