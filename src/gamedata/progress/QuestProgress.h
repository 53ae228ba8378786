#pragma once

#include "gamedata/SavedBytes.h"

#include <cstdint>
#include <optional>

// The village's quest progress. Its rules (opening, completing, the system
// form) are not kept apart yet: the save form passes through as last read,
// and the village rules read village-quest entries from it.
//
// Save form (22,592 bytes): a 64-byte header (five tagged quest ids, s16 20
// the village-quest row count at the last clear, s16 22 the quest row
// count), then 192 quest entries and 512 village-quest entries of 32 bytes
// (s32 0 id, u8 8 open, u8 10 done, u16 12 done day).
class CQuestProgress : public CSavedBytes<22592>
{
public:
    static constexpr uint32_t kSaveSize = 22592;
    static constexpr uint32_t kHeaderSize = 64;
    static constexpr uint32_t kEntrySize = 32;
    static constexpr uint32_t kQuestCapacity = 192;
    static constexpr uint32_t kVillageQuestCapacity = 512;
    static constexpr uint32_t kVillageQuestRowCountOffset = 20;
    static constexpr uint32_t kVillageQuestsOffset = kHeaderSize + kQuestCapacity * kEntrySize;
    static_assert(kVillageQuestsOffset + kVillageQuestCapacity * kEntrySize == kSaveSize);

    struct EntryState
    {
        bool open = false;
        bool done = false;
        int32_t doneDay = 0;
    };

    // Village-quest entries in use: the header's row count, kept within
    // 0..512.
    uint32_t VillageQuestCount() const;
    // The first entry in use with that id; none when absent.
    std::optional<EntryState> FindVillageQuest(int32_t id) const;
};
