// Expands a file of the reference data with libmspack, for the checks of the
// shipped files.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <mspack.h>

namespace zandle::test {

// Expands an SZDD file into `output`; false when libmspack cannot read it.
inline bool expandSzddFile(const std::filesystem::path &input, const std::filesystem::path &output)
{
    msszdd_decompressor *d = mspack_create_szdd_decompressor(nullptr);
    if (d == nullptr)
        return false;
    const int result = d->decompress(d, input.c_str(), output.c_str());
    mspack_destroy_szdd_decompressor(d);
    return result == MSPACK_ERR_OK;
}

// The expanded bytes of an SZDD file, or nothing when it cannot be read.
inline std::optional<std::string> expandSzdd(const std::filesystem::path &input,
                                             const std::filesystem::path &scratch)
{
    if (!expandSzddFile(input, scratch))
        return std::nullopt;
    std::ifstream in(scratch, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(scratch);
    return bytes;
}

} // namespace zandle::test
