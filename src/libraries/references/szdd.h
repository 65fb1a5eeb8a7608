// Expanding the SZDD compressed format in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zandle::libraries {

// The expansion of a file's bytes: the data itself, or why there is none.
struct Expansion
{
    bool ok = false;
    std::string bytes;
    std::string error; // a sentence for a notice: "it is damaged" and the like
};

// True when the bytes begin with the SZDD signature (either of its two
// forms), so that they are compressed.
bool hasSzddSignature(std::string_view file);

// The expanded data of an SZDD file, through libmspack reading and writing
// memory only; bytes without the signature are the data as they are. The
// expansion must give exactly the length the header announces: less, or an
// error of the decompressor, is a damaged file. No more than maxExpanded
// bytes are ever held.
Expansion expandSzdd(std::string_view file, std::size_t maxExpanded = std::size_t{64} << 20);

} // namespace zandle::libraries
