// Main window: menus, project explorer, sub-windows, saving and closing, Add-Ins menu.
#include "mainwindow.h"

#include "devhost/addinmanagerdialog.h"
#include "devhost/codeeditor.h"
#include "devhost/finddialog.h"
#include "devhost/formview.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// The host's pictures live in this library; they are there before a window asks for them.
static void initHostResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside devhost.
    Q_INIT_RESOURCE(devhost);
}

namespace devhost {

// Reading a project goes through the files' bytes, their text and their
// lines; what that left free is given back to the system, so that a long
// module costs no more than its code window holds.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    // The 0 asks for no spare room to be kept at the top of the heap. With other C libraries the
    // function does nothing.
    malloc_trim(0);
#endif
}

QIcon hostIcon()
{
    initHostResources();
    return QIcon(QStringLiteral(":/devhost/devhost.svg"));
}

namespace {

// The longest time the window waits for add-ins to disconnect before it closes without them.
constexpr int shutdownGraceMs = 3000;
constexpr int recentProjectsKept = 8;
const QString recentKey = QStringLiteral("Projects/Recent");

// Makes a menu entry whose object name is the same as its member's name. Without keys the action
// gets an empty shortcut list.
QAction *menuAction(QMenu *menu, const char *name, const QString &text,
                    const QList<QKeySequence> &keys = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    return action;
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list. The
// settings path reads vbIni and m_addIns moves it away, so m_settingsFile has to be declared
// before m_addIns.
MainWindow::MainWindow(AddInLoader &loader, std::filesystem::path vbIni, QWidget *parent)
    : QMainWindow(parent), m_loader(loader),
      // The host's settings beside VB.INI, in a file of its own.
      m_settingsFile(QString::fromStdString((vbIni.parent_path() / "devhost.conf").string())),
      m_addIns(&loader, std::move(vbIni))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowIcon(hostIcon());
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setAccessibleName(tr("Windows"));
    setCentralWidget(mdiArea);
    // The menus come first: the explorer's tool buttons are connected to the View menu's actions,
    // which must exist by then.
    buildMenus();
    buildExplorer();
    statusBar()->setObjectName(QStringLiteral("sbStatus"));
    lblModified = new QLabel(this);
    lblModified->setObjectName(QStringLiteral("lblModified"));
    lblModified->setAccessibleName(tr("Project state"));
    statusBar()->addPermanentWidget(lblModified);
    resize(1000, 720);

    // Keeps m_codeOrder sorted from the least to the most recently active code window: with A, B,
    // C, activating A gives B, C, A. Form windows are not in the list, so activating one leaves
    // the order alone, and so does the null that Qt sends when no window is active.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        const auto it = std::find(m_codeOrder.begin(), m_codeOrder.end(), sub);
        if (!sub || it == m_codeOrder.end())
            return;
        m_codeOrder.erase(it);
        m_codeOrder.push_back(sub);
    });
    connect(&m_addIns, &AddIns::message, this, &MainWindow::addInMessage);
    connect(&m_loader, &AddInLoader::unloaded, this,
            [this](const QString &progId, const QString &peer) {
                // The add-in's own items go with it, unless the same program still
                // serves another add-in here.
                const bool shared = std::any_of(
                    m_addIns.entries().begin(), m_addIns.entries().end(), [&](const auto &e) {
                        // The entry being unloaded must not count as a sharer, so its own ProgID
                        // is left out, whatever its case. With two add-ins on one peer, unloading
                        // the first keeps the peer's items while the other entry still names that
                        // peer.
                        return e.peer == peer && e.progId.compare(progId, Qt::CaseInsensitive) != 0;
                    });
                if (!peer.isEmpty() && !shared)
                    m_menu.removePeer(peer);
            });
    connect(&m_loader, &AddInLoader::loaded, this,
            [this](const QString &, const QString &peer) { m_menu.releaseHeldClicks(peer); });
    // Here the peer's items go without a look at other add-ins that name the same peer, unlike in
    // the unloaded case above.
    connect(&m_loader, &AddInLoader::vanished, this,
            [this](const QString &, const QString &peer) { m_menu.removePeer(peer); });

    // The action remembers the id, not the item's address, so a later click does not depend on
    // where the menu keeps its items. The same id finds the action again when the item changes or
    // goes.
    connect(&m_menu, &AddInMenu::itemAdded, this, [this](int id) {
        const AddInMenu::Item *item = m_menu.item(id);
        QAction *action = mnuAddIns->addAction(item->caption);
        action->setObjectName(QStringLiteral("mnuAddInItem%1").arg(id));
        connect(action, &QAction::triggered, this, [this, id] { m_menu.click(id); });
        m_menuActions.insert(id, action);
    });
    // Deleting a QAction also takes it out of the menu. For an unknown id take() gives null, and
    // deleting null does nothing.
    connect(&m_menu, &AddInMenu::itemRemoved, this,
            [this](int id) { delete m_menuActions.take(id); });
    connect(&m_menu, &AddInMenu::itemChanged, this, [this](int id) {
        const AddInMenu::Item *item = m_menu.item(id);
        if (QAction *action = m_menuActions.value(id); action && item) {
            action->setText(item->caption);
            action->setEnabled(item->enabled);
        }
    });
}

// The sub-windows must go while the members still exist. Left to the base class destructor they
// would be deleted after m_subWindows and m_codeOrder, and their destroyed handlers would then
// work on dead lists.
MainWindow::~MainWindow()
{
    closeSubWindows();
}

// Creates the actions first and connects them afterwards. The commands that may lose changes go
// through whenChangesHandled, and those of the Edit menu through activeEditor.
void MainWindow::buildMenus()
{
    // Keeps the menu bar inside the window, even on desktops that would show it elsewhere.
    menuBar()->setNativeMenuBar(false);
    mnuFile = menuBar()->addMenu(tr("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = menuAction(mnuFile, "mnuFileNew", tr("&New Project"), {QKeySequence::New});
    mnuFileOpen = menuAction(mnuFile, "mnuFileOpen", tr("&Open Project..."), {QKeySequence::Open});
    mnuFileSave = menuAction(mnuFile, "mnuFileSave", tr("&Save Project"), {QKeySequence::Save});
    mnuFileSaveAs = menuAction(mnuFile, "mnuFileSaveAs", tr("Save Project &As..."));
    mnuFileRecent = mnuFile->addMenu(tr("&Recent Projects"));
    mnuFileRecent->setObjectName(QStringLiteral("mnuFileRecent"));
    mnuFile->addSeparator();
    mnuFileAddModule = menuAction(mnuFile, "mnuFileAddModule", tr("Add &Module"));
    mnuFileAddForm = menuAction(mnuFile, "mnuFileAddForm", tr("Add &Form"));
    mnuFile->addSeparator();
    mnuFileExit = menuAction(mnuFile, "mnuFileExit", tr("E&xit"));

    mnuEdit = menuBar()->addMenu(tr("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditUndo = menuAction(mnuEdit, "mnuEditUndo", tr("&Undo"), {QKeySequence::Undo});
    // Both usual Redo keys are named outright, because QKeySequence::Redo stands for different
    // keys on different platforms.
    mnuEditRedo = menuAction(
        mnuEdit, "mnuEditRedo", tr("&Redo"),
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    mnuEdit->addSeparator();
    mnuEditCut = menuAction(mnuEdit, "mnuEditCut", tr("Cu&t"), {QKeySequence::Cut});
    mnuEditCopy = menuAction(mnuEdit, "mnuEditCopy", tr("&Copy"), {QKeySequence::Copy});
    mnuEditPaste = menuAction(mnuEdit, "mnuEditPaste", tr("&Paste"), {QKeySequence::Paste});
    mnuEdit->addSeparator();
    mnuEditSelectAll =
        menuAction(mnuEdit, "mnuEditSelectAll", tr("Select &All"), {QKeySequence::SelectAll});
    mnuEdit->addSeparator();
    mnuEditFind =
        menuAction(mnuEdit, "mnuEditFind", tr("&Find..."), {QKeySequence(Qt::CTRL | Qt::Key_F)});
    mnuEditFindNext =
        menuAction(mnuEdit, "mnuEditFindNext", tr("Find &Next"), {QKeySequence(Qt::Key_F3)});
    mnuEditReplace = menuAction(mnuEdit, "mnuEditReplace", tr("R&eplace..."),
                                {QKeySequence(Qt::CTRL | Qt::Key_H)});
    mnuEditGoToLine = menuAction(mnuEdit, "mnuEditGoToLine", tr("&Go to Line..."),
                                 {QKeySequence(Qt::CTRL | Qt::Key_G)});

    mnuView = menuBar()->addMenu(tr("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewCode = menuAction(mnuView, "mnuViewCode", tr("&Code"), {QKeySequence(Qt::Key_F7)});
    mnuViewObject =
        menuAction(mnuView, "mnuViewObject", tr("&Object"), {QKeySequence(Qt::SHIFT | Qt::Key_F7)});
    mnuViewProject = menuAction(mnuView, "mnuViewProject", tr("&Project Explorer"),
                                {QKeySequence(Qt::CTRL | Qt::Key_R)});

    mnuAddIns = menuBar()->addMenu(tr("&Add-Ins"));
    mnuAddIns->setObjectName(QStringLiteral("mnuAddIns"));
    mnuAddInManager = menuAction(mnuAddIns, "mnuAddInManager", tr("&Add-In Manager..."));
    mnuAddIns->addSeparator();

    mnuHelp = menuBar()->addMenu(tr("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpAbout = menuAction(mnuHelp, "mnuHelpAbout", tr("&About devhost"));

    // newProject itself does not ask about unsaved changes, so the question has to come first. go
    // is false after Cancel and after a save that did not succeed.
    connect(mnuFileNew, &QAction::triggered, this, [this] {
        whenChangesHandled([this](bool go) {
            if (go)
                newProject();
        });
    });
    connect(mnuFileOpen, &QAction::triggered, this, &MainWindow::openInteractive);
    connect(mnuFileSave, &QAction::triggered, this, [this] { saveInteractive(false, {}); });
    connect(mnuFileSaveAs, &QAction::triggered, this, [this] { saveInteractive(true, {}); });
    // Adding is all that is done here: the project's componentAdded signal leads to the slot that
    // refills the explorer and opens the window. A project must be set before this or the next
    // command is used.
    connect(mnuFileAddModule, &QAction::triggered, this, [this] { m_project->addModule(); });
    connect(mnuFileAddForm, &QAction::triggered, this, [this] { m_project->addForm(); });
    // Exit takes the same way as the window's close button, so closeEvent asks about changes and
    // disconnects the add-ins in both cases.
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);

    using EditCommand = void (*)(CodeEditor &);
    // Lambdas without captures convert to plain function pointers, so one table and one loop serve
    // all six commands. A new entry gets the check for an editor and the return of the focus from
    // edit().
    const std::pair<QAction *, EditCommand> editCommands[] = {
        {mnuEditUndo, [](CodeEditor &e) { e.undo(); }},
        {mnuEditRedo, [](CodeEditor &e) { e.redo(); }},
        {mnuEditCut, [](CodeEditor &e) { e.cut(); }},
        {mnuEditCopy, [](CodeEditor &e) { e.copy(); }},
        {mnuEditPaste, [](CodeEditor &e) { e.paste(); }},
        {mnuEditSelectAll, [](CodeEditor &e) { e.selectAll(); }},
    };
    for (const auto &[action, command] : editCommands)
        connect(action, &QAction::triggered, this, [this, command] { edit(command, true); });
    connect(mnuEditFind, &QAction::triggered, this, [this] { showFind(false); });
    connect(mnuEditReplace, &QAction::triggered, this, [this] { showFind(true); });
    connect(mnuEditFindNext, &QAction::triggered, this, &MainWindow::findNext);
    connect(mnuEditGoToLine, &QAction::triggered, this, &MainWindow::goToLine);
    connect(mnuFileRecent, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    // The menu is also filled once now, because fillRecentMenu disables it when the list is empty
    // and enables it otherwise. A disabled submenu cannot be opened, so aboutToShow alone could
    // not bring it back.
    fillRecentMenu();

    connect(mnuViewCode, &QAction::triggered, this, [this] {
        if (Component *c = selectedComponent())
            openCodeWindow(*c);
    });
    // A component without a form, such as a module, has no object view, and the command does
    // nothing for it.
    connect(mnuViewObject, &QAction::triggered, this, [this] {
        if (Component *c = selectedComponent(); c && c->form())
            showForm(*c);
    });
    connect(mnuViewProject, &QAction::triggered, this, [this] {
        dckProject->show();
        tvProject->setFocus();
    });
    connect(mnuAddInManager, &QAction::triggered, this, &MainWindow::showAddInManager);
    connect(mnuHelpAbout, &QAction::triggered, this, [this] {
        QMessageBox::about(
            this, tr("About devhost"),
            tr("devhost %1\n\nA small development host: projects of modules and forms in "
               "the host language's text files, a code window per module, and add-ins "
               "loaded over the session bus.")
                .arg(QLatin1String(DEVHOST_VERSION)));
    });
}

void MainWindow::buildExplorer()
{
    dckProject = new QDockWidget(tr("Project"), this);
    dckProject->setObjectName(QStringLiteral("dckProject"));
    auto *panel = new QWidget(dckProject);
    auto *tools = new QToolBar(panel);
    tools->setObjectName(QStringLiteral("tbProject"));
    QAction *viewCode = tools->addAction(tr("View Code"));
    viewCode->setObjectName(QStringLiteral("cmdViewCode"));
    QAction *viewObject = tools->addAction(tr("View Object"));
    viewObject->setObjectName(QStringLiteral("cmdViewObject"));
    // The buttons trigger the menu's actions, so both ways choose the component in
    // selectedComponent and cannot drift apart.
    connect(viewCode, &QAction::triggered, mnuViewCode, &QAction::trigger);
    connect(viewObject, &QAction::triggered, mnuViewObject, &QAction::trigger);
    tvProject = new QTreeWidget(panel);
    tvProject->setObjectName(QStringLiteral("tvProject"));
    tvProject->setAccessibleName(tr("Project"));
    tvProject->header()->hide();
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(tvProject);
    dckProject->setWidget(panel);
    addDockWidget(Qt::LeftDockWidgetArea, dckProject);
    connect(tvProject, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // Items hold a component's id and not a pointer, so an item cannot lead to a deleted
        // component. The project line and the Forms and Modules headings hold no id, which reads
        // as 0; when the lookup finds nothing, activation has no effect.
        Component *c =
            m_project ? m_project->component(item->data(0, Qt::UserRole).toInt()) : nullptr;
        if (!c)
            return;
        if (c->form())
            showForm(*c);
        else
            openCodeWindow(*c);
    });
}

QString MainWindow::mainCaption() const
{
    const QString suffix = QStringLiteral(" - devhost [design]");
    return m_project ? m_project->name() + suffix : QStringLiteral("devhost [design]");
}

QString MainWindow::codeWindowCaption(const Component &component) const
{
    // The two-argument arg() fills both places in one pass, so a project name that itself contains
    // "%2" is left as it is.
    return QStringLiteral("%1 - %2 (Code)")
        .arg(m_project ? m_project->name() : QString(), component.name());
}

void MainWindow::updateTitles()
{
    setWindowTitle(mainCaption());
    // Sub-windows exist only while their project does, since setProject closes them before it
    // swaps projects. That is why the form caption may use m_project without a check.
    for (const SubWindow &s : m_subWindows)
        s.window->setWindowTitle(
            s.code ? codeWindowCaption(*s.component)
                   : QStringLiteral("%1 - %2 (Form)").arg(m_project->name(), s.component->name()));
    dckProject->setWindowTitle(m_project ? tr("Project - %1").arg(m_project->name())
                                         : tr("Project"));
    // The modified state is shown in the status bar and not in the title, because mainCaption must
    // stay the same while the project keeps its name.
    lblModified->setText(m_project && m_project->isModified() ? tr("Modified") : QString());
}

// Builds the whole tree anew, so the current item is lost and every branch is open afterwards.
// Anything that must survive a refill has to be saved and restored here.
void MainWindow::fillExplorer()
{
    tvProject->clear();
    if (!m_project)
        return;
    // Only the last part of the path is shown, as in "Project1 (Demo.vbp)". A project that was
    // never saved shows its name alone.
    const QString file =
        m_project->fileName().isEmpty()
            ? QString()
            : QStringLiteral(" (%1)").arg(QFileInfo(m_project->fileName()).fileName());
    auto *root = new QTreeWidgetItem(tvProject, {m_project->name() + file});
    auto *forms = new QTreeWidgetItem(root, {tr("Forms")});
    auto *modules = new QTreeWidgetItem(root, {tr("Modules")});
    for (const auto &c : m_project->components()) {
        const QString name =
            c->fileName().isEmpty()
                ? c->name()
                : QStringLiteral("%1 (%2)").arg(c->name(), QFileInfo(c->fileName()).fileName());
        auto *item = new QTreeWidgetItem(c->form() ? forms : modules, {name});
        item->setData(0, Qt::UserRole, c->id());
    }
    // Both headings are created up front so that components can be sorted into them in one pass;
    // one that stayed empty is hidden.
    forms->setHidden(forms->childCount() == 0);
    modules->setHidden(modules->childCount() == 0);
    tvProject->expandAll();
}

// Chooses the component that the View commands work on, in three steps: the tree's item while the
// tree has the focus, then the current sub-window, then the tree's item without focus. With a
// module selected in the tree and a form's window in front, F7 opens the module's code if the
// focus is in the tree, and the form's code if it is not.
Component *MainWindow::selectedComponent() const
{
    if (!m_project)
        return nullptr;
    // A heading finds no component, so the search goes on with the sub-windows even though the
    // tree has the focus.
    if (const QTreeWidgetItem *item = tvProject->currentItem())
        if (Component *c = m_project->component(item->data(0, Qt::UserRole).toInt());
            c && tvProject->hasFocus())
            return c;
    if (QMdiSubWindow *sub = mdiArea->currentSubWindow())
        for (const SubWindow &s : m_subWindows)
            if (s.window == sub)
                return s.component;
    if (const QTreeWidgetItem *item = tvProject->currentItem())
        return m_project->component(item->data(0, Qt::UserRole).toInt());
    return nullptr;
}

void MainWindow::setProject(std::unique_ptr<Project> project)
{
    // The editors and form views refer to components of the old project, which the assignment on
    // the next line destroys. They have to be gone before it.
    closeSubWindows();
    m_project = std::move(project);
    Project *p = m_project.get();
    // The signals are connected only now, so components that were in the project before do not
    // open windows. Callers open the first window themselves. The old project's connections ended
    // with it.
    connect(p, &Project::componentAdded, this, &MainWindow::componentAdded);
    connect(p, &Project::componentRenamed, this, [this] {
        updateTitles();
        fillExplorer();
    });
    connect(p, &Project::nameChanged, this, [this] {
        updateTitles();
        fillExplorer();
    });
    connect(p, &Project::modifiedChanged, this, &MainWindow::updateTitles);
    // File names appear in the explorer only, so the titles need no update here.
    connect(p, &Project::fileNameChanged, this, &MainWindow::fillExplorer);
    fillExplorer();
    updateTitles();
}

// Deletes all code and form windows at once. The list is copied and emptied first, because each
// deletion runs the destroyed handler, which erases from m_subWindows and would upset a loop over
// it.
void MainWindow::closeSubWindows()
{
    std::vector<QMdiSubWindow *> windows;
    for (const SubWindow &s : m_subWindows)
        windows.push_back(s.window);
    m_subWindows.clear();
    m_codeOrder.clear();
    // A plain delete has removed the window when it returns. close() would only schedule the
    // deletion, and the window could outlive the project that setProject is about to replace.
    for (QMdiSubWindow *w : windows)
        delete w;
}

// Runs for components added after setProject has connected the project, from the File menu or from
// elsewhere. The new component's window opens at once and comes to the front.
void MainWindow::componentAdded(Component *component)
{
    fillExplorer();
    if (component->form())
        showForm(*component);
    else
        openCodeWindow(*component);
}

void MainWindow::newProject()
{
    auto project = std::make_unique<Project>();
    Component *module = project->addModule();
    // The module added above would otherwise count as an unsaved change, and closing an untouched
    // new project would ask whether to save it.
    project->markSaved();
    setProject(std::move(project));
    // Moving the unique_ptr does not move the project itself, so the module's address still holds
    // after setProject.
    openCodeWindow(*module);
}

// Does not ask about unsaved changes; callers that may have some go through whenChangesHandled
// first. When the file cannot be opened, the present project and its windows stay as they are, and
// false lets main start a new project and openRecent drop the entry.
bool MainWindow::openProjectFile(const QString &path)
{
    auto result = projectfile::open(path);
    if (!result.project) {
        showWarning(tr("Open Project"), result.error);
        return false;
    }
    setProject(std::move(result.project));
    rememberProject(m_project->fileName());
    // Warnings do not stop the opening: the project is already in place with the parts that could
    // be read.
    if (!result.warnings.isEmpty())
        showWarning(tr("Open Project"), tr("Some parts of the project could not be read:\n%1")
                                            .arg(result.warnings.join(u'\n')));
    const auto &components = m_project->components();
    // The first form is shown if there is one, otherwise the code of the first component. A
    // project without components opens no window.
    const auto form =
        std::find_if(components.begin(), components.end(), [](const auto &c) { return c->form(); });
    if (form != components.end())
        showForm(**form);
    else if (!components.empty())
        openCodeWindow(*components.front());
    statusBar()->showMessage(tr("Opened %1").arg(m_project->fileName()), 10000);
    releaseFreedMemory();
    return true;
}

void MainWindow::startAddIns(const QStringList &sessionAddIns)
{
    m_addIns.start(sessionAddIns);
}

// A component with a form can have a code window and a form window open together, so code tells
// which is meant. Null means that it is not open.
QMdiSubWindow *MainWindow::subWindow(const Component &component, bool code) const
{
    for (const SubWindow &s : m_subWindows)
        if (s.component == &component && s.code == code)
            return s.window;
    return nullptr;
}

// Wraps content in a sub-window, which then owns it, and enters it in the lists. All sub-windows
// have to be made here: one missing from m_subWindows would get no title and would not be closed
// with its project.
QMdiSubWindow *MainWindow::addSubWindow(Component &component, QWidget *content, bool code)
{
    QMdiSubWindow *sub = mdiArea->addSubWindow(content);
    sub->setWindowIcon(hostIcon());
    sub->setObjectName(code ? QStringLiteral("CodeWindow") : QStringLiteral("FormWindow"));
    // Closing a sub-window deletes it instead of hiding it, so opening it again builds a new view
    // from the component.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    m_subWindows.push_back({&component, sub, code});
    if (code)
        m_codeOrder.push_back(sub);
    // New windows step down from the top left corner, so that each one is in view.
    const int step = 24 * static_cast<int>((m_subWindows.size() - 1) % 8);
    // The new window is already counted: the first lands at 0, the second at 24, the eighth at
    // 168, and the ninth at 0 again.
    sub->move(step, step);
    // Keeps both lists free of dead windows, however the window went. At this point sub is only an
    // address to compare; it must not be used as a window any more.
    connect(sub, &QObject::destroyed, this, [this, sub] {
        std::erase_if(m_subWindows, [&](const SubWindow &s) { return s.window == sub; });
        std::erase(m_codeOrder, sub);
    });
    updateTitles();
    return sub;
}

CodeEditor *MainWindow::codeEditor(const Component &component) const
{
    QMdiSubWindow *sub = subWindow(component, true);
    return sub ? qobject_cast<CodeEditor *>(sub->widget()) : nullptr;
}

FormView *MainWindow::formView(const Component &component) const
{
    QMdiSubWindow *sub = subWindow(component, false);
    if (!sub)
        return nullptr;
    // The form view lies one level deeper than a code editor, inside the scroll area that showForm
    // puts around it.
    auto *scroll = qobject_cast<QScrollArea *>(sub->widget());
    return scroll ? qobject_cast<FormView *>(scroll->widget()) : nullptr;
}

// A component has at most one code window; a second call brings the open one forward, with its
// caret and scroll position kept.
void MainWindow::openCodeWindow(Component &component)
{
    QMdiSubWindow *sub = subWindow(component, true);
    if (!sub) {
        sub = addSubWindow(component, new CodeEditor(component), true);
        sub->resize(640, 420);
        sub->show();
    }
    mdiArea->setActiveSubWindow(sub);
    // The editor itself takes the focus, so that typing can start at once, even when the call came
    // from the explorer.
    sub->widget()->setFocus();
}

void MainWindow::showForm(Component &component)
{
    QMdiSubWindow *sub = subWindow(component, false);
    if (!sub) {
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("scrForm"));
        scroll->setAccessibleName(tr("Form %1").arg(component.name()));
        auto *view = new FormView(component);
        scroll->setWidget(view);
        scroll->setAlignment(Qt::AlignCenter);
        sub = addSubWindow(component, scroll, false);
        sub->show();
        // The fit measures the window's frame from its present sizes, which are settled only once
        // the window has been shown and laid out.
        fitFormWindow(sub, view);
        // A form that grows or shrinks takes its window along, as far as there is room.
        connect(&component, &Component::designChanged, sub,
                [this, sub, view] { fitFormWindow(sub, view); });
    }
    mdiArea->setActiveSubWindow(sub);
}

// Sizes the window so that the whole form shows without scroll bars, as far as the space right of
// and below its corner allows.
void MainWindow::fitFormWindow(QMdiSubWindow *sub, const QWidget *view)
{
    const auto *scroll = qobject_cast<const QScrollArea *>(sub->widget());
    // What the sub-window needs around its content: the title bar and borders.
    const QSize frame = sub->size() - sub->widget()->size();
    // The scroll area's own border and 4 spare pixels are added on each side. With a border of 1
    // that makes 10 pixels more in width and in height.
    const QSize wanted =
        view->size() + frame + QSize(2, 2) * (scroll ? scroll->frameWidth() + 4 : 0);
    const QSize room = mdiArea->viewport()->size() - QSize(sub->x(), sub->y());
    // At (24, 24) in an area of 800 by 600 the room is 776 by 576, so a wanted 900 by 400 becomes
    // 776 by 400. Room below 200 by 150 is raised to that size, which keeps a window near the edge
    // usable though part of it may lie outside.
    sub->resize(wanted.boundedTo(room.expandedTo(QSize(200, 150))));
}

// New windows are appended and closed ones taken out in place, so the list keeps the order in
// which the windows opened.
QList<Component *> MainWindow::openCodeWindows() const
{
    QList<Component *> list;
    for (const SubWindow &s : m_subWindows)
        if (s.code)
            list << s.component;
    return list;
}

// Looks at the code windows only, so the answer stays the same while a form is in front.
// editMenuComponent gives null in that case.
Component *MainWindow::activeCodeComponent() const
{
    if (m_codeOrder.empty())
        return nullptr;
    for (const SubWindow &s : m_subWindows)
        if (s.window == m_codeOrder.back())
            return s.component;
    return nullptr;
}

// The one place that decides which editor the Edit menu, the find dialog and editMenuComponent
// work on. The last used code window steps in only when there is no current sub-window. With a
// form in front the cast fails on its scroll area and the result is null.
CodeEditor *MainWindow::activeEditor() const
{
    QMdiSubWindow *sub = mdiArea->currentSubWindow();
    if (!sub && !m_codeOrder.empty())
        sub = m_codeOrder.back();
    return sub ? qobject_cast<CodeEditor *>(sub->widget()) : nullptr;
}

Component *MainWindow::editMenuComponent() const
{
    const CodeEditor *editor = activeEditor();
    return editor ? &editor->component() : nullptr;
}

void MainWindow::activateCodeWindow(Component &component)
{
    openCodeWindow(component);
}

// Runs an operation on the active editor, or says in the status bar why it cannot. The Edit
// actions stay enabled all the time, so this check is what keeps them from working on nothing.
void MainWindow::edit(const std::function<void(CodeEditor &)> &operation, bool focusBack)
{
    CodeEditor *editor = activeEditor();
    if (!editor) {
        statusBar()->showMessage(tr("The Edit menu works on a code window; none is in front."),
                                 5000);
        return;
    }
    operation(*editor);
    // The command may have been given while the focus was elsewhere, such as in the explorer. The
    // editor gets it back, so that the user sees the result and can type on.
    if (focusBack) {
        if (QMdiSubWindow *sub = subWindow(editor->component(), true))
            mdiArea->setActiveSubWindow(sub);
        editor->setFocus();
    }
}

void MainWindow::showFind(bool replacing)
{
    CodeEditor *editor = activeEditor();
    if (!editor) {
        statusBar()->showMessage(tr("The Edit menu works on a code window; none is in front."),
                                 5000);
        return;
    }
    if (!m_findDialog) {
        // The dialog is made once and kept. It receives a function and not an editor, so it
        // follows the user from one code window to another and holds no pointer to an editor that
        // may be closed.
        m_findDialog = new FindDialog([this] { return activeEditor(); }, this);
        connect(m_findDialog, &FindDialog::notice, this,
                [this](const QString &text) { statusBar()->showMessage(text, 5000); });
    }
    m_findDialog->showFor(replacing, editor->selectedLfText());
}

void MainWindow::findNext()
{
    // Without an earlier search there is nothing to repeat, so F3 opens the find dialog instead.
    if (!m_findDialog || !m_findDialog->hasSearch()) {
        showFind(false);
        return;
    }
    // The editor passed in is not needed, as the dialog finds it through the function it was
    // given. edit() is used for its check and for the return of the focus.
    edit([this](CodeEditor &) { m_findDialog->findNext(); }, true);
}

void MainWindow::goToLine()
{
    CodeEditor *editor = activeEditor();
    if (!editor) {
        statusBar()->showMessage(tr("The Edit menu works on a code window; none is in front."),
                                 5000);
        return;
    }
    auto *dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("dlgGoToLine"));
    dialog->setWindowTitle(tr("Go to Line"));
    dialog->setInputMode(QInputDialog::IntInput);
    // The upper limit is at least 1, so the range stays valid even for an editor that reports no
    // lines.
    dialog->setIntRange(1, std::max(editor->lineCount(), 1));
    dialog->setIntValue(editor->caretLine());
    dialog->setLabelText(tr("Line number (1 to %1):").arg(std::max(editor->lineCount(), 1)));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog does not block the program, so the editor can be deleted while it is open, for
    // instance when the project is replaced through the object model. The QPointer is then null
    // and the answer is dropped.
    QPointer<CodeEditor> target(editor);
    connect(dialog, &QInputDialog::intValueSelected, this, [this, target](int line) {
        if (!target)
            return;
        target->goToLine(line);
        if (QMdiSubWindow *sub = subWindow(target->component(), true))
            mdiArea->setActiveSubWindow(sub);
        target->setFocus();
    });
    dialog->open();
}

QStringList MainWindow::recentProjects() const
{
    // The list is read from the settings file each time, so there is no copy in memory to keep in
    // step.
    return QSettings(m_settingsFile, QSettings::IniFormat).value(recentKey).toStringList();
}

void MainWindow::rememberProject(const QString &path)
{
    if (path.isEmpty())
        return;
    // Paths are stored in absolute form, so a file opened once by a relative path and once by a
    // full one is listed only once.
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList list = recentProjects();
    // Removing before prepending moves a known file to the front. With eight files kept, a ninth
    // pushes out the one at the end, which was opened or saved longest ago.
    list.removeAll(file);
    list.prepend(file);
    while (list.size() > recentProjectsKept)
        list.removeLast();
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.setValue(recentKey, list);
    settings.sync();
    fillRecentMenu();
}

// The path must be spelled as it is in the list, as it is when it comes from the menu. If it is
// not found, nothing is written.
void MainWindow::forgetProject(const QString &path)
{
    QStringList list = recentProjects();
    if (list.removeAll(path) == 0)
        return;
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.setValue(recentKey, list);
    settings.sync();
    fillRecentMenu();
}

void MainWindow::fillRecentMenu()
{
    mnuFileRecent->clear();
    const QStringList list = recentProjects();
    for (int i = 0; i < list.size(); ++i) {
        QString shown = list[i];
        // A single & in a menu text marks the access key and is not shown, so "R&D.vbp" has to be
        // passed as "R&&D.vbp".
        shown.replace(u'&', QStringLiteral("&&"));
        // The first entry gets the access key 1, the second 2, and so on. The path is put in last,
        // so a "%1" or "%2" inside it is not taken for a place to fill.
        QAction *action = mnuFileRecent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        action->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i + 1));
        const QString path = list[i];
        connect(action, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    mnuFileRecent->setEnabled(!list.isEmpty());
}

// An entry is forgotten only when opening it failed. If the user cancels the question about
// changes, it stays in the list.
void MainWindow::openRecent(const QString &path)
{
    whenChangesHandled([this, path](bool go) {
        if (go && !openProjectFile(path))
            forgetProject(path);
    });
}

// Asks about unsaved changes and then calls proceed with true if the project may be replaced or
// closed. With nothing to save that happens before this returns; otherwise it happens later, from
// the message box or the save dialog. Whatever depends on the answer therefore belongs in proceed
// and not after the call.
void MainWindow::whenChangesHandled(std::function<void(bool)> proceed)
{
    if (!m_project || !m_project->isModified()) {
        proceed(true);
        return;
    }
    auto *box =
        new QMessageBox(QMessageBox::Question, tr("devhost"),
                        tr("Save the changes to the project %1?").arg(m_project->name()),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("msgSaveChanges"));
    // A project name that looks like markup is shown as it is written.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Save);
    // Escape and the box's close button count as Cancel, so dismissing the question does not throw
    // changes away.
    box->setEscapeButton(QMessageBox::Cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &QMessageBox::finished, this, [this, box, proceed](int) {
        const auto button = box->standardButton(box->clickedButton());
        // Save hands proceed on, and it then learns whether the save succeeded: a failed or
        // cancelled save stops the operation just as Cancel does. Only Discard goes on without
        // saving.
        if (button == QMessageBox::Save)
            saveInteractive(false, proceed);
        else
            proceed(button == QMessageBox::Discard);
    });
    box->open();
}

// Saves under the present name, or asks for one if askForName is set or the project has no file
// yet. done may be empty, as it is for the menu commands. Otherwise it receives the result,
// possibly only after this function has returned.
void MainWindow::saveInteractive(bool askForName, std::function<void(bool)> done)
{
    const auto finish = [done](bool saved) {
        if (done)
            done(saved);
    };
    if (!askForName && !m_project->fileName().isEmpty()) {
        finish(saveWithMessages(m_project->fileName(), projectfile::SaveMode::Save));
        return;
    }
    const QString folder = m_project->fileName().isEmpty()
                               ? QDir::homePath()
                               : QFileInfo(m_project->fileName()).absolutePath();
    auto *dialog = new QFileDialog(this, tr("Save Project As"), folder,
                                   tr("Project files (*.vbp);;All files (*)"));
    dialog->setObjectName(QStringLiteral("dlgSaveProject"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The user agrees before an existing file is replaced.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog->setDefaultSuffix(QStringLiteral("vbp"));
    dialog->selectFile(m_project->name() + QStringLiteral(".vbp"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QFileDialog::fileSelected, this, [this, finish](const QString &file) {
        finish(saveWithMessages(file, projectfile::SaveMode::SaveAs));
    });
    // Without this a cancelled dialog would leave the caller of whenChangesHandled without an
    // answer.
    connect(dialog, &QFileDialog::rejected, this, [finish] { finish(false); });
    dialog->open();
}

// Adds message boxes to saveProject for saves that the user asked for. Warnings about replaced
// characters still count as a successful save.
bool MainWindow::saveWithMessages(const QString &path, projectfile::SaveMode mode)
{
    const auto result = saveProject(path, mode);
    if (!result.error.isEmpty()) {
        showWarning(tr("Save Project"), tr("The project was not saved: %1").arg(result.error));
        return false;
    }
    if (!result.warnings.isEmpty())
        showWarning(
            tr("Save Project"),
            tr("Some characters have no Windows-1252 form and were written as \"?\" in:\n%1")
                .arg(result.warnings.join(u'\n')));
    statusBar()->showMessage(tr("Saved %1").arg(m_project->fileName()), 10000);
    return true;
}

// Also the save that the object model uses, so errors go to the status bar and to the caller but
// open no message box. Only a successful save enters the recent list; the explorer and the titles
// are refreshed in either case.
projectfile::SaveResult MainWindow::saveProject(const QString &path, projectfile::SaveMode mode)
{
    auto result = projectfile::save(*m_project, path, mode);
    if (result.error.isEmpty())
        rememberProject(m_project->fileName());
    fillExplorer();
    updateTitles();
    if (!result.error.isEmpty())
        statusBar()->showMessage(result.error, 10000);
    return result;
}

// The question about unsaved changes comes before the file dialog, so a user who cancels it is not
// asked for a file first.
void MainWindow::openInteractive()
{
    whenChangesHandled([this](bool go) {
        if (!go)
            return;
        const QString folder = m_project && !m_project->fileName().isEmpty()
                                   ? QFileInfo(m_project->fileName()).absolutePath()
                                   : QDir::homePath();
        auto *dialog = new QFileDialog(this, tr("Open Project"), folder,
                                       tr("Project files (*.vbp);;All files (*)"));
        dialog->setObjectName(QStringLiteral("dlgOpenProject"));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        // The result needs no check: openProjectFile shows its own warning, and the old project
        // stays if the file cannot be opened.
        connect(dialog, &QFileDialog::fileSelected, this,
                [this](const QString &file) { openProjectFile(file); });
        dialog->open();
    });
}

void MainWindow::replaceProject(const QString &path,
                                std::function<void(Project *, const QString &)> done)
{
    whenChangesHandled([this, path, done](bool go) {
        if (!go) {
            // The reason is empty when the user cancelled or the save beforehand did not succeed.
            // Only a file that could not be opened gives a text.
            done(nullptr, {});
            return;
        }
        if (path.isEmpty()) {
            newProject();
            done(m_project.get(), {});
            return;
        }
        // This does not go through openProjectFile, because the caller needs the error text.
        // Errors and warnings go to the status bar without a box, no window is opened, and the
        // recent list stays as it was.
        auto result = projectfile::open(path);
        if (!result.project) {
            statusBar()->showMessage(result.error, 10000);
            done(nullptr, result.error);
            return;
        }
        setProject(std::move(result.project));
        if (!result.warnings.isEmpty())
            statusBar()->showMessage(result.warnings.join(u' '), 10000);
        releaseFreedMemory();
        done(m_project.get(), {});
    });
}

// Closing takes two passes. The first is refused and starts the question and the shutdown, which
// need the event loop to go on; finishShutdown then sets m_done and closes again, and that pass is
// accepted.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_done) {
        event->accept();
        return;
    }
    event->ignore();
    // A further attempt to close during the shutdown must not ask again or unload the add-ins a
    // second time.
    if (m_shuttingDown)
        return;
    whenChangesHandled([this](bool go) {
        if (go)
            beginShutdown();
    });
}

void MainWindow::beginShutdown()
{
    m_shuttingDown = true;
    m_addIns.unloadAll();
    // With no add-in connected there may be no further change to wait for, so the window closes
    // right away.
    if (!m_addIns.anyConnected()) {
        finishShutdown();
        return;
    }
    statusBar()->showMessage(tr("Disconnecting the add-ins..."));
    // Each add-in gets a short while to answer; the host leaves after it in any case.
    connect(&m_addIns, &AddIns::changed, this, [this] {
        if (!m_addIns.anyConnected())
            finishShutdown();
    });
    // Whichever comes first ends the wait. If the last add-in leaves after 400 ms the window
    // closes then, and the timer's call at 3000 ms finds m_done set and returns.
    QTimer::singleShot(shutdownGraceMs, this, &MainWindow::finishShutdown);
}

void MainWindow::finishShutdown()
{
    if (m_done)
        return;
    // This must be set before close(), because closeEvent refuses the event as long as m_done is
    // false. It also keeps finished from being sent twice.
    m_done = true;
    close();
    emit finished();
}

void MainWindow::showAddInManager()
{
    // One dialog is made on first use and kept. Choosing the command again brings the open one to
    // the front.
    if (!m_addInManager)
        m_addInManager = new AddInManagerDialog(m_addIns, this);
    m_addInManager->show();
    m_addInManager->raise();
    m_addInManager->activateWindow();
}

// Every message appears in the status bar for 15 seconds. Warnings also get a box, so that they
// are not missed when the next message replaces them.
void MainWindow::addInMessage(AddIns::Severity severity, const QString &text)
{
    statusBar()->showMessage(text, 15000);
    if (severity == AddIns::Severity::Warning)
        showWarning(tr("Add-Ins"), text);
}

// Returns at once and blocks no window, so opening a project or starting add-ins goes on behind
// the box, and several warnings can be open together. The text is shown as plain text because it
// may contain file names or messages that look like markup.
void MainWindow::showWarning(const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("msgWarning"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace devhost
