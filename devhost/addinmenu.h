// The items add-ins put into the Add-Ins menu and the click handlers they connect.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

namespace devhost {

// The Add-Ins menu's items added by add-ins, each with the bus peer that
// added it, and the click connections. A connection belongs to the peer
// that made it: only that peer can undo it. The window shows the items and
// reports clicks; the object model makes the calls.
class AddInMenu : public QObject
{
    Q_OBJECT

public:
    struct Item
    {
        int id = 0;
        QString caption;
        bool enabled = true;
        QString owner; // the unique bus name of the peer that added it
        bool everConnected = false;
        bool clickHeld = false; // clicked before its add-in connected to it
    };
    struct Binding
    {
        int cookie = 0;
        int itemId = 0;
        QString peer;        // the unique bus name that connected
        QString handlerPath; // the object on that peer that is called
    };

    using QObject::QObject;

    int add(const QString &caption, const QString &owner);
    bool remove(int id);
    const Item *item(int id) const;
    const std::vector<Item> &items() const { return m_items; }
    int count() const { return static_cast<int>(m_items.size()); }

    void setCaption(int id, const QString &caption);
    void setEnabled(int id, bool enabled);

    // A new connection of the peer's handler to the item's clicks; its cookie.
    int connectEvents(int itemId, const QString &peer, const QString &handlerPath);
    // Undoes a connection of this item made by this peer; false (nothing
    // changes) for any other cookie.
    bool disconnectEvents(int itemId, int cookie, const QString &peer);
    QList<Binding> bindings(int itemId) const;

    // Forgets every item and connection of a peer that has gone.
    void removePeer(const QString &peer);
    // Whether a peer has any item or connection here.
    bool knowsPeer(const QString &peer) const;

    // Reports a click: clicked() carries the connections to call. An item
    // that no handler has been connected to yet (its add-in is still in the
    // middle of connecting) holds the click until releaseHeldClicks().
    void click(int id);
    // The peer has finished connecting: its items' held clicks are reported
    // to the handlers connected since; a held click of an item still without
    // one is dropped.
    void releaseHeldClicks(const QString &peer);

signals:
    void itemAdded(int id);
    void itemRemoved(int id);
    void itemChanged(int id);
    void clicked(int id, const QList<devhost::AddInMenu::Binding> &bindings);

private:
    std::vector<Item> m_items;
    std::vector<Binding> m_bindings;
    int m_nextId = 1;
    int m_nextCookie = 1;
};

} // namespace devhost
