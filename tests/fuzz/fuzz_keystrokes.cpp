// Fuzzes the keystroke parser: any text either parses into balanced key
// events or raises error 5; nothing else may happen.
#include "core/keystrokes.h"

#include "core/vberror.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

using namespace zandle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<keys::KeyEvent> events;
    try {
        events = keys::parse(text);
    } catch (const VbError &error) {
        if (error.number() != err::invalidProcedureCall)
            std::abort();
        return 0;
    }
    if (events.size() > keys::maxEvents)
        std::abort();
    // Every key that goes down comes up again, and none goes down twice.
    std::set<std::variant<keys::NamedKey, char32_t>> down;
    for (const keys::KeyEvent &event : events) {
        switch (event.action) {
        case keys::KeyEvent::Action::Press:
            if (!down.insert(event.key).second)
                std::abort();
            break;
        case keys::KeyEvent::Action::Release:
            if (down.erase(event.key) != 1)
                std::abort();
            break;
        case keys::KeyEvent::Action::Type:
            if (!down.empty())
                std::abort(); // typed characters are never sent under a held key
            break;
        }
    }
    if (!down.empty())
        std::abort();
    return 0;
}
