#pragma once

#include "world/MsbEntry.h"

#include <cstdint>

class CCharacterStatus;
struct Matrix44;

// What race entry n gives its racer: its costume kind and its pig and rider.
struct RacerEntryIds
{
    int32_t challenge = 0;
    int16_t catId = 0;
    int16_t riderId = 0;
};

// What the racers' record and the action code shared by every character
// need of the pig race above this library: the race progress (its entries,
// clock, phase and section limits), the course's bonus regions, the race
// HUD's mirror of each player's counter, item and pop-ups, the touch
// message and the steering of the riders' shots. The race installs its implementation at start-up; this base
// answers as a game without the race: no race under way, no regions, no
// mirror, nothing sent.
class CRacerServices
{
public:
    virtual ~CRacerServices() = default;

    // Whether a race progress exists; its figures below are asked only then.
    virtual bool HasRace() const { return false; }
    // Entry n of the race; false without a race or that entry.
    virtual bool GetEntry(int32_t, RacerEntryIds*) const { return false; }
    virtual float GetRaceTime() const { return 0.0f; }
    virtual bool IsBeforeRace() const { return false; }
    virtual bool IsRacing() const { return false; }
    virtual float GetGoalApproachX() const { return 0.0f; }
    virtual float GetStartRunX() const { return 0.0f; }

    // The course's regions that give the course bonus (none without a
    // course); an empty entry outside 0..count - 1.
    virtual int32_t GetCourseRegionCount() const { return 0; }
    virtual MsbPointEntry GetCourseRegion(int32_t) const { return {}; }

    // Whether the HUD's mirror exists, and its writes (nothing without it).
    virtual bool HasItemEvents() const { return false; }
    virtual void SetItem(uint16_t, int8_t, int8_t) const {}
    virtual void SetCounter(uint16_t, int16_t) const {}
    virtual void PushGain(uint16_t, int16_t) const {}

    // A remote racer's strike touched a pig of this console.
    virtual void SendTouch(int32_t) const {}

    // A rider's shot (not bullet 9020) about to leave from place, which
    // holds the rider's own rotation: steered by the rider's held race item,
    // the bullet id to fire, or -1 for none (a remote racer's shot, or no
    // race).
    virtual int32_t SteerRiderShot(CCharacterStatus&, int32_t, uint8_t, Matrix44*) const { return -1; }
};

// The installed services; the base's answers when none is installed.
const CRacerServices& GetRacerServices();
// Installs services (null: back to the base). The object must outlive its use.
void SetRacerServices(const CRacerServices* services);
