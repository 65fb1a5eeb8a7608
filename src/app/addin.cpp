// Wiring of the add-in's connection, windows and tools.
#include "addin.h"

#include "tooltable.h"

#include "host/commondialog.h"
#include "host/hostclient.h"
#include "platform/frontwindows.h"
#include "platform/helpviewer.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace zandle::app {

namespace {

// Stands in for the desktop where the program does not run on X11: no
// window can be found, so every paste ends in the error 5 notice.
class NoDesktop : public platform::Desktop
{
public:
    std::optional<platform::WindowId> findTopLevel(const QString &) override { return {}; }
    bool activate(platform::WindowId, std::chrono::milliseconds) override { return false; }
    std::optional<platform::WindowId> activeWindow() override { return {}; }
    void sendKeys(const std::vector<keys::KeyEvent> &) override {}
    bool waitProcessed(platform::WindowId, std::chrono::milliseconds) override { return false; }
    QString title(platform::WindowId) override { return {}; }
};

constexpr int quitDelayMs = 200;

platform::Desktop &noDesktop()
{
    static NoDesktop desktop;
    return desktop;
}

} // namespace

AddIn::AddIn(QDBusConnection bus, QString programFolder, QObject *parent)
    : QObject(parent), m_bus(bus), m_programFolder(std::move(programFolder)),
      m_desktop(platform::makeX11Desktop()), m_connector(bus),
      m_insertion(m_desktop ? *m_desktop : noDesktop(),
                  [this] {
                      return host::HostClient(m_bus, m_connector.currentHost()).hostWindowCaption();
                  }),
      m_startUp(m_programFolder), m_ui(m_startUp),
      m_toolContext(m_insertion, m_startUp.settings(), m_startUp, m_ui),
      m_browsers(m_toolContext, [this] { return m_startUp.loadingNotice(); }),
      m_snippetMarking(m_toolContext)
{
    // Each window comes up in front of the host, however often it is shown.
    platform::raiseWindowsWhenShown(*QCoreApplication::instance());
    connect(&m_connector, &host::Connector::afterClick, &m_startUp, &shell::StartUp::run);
    // The first click finds its windows made.
    connect(&m_connector, &host::Connector::connected, &m_startUp, &shell::StartUp::prepare);
    connect(&m_connector, &host::Connector::closeAllWindows, this, &AddIn::closeAllWindows);
    connect(&m_connector, &host::Connector::lastHostGone, this, [this] {
        // Let the bus carry the last answer to the host before the end. A
        // host that connected meanwhile keeps the program; else the name
        // goes first, so that a host loading the add-in again from now on
        // starts a new program instead of calling this one as it ends.
        QTimer::singleShot(quitDelayMs, this, [this] {
            if (m_connector.isConnected())
                return;
            m_bus.unregisterService(QString::fromLatin1(host::Connector::serviceName));
            QCoreApplication::quit();
        });
    });
    connect(&m_startUp, &shell::StartUp::helpRequested, this, &AddIn::showHelpTopic);
    m_insertion.setWaitPointer([] { QApplication::setOverrideCursor(Qt::WaitCursor); },
                               [] { QApplication::restoreOverrideCursor(); });
    m_insertion.setEditMenuCheck([this] {
        return host::HostClient(m_bus, m_connector.currentHost()).editMenuReachesCodeWindow();
    });
    m_insertion.setEditKeysSource([this] {
        // Each host is asked once for its keys; a unique bus name is never
        // given to another host.
        const host::HostInstance &current = m_connector.currentHost();
        const auto known = m_editKeys.find(current.service);
        if (known != m_editKeys.end())
            return known->second;
        const host::EditKeys keys =
            host::EditKeys::declared(host::HostClient(m_bus, current).editKeys());
        if (!current.isNull())
            m_editKeys.emplace(current.service, keys);
        return keys;
    });
    m_toolContext.setHostModel(
        [this] { return host::HostClient(m_bus, m_connector.currentHost()); });
    m_toolContext.setProgramFolder(m_programFolder);
    // The lists of each new toolbox window are filled, searched and marked here.
    connect(&m_startUp, &shell::StartUp::toolboxCreated, this, [this](shell::Form2 *toolbox) {
        m_browsers.attach(toolbox);
        m_snippetMarking.attach(toolbox);
    });
    m_startUp.tools().install(toolTable(), m_toolContext);
}

AddIn::~AddIn() = default;

void AddIn::closeAllWindows()
{
    // A message box or notice still open was opened last: it goes first,
    // the innermost first, so that the handler waiting on it goes on.
    constexpr int mostModalBoxes = 64;
    for (int i = 0; i < mostModalBoxes; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->hide();
    }
    platform::HelpViewer::closeHelp();
    m_startUp.closeWindows();
}

void AddIn::showHelpTopic(int topic)
{
    // The help file beside the program, opened at the topic's context number.
    host::CommonDialog dialog;
    dialog.setProperty(QStringLiteral("HelpFile"), m_programFolder + QLatin1String("/zandle.hlp"));
    dialog.setProperty(QStringLiteral("HelpCommand"), 1);
    dialog.setProperty(QStringLiteral("HelpContext"), topic);
    dialog.ShowHelp();
}

} // namespace zandle::app
