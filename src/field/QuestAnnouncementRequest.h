#pragma once

#include "field/RequestQueue.h"
#include "field/TalkLock.h"

#include <cstdint>

// Announces, one talk after another, every quest of the village's quest
// list that has become available and whose client lives in the village.
// It holds the talk lock for its whole run and the player (status 0x100)
// when nobody else did.
class CQuestAnnouncementRequest final : public CRequest, public CTalkLock
{
public:
    void Update(float dt) override;
    void PreUpdate(float dt) override;

    // The one-shot form: the quest id's entry marked reported and its talk
    // started; false without the talk manager, game data or entry.
    static bool AnnounceQuest(int32_t questId);

    // The client a quest's row names (its client kind byte: 0 1010, 1 1290,
    // 2 1300, 3 7440), -1 for any other kind.
    static int32_t ClientOf(int32_t questId);

private:
    int32_t m_questIndex = 0;
    int32_t m_ownsPlayer = 0;
};

// Made on the game-resource heap and submitted: false when the heap or the
// queue refused it.
bool SubmitQuestAnnouncementRequest();
