// Modules and forms: code, selection, renaming and the form's controls.
#include "component.h"

#include "core/ansi.h"
#include "core/vberror.h"

#include <algorithm>

namespace devhost {

using zandle::VbError;
namespace err = zandle::err;

// Holds one module or form in memory and tells listeners when its code, selection, name, design or
// unsaved state changes. The changing methods check first, then store, mark the component dirty
// and emit, so a refused value leaves everything as it was and listeners read the new state. The
// form owns its controls; walks over them give plain pointers that live no longer than the form.
// Control ids are handed out by setForm() and addControl().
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
    form->setForm(DesignObject::newForm(name));
    return form;
}

bool Component::isIdentifier(QStringView name)
{
    // The emptiness test must come first, because front() needs at least one character.
    if (name.isEmpty() || name.size() > 40 || !name.front().isLetter())
        return false;
    const bool letters = std::all_of(name.begin(), name.end(),
                                     [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
    // Names go into files in the ANSI code page.
    const QString text = name.toString();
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
    // All checks run before anything is stored. The form itself is left out of the search of its
    // own names, so changing only the case, "form1" to "Form1", is not refused on its account.
    if (!isIdentifier(name) || (m_nameTaken && m_nameTaken(this, name)) ||
        (m_form && controlNameTaken(name, m_form.get())))
        throw VbError(err::invalidPropertyValue);
    m_name = name;
    if (m_form)
        m_form->setName(name);
    setDirty(true);
    emit nameChanged();
    if (m_form)
        emit designChanged();
}

void Component::setCode(const QString &lfText)
{
    if (lfText == m_code)
        return;
    m_code = lfText;
    setDirty(true);
    // Clamps the old selection to the new code, so it must follow the assignment: with 8 and 2
    // selected and new code of 5 characters, it becomes 5 and 0. selectionChanged() thus goes out
    // before codeChanged().
    setSelection(m_selectionStart, m_selectionLength);
    emit codeChanged();
}

void Component::setSelection(int start, int length)
{
    const auto size = static_cast<int>(m_code.size());
    start = std::clamp(start, 0, size);
    // Uses the start already clamped: in 10 characters, start 8 and length 5 give length 2. A
    // negative start becomes 0 without shortening the length.
    length = std::clamp(length, 0, size - start);
    if (start == m_selectionStart && length == m_selectionLength)
        return;
    m_selectionStart = start;
    m_selectionLength = length;
    emit selectionChanged();
}

// Replaces any earlier design and numbers its controls from 1 again, so ids taken before the call
// no longer apply. It neither marks the component dirty nor emits.
void Component::setForm(std::unique_ptr<DesignObject> form)
{
    m_form = std::move(form);
    m_nextControlId = 1;
    for (DesignObject *control : controls())
        control->setId(m_nextControlId++);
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
    for (DesignObject *control : controls())
        if (control->id() == id)
            return control;
    return nullptr;
}

// Needs a form. The form's own name counts as taken too unless it is passed as the exception, and
// case is ignored.
bool Component::controlNameTaken(const QString &name, const DesignObject *except) const
{
    std::vector<DesignObject *> all;
    m_form->collect(all);
    return std::any_of(all.begin(), all.end(), [&](const DesignObject *o) {
        return o != except && o->name().compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString Component::uniqueControlName(const QString &prefix) const
{
    // Takes the first free number, so gaps are filled: with Label1 and Label3 present the next is
    // Label2.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!controlNameTaken(name, nullptr))
            return name;
    }
}

DesignObject *Component::addControl(const ClassInfo &info)
{
    if (!m_form)
        throw VbError(err::objectDoesntSupport);
    // The new control goes last in the tab order. Only controls whose class has a TabIndex count:
    // of three controls with one lacking it, the new one gets 2.
    int tabIndex = 0;
    for (const DesignObject *control : controls())
        if (control->classInfo() && control->classInfo()->property(u"TabIndex"))
            ++tabIndex;
    DesignObject *control = m_form->addChild(
        DesignObject::newControl(info, uniqueControlName(info.namePrefix), tabIndex));
    // The counter only grows between calls of setForm(), so an id is not given out twice for the
    // same design.
    control->setId(m_nextControlId++);
    setDirty(true);
    emit designChanged();
    return control;
}

void Component::setProperty(DesignObject &object, QStringView name, const QVariant &value)
{
    if (name.compare(u"Name", Qt::CaseInsensitive) == 0) {
        if (value.metaType().id() != QMetaType::QString)
            throw VbError(err::invalidPropertyValue);
        const QString newName = value.toString();
        if (object.isForm()) {
            // Renaming the form renames the component. setName() makes its own checks and sends
            // the signals, hence the return.
            setName(newName);
            return;
        }
        if (newName == object.name())
            return;
        if (!isIdentifier(newName) || controlNameTaken(newName, &object))
            throw VbError(err::invalidPropertyValue);
        object.setName(newName);
    } else {
        object.setProperty(name, value);
    }
    setDirty(true);
    emit designChanged();
}

void Component::setFontItem(DesignObject &object, QStringView item, const QVariant &value)
{
    object.setFontItem(item, value);
    setDirty(true);
    emit designChanged();
}

void Component::setDirty(bool dirty)
{
    // The signal marks a change of state, so repeated edits of a dirty component emit it once.
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(dirty);
}

} // namespace devhost
