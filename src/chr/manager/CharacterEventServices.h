#pragma once

#include <cstdint>

// What the characters need of the pieces above them: the quest gauge, the
// quest and village event players and the quest field's hit-point gauges.
// The game installs its implementation at start-up; this base answers as a
// scene without them: no gauge, no event players, no gauges shown.
class CCharacterEventServices
{
public:
    virtual ~CCharacterEventServices() = default;

    // A quest gauge whose value is below 1 (false without a gauge).
    virtual bool IsQuestGaugeEmpty() const { return false; }
    virtual void AddQuestGauge(int32_t, int32_t /*characterHandle*/, bool /*floor*/) {}
    virtual void SubtractQuestGauge(int32_t, int32_t /*characterHandle*/) {}
    virtual void AddQuestGaugeMaximum(int32_t) {}
    // The quest fails: the gauge unlocks and drains to 0.
    virtual void ResetQuestGauge() {}

    // The quest event player counts a knocked-out enemy by character id.
    virtual void CountQuestEnemy(int32_t) {}
    // Triggers event eventId of set eventSet (list 0) of the scene's event
    // player (the quest field's while it runs, else the village's).
    virtual void TriggerSceneEvent(int32_t /*eventSet*/, int32_t /*eventId*/, int32_t /*kind*/, int32_t /*key*/) {}
    // The village event player's event group/number: a facility's result
    // event starts (trigger and origin of kind 1).
    virtual void StartVillageEvent(int32_t /*group*/, int32_t /*number*/) {}
    // False while that event still runs; a finished one is marked forced.
    // An event the village does not hold counts as finished.
    virtual bool SettleVillageEvent(int32_t /*group*/, int32_t /*number*/) { return true; }
    virtual void ReleaseVillageEventClock() {}

    // Shows the hit-point gauge over the character; true when one shows.
    virtual bool ShowCharacterGauge(int32_t) { return false; }
};

// The installed services; the base's answers when none is installed.
CCharacterEventServices& GetCharacterEventServices();
// Installs services (null: back to the base). The object must outlive its use.
void SetCharacterEventServices(CCharacterEventServices* services);
