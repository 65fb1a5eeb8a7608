// The bridge process and the object model served for LibreOffice's Basic IDE.
#include "lohost/lomodel.h"

#include "platform/eventwait.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <chrono>

namespace lohost {

namespace {

using namespace std::chrono_literals;

const QString menuItemsPath = QStringLiteral("/VBInstance/AddInMenu/MenuItems");
const QString projectPath = QStringLiteral("/Projects/1");
const QString itemPrefix = menuItemsPath + QLatin1Char('/');

QString bridgeScript()
{
    // Beside the program when built or installed.
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString &candidate : {dir + QStringLiteral("/lobridge.py"),
                                     dir + QStringLiteral("/../share/zandle/lobridge.py")})
        if (QFile::exists(candidate))
            return candidate;
    return dir + QStringLiteral("/lobridge.py");
}

// Ctrl+V, Ctrl+C, Ctrl+A and the moves: the same in every language of
// LibreOffice, where the Edit menu's access keys are not (and Alt+E C cuts).
QMap<QString, QString> libreOfficeKeys()
{
    return {{QStringLiteral("Paste"), QStringLiteral("^v")},
            {QStringLiteral("Copy"), QStringLiteral("^c")},
            {QStringLiteral("SelectAll"), QStringLiteral("^a")},
            {QStringLiteral("LineStart"), QStringLiteral("{HOME}")},
            {QStringLiteral("TextStart"), QStringLiteral("^{HOME}")}};
}

QDBusMessage vbError(const QDBusMessage &message, int number, const char *text)
{
    return message.createErrorReply(QStringLiteral("VBIDE.Error.E%1").arg(number),
                                    QString::fromLatin1(text));
}

QDBusMessage notSet(const QDBusMessage &message)
{
    return vbError(message, 91, "Object variable or With block variable not set");
}

QDBusMessage outOfRange(const QDBusMessage &message)
{
    return vbError(message, 9, "Subscript out of range");
}

QDBusMessage path(const QDBusMessage &message, const QString &to)
{
    return message.createReply(QVariant::fromValue(QDBusObjectPath(to)));
}

int itemIdOf(const QString &objectPath)
{
    if (!objectPath.startsWith(itemPrefix))
        return 0;
    bool ok = false;
    const int id = objectPath.mid(itemPrefix.size()).toInt(&ok);
    return ok ? id : 0;
}

} // namespace

Bridge::Bridge(int port, QString library, QString module, QObject *parent)
    : QObject(parent), m_port(port), m_library(std::move(library)), m_module(std::move(module))
{
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &Bridge::readLines);
    connect(&m_process, &QProcess::finished, this,
            [this] { goneWith(QStringLiteral("the bridge to soffice ended"), false); });
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
    m_watch.setInterval(1000);
    connect(&m_watch, &QTimer::timeout, this, [this] {
        if (m_lastLine.isValid() && m_lastLine.elapsed() > silenceBound.count())
            goneWith(
                QStringLiteral("soffice has not answered for %1 seconds")
                    .arg(std::chrono::duration_cast<std::chrono::seconds>(silenceBound).count()),
                true);
    });
}

void Bridge::goneWith(const QString &reason, bool stalled)
{
    if (m_gone)
        return;
    m_gone = true;
    m_watch.stop();
    // A bridge hung inside a call of soffice answers nothing any more.
    if (stalled && m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    emit gone(reason, stalled);
}

Bridge::~Bridge()
{
    stop();
}

void Bridge::start()
{
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {bridgeScript(), QString::number(m_port), m_library, m_module});
    // Connecting has a bound of its own in the bridge: the silence counts
    // from its first line.
    m_watch.start();
}

void Bridge::stop(bool endOffice)
{
    m_gone = true;
    m_watch.stop();
    if (m_process.state() == QProcess::NotRunning)
        return;
    send({{QStringLiteral("cmd"),
           endOffice ? QStringLiteral("terminate") : QStringLiteral("quit")}});
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

void Bridge::send(QJsonObject command)
{
    m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
}

void Bridge::appear()
{
    send({{QStringLiteral("cmd"), QStringLiteral("appear")}});
}

void Bridge::setMenu(const std::vector<devhost::AddInMenu::Item> &items)
{
    QJsonArray list;
    for (const auto &item : items)
        list.append(QJsonArray{item.id, item.caption, item.enabled});
    send({{QStringLiteral("cmd"), QStringLiteral("menu")}, {QStringLiteral("items"), list}});
}

std::optional<QJsonObject> Bridge::ask(QJsonObject command)
{
    if (m_gone)
        return std::nullopt;
    // Events run while it waits: another caller may ask meanwhile, and each
    // gets the answer to its own command.
    const int id = m_nextId++;
    command.insert(QStringLiteral("id"), id);
    m_waitingFor.insert(id);
    send(command);
    zandle::platform::waitFor([&] { return m_answers.contains(id) || m_gone; }, 5000ms);
    m_waitingFor.remove(id);
    const auto answer = m_answers.find(id);
    if (answer == m_answers.end())
        return std::nullopt;
    const QJsonObject line = *answer;
    m_answers.erase(answer);
    return line;
}

std::optional<QString> Bridge::moduleText()
{
    const auto answer = ask({{QStringLiteral("cmd"), QStringLiteral("text")}});
    if (!answer || !(*answer)[QStringLiteral("text")].isString())
        return std::nullopt;
    return (*answer)[QStringLiteral("text")].toString();
}

bool Bridge::setModuleText(const QString &text)
{
    const auto answer =
        ask({{QStringLiteral("cmd"), QStringLiteral("settext")}, {QStringLiteral("text"), text}});
    return answer && (*answer)[QStringLiteral("done")].toBool();
}

void Bridge::readLines()
{
    while (m_process.canReadLine()) {
        m_lastLine.start();
        const QJsonObject line = QJsonDocument::fromJson(m_process.readLine()).object();
        const QString event = line[QStringLiteral("event")].toString();
        if (line.contains(QStringLiteral("answer"))) {
            if (const int id = line[QStringLiteral("answer")].toInt(); m_waitingFor.contains(id))
                m_answers.insert(id, line);
        } else if (event == u"connected") {
            emit connected();
        } else if (event == u"ide") {
            m_ideOpen = line[QStringLiteral("open")].toBool();
            if (m_ideOpen)
                m_title = line[QStringLiteral("title")].toString();
            emit ideChanged(m_ideOpen);
        } else if (event == u"title") {
            m_title = line[QStringLiteral("title")].toString();
        } else if (event == u"click") {
            emit clicked(line[QStringLiteral("item")].toInt());
        } else if (event == u"gone") {
            goneWith(line[QStringLiteral("reason")].toString(), false);
        }
    }
}

LoModel::LoModel(devhost::AddInMenu &menu, Bridge &bridge, QDBusConnection bus, QObject *parent)
    : QDBusVirtualObject(parent), m_menu(menu), m_bridge(bridge), m_bus(std::move(bus)),
      m_peers(new QDBusServiceWatcher(this))
{
    m_peers->setConnection(m_bus);
    m_peers->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_peers, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString &peer) {
        m_menu.removePeer(peer);
        m_peers->removeWatchedService(peer);
    });
    const auto showMenu = [this] { m_bridge.setMenu(m_menu.items()); };
    connect(&m_menu, &devhost::AddInMenu::itemAdded, this, showMenu);
    connect(&m_menu, &devhost::AddInMenu::itemRemoved, this, showMenu);
    connect(&m_menu, &devhost::AddInMenu::itemChanged, this, showMenu);
    connect(&m_bridge, &Bridge::clicked, &m_menu, &devhost::AddInMenu::click);
    connect(&m_menu, &devhost::AddInMenu::clicked, this,
            [this](int, const QList<devhost::AddInMenu::Binding> &bindings) {
                sendAfterClick(bindings);
            });
}

LoModel::~LoModel() = default;

bool LoModel::publish()
{
    return m_bus.isConnected() &&
           m_bus.registerVirtualObject(QString::fromLatin1(applicationPath), this,
                                       QDBusConnection::SubPath) &&
           m_bus.registerVirtualObject(QStringLiteral("/Projects"), this, QDBusConnection::SubPath);
}

QString LoModel::introspect(const QString &) const
{
    return {};
}

void LoModel::sendAfterClick(const QList<devhost::AddInMenu::Binding> &bindings)
{
    for (const auto &binding : bindings) {
        QDBusMessage call = QDBusMessage::createMethodCall(binding.peer, binding.handlerPath,
                                                           QStringLiteral("VBIDE.AddIn"),
                                                           QStringLiteral("AfterClick"));
        call.setAutoStartService(false);
        m_bus.asyncCall(call);
    }
}

bool LoModel::handleMessage(const QDBusMessage &message, const QDBusConnection &)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString sender = message.service();
    if (!sender.isEmpty())
        m_peers->addWatchedService(sender);
    m_bus.send(answer(message));
    return true;
}

QDBusMessage LoModel::answer(const QDBusMessage &message)
{
    const QString where = message.path();
    const QString member = message.member();
    const QVariantList args = message.arguments();
    const bool open = m_bridge.ideOpen();
    const auto unknown = [&] {
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                        member);
    };
    const auto invalid = [&] {
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                        member);
    };
    // Properties.Get of the few properties there are.
    if (message.interface() == u"org.freedesktop.DBus.Properties" && member == u"Get") {
        if (args.size() != 2)
            return invalid();
        const QString name = args[1].toString().toLower();
        QVariant value;
        if (where == QLatin1String(applicationPath) && name == u"version")
            value = QStringLiteral("1.2");
        else if (where == projectPath && open && name == u"name")
            value = m_bridge.library();
        else if (where == projectPath && open && name == u"filename")
            value = QString();
        else if (where == projectPath + QStringLiteral("/Windows/1") && open && name == u"caption")
            value = m_bridge.ideTitle();
        else if (where == projectPath + QStringLiteral("/Components/1") && open && name == u"name")
            value = m_bridge.module();
        else if (where == projectPath + QStringLiteral("/Components/1") && open && name == u"kind")
            value = QStringLiteral("module");
        else if (const int id = itemIdOf(where); id != 0) {
            const auto *item = m_menu.item(id);
            if (!item)
                return outOfRange(message);
            if (name == u"caption")
                value = item->caption;
            else if (name == u"enabled")
                value = item->enabled;
        }
        if (!value.isValid())
            return vbError(message, 438, "Object doesn't support this property or method");
        return message.createReply(QVariant::fromValue(QDBusVariant(value)));
    }
    if (message.interface() == u"org.freedesktop.DBus.Properties" && member == u"Set") {
        const int id = itemIdOf(where);
        const auto *item = m_menu.item(id);
        if (!item || args.size() != 3)
            return id ? outOfRange(message) : invalid();
        if (item->owner != message.service())
            return message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), member);
        const QString name = args[1].toString().toLower();
        const QVariant value = args[2].value<QDBusVariant>().variant();
        if (name == u"caption")
            m_menu.setCaption(id, value.toString());
        else if (name == u"enabled")
            m_menu.setEnabled(id, value.toBool());
        else
            return vbError(message, 438, "Object doesn't support this property or method");
        return message.createReply();
    }
    if (where == QLatin1String(applicationPath)) {
        if (member == u"AddInMenuItems")
            return path(message, menuItemsPath);
        if (member == u"ActiveProject")
            return open ? path(message, projectPath) : notSet(message);
        if (member == u"ActiveCodePane" || member == u"EditCodePane")
            return open ? path(message, projectPath + QStringLiteral("/Components/1/CodePane"))
                        : notSet(message);
        if (member == u"EditKeys") {
            QDBusMessage reply = message.createReply();
            reply << QVariant::fromValue(libreOfficeKeys());
            return reply;
        }
        return unknown();
    }
    if (where == menuItemsPath) {
        if (member == u"Add" && args.size() == 1 && args[0].metaType().id() == QMetaType::QString)
            return path(message, itemPrefix + QString::number(m_menu.add(args[0].toString(),
                                                                         message.service())));
        if (member == u"Count")
            return message.createReply(m_menu.count());
        if (member == u"Item" && args.size() == 1) {
            const int index = args[0].toInt();
            if (index < 0 || index >= m_menu.count())
                return outOfRange(message);
            return path(message,
                        itemPrefix + QString::number(m_menu.items()[std::size_t(index)].id));
        }
        if (member == u"Remove" && args.size() == 1) {
            const int id = itemIdOf(args[0].value<QDBusObjectPath>().path());
            const auto *item = m_menu.item(id);
            if (!item)
                return outOfRange(message);
            if (item->owner != message.service())
                return message.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), member);
            m_menu.remove(id);
            return message.createReply();
        }
        return args.isEmpty() && (member == u"Add" || member == u"Item" || member == u"Remove")
                   ? invalid()
                   : unknown();
    }
    if (const int id = itemIdOf(where); id != 0) {
        if (!m_menu.item(id))
            return outOfRange(message);
        if (member == u"ConnectEvents" && args.size() == 1) {
            const QString handler = args[0].value<QDBusObjectPath>().path();
            if (handler.isEmpty())
                return invalid();
            const int cookie = m_menu.connectEvents(id, message.service(), handler);
            m_menu.releaseHeldClicks(message.service());
            return message.createReply(cookie);
        }
        if (member == u"DisconnectEvents" && args.size() == 1) {
            if (!m_menu.disconnectEvents(id, args[0].toInt(), message.service()))
                return vbError(message, 5, "Invalid procedure call or argument");
            return message.createReply();
        }
        return unknown();
    }
    if (!open)
        return outOfRange(message);
    if (where == projectPath) {
        if (member == u"Windows")
            return path(message, projectPath + QStringLiteral("/Windows"));
        if (member == u"Components")
            return path(message, projectPath + QStringLiteral("/Components"));
        return unknown(); // no forms: AddForm is not a method here
    }
    if (where == projectPath + QStringLiteral("/Windows") ||
        where == projectPath + QStringLiteral("/Components")) {
        if (member == u"Count")
            return message.createReply(1);
        if (member == u"Item" && args.size() == 1)
            return args[0].toInt() == 0 ? path(message, where + QStringLiteral("/1"))
                                        : outOfRange(message);
        return unknown();
    }
    if (where == projectPath + QStringLiteral("/Components/1")) {
        if (member == u"CodePane")
            return path(message, where + QStringLiteral("/CodePane"));
        return unknown();
    }
    if (where == projectPath + QStringLiteral("/Components/1/CodePane")) {
        if (member == u"Text") {
            const auto text = m_bridge.moduleText();
            if (!text)
                return notSet(message);
            QString crLf = *text;
            crLf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
            return message.createReply(crLf);
        }
        if (member == u"SetText") {
            if (args.size() != 1 || args[0].metaType().id() != QMetaType::QString)
                return invalid();
            if (args[0].toString().size() > 4194304)
                return message.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"), member);
            if (!m_bridge.setModuleText(args[0].toString()))
                return notSet(message);
            return message.createReply();
        }
        return unknown();
    }
    return outOfRange(message);
}

} // namespace lohost
