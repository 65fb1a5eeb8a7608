// The host's main window: project explorer, code and form windows, menus and add-ins.
#pragma once

#include "addinhost/addins.h"
#include "devhost/addinmenu.h"
#include "devhost/hostsession.h"
#include "devhost/project.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QDockWidget;

namespace devhost {

// The host's own icon, which its windows bear.
QIcon hostIcon();

class AddInManagerDialog;
class CodeEditor;
class FindDialog;
class FormView;

// The one top-level window of the host. Its title begins with the active
// project's name and does not change while the project is edited. Code
// windows and form views are sub-windows inside it. The Edit menu works on
// the code window in front, also when reached by its access keys with Alt
// held across both letters; the Add-Ins menu holds the Add-In Manager and
// the items that add-ins add. It owns the project, the add-in list and the
// Add-Ins menu's items; the object model reaches them through HostSession.
class MainWindow : public QMainWindow, public HostSession
{
    Q_OBJECT

public:
    MainWindow(AddInLoader &loader, std::filesystem::path vbIni, QWidget *parent = nullptr);
    ~MainWindow() override;

    // A new Project1 with one empty Module1, its code window open and focused.
    void newProject();
    // Opens a project file; a message tells why when it cannot.
    bool openProjectFile(const QString &path);
    // Loads the add-ins VB.INI sets to "1", and those named for this session.
    void startAddIns(const QStringList &sessionAddIns = {});

    AddIns &addIns() { return m_addIns; }
    CodeEditor *codeEditor(const Component &component) const;
    FormView *formView(const Component &component) const;
    // The editor of the code window in front, if the window in front is one.
    CodeEditor *activeEditor() const;
    void showForm(Component &component);
    void openCodeWindow(Component &component);
    AddInManagerDialog *addInManager() const { return m_addInManager; }
    FindDialog *findDialog() const { return m_findDialog; }

    // The projects opened or saved last, the latest first, as the host's
    // settings file keeps them.
    QStringList recentProjects() const;
    QString settingsFile() const { return m_settingsFile; }

    // HostSession
    Project *activeProject() const override { return m_project.get(); }
    AddInMenu &addInMenu() override { return m_menu; }
    QString mainCaption() const override;
    QList<Component *> openCodeWindows() const override;
    QString codeWindowCaption(const Component &component) const override;
    Component *activeCodeComponent() const override;
    Component *editMenuComponent() const override;
    void activateCodeWindow(Component &component) override;
    void replaceProject(const QString &path,
                        std::function<void(Project *, const QString &)> done) override;
    projectfile::SaveResult saveProject(const QString &path, projectfile::SaveMode mode) override;

    // Menus and commands, named as the host names them.
    QMenu *mnuFile;
    QMenu *mnuEdit;
    QMenu *mnuView;
    QMenu *mnuAddIns;
    QMenu *mnuHelp;
    QAction *mnuFileNew;
    QAction *mnuFileOpen;
    QAction *mnuFileSave;
    QAction *mnuFileSaveAs;
    QMenu *mnuFileRecent;
    QAction *mnuFileAddModule;
    QAction *mnuFileAddForm;
    QAction *mnuFileExit;
    QAction *mnuEditUndo;
    QAction *mnuEditRedo;
    QAction *mnuEditCut;
    QAction *mnuEditCopy;
    QAction *mnuEditPaste;
    QAction *mnuEditSelectAll;
    QAction *mnuEditFind;
    QAction *mnuEditFindNext;
    QAction *mnuEditReplace;
    QAction *mnuEditGoToLine;
    QAction *mnuViewCode;
    QAction *mnuViewObject;
    QAction *mnuViewProject;
    QAction *mnuAddInManager;
    QAction *mnuHelpAbout;
    QMdiArea *mdiArea;
    QDockWidget *dckProject;
    QTreeWidget *tvProject;
    QLabel *lblModified;

signals:
    // The window has closed for good: the add-ins were told and the user
    // agreed to leave unsaved changes.
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct SubWindow
    {
        Component *component;
        // Taken out of the lists as the window is destroyed (a guarded
        // pointer would be read as a sub-window while only its QWidget part
        // is left).
        QMdiSubWindow *window;
        bool code;
    };

    void buildMenus();
    void buildExplorer();
    void setProject(std::unique_ptr<Project> project);
    void closeSubWindows();
    void updateTitles();
    void fillExplorer();
    Component *selectedComponent() const;
    QMdiSubWindow *subWindow(const Component &component, bool code) const;
    QMdiSubWindow *addSubWindow(Component &component, QWidget *content, bool code);
    void componentAdded(Component *component);
    void fitFormWindow(QMdiSubWindow *sub, const QWidget *view);

    // Asks about unsaved changes; proceed(true) when the project may go.
    void whenChangesHandled(std::function<void(bool)> proceed);
    // Saves with a file dialog when needed; done(true) once saved.
    void saveInteractive(bool askForName, std::function<void(bool)> done);
    bool saveWithMessages(const QString &path, projectfile::SaveMode mode);
    void openInteractive();
    void exitInteractive();
    void beginShutdown();
    void finishShutdown();

    void edit(const std::function<void(CodeEditor &)> &operation, bool focusBack);
    void showFind(bool replacing);
    void findNext();
    void goToLine();
    void rememberProject(const QString &path);
    void forgetProject(const QString &path);
    void fillRecentMenu();
    void openRecent(const QString &path);
    void showAddInManager();
    void addInMessage(AddIns::Severity severity, const QString &text);
    void showWarning(const QString &title, const QString &text);

    AddInLoader &m_loader;
    AddInMenu m_menu;
    QString m_settingsFile;
    AddIns m_addIns;
    std::unique_ptr<Project> m_project;
    std::vector<SubWindow> m_subWindows;
    std::vector<QMdiSubWindow *> m_codeOrder; // code windows, the last active last
    QHash<int, QAction *> m_menuActions;
    AddInManagerDialog *m_addInManager = nullptr;
    FindDialog *m_findDialog = nullptr;
    bool m_shuttingDown = false;
    bool m_done = false;
};

} // namespace devhost
