// The host's object model on the session bus: application, menu, projects, forms, controls.
#pragma once

#include "devhost/addinmenu.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

class QDBusServiceWatcher;

namespace devhost {

class HostSession;

// Serves every object below /VBInstance and /Projects on the host's own bus
// connection, as docs/dbus.md describes them: it resolves the path of each
// call to the object it names, checks the arguments, calls the model and
// answers, with VBIDE.Error.E<number> for the host language's errors. Click
// connections are made for the caller's own unique name, and the items and
// connections of a peer that leaves the bus are dropped. Calls into add-ins
// (AfterClick) never wait.
class ObjectModel : public QDBusVirtualObject
{
    Q_OBJECT

public:
    static constexpr const char *applicationPath = "/VBInstance";

    ObjectModel(HostSession &session, QDBusConnection bus, QObject *parent = nullptr);
    ~ObjectModel() override;

    // Exports the objects; false when the bus refuses (or there is none).
    bool publish();

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

signals:
    // Something the user should know, for the status bar.
    void notice(const QString &text);

private:
    struct Target;
    Target resolve(const QString &path) const;
    QString introspectXml(const Target &target) const;
    QDBusMessage call(const Target &target, const QDBusMessage &message, bool &delayed);
    QDBusMessage properties(const Target &target, const QDBusMessage &message);
    void watchPeer(const QString &peer);
    void sendAfterClick(const QList<AddInMenu::Binding> &bindings);

    HostSession &m_session;
    QDBusConnection m_bus;
    QDBusServiceWatcher *m_peers;
};

} // namespace devhost
