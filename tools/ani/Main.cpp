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
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A small motion of every kind the reader meets: both node sizes, every key
// format, both pools and a field-of-view track.
ani::Motion SeedMotion(bool shortNodes, int32_t format)
{
    ani::Motion motion;
    motion.shortNodes = shortNodes;
    motion.frameCount = 30;
    motion.encoding[ani::kTranslation] = 1;
    for (int16_t i = 0; i < 3; ++i) {
        ani::Node node;
        node.name = "n" + std::to_string(i);
        node.parent = static_cast<int16_t>(i - 1);
        node.firstChild = i < 2 ? static_cast<int16_t>(i + 1) : int16_t{-1};
        node.format = format;
        node.target = i == 2 ? int16_t{0} : int16_t{-1};
        for (int32_t k = 0; k < 3; ++k) {
            ani::Key key;
            key.frame = k * 15;
            key.value[ani::kTranslation] = {static_cast<float>(k), 0, 0};
            key.value[ani::kRotation] = {0, 0.5f * static_cast<float>(k), 0};
            node.keys.push_back(key);
        }
        if (i == 1) {
            node.hasFov = true;
            node.fovInitial = 0.8f;
            node.fovDefault = 0.9f;
            node.fovKeys = {{0, 0.8f, 0, 0}, {20, 1.0f, 0, 0}};
        }
        motion.nodes.push_back(node);
    }
    return motion;
}

}  // namespace

// ani <source.txt> <output.ani|output.zipani>: writes the motion of the
// source; ".zipani" gets the compressed form.
// ani --seeds <dir>: writes sample motions for the reader's fuzz target.
int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--seeds") {
        int written = 0;
        for (bool shortNodes : {true, false})
            for (int32_t format = 1; format <= 5; ++format) {
                std::vector<uint8_t> image;
                std::string error;
                if (!ani::Write(SeedMotion(shortNodes, format), &image, &error) ||
                    !Save(std::string(argv[2]) + "/seed" + std::to_string(written++) + ".ani", image)) {
                    std::fprintf(stderr, "ani: cannot write the seeds: %s\n", error.c_str());
                    return 1;
                }
            }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: ani <source.txt> <output.ani|output.zipani>\n       ani --seeds <dir>\n");
        return 2;
    }
    const std::string output = argv[2];
    std::vector<uint8_t> image;
    std::string warning, error;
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
