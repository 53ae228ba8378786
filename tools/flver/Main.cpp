// flver MODEL.obj SIDECAR.txt OUT.flver   writes a FLVER model from an OBJ/MTL model
// flver --seeds DIR                      writes the fuzz seeds (one model a layout)
#include "flver/FlverFromObj.h"
#include "flver/FlverSeeds.h"

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0)
        return WriteFlverSeeds(argv[2]) ? 0 : 1;
    if (argc != 4) {
        std::fprintf(stderr, "usage: flver MODEL.obj SIDECAR.txt OUT.flver | flver --seeds DIR\n");
        return 2;
    }
    FlverModelDesc model;
    std::string error;
    if (!BuildFlverFromObj(argv[1], argv[2], &model, &error)) {
        std::fprintf(stderr, "flver: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> image = WriteFlver(model);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    if (!out) {
        std::fprintf(stderr, "flver: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
