#pragma once

#include "app/handle/HandleTable.h"
#include "chr/parts/RaceHitObject.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CMsbMap;

// One hit body of a race set: the race hit object (on a player racer or a
// course object) with the window flag the manager keeps for it.
class CRaceHitBody : public CHandleItem
{
public:
    bool Init(int32_t owner, int32_t kind, const Vector4& position) { return object.Start(owner, kind, position); }
    int32_t GetId() const { return int32_t(GetHandle()); }
    const Vector4& GetPosition() const { return object.GetShape().pointA; }
    float GetRadius() const { return object.GetShape().GetRadius(); }
    bool IsActive() const { return object.IsActive(); }
    int32_t GetKind() const { return object.GetKind(); }

    CRaceHitObject object;
    uint8_t visible = 0;
};

// A shot waiting for its delay: a bullet that drops onto the target racer.
struct RaceShotRequest
{
    int32_t bulletId = 0;
    uint8_t bulletParameter = 0;
    uint8_t shooter = 0;
    uint8_t target = 0;
    float timer = 0.0f;
};

// The hit bodies of the player racers and the marked course objects, and
// the queue of delayed shots.
class CRaceHitBodyManager
{
public:
    static constexpr int32_t kMaxBodies = 128;
    static constexpr int32_t kMaxShots = 8;
    static constexpr uint8_t kHandleKind = 4;
    static constexpr uint16_t kCourseObjectFlag = 0x80;
    static constexpr int32_t kShotBullet = 9012;
    static constexpr float kShotHeight = 6.0f;
    static constexpr uint8_t kShotMessage = 6;

    // Made in the game-resource heap; an existing one is kept.
    static bool Create();
    static void Destroy();

    CRaceHitBodyManager();
    ~CRaceHitBodyManager();

    // The bodies rebuilt for a set on the map, the shots dropped; nothing
    // for a null map.
    void SetUpSet(const CMsbMap* map);
    // The new body's id; -1 when 128 exist or it cannot be made.
    int32_t AddBody(int32_t owner, int32_t kind, const Vector4& position);
    CRaceHitBody* FindBody(int32_t id) const;
    // The active, visible course-object bodies, at most capacity.
    int32_t CollectObjectBodies(CRaceHitBody** out, int32_t capacity) const;
    // False (dropped) when eight shots wait.
    bool QueueShot(const RaceShotRequest& request);
    void Update(float dt);

    // The bullet's matrix for a shot from the shooter's orientation (x, y,
    // z angles) onto the target's place.
    static Matrix44 ShotMatrix(const float orientation[3], const float target[3], float lead);

    int32_t GetBodyCount() const { return m_count; }
    CRaceHitBody* GetBodyAt(int32_t i) const { return i >= 0 && i < m_count ? m_bodies[i] : nullptr; }
    int32_t GetShotCount() const { return m_shotCount; }
    const RaceShotRequest& GetShot(int32_t i) const { return m_shots[i]; }
    float GetShotDelay() const { return m_shotDelay; }
    float GetReach() const { return m_reach; }

private:
    void DeleteBodies();
    void UpdateBodies(float dt);
    void Fire(const RaceShotRequest& request);

    const CMsbMap* m_map = nullptr;
    CRaceHitBody* m_bodies[kMaxBodies] = {};
    int32_t m_count = 0;
    CHandleTable m_handles;
    float m_reach = 3.5f;
    float m_shotDelay = 0.0f;
    RaceShotRequest m_shots[kMaxShots];
    int32_t m_shotCount = 0;
};

// Null outside a race.
extern CRaceHitBodyManager* g_raceHitBodyManager;

// The shot lead of the race progress: how far past the target along x the
// bullet drops (0 without a race).
float RaceShotLead();
