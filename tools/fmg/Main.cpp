/*
 * Command-line front end that picks the compressed or plain form from the output name, builds the
 * image in memory and writes it out. It returns 2 for wrong usage and 1 for a build or write
 * failure.
 */
#include "fmg/FmgWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>

// fmg <source.txt> <output>: writes the message file of the source; an
// output name ending in ".zipfmg" gets the compressed form.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fmg <source.txt> <output.fmg|output.zipfmg>\n");
        return 2;
    }
    const std::string output = argv[2];
    const std::string zipped = ".zipfmg";
    // The length test keeps the subtraction from wrapping on short names. The match is
    // case-sensitive.
    const bool compress =
        output.size() >= zipped.size() && output.compare(output.size() - zipped.size(), zipped.size(), zipped) == 0;
    std::vector<uint8_t> image;
    std::string error;
    // Built before the output is opened, so a bad source leaves an existing output file untouched.
    if (!fmg::BuildFromSourceFile(argv[1], compress, &image, &error)) {
        std::fprintf(stderr, "fmg: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
        std::fprintf(stderr, "fmg: cannot write '%s'\n", output.c_str());
        return 1;
    }
    std::printf("fmg: %s, %zu bytes\n", output.c_str(), image.size());
    return 0;
}
