/*
 * Command-line front end over the functions of DrbWriter.h: it turns source text into layout
 * images, or an image back into text. main first tries the two stand-alone modes, --dump and
 * --seeds, and then the default mode. There one image is built in memory, patched by the pokes in
 * command-line order, cut to length, and written once at the end. A failure on the way returns 1
 * with a message on stderr, so a bad poke leaves no output file.
 */
#include "drb/DrbWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// An empty file gives an empty vector and true; false means the file could not be opened.
bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string data = text.str();
    bytes->assign(data.begin(), data.end());
    return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state covers a failed open as well, since writing to a stream that did not open
    // leaves it failed.
    return static_cast<bool>(out);
}

int Usage()
{
    std::fprintf(stderr, "usage: drb [--truncate N] [--poke [TAG:]OFFSET=VALUE]... <source.txt> <output.drb>\n"
                         "       drb --dump <image.drb>\n"
                         "       drb --seeds <source.txt>... <directory>\n");
    return 2;
}

// Base 0 takes decimal, 0x hex and leading-zero octal, so "16", "0x10" and "020" all give 16. The
// whole text must be a number; *value is written even when the result is false.
bool ParseNumber(const std::string& text, uint64_t* value)
{
    char* end = nullptr;
    *value = std::strtoull(text.c_str(), &end, 0);
    return !text.empty() && *end == 0;
}

}  // namespace

// Writes a layout file from its readable source; --dump prints an image as
// source; --truncate and --poke damage the written image for malformed
// fixtures (a poke's offset counts from the data of the chunk TAG when given).
int main(int argc, char** argv)
{
    std::string error;
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) {
        std::vector<uint8_t> image;
        std::string source;
        if (!ReadFile(argv[2], &image)) {
            std::fprintf(stderr, "drb: cannot read '%s'\n", argv[2]);
            return 1;
        }
        if (!drbtool::Dump(image, &source, &error)) {
            std::fprintf(stderr, "drb: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        std::fwrite(source.data(), 1, source.size(), stdout);
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--seeds") == 0) {
        const std::string dir = argv[argc - 1];
        for (int i = 2; i < argc - 1; ++i) {
            std::vector<uint8_t> image;
            if (!drbtool::WriteFromFile(argv[i], &image, &error)) {
                std::fprintf(stderr, "drb: %s\n", error.c_str());
                return 1;
            }
            // Named by position among the sources: the first becomes seed0.drb, the second
            // seed1.drb.
            const std::string out = dir + "/seed" + std::to_string(i - 2) + ".drb";
            if (!WriteFile(out, image)) {
                std::fprintf(stderr, "drb: cannot write '%s'\n", out.c_str());
                return 1;
            }
        }
        return 0;
    }
    // -1 stands for no cut, which keeps "--truncate 0" usable for an empty file.
    int64_t truncate = -1;
    std::vector<std::string> pokes;
    int arg = 1;
    // Options come in pairs of word and value, ahead of the two paths; the first word without "--"
    // ends them.
    for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
        uint64_t value = 0;
        if (std::strcmp(argv[arg], "--truncate") == 0 && ParseNumber(argv[arg + 1], &value))
            truncate = static_cast<int64_t>(value);
        else if (std::strcmp(argv[arg], "--poke") == 0)
            pokes.push_back(argv[arg + 1]);
        else
            return Usage();
    }
    if (argc - arg != 2)
        return Usage();
    std::vector<uint8_t> image;
    if (!drbtool::WriteFromFile(argv[arg], &image, &error)) {
        std::fprintf(stderr, "drb: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& poke : pokes) {
        const size_t colon = poke.find(':');
        const size_t eq = poke.find('=');
        uint64_t offset = 0, value = 0;
        int64_t base = 0;
        if (colon != std::string::npos)
            base = drbtool::FindChunk(image, poke.substr(0, colon).c_str());
        // For "STR:0x10=5" the colon is at 3 and the equals sign at 8, so the offset text is
        // "0x10" and 5 goes 16 bytes into the STR data. Without a tag, base stays 0 and the offset
        // counts from the start of the image.
        const size_t from = colon == std::string::npos ? 0 : colon + 1;
        // PokeWord comes last, so the image is touched only once both numbers have parsed.
        if (eq == std::string::npos || base < 0 || !ParseNumber(poke.substr(from, eq - from), &offset) ||
            !ParseNumber(poke.substr(eq + 1), &value) ||
            !drbtool::PokeWord(&image, static_cast<uint64_t>(base) + offset, static_cast<uint32_t>(value))) {
            std::fprintf(stderr, "drb: bad poke '%s'\n", poke.c_str());
            return 1;
        }
    }
    // Cutting follows the pokes, whose offsets thus refer to the full image. A length at or above
    // the image's size changes nothing.
    if (truncate >= 0 && static_cast<uint64_t>(truncate) < image.size())
        image.resize(static_cast<size_t>(truncate));
    if (!WriteFile(argv[arg + 1], image)) {
        std::fprintf(stderr, "drb: cannot write '%s'\n", argv[arg + 1]);
        return 1;
    }
    std::printf("drb: %s, %zu bytes\n", argv[arg + 1], image.size());
    return 0;
}
