// The host's object model as the add-in reaches it over the session bus.
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QMap>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>

namespace zandle {
class VbError;
}

namespace zandle::host {

// The host application object: the host's unique bus name and the path of
// its application object, and whom to tell when the host stops answering.
struct HostInstance
{
    QString service;
    QDBusObjectPath path;
    // Called when a call into the host went unanswered within the bound;
    // whoever keeps the connection then treats the host as gone.
    std::function<void()> stoppedAnswering = {};

    bool isNull() const { return service.isEmpty(); }
};

// Calls the operations of the host's object model by their roles. A call
// waits for the host's answer with the add-in's events running, so that its
// windows and other peers are served meanwhile, and for answerTimeout at the
// most: a host that does not answer by then is reported as gone
// (HostInstance::stoppedAnswering). Failures raise VbError: the host's own
// error numbers as it gives them, 462 when the host has gone from the bus or
// does not answer in time.
class HostClient
{
public:
    // Every healthy host answers within milliseconds; this is the bound after
    // which it counts as gone.
    static constexpr std::chrono::milliseconds answerTimeout{5000};

    HostClient(QDBusConnection bus, HostInstance instance);

    // A call that answers later, with the same bound, for callers that must
    // not wait at all.
    QDBusPendingCall callLater(const QString &path, const QString &interface, const QString &method,
                               const QVariantList &args = {}) const;
    // The failure an error answer stands for.
    static VbError errorOf(const QDBusMessage &reply);
    // Whether an error answer means the host did not answer in time.
    static bool isSilence(const QDBusMessage &reply);

    const HostInstance &instance() const { return m_instance; }

    QDBusObjectPath addInMenuItems() const;
    QDBusObjectPath addMenuItem(const QDBusObjectPath &items, const QString &caption) const;
    int connectClickEvents(const QDBusObjectPath &item, const QDBusObjectPath &handler) const;
    void disconnectClickEvents(const QDBusObjectPath &item, int cookie) const;
    void removeMenuItem(const QDBusObjectPath &items, const QDBusObjectPath &item) const;

    // The text by which the host's main window is activated: the caption of
    // the first window of the active project.
    QString hostWindowCaption() const;

    // Whether the host's Edit menu works on a code window now (EditCodePane):
    // false when it works on none, so that its Paste and Copy would do
    // nothing; nullopt when the host cannot tell (it does not know the call,
    // or no host is connected). Any other failure raises.
    std::optional<bool> editMenuReachesCodeWindow() const;

    // The keystroke texts that the host declares for its Edit menu and caret
    // (EditKeys), by role; empty when it declares none (it does not know the
    // call). Any other failure raises.
    QMap<QString, QString> editKeys() const;

    // A new form in the active project; an empty path when the host has no
    // forms at all (its project does not know the call).
    QDBusObjectPath addForm() const;
    void setFormProperty(const QDBusObjectPath &form, const QString &name,
                         const QVariant &value) const;
    QDBusObjectPath addControl(const QDBusObjectPath &form, const QString &className) const;
    void setControlProperty(const QDBusObjectPath &control, const QString &name,
                            const QVariant &value) const;
    void setFontItem(const QDBusObjectPath &control, const QString &item,
                     const QVariant &value) const;

    // Any call on an object of the host, and a property read, for the
    // operations above and for tools that look at the host.
    QVariant call(const QString &path, const QString &interface, const QString &method,
                  const QVariantList &args = {}) const;
    QVariant property(const QString &path, const QString &interface, const QString &name) const;

private:
    // The host's answer, or the error that stands in for it; a host that
    // does not answer in time is reported as gone.
    QDBusMessage exchange(const QString &path, const QString &interface, const QString &method,
                          const QVariantList &args) const;
    QDBusObjectPath callPath(const QString &path, const QString &interface, const QString &method,
                             const QVariantList &args = {}) const;

    QDBusConnection m_bus;
    HostInstance m_instance;
};

} // namespace zandle::host
