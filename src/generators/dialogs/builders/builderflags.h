// What the five builders of the common dialog chain share in their code: flag
// boxes, the flag text, the preview's numeric flags, refusals and previews.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zandle::generators::dialogs {

// One flag check box of a builder: its control name, its caption, the
// constant the generated code writes, its value and its tooltip (Tag).
struct BuilderFlag
{
    const char *box;
    const char *caption;
    const char *constant;
    long value;
    const char *tag;
};

// The checked flag boxes of a builder: bit n - 1 is Checkn.
using CheckedBoxes = std::uint32_t;

constexpr CheckedBoxes box(int number)
{
    return CheckedBoxes{1} << (number - 1);
}

constexpr bool isChecked(CheckedBoxes checked, int number)
{
    return (checked & box(number)) != 0;
}

// A check that refused: its message, shown titled "The Zandle says..." with
// the message box style.
struct Refusal
{
    QString message;
    int style;
};

// A property the preview sets on the dialog, by name and as a text.
struct PropertySetting
{
    QString name;
    QString value;

    bool operator==(const PropertySetting &) const = default;
};

// What a preview does after its checks: the properties to set, in order,
// after the help settings. Empty when refused.
struct Preview
{
    std::optional<Refusal> refusal;
    std::vector<PropertySetting> properties;
};

// What a Finish writes: the lines, each ending in CR LF. Empty when refused.
struct Code
{
    std::optional<Refusal> refusal;
    QString lines;
};

// The constants of the checked boxes in table order, joined with the joiner
// (" Or " on most builders); empty when none is checked.
QString flagText(std::span<const BuilderFlag> table, CheckedBoxes checked,
                 const QString &joiner = QStringLiteral(" Or "));

// The Flags line: control name, ".Flags = " and the flag text, or 0 when no
// box is checked (an empty right-hand side would not compile).
QString flagsLine(const QString &controlName, const QString &flagText);

// The values of the checked boxes combined with bitwise or.
long combinedFlags(std::span<const BuilderFlag> table, CheckedBoxes checked);

// "&H" and the number in uppercase hexadecimal without leading zeros (its
// 32-bit pattern for a negative number).
QString hexText(long value);

// One generated line: control name, a full stop, the rest and CR LF.
QString line(const QString &controlName, const QString &rest);

// A text between double quotes, as typed.
QString quoted(const QString &text);

} // namespace zandle::generators::dialogs
