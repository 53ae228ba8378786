#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CFishSchool;
class CMsbMap;

// The shared record of fishing while a fishing map is loaded: the spot the
// player chose and where to stand there, the bite state of the attempt, the
// fish schools of the map (one per fishing spot, in spot order) and the one
// being fished. One instance behind g_fishingState, made and destroyed by
// the fishing mode.
class CFishingState
{
public:
    static constexpr int32_t kMaxSchools = 5;
    static constexpr int32_t kFishingPointType = 16;
    static constexpr int32_t kFishPartType = 1;
    static constexpr uint32_t kFishByteOffset = 4;
    static constexpr int32_t kMaxFishParts301 = 25;
    static constexpr int32_t kMaxFishParts610 = 50;

    // Bite states.
    static constexpr int32_t kBiteNone = 0;
    static constexpr int32_t kBiteComing = 1;
    static constexpr int32_t kBiteHooked = 2;
    static constexpr int32_t kBiteLetGo = 3;

    // The instance on the game-resource heap (the existing one when there is
    // one); nothing when the heap has no room.
    static void Create();
    static void Destroy();

    CFishingState() = default;
    ~CFishingState();
    CFishingState(const CFishingState&) = delete;
    CFishingState& operator=(const CFishingState&) = delete;

    // The interaction's choice: spot, stand position and rotation (radians
    // about X, Y and Z).
    void SetSpot(int32_t spot, const float position[3], const float rotation[3]);
    // One school per spot whose point the spot table names at the fishing
    // facility's level (map 301), or one school at the first point (map 610),
    // filled from the map's fish parts. The object manager's map when none
    // is given.
    void BuildSchools();
    void BuildSchools(const CMsbMap* map);
    void DestroySchools();
    // Appends a school the state then owns (deletes with its own); false,
    // and the school left to the caller, when the list is full.
    bool AdoptSchool(CFishSchool* school);
    void UpdateSchools(float dt);
    // The school of that spot number sends its fish for the bait (bite state
    // 1). A spot without a school leaves everything as it is, so a strike
    // is then too early.
    void StartBite(int32_t spot, const Vector4& bait);
    void OnFishBite();
    void OnFishLetGo();
    // Lands the chosen fish of the school being fished (giving its item when
    // giveItem): 1 when landed (and stored when given), 0 otherwise. Bite
    // state 0; the special fish whose time is over leave every school.
    int32_t LandCatch(bool giveItem);
    void CancelBite();
    // 0 when no school is being fished.
    int32_t GetHookedRowId() const;
    int32_t GetHookedItemId() const;
    int32_t GetCatchMotionId() const { return m_catchMotion; }

    int32_t GetSpotIndex() const { return m_spotIndex; }
    int32_t GetBiteState() const { return m_biteState; }
    int32_t GetSchoolIndex() const { return m_schoolIndex; }
    int32_t GetMapId() const { return m_mapId; }
    void SetMapId(int32_t mapId) { m_mapId = mapId; }
    const float* GetStandPosition() const { return m_standPosition; }
    const float* GetStandRotation() const { return m_standRotation; }
    int32_t GetSchoolCount() const { return m_schoolCount; }
    CFishSchool* GetSchool(int32_t index) const;
    // The school of spot number spot; null when none.
    CFishSchool* FindSchoolBySpot(int32_t spot, int32_t* index = nullptr) const;

    // The spot id that fishing point of spot (0..4) must carry at facility
    // level (0..5; another level reads as 0).
    static int32_t SpotId(int32_t level, int32_t spot);

private:
    CFishSchool* m_schools[kMaxSchools] = {};
    int32_t m_schoolCount = 0;
    float m_standPosition[3] = {};
    float m_standRotation[3] = {};
    int32_t m_spotIndex = -1;
    int32_t m_biteState = kBiteNone;
    int32_t m_schoolIndex = -1;
    int32_t m_mapId = -1;
    int32_t m_catchMotion = -1;
};

// Null while no fishing map is loaded.
extern CFishingState* g_fishingState;
