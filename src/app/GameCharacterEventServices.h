#pragma once

#include "chr/manager/CharacterEventServices.h"

// The characters' view of the running game's quest gauge, event players and
// hit-point gauges: each answers through its global, as absent while that
// global is null. Installed at start-up.
class CGameCharacterEventServices final : public CCharacterEventServices
{
public:
    bool IsQuestGaugeEmpty() const override;
    void AddQuestGauge(int32_t delta, int32_t characterHandle, bool floor) override;
    void SubtractQuestGauge(int32_t amount, int32_t characterHandle) override;
    void AddQuestGaugeMaximum(int32_t amount) override;
    void ResetQuestGauge() override;
    void CountQuestEnemy(int32_t characterId) override;
    void TriggerSceneEvent(int32_t eventSet, int32_t eventId, int32_t kind, int32_t key) override;
    void StartVillageEvent(int32_t group, int32_t number) override;
    bool SettleVillageEvent(int32_t group, int32_t number) override;
    void ReleaseVillageEventClock() override;
    bool ShowCharacterGauge(int32_t handle) override;
};

// The game's instance (static storage).
CGameCharacterEventServices& GetGameCharacterEventServices();
