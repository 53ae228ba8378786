// stm SOURCE OUTPUT: writes the state-machine image of a readable source.
// stm seeds DIRECTORY: writes the fuzz seeds of the format.
#include "stm/StmWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

int WriteSeeds(const std::string& directory)
{
    const char* sources[] = {
        "state 0\n",
        "pad 16\nstate 24\na 24 28\nc 30 32\nc 34 36\nb 40\nd 42 44\nstate 0\nb 8\n",
        "pad 32\nstate 0\na 0 0\na 4 4\nc 8 8\nb 12\nb 16\nd 20 20\nd 24 24\n",
    };
    int index = 0;
    for (const char* source : sources) {
        stm::Image image;
        std::string error;
        if (!stm::Parse(source, &image, &error))
            return std::fprintf(stderr, "stm: seed %d: %s\n", index, error.c_str()), 1;
        std::vector<uint8_t> bytes = stm::Write(image, &error);
        if (bytes.empty() || !WriteFile(directory + "/seed" + std::to_string(index) + ".stm", bytes))
            return std::fprintf(stderr, "stm: seed %d not written\n", index), 1;
        ++index;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "seeds")
        return WriteSeeds(argv[2]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: stm SOURCE OUTPUT | stm seeds DIRECTORY\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in)
        return std::fprintf(stderr, "stm: cannot read %s\n", argv[1]), 1;
    std::stringstream text;
    text << in.rdbuf();
    stm::Image image;
    std::string error;
    if (!stm::Parse(text.str(), &image, &error))
        return std::fprintf(stderr, "stm: %s: %s\n", argv[1], error.c_str()), 1;
    std::vector<uint8_t> bytes = stm::Write(image, &error);
    if (bytes.empty())
        return std::fprintf(stderr, "stm: %s: %s\n", argv[1], error.c_str()), 1;
    if (!WriteFile(argv[2], bytes))
        return std::fprintf(stderr, "stm: cannot write %s\n", argv[2]), 1;
    return 0;
}
