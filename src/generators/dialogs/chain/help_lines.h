// The Help window's help commands, its four checks and the two sets of lines it writes.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace zandle::generators::dialogs {

// One option of the "HelpCommand Property" frame: the constant it writes
// and the help command value it stands for.
struct HelpCommandOption
{
    const char *option;   // Option5 to Option16
    const char *caption;  // the option's caption
    const char *tag;      // its tooltip
    const char *constant; // the constant written; Option10's differs from its caption
    int value;
};

inline constexpr std::array<HelpCommandOption, 12> helpCommandOptions{{
    {"Option5", "cdlHelpCommandHelp", "Displays help for a particular command.",
     "cdlHelpCommandHelp", 0x102},
    {"Option6", "cdlHelpContents", "Displays the Contents topic in the current Help File.",
     "cdlHelpContents", 3},
    {"Option7", "cdlHelpContext", "Displays help for a particular topic.", "cdlHelpContext", 1},
    {"Option8", "cdlHelpContextPopup", "Displays a topic identified by a context number.",
     "cdlHelpContextPopup", 8},
    {"Option9", "cdlHelpForceFile", "Creates a Help File that displays text in only one font.",
     "cdlHelpForceFile", 9},
    {"Option10", "cdlHelpOnHelp", "Display help for using the help application itself.",
     "cdlHelpHelpOnHelp", 4},
    {"Option11", "cdlHelpIndex", "Displays the index of the specified Help File.", "cdlHelpIndex",
     3},
    {"Option12", "cdlHelpKey", "Displays help for a particular keyword.", "cdlHelpKey", 0x101},
    {"Option13", "cdlHelpPartialKey", "Call the search engine in Windows Help.",
     "cdlHelpPartialKey", 0x105},
    {"Option14", "cdlHelpQuit",
     "Notifies the Help application that the specified Help File is no longer in use.",
     "cdlHelpQuit", 2},
    {"Option15", "cdlHelpSetContents", "Designates a specific topic as the contents topic.",
     "cdlHelpSetContents", 5},
    {"Option16", "cdlHelpSetIndex", "Set the current index for multi-index help.",
     "cdlHelpSetIndex", 5},
}};

// The places of cdlHelpContext (Option7) and cdlHelpKey (Option12) above.
inline constexpr int helpContextCommand = 2;
inline constexpr int helpKeyCommand = 7;

// HelpCommandChoice: the command chosen on the Help window's last Next, by
// its constant name (empty when none was chosen) and value (0 then).
struct HelpCommandChoice
{
    QString name;
    int value = 0;

    friend bool operator==(const HelpCommandChoice &, const HelpCommandChoice &) = default;
};

// What the Help window holds when one of its buttons is pressed.
struct HelpEntries
{
    std::optional<int> command; // index into helpCommandOptions; none selected
    QString context;            // txtContext
    QString key;                // txtKey
    QString file;               // txtHelpFile
    bool cancelError = false;   // CancelError "Yes" (Option3)
    QString controlName = QStringLiteral("CommonDialog1"); // txtControlName
};

// The selected command, or an empty name and 0.
HelpCommandChoice helpCommandChoice(const HelpEntries &entries);

// The four checks in order: the message of the first that refuses the
// entries, or an empty text when they pass.
QString helpCheck(const HelpEntries &entries);

// PendingHelpLines as Next builds them: command, key, context (quoted),
// file, and always a CancelError line. Each line ends in CR LF.
QString nextHelpLines(const HelpEntries &entries);

// The stand-alone help call that Finish writes: command, context (bare),
// key, CancelError only when "Yes", file, and ShowHelp.
QString finishHelpLines(const HelpEntries &entries);

} // namespace zandle::generators::dialogs
