// The flag text, the numeric flags and the form of the generated lines.
#include "builderflags.h"

namespace zandle::generators::dialogs {

// Turns the checked boxes of a builder into the text or the number of its flags, and puts together
// the lines of generated code. flagText and combinedFlags both take table entry i as box i + 1, so
// a table must keep the order of its boxes.
QString flagText(std::span<const BuilderFlag> table, CheckedBoxes checked, const QString &joiner)
{
    QString text;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (isChecked(checked, static_cast<int>(i) + 1))
            text += QLatin1String(table[i].constant) + joiner;
    // Each constant brings a joiner, so the last one is cut off: "A Or B Or " becomes "A Or B".
    if (text.endsWith(joiner))
        text.chop(joiner.size());
    return text;
}

QString flagsLine(const QString &controlName, const QString &flagText)
{
    return line(controlName,
                QStringLiteral("Flags = ") + (flagText.isEmpty() ? QStringLiteral("0") : flagText));
}

long combinedFlags(std::span<const BuilderFlag> table, CheckedBoxes checked)
{
    long value = 0;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (isChecked(checked, static_cast<int>(i) + 1))
            value |= table[i].value;
    return value;
}

QString hexText(long value)
{
    // Where long has 64 bits, -1 would otherwise give sixteen digits instead of &HFFFFFFFF.
    const auto bits = static_cast<std::uint32_t>(value);
    return QStringLiteral("&H") + QString::number(bits, 16).toUpper();
}

QString line(const QString &controlName, const QString &rest)
{
    return controlName + QLatin1Char('.') + rest + QLatin1String("\r\n");
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace zandle::generators::dialogs
