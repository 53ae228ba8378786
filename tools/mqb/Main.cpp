// mqb <source.txt> <output.mqb>   writes a scene description from its readable source (syntax in MqbText.h)
// mqb --seeds DIR                 writes the fuzz seeds: scene descriptions of every layout and version
#include "mqb/MqbText.h"
#include "mqb/MqbWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

bool Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0) {
        for (const auto& [name, bytes] : mqbw::SeedFiles()) {
            if (!Save(std::string(argv[2]) + "/" + name, bytes)) {
                std::fprintf(stderr, "mqb: cannot write %s/%s\n", argv[2], name.c_str());
                return 1;
            }
        }
        return 0;
    }
    if (argc == 3) {
        std::vector<uint8_t> image;
        std::string error;
        if (!mqbw::WriteFromFile(argv[1], &image, &error)) {
            std::fprintf(stderr, "mqb: %s\n", error.c_str());
            return 1;
        }
        if (!Save(argv[2], image)) {
            std::fprintf(stderr, "mqb: cannot write '%s'\n", argv[2]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: mqb <source.txt> <output.mqb>\n       mqb --seeds DIR\n");
    return 2;
}
