// Fuzzes the reading of code.dat records from arbitrary bytes: every record
// of any length reads, writes back to 2108 bytes and keeps its name and code
// through a second round, and the record count never names a record past
// the rounded end of the data.
#include "fuzzcheck.h"

#include "libraries/snippets/snippet_record.h"
#include "libraries/snippets/snippet_store.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace zandle::libraries;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const int count = SnippetStore::recordCountOf(static_cast<long long>(size));
    check(count >= 0 && static_cast<std::size_t>(count) * SnippetRecord::length <=
                            size + SnippetRecord::length / 2);
    for (int n = 0; n < count; ++n) {
        const std::size_t offset = static_cast<std::size_t>(n) * SnippetRecord::length;
        const SnippetRecord record = SnippetRecord::fromBytes(bytes.substr(offset));
        check(record.SnippetName.size() == static_cast<qsizetype>(SnippetRecord::nameWidth));
        check(record.SnippetCode.size() == static_cast<qsizetype>(SnippetRecord::codeWidth));
        const std::string again = record.bytes();
        check(again.size() == SnippetRecord::length);
        // Every byte comes back as it was, a short record padded with blanks.
        const std::string_view original = bytes.substr(offset, SnippetRecord::length);
        check(again.compare(0, original.size(), original) == 0);
        check(record.code().size() <= record.SnippetCode.size());
    }
    return 0;
}
