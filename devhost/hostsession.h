// What the D-Bus object model needs from the running host.
#pragma once

#include "devhost/addinmenu.h"
#include "devhost/project.h"
#include "devhost/projectfile.h"

#include <QList>
#include <QString>

#include <functional>

namespace devhost {

// The host as its object model sees it: the active project, the main window
// and its code windows, the Add-Ins menu, and the operations that replace or
// save the project. The main window implements it.
class HostSession
{
public:
    virtual ~HostSession() = default;

    virtual Project *activeProject() const = 0;
    virtual AddInMenu &addInMenu() = 0;

    // The main window's title, which never changes while the project keeps
    // its name: "<Project> - devhost [design]".
    virtual QString mainCaption() const = 0;
    // The components whose code windows are open, in the order they opened.
    virtual QList<Component *> openCodeWindows() const = 0;
    virtual QString codeWindowCaption(const Component &component) const = 0;
    // The component of the code window that has, or last had, the focus.
    virtual Component *activeCodeComponent() const = 0;
    // The component of the code window that the Edit menu works on now; null
    // when it works on none (a form view is in front, or no code window is open).
    virtual Component *editMenuComponent() const = 0;
    // Opens the component's code window, brings it to the front and focuses it.
    virtual void activateCodeWindow(Component &component) = 0;

    // Replaces the project by a new one (empty path) or the project file at
    // path, after asking the user about unsaved changes. done receives the
    // new project, or null and the reason (the user cancelled, or the file
    // could not be opened).
    virtual void replaceProject(const QString &path,
                                std::function<void(Project *, const QString &)> done) = 0;
    virtual projectfile::SaveResult saveProject(const QString &path,
                                                projectfile::SaveMode mode) = 0;
};

} // namespace devhost
