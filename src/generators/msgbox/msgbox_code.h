// The message box builder's choices, its style value and the source text it writes.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace zandle::generators {

// One choice of the builder: the constant's name as the generated text
// writes it, and its value as the preview adds it up.
struct MsgBoxConstant
{
    QString name;
    std::int16_t value = 0;

    friend bool operator==(const MsgBoxConstant &, const MsgBoxConstant &) = default;
};

// What the builder window keeps of the user's pointing: the icon (an empty
// name for none), the button group, the default button and the modality.
// A name and its value always change together.
struct MessageBoxChoices
{
    MsgBoxConstant icon{QStringLiteral("vbExclamation"), 48};
    MsgBoxConstant buttonGroup{QStringLiteral("vbOKOnly"), 0};
    MsgBoxConstant defaultButton{QStringLiteral("vbDefaultButton1"), 0};
    MsgBoxConstant modality{QStringLiteral("vbApplicationModal"), 0};

    friend bool operator==(const MessageBoxChoices &, const MessageBoxChoices &) = default;
};

// Everything the code and the preview are made from: the choices, whether a
// Select Case block on the answer is wanted, and the four texts as typed.
struct MessageBoxInput
{
    MessageBoxChoices choices;
    bool selectCase = false;
    QString message;
    QString title;
    QString helpFile;
    QString helpContext;
};

// The icons of Picture1 to Picture5, in that order.
struct IconChoice
{
    const char *accessibleName;
    const char *constant; // "" for no icon
    std::int16_t value;
};
inline constexpr std::array<IconChoice, 5> iconChoices{{
    {"Exclamation", "vbExclamation", 48},
    {"Information", "vbInformation", 64},
    {"Critical", "vbCritical", 16},
    {"Question", "vbQuestion", 32},
    {"No icon", "", 0},
}};

// The button grid, SSCommand1 to SSCommand13 in order: each row of the grid
// is a button group shown with its buttons' captions, and each button picks
// its group with itself as the default. Places in twips inside Frame2.
struct GridButton
{
    const char *caption;
    int left;
    int top;
    const char *group;
    std::int16_t groupValue;
    const char *defaultButton;
    std::int16_t defaultValue;
};
inline constexpr std::array<GridButton, 13> gridButtons{{
    {"OK", 120, 240, "vbOKOnly", 0, "vbDefaultButton1", 0},
    {"OK", 120, 600, "vbOKCancel", 1, "vbDefaultButton1", 0},
    {"Cancel", 840, 600, "vbOKCancel", 1, "vbDefaultButton2", 256},
    {"Yes", 120, 960, "vbYesNo", 4, "vbDefaultButton1", 0},
    {"No", 840, 960, "vbYesNo", 4, "vbDefaultButton2", 256},
    {"Retry", 1800, 240, "vbRetryCancel", 5, "vbDefaultButton1", 0},
    {"Cancel", 2520, 240, "vbRetryCancel", 5, "vbDefaultButton2", 256},
    {"Abort", 1800, 600, "vbAbortRetryIgnore", 2, "vbDefaultButton1", 0},
    {"Retry", 2520, 600, "vbAbortRetryIgnore", 2, "vbDefaultButton2", 256},
    {"Ignore", 3240, 600, "vbAbortRetryIgnore", 2, "vbDefaultButton3", 512},
    {"Yes", 1800, 960, "vbYesNoCancel", 3, "vbDefaultButton1", 0},
    {"No", 2520, 960, "vbYesNoCancel", 3, "vbDefaultButton2", 256},
    {"Cancel", 3240, 960, "vbYesNoCancel", 3, "vbDefaultButton3", 512},
}};

inline const MsgBoxConstant applicationModal{QStringLiteral("vbApplicationModal"), 0};
inline const MsgBoxConstant systemModal{QStringLiteral("vbSystemModal"), 4096};

// The choices of an icon of iconChoices and of a grid button of gridButtons.
MsgBoxConstant iconConstant(const IconChoice &icon);
void chooseGridButton(MessageBoxChoices &choices, const GridButton &button);

// True when every character of the text is a decimal digit by the
// classification of the ANSI code page: not a letter, and a letter or digit.
// True for the empty text. A character the code page cannot hold is none.
bool IsAllDigits(const QString &text);

// The message the help file and help context fields are refused with, or
// none when they are accepted: a help file needs a context of digits, and a
// context needs a help file.
std::optional<QString> ValidateHelpFields(const QString &helpFile, const QString &helpContext);

// The icon, group, default button and modality values added up.
std::int16_t StyleValue(const MessageBoxChoices &choices);

// "iBoxStyle = " and the names joined with " + ": modality, group, default
// button and, when there is one, the icon.
QString StyleExpression(const MessageBoxChoices &choices);

// The source text that declares, assigns and calls, with the Select Case
// block on the answer when it is wanted; every line ends in CR LF. The texts
// go between the quotes as typed, except that a line break in the message
// is written " & vbCrLf & ", as a string literal cannot hold one.
QString GenerateMessageBoxCode(const MessageBoxInput &input);

} // namespace zandle::generators
