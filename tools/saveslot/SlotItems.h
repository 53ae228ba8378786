#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Item stacks and money put into a save image through the game's own item
// storage, over the ItemParam table of a readable table source.
namespace saveslot {

// COUNT of item ID added to the pools POOLS (pool flag bits 1, 2, 4, 8).
struct ItemPatch
{
    int32_t id = 0;
    uint32_t count = 0;
    uint32_t pools = 0;
};

// The image offset of the item storage's save form.
constexpr uint32_t kItemStorageOffset = 121060;

// "ID,COUNT,POOLS": id 0..12,799, count 1..65,535, pools 1..15; false
// otherwise.
bool ParseItem(const std::string& text, ItemPatch& out);
// "N" with N 0..999,999; false otherwise.
bool ParseMoney(const std::string& text, int32_t& out);

// Reads the image's item storage, adds each patch (an id without an
// ItemParam row, or a count its pools cannot take, is refused with error
// set and the image untouched), sets the money when money is 0 or more and
// writes the storage back. itemTableSource is the ItemParam table's
// readable source (tools/param).
bool ApplyItems(std::vector<uint8_t>& image, const std::vector<ItemPatch>& items, int32_t money,
                const std::string& itemTableSource, std::string& error);

// "ID" with ID 0..12,799 (a music record's item id); false otherwise.
bool ParseMusic(const std::string& text, int32_t& out);

// Sets the village's music list to ids in order, the rest of its 100 places
// -1 (where the list lies: CVillageCore::MusicIdOffset); no ids leave the
// image as it is. More than 100 ids, or an image without the village block,
// are refused with error set and the image untouched.
bool ApplyMusic(std::vector<uint8_t>& image, const std::vector<int32_t>& ids, std::string& error);

}  // namespace saveslot
