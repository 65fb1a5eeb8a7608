// The font of a form or control: the items a form file's Font block holds.
#pragma once

#include <QMetaType>
#include <QString>

namespace devhost {

// A font as the host language describes it. New forms get the host's default
// font, MS Sans Serif 8.25 bold; a control without a font of its own uses its
// form's.
struct FontValue
{
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8.25;
    int weight = 700;
    int charset = 0;
    bool underline = false;
    bool italic = false;
    bool strikethrough = false;

    bool bold() const { return weight >= 550; }
    void setBold(bool on) { weight = on ? 700 : 400; }

    friend bool operator==(const FontValue &, const FontValue &) = default;
};

} // namespace devhost

Q_DECLARE_METATYPE(devhost::FontValue)
