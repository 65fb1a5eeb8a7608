// Fuzzes the reading of plain (uncompressed) reference data: names and texts
// of every record that the data holds fit their widths, a record past the
// data is refused, and data without the signature passes as it is.
#include "fuzzcheck.h"

#include "libraries/references/reference_file.h"
#include "libraries/references/szdd.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace zandle::libraries;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (!hasSzddSignature(bytes)) {
        const Expansion expansion = expandSzdd(bytes);
        check(expansion.ok && expansion.bytes == bytes);
    }
    for (ReferenceKind kind :
         {ReferenceKind::Declarations, ReferenceKind::Constants, ReferenceKind::Structures}) {
        ReferenceLayout layout = layoutOf(kind);
        const int held = static_cast<int>(size) / layout.recordLength;
        layout.recordsUsed = held + 1; // one more than the data holds
        try {
            listNames(bytes, layout);
            check(false);
        } catch (const ReferenceError &) {
        }
        try {
            entryText(bytes, layout, held + 1);
            check(false);
        } catch (const ReferenceError &) {
        }
        if (held == 0)
            continue;
        layout.recordsUsed = held;
        for (const ReferenceEntry &entry : listNames(bytes, layout)) {
            check(entry.name.size() == layout.listNameWidth);
            check(entryText(bytes, layout, entry.recordNumber).size() <= layout.textWidth());
        }
    }
    return 0;
}
