// textconv DIRECTORY: writes the text-conversion tables jis2ucs.bin and
// ucs2jis.bin into DIRECTORY, built from the C library's CP932 converter.

#include <cstdio>

#include "textconv/TextTables.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: textconv DIRECTORY\n");
        return 2;
    }
    std::vector<uint8_t> jis2ucs;
    std::vector<uint8_t> ucs2jis;
    if (!BuildTextTables(jis2ucs, ucs2jis)) {
        fprintf(stderr, "textconv: the C library has no CP932 converter\n");
        return 1;
    }
    if (!WriteTextTables(argv[1], jis2ucs, ucs2jis)) {
        fprintf(stderr, "textconv: cannot write the tables into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
