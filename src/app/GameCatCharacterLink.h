#pragma once

#include "gamedata/cats/CatCharacterLink.h"

// The cats' characters as the running game has them: found through the
// character manager by cat id, their AI through the AI manager.
class CGameCatCharacterLink final : public CCatCharacterLink
{
public:
    bool HasCharacter(int32_t catId) const override;
    int32_t GetMoodId(int32_t catId) const override;
    int32_t GetEmotionId(int32_t catId) const override;
    void SetMood(int32_t catId, int32_t mood) override;
    void SetEmotion(int32_t catId, int32_t emotion) override;
    void ResetEmotion(int32_t catId) override;
    void TurnToSharedFacing(int32_t catId) override;
    void SuspendAi(int32_t catId) override;
    void ResumeAi(int32_t catId) override;
    void RestartBehaviour(int32_t catId) override;
};

CGameCatCharacterLink& GetGameCatCharacterLink();
