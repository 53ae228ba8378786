/*
 * Command line front of the action file writer, with two modes: one source to one output, or a set
 * of seed files in a folder. Seeds come from the given sources and from two ActionFile objects
 * filled in code, which go to Write directly without passing through Parse. Both modes reuse one
 * image buffer, which each successful build replaces.
 */
#include "chract/ActionFileWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool Save(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

// Fuzz seeds: every source given, plus files the sources do not show (a
// shared transition block, an absent state list, a disabled state).
int WriteSeeds(int argc, char** argv)
{
    const std::string dir = argv[argc - 1];
    std::vector<uint8_t> image;
    std::string error;
    // argv[1] is the switch and the last argument the folder, so the sources lie between them.
    // With only a folder the loop does not run and just the two built-in seeds are written.
    for (int i = 2; i < argc - 1; ++i) {
        if (!chract::BuildFromSourceFile(argv[i], &image, &error)) {
            std::fprintf(stderr, "chract: %s\n", error.c_str());
            return 1;
        }
        if (!Save(dir + "/source" + std::to_string(i - 2) + ".ca2", image))
            return 1;
    }
    chract::ActionFile shared;
    shared.named[0] = 1;
    for (int16_t kind : {int16_t(0), int16_t(112), int16_t(-2)}) {
        chract::State s;
        s.actionKind = kind;
        s.attributes = chract::Attributes{};
        s.parameters = std::vector<uint8_t>{1, 2, 3, 4};
        chract::Condition c{1, true, 1, std::vector<uint8_t>{0x10, 0, 0, 0}};
        s.transitions = {{1, {c, c}}, {0, {}}};
        // This is the third state, index 2, so state 0 is an earlier one as Write demands.
        if (kind == -2)
            s.sharesTransitionsOf = 0;
        shared.states.push_back(s);
    }
    if (!chract::Write(shared, &image, &error) || !Save(dir + "/shared.ca2", image))
        return 1;
    if (!chract::Write(chract::ActionFile{}, &image, &error) || !Save(dir + "/empty.ca2", image))
        return 1;
    return 0;
}

// chract <source.ca2.txt> <output.ca2>: writes the action file of the source.
// chract --seeds SOURCE... DIR: writes fuzz seeds into DIR.
int main(int argc, char** argv)
{
    std::vector<uint8_t> image;
    std::string error;
    // Tested before the argument count, because "--seeds DIR" also has argc 3 and would otherwise
    // be taken for a source and an output.
    if (argc >= 3 && std::string(argv[1]) == "--seeds")
        return WriteSeeds(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: chract <source.ca2.txt> <output.ca2>\n");
        return 2;
    }
    if (!chract::BuildFromSourceFile(argv[1], &image, &error)) {
        std::fprintf(stderr, "chract: %s\n", error.c_str());
        return 1;
    }
    if (!Save(argv[2], image)) {
        std::fprintf(stderr, "chract: cannot write '%s'\n", argv[2]);
        return 1;
    }
    std::printf("chract: %s, %zu bytes\n", argv[2], image.size());
    return 0;
}
