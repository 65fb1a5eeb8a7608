// Modules and forms: code, selection, renaming and the form's controls.
#include "component.h"

#include "devhost/linebreaks.h"
#include "devhost/properties.h"

#include "core/ansi.h"
#include "core/vberror.h"

#include <algorithm>

namespace devhost {

using zandle::VbError;
namespace err = zandle::err;

// Keeps a module or form consistent while its name, code, selection and controls are edited. Code
// and selection live in the members here or, between attachStore() and detachStore(), in the
// window's store; the accessors choose by m_store. Names on the form are counted in m_names, and
// m_numbering remembers where numbering goes on, so adding or renaming an object has to go through
// nameTaken() and nameFreed(). Edits change the data first, then set the dirty flag, then emit
// their signal, so that listeners read the new state.
Component::Component(Kind kind, const QString &name, QObject *parent)
    : QObject(parent), m_kind(kind), m_name(name)
{
}

Component::~Component() = default;

std::unique_ptr<Component> Component::newModule(const QString &name)
{
    auto module = std::make_unique<Component>(Kind::Module, name);
    module->setAttributeLines({QStringLiteral("Attribute VB_Name = \"%1\"").arg(name)});
    return module;
}

std::unique_ptr<Component> Component::newForm(const QString &name)
{
    auto form = std::make_unique<Component>(Kind::Form, name);
    form->setHeaderLines({QStringLiteral("VERSION 4.00")});
    form->setAttributeLines({QStringLiteral("Attribute VB_Name = \"%1\"").arg(name),
                             QStringLiteral("Attribute VB_Creatable = False"),
                             QStringLiteral("Attribute VB_Exposed = False")});
    // Also indexes the form's own name, so that the first control added is already checked against
    // it. None of these setters marks the new form dirty.
    form->setForm(DesignObject::newForm(name));
    return form;
}

bool Component::isIdentifier(QStringView name)
{
    if (name.isEmpty() || name.size() > 40 || !name.front().isLetter())
        return false;
    const bool letters = std::all_of(name.begin(), name.end(),
                                     [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
    // Names go into files in the ANSI code page.
    const QString text = name.toString();
    // A character the code page lacks does not survive the way to bytes and back, so a name of
    // valid Unicode letters can still be refused.
    return letters && zandle::fromAnsi(zandle::toAnsi(text)) == text;
}

void Component::setNameCheck(std::function<bool(const Component *, const QString &)> taken)
{
    m_nameTaken = std::move(taken);
}

void Component::setName(const QString &name)
{
    if (name == m_name)
        return;
    // The test above is exact but names are matched without case, so a change from form1 to Form1
    // gets here. Passing the form as the exception keeps it from clashing with itself.
    if (!isIdentifier(name) || (m_nameTaken && m_nameTaken(this, name)) ||
        (m_form && controlNameTaken(name, m_form.get())))
        throw VbError(err::invalidPropertyValue);
    if (m_form) {
        // The old name has to be released while the form still bears it; after the rename this
        // would count down the new one.
        nameFreed(m_form->name());
        m_form->setName(name);
        nameTaken(name);
    }
    m_name = name;
    setDirty(true);
    emit nameChanged();
    if (m_form)
        emit designChanged();
}

void Component::setCode(const QString &lfText)
{
    if (m_store) {
        // The store tells of the change through storeCodeEdited().
        if (lfText != m_store->code())
            m_store->replaceCode(lfText);
        return;
    }
    if (lfText == m_code)
        return;
    m_code = lfText;
    setDirty(true);
    // The new text may end before the old selection does. This must follow the assignment, because
    // the clamping reads the size of m_code.
    setSelection(m_selectionStart, m_selectionLength);
    emit codeChanged();
}

void Component::storeCodeEdited()
{
    setDirty(true);
    emit codeChanged();
}

// The store is not owned and has to be detached before it goes away. It must already hold the
// text, as the copy here is dropped.
void Component::attachStore(CodeStore *store)
{
    m_store = store;
    m_code = QString();
}

void Component::detachStore()
{
    if (!m_store)
        return;
    // Everything is fetched before the pointer is cleared. No signal is sent, since readers get
    // the same code and selection before and after.
    m_code = m_store->code();
    m_selectionStart = m_store->codeSelectionStart();
    m_selectionLength = m_store->codeSelectionLength();
    m_store = nullptr;
}

qsizetype Component::crLfOffset(qsizetype position) const
{
    return m_store ? m_store->crLfOffset(position) : text::crLfOffset(m_code, position);
}

qsizetype Component::lfPosition(qsizetype crLfOffset) const
{
    return m_store ? m_store->lfPosition(crLfOffset) : text::lfPosition(m_code, crLfOffset);
}

void Component::setSelection(int start, int length)
{
    const auto size = static_cast<int>(m_store ? m_store->codeSize() : m_code.size());
    start = std::clamp(start, 0, size);
    // In a text of 12 characters, a start of 10 and a length of 5 become 10 and 2.
    length = std::clamp(length, 0, size - start);
    if (start == selectionStart() && length == selectionLength())
        return;
    if (m_store) {
        m_store->selectCode(start, length); // the store tells of the move
        return;
    }
    m_selectionStart = start;
    m_selectionLength = length;
    emit selectionChanged();
}

void Component::setForm(std::unique_ptr<DesignObject> form)
{
    // This destroys the previous design, so the pointers in m_controlsById are stale until
    // indexForm() has rebuilt it.
    m_form = std::move(form);
    m_nextControlId = 1;
    // Ids have to be set before indexForm(), which files the controls under them.
    for (DesignObject *control : controls())
        control->setId(m_nextControlId++);
    indexForm();
}

void Component::indexForm()
{
    m_names.clear();
    m_numbering.clear();
    m_controlsById.clear();
    m_tabIndexControls = 0;
    if (!m_form)
        return;
    std::vector<DesignObject *> all;
    m_form->collect(all);
    for (DesignObject *object : all) {
        // m_numbering is still empty here, so this only counts the names.
        nameTaken(object->name());
        if (object == m_form.get())
            continue;
        m_controlsById.insert(object->id(), object);
        if (object->classInfo() && object->classInfo()->property(u"TabIndex"))
            ++m_tabIndexControls;
    }
    // Where each class's numbering goes on, found now while every name is
    // read anyway, so that the first new control is named as fast as the
    // next ones.
    for (const ClassInfo &info : classes::controls()) {
        const QString prefix = info.namePrefix.toCaseFolded();
        // n objects take at most n numbers, so one from 1 to n + 1 is unused and the search below
        // ends inside the n + 2 slots; larger numbers can be ignored. With Command1 and Command3
        // on the form, top becomes 2.
        std::vector<bool> taken(all.size() + 2, false);
        for (const DesignObject *object : all)
            if (const auto number = numberAfter(object->name().toCaseFolded(), prefix);
                number && *number < static_cast<int>(taken.size()))
                taken[static_cast<std::size_t>(*number)] = true;
        int top = 1;
        while (taken[static_cast<std::size_t>(top)])
            ++top;
        m_numbering[prefix].top = top;
    }
}

// For the prefix command, command12 gives 12, while command and command012 give nothing. The limit
// of nine digits keeps the result, at most 999999999, within an int.
std::optional<int> Component::numberAfter(const QString &folded, const QString &foldedPrefix)
{
    // Only the spelling the host gives: digits without a leading zero.
    const QStringView digits = QStringView(folded).mid(foldedPrefix.size());
    if (!folded.startsWith(foldedPrefix) || digits.isEmpty() || digits.size() > 9 ||
        digits.front() == u'0')
        return std::nullopt;
    int number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

void Component::nameTaken(const QString &name)
{
    const QString folded = name.toCaseFolded();
    if (m_names[folded]++ > 0)
        return;
    // Every prefix is tried, not just that of the object's class, because a button may well be
    // named Label7.
    for (auto &[prefix, numbering] : m_numbering)
        if (const auto number = numberAfter(folded, prefix))
            numbering.gaps.erase(*number);
}

void Component::nameFreed(const QString &name)
{
    const QString folded = name.toCaseFolded();
    const auto found = m_names.find(folded);
    if (found == m_names.end())
        return;
    if (--found.value() > 0)
        return;
    m_names.erase(found);
    // A number at or above top needs no gap, since the upward search will come to it anyway.
    for (auto &[prefix, numbering] : m_numbering)
        if (const auto number = numberAfter(folded, prefix); number && *number < numbering.top)
            numbering.gaps.insert(*number);
}

std::vector<DesignObject *> Component::controls() const
{
    std::vector<DesignObject *> all;
    if (!m_form)
        return all;
    m_form->collect(all);
    all.erase(all.begin()); // the form itself
    return all;
}

DesignObject *Component::control(int id) const
{
    return m_controlsById.value(id);
}

bool Component::controlNameTaken(const QString &name, const DesignObject *except) const
{
    const QString folded = name.toCaseFolded();
    const int bearers = m_names.value(folded);
    // The exception accounts for one bearer only. If a file gave two controls the same name, that
    // name still counts as taken for either of them.
    const bool exceptBearsIt = except && except->name().toCaseFolded() == folded;
    return bearers > (exceptBearsIt ? 1 : 0);
}

// Gaps lie below top, so the smallest gap is the lowest free number. With Command1 and Command3
// present and top at 2, the result is Command2, and after that Command4; if Command2 is then
// renamed, 2 becomes a gap and is given out next. The name is not reserved here: the caller has to
// report it to nameTaken().
QString Component::uniqueControlName(const QString &prefix)
{
    const QString folded = prefix.toCaseFolded();
    Numbering &numbering = m_numbering[folded];
    if (!numbering.gaps.empty())
        return prefix + QString::number(*numbering.gaps.begin());
    int n = numbering.top;
    while (m_names.contains(folded + QString::number(n)))
        ++n;
    numbering.top = n;
    return prefix + QString::number(n);
}

DesignObject *Component::addControl(const ClassInfo &info)
{
    if (!m_form)
        throw VbError(err::objectDoesntSupport);
    // The form owns the control; the pointer kept in the index is only borrowed. The count of
    // controls with a TabIndex is passed before this one is added to it.
    DesignObject *control = m_form->addChild(
        DesignObject::newControl(info, uniqueControlName(info.namePrefix), m_tabIndexControls));
    control->setId(m_nextControlId++);
    nameTaken(control->name());
    m_controlsById.insert(control->id(), control);
    if (info.property(u"TabIndex"))
        ++m_tabIndexControls;
    setDirty(true);
    emit controlChanged(control);
    return control;
}

void Component::setProperty(DesignObject &object, QStringView name, const QVariant &value)
{
    if (name.compare(u"Name", Qt::CaseInsensitive) == 0) {
        if (value.metaType().id() != QMetaType::QString)
            throw VbError(err::invalidPropertyValue);
        const QString newName = value.toString();
        // A form shares its name with the component, so setName() does the whole change, including
        // the dirty flag and the signals.
        if (object.isForm()) {
            setName(newName);
            return;
        }
        if (newName == object.name())
            return;
        if (!isIdentifier(newName) || controlNameTaken(newName, &object))
            throw VbError(err::invalidPropertyValue);
        nameFreed(object.name());
        object.setName(newName);
        nameTaken(newName);
    } else {
        // If this throws, the component is not marked dirty and no signal goes out.
        object.setProperty(name, value);
    }
    setDirty(true);
    changed(object);
}

void Component::setFontItem(DesignObject &object, QStringView item, const QVariant &value)
{
    object.setFontItem(item, value);
    setDirty(true);
    changed(object);
}

void Component::changed(DesignObject &object)
{
    if (object.isForm())
        emit designChanged();
    else
        emit controlChanged(&object);
}

void Component::setDirty(bool dirty)
{
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(dirty);
}

} // namespace devhost
