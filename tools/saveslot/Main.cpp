// saveslot SOURCE STICK_FOLDER: lays out the save slot SOURCE describes
// (SaveSlotWriter.h) on the host memory-stick folder.
// saveslot --seeds DIR: writes slot records (fuzz seeds) into DIR;
// saveslot --slot-seeds DIR: whole slots for the slot fuzz target.
#include "saveslot/SaveSlotWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc == 3 && (std::string(argv[1]) == "--seeds" || std::string(argv[1]) == "--slot-seeds")) {
        std::string error;
        const bool slots = std::string(argv[1]) == "--slot-seeds";
        if (!(slots ? saveslot::WriteSlotSeeds(argv[2], error) : saveslot::WriteInfoSeeds(argv[2], error))) {
            std::fprintf(stderr, "saveslot: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: saveslot SOURCE STICK_FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "saveslot: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    saveslot::SlotSource source;
    std::string error;
    if (!saveslot::ParseSource(text.str(), source, error) || !saveslot::WriteSlot(argv[2], source, error)) {
        std::fprintf(stderr, "saveslot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
