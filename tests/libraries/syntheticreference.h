// A reference file made up for tests and benchmarks: as many records as the program reads, in the
// layout of the real file, with one known entry among made-up ones.
#pragma once

#include "libraries/references/reference_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace zandle::testing {

// The known entry of a synthetic file and the record it sits in.
inline constexpr int knownRecord = 4321;
inline constexpr char knownName[] = "MB_ICONSTOP";
inline constexpr char knownText[] = "Const MB_ICONSTOP = &H10&";

// The expanded bytes: records 1 to recordsUsed with names in no order
// (XC_ and a scrambled number, some with an underscore run), the known
// entry at knownRecord when it is in range.
inline std::string syntheticReference(const libraries::ReferenceLayout &layout)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(layout.recordsUsed * layout.recordLength));
    for (int n = 1; n <= layout.recordsUsed; ++n) {
        std::string name;
        std::string text;
        if (n == knownRecord) {
            name = knownName;
            text = knownText;
        } else {
            const std::uint32_t scrambled = static_cast<std::uint32_t>(n) * 2654435761u;
            name = (n % 7 == 0 ? "XC__" : "XC_") + std::to_string(scrambled % 1000003u) + "_" +
                   std::to_string(n);
            text = "Const " + name + " = " + std::to_string(n);
        }
        name.resize(static_cast<std::size_t>(layout.nameWidth), ' ');
        text.resize(static_cast<std::size_t>(layout.textWidth()), ' ');
        bytes += name;
        bytes += text;
    }
    return bytes;
}

// Writes the synthetic file of a kind into a folder, uncompressed.
inline void writeSyntheticReference(const std::filesystem::path &folder,
                                    libraries::ReferenceKind kind)
{
    const libraries::ReferenceLayout &layout = libraries::layoutOf(kind);
    std::ofstream(folder / layout.fileName, std::ios::binary) << syntheticReference(layout);
}

} // namespace zandle::testing
