#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Lays out one save slot on a host memory-stick folder as the save-data
// utility writes it: "PSP/SAVEDATA/<prefix>NN/SAVE.DAT" and its slot record,
// optionally damaged, and optionally the system slot naming it.
namespace saveslot {

enum class Damage : uint8_t { None, Truncate, WrongMagic, SizeWord, FlipByte, NoInfo, Extend };

// A quest of the village's quest list made open (and cleared) in the image.
struct OpenQuest
{
    int32_t id = 0;
    bool cleared = false;
};

// A facility of the village set to a level with loose units of stock.
struct FacilityPatch
{
    int32_t type = 0;
    int32_t level = 0;
    int32_t units = 0;
};

// Bytes laid over the image at an offset, after the named patches.
struct BytePatch
{
    uint32_t offset = 0;
    std::vector<uint8_t> bytes;
};

struct SlotSource
{
    int32_t slot = 0;
    std::string prefix = "SAVESLOT";
    std::string title = "Lumitara";
    std::string date = "2026-12-27 00:00";
    std::vector<uint8_t> image;  // empty: a blank image (head only)
    std::string playerName;      // patched into the image when not empty
    std::string villageName;
    int32_t day = -1;                       // patched when 1..32767
    int32_t dayTime = -1;                   // the village's time of day in ms, patched when 0..1,800,000
    std::vector<OpenQuest> openQuests;      // patched into the quest list's entries of their ids
    std::vector<FacilityPatch> facilities;  // level (also committed and highest) and loose units
    std::vector<BytePatch> patches;         // in source order; each lies inside the image
    Damage damage = Damage::None;
    uint32_t damageValue = 0;  // truncate: bytes kept; size word: the word; flip: the byte offset; extend: bytes added
    bool systemSlot = true;    // also write the system slot naming this slot
};

// Save-image facts the writer lays out (the game's own layout).
constexpr uint32_t kImageSize = 265116;
constexpr uint32_t kImageMagic = 0x10000019;
constexpr uint32_t kPlayerNameOffset = 32;
constexpr uint32_t kVillageNameOffset = 9696;
constexpr uint32_t kNameSize = 17;
constexpr uint32_t kDayOffset = 93860;
constexpr uint32_t kDayTimeOffset = kDayOffset + 260;
constexpr int32_t kDayLengthMs = 1800000;
// The village's quest list: 192 entries of 32 bytes after the quest
// progress's 64-byte head, each {s32 id, ..., u8 8 open, u8 10 cleared}.
constexpr uint32_t kQuestListOffset = kDayOffset + 4576 + 64;
constexpr uint32_t kQuestEntrySize = 32;
constexpr uint32_t kQuestCapacity = 192;
constexpr uint32_t kQuestOpenOffset = 8;
constexpr uint32_t kQuestClearedOffset = 10;

// The village's ten facility forms (1,080 bytes each) inside its core form
// at kVillageOffset: s8 level at 0, u8 loose units at 2, s8 committed level
// at 40, s8 highest level at 56.
constexpr uint32_t kVillageOffset = 9632;
constexpr uint32_t kFacilityLevelOffset = 0;
constexpr uint32_t kFacilityUnitsOffset = 2;
constexpr uint32_t kFacilityCommittedOffset = 40;
constexpr uint32_t kFacilityHighestOffset = 56;
// The image offset of facility type's form (0..9); 0 for another type.
uint32_t FacilityFormOffset(int32_t type);

// "TYPE,LEVEL,UNITS": type 0..9, level 0..6, units 0..255; false otherwise.
bool ParseFacility(const std::string& text, FacilityPatch& out);

// The offset of the first entry of the quest list holding id; -1 when none
// does or the image is not a whole save image.
int64_t FindQuestEntry(const std::vector<uint8_t>& image, int32_t id);

// "ID" or "ID,cleared" with ID from 1 to 999,999,999; false otherwise.
bool ParseOpenQuest(const std::string& text, OpenQuest& out);

// The image bytes as the source describes them, before damage.
std::vector<uint8_t> BuildImage(const SlotSource& source);

// Writes the slot under stickFolder. False with error set on a host failure
// or a bad source (slot outside 0..31, an image of another size, a quest to
// open that the image's quest list does not hold).
bool WriteSlot(const std::string& stickFolder, const SlotSource& source, std::string& error);

// Reads a readable source: lines "key value" (slot, prefix, title, date,
// image FILE, player, village, day, daytime MS, damage truncate N | magic | sizeword N |
// flip N | noinfo | extend N, nosystem, set OFFSET TYPE VALUE... with TYPE u8, s8, u16,
// s16, u32 or s32 and the values stored little-endian one after another, put OFFSET
// FILE); '#' starts a comment. Numbers are decimal or 0x hex; a value outside its
// type or bytes outside the image refuse the line.
bool ParseSource(const std::string& text, SlotSource& out, std::string& error);

// Slot records as the writer lays them out (plain, during a replace, with an
// empty title) into folder, one file each.
bool WriteInfoSeeds(const std::string& folder, std::string& error);
// Whole slots for the slot fuzz target: a 32-bit length and the record, a
// 32-bit length and the system slot's file, then the data file (a good
// slot of 4,096 bytes, one with a flipped byte, one without a system slot).
bool WriteSlotSeeds(const std::string& folder, std::string& error);

}  // namespace saveslot
