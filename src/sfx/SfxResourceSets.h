#pragma once

#include <cstdint>

// Stand-in until the effect resource sets are built in full: the holder of
// the effect sets of the system, the village, quests and maps. Loading
// comes with the effect model and texture sets; until then every list stays
// unloaded (count -1).
class CSfxResourceSets
{
public:
    static constexpr int32_t kListCount = 4;  // system, village, quest, map

    void LoadSystemSet();
    void ReleaseSystemSet();
    int32_t GetListCount(int32_t list) const { return list >= 0 && list < kListCount ? m_counts[list] : -1; }

private:
    int32_t m_counts[kListCount] = {-1, -1, -1, -1};
};

bool CreateSfxResourceSets();
void DestroySfxResourceSets();
CSfxResourceSets* GetSfxResourceSets();
