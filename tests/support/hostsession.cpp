// Starting the development host for whole-flow tests and inspecting it.
#include "hostsession.h"

#include "core/vberror.h"
#include "platform/eventwait.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>

namespace zandle::testing {

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    return platform::waitFor(condition, timeout);
}

// A failed query counts as no owner.
bool busNameHasOwner(const QString &name)
{
    const auto reply = QDBusConnection::sessionBus().interface()->isServiceRegistered(name);
    return reply.isValid() && reply.value();
}

ProbeAddIn::ProbeAddIn(QObject *parent) : QObject(parent) {}

// Can be called again safely to repeat: a step already done is skipped. The object goes up before
// the name, so whoever sees the name appear also finds the object.
bool ProbeAddIn::publish()
{
    // A session started again in this process finds its probe published.
    auto bus = QDBusConnection::sessionBus();
    const QString path = QStringLiteral("/CONNECTOR");
    if (bus.objectRegisteredAt(path) != this &&
        !bus.registerObject(path, this, QDBusConnection::ExportScriptableSlots))
        return false;
    const QString name = QString::fromLatin1(serviceName);
    // baseService() is this connection's unique name. When it already owns the service name, there
    // is nothing left to register.
    return bus.interface()->serviceOwner(name).value() == bus.baseService() ||
           bus.registerService(name);
}

// Called by the host over the bus. The recorded instance is what start() waits for and what all
// later calls are addressed to.
void ProbeAddIn::ConnectAddIn(const QString &host, const QDBusObjectPath &application)
{
    m_host = host::HostInstance{host, application};
}

HostSession::HostSession()
{
    // The host's own output then appears among that of the test.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
}

HostSession::~HostSession()
{
    stop();
}

QString HostSession::vbIniPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1String("/VB.INI");
}

bool HostSession::start(const QStringList &addInEntries, const QStringList &hostArguments)
{
    QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME"));
    QFile ini(vbIniPath());
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write("[Add-Ins32]\r\n");
    ini.write(QStringLiteral("%1=1\r\n").arg(QLatin1String(ProbeAddIn::serviceName)).toLatin1());
    for (const QString &entry : addInEntries)
        ini.write(entry.toLatin1() + "\r\n");
    ini.close();

    // Published by each session's own probe: the object of an earlier
    // session went with it, while the bus name stays this process's.
    if (!m_probe.publish())
        return false;
    m_probe.forgetHost();
    m_process.start(qEnvironmentVariable("ZANDLE_DEVHOST"), hostArguments);
    if (!m_process.waitForStarted(10000))
        return false;
    return waitUntil([&] { return !m_probe.host().isNull(); }, std::chrono::seconds(30));
}

// Asks the host to quit and kills it only after ten seconds without success. Does nothing when it
// is not running, so the destructor may call it after a test already has.
void HostSession::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Built anew for each use, so it addresses the host of the latest start.
host::HostClient HostSession::client() const
{
    return host::HostClient(QDBusConnection::sessionBus(), m_probe.host());
}

// A failing call gives no value: the tests compare what they read.
QVariant HostSession::call(const QString &path, const QString &interface, const QString &method,
                           const QVariantList &args) const
{
    // The empty QVariant turns into 0, an empty string or an empty path in the callers, so a
    // failed Count, for example, makes the loop in menuCaptions() run zero times.
    try {
        return client().call(path, interface, method, args);
    } catch (const VbError &) {
        return {};
    }
}

QStringList HostSession::menuCaptions() const
{
    const QString items = call(m_probe.host().path.path(), QStringLiteral("VBIDE.Application"),
                               QStringLiteral("AddInMenuItems"))
                              .value<QDBusObjectPath>()
                              .path();
    const int count =
        call(items, QStringLiteral("VBIDE.MenuItems"), QStringLiteral("Count")).toInt();
    QStringList captions;
    for (int i = 0; i < count; ++i) {
        const QString item =
            call(items, QStringLiteral("VBIDE.MenuItems"), QStringLiteral("Item"), {i})
                .value<QDBusObjectPath>()
                .path();
        // Uses the client directly because call() would turn a failure into an empty caption. Here
        // an item that cannot be read is left out, so the list may be shorter than Count.
        try {
            captions << client()
                            .property(item, QStringLiteral("VBIDE.MenuItem"),
                                      QStringLiteral("Caption"))
                            .toString();
        } catch (const VbError &) {
        }
    }
    return captions;
}

// Asked again each time, so the text and selection calls follow whichever pane is active at that
// moment.
QString HostSession::codePane() const
{
    return call(m_probe.host().path.path(), QStringLiteral("VBIDE.Application"),
                QStringLiteral("ActiveCodePane"))
        .value<QDBusObjectPath>()
        .path();
}

QString HostSession::codeText() const
{
    return call(codePane(), QStringLiteral("VBIDE.CodePane"), QStringLiteral("Text")).toString();
}

// A failure is not reported here; it shows only when codeText() is read back.
void HostSession::setCodeText(const QString &text) const
{
    call(codePane(), QStringLiteral("VBIDE.CodePane"), QStringLiteral("SetText"), {text});
}

void HostSession::setSelection(int start, int length) const
{
    call(codePane(), QStringLiteral("VBIDE.CodePane"), QStringLiteral("SetSelection"),
         {start, length});
}

// Sends the message itself because the reply carries two values, start and length, while call()
// hands back a single one.
std::pair<int, int> HostSession::selection() const
{
    QDBusMessage message = QDBusMessage::createMethodCall(m_probe.host().service, codePane(),
                                                          QStringLiteral("VBIDE.CodePane"),
                                                          QStringLiteral("Selection"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
    // An error reply lacks the two numbers. The pair -1, -1 cannot be confused with an empty
    // selection at the start, which is 0, 0.
    if (reply.arguments().size() < 2)
        return {-1, -1};
    return {reply.arguments()[0].toInt(), reply.arguments()[1].toInt()};
}

void HostSession::activateCodePane() const
{
    call(codePane(), QStringLiteral("VBIDE.CodePane"), QStringLiteral("Activate"));
}

} // namespace zandle::testing
