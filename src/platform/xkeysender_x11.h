// Key events turned into X key codes and sent through the XTest extension.
//
// Include this only from *_x11.cpp files and only after every Qt header.
#pragma once

#include "core/keystrokes.h"

#include "xconnection_x11.h"

#include <functional>
#include <optional>
#include <vector>

namespace zandle::platform {

// Sends parsed key events to whatever window holds the focus. It finds the
// key code of each key and whether Shift is needed for a typed character; a
// character that no key of the keyboard map carries is put on a spare key
// code for as long as the receiver may still be translating it, and the key
// code is given back by restoreSpareKeys(). It does not decide where the
// keys go nor wait for them to be handled: the desktop does that.
class XKeySender
{
public:
    explicit XKeySender(XConnection &connection);
    ~XKeySender();
    XKeySender(const XKeySender &) = delete;
    XKeySender &operator=(const XKeySender &) = delete;

    // False when the server has no XTest extension (nothing can be sent).
    bool available() const { return m_available; }

    // Sends the events and syncs with the server. When every spare key code
    // is in use, `catchUp` is called to let the receiver handle what was sent
    // before the key codes are given back and used again.
    // A key that cannot be sent raises VbError 68 (device unavailable) with a
    // description naming it: a character that no key can type, or one that
    // is on no key while no key code is free, is found before anything is
    // sent, and then nothing is; should a spare key code fail to take a
    // symbol midway, the keys held down are released and the error says
    // that the keys from that one on were not sent. Without XTest nothing
    // can be sent and every text but the empty one raises the error.
    void send(const std::vector<keys::KeyEvent> &events, const std::function<void()> &catchUp);

    // Gives every borrowed key code back its empty mapping.
    void restoreSpareKeys();

private:
    struct Key
    {
        KeyCode code;
        bool shift; // the symbol sits on the Shift level
    };
    // The key symbol an event needs, and whether a typed character may be
    // reached on the Shift level.
    struct Need
    {
        KeySym symbol;
        bool shiftedLevelToo;
    };

    void loadMapping();
    std::optional<Key> find(const Need &need) const;
    std::vector<KeyCode> spareCodes() const;
    // Puts the symbols that events from `from` on need and the keyboard
    // lacks on spare key codes, as many as there are spare codes, in one
    // change of the keyboard map.
    void borrowAhead(const std::vector<Need> &needs, std::size_t from,
                     const std::function<void()> &catchUp);
    // Gives key codes new symbols (NoSymbol: none) in one change of the map.
    void remap(const std::vector<std::pair<KeyCode, KeySym>> &assignments);
    void fake(KeyCode code, bool press);

    XConnection &m_x;
    bool m_available = false;
    int m_minCode = 0;
    int m_maxCode = 0;
    int m_perCode = 0;
    std::vector<KeySym> m_map;     // the keyboard map, m_perCode symbols a key code
    std::vector<KeyCode> m_spares; // key codes borrowed for symbols not on the keyboard
    bool m_xkb = false;
    KeyCode m_shiftCode = 0;
};

} // namespace zandle::platform
