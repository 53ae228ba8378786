#pragma once

#include "field/RequestQueue.h"
#include "field/TalkLock.h"

#include <cstdint>

class CCatRecord;

// A cat's reward category: imported kind A, imported kind B, or the village's
// own.
enum class ERewardCategory { kA, kB, kOwn };
ERewardCategory RewardCategoryOf(const CCatRecord& cat);

// The three items of each imported kind's level-9 and 3,000-mark rewards,
// handed out one after another.
inline constexpr int32_t kLevel9RewardsA[3] = {5200, 5201, 5202};
inline constexpr int32_t kLevel9RewardsB[3] = {5400, 5401, 5402};
inline constexpr int32_t kMarkRewardsA[3] = {5328, 5329, 5330};
inline constexpr int32_t kMarkRewardsB[3] = {5453, 5454, 5455};

// Experience handed to a group of cats after work or a feast (the evening
// party's and the spa feast's casts, with their rows' values): each cat's
// 0-99 value drops by the fatigue and the gain is added; a level-up is
// announced in a talk (and level 9 brings its rewards), a gain that crosses
// 3,000 without a level-up brings the 3,000 rewards. One cat at a time, so
// the talks follow one another; the talk lock is held throughout.
class CExperienceRewardRequest final : public CRequest, public CTalkLock
{
public:
    static constexpr int32_t kCapacity = 24;

    // A list of count ids is copied whole when count is 23 or less, else its
    // first 24; empty places are -1.
    CExperienceRewardRequest(const int16_t* ids, int32_t count, int32_t gain, int32_t fatigue);
    ~CExperienceRewardRequest() override { --s_alive; }
    void Update(float dt) override;
    // The requests alive: the evening waits until its reward is handed out.
    static int32_t CountAlive() { return s_alive; }

    // The reward item of index 0 or 1 (Character row pair value; by model
    // for a cat linked to an imported cat), -1 when none.
    static int32_t RewardItem(const CCatRecord& cat, int32_t index);
    // One of item into pool 2, with its notice; GiveOnce only when the item
    // is neither held (pools 1, 2, 4) nor in the village's special item sets.
    static void Give(int32_t item);
    static void GiveOnce(int32_t item);

private:
    static inline int32_t s_alive = 0;
    int16_t m_ids[kCapacity];
    int32_t m_next = 0;
    int16_t m_current = -1;
    int32_t m_gain;
    uint8_t m_newLevel = 255;
    int32_t m_fatigue;
};

// Made on the game-resource heap and submitted: false when the heap or the
// queue refused it.
bool SubmitExperienceRewardRequest(const int16_t* ids, int32_t count, int32_t gain, int32_t fatigue);
