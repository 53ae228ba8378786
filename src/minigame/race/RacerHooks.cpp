/*
 * Connects the racers to the character library, which reaches the race through an interface. One
 * stateless service object answers from the global race progress, course and item-event objects.
 * When one of these is missing, its queries fall back to false, zero or an empty region, and its
 * item events are dropped. InstallRacers registers the object together with the controller makers,
 * action kinds and mode spawn, and a call with false clears the same slots.
 */
#include "minigame/race/RacerHooks.h"

#include "chr/actor/KindDataHolder.h"
#include "chr/kinds/RacerServices.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "minigame/RaceCourse.h"
#include "minigame/RaceItemEvents.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/RaceSpawn.h"
#include "minigame/race/RacerActionKinds.h"
#include "minigame/race/RacerKinds.h"

namespace {

class CRaceRacerServices final : public CRacerServices
{
public:
    bool HasRace() const override { return g_raceProgress != nullptr; }
    bool GetEntry(int32_t n, RacerEntryIds* out) const override
    {
        // A null entry covers both no race and a number the race has no entry for. In either case
        // out is left as it was, so callers must test the result before reading it.
        const RaceEntry* entry = g_raceProgress != nullptr ? g_raceProgress->GetEntry(n) : nullptr;
        if (entry == nullptr)
            return false;
        out->challenge = entry->challenge;
        out->catId = entry->catId;
        out->riderId = entry->riderId;
        return true;
    }
    float GetRaceTime() const override { return g_raceProgress != nullptr ? g_raceProgress->GetRaceTime() : 0.0f; }
    bool IsBeforeRace() const override { return g_raceProgress != nullptr && g_raceProgress->IsBeforeRace(); }
    bool IsRacing() const override { return g_raceProgress != nullptr && g_raceProgress->IsRacing(); }
    float GetGoalApproachX() const override
    {
        return g_raceProgress != nullptr ? g_raceProgress->GetGoalApproachX() : 0.0f;
    }
    float GetStartRunX() const override { return g_raceProgress != nullptr ? g_raceProgress->GetStartRunX() : 0.0f; }

    int32_t GetCourseRegionCount() const override
    {
        // With no course the count is 0, so a loop over the regions never asks for one.
        return g_raceCourse != nullptr ? g_raceCourse->GetRegionCount() : 0;
    }
    MsbPointEntry GetCourseRegion(int32_t i) const override
    {
        return g_raceCourse != nullptr ? g_raceCourse->GetRegion(i) : MsbPointEntry{};
    }

    bool HasItemEvents() const override { return g_raceItemEvents != nullptr; }
    void SetItem(uint16_t player, int8_t type, int8_t uses) const override
    {
        if (g_raceItemEvents != nullptr)
            g_raceItemEvents->SetItem(player, type, uses);
    }
    void SetCounter(uint16_t player, int16_t value) const override
    {
        if (g_raceItemEvents != nullptr)
            g_raceItemEvents->SetCounter(player, value);
    }
    void PushGain(uint16_t player, int16_t change) const override
    {
        if (g_raceItemEvents != nullptr)
            g_raceItemEvents->PushGain(player, change);
    }

    void SendTouch(int32_t player) const override { RaceSendTouch(player); }

    int32_t SteerRiderShot(CCharacterStatus& rider, int32_t bulletId, uint8_t reaction, Matrix44* place) const override
    {
        return racerkinds::SteerRiderShot(rider, bulletId, reaction, place);
    }
};

// Holds no data and lives as long as the program, so the pointer InstallRacers hands out does not
// dangle.
const CRaceRacerServices s_services;

template <typename Controller>
CCharacterController* MakeController(CHeap* heap)
{
    // Returning the base type gives the three instances one function type, so they fit the same
    // maker slot. The controller is allocated in the caller's heap.
    return NewInHeap<Controller>(heap);
}

}  // namespace

const CRacerServices& GetRaceRacerServices() { return s_services; }

void InstallRacers(bool on)
{
    SetRacerServices(on ? &s_services : nullptr);
    CKindDataHolder::SetControllerMaker(kKindRacer, on ? &MakeController<CRacerController> : nullptr);
    CKindDataHolder::SetControllerMaker(kKindRaceAiRacer, on ? &MakeController<CRaceAiRacerController> : nullptr);
    CKindDataHolder::SetControllerMaker(kKindRaceRemoteRacer,
                                        on ? &MakeController<CRaceRemoteRacerController> : nullptr);
    racerkinds::InstallActionKinds(on);
    CCharacterManager::SetModeSpawn(kSceneModePigRace, on ? &SpawnPigRace : nullptr);
}
