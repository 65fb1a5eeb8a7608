// Forms and controls: property lookup, checked setting, fonts and new objects.
#include "designobject.h"

#include "core/vberror.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace devhost {

using zandle::VbError;
namespace err = zandle::err;

namespace {

// Keeps a form or control as an ordered list of entries, where an entry holds either a typed value
// or only the text from the file. Reads go through property() and value(), which fall back from
// the entry to derived sizes, inherited fonts and class defaults. Writes are checked in
// setProperty() and end in store(), which drops the kept file lines so that the entry is written
// anew. For forms, setProperty() also moves the text-only client and scale entries along with the
// outer size.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Entries kept only as text: the client area and scale of a new form.
PropertyEntry textEntry(const char *name, const QString &text)
{
    return {s(name), QVariant(), text, {}};
}

} // namespace

DesignObject::DesignObject(QString fileClass, QString name, const ClassInfo *info)
    : m_fileClass(std::move(fileClass)), m_name(std::move(name)), m_info(info)
{
}

std::unique_ptr<DesignObject> DesignObject::newForm(const QString &name)
{
    // The calls run in order of name, so the appended text entries and the stored values form one
    // sorted list, as store() expects. The numbers agree with the offsets in value(): 3195 + 405
    // gives Height 3600, and 1140 - 60 gives Left 1080.
    auto form = std::make_unique<DesignObject>(classes::form().fileClass, name, &classes::form());
    form->store(s("Caption"), name);
    form->m_entries.push_back(textEntry("ClientHeight", s("3195")));
    form->m_entries.push_back(textEntry("ClientLeft", s("1140")));
    form->m_entries.push_back(textEntry("ClientTop", s("1515")));
    form->m_entries.push_back(textEntry("ClientWidth", s("4680")));
    form->store(s("Height"), 3600.0);
    form->store(s("Left"), 1080.0);
    form->m_entries.push_back(textEntry("LinkTopic", values::quote(name)));
    form->m_entries.push_back(textEntry("ScaleHeight", s("3195")));
    form->m_entries.push_back(textEntry("ScaleWidth", s("4680")));
    form->store(s("Top"), 1170.0);
    form->store(s("Width"), 4800.0);
    return form;
}

std::unique_ptr<DesignObject> DesignObject::newControl(const ClassInfo &info, const QString &name,
                                                       int tabIndex)
{
    auto control = std::make_unique<DesignObject>(info.fileClass, name, &info);
    if (info.property(u"X1")) {
        control->store(s("X1"), 0.0);
        control->store(s("X2"), 1215.0);
        control->store(s("Y1"), 0.0);
        control->store(s("Y2"), 0.0);
        return control;
    }
    if (info.property(u"Caption"))
        control->store(s("Caption"), name);
    if (info.property(u"Text"))
        control->store(s("Text"), name);
    control->store(s("Height"), info.defaultHeight);
    control->store(s("Left"), 0.0);
    if (info.property(u"TabIndex"))
        control->store(s("TabIndex"), tabIndex);
    control->store(s("Top"), 0.0);
    control->store(s("Width"), info.defaultWidth);
    return control;
}

QString DesignObject::className() const
{
    return m_info ? m_info->className : m_fileClass;
}

bool DesignObject::isForm() const
{
    return m_info == &classes::form();
}

void DesignObject::setName(const QString &name)
{
    m_name = name;
    // The kept line still holds the old name; clearing it forces a new one to be written.
    beginLine.clear();
}

PropertyEntry *DesignObject::entry(QStringView name)
{
    // Unnamed entries are file lines that are no property and must never match. The returned
    // pointer goes into m_entries, so inserting an entry can invalidate it.
    for (PropertyEntry &e : m_entries)
        if (!e.name.isEmpty() && sameName(e.name, name))
            return &e;
    return nullptr;
}

const PropertyEntry *DesignObject::entry(QStringView name) const
{
    return const_cast<DesignObject *>(this)->entry(name);
}

QVariant DesignObject::property(QStringView name) const
{
    if (sameName(name, u"Name"))
        return m_name;
    const PropertyEntry *e = entry(name);
    // Text-only entries are answered before the class is asked, which makes properties unknown to
    // the class, such as ClientHeight, readable.
    if (e && !e->value.isValid()) {
        // Only the file's text is known: give it as text.
        const QString bare = values::stripComment(e->text);
        return values::unquote(bare).value_or(bare);
    }
    const PropertyInfo *info = m_info ? m_info->property(name) : nullptr;
    if (!info) {
        // Font aliases count only for classes that have a Font property, and they read the
        // effective font, which may be inherited.
        if (m_info && m_info->property(u"Font"))
            if (const auto item = fontItemOfAlias(name))
                return *values::fontItem(font(), *item);
        throw VbError(err::objectDoesntSupport);
    }
    if (info->type == ValueType::Font)
        return font().name;
    return value(name);
}

QVariant DesignObject::value(QStringView name) const
{
    const PropertyInfo *info = m_info ? m_info->property(name) : nullptr;
    if (!info)
        return {};
    if (info->type == ValueType::Font)
        return QVariant::fromValue(font());
    const PropertyEntry *e = entry(name);
    if (e && e->value.isValid())
        return e->value;
    // Applies only when the form has no entry at all for the property. With ClientWidth 4680 and
    // no Width, the result is 4680 + 120 = 4800. Without a usable client entry the class default
    // is returned.
    if (isForm() && !e) {
        // Files that give only the client area (as later versions of the
        // host write them): the outer size and place follow from it.
        static const std::pair<const char *, std::pair<const char *, double>> derived[] = {
            {"Height", {"ClientHeight", 405}},
            {"Width", {"ClientWidth", 120}},
            {"Left", {"ClientLeft", -60}},
            {"Top", {"ClientTop", -345}},
        };
        for (const auto &[outer, client] : derived)
            if (info->name == QLatin1String(outer))
                if (const auto v = rawNumber(QString::fromLatin1(client.first)))
                    return *v + client.second;
    }
    return info->defaultValue;
}

void DesignObject::setProperty(QStringView name, const QVariant &value)
{
    if (!m_info)
        throw VbError(err::objectDoesntSupport);
    const PropertyInfo *info = m_info->property(name);
    if (!info) {
        if (m_info->property(u"Font"))
            if (const auto item = fontItemOfAlias(name)) {
                setFontItem(*item, value);
                return;
            }
        throw VbError(err::objectDoesntSupport);
    }
    const auto stored = values::fromCaller(*info, value);
    if (!stored)
        throw VbError(err::invalidPropertyValue);
    if (isForm() && info->type == ValueType::Single) {
        const double delta = stored->toDouble() - this->value(info->name).toDouble();
        static const std::pair<const char *, std::pair<const char *, const char *>> follow[] = {
            {"Height", {"ClientHeight", "ScaleHeight"}},
            {"Width", {"ClientWidth", "ScaleWidth"}},
            {"Left", {"ClientLeft", nullptr}},
            {"Top", {"ClientTop", nullptr}},
        };
        for (const auto &[outer, inner] : follow) {
            if (info->name != QLatin1String(outer))
                continue;
            // What follows the size or place must stay a single as well:
            // a file holding an infinite client area is read by nobody.
            if (!followFits(inner.first, inner.second, delta))
                throw VbError(err::invalidPropertyValue);
            store(info->name, *stored);
            followSize(inner.first, inner.second, delta);
            return;
        }
    }
    store(info->name, *stored);
}

void DesignObject::followSize(const char *client, const char *scale, double delta)
{
    if (delta == 0)
        return;
    const auto clientValue = rawNumber(QString::fromLatin1(client));
    if (!clientValue)
        return;
    if (scale) {
        // A scale that follows the client area is the twips scale; keep it so.
        const auto scaleValue = rawNumber(QString::fromLatin1(scale));
        // Compared before the client entry changes, since equality with the old client size is
        // what marks the scale as following it. A scale of another size is left alone. Sizes are
        // held at zero or above, while the positions handled below may go negative.
        if (scaleValue && *scaleValue == *clientValue)
            setRawNumber(QString::fromLatin1(scale), std::max(0.0, *scaleValue + delta));
        setRawNumber(QString::fromLatin1(client), std::max(0.0, *clientValue + delta));
        return;
    }
    setRawNumber(QString::fromLatin1(client), *clientValue + delta);
}

bool DesignObject::followFits(const char *client, const char *scale, double delta) const
{
    // A single holds what rounds to its largest value: up to half a unit
    // of its last place beyond it.
    const auto fits = [](double v) {
        constexpr double limit = double{std::numeric_limits<float>::max()} + 0x1p103;
        return std::isfinite(v) && std::abs(v) < limit;
    };
    if (delta == 0)
        return true;
    const auto clientValue = rawNumber(QString::fromLatin1(client));
    if (!clientValue)
        return true;
    if (scale) {
        // Client area and scale never go below 0.
        const auto scaleValue = rawNumber(QString::fromLatin1(scale));
        if (scaleValue && *scaleValue == *clientValue && !fits(std::max(0.0, *scaleValue + delta)))
            return false;
        return fits(std::max(0.0, *clientValue + delta));
    }
    return fits(*clientValue + delta);
}

std::optional<double> DesignObject::rawNumber(QStringView name) const
{
    const PropertyEntry *e = entry(name);
    // An entry with a typed value is not a raw one and yields nothing, as does text that is no
    // number.
    if (!e || e->value.isValid())
        return std::nullopt;
    bool ok = false;
    const double v = values::stripComment(e->text).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

void DesignObject::setRawNumber(QStringView name, double value)
{
    PropertyEntry *e = entry(name);
    if (!e)
        return;
    // Rounded through float, so the text carries single precision. Clearing the lines makes the
    // new text the one that is written.
    e->text = values::numberText(static_cast<double>(static_cast<float>(value)));
    e->lines.clear();
}

void DesignObject::store(const QString &name, const QVariant &value)
{
    // An existing entry keeps its place in the list and takes on the spelling passed in; its old
    // text and file lines no longer apply.
    if (PropertyEntry *e = entry(name)) {
        e->name = name;
        e->value = value;
        e->text.clear();
        e->lines.clear();
        return;
    }
    // New properties go where the host writes them: in order of name.
    auto at = std::find_if(m_entries.begin(), m_entries.end(), [&](const PropertyEntry &e) {
        return !e.name.isEmpty() && e.name.compare(name, Qt::CaseInsensitive) > 0;
    });
    // Inserts before the first named entry that sorts later, or at the end if there is none:
    // BackColor goes before Caption in a new form.
    m_entries.insert(at, PropertyEntry{name, value, {}, {}});
}

FontValue DesignObject::font() const
{
    if (const PropertyEntry *e = entry(u"Font"); e && e->value.canConvert<FontValue>())
        return e->value.value<FontValue>();
    // Climbs through the containers until one has its own font, so a nested control can inherit
    // from the form.
    return m_parent ? m_parent->font() : FontValue{};
}

void DesignObject::setFontItem(QStringView item, const QVariant &value)
{
    if (!m_info || !m_info->property(u"Font"))
        throw VbError(err::objectDoesntSupport);
    // Starts from the effective font, so changing one item of an inherited font copies the rest.
    // From then on the object has its own font and no longer follows its container.
    FontValue f = font();
    values::setFontItem(f, item, value);
    store(s("Font"), QVariant::fromValue(f));
}

DesignObject *DesignObject::addChild(std::unique_ptr<DesignObject> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    // The pointer stays valid as more children are added, because the vector moves only the owning
    // pointers, not the objects.
    return m_children.back().get();
}

void DesignObject::collect(std::vector<DesignObject *> &out)
{
    // Appends without clearing out, with each container ahead of its contents.
    out.push_back(this);
    for (const auto &child : m_children)
        child->collect(out);
}

} // namespace devhost
