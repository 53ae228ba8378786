// saveslot [--open-quest ID[,cleared]]... [--facility TYPE,LEVEL,UNITS]...
// [--item ID,COUNT,POOLS]... [--money N] [--item-table ITEMPARAM_SOURCE]
// [--music ID]... SOURCE STICK_FOLDER: lays out the save slot SOURCE
// describes (SaveSlotWriter.h) on the host memory-stick folder, with each
// quest ID of the village's quest list open (and cleared), each facility
// TYPE at LEVEL with UNITS of stock, COUNT of item ID added to the pools
// POOLS through the game's item storage (the ItemParam rows are read from
// the readable table source; an item without a row or a count that does not
// fit is refused), the money set to N and the village's music list made of
// the music record ids in order.
// saveslot --seeds DIR: writes slot records (fuzz seeds) into DIR;
// saveslot --slot-seeds DIR: whole slots for the slot fuzz target.
#include "saveslot/SaveSlotWriter.h"
#include "saveslot/SlotItems.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    std::vector<saveslot::OpenQuest> quests;
    std::vector<saveslot::FacilityPatch> facilities;
    std::vector<saveslot::ItemPatch> items;
    int32_t money = -1;
    std::vector<int32_t> music;
    std::string itemTable;
    int first = 1;
    for (; first + 1 < argc; first += 2) {
        const std::string option = argv[first];
        if (option == "--open-quest") {
            saveslot::OpenQuest quest;
            if (!saveslot::ParseOpenQuest(argv[first + 1], quest)) {
                std::fprintf(stderr, "saveslot: --open-quest needs ID[,cleared], not '%s'\n", argv[first + 1]);
                return 2;
            }
            quests.push_back(quest);
        } else if (option == "--facility") {
            saveslot::FacilityPatch facility;
            if (!saveslot::ParseFacility(argv[first + 1], facility)) {
                std::fprintf(stderr, "saveslot: --facility needs TYPE,LEVEL,UNITS, not '%s'\n", argv[first + 1]);
                return 2;
            }
            facilities.push_back(facility);
        } else if (option == "--item") {
            saveslot::ItemPatch item;
            if (!saveslot::ParseItem(argv[first + 1], item)) {
                std::fprintf(stderr, "saveslot: --item needs ID,COUNT,POOLS, not '%s'\n", argv[first + 1]);
                return 2;
            }
            items.push_back(item);
        } else if (option == "--money") {
            if (!saveslot::ParseMoney(argv[first + 1], money)) {
                std::fprintf(stderr, "saveslot: --money needs 0..999999, not '%s'\n", argv[first + 1]);
                return 2;
            }
        } else if (option == "--music") {
            int32_t id = 0;
            if (!saveslot::ParseMusic(argv[first + 1], id)) {
                std::fprintf(stderr, "saveslot: --music needs an item id 0..12799, not '%s'\n", argv[first + 1]);
                return 2;
            }
            music.push_back(id);
        } else if (option == "--item-table") {
            std::ifstream table(argv[first + 1]);
            std::stringstream read;
            read << table.rdbuf();
            if (!table) {
                std::fprintf(stderr, "saveslot: cannot read %s\n", argv[first + 1]);
                return 1;
            }
            itemTable = read.str();
        } else {
            break;
        }
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: saveslot [--open-quest ID[,cleared]]... [--facility TYPE,LEVEL,UNITS]... [--item "
                             "ID,COUNT,POOLS]... "
                             "[--money N] [--item-table ITEMPARAM_SOURCE] [--music ID]... SOURCE STICK_FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[first]);
    if (!in) {
        std::fprintf(stderr, "saveslot: cannot read %s\n", argv[first]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    saveslot::SlotSource source;
    std::string error;
    const bool parsed = saveslot::ParseSource(text.str(), source, error);
    source.openQuests.insert(source.openQuests.end(), quests.begin(), quests.end());
    source.facilities.insert(source.facilities.end(), facilities.begin(), facilities.end());
    if (parsed && !items.empty() && itemTable.empty()) {
        std::fprintf(stderr, "saveslot: --item needs --item-table\n");
        return 2;
    }
    if (parsed && (!items.empty() || money >= 0 || !music.empty()) && source.image.empty()) {
        std::fprintf(stderr, "saveslot: --item, --money and --music need the source's image\n");
        return 2;
    }
    if (!parsed || !saveslot::ApplyItems(source.image, items, money, itemTable, error) ||
        !saveslot::ApplyMusic(source.image, music, error) || !saveslot::WriteSlot(argv[first + 1], source, error)) {
        std::fprintf(stderr, "saveslot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
