// Add-Ins menu items, their owners and click connections.
#include "addinmenu.h"

#include <algorithm>

namespace devhost {

// Ids come from a counter that only moves forward here, so a removed item's id is not given out
// again. The item is stored before the signal, so a receiver can already look it up.
int AddInMenu::add(const QString &caption, const QString &owner)
{
    const int id = m_nextId++;
    m_items.push_back({id, caption, true, owner});
    emit itemAdded(id);
    return id;
}

bool AddInMenu::remove(int id)
{
    const auto it =
        std::find_if(m_items.begin(), m_items.end(), [&](const Item &i) { return i.id == id; });
    if (it == m_items.end())
        return false;
    m_items.erase(it);
    // Connections go with their item, and before the signal, so receivers find neither left.
    std::erase_if(m_bindings, [&](const Binding &b) { return b.itemId == id; });
    emit itemRemoved(id);
    return true;
}

// The pointer leads into m_items, so do not keep it across a call that adds or removes items.
const AddInMenu::Item *AddInMenu::item(int id) const
{
    const auto it =
        std::find_if(m_items.begin(), m_items.end(), [&](const Item &i) { return i.id == id; });
    return it == m_items.end() ? nullptr : &*it;
}

void AddInMenu::setCaption(int id, const QString &caption)
{
    for (Item &i : m_items)
        if (i.id == id && i.caption != caption) {
            i.caption = caption;
            emit itemChanged(id);
        }
}

void AddInMenu::setEnabled(int id, bool enabled)
{
    for (Item &i : m_items)
        if (i.id == id && i.enabled != enabled) {
            i.enabled = enabled;
            emit itemChanged(id);
        }
}

int AddInMenu::connectEvents(int itemId, const QString &peer, const QString &handlerPath)
{
    const int cookie = m_nextCookie++;
    m_bindings.push_back({cookie, itemId, peer, handlerPath});
    // The mark stays after disconnectEvents, so later clicks are reported even with no handlers
    // left, rather than held.
    for (Item &i : m_items)
        if (i.id == itemId)
            i.everConnected = true;
    return cookie;
}

bool AddInMenu::disconnectEvents(int itemId, int cookie, const QString &peer)
{
    const auto it = std::find_if(m_bindings.begin(), m_bindings.end(), [&](const Binding &b) {
        // Cookie, item and peer must all match, so one peer cannot end another's connection.
        return b.cookie == cookie && b.itemId == itemId && b.peer == peer;
    });
    if (it == m_bindings.end())
        return false;
    m_bindings.erase(it);
    return true;
}

QList<AddInMenu::Binding> AddInMenu::bindings(int itemId) const
{
    QList<Binding> list;
    for (const Binding &b : m_bindings)
        if (b.itemId == itemId)
            list << b;
    return list;
}

void AddInMenu::removePeer(const QString &peer)
{
    std::erase_if(m_bindings, [&](const Binding &b) { return b.peer == peer; });
    // The ids are collected first because remove erases from m_items, which must not happen while
    // looping over it.
    std::vector<int> owned;
    for (const Item &i : m_items)
        if (i.owner == peer)
            owned.push_back(i.id);
    for (int id : owned)
        remove(id);
}

// A peer counts as known even if it owns no item and merely handles another's clicks.
bool AddInMenu::knowsPeer(const QString &peer) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const Item &i) { return i.owner == peer; }) ||
           std::any_of(m_bindings.begin(), m_bindings.end(),
                       [&](const Binding &b) { return b.peer == peer; });
}

void AddInMenu::click(int id)
{
    const auto it =
        std::find_if(m_items.begin(), m_items.end(), [&](const Item &i) { return i.id == id; });
    if (it == m_items.end() || !it->enabled)
        return;
    if (!it->everConnected) {
        // A flag, not a counter: three clicks before the first connection are later reported as
        // one.
        it->clickHeld = true;
        return;
    }
    emit clicked(id, bindings(id));
}

void AddInMenu::releaseHeldClicks(const QString &peer)
{
    std::vector<int> held;
    for (Item &i : m_items)
        if (i.owner == peer && i.clickHeld) {
            // Cleared in any case, so a held click is dropped if the item is disabled or still has
            // never been connected.
            i.clickHeld = false;
            if (i.everConnected && i.enabled)
                held.push_back(i.id);
        }
    // A handler may change the menu: report from a list of our own.
    for (int id : held)
        if (item(id))
            emit clicked(id, bindings(id));
}

} // namespace devhost
