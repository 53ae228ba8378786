// stm SOURCE OUTPUT: assembles a logic program source (stm/LogicAssembler.h).
// stm --raw SOURCE OUTPUT: writes the image of a record-level source
// (stm/StmWriter.h).
// stm seeds DIRECTORY: writes the fuzz seeds of the format.
#include "stm/LogicAssembler.h"
#include "stm/StmWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// A failed open leaves the stream in its failed state, the write then does nothing and the result
// is false, so the open needs no test of its own. Binary mode keeps the platform from translating
// newline bytes inside the image.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// Stops at the first seed that fails and returns 1; seeds written before it stay on disk. The
// directory must already exist, since opening a file stream does not create one.
int WriteSeeds(const std::string& directory)
{
    const char* sources[] = {
        "state 0\n",
        "pad 16\nstate 24\na 24 28\nc 30 32\nc 34 36\nb 40\nd 42 44\nstate 0\nb 8\n",
        "pad 32\nstate 0\na 0 0\na 4 4\nc 8 8\nb 12\nb 16\nd 20 20\nd 24 24\n",
    };
    // Runs on through both lists, so the record-level sources become seed0 to seed2 and the logic
    // programs seed3 and seed4.
    int index = 0;
    for (const char* source : sources) {
        stm::Image image;
        std::string error;
        if (!stm::Parse(source, &image, &error))
            return std::fprintf(stderr, "stm: seed %d: %s\n", index, error.c_str()), 1;
        std::vector<uint8_t> bytes = stm::Write(image, &error);
        // An empty vector can stand for failure because a written image holds at least its 24-byte
        // header.
        if (bytes.empty() || !WriteFile(directory + "/seed" + std::to_string(index) + ".stm", bytes))
            return std::fprintf(stderr, "stm: seed %d not written\n", index), 1;
        ++index;
    }
    // Logic programs the runner walks: moves, targets, variables and calls.
    const char* programs[] = {
        "state idle\naction stop\ngo walk\nif near s16@0=1 s16@2=2\nstate walk interrupt\n"
        "action move_toward s16@0=0 s16@2=0 s16@4=4 s16@6=2\nif has_target s16@0=2\ngo idle chain\n"
        "if far s16@0=1 s16@2=2 not\n",
        "state a\naction set_var s32@0=5 s32@4=0 s32@8=3\naction call s32@0=1 s32@4=1\ngo b\n"
        "if var_at_least s32@0=5 f32@4=2.5\nif time f32@0=0.5\nstate b\naction return s32@0=7\n"
        "action target_group s32@0=20 s16@6=2\ngo a chain\nif returned s16@0=1 s16@2=7\n",
    };
    for (const char* source : programs) {
        logicasm::Program program;
        std::string error;
        if (!logicasm::Parse(source, &program, &error))
            return std::fprintf(stderr, "stm: seed %d: %s\n", index, error.c_str()), 1;
        std::vector<uint8_t> bytes = logicasm::Assemble(program, &error);
        if (bytes.empty() || !WriteFile(directory + "/seed" + std::to_string(index) + ".stm", bytes))
            return std::fprintf(stderr, "stm: seed %d not written\n", index), 1;
        ++index;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Tested before the assembling form, which also has two arguments; a source file named exactly
    // "seeds" has to be given with a path, such as ./seeds.
    if (argc == 3 && std::string(argv[1]) == "seeds")
        return WriteSeeds(argv[2]);
    // The flag moves both paths one place along: source and output are arguments 2 and 3 with it,
    // 1 and 2 without.
    const bool raw = argc == 4 && std::string(argv[1]) == "--raw";
    if (argc != 3 && !raw) {
        std::fprintf(stderr, "usage: stm SOURCE OUTPUT | stm --raw SOURCE OUTPUT | stm seeds DIRECTORY\n");
        return 2;
    }
    const char* source = argv[raw ? 2 : 1];
    const char* output = argv[raw ? 3 : 2];
    std::ifstream in(source);
    if (!in)
        return std::fprintf(stderr, "stm: cannot read %s\n", source), 1;
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::vector<uint8_t> bytes;
    if (raw) {
        stm::Image image;
        if (!stm::Parse(text.str(), &image, &error))
            return std::fprintf(stderr, "stm: %s: %s\n", source, error.c_str()), 1;
        bytes = stm::Write(image, &error);
    } else {
        logicasm::Program program;
        if (!logicasm::Parse(text.str(), &program, &error))
            return std::fprintf(stderr, "stm: %s: %s\n", source, error.c_str()), 1;
        bytes = logicasm::Assemble(program, &error);
    }
    // Both writers report failure by an empty result with the reason in error, so this one test
    // serves either branch, and the output file is not opened before it passes.
    if (bytes.empty())
        return std::fprintf(stderr, "stm: %s: %s\n", source, error.c_str()), 1;
    if (!WriteFile(output, bytes))
        return std::fprintf(stderr, "stm: cannot write %s\n", output), 1;
    return 0;
}
