// Expands one SZDD file with libmspack: referencedata_expand <input> <output>.
#include "libraries/szddexpand.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: referencedata_expand <input> <output>\n");
        return 2;
    }
    if (!zandle::test::expandSzddFile(argv[1], argv[2])) {
        std::fprintf(stderr, "referencedata_expand: cannot expand %s\n", argv[1]);
        return 1;
    }
    return 0;
}
