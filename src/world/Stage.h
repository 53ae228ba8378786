#pragma once

#include "world/GameCameraControl.h"
#include "world/MsbEntry.h"

#include <cstdint>

class CMsbMap;

// One stretch of the stage route: from its start x to the route point that
// ends it (none for the last), the part where the next stretch starts (-1
// for the last) and its link (-1: the following entry).
struct StageRouteEntry
{
    static constexpr int16_t kBlocked = 0x1;
    static constexpr int16_t kPassed = 0x2;

    float startX = 0;
    float length = 0;
    MsbPointEntry point;
    int32_t resumePartId = -1;
    int16_t link = -1;
    int16_t flags = 0;
};

// The stretches of a quest map from the arranged route start to its end,
// split at the map's route points (type 18, at most 4). Room for 5 entries
// so that the closing stretch after 4 route points has its section too.
class CStageRoute
{
public:
    static constexpr int32_t kPointRoom = 4;
    static constexpr int32_t kEntryRoom = kPointRoom + 1;

    // False, no entries and length 0, without both a start and an end row
    // or when a route point's resume part is missing.
    bool Build(const CMsbMap* map);
    void Advance();
    int32_t GetCurrentIndex() const { return m_current; }
    int32_t GetEntryCount() const { return m_count; }
    const StageRouteEntry* GetEntry(int32_t index) const
    {
        return index >= 0 && index < m_count ? &m_entries[index] : nullptr;
    }
    int32_t GetCurrentResumePart() const;
    // Null at or past the entry count.
    MsbPointEntry GetPoint(int32_t index) const;
    int32_t FindIndexByPoint(int32_t pointId) const;
    bool SetLink(int32_t pointId, int32_t resumePartId, int32_t nextPointId);
    void MarkPassed(int32_t index);
    void MarkBlocked(int32_t index);
    bool IsPassed(int32_t index) const;
    bool IsBlocked(int32_t index) const;
    // The camera's x along the route: 0 without entries, the total length
    // once past the last entry; clamped into the int range.
    int32_t GetProgress(float cameraX) const;
    int32_t GetTotalLength() const;
    float GetTotalLengthF() const { return m_total; }

private:
    int32_t Following(int32_t index) const;

    int32_t m_current = 0;
    StageRouteEntry m_entries[kEntryRoom];
    int32_t m_count = 0;
    float m_total = 0;
};

// A requirement of the quest: an item, item kind, character or character
// kind id and the count wanted.
struct StageRequirement
{
    int16_t id = 0;
    int16_t count = 0;
};

// The quest's side-scrolling stage: its requirements and the counts
// achieved, the walls of the walkable range, the route, the pick of one
// arranged collection spot and the camera control. One at a time, made by
// the quest field scene.
class CStage
{
public:
    static constexpr int32_t kStateMade = 0;
    static constexpr int32_t kStateRunning = 1;
    static constexpr int32_t kStateFinished = 2;
    static constexpr int32_t kListCount = 4;
    static constexpr int32_t kWallRoom = 4;
    static constexpr int32_t kArrangementTable = 33;
    static constexpr int32_t kProgressValue = 4;
    static constexpr int32_t kLengthValue = 5;
    static constexpr int32_t kFirstIdValue = 9;
    static constexpr int32_t kCountValue = 13;
    static constexpr int32_t kRequiredValue = 14;

    enum List : int32_t { kItems, kItemKinds, kDefeats, kDefeatKinds };

    // g_stage on the game-resource heap (null when it has no room). Nothing
    // when one exists.
    static void Create();
    static void Destroy();
    static CStage* Get();

    CStage();
    CStage(const CStage&) = delete;
    CStage& operator=(const CStage&) = delete;

    void Reset();
    void Update(float dt);
    // The first requirement of each list holds; later ones are dropped.
    void SetRequirement(List list, const StageRequirement& requirement);
    void SetItemRequirement(const StageRequirement& r) { SetRequirement(kItems, r); }
    void SetItemKindRequirement(const StageRequirement& r) { SetRequirement(kItemKinds, r); }
    void SetDefeatRequirement(const StageRequirement& r) { SetRequirement(kDefeats, r); }
    void SetDefeatKindRequirement(const StageRequirement& r) { SetRequirement(kDefeatKinds, r); }
    bool HasRequirement(List list) const { return m_hasRequirement[list] != 0; }
    const StageRequirement& GetRequirement(List list) const { return m_requirements[list]; }
    // State 0 becomes 1; other states stay.
    void Start();
    void Finish();
    void OnMemberFinished(int32_t member, const uint8_t counts[kListCount]);
    bool IsCleared() const;
    bool IsLost() const;
    bool AreRequirementsMet() const;
    void CountProgress(uint8_t out[kListCount]) const;
    void OnItemCountChanged(int32_t item);
    void SetMemberItemCount(int32_t member, int32_t item, int32_t count);
    void ShowItemCount() const;
    void ShowDefeatCount() const;
    uint8_t GetAchieved(List list) const { return m_achieved[list]; }

    // The walls, from the arrangement table and the map's parts (kept for
    // the route and the camera control).
    void LoadLimits(const CMsbMap* map);
    float GetLeftLimit(const Vector4& position) const;
    float GetRightLimit(const Vector4& position) const;
    int32_t GetLeftWallCount() const { return m_leftCount; }
    int32_t GetRightWallCount() const { return m_rightCount; }

    // The collection spot of an arranged map object id, -1 when the object
    // or its spot is missing. Test seam: null restores the object manager's
    // lookup, which the game uses.
    using SpotLookup = int32_t (*)(int32_t objectId);
    static void SetSpotLookup(SpotLookup lookup);

    void PickArrangedSpot(int32_t questId, int32_t roll, int32_t random);
    void ActivateArrangedSpot(uint16_t objectId);
    int32_t GetPickedCount() const { return m_pickedCount; }
    int32_t GetPickedObjectId() const { return m_pickedObjectId; }

    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    CGameCameraControl& GetCameraControl() { return m_cameraControl; }
    const CGameCameraControl& GetCameraControl() const { return m_cameraControl; }
    CStageRoute& GetRoute() { return m_route; }
    const CStageRoute& GetRoute() const { return m_route; }
    const CMsbMap* GetMap() const { return m_map; }

private:
    bool IsFinishedByAll() const;
    // Adds with saturation: a met count must not wrap back below its need.
    void AddCounts(const uint8_t counts[kListCount]);

    int32_t m_state = kStateMade;
    StageRequirement m_requirements[kListCount];
    uint8_t m_hasRequirement[kListCount] = {};
    uint8_t m_achieved[kListCount] = {};
    uint8_t m_reported[4] = {};
    CGameCameraControl m_cameraControl;
    CStageRoute m_route;
    MsbPartEntry m_leftWalls[kWallRoom];
    int32_t m_leftCount = 0;
    MsbPartEntry m_rightWalls[kWallRoom];
    int32_t m_rightCount = 0;
    int32_t m_pickedCount = 0;
    int32_t m_pickedObjectId = -1;
    uint8_t m_memberItemCounts[4][4] = {};
    const CMsbMap* m_map = nullptr;
};
