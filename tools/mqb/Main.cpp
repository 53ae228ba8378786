// mqb --seeds DIR   writes the fuzz seeds: scene descriptions of every layout and version
#include "mqb/MqbWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--seeds") != 0) {
        std::fprintf(stderr, "usage: mqb --seeds DIR\n");
        return 2;
    }
    for (const auto& [name, bytes] : mqbw::SeedFiles()) {
        std::ofstream out(std::string(argv[2]) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "mqb: cannot write %s/%s\n", argv[2], name.c_str());
            return 1;
        }
    }
    return 0;
}
