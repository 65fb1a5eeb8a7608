// A project: its name, project file, components and the project file's other lines.
#pragma once

#include "devhost/component.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace devhost {

// One line of a project file. Lines the host does not use are kept as they
// were read; a component's line is written anew when its name or file changed.
struct ProjectLine
{
    enum class Kind
    {
        Other,
        Component,
        Name
    };
    Kind kind = Kind::Other;
    QString text;                   // the line as read; empty for lines added since
    Component *component = nullptr; // Kind::Component
    QString readName;               // the component's name and path as the line gave them
    QString readPath;
};

// The components of a project and its project file's lines. It names new
// components (Module1, Form1, ...), keeps names unique and tells whether
// anything changed since the last save. Files are read and written by
// projectfile.h.
class Project : public QObject
{
    Q_OBJECT

public:
    explicit Project(const QString &name = QStringLiteral("Project1"), QObject *parent = nullptr);
    ~Project() override;

    // Each project gets its own number, never used again in this run.
    int id() const { return m_id; }

    const QString &name() const { return m_name; }
    void setName(const QString &name);

    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);

    const std::vector<std::unique_ptr<Component>> &components() const { return m_components; }
    Component *component(int id) const;
    Component *findComponent(QStringView name) const;

    Component *addModule();
    Component *addForm();
    // Takes a component read from a file; its name is kept as it is.
    Component *addComponent(std::unique_ptr<Component> component);

    std::vector<ProjectLine> &lines() { return m_lines; }
    const std::vector<ProjectLine> &lines() const { return m_lines; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    // Marks the project and all its components as saved.
    void markSaved();

signals:
    void componentAdded(devhost::Component *component);
    void componentRenamed(devhost::Component *component);
    void nameChanged();
    void fileNameChanged();
    void modifiedChanged(bool modified);

private:
    QString uniqueName(const QString &prefix) const;
    bool nameTaken(const Component *except, const QString &name) const;

    int m_id;
    QString m_name;
    QString m_fileName;
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<ProjectLine> m_lines;
    int m_nextComponentId = 1;
    bool m_modified = false;
};

} // namespace devhost
