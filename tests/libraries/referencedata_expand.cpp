// Expands one SZDD file as the toolbox expands it: referencedata_expand
// <input> <output>.
#include "libraries/references/szdd.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// Reads the whole input into memory, checks its signature and expands it, and only then opens the
// output, so a rejected input leaves an existing output file as it was. The exit code is 2 for a
// wrong argument count and 1 for a failed read, expansion or write.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: referencedata_expand <input> <output>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "referencedata_expand: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // expandSzdd returns bytes without the signature unchanged and reports ok, so a plain file
    // would be copied without this check.
    if (!zandle::libraries::hasSzddSignature(file)) {
        std::fprintf(stderr, "referencedata_expand: %s is not an SZDD file\n", argv[1]);
        return 1;
    }
    const auto expansion = zandle::libraries::expandSzdd(file);
    if (!expansion.ok) {
        std::fprintf(stderr, "referencedata_expand: cannot expand %s: %s\n", argv[1],
                     expansion.error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(expansion.bytes.data(), static_cast<std::streamsize>(expansion.bytes.size()));
    // Closing flushes the buffer, so the test below also sees a write that fails only at the end,
    // besides a failed open.
    out.close();
    if (!out) {
        std::fprintf(stderr, "referencedata_expand: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
