// The classes of forms and controls the host knows, their properties and value kinds.
#pragma once

#include "devhost/fontvalue.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <optional>
#include <vector>

namespace devhost {

// How a property's value is kept: String as QString, Boolean as bool,
// Integer (enumerations too) as int, Color as quint32 in the host's form
// (blue * 65536 + green * 256 + red, or 0x800000nn for a system colour),
// Single (places and sizes in twips) as double, Font as FontValue.
enum class ValueType
{
    String,
    Boolean,
    Integer,
    Color,
    Single,
    Font
};

struct PropertyInfo
{
    QString name; // the spelling the host writes
    ValueType type = ValueType::String;
    QVariant defaultValue;
    int minimum = 0; // Integer only: the range of valid values
    int maximum = 32767;
    QStringList comments; // Integer only: the file comment of each value from minimum up
};

// A class of object on a form. The form itself is one too.
struct ClassInfo
{
    QString fileClass;  // "VB.Label", as a form file's Begin line names it
    QString className;  // "Label": what ClassName gives; AddControl takes it in any case
    QString namePrefix; // "Label": new objects are called Label1, Label2, ...
    double defaultWidth = 0;
    double defaultHeight = 0;
    std::vector<PropertyInfo> properties;

    // The property of that name, matched without regard to case.
    const PropertyInfo *property(QStringView name) const;
};

namespace classes {
const ClassInfo &form();
// label, commandbutton, line, textbox, picturebox, image, frame, checkbox, optionbutton.
const std::vector<ClassInfo> &controls();
// A control class by its name ("label"), its file class ("VB.Label"), in any case.
const ClassInfo *control(QStringView name);
// The form or a control class by the exact file class of a Begin line, in any case.
const ClassInfo *byFileClass(QStringView fileClass);
} // namespace classes

// The older single-item font properties (FontName, FontSize, FontBold,
// FontItalic, FontUnderline, FontStrikethru) as the font item they stand for.
std::optional<QString> fontItemOfAlias(QStringView propertyName);

namespace values {

// A value given through the object model as the property keeps it; nothing
// when its kind does not fit (the host's "Invalid property value").
std::optional<QVariant> fromCaller(const PropertyInfo &info, const QVariant &value);

// The value as a form file writes it after "=   ", with the host's comment
// for booleans and enumerations.
QString toFile(const PropertyInfo &info, const QVariant &value);

// The value text of a form file line (after "="); nothing when it is not
// of the property's kind.
std::optional<QVariant> fromFile(const PropertyInfo &info, QStringView text);

// The text without its trailing comment (from a ' outside quotes), trimmed.
QString stripComment(QStringView text);

// "a""b" as a"b; nothing when the text is not exactly one quoted string.
std::optional<QString> unquote(QStringView text);
QString quote(QStringView text);

// Font items: name, size, bold, italic, underline, strikethrough, weight,
// charset, matched without regard to case. Setting raises VbError 438 for an
// unknown item and 380 for a value that does not fit.
void setFontItem(FontValue &font, QStringView item, const QVariant &value);
std::optional<QVariant> fontItem(const FontValue &font, QStringView item);

// The inner lines of a Font block ("name = ...", "size = ..."), in the order
// the host writes them, with the given indentation.
QStringList fontLines(const FontValue &font, const QString &indent);
// A font from the inner lines of a Font block; items it does not know are
// left at their defaults. Nothing when a known item has a value it cannot read.
std::optional<FontValue> fontFromLines(const QStringList &lines);

// A Single as the host writes it: "4980", "5647.5", "8.25".
QString numberText(double value);

// One property line: indentation, the name padded to 16 columns, "=   ", value.
QString propertyLine(const QString &indent, const QString &name, const QString &value);

} // namespace values

} // namespace devhost
