// Fuzzes the profile reader and writer with arbitrary file texts: every key
// listed can be read, buffer limits cut values consistently, and a write
// changes one line or adds lines in the file's line end, keeping every other
// line byte for byte. It drives the rules on text in memory; the file layer
// around them (reading, atomic replacing) has tests of its own.
#include "core/profile.h"
#include "fuzzcheck.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zandle::profile::text;

// Lines with their line ends (CR LF, LF or a lone CR); the last may have none.
std::vector<std::string> lines(std::string_view bytes)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            end += 2;
        else
            end += 1;
        out.emplace_back(bytes.substr(start, end - start));
        start = end;
    }
    return out;
}

bool endsALine(char c)
{
    return c == '\r' || c == '\n';
}

// The line end that new lines take: the file's first, CR LF when it has none.
std::string lineEnd(std::string_view bytes)
{
    for (const std::string &line : lines(bytes)) {
        if (endsALine(line.back()))
            return line.ends_with("\r\n") ? "\r\n" : line.substr(line.size() - 1);
    }
    return "\r\n";
}

// The section names a reader would see, roughly: enough to aim the reads.
std::vector<std::string> sectionNames(std::string_view bytes)
{
    std::vector<std::string> names;
    for (std::string line : lines(bytes)) {
        const std::size_t open = line.find_first_not_of(" \t");
        if (open == std::string::npos || line[open] != '[')
            continue;
        std::string name = line.substr(open + 1, line.find(']', open) - open - 1);
        const std::size_t first = name.find_first_not_of(" \t\r\n");
        const std::size_t last = name.find_last_not_of(" \t\r\n");
        names.push_back(first == std::string::npos ? std::string()
                                                   : name.substr(first, last - first + 1));
        if (names.size() == 6)
            break;
    }
    names.emplace_back("Fuzz");
    return names;
}

// The file after a write is the file before with one line changed in place,
// or with lines added in one place, in the file's line end (the line before
// them may gain its line end).
void checkOnlyTheKeyChanged(std::string_view before, std::string_view after)
{
    const std::vector<std::string> old = lines(before);
    const std::vector<std::string> now = lines(after);
    const std::string eol = lineEnd(before);
    const auto same = [&](std::size_t i, std::size_t j) {
        if (old[i] == now[j])
            return true;
        return i + 1 == old.size() && !endsALine(old[i].back()) && now[j] == old[i] + eol;
    };
    check(now.size() >= old.size() && now.size() <= old.size() + 2);
    std::size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && same(prefix, prefix))
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           same(old.size() - 1 - suffix, now.size() - 1 - suffix))
        ++suffix;
    const std::size_t changed = old.size() - prefix - suffix;
    check(changed == 0 || (changed == 1 && now.size() == old.size()));
    if (now.size() == old.size())
        return;
    for (std::size_t j = prefix; j < now.size() - suffix; ++j) {
        const std::string &line = now[j];
        check(line.size() > eol.size() && line.ends_with(eol) &&
              !endsALine(line[line.size() - eol.size() - 1]));
    }
}

void checkWrite(std::string_view input, const std::string &section, const std::string &key,
                bool mustSucceed)
{
    const std::string value = "fuzz value";
    const Edit edit = writeString(input, section, key, value);
    if (!edit.ok) {
        check(!mustSucceed && !edit.error.empty() && edit.bytes.empty());
        return;
    }
    check(readString(edit.bytes, section, key, "", 256) == value);
    checkOnlyTheKeyChanged(input, edit.bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    const std::string missing = "\x01missing";
    std::string someSection = "Fuzz";
    std::string someKey = "k";
    for (const std::string &section : sectionNames(input)) {
        const std::vector<std::string> keys = readKeys(input, section);
        for (std::size_t i = 0; i < keys.size() && i < 16; ++i) {
            const std::string full = readString(input, section, keys[i], missing, 1 << 20);
            // A listed key is there to read: the default does not show through.
            check(full == readString(input, section, keys[i], "\x02other", 1 << 20));
            check(full.find('\0') == std::string::npos);
            for (const std::size_t buffer : {0u, 1u, 2u, 5u, 256u})
                check(readString(input, section, keys[i], missing, buffer) ==
                      full.substr(0, buffer == 0 ? 0 : buffer - 1));
            someSection = section;
            someKey = keys[i];
        }
    }
    check(readString(input, "Fuzz\x02", "k", "dflt  ", 256) == "dflt");

    checkWrite(input, someSection, someKey, false);           // usually replaces a value
    checkWrite(input, someSection, "zz_fuzz_new_key", false); // adds a key
    checkWrite(input, "Fuzz New Section", "k", true);         // adds a section
    return 0;
}
