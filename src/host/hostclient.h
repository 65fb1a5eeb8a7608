// The host's object model as the add-in reaches it over the session bus.
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QString>
#include <QVariant>

namespace zandle::host {

// The host application object: the host's unique bus name and the path of
// its application object.
struct HostInstance
{
    QString service;
    QDBusObjectPath path;

    bool isNull() const { return service.isEmpty(); }
};

// Calls the operations of the host's object model by their roles. Every call
// blocks until the host answers (the host never blocks on the add-in) and
// raises VbError on failure: the host's own error numbers as it gives them,
// 462 when the host has gone from the bus or does not answer in time.
class HostClient
{
public:
    HostClient(QDBusConnection bus, HostInstance instance);

    const HostInstance &instance() const { return m_instance; }

    QDBusObjectPath addInMenuItems() const;
    QDBusObjectPath addMenuItem(const QDBusObjectPath &items, const QString &caption) const;
    int connectClickEvents(const QDBusObjectPath &item, const QDBusObjectPath &handler) const;
    void disconnectClickEvents(const QDBusObjectPath &item, int cookie) const;
    void removeMenuItem(const QDBusObjectPath &items, const QDBusObjectPath &item) const;

    // The text by which the host's main window is activated: the caption of
    // the first window of the active project.
    QString hostWindowCaption() const;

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
    QDBusObjectPath callPath(const QString &path, const QString &interface,
                             const QString &method, const QVariantList &args = {}) const;

    QDBusConnection m_bus;
    HostInstance m_instance;
};

} // namespace zandle::host
