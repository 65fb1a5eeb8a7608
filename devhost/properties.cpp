// The host's classes with their properties, and values between callers, files and storage.
#include "properties.h"

#include "core/vberror.h"

#include <cmath>
#include <limits>

namespace devhost {

namespace {

// Describes the form and the controls as tables of properties with defaults and ranges, and checks
// and converts the values of those properties. The tables are built once, on first use, and
// searched without regard to case. A PropertyInfo found there steers the conversions: fromCaller
// checks a value given by a caller, toFile turns a stored value into file text, and fromFile reads
// such text back. Fonts go their own way, item by item through setFontItem and fontItem, and as
// lines through fontLines and fontFromLines. Refused input gives an empty optional, except in
// setFontItem, which throws.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Builders for the property tables.
PropertyInfo str(const char *name, const char *value = "")
{
    // The two zeros are the range, which the conversions look at for Integer properties alone.
    return {s(name), ValueType::String, QVariant(s(value)), 0, 0, {}};
}
PropertyInfo boolean(const char *name, bool value)
{
    return {s(name), ValueType::Boolean, QVariant(value), 0, 0, {}};
}
// The comments are found by value minus minimum, so they must stand in value order, starting with
// the one for minimum. Without them toFile writes the bare number.
PropertyInfo integer(const char *name, int value, int minimum, int maximum,
                     QStringList comments = {})
{
    return {s(name), ValueType::Integer, QVariant(value), minimum, maximum, std::move(comments)};
}
PropertyInfo color(const char *name, quint32 value)
{
    return {s(name), ValueType::Color, QVariant::fromValue(value), 0, 0, {}};
}
PropertyInfo single(const char *name, double value = 0)
{
    return {s(name), ValueType::Single, QVariant(value), 0, 0, {}};
}
// The default is a default-constructed FontValue. The same default is where fontFromLines starts,
// so a font read from few lines agrees with this one in the rest.
PropertyInfo font()
{
    return {s("Font"), ValueType::Font, QVariant::fromValue(FontValue{}), 0, 0, {}};
}

// The high bit marks a Windows system colour and the low byte is its index, so 0x8000000F is index
// 15. Defaults of this kind must stay within what validColor accepts, or a caller could not set
// the default again.
constexpr quint32 buttonFace = 0x8000000F;
constexpr quint32 buttonText = 0x80000012;
constexpr quint32 windowBackground = 0x80000005;
constexpr quint32 windowText = 0x80000008;

// These lists are filled during static initialisation and copied by makeControls, so controls()
// must not be called before this file's statics are ready.
const QStringList alignment3 = {s("Left Justify"), s("Right Justify"), s("Center")};
const QStringList alignment2 = {s("Left Justify"), s("Right Justify")};
const QStringList noneOrSingle = {s("None"), s("Fixed Single")};

// Adds what a control with a rectangle has in common with the others, after its own properties.
// ClassInfo::property returns the first match, so a name already in extra would hide the one added
// here.
std::vector<PropertyInfo> placed(std::vector<PropertyInfo> extra)
{
    for (const char *name : {"Height", "Left", "Top", "Width"})
        extra.push_back(single(name));
    extra.push_back(str("Tag"));
    extra.push_back(boolean("Visible", true));
    return extra;
}

std::vector<ClassInfo> makeControls()
{
    std::vector<ClassInfo> list;
    list.push_back({s("VB.Label"), s("Label"), s("Label"), 1215, 375,
                    placed({integer("Alignment", 0, 0, 2, alignment3), boolean("AutoSize", false),
                            color("BackColor", buttonFace),
                            integer("BackStyle", 1, 0, 1, {s("Transparent"), s("Opaque")}),
                            integer("BorderStyle", 0, 0, 1, noneOrSingle), str("Caption"),
                            boolean("Enabled", true), font(), color("ForeColor", buttonText),
                            integer("TabIndex", 0, 0, 32767), boolean("WordWrap", false)})});
    list.push_back({s("VB.CommandButton"), s("CommandButton"), s("Command"), 1215, 495,
                    placed({color("BackColor", buttonFace), boolean("Cancel", false),
                            str("Caption"), boolean("Default", false), boolean("Enabled", true),
                            font(), integer("TabIndex", 0, 0, 32767)})});
    // A line is given by its two end points and has no Left, Top, Width or Height. It therefore
    // bypasses placed and must list Tag and Visible itself.
    list.push_back({s("VB.Line"),
                    s("Line"),
                    s("Line"),
                    0,
                    0,
                    {color("BorderColor", windowText),
                     integer("BorderStyle", 1, 0, 6,
                             {s("Transparent"), s("Solid"), s("Dash"), s("Dot"), s("Dash-Dot"),
                              s("Dash-Dot-Dot"), s("Inside Solid")}),
                     integer("BorderWidth", 1, 1, 8192), str("Tag"), boolean("Visible", true),
                     single("X1"), single("X2"), single("Y1"), single("Y2")}});
    list.push_back(
        {s("VB.TextBox"), s("TextBox"), s("Text"), 1215, 375,
         placed({integer("Alignment", 0, 0, 2, alignment3), color("BackColor", windowBackground),
                 integer("BorderStyle", 1, 0, 1, noneOrSingle), boolean("Enabled", true), font(),
                 color("ForeColor", windowText), boolean("Locked", false),
                 integer("MaxLength", 0, 0, 32767), boolean("MultiLine", false),
                 str("PasswordChar"),
                 integer("ScrollBars", 0, 0, 3,
                         {s("None"), s("Horizontal"), s("Vertical"), s("Both")}),
                 integer("TabIndex", 0, 0, 32767), str("Text")})});
    list.push_back(
        {s("VB.PictureBox"), s("PictureBox"), s("Picture"), 1215, 975,
         placed({boolean("AutoSize", false), color("BackColor", buttonFace),
                 integer("BorderStyle", 1, 0, 1, noneOrSingle), boolean("Enabled", true), font(),
                 color("ForeColor", buttonText), integer("TabIndex", 0, 0, 32767)})});
    list.push_back({s("VB.Image"), s("Image"), s("Image"), 1215, 975,
                    placed({integer("BorderStyle", 0, 0, 1, noneOrSingle), boolean("Enabled", true),
                            boolean("Stretch", false)})});
    list.push_back(
        {s("VB.Frame"), s("Frame"), s("Frame"), 1815, 1215,
         placed({color("BackColor", buttonFace), str("Caption"), boolean("Enabled", true), font(),
                 color("ForeColor", buttonText), integer("TabIndex", 0, 0, 32767)})});
    list.push_back(
        {s("VB.CheckBox"), s("CheckBox"), s("Check"), 1215, 375,
         placed({integer("Alignment", 0, 0, 1, alignment2), color("BackColor", buttonFace),
                 str("Caption"), boolean("Enabled", true), font(), color("ForeColor", buttonText),
                 integer("TabIndex", 0, 0, 32767),
                 integer("Value", 0, 0, 2, {s("Unchecked"), s("Checked"), s("Grayed")})})});
    list.push_back(
        {s("VB.OptionButton"), s("OptionButton"), s("Option"), 1215, 375,
         placed({integer("Alignment", 0, 0, 1, alignment2), color("BackColor", buttonFace),
                 str("Caption"), boolean("Enabled", true), font(), color("ForeColor", buttonText),
                 integer("TabIndex", 0, 0, 32767), boolean("Value", false)})});
    return list;
}

// The form does not go through placed: its Height and Width have defaults other than 0, and it has
// no Visible property. The 4800 and 3600 near the top are the same numbers as those defaults, so
// change them together.
ClassInfo makeForm()
{
    return {s("VB.Form"),
            s("Form"),
            s("Form"),
            4800,
            3600,
            {color("BackColor", buttonFace),
             integer("BorderStyle", 2, 0, 5,
                     {s("None"), s("Fixed Single"), s("Sizable"), s("Fixed Double"),
                      s("Fixed ToolWindow"), s("Sizable ToolWindow")}),
             str("Caption"), boolean("ControlBox", true), boolean("Enabled", true), font(),
             color("ForeColor", buttonText), single("Height", 3600), boolean("KeyPreview", false),
             single("Left"), boolean("MaxButton", true), boolean("MinButton", true), str("Tag"),
             single("Top"), single("Width", 4800),
             integer("WindowState", 0, 0, 2, {s("Normal"), s("Minimized"), s("Maximized")})}};
}

// A number given by a caller: any numeric kind, booleans as the host
// counts them (True is -1).
std::optional<double> number(const QVariant &value)
{
    // The choice goes by the type actually held, not by what could be converted. A string such as
    // "12" therefore ends in the default branch and is refused.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double v = value.toDouble();
        // Infinity and NaN stop here, so the callers can compare, round and cast the result
        // without testing for them.
        if (!std::isfinite(v))
            return std::nullopt;
        return v;
    }
    default:
        return std::nullopt;
    }
}

// Rounds to the nearest single but keeps the double type, so 0.1 becomes about 0.10000000149. A
// number too large for a single, such as 1e39, becomes infinite, which fromCaller tests for.
double toSingle(double v)
{
    return static_cast<double>(static_cast<float>(v));
}

// Accepts a plain 24-bit colour or a system colour with index 0 to 24 (0x18). The parameter has 64
// bits so that values from 0x80000000 up stay positive.
bool validColor(qint64 v)
{
    return (v >= 0 && v <= 0xFFFFFF) || (v >= 0x80000000LL && v <= 0x80000018LL);
}

std::optional<quint32> colorFromNumber(double v)
{
    // Fractions are refused, not rounded. The limits span both the signed and the unsigned 32-bit
    // range, and they must be tested before the cast, which is undefined for a double that does
    // not fit.
    if (v != std::floor(v) || v < -2147483648.0 || v > 4294967295.0)
        return std::nullopt;
    qint64 n = static_cast<qint64>(v);
    // For example, -2147483633 + 4294967296 gives 2147483663, which is 0x8000000F. A value of -1
    // becomes 0xFFFFFFFF and is then refused by validColor.
    if (n < 0)
        n += 0x100000000LL; // a Long's bits, as &H8000000F& reads
    if (!validColor(n))
        return std::nullopt;
    return static_cast<quint32>(n);
}

QString singleText(double v)
{
    // Negative zero compares equal to 0 as well, so it is written without a sign.
    if (v == 0)
        return s("0");
    // Seven significant digits hide the noise of a single widened to double: 0.10000000149 is
    // written as 0.1.
    return QString::number(v, 'g', 7);
}

// The word after the apostrophe is only for the reader of the file. stripComment drops it, and
// booleanFromFile then sees -1 or 0.
QString booleanText(bool v)
{
    return v ? s("-1  'True") : s("0   'False");
}

// Expects text that stripComment has already been over. Besides the two words it takes a whole
// number, where anything but 0 counts as True; empty text is refused.
std::optional<bool> booleanFromFile(QStringView text)
{
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n != 0;
}

std::optional<double> singleFromFile(QStringView text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

// The result points into this object's own list, so it is valid only as long as that list is
// neither changed nor destroyed. An unknown name gives null.
const PropertyInfo *ClassInfo::property(QStringView name) const
{
    for (const PropertyInfo &info : properties)
        if (info.name.compare(name, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

namespace classes {

const ClassInfo &form()
{
    // Built on the first call and kept until the program ends, so pointers and references into it
    // can be held. The same goes for the list in controls().
    static const ClassInfo info = makeForm();
    return info;
}

const std::vector<ClassInfo> &controls()
{
    static const std::vector<ClassInfo> list = makeControls();
    return list;
}

// Takes either spelling, "Label" or "VB.Label". The form is not in this list, so "Form" gives
// null.
const ClassInfo *control(QStringView name)
{
    for (const ClassInfo &info : controls())
        if (info.className.compare(name, Qt::CaseInsensitive) == 0 ||
            info.fileClass.compare(name, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

// Takes only the full spelling used in files, so "Label" gives null here, but unlike control it
// also finds the form.
const ClassInfo *byFileClass(QStringView fileClass)
{
    if (form().fileClass.compare(fileClass, Qt::CaseInsensitive) == 0)
        return &form();
    for (const ClassInfo &info : controls())
        if (info.fileClass.compare(fileClass, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

} // namespace classes

// The names returned are those setFontItem and fontItem understand: "FontStrikethru" gives
// "strikethrough". "Font" itself is not an alias and gives nothing.
std::optional<QString> fontItemOfAlias(QStringView propertyName)
{
    static const std::pair<const char *, const char *> aliases[] = {
        {"FontName", "name"},           {"FontSize", "size"},
        {"FontBold", "bold"},           {"FontItalic", "italic"},
        {"FontUnderline", "underline"}, {"FontStrikethru", "strikethrough"},
    };
    for (const auto &[alias, item] : aliases)
        if (propertyName.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0)
            return s(item);
    return std::nullopt;
}

namespace values {

std::optional<QVariant> fromCaller(const PropertyInfo &info, const QVariant &value)
{
    switch (info.type) {
    case ValueType::String: {
        if (value.metaType().id() != QMetaType::QString)
            return std::nullopt;
        const QString text = value.toString();
        // A form file keeps a value on one line.
        if (text.contains(u'\r') || text.contains(u'\n'))
            return std::nullopt;
        return QVariant(text);
    }
    case ValueType::Boolean: {
        const auto n = number(value);
        if (!n)
            return std::nullopt;
        // Any number other than 0 is True, even 0.4, since nothing is rounded here.
        return QVariant(*n != 0);
    }
    case ValueType::Integer: {
        const auto n = number(value);
        if (!n)
            return std::nullopt;
        // Rounding comes before the range test, and in the default mode halves go to the even
        // number. With a maximum of 2, 2.5 becomes 2 and is accepted, while 2.6 becomes 3 and is
        // refused. True counts as -1 and so fails wherever the minimum is 0.
        const double rounded = std::nearbyint(*n);
        if (rounded < info.minimum || rounded > info.maximum)
            return std::nullopt;
        return QVariant(static_cast<int>(rounded));
    }
    case ValueType::Color: {
        const auto n = number(value);
        // Booleans are kept out by type, because False would otherwise count as 0 and pass as
        // black.
        if (!n || value.metaType().id() == QMetaType::Bool)
            return std::nullopt;
        const auto c = colorFromNumber(*n);
        if (!c)
            return std::nullopt;
        return QVariant::fromValue(*c);
    }
    case ValueType::Single: {
        const auto n = number(value);
        // Beyond a single's range the value would become infinite.
        if (!n || !std::isfinite(toSingle(*n)))
            return std::nullopt;
        return QVariant(toSingle(*n));
    }
    // A font is never replaced as a whole by a caller; its items are set one at a time through
    // setFontItem.
    case ValueType::Font:
        return std::nullopt;
    }
    return std::nullopt;
}

QString toFile(const PropertyInfo &info, const QVariant &value)
{
    switch (info.type) {
    case ValueType::String:
        return quote(value.toString());
    case ValueType::Boolean:
        return booleanText(value.toBool());
    case ValueType::Integer: {
        const int n = value.toInt();
        // A form's BorderStyle of 2 with minimum 0 gives index 2 and the text "2  'Sizable". A
        // value with no comment of its own is written as a bare number.
        const qsizetype index = n - info.minimum;
        if (index >= 0 && index < info.comments.size())
            return QString::number(n) + s("  '") + info.comments[index];
        return QString::number(n);
    }
    case ValueType::Color:
        // Pads to eight hex digits, so 255 becomes &H000000FF&.
        return s("&H%1&").arg(value.value<quint32>(), 8, 16, QChar(u'0')).toUpper();
    case ValueType::Single:
        return singleText(value.toDouble());
    // A font takes several lines, which fontLines makes, so the result here is an empty string.
    case ValueType::Font:
        break;
    }
    return {};
}

std::optional<QVariant> fromFile(const PropertyInfo &info, QStringView text)
{
    // The comment must go first for every type: the number parsers would fail on it, and unquote
    // needs the closing quote to be the last character.
    const QString bare = stripComment(text);
    switch (info.type) {
    case ValueType::String: {
        const auto v = unquote(bare);
        if (!v)
            return std::nullopt;
        return QVariant(*v);
    }
    case ValueType::Boolean: {
        const auto v = booleanFromFile(bare);
        if (!v)
            return std::nullopt;
        return QVariant(*v);
    }
    case ValueType::Integer: {
        bool ok = false;
        const int n = bare.toInt(&ok);
        // The file must hold a whole number within the range; unlike in fromCaller, nothing is
        // rounded.
        if (!ok || n < info.minimum || n > info.maximum)
            return std::nullopt;
        return QVariant(n);
    }
    case ValueType::Color: {
        if (bare.startsWith(u"&H", Qt::CaseInsensitive)) {
            QStringView digits = QStringView(bare).sliced(2);
            if (digits.endsWith(u'&'))
                digits.chop(1);
            bool ok = false;
            const qulonglong n = digits.toULongLong(&ok, 16);
            // The digit count keeps the value within 32 bits, so the cast loses nothing; leading
            // zeros count too. "&H&" leaves no digits and fails to parse.
            if (!ok || digits.size() > 8)
                return std::nullopt;
            return QVariant::fromValue(static_cast<quint32>(n));
        }
        bool ok = false;
        const qlonglong n = bare.toLongLong(&ok);
        if (!ok || n < std::numeric_limits<qint32>::min() || n > 0xFFFFFFFFLL)
            return std::nullopt;
        // A negative decimal stands for the same 32 bits as in colorFromNumber, so -2147483633 is
        // read as 0x8000000F.
        return QVariant::fromValue(static_cast<quint32>(n < 0 ? n + 0x100000000LL : n));
    }
    case ValueType::Single: {
        const auto v = singleFromFile(bare);
        if (!v)
            return std::nullopt;
        return QVariant(*v);
    }
    case ValueType::Font:
        break;
    }
    return std::nullopt;
}

// Only an apostrophe outside quotes starts a comment: "it's"  'note keeps "it's" with its quotes.
// A doubled quote inside a string flips the state twice and so leaves it unchanged. If a quote is
// never closed, the text after it is all kept.
QString stripComment(QStringView text)
{
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'"')
            inQuotes = !inQuotes;
        else if (text[i] == u'\'' && !inQuotes)
            return text.first(i).trimmed().toString();
    }
    return text.trimmed().toString();
}

std::optional<QString> unquote(QStringView text)
{
    // The length test stops a lone quote from serving as both the opening and the closing one.
    if (text.size() < 2 || !text.startsWith(u'"') || !text.endsWith(u'"'))
        return std::nullopt;
    QString out;
    const QStringView inner = text.sliced(1, text.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'"') {
            // Inside the string a quote counts only as one of a pair: "a""b" gives a"b, but "a"b"
            // is refused. The first of the pair is skipped and the second is added below.
            if (i + 1 >= inner.size() || inner[i + 1] != u'"')
                return std::nullopt;
            ++i;
        }
        out += inner[i];
    }
    return out;
}

// The reverse of unquote. Line breaks pass through unchanged, which is why fromCaller and
// setFontItem refuse them beforehand.
QString quote(QStringView text)
{
    QString out = s("\"");
    for (const QChar c : text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    return out + u'"';
}

// Each test comes before the assignment it guards, so a font is unchanged when this throws.
void setFontItem(FontValue &font, QStringView item, const QVariant &value)
{
    using zandle::VbError;
    namespace err = zandle::err;
    const auto is = [&](const char *name) {
        return item.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("name")) {
        if (value.metaType().id() != QMetaType::QString || value.toString().trimmed().isEmpty())
            throw VbError(err::invalidPropertyValue);
        // The form file keeps the name on one line.
        if (value.toString().contains(u'\r') || value.toString().contains(u'\n'))
            throw VbError(err::invalidPropertyValue);
        font.name = value.toString().trimmed();
        return;
    }
    // Left empty for a value that is not a number, and judged only in the branches below, so that
    // an unknown item is reported as such whatever its value.
    const auto n = number(value);
    if (is("size")) {
        if (!n || *n <= 0 || *n > 2048 || value.metaType().id() == QMetaType::Bool)
            throw VbError(err::invalidPropertyValue);
        font.size = toSingle(*n);
        return;
    }
    if (is("weight") || is("charset")) {
        const int maximum = is("weight") ? 1000 : 255;
        // The range is tested before rounding here, so a weight of 1000.4 is refused although it
        // would round to 1000. Booleans are refused, as for the size.
        if (!n || value.metaType().id() == QMetaType::Bool || *n < 0 || *n > maximum)
            throw VbError(err::invalidPropertyValue);
        (is("weight") ? font.weight : font.charset) = static_cast<int>(std::nearbyint(*n));
        return;
    }
    // Bold has no flag to point to and goes through setBold, so a null pointer means either bold
    // or an unknown item. The next test tells the two apart.
    bool *flag = is("italic")          ? &font.italic
                 : is("underline")     ? &font.underline
                 : is("strikethrough") ? &font.strikethrough
                                       : nullptr;
    if (!flag && !is("bold"))
        throw VbError(err::objectDoesntSupport);
    if (!n)
        throw VbError(err::invalidPropertyValue);
    if (flag)
        *flag = *n != 0;
    else
        font.setBold(*n != 0);
}

// The reading side of setFontItem, with the same item names. An unknown item gives an empty result
// here instead of an exception.
std::optional<QVariant> fontItem(const FontValue &font, QStringView item)
{
    const auto is = [&](const char *name) {
        return item.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("name"))
        return QVariant(font.name);
    if (is("size"))
        return QVariant(font.size);
    if (is("bold"))
        return QVariant(font.bold());
    if (is("italic"))
        return QVariant(font.italic);
    if (is("underline"))
        return QVariant(font.underline);
    if (is("strikethrough"))
        return QVariant(font.strikethrough);
    if (is("weight"))
        return QVariant(font.weight);
    if (is("charset"))
        return QVariant(font.charset);
    return std::nullopt;
}

// There is no line for bold; the weight is written instead. fontFromLines still accepts a bold
// line if a file has one.
QStringList fontLines(const FontValue &font, const QString &indent)
{
    return {
        propertyLine(indent, s("name"), quote(font.name)),
        propertyLine(indent, s("charset"), QString::number(font.charset)),
        propertyLine(indent, s("weight"), QString::number(font.weight)),
        propertyLine(indent, s("size"), singleText(font.size)),
        propertyLine(indent, s("underline"), booleanText(font.underline)),
        propertyLine(indent, s("italic"), booleanText(font.italic)),
        propertyLine(indent, s("strikethrough"), booleanText(font.strikethrough)),
    };
}

// Items without a line keep their defaults, and lines with an unknown name or no "=" are skipped.
// One known item with an unreadable value rejects the whole font. Lines apply in order, so a later
// one for the same item wins.
std::optional<FontValue> fontFromLines(const QStringList &lines)
{
    FontValue font;
    for (const QString &line : lines) {
        // Splits at the first "=", so a quoted font name may contain one itself.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString item = line.first(equals).trimmed();
        const QString value = stripComment(QStringView(line).sliced(equals + 1));
        const auto is = [&](const char *name) {
            return item.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is("name")) {
            const auto name = unquote(value);
            if (!name)
                return std::nullopt;
            font.name = *name;
        } else if (is("size")) {
            const auto size = singleFromFile(value);
            if (!size)
                return std::nullopt;
            font.size = *size;
        } else if (is("weight") || is("charset")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok)
                return std::nullopt;
            (is("weight") ? font.weight : font.charset) = n;
        } else if (is("bold") || is("italic") || is("underline") || is("strikethrough")) {
            const auto on = booleanFromFile(value);
            if (!on)
                return std::nullopt;
            if (is("bold"))
                font.setBold(*on);
            else
                (is("italic")      ? font.italic
                 : is("underline") ? font.underline
                                   : font.strikethrough) = *on;
        }
    }
    return font;
}

// Gives code outside this file the same number format that toFile and fontLines use.
QString numberText(double value)
{
    return singleText(value);
}

QString propertyLine(const QString &indent, const QString &name, const QString &value)
{
    // Short names are filled up to 16 characters so that the "=" signs line up: Caption gets nine
    // spaces. A name of 16 or more gets a single space, so it does not run into the "=".
    const QString padded = name.size() < 16 ? name.leftJustified(16) : name + u' ';
    return indent + padded + s("=   ") + value;
}

} // namespace values

} // namespace devhost
