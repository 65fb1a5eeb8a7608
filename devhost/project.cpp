// Projects: components, their names and the modified state.
#include "project.h"

#include <algorithm>

namespace devhost {

namespace {
// Shared by all projects of the process: each constructor takes the current value and steps it, so
// the first project gets 1 and the next 2.
int nextProjectId = 1;
}

Project::Project(const QString &name, QObject *parent)
    : QObject(parent), m_id(nextProjectId++), m_name(name)
{
}

Project::~Project() = default;

void Project::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    setModified(true);
    emit nameChanged();
}

void Project::setFileName(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged();
}

Component *Project::component(int id) const
{
    for (const auto &c : m_components)
        if (c->id() == id)
            return c.get();
    return nullptr;
}

Component *Project::findComponent(QStringView name) const
{
    for (const auto &c : m_components)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

bool Project::nameTaken(const Component *except, const QString &name) const
{
    return std::any_of(m_components.begin(), m_components.end(), [&](const auto &c) {
        return c.get() != except && c->name().compare(name, Qt::CaseInsensitive) == 0;
    });
}

// Counts up from 1 and returns the first free name. With Module1 and module2 present it gives
// Module3, since case is ignored; with only Module2 it gives Module1, so gaps are filled.
QString Project::uniqueName(const QString &prefix) const
{
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!nameTaken(nullptr, name))
            return name;
    }
}

Component *Project::addModule()
{
    Component *c = addComponent(Component::newModule(uniqueName(QStringLiteral("Module"))));
    c->setDirty(true);
    setModified(true);
    return c;
}

Component *Project::addForm()
{
    Component *c = addComponent(Component::newForm(uniqueName(QStringLiteral("Form"))));
    c->setDirty(true);
    setModified(true);
    return c;
}

Component *Project::addComponent(std::unique_ptr<Component> component)
{
    Component *c = component.get();
    c->setId(m_nextComponentId++);
    // The component passes itself as the exception, so changing only the case of its own name is
    // no clash.
    c->setNameCheck(
        [this](const Component *self, const QString &name) { return nameTaken(self, name); });
    // Only a change to dirty is passed on. One component turning clean says nothing about the
    // others or the project file, so it leaves the modified state alone.
    connect(c, &Component::dirtyChanged, this, [this](bool dirty) {
        if (dirty)
            setModified(true);
    });
    connect(c, &Component::nameChanged, this, [this, c] { emit componentRenamed(c); });
    m_components.push_back(std::move(component));
    // Emitted after the component is in the list, so a receiver can already find it by id or name.
    // Moving the unique_ptr leaves the object where it was, so c stays valid.
    emit componentAdded(c);
    return c;
}

void Project::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void Project::markSaved()
{
    for (const auto &c : m_components)
        c->setDirty(false);
    setModified(false);
}

} // namespace devhost
