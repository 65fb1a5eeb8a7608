// What the fuzz targets share: a property that does not hold stops the run,
// so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace {

// Stops at a broken rule, saying which line of the target holds it.
inline void check(bool condition, unsigned line = __builtin_LINE())
{
    if (condition)
        return;
    std::fprintf(stderr, "check failed at line %u\n", line);
    std::abort();
}

} // namespace
