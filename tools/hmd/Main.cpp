/*
 * Turns an OBJ file into a hit-model image, or writes a fixed set of sample images into a
 * directory. Either way a model is built in memory, WriteHmd turns it into bytes and WriteFile
 * stores them; an empty byte vector means the model was refused, and then nothing is written. The
 * process returns 0 on success, 1 when reading, building or writing fails, and 2 on a wrong
 * argument count.
 */
#include "hmd/HmdSamples.h"
#include "hmd/HmdWriter.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// hmd SOURCE.obj OUT.hmd   writes the hit model of a Wavefront OBJ file
// hmd --seeds DIRECTORY    writes sample hit models as a fuzz seed corpus
namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int WriteSeeds(const std::string& directory)
{
    std::string error;
    hmdtool::Model empty;
    hmdtool::Model noTree;
    // One default part without vertices or faces, unlike empty, which has no part at all.
    noTree.parts.push_back(hmdtool::Part{});
    const std::pair<const char*, hmdtool::Model> models[] = {
        {"ground.hmd", hmdtool::MakeSampleGround()},
        {"terrain.hmd", hmdtool::MakeSampleTerrain(6, 1.0f)},
        {"empty.hmd", empty},
        {"notree.hmd", noTree},
    };
    for (const auto& [name, model] : models) {
        // A leaf limit of 4 instead of the default 8 splits trees further, so a part with 5 faces
        // already needs internal nodes.
        std::vector<uint8_t> bytes = hmdtool::WriteHmd(model, &error, 4);
        if (bytes.empty() || !WriteFile(directory + "/" + name, bytes)) {
            std::fprintf(stderr, "hmd: cannot write %s %s\n", name, error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--seeds")
        return WriteSeeds(argv[2]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: hmd SOURCE.obj OUT.hmd | hmd --seeds DIRECTORY\n");
        return 2;
    }
    hmdtool::Model model;
    std::string error;
    if (!hmdtool::ReadObj(argv[1], &model, &error)) {
        std::fprintf(stderr, "hmd: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes = hmdtool::WriteHmd(model, &error);
    if (bytes.empty()) {
        std::fprintf(stderr, "hmd: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!WriteFile(argv[2], bytes)) {
        std::fprintf(stderr, "hmd: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
