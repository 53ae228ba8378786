#include "tae/TaeWriter.h"

#include <cstdio>
#include <fstream>

namespace {

bool Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

tae::File SeedFile()
{
    tae::File file;
    file.sections.resize(1);
    for (uint32_t id : {0u, 1u, 2u, 7u}) {
        tae::Animation animation;
        animation.id = id;
        animation.events = {{0.0f, 0.5f, true, 1, {1, 2, 3, 4}}, {0.25f, 1.0f, true, 7, {}}};
        animation.eventGroups = {{0, 1}};
        if (id == 2) {
            animation.hasReference = true;
            animation.sourceId = 1;
        }
        file.sections[0].animations.push_back(animation);
    }
    return file;
}

}  // namespace

// tae <source.txt> <output.tae>: writes the event file of the source.
// tae --seeds <dir>: writes a sample for the reader's fuzz target.
int main(int argc, char** argv)
{
    std::vector<uint8_t> image;
    std::string error;
    if (argc == 3 && std::string(argv[1]) == "--seeds") {
        if (!tae::Write(SeedFile(), &image, &error) || !Save(std::string(argv[2]) + "/seed0.tae", image)) {
            std::fprintf(stderr, "tae: cannot write the seed: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: tae <source.txt> <output.tae>\n       tae --seeds <dir>\n");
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
