// Parser of the keystroke notation into Press, Release and Type events.
#include "keystrokes.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include <QChar>

#include "vberror.h"

namespace zandle::keys {

namespace {

// Turns keystroke notation such as "+(ab)" into a flat list of press, release and type events.
// parse decodes the UTF-8 text into code points, and a Parser then walks over them once, reading
// "{...}" through readBraced and the table of key names. The modifiers +, ^ and % go down at once
// and stay down until the next key, or the group after them, is done. Text that breaks the
// notation ends in this function, whose exception leaves the caller without a partial list.
[[noreturn]] void malformed()
{
    throw VbError(err::invalidProcedureCall);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes. C0 AF decodes to 0x2F, which is
        // below 0x80, and is refused as overlong.
        char32_t least = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1Fu;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0Fu;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07u;
            least = 0x10000;
        } else {
            malformed();
        }
        if (text.size() - i < length)
            malformed();
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                malformed();
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            malformed();
        out.push_back(cp);
        i += length;
    }
    return out;
}

struct Name
{
    std::string_view text;
    NamedKey key;
};

// Names must be in capitals: lookUpKey raises only the input to capitals before it compares, so
// "{pgdn}" finds PGDN.
constexpr std::array keyNames{
    Name{"BACKSPACE", NamedKey::Backspace},
    Name{"BS", NamedKey::Backspace},
    Name{"BKSP", NamedKey::Backspace},
    Name{"BREAK", NamedKey::Break},
    Name{"CAPSLOCK", NamedKey::CapsLock},
    Name{"DELETE", NamedKey::Delete},
    Name{"DEL", NamedKey::Delete},
    Name{"DOWN", NamedKey::Down},
    Name{"END", NamedKey::End},
    Name{"ENTER", NamedKey::Enter},
    Name{"ESC", NamedKey::Escape},
    Name{"HELP", NamedKey::Help},
    Name{"HOME", NamedKey::Home},
    Name{"INSERT", NamedKey::Insert},
    Name{"INS", NamedKey::Insert},
    Name{"LEFT", NamedKey::Left},
    Name{"NUMLOCK", NamedKey::NumLock},
    Name{"PGDN", NamedKey::PageDown},
    Name{"PGUP", NamedKey::PageUp},
    Name{"PRTSC", NamedKey::PrintScreen},
    Name{"RIGHT", NamedKey::Right},
    Name{"SCROLLLOCK", NamedKey::ScrollLock},
    Name{"TAB", NamedKey::Tab},
    Name{"UP", NamedKey::Up},
    Name{"F1", NamedKey::F1},
    Name{"F2", NamedKey::F2},
    Name{"F3", NamedKey::F3},
    Name{"F4", NamedKey::F4},
    Name{"F5", NamedKey::F5},
    Name{"F6", NamedKey::F6},
    Name{"F7", NamedKey::F7},
    Name{"F8", NamedKey::F8},
    Name{"F9", NamedKey::F9},
    Name{"F10", NamedKey::F10},
    Name{"F11", NamedKey::F11},
    Name{"F12", NamedKey::F12},
    Name{"F13", NamedKey::F13},
    Name{"F14", NamedKey::F14},
    Name{"F15", NamedKey::F15},
    Name{"F16", NamedKey::F16},
};

std::optional<NamedKey> lookUpKey(std::u32string_view name)
{
    for (const Name &candidate : keyNames) {
        if (candidate.text.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            char32_t c = name[i];
            if (c >= U'a' && c <= U'z')
                c -= U'a' - U'A';
            same = c == static_cast<char32_t>(candidate.text[i]);
        }
        if (same)
            return candidate.key;
    }
    return std::nullopt;
}

// "{...}" once its content is known: a key or a character, and how often.
struct Braced
{
    std::variant<NamedKey, char32_t> key;
    int count = 1;
};

// The content is a name (its first character may be any character, so that
// "{}}" and "{ }" work) and optionally one blank and a decimal count.
Braced readBraced(std::u32string_view content)
{
    if (content.empty())
        malformed();
    // The search skips the first character, so in "{  3}" the name is a blank and the count is 3.
    const std::size_t blank = content.find(U' ', 1);
    const std::u32string_view name = content.substr(0, blank);
    Braced braced;
    if (blank != std::u32string_view::npos) {
        const std::u32string_view digits = content.substr(blank + 1);
        if (digits.empty())
            malformed();
        long count = 0;
        for (const char32_t c : digits) {
            if (c < U'0' || c > U'9')
                malformed();
            count = count * 10 + static_cast<long>(c - U'0');
            // Tested after each digit, so a long row of digits stops at the first one that goes
            // past maxRepeat. A count of 0 is accepted and gives no key events.
            if (count > maxRepeat)
                malformed();
        }
        braced.count = static_cast<int>(count);
    }
    // One character stands for itself, so "{+}" is a plus sign and not Shift.
    if (name.size() == 1) {
        braced.key = name.front();
    } else if (const auto key = lookUpKey(name)) {
        braced.key = *key;
    } else {
        malformed();
    }
    return braced;
}

// Good for one run, which moves the events out. A modifier that is down is in m_held and also in
// the list that will release it: m_pendingModifiers or that of a group.
class Parser
{
public:
    std::vector<KeyEvent> run(std::u32string_view text)
    {
        std::size_t i = 0;
        while (i < text.size()) {
            const char32_t c = text[i];
            switch (c) {
            case U'+':
                modifier(NamedKey::Shift);
                ++i;
                break;
            case U'^':
                modifier(NamedKey::Control);
                ++i;
                break;
            case U'%':
                modifier(NamedKey::Alt);
                ++i;
                break;
            case U'(':
                openGroup();
                ++i;
                break;
            case U')':
                closeGroup();
                ++i;
                break;
            case U'}':
                malformed();
            case U'~':
                pressAndRelease(NamedKey::Enter);
                afterAtom();
                ++i;
                break;
            case U'{': {
                // The first character after "{" belongs to the content even
                // when it is "}", so the content runs to the next "}" after it.
                const std::size_t start = i + 1;
                if (start >= text.size())
                    malformed();
                // For "{}}" the search starts at the second "}" and the content is "}"; for "{}"
                // it finds nothing and the text is refused.
                const std::size_t close = text.find(U'}', start + 1);
                if (close == std::u32string_view::npos)
                    malformed();
                const Braced braced = readBraced(text.substr(start, close - start));
                // Modifiers are let go only after the last repeat: "+{LEFT 2}" gives Shift down,
                // Left down and up twice, Shift up.
                for (int n = 0; n < braced.count; ++n)
                    atom(braced.key);
                afterAtom();
                i = close + 1;
                break;
            }
            default:
                atom(c);
                afterAtom();
                ++i;
                break;
            }
        }
        // Refuses a modifier without a key, as in "a+", and a group without its ")".
        if (m_pending || !m_groups.empty())
            malformed();
        return std::move(m_events);
    }

private:
    struct Group
    {
        std::vector<NamedKey> modifiers; // pressed for the group, released at ")"
        bool hasContent = false;
    };

    void push(KeyEvent::Action action, std::variant<NamedKey, char32_t> key)
    {
        // Every event passes here, so the limit also bounds repeated keys; a list of exactly
        // maxEvents is still accepted.
        if (m_events.size() >= maxEvents)
            malformed();
        m_events.push_back(KeyEvent{action, key});
    }

    void pressAndRelease(std::variant<NamedKey, char32_t> key)
    {
        push(KeyEvent::Action::Press, key);
        push(KeyEvent::Action::Release, key);
    }

    bool held(NamedKey key) const
    {
        for (const NamedKey k : m_held) {
            if (k == key)
                return true;
        }
        return false;
    }

    void modifier(NamedKey key)
    {
        // Set even when the key is already down, so "+(+)" is refused. There is no second press:
        // in "+(+a)" the outer group alone releases Shift.
        m_pending = true;
        if (held(key))
            return;
        push(KeyEvent::Action::Press, key);
        m_held.push_back(key);
        m_pendingModifiers.push_back(key);
    }

    void release(std::vector<NamedKey> &modifiers)
    {
        // Last pressed, first released: "+^a" ends with Control up, then Shift up. The list is
        // left empty, ready for the next modifiers.
        while (!modifiers.empty()) {
            const NamedKey key = modifiers.back();
            modifiers.pop_back();
            push(KeyEvent::Action::Release, key);
            for (auto it = m_held.rbegin(); it != m_held.rend(); ++it) {
                if (*it == key) {
                    // The base of a reverse iterator is one element past the one it stands for, so
                    // the step by next makes erase hit the right element.
                    m_held.erase(std::next(it).base());
                    break;
                }
            }
        }
    }

    void atom(std::variant<NamedKey, char32_t> key)
    {
        // With no modifier down a character is typed as it is. Otherwise it becomes a key press in
        // lower case, so "^A" and "^a" give the same events and a capital adds no Shift.
        if (const auto *character = std::get_if<char32_t>(&key)) {
            if (m_held.empty()) {
                push(KeyEvent::Action::Type, *character);
                return;
            }
            key = QChar::toLower(*character);
        }
        pressAndRelease(key);
    }

    // Called after each key or braced key: the modifiers waiting for it are
    // let go, and the enclosing group has content.
    void afterAtom()
    {
        if (!m_groups.empty())
            m_groups.back().hasContent = true;
        // In "+(^ab)" this lets go of Control after a, while Shift, which belongs to the group,
        // stays down for b.
        release(m_pendingModifiers);
        m_pending = false;
    }

    void openGroup()
    {
        Group group;
        // The waiting modifiers pass to the group, so the first key inside does not release them.
        group.modifiers = std::move(m_pendingModifiers);
        m_pendingModifiers.clear();
        m_pending = false;
        m_groups.push_back(std::move(group));
    }

    void closeGroup()
    {
        // Refuses a ")" without its "(", a modifier left waiting as in "(a+)", and the empty "()".
        if (m_groups.empty() || m_pending || !m_groups.back().hasContent)
            malformed();
        Group group = std::move(m_groups.back());
        m_groups.pop_back();
        release(group.modifiers);
        // A closed group counts as content of the one around it, so "((a))" is accepted.
        if (!m_groups.empty())
            m_groups.back().hasContent = true;
    }

    std::vector<KeyEvent> m_events;
    std::vector<NamedKey> m_held;
    std::vector<NamedKey> m_pendingModifiers;
    bool m_pending = false; // a modifier waits for its key or group
    std::vector<Group> m_groups;
};

} // namespace

std::vector<KeyEvent> parse(std::string_view text)
{
    // Kept in a variable because the parser gets only a view of it.
    const std::u32string decoded = decodeUtf8(text);
    return Parser().run(decoded);
}

} // namespace zandle::keys
