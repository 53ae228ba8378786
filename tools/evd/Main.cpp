#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "evd/EvdWriter.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int Usage()
{
    std::fprintf(stderr, "usage: evd <source.txt> <output.evd>\n"
                         "       evd --seeds <source.txt>... <directory>\n");
    return 2;
}

}  // namespace

// Writes an event script file from its readable source; --seeds writes each source as a
// fuzz seed into the directory.
int main(int argc, char** argv)
{
    std::string error;
    std::vector<uint8_t> image;
    if (argc >= 4 && std::strcmp(argv[1], "--seeds") == 0) {
        const std::string dir = argv[argc - 1];
        for (int i = 2; i < argc - 1; ++i) {
            if (!evdtool::WriteFromFile(argv[i], &image, &error)) {
                std::fprintf(stderr, "evd: %s\n", error.c_str());
                return 1;
            }
            const std::string out = dir + "/seed" + std::to_string(i - 2) + ".evd";
            if (!WriteFile(out, image)) {
                std::fprintf(stderr, "evd: cannot write '%s'\n", out.c_str());
                return 1;
            }
        }
        return 0;
    }
    if (argc != 3)
        return Usage();
    if (!evdtool::WriteFromFile(argv[1], &image, &error)) {
        std::fprintf(stderr, "evd: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFile(argv[2], image)) {
        std::fprintf(stderr, "evd: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
