#pragma once

#include <cstdint>

// The fixed chain that runs once when the player comes back to the village
// map (110 or 130, outside the celebration): the finished quest's rewards
// one item notice at a time, the party's return request, a first-time
// notice talk, the closing request and, once per village, event 6121. The
// in-game scene updates it every frame; the village counts as busy while it
// is not idle. Its collaborators are reached through the village services.
class CVillageStepSequencer
{
public:
    static constexpr int32_t kRewardCount = 20;
    static constexpr uint32_t kRewardItemOffset = 48;
    static constexpr uint32_t kRewardCountOffset = 88;
    static constexpr int32_t kQuestTableKey = 31;
    static constexpr int32_t kOnceFlag = 935;
    static constexpr int32_t kEventNumber = 6121;
    static constexpr int32_t kEventGroup = 100;

    CVillageStepSequencer() { Reset(); }

    // Step 1: the chain starts.
    void Start() { m_step = 1; }
    void Update(float dt);
    bool IsIdle() const { return m_step == 0; }

    int32_t GetStep() const { return m_step; }
    void SetStep(int32_t step) { m_step = step; }
    void SetQuestId(int32_t id) { m_questId = id; }
    int32_t GetQuestId() const { return m_questId; }
    // 1..4: the notice talk to show; -1 none.
    void SetNoticeIndex(int32_t index) { m_noticeIndex = index; }
    int32_t GetNoticeIndex() const { return m_noticeIndex; }

private:
    void Reset();
    // Each returns true when the chain goes on in the same frame.
    bool RunStep();
    bool GiveNextReward();
    void SubmitPartyReturn();

    int32_t m_step = 0;
    int32_t m_questId = -1;
    int32_t m_lastReward = -1;
    int32_t m_noticeIndex = -1;
};

// The one sequencer, on the game-resource heap; null when absent.
extern CVillageStepSequencer* g_villageStepSequencer;
void CreateVillageStepSequencer();
void DestroyVillageStepSequencer();
