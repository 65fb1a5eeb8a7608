// Wiring of the add-in's connection, windows and tools.
#include "addin.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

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

} // namespace

AddIn::AddIn(QDBusConnection bus, QString programFolder, QObject *parent)
    : QObject(parent), m_bus(bus), m_programFolder(std::move(programFolder)),
      m_desktop(platform::makeX11Desktop()), m_connector(bus)
{
    if (!m_desktop)
        m_desktop = std::make_unique<NoDesktop>();
    m_insertion = std::make_unique<host::CodeInsertion>(
        *m_desktop, [this] { return host::HostClient(m_bus, m_connector.currentHost()); });

    connect(&m_connector, &host::Connector::afterClick, this, &AddIn::startUp);
    connect(&m_connector, &host::Connector::closeAllWindows, this, [this] { m_windows.closeAll(); });
    connect(&m_connector, &host::Connector::lastHostGone, this, [] {
        // Let the bus carry the last answer to the host before the end.
        QTimer::singleShot(quitDelayMs, qApp, &QCoreApplication::quit);
    });
}

AddIn::~AddIn() = default;

void AddIn::startUp()
{
    // FIXME: the toolbox takes this window's place.
    if (!m_toolbox) {
        auto *window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("Form2"));
        window->setWindowTitle(QStringLiteral("The Zandle"));
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(new QLabel(QStringLiteral("The Zandle is connected."), window));
        m_toolbox = window;
    }
    m_toolbox->show();
    m_toolbox->raise();
}

} // namespace zandle::app
