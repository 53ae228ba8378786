/*
 * Builds the event file in memory and opens the output only after the build succeeds, so a bad
 * source leaves an existing output untouched; a wrong argument count exits with 2, a failed build
 * or save with 1.
 */
#include "tae/TaeWriter.h"

#include <cstdio>
#include <fstream>

namespace {

bool Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // If the open fails, the write does nothing and the result is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

// tae <source.txt> <output.tae>: writes the event file of the source.
int main(int argc, char** argv)
{
    std::vector<uint8_t> image;
    std::string error;
    if (argc != 3) {
        std::fprintf(stderr, "usage: tae <source.txt> <output.tae>\n");
        return 2;
    }
    if (!tae::BuildFromSourceFile(argv[1], &image, &error)) {
        std::fprintf(stderr, "tae: %s\n", error.c_str());
        return 1;
    }
    if (!Save(argv[2], image)) {
        std::fprintf(stderr, "tae: cannot write '%s'\n", argv[2]);
        return 1;
    }
    std::printf("tae: %s, %zu bytes\n", argv[2], image.size());
    return 0;
}
