// What the fuzz targets share: a property that does not hold stops the run,
// so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdlib>

namespace {

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace
