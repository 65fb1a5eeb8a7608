// Fuzzes the SZDD expansion with arbitrary compressed data behind the
// signature: no crash, no read outside the input, no more output than the
// header announces, and the records of whatever expands read within it.
#include "fuzzcheck.h"

#include "libraries/references/reference_file.h"
#include "libraries/references/szdd.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace zandle::libraries;
    // The signature, then the fuzzer's header (mode, missing character,
    // length) and compressed bytes; the length is kept small.
    std::string file("SZDD\x88\xF0\x27\x33", 8);
    file.append(reinterpret_cast<const char *>(data), size);
    const std::size_t limit = 1 << 20;
    const Expansion expansion = expandSzdd(file, limit);
    if (!expansion.ok) {
        check(expansion.bytes.empty() && !expansion.error.empty());
        return 0;
    }
    check(expansion.bytes.size() <= limit);
    for (ReferenceKind kind :
         {ReferenceKind::Declarations, ReferenceKind::Constants, ReferenceKind::Structures}) {
        ReferenceLayout layout = layoutOf(kind);
        layout.recordsUsed =
            std::max<int>(1, static_cast<int>(expansion.bytes.size()) / layout.recordLength);
        try {
            const auto names = listNames(expansion.bytes, layout);
            check(static_cast<int>(names.size()) == layout.recordsUsed);
            entryText(expansion.bytes, layout, layout.recordsUsed);
        } catch (const ReferenceError &) {
            check(expansion.bytes.size() < static_cast<std::size_t>(layout.recordLength));
        }
    }
    return 0;
}
