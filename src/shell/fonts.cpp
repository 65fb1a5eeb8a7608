// Fonts by the names the windows were designed with, with stand-ins of the same metrics.
#include "fonts.h"

#include <QStringList>

namespace zandle::shell {

namespace {

// Qt tries the families in list order, so the first one installed wins and the generic name at the
// end is the last resort.
QFont face(const QStringList &families, double points)
{
    QFont font;
    font.setFamilies(families);
    // The size is a real number so that fractions survive, such as the 6.75 points of the
    // inspector labels.
    font.setPointSizeF(points);
    return font;
}

} // namespace

QFont dialogFont()
{
    return face({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                 QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                 QStringLiteral("sans-serif")},
                8);
}

// The serif list ends in the generic serif name, so a machine without the first three faces still
// gets a serif font.
QFont timesNewRoman(double points)
{
    return face({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                 QStringLiteral("Nimbus Roman"), QStringLiteral("serif")},
                points);
}

QFont arial(double points)
{
    return face({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                 QStringLiteral("Nimbus Sans"), QStringLiteral("sans-serif")},
                points);
}

} // namespace zandle::shell
