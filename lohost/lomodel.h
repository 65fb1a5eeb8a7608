// The Basic IDE of a running soffice, reached through the bridge process, and
// the object model that add-ins see of it on the session bus.
#pragma once

#include "devhost/addinmenu.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>
#include <vector>

class QDBusServiceWatcher;

namespace lohost {

// Runs lobridge.py, which speaks UNO to soffice, and turns its lines into
// signals. The bridge ending, for whatever reason, is a soffice that has
// gone; so is a bridge that says nothing for longer than the silence bound
// (it tells that it is alive every second while soffice answers it, and
// hangs inside a call of a soffice that has stopped answering).
class Bridge : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds silenceBound{20000};

    Bridge(int port, QString library, QString module, QObject *parent = nullptr);
    ~Bridge() override;

    void start();
    // Ends the bridge; with endOffice, soffice too (the one started for us).
    void stop(bool endOffice = false);
    // Opens the IDE on the module (making the module first when the library
    // has none of that name and no IDE is open).
    void appear();
    // The items of the Add-Ins menu, each its number and caption.
    void setMenu(const std::vector<devhost::AddInMenu::Item> &items);
    // The module's text as the IDE holds it, waited for within the bound;
    // nothing when the IDE is closed or soffice does not answer.
    std::optional<QString> moduleText();
    // Replaces the module's text in the IDE as an edit; false when the IDE
    // is closed or soffice does not answer.
    bool setModuleText(const QString &text);

    bool ideOpen() const { return m_ideOpen; }
    const QString &ideTitle() const { return m_title; }
    const QString &library() const { return m_library; }
    const QString &module() const { return m_module; }

signals:
    void connected();
    void ideChanged(bool open);
    void clicked(int item);
    // soffice has ended or stopped answering (stalled).
    void gone(const QString &reason, bool stalled);

private:
    void send(QJsonObject command);
    // Sends a command and waits for its answer within the bound.
    std::optional<QJsonObject> ask(QJsonObject command);
    void readLines();
    void goneWith(const QString &reason, bool stalled);

    int m_port;
    QString m_library;
    QString m_module;
    QProcess m_process;
    bool m_ideOpen = false;
    QString m_title;
    int m_nextId = 1;
    QSet<int> m_waitingFor;            // the commands that are waited for
    QHash<int, QJsonObject> m_answers; // their answers, by their numbers
    bool m_gone = false;
    QElapsedTimer m_lastLine;
    QTimer m_watch;
};

// Serves /VBInstance and /Projects/1 as docs/dbus.md describes them, for the
// one module of the IDE: the Add-Ins menu and its click connections, the
// active project with the IDE's window, and the keys of LibreOffice's Edit
// menu. A project exists while the IDE is open.
class LoModel : public QDBusVirtualObject
{
    Q_OBJECT

public:
    static constexpr const char *applicationPath = "/VBInstance";

    LoModel(devhost::AddInMenu &menu, Bridge &bridge, QDBusConnection bus,
            QObject *parent = nullptr);
    ~LoModel() override;

    bool publish();
    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    QDBusMessage answer(const QDBusMessage &message);
    void sendAfterClick(const QList<devhost::AddInMenu::Binding> &bindings);

    devhost::AddInMenu &m_menu;
    Bridge &m_bridge;
    QDBusConnection m_bus;
    QDBusServiceWatcher *m_peers;
};

} // namespace lohost
