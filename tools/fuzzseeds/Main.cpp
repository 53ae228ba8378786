// fuzzseeds KIND [INPUT...] DIRECTORY: writes the seed corpus of one fuzz
// target into DIRECTORY, some kinds made from the readable sources given.
#include "fuzzseeds/FuzzSeeds.h"

#include <cstdio>
#include <cstring>

namespace {

// Every maker shares this one signature, so main can call any row without knowing the kind. Makers
// that need no sources still take the list.
struct Kind
{
    const char* name;
    std::vector<fuzzseeds::NamedSeed> (*make)(const fuzzseeds::Args&);
};

// Serves both as the lookup table of main and as the list of kinds in the usage text, so a row
// added here appears in both.
const Kind kKinds[] = {
    {"pack", fuzzseeds::PackSeeds},
    {"param", fuzzseeds::ParamSeeds},
    {"fmg", fuzzseeds::FmgSeeds},
    {"zipfmg", fuzzseeds::ZipFmgSeeds},
    {"messagetags", fuzzseeds::MessageTagSeeds},
    {"text", fuzzseeds::TextSeeds},
    {"path", fuzzseeds::PathSeeds},
    {"hostscript", fuzzseeds::HostScriptSeeds},
    {"hostoptions", fuzzseeds::HostOptionsSeeds},
    {"resident", fuzzseeds::ResidentSeeds},
    {"archive", fuzzseeds::ArchiveSeeds},
    {"discfolder", fuzzseeds::DiscFolderSeeds},
    {"loadsink", fuzzseeds::LoadSinkSeeds},
    {"saveimage", fuzzseeds::SaveImageSeeds},
    {"ge", fuzzseeds::GeSeeds},
    {"ani", fuzzseeds::AniSeeds},
    {"tae", fuzzseeds::TaeSeeds},
    {"anibnd", fuzzseeds::AniBndSeeds},
    {"divine", fuzzseeds::DivineSeeds},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3) {
        const char* dir = argv[argc - 1];
        // Everything between the kind and the last argument is an input. For "fuzzseeds fmg a.txt
        // b.txt out", argc is 5, the directory is argv[4] and args holds argv[2] and argv[3]; with
        // argc 3 the list is empty.
        const fuzzseeds::Args args(argv + 2, argv + argc - 1);
        for (const Kind& kind : kKinds) {
            if (std::strcmp(kind.name, argv[1]) != 0)
                continue;
            if (!fuzzseeds::WriteSeeds(dir, kind.make(args))) {
                std::fprintf(stderr, "fuzzseeds: cannot write the seeds into %s\n", dir);
                return 1;
            }
            return 0;
        }
    }
    // Reached with too few arguments and also when no row matched the kind. Exit code 2 marks
    // this, while 1 means the seeds could not be written.
    std::fprintf(stderr, "usage: fuzzseeds KIND [INPUT...] DIRECTORY\nkinds:");
    for (const Kind& kind : kKinds)
        std::fprintf(stderr, " %s", kind.name);
    std::fprintf(stderr, "\n");
    return 2;
}
