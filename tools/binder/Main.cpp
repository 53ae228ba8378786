/*
 * Command line front of the manifest reader: it builds the complete image first and opens the
 * output only afterwards, so a manifest error keeps an existing output file. Exit code 2 means
 * wrong usage, 1 a failed build or write.
 */
#include "binder/BinderWriter.h"

#include <cstdio>
#include <fstream>

// binder <manifest> <output>: writes the binder the manifest describes.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: binder <manifest> <output>\n");
        return 2;
    }
    std::vector<uint8_t> image;
    std::string error;
    if (!BuildBinderFromManifest(argv[1], &image, &error)) {
        std::fprintf(stderr, "binder: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
        std::fprintf(stderr, "binder: cannot write '%s'\n", argv[2]);
        return 1;
    }
    std::printf("binder: %s, %zu bytes\n", argv[2], image.size());
    return 0;
}
