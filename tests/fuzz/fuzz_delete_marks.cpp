// Fuzzes the reading of the Delete value: every mark taken is a record
// number from 1 to 32767 that stands in the value followed by a comma, and
// marking one more record keeps every earlier mark and adds exactly one.
#include "fuzzcheck.h"

#include "libraries/snippets/delete_marks.h"

#include "core/ansi.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace zandle::libraries;
    const QString value =
        zandle::fromAnsi(std::string_view(reinterpret_cast<const char *>(data), size));
    const std::vector<int> marks = marks::parse(value);
    check(marks.size() <= static_cast<std::size_t>(value.count(u',')));
    for (int mark : marks) {
        check(mark >= 1 && mark <= 32767);
        check(value.contains(QString::number(mark)));
    }
    if (value == QLatin1String(marks::missingValue))
        return 0;
    // The earlier marks stay and the new one follows them.
    std::vector<int> more = marks::parse(marks::add(value, 77));
    check(more.size() == marks.size() + 1 && more.back() == 77);
    check(std::equal(marks.begin(), marks.end(), more.begin()));
    return 0;
}
