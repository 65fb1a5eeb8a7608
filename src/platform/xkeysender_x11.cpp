// Key events turned into X key codes and sent through the XTest extension.
#include <QtGlobal>

#include "xkeysender_x11.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "core/vberror.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace zandle::platform {

namespace {

using keys::KeyEvent;
using keys::NamedKey;

// Modifiers map to their left-hand keys, and PageDown and PageUp to Next and Prior, their X names.
// The result goes through the same lookup as a character, so a named key that the keyboard lacks,
// such as F16, can also be put on a borrowed key code.
KeySym keysymOf(NamedKey key)
{
    switch (key) {
    case NamedKey::Backspace:
        return XK_BackSpace;
    case NamedKey::Break:
        return XK_Break;
    case NamedKey::CapsLock:
        return XK_Caps_Lock;
    case NamedKey::Delete:
        return XK_Delete;
    case NamedKey::Down:
        return XK_Down;
    case NamedKey::End:
        return XK_End;
    case NamedKey::Enter:
        return XK_Return;
    case NamedKey::Escape:
        return XK_Escape;
    case NamedKey::Help:
        return XK_Help;
    case NamedKey::Home:
        return XK_Home;
    case NamedKey::Insert:
        return XK_Insert;
    case NamedKey::Left:
        return XK_Left;
    case NamedKey::NumLock:
        return XK_Num_Lock;
    case NamedKey::PageDown:
        return XK_Next;
    case NamedKey::PageUp:
        return XK_Prior;
    case NamedKey::PrintScreen:
        return XK_Print;
    case NamedKey::Right:
        return XK_Right;
    case NamedKey::ScrollLock:
        return XK_Scroll_Lock;
    case NamedKey::Tab:
        return XK_Tab;
    case NamedKey::Up:
        return XK_Up;
    case NamedKey::F1:
        return XK_F1;
    case NamedKey::F2:
        return XK_F2;
    case NamedKey::F3:
        return XK_F3;
    case NamedKey::F4:
        return XK_F4;
    case NamedKey::F5:
        return XK_F5;
    case NamedKey::F6:
        return XK_F6;
    case NamedKey::F7:
        return XK_F7;
    case NamedKey::F8:
        return XK_F8;
    case NamedKey::F9:
        return XK_F9;
    case NamedKey::F10:
        return XK_F10;
    case NamedKey::F11:
        return XK_F11;
    case NamedKey::F12:
        return XK_F12;
    case NamedKey::F13:
        return XK_F13;
    case NamedKey::F14:
        return XK_F14;
    case NamedKey::F15:
        return XK_F15;
    case NamedKey::F16:
        return XK_F16;
    case NamedKey::Shift:
        return XK_Shift_L;
    case NamedKey::Control:
        return XK_Control_L;
    case NamedKey::Alt:
        return XK_Alt_L;
    }
    // Reached for a value that matches no case; send() then refuses the whole text, because
    // NoSymbol means that there is no key.
    return NoSymbol;
}

// Latin-1 characters are their own keysyms; every other character has the
// Unicode keysym 0x01000000 + code point. Control characters that name a key
// are sent as that key; the others have no key.
KeySym keysymOf(char32_t c)
{
    switch (c) {
    case U'\b':
        return XK_BackSpace;
    case U'\t':
        return XK_Tab;
    case U'\n':
    case U'\r':
        return XK_Return;
    case 0x1b:
        return XK_Escape;
    case 0x7f:
        return XK_Delete;
    default:
        break;
    }
    // Both printable Latin-1 ranges: é (U+00E9) gives 0xe9.
    if ((c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff))
        return c;
    // What is left below 0xa0 is control characters without a key. Surrogate halves and values
    // above U+10FFFF are not characters, so they have no keysym either.
    if (c < 0xa0 || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
        return NoSymbol;
    // The code point is at most 0x10ffff and leaves bit 24 free, so the OR equals an addition: €
    // (U+20AC) gives 0x010020ac.
    return 0x01000000 | c;
}

// The key or character an event names, as a message shows it.
std::string describe(const KeyEvent &event, KeySym symbol)
{
    // Named keys ignore the symbol argument and are shown by their X name; XKeysymToString returns
    // null for a symbol it does not know, hence the question mark.
    if (const auto *named = std::get_if<NamedKey>(&event.key)) {
        const char *name = XKeysymToString(keysymOf(*named));
        return std::string("the key ") + (name ? name : "?");
    }
    const char32_t c = std::get<char32_t>(event.key);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string text = std::string("the character ") + code;
    // A character without a symbol or a control character is shown by its number alone, so that no
    // raw control byte ends up in the message.
    if (symbol != NoSymbol && c >= 0x20 && c != 0x7f) {
        // The character itself, in UTF-8.
        std::string utf8;
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xc0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits of the code point: U+20AC becomes e2 82 ac.
            utf8 += static_cast<char>(0xe0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            utf8 += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            utf8 += static_cast<char>(0xf0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            utf8 += static_cast<char>(0x80 | (c & 0x3f));
        }
        text += " \"" + utf8 + "\"";
    }
    return text;
}

[[noreturn]] void cannotSend(const std::string &why)
{
    throw VbError(err::deviceUnavailable, why);
}

// Symbols without case come back unchanged. send() uses this for Press and Release, where the case
// of a letter must not ask for Shift.
KeySym lowerCase(KeySym symbol)
{
    KeySym lower = NoSymbol;
    KeySym upper = NoSymbol;
    XConvertCase(symbol, &lower, &upper);
    return lower;
}

} // namespace

// The connection is kept by reference and must outlive the sender, whose destructor still sends
// requests through it.
XKeySender::XKeySender(XConnection &connection) : m_x(connection)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    m_available =
        XTestQueryExtension(m_x.display(), &eventBase, &errorBase, &major, &minor) != False;
    int opcode = 0;
    // These two are input as well as output: Xkb reads the version the client was built for, so
    // what the XTest query left in them has to be replaced first. Without XKB, remap() falls back
    // to core requests.
    major = XkbMajorVersion;
    minor = XkbMinorVersion;
    m_xkb =
        XkbQueryExtension(m_x.display(), &opcode, &eventBase, &errorBase, &major, &minor) != False;
}

XKeySender::~XKeySender()
{
    restoreSpareKeys();
}

// Caches the whole keyboard map as one row of m_perCode symbols for each key code from m_minCode
// up. find() and spareCodes() read this copy and not the server, so it must be loaded again after
// every remap() before they are asked anything.
void XKeySender::loadMapping()
{
    Display *display = m_x.display();
    XDisplayKeycodes(display, &m_minCode, &m_maxCode);
    const int count = m_maxCode - m_minCode + 1;
    KeySym *symbols =
        XGetKeyboardMapping(display, static_cast<KeyCode>(m_minCode), count, &m_perCode);
    m_map.clear();
    if (symbols) {
        m_map.assign(symbols, symbols + static_cast<std::size_t>(count) *
                                            static_cast<std::size_t>(m_perCode));
        XFree(symbols);
    } else {
        // Zero columns mark the map as unusable: find() then finds nothing and spareCodes()
        // reports no free code, and neither indexes the empty vector.
        m_perCode = 0;
    }
    m_shiftCode = 0;
    if (const auto shift = find({XK_Shift_L, false}))
        m_shiftCode = shift->code;
}

// The unshifted level is preferred; the Shift level (the second column of the
// core map) only for typed characters. Other levels need modifiers that the
// sender does not press, so a symbol found only there counts as missing.
std::optional<XKeySender::Key> XKeySender::find(const Need &need) const
{
    if (m_perCode <= 0 || need.symbol == NoSymbol)
        return std::nullopt;
    const int levels = need.shiftedLevelToo ? std::min(m_perCode, 2) : 1;
    const auto per = static_cast<std::size_t>(m_perCode);
    // The level is the outer loop, so an unshifted match on any key code wins over a shifted one
    // on a lower code. With 8 as the lowest code and 7 columns, level 1 of code 10 is at index 2 *
    // 7 + 1 = 15.
    for (int level = 0; level < levels; ++level) {
        for (int code = m_minCode; code <= m_maxCode; ++code) {
            const auto index =
                static_cast<std::size_t>(code - m_minCode) * per + static_cast<std::size_t>(level);
            if (m_map[index] == need.symbol)
                return Key{static_cast<KeyCode>(code), level == 1};
        }
    }
    return std::nullopt;
}

// A code is spare when its whole row is empty, listed from the highest code down. Codes that are
// already borrowed carry symbols in the loaded map and so do not count.
std::vector<KeyCode> XKeySender::spareCodes() const
{
    std::vector<KeyCode> spare;
    if (m_perCode <= 0)
        return spare;
    const auto per = static_cast<std::size_t>(m_perCode);
    for (int code = m_maxCode; code >= m_minCode; --code) {
        const auto first = m_map.begin() + static_cast<std::ptrdiff_t>(
                                               static_cast<std::size_t>(code - m_minCode) * per);
        if (std::all_of(first, first + m_perCode, [](KeySym s) { return s == NoSymbol; }))
            spare.push_back(static_cast<KeyCode>(code));
    }
    return spare;
}

// Looks ahead from the event that failed, so that one map change serves many characters. With 3
// spare codes and 5 different missing characters, the first call places three; at the fourth,
// send() calls again, the codes are emptied and the last two are placed.
void XKeySender::borrowAhead(const std::vector<Need> &needs, std::size_t from,
                             const std::function<void()> &catchUp)
{
    std::vector<KeyCode> spare = spareCodes();
    if (spare.empty() && !m_spares.empty()) {
        // The receiver may still be translating keys of the borrowed codes.
        if (catchUp)
            catchUp();
        // The order matters: catchUp lets the receiver translate the old symbols before they
        // vanish, and only a fresh map shows the emptied codes as spare.
        restoreSpareKeys();
        loadMapping();
        spare = spareCodes();
    }
    std::vector<KeySym> missing;
    // Stopping at the number of spare codes keeps spare[i] below in range, and with no spare code
    // nothing is collected. A repeated character takes one code.
    for (std::size_t i = from; i < needs.size() && missing.size() < spare.size(); ++i) {
        const KeySym symbol = needs[i].symbol;
        if (symbol != NoSymbol && !find(needs[i]) &&
            std::find(missing.begin(), missing.end(), symbol) == missing.end())
            missing.push_back(symbol);
    }
    if (missing.empty())
        return;
    std::vector<std::pair<KeyCode, KeySym>> assignments;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        assignments.emplace_back(spare[i], missing[i]);
        // Recorded before the change is tried, so that restoreSpareKeys() also resets codes whose
        // change succeeded only in part.
        m_spares.push_back(spare[i]);
    }
    remap(assignments);
    loadMapping();
}

void XKeySender::remap(const std::vector<std::pair<KeyCode, KeySym>> &assignments)
{
    if (assignments.empty())
        return;
    Display *display = m_x.display();
    XkbDescPtr xkb =
        m_xkb ? XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd) : nullptr;
    if (!xkb) {
        // Without XKB, one core change a key code.
        for (const auto &[code, symbol] : assignments) {
            KeySym lower = NoSymbol;
            KeySym upper = NoSymbol;
            XConvertCase(symbol, &lower, &upper);
            // At least two columns, so that the upper-case form fits. For a symbol without case
            // both columns are the same, and find() takes the unshifted one. For NoSymbol the row
            // stays empty, which makes the code spare again.
            std::vector<KeySym> symbols(static_cast<std::size_t>(std::max(m_perCode, 2)), NoSymbol);
            if (symbol != NoSymbol) {
                symbols[0] = lower;
                symbols[1] = upper;
            }
            XChangeKeyboardMapping(display, code, static_cast<int>(symbols.size()), symbols.data(),
                                   1);
        }
        XSync(display, False);
        return;
    }
    // One XKB change for them all: the keys between are sent back as they
    // are, so that only the borrowed codes change and clients see one
    // mapping change instead of one for every key code.
    XkbMapChangesRec changes{};
    // An inverted range means that nothing has changed yet. Codes 250 and 247 turn it into 247 to
    // 250, sent as 4 keys.
    int low = 255;
    int high = 0;
    for (const auto &[code, symbol] : assignments) {
        if (symbol == NoSymbol) {
            // Zero groups leave the key without any symbols.
            XkbChangeTypesOfKey(xkb, code, 0, XkbGroup1Mask, nullptr, &changes);
        } else {
            KeySym lower = NoSymbol;
            KeySym upper = NoSymbol;
            XConvertCase(symbol, &lower, &upper);
            const bool cased = lower != upper;
            // The alphabetic type has two levels, with Shift choosing the second; the other type
            // has one level that Shift does not affect.
            int type = cased ? XkbAlphabeticIndex : XkbOneLevelIndex;
            // A code that fails here or below is left out of the range. The reloaded map then
            // lacks its symbol, and send() reports it when its second find() fails.
            if (XkbChangeTypesOfKey(xkb, code, 1, XkbGroup1Mask, &type, &changes) != Success)
                continue;
            KeySym *symbols = XkbResizeKeySyms(xkb, code, cased ? 2 : 1);
            if (!symbols)
                continue;
            symbols[0] = lower;
            if (cased)
                symbols[1] = upper;
        }
        low = std::min<int>(low, code);
        high = std::max<int>(high, code);
    }
    if (low <= high) {
        changes.changed = XkbKeySymsMask;
        changes.first_key_sym = static_cast<KeyCode>(low);
        changes.num_key_syms = static_cast<unsigned char>(high - low + 1);
        XkbChangeMap(display, xkb, &changes);
    }
    XkbFreeKeyboard(xkb, 0, True);
    XSync(display, False);
}

void XKeySender::fake(KeyCode code, bool press)
{
    // The last argument is a delay in milliseconds, and CurrentTime is 0, so there is none. The
    // request may wait in Xlib's buffer until the next sync.
    XTestFakeKeyEvent(m_x.display(), code, press ? True : False, CurrentTime);
}

void XKeySender::send(const std::vector<keys::KeyEvent> &events,
                      const std::function<void()> &catchUp)
{
    if (events.empty())
        return;
    if (!m_available)
        cannotSend("No keys can be sent: the X server has no XTest extension.");
    // Lives until send() is left, also by an exception, so errors of the map and key requests are
    // recorded. The map is read anew on each call and so follows a layout changed in between.
    XErrorTrap trap(m_x.display());
    loadMapping();
    // Runs parallel to events: needs[i] belongs to events[i].
    std::vector<Need> needs;
    needs.reserve(events.size());
    for (const KeyEvent &event : events) {
        if (const auto *named = std::get_if<NamedKey>(&event.key)) {
            needs.push_back({keysymOf(*named), false});
        } else {
            const KeySym symbol = keysymOf(std::get<char32_t>(event.key));
            // A key pressed under a held modifier is the key itself: a letter
            // is its lower-case key, so Alt+E arrives as Alt+E, not Alt+Shift+E.
            needs.push_back(
                {event.action == KeyEvent::Action::Type ? symbol : lowerCase(symbol), true});
        }
    }
    // What cannot be typed at all is known before the first key goes out,
    // and then nothing is sent.
    const bool canBorrow = !spareCodes().empty() || !m_spares.empty();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (needs[i].symbol == NoSymbol)
            cannotSend("The keys cannot be sent: " + describe(events[i], NoSymbol) +
                       " has no key.");
        if (!canBorrow && !find(needs[i]))
            cannotSend("The keys cannot be sent: " + describe(events[i], needs[i].symbol) +
                       " is on no key of the keyboard, and no key code is free to put it on.");
    }
    bool shiftHeld = false;
    std::vector<KeyCode> held; // pressed and not yet released, in order
    for (std::size_t i = 0; i < events.size(); ++i) {
        const KeyEvent &event = events[i];
        // Looked up for each event and not once beforehand, because borrowAhead() may move symbols
        // to other key codes along the way.
        auto key = find(needs[i]);
        if (!key) {
            borrowAhead(needs, i, catchUp);
            key = find(needs[i]);
        }
        if (!key) {
            // Keys held down for a group go up again, so that no modifier
            // stays pressed behind the failure.
            for (auto it = held.rbegin(); it != held.rend(); ++it)
                fake(*it, false);
            XSync(m_x.display(), False);
            cannotSend("The keys were sent only in part: " + describe(event, needs[i].symbol) +
                       " could not be put on a key code, and it and the keys after it were "
                       "not sent.");
        }
        if (event.action == KeyEvent::Action::Type) {
            // While the text itself holds Shift down, no Shift is added: releasing it after one
            // character would also end the held one, and the rest of the group would arrive
            // unshifted.
            const bool addShift = key->shift && !shiftHeld && m_shiftCode != 0;
            if (addShift)
                fake(m_shiftCode, true);
            fake(key->code, true);
            fake(key->code, false);
            if (addShift)
                fake(m_shiftCode, false);
            continue;
        }
        const bool press = event.action == KeyEvent::Action::Press;
        // The Shift level is ignored here: Press of a character found there, such as % on a US
        // layout, presses its bare key, the 5.
        fake(key->code, press);
        if (press)
            held.push_back(key->code);
        else if (const auto it = std::find(held.rbegin(), held.rend(), key->code);
                 it != held.rend())
            held.erase(std::next(it).base());
        if (const auto *named = std::get_if<NamedKey>(&event.key);
            named && *named == NamedKey::Shift)
            shiftHeld = press;
    }
    XSync(m_x.display(), False);
}

// The cached map is not reloaded here and still shows the old symbols; borrowAhead() reloads it
// right after, and send() does so at its start.
void XKeySender::restoreSpareKeys()
{
    if (m_spares.empty())
        return;
    XErrorTrap trap(m_x.display());
    std::vector<std::pair<KeyCode, KeySym>> clear;
    for (const KeyCode code : m_spares)
        clear.emplace_back(code, NoSymbol);
    // Emptied once the codes are copied, so a second call, such as the destructor's, does nothing.
    m_spares.clear();
    remap(clear);
}

} // namespace zandle::platform
