#pragma once

#include "app/handle/HandleTable.h"
#include "foundation/memory/PooledList.h"
#include "graphics/MathTypes.h"
#include "resource/ParamRowView.h"

#include <cstdint>

// BulletParam (table 6) fields.
constexpr int32_t kBulletParamTable = 6;
constexpr uint32_t kBulletDamageBase = 0;
constexpr uint32_t kBulletTrailEffect = 4;
constexpr uint32_t kBulletHitEffect = 8;
constexpr uint32_t kBulletFollowUp = 12;
constexpr uint32_t kBulletLife = 20;
constexpr uint32_t kBulletGravity = 40;
constexpr uint32_t kBulletSpeed = 52;
constexpr uint32_t kBulletAcceleration = 56;
constexpr uint32_t kBulletPiercing = 68;
constexpr uint32_t kBulletEndsOnGround = 70;
constexpr uint32_t kBulletFollowUpAtEnd = 71;
constexpr uint32_t kBulletLaunchSound = 72;
constexpr uint32_t kBulletFlightSound = 76;
constexpr uint32_t kBulletPitch = 80;
constexpr uint32_t kBulletHitLimit = 88;
constexpr uint32_t kBulletHitSound = 92;

class CBulletManager;

// A thrown or fired object: it flies with its speed, acceleration and
// gravity for its life, carries a hit area, and on a hit or at its end may
// spawn an effect and a follow-up bullet.
class CBullet : public CHandleItem
{
public:
    static constexpr int32_t kNoSound = 0xFFFFFF;

    CBullet() = default;
    ~CBullet() override = default;
    CBullet(const CBullet&) = delete;
    CBullet& operator=(const CBullet&) = delete;

    bool Start(int32_t kind, int32_t damageOffset, const Vector4& position, const Vector4& orientation, int32_t shooter,
               int8_t reaction);
    // At the end of its life the bullet releases itself.
    void Update(float dt);
    void OnHit();
    void Stop();

    int32_t GetOwnHandle() const { return static_cast<int32_t>(GetHandle()); }

    Vector4 position{0, 0, 0, 1};
    Vector4 orientation{0, 0, 0, 1};
    Vector4 velocity{0, 0, 0, 1};
    Vector4 acceleration{0, 0, 0, 1};
    int32_t kind = -1;
    float life = 0.0f;
    int32_t hits = 0;
    int8_t reaction = -1;
    uint8_t followUpAtEnd = 0;
    uint32_t trail = 0;
    int32_t hitArea = -1;
    int32_t flightSound = kNoSound;
    int32_t shooter = -1;
    int32_t damageOffset = 0;

private:
    // The follow-up bullet and the hit effect where the bullet is.
    static void SpawnFollowUp(const CParamRowView& row, int32_t damageOffset, const Vector4& position,
                              const Vector4& orientation, int32_t shooter, int8_t reaction);
    CParamRowView Row() const;
};

// The field's 128 bullets. The quest field and the pig race make and init it
// when they start, clear and destroy it when they end; null elsewhere.
class CBulletManager
{
public:
    static constexpr int32_t kBulletCount = 128;

    CBulletManager();
    ~CBulletManager();
    CBulletManager(const CBulletManager&) = delete;
    CBulletManager& operator=(const CBulletManager&) = delete;

    // Made in the game-resource heap; false when the heap has no room. An
    // existing manager is kept.
    static bool Create();
    static void Destroy();

    // Every bullet onto the free list, in index order, and the handle table.
    void Init();
    // Every live bullet released, then the free list emptied.
    void Clear();
    // -1 when every bullet flies, or the kind or its damage row is missing.
    int32_t Spawn(int32_t kind, int32_t damageOffset, const Vector4& position, const Vector4& orientation,
                  int32_t shooter, int8_t reaction);
    void Release(int32_t handle);
    void ReleaseAll();
    // The bullets live when the pass begins, in handle-table order; a
    // follow-up spawned during it flies from the next update.
    void Update(float dt);

    CBullet* Find(int32_t handle) const;
    // A live bullet and its shooter (shooter may be null).
    bool FindShooter(int32_t handle, int32_t* shooter) const;
    void OnHit(int32_t handle);

    int32_t GetFreeCount() const { return int32_t(m_free.GetSize()); }
    int32_t GetLiveCount() const;
    // The bullet of slot index (tests look at the free list's order).
    CBullet* GetSlot(int32_t index) { return index >= 0 && index < kBulletCount ? &Bullets()[index] : nullptr; }
    CBullet* PeekFree() { return m_free.Front(); }

private:
    CBullet* Bullets() { return reinterpret_cast<CBullet*>(m_storage); }

    CHandleTable m_handles;
    CPooledList<CBullet, kBulletCount> m_free;
    alignas(CBullet) uint8_t m_storage[sizeof(CBullet) * kBulletCount];
};

CBulletManager* GetBulletManager();
bool CreateBulletManager();
void DestroyBulletManager();

// Fires a bullet from a matrix's translation and rotation; -1 without a
// manager or as Spawn.
int32_t FireBullet(CBulletManager* manager, int32_t kind, int32_t damageOffset, const Matrix44& matrix, int32_t shooter,
                   int8_t reaction);
