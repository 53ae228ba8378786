/*
 * Turns a motion source into a motion file: main hands the source path to
 * ani::BuildFromSourceFile, receives the whole image in memory and saves it only after the build
 * succeeded, so a bad source leaves an existing output as it was.
 */
#include "ani/AniWriter.h"

#include <cstdio>
#include <fstream>

namespace {

bool Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The length test must come first, since the subtraction would wrap for a text shorter than
    // the tail: "a.ani" has 5 characters, ".zipani" 7.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// ani <source.txt> <output.ani|output.zipani>: writes the motion of the
// source; ".zipani" gets the compressed form.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ani <source.txt> <output.ani|output.zipani>\n");
        return 2;
    }
    const std::string output = argv[2];
    std::vector<uint8_t> image;
    std::string warning, error;
    // The match is case-sensitive, so "X.ZIPANI" gets the plain form.
    if (!ani::BuildFromSourceFile(argv[1], EndsWith(output, ".zipani"), &image, &warning, &error)) {
        std::fprintf(stderr, "ani: %s\n", error.c_str());
        return 1;
    }
    if (!warning.empty())
        std::fprintf(stderr, "ani: warning: %s\n", warning.c_str());
    if (!Save(output, image)) {
        std::fprintf(stderr, "ani: cannot write '%s'\n", output.c_str());
        return 1;
    }
    std::printf("ani: %s, %zu bytes\n", output.c_str(), image.size());
    return 0;
}
