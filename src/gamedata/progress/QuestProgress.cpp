#include "gamedata/progress/QuestProgress.h"

#include "foundation/util/LittleEndian.h"

#include <algorithm>

uint32_t CQuestProgress::VillageQuestCount() const
{
    const int32_t rows = static_cast<int16_t>(LoadLe16(Bytes().data() + kVillageQuestRowCountOffset));
    return static_cast<uint32_t>(std::clamp<int32_t>(rows, 0, kVillageQuestCapacity));
}

std::optional<CQuestProgress::EntryState> CQuestProgress::FindVillageQuest(int32_t id) const
{
    const uint32_t count = VillageQuestCount();
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = Bytes().data() + kVillageQuestsOffset + i * kEntrySize;
        if (static_cast<int32_t>(LoadLe32(entry)) != id)
            continue;
        return EntryState{entry[8] != 0, entry[10] != 0, LoadLe16(entry + 12)};
    }
    return std::nullopt;
}
