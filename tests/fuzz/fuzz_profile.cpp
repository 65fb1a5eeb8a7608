// Fuzzes the profile reader and writer with arbitrary files: every key listed
// can be read, buffer limits cut values consistently, and a write changes one
// line or adds lines, keeping every other line byte for byte.
#include "core/profile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace zandle::profile;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A scratch folder for the process, removed when it exits.
struct Scratch
{
    Scratch()
    {
        std::string name = (fs::temp_directory_path() / "zandle-fuzz-XXXXXX").string();
        check(::mkdtemp(name.data()) != nullptr);
        folder = name;
        file = folder / "fuzz.ini";
    }
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
    fs::path file;
};

const fs::path &scratchFile()
{
    static const Scratch scratch;
    return scratch.file;
}

void writeBytes(const fs::path &file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(static_cast<bool>(out));
}

std::string readBytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines with their line ends; the last may have none.
std::vector<std::string> lines(std::string_view bytes)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
        out.emplace_back(bytes.substr(start, end - start));
        start = end;
    }
    return out;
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
// or with lines added in one place (the line before them may gain its line end).
void checkOnlyTheKeyChanged(std::string_view before, std::string_view after)
{
    const std::vector<std::string> old = lines(before);
    const std::vector<std::string> now = lines(after);
    const auto same = [&](std::size_t i, std::size_t j) {
        if (old[i] == now[j])
            return true;
        return i + 1 == old.size() && old[i].back() != '\n' &&
               (now[j] == old[i] + "\n" || now[j] == old[i] + "\r\n");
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
}

void checkWrite(std::string_view input, const std::string &section, const std::string &key,
                bool mustSucceed)
{
    const fs::path &file = scratchFile();
    writeBytes(file, input);
    const std::string value = "fuzz value";
    const WriteResult result = writeString(file, section, key, value);
    const std::string after = readBytes(file);
    if (!result.ok) {
        check(!mustSucceed && !result.error.empty() && after == input);
        return;
    }
    check(readString(file, section, key, "", 256) == value);
    checkOnlyTheKeyChanged(input, after);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const fs::path &file = scratchFile();
    writeBytes(file, input);

    const std::string missing = "\x01missing";
    std::string someSection = "Fuzz";
    std::string someKey = "k";
    for (const std::string &section : sectionNames(input)) {
        const std::vector<std::string> keys = readKeys(file, section);
        for (std::size_t i = 0; i < keys.size() && i < 16; ++i) {
            const std::string full = readString(file, section, keys[i], missing, 1 << 20);
            // A listed key is there to read: the default does not show through.
            check(full == readString(file, section, keys[i], "\x02other", 1 << 20));
            check(full.find('\0') == std::string::npos);
            for (const std::size_t buffer : {0u, 1u, 2u, 5u, 256u})
                check(readString(file, section, keys[i], missing, buffer) ==
                      full.substr(0, buffer == 0 ? 0 : buffer - 1));
            someSection = section;
            someKey = keys[i];
        }
    }
    check(readString(file, "Fuzz\x02", "k", "dflt  ", 256) == "dflt");

    checkWrite(input, someSection, someKey, false);           // usually replaces a value
    checkWrite(input, someSection, "zz_fuzz_new_key", false); // adds a key
    checkWrite(input, "Fuzz New Section", "k", true);         // adds a section
    return 0;
}
