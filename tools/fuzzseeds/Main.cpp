// fuzzseeds KIND DIRECTORY: writes the seed corpus of one fuzz target.
#include "fuzzseeds/FuzzSeeds.h"

#include <cstdio>
#include <cstring>

namespace {

struct Kind
{
    const char* name;
    std::vector<fuzzseeds::NamedSeed> (*make)();
};

const Kind kKinds[] = {
    {"pack", fuzzseeds::PackSeeds},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3) {
        for (const Kind& kind : kKinds) {
            if (std::strcmp(kind.name, argv[1]) != 0)
                continue;
            if (!fuzzseeds::WriteSeeds(argv[2], kind.make())) {
                std::fprintf(stderr, "fuzzseeds: cannot write the seeds into %s\n", argv[2]);
                return 1;
            }
            return 0;
        }
    }
    std::fprintf(stderr, "usage: fuzzseeds KIND DIRECTORY\nkinds:");
    for (const Kind& kind : kKinds)
        std::fprintf(stderr, " %s", kind.name);
    std::fprintf(stderr, "\n");
    return 2;
}
