#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CActor;
class CRaceAiStateData;

// One course zone as the brain reads it: its centre, its size along x and
// z, how it is to be passed (2 side-dashed past, 3 jumped, else free) and
// the track edge it touches (1 high z, 2 low z, 0 none).
struct RaceAiZone
{
    float x = 0, z = 0, length = 0, width = 0;
    uint8_t passRule = 0;
    uint8_t side = 0;

    float HalfLength() const { return length * 0.5f; }
    float HalfWidth() const { return width * 0.5f; }
    float LeadingEdge() const { return x - HalfLength(); }
};

// An item on the course or a course object's hit body.
struct RaceAiTarget
{
    int32_t id = -1;
    float x = 0, z = 0;
    float radius = 0;
    int32_t kind = 0;  // items only
    bool active = false;
    bool visible = false;
};

struct RaceAiRival
{
    int32_t handle = -1;
    float x = 0, z = 0;
};

// The race as one brain sees it: its racer, the rivals, the race's phase
// and lines, the track, the zones, the items and the course objects. The
// live world reads the race's singletons; every query answers a harmless
// value when its source is missing.
class CRaceAiWorld
{
public:
    static constexpr int32_t kMaxCandidates = 128;

    virtual ~CRaceAiWorld() = default;

    virtual Vector4 GetRacerPosition() const = 0;
    virtual int32_t GetActionState() const = 0;
    // 0 when the racer holds nothing.
    virtual int32_t GetHeldItem() const = 0;
    // The racer's zone bit (inside a kind-0 zone).
    virtual bool IsStatusBit0Set() const = 0;
    // The one-frame signal of the racer's action script.
    virtual bool IsSignalSet() const = 0;
    virtual int32_t GetRacersAhead() const = 0;
    virtual int32_t GetRaceEffect() const = 0;
    // On the racer and on its mount.
    virtual void SetStartBoost(bool on) = 0;

    // The player racers of slots 0-3 but this one, in slot order.
    virtual int32_t CollectRivals(RaceAiRival out[4]) const = 0;
    virtual bool FindRival(int32_t handle, RaceAiRival* out) const = 0;

    virtual bool IsRacingPhase() const = 0;
    virtual float GetRaceTime() const = 0;
    virtual float GetStartLineZ() const = 0;
    virtual float GetGoalLineX() const = 0;
    virtual bool HasStageView() const = 0;
    // The look-ahead along x and the track's half width (2.0).
    virtual float GetReach() const = 0;
    virtual float GetLaneCentreZ() const = 0;

    // Zones of kind 0-3 in their list order.
    virtual int32_t GetZoneCount(int32_t kind) const = 0;
    virtual bool GetZone(int32_t kind, int32_t index, RaceAiZone* out) const = 0;

    // Active, visible items and object bodies, at most capacity.
    virtual int32_t CollectItems(RaceAiTarget* out, int32_t capacity) const = 0;
    virtual bool FindItem(int32_t id, RaceAiTarget* out) const = 0;
    virtual int32_t CollectObjects(RaceAiTarget* out, int32_t capacity) const = 0;
    virtual bool FindObject(int32_t id, RaceAiTarget* out) const = 0;

    // The racer can use its held item now (it holds one and runs).
    bool CanUseHeldItem() const;
};

// The world over a racer character and the race's singletons; null when
// the heap has no room.
CRaceAiWorld* CreateRaceAiWorld(CActor* racer);

// The five handlers of one brain state; a missing one does nothing (a
// state without a check is never chosen).
struct RaceAiStateRow
{
    using Enter = void (*)(int32_t state, uint32_t& input, CRaceAiStateData& data, const CRaceAiWorld& world);
    using Update = void (*)(int32_t state, uint32_t& input, CRaceAiStateData& data, const CRaceAiWorld& world,
                            float dt);
    using Leave = Enter;
    using Check = bool (*)(int32_t state, uint32_t& input, CRaceAiStateData& data, const CRaceAiWorld& world);
    using Score = float (*)(int32_t state, uint32_t& input, CRaceAiStateData& data, const CRaceAiWorld& world,
                            int32_t* target);

    Enter enter = nullptr;
    Update update = nullptr;
    Leave leave = nullptr;
    Check check = nullptr;
    Score score = nullptr;
};

// Row 0 is empty; 1 cruise, 2 zone kind 2, 3 zone kind 1, 4 zone kind 3,
// 5 good item, 6 other item, 7 zone kind 0, 8 final sprint, 9 bump rival,
// 10 swerve, 11 use item, 12 start, 13 course object.
extern const RaceAiStateRow RaceAiStateTable[14];

// Zone decision of the zone states' enter: 0/1 detour at low/high z, 2/3
// side dash toward low/high z, 4 jump.
int32_t RaceAiZoneDecision(const CRaceAiStateData& data, const CRaceAiWorld& world, const RaceAiZone& zone);
