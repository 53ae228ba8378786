/*
 * Bullets live in fixed slots that move between a free list and a handle table: spawning pops a
 * slot, gives it a handle and starts it from its param row, and releasing stops it, drops the
 * handle and returns the slot. The update pass moves each live bullet together with its trail
 * effect and hit area, while hits come in by handle and may spawn a follow-up or end the bullet.
 * The manager has to be created and then initialised before the first spawn, because Init is what
 * puts the slots on the free list.
 */
#include "chr/combat/BulletManager.h"

#include "world/HitAreaManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "platform/host/CallTrace.h"
#include "resource/ParamRowHelpers.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxMath.h"
#include "sound/SePlayer.h"
#include "village/VillageRules.h"

#include <cmath>
#include <new>

namespace {

constexpr int32_t kVolume = 127;
constexpr float kPi = 3.14159265f;
constexpr float kFlatPitch = 0.00001f;

CBulletManager* s_bulletManager = nullptr;

void BulletPosition(const CHandleItem* item, float* out)
{
    const Vector4& p = static_cast<const CBullet*>(item)->position;
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

Matrix44 PlacedAt(const Vector4& position)
{
    Matrix44 m;
    m(3, 0) = position.x;
    m(3, 1) = position.y;
    m(3, 2) = position.z;
    return m;
}

// A negative effect id in a row means no effect, so callers pass the row value unchecked.
void SpawnEffect(int32_t effect, const Vector4& position)
{
    if (CSfxManager* sfx = GetSfxManager(); sfx != nullptr && effect >= 0)
        sfx->SpawnAtMatrix(effect, PlacedAt(position));
}

void PlayAt(int32_t sound, const Vector4& position)
{
    if (sound >= 0)
        PlaySe3d(sound, kVolume, position, GetSceneSeRange());
}

}  // namespace

// --- CBullet ----------------------------------------------------------------

CParamRowView CBullet::Row() const
{
    // An unset kind of -1 gives an empty view, which Start treats like a missing row.
    return kind >= 0 ? LookUpParamRow(kBulletParamTable, uint32_t(kind)) : CParamRowView{};
}

// Needs the bullet to be in the handle table already, because the hit area is owned by the
// bullet's own handle. Both early returns come before any effect, hit area or sound is made.
bool CBullet::Start(int32_t newKind, int32_t offset, const Vector4& at, const Vector4& turn, int32_t by,
                    int8_t reactionIndex)
{
    // The kind is stored first because Row() reads it.
    kind = newKind;
    position = Vector4{at.x, at.y, at.z, 1.0f};
    shooter = by;
    damageOffset = offset;
    const CParamRowView row = Row();
    if (!row)
        return false;
    // The sum is made in 64 bits and range-checked before the cast, so a base of 100 with an
    // offset of -101 gives -1 and no row, instead of wrapping to row 4294967295.
    const int64_t damageRow = int64_t(row.S32(kBulletDamageBase)) + offset;
    const CParamRowView damage = damageRow >= 0 && damageRow <= 0xFFFFFFFFll
                                     ? LookUpParamRow(kDamageParamTable, uint32_t(damageRow))
                                     : CParamRowView{};
    if (!damage)
        return false;
    const float pitch = row.F32(kBulletPitch);
    // The row's pitch is in degrees and turns the bullet about its own axis 0, on top of the
    // firing rotation; a pitch of practically zero keeps that rotation unchanged.
    orientation = std::fabs(pitch) <= kFlatPitch ? turn : SfxQuatMultiply(turn, SfxQuatAxis(0, pitch * kPi / 180.0f));
    // Local +Z is the flight direction; speed and acceleration both act along it, so a change of
    // pitch changes both.
    const Vector4 direction = SfxRotate(orientation, Vector4{0, 0, 1, 0});
    life = row.F32(kBulletLife);
    const float accel = row.F32(kBulletAcceleration);
    const float speed = row.F32(kBulletSpeed);
    acceleration = Vector4{direction.x * accel, direction.y * accel, direction.z * accel, 1.0f};
    velocity = Vector4{direction.x * speed, direction.y * speed, direction.z * speed, 1.0f};
    hits = 0;
    reaction = reactionIndex;
    followUpAtEnd = row.U8(kBulletFollowUpAtEnd) != 0 ? 1 : 0;
    trail = 0;
    if (CSfxManager* sfx = GetSfxManager(); sfx != nullptr && row.S32(kBulletTrailEffect) >= 0) {
        Matrix44 place = SfxMatrixOfRotation(orientation);
        place(3, 0) = position.x;
        place(3, 1) = position.y;
        place(3, 2) = position.z;
        trail = sfx->SpawnAtMatrixFlagged(row.S32(kBulletTrailEffect), place);
    }
    CHitAreaDesc desc;
    desc.position = position;
    desc.ownerHandle = GetOwnHandle();
    desc.rowId = int32_t(damageRow);
    desc.hitKind = kHitAreaBullet;
    desc.anonymous = 1;
    desc.targetFlags = uint8_t(HitTargetFlagsForRow(damage) | (row.U8(kBulletEndsOnGround) != 0 ? 0x20 : 0));
    // Only the low byte is kept, as a signed value: a row limit of -1 becomes 255 and then -1
    // again, so "no limit" survives the narrowing.
    desc.maxVictims = int8_t(row.S32(kBulletHitLimit) & 0xFF);
    desc.ownerReaction = reaction;
    hitArea = CHitAreaManager::Create(kDamageParamTable, desc);
    flightSound = kNoSound;
    // The returned sound is kept so that Stop can end it; the launch sound below is not tracked
    // and plays out by itself.
    if (row.S32(kBulletFlightSound) >= 0)
        flightSound = PlaySe(row.S32(kBulletFlightSound), kVolume);
    PlayAt(row.S32(kBulletLaunchSound), position);
    return true;
}

// Position moves with the old velocity before acceleration and gravity change it. With no velocity
// or acceleration, gravity 10 and steps of 0.1, the first update leaves the height alone and sets
// velocity.y to -1, and the second drops the bullet by 0.1.
void CBullet::Update(float dt)
{
    const CParamRowView row = Row();
    position.x += velocity.x * dt;
    position.y += velocity.y * dt;
    position.z += velocity.z * dt;
    velocity.x += acceleration.x * dt;
    velocity.y += acceleration.y * dt;
    velocity.z += acceleration.z * dt;
    velocity.y -= row.F32(kBulletGravity) * dt;
    if (CSfxManager* sfx = GetSfxManager(); sfx != nullptr && trail != 0) {
        CSfxHandle effect(0, nullptr);
        sfx->BindHandle(&effect, trail);
        // The trail may have ended before the bullet does; if the lock fails, the effect is simply
        // not moved.
        if (effect.Lock()) {
            effect.SetPosition(position.x, position.y, position.z);
            effect.Unlock();
        }
    }
    if (CHitArea* area = CHitAreaManager::Find(hitArea))
        area->MoveTo(PlacedAt(position));
    life -= dt;
    // The bullet ends only when its life falls below zero, so one that reaches exactly 0 gets
    // another update, and one started with life 0 still moves once.
    if (life >= 0.0f)
        return;
    // The values are taken before the release, which may free this bullet
    // for the follow-up.
    const bool again = followUpAtEnd != 0;
    const Vector4 at = position, turn = orientation;
    const int32_t by = shooter, offset = damageOffset;
    const int8_t index = reaction;
    // Releasing comes before the follow-up, so its slot is already back on the free list and the
    // spawn finds one even if all 128 bullets were flying.
    if (CBulletManager* manager = GetBulletManager())
        manager->Release(GetOwnHandle());
    if (again)
        SpawnFollowUp(row, offset, at, turn, by, index);
}

// Static, with every value passed in, because by now the bullet's slot is released and the spawn
// may start a new bullet in it.
void CBullet::SpawnFollowUp(const CParamRowView& row, int32_t offset, const Vector4& at, const Vector4& turn,
                            int32_t by, int8_t index)
{
    if (CBulletManager* manager = GetBulletManager(); manager != nullptr && row.S32(kBulletFollowUp) >= 0)
        manager->Spawn(row.S32(kBulletFollowUp), offset, at, turn, by, index);
    SpawnEffect(row.S32(kBulletHitEffect), at);
}

// Every hit brings the follow-up, effect and sound, not just the last one. The follow-up is
// spawned while this bullet still holds its slot, so with all 128 in use none appears.
void CBullet::OnHit()
{
    const CParamRowView row = Row();
    const Vector4 at = position, turn = orientation;
    const int32_t by = shooter, offset = damageOffset;
    const int8_t index = reaction;
    ++hits;
    const int32_t limit = row.S32(kBulletHitLimit);
    // A piercing bullet or a negative limit never ends by hits. Otherwise a limit of 3 ends it on
    // the third hit, and limits of 0 and 1 both end it on the first.
    const bool done = row.U8(kBulletPiercing) == 0 && limit >= 0 && hits >= limit;
    if (CBulletManager* manager = GetBulletManager(); manager != nullptr && row.S32(kBulletFollowUp) >= 0)
        manager->Spawn(row.S32(kBulletFollowUp), offset, at, turn, by, index);
    SpawnEffect(row.S32(kBulletHitEffect), at);
    if (row.S16(kBulletHitSound) >= 0)
        PlayAt(row.S16(kBulletHitSound), at);
    if (done) {
        if (CBulletManager* manager = GetBulletManager())
            manager->Release(GetOwnHandle());
    }
}

// Each id is reset to its "none" value once ended, so a slot on the free list refers to nothing
// and Stop can also follow a Start that failed early.
void CBullet::Stop()
{
    if (CSfxManager* sfx = GetSfxManager(); sfx != nullptr && trail != 0)
        sfx->Stop(trail);
    trail = 0;
    if (flightSound != kNoSound && IsSePlaying(flightSound))
        StopSe(flightSound, 1);
    flightSound = kNoSound;
    CHitAreaManager::Release(hitArea);
    hitArea = -1;
}

// --- CBulletManager ---------------------------------------------------------

CBulletManager::CBulletManager()
{
    // The storage is raw bytes, so the bullets are built in place here and the destructor has to
    // end each one by hand.
    for (int32_t i = 0; i < kBulletCount; ++i)
        new (&Bullets()[i]) CBullet();
}

CBulletManager::~CBulletManager()
{
    m_free.Clear();
    for (int32_t i = 0; i < kBulletCount; ++i)
        Bullets()[i].~CBullet();
}

bool CBulletManager::Create()
{
    plat::TraceCall("CBulletManager::Create");
    if (s_bulletManager == nullptr)
        s_bulletManager = NewInHeap<CBulletManager>(kHeapGameResource);
    // Registration runs even when the manager already existed. The registry gets a pointer into
    // the manager, which is why Destroy unregisters before it deletes.
    if (s_bulletManager != nullptr)
        RegisterHandleOwner(kHandleKindBullet, &s_bulletManager->m_handles, BulletPosition);
    return s_bulletManager != nullptr;
}

void CBulletManager::Destroy()
{
    if (s_bulletManager == nullptr)
        return;
    plat::TraceCall("CBulletManager::Destroy");
    UnregisterHandleOwner(kHandleKindBullet);
    DeleteInHeap(s_bulletManager);
    s_bulletManager = nullptr;
}

void CBulletManager::Init()
{
    plat::TraceCall("CBulletManager::Init");
    m_free.Clear();
    for (int32_t i = 0; i < kBulletCount; ++i)
        m_free.PushBack(&Bullets()[i]);
    m_handles.Create(kBulletCount, GetHeap(kHeapGameResource), kHandleKindBullet);
}

void CBulletManager::Clear()
{
    plat::TraceCall("CBulletManager::Clear");
    ReleaseAll();
    // Releasing pushes slots back onto the free list, so the list is emptied afterwards; from then
    // on Spawn returns -1 until Init runs again.
    m_free.Clear();
}

int32_t CBulletManager::Spawn(int32_t kind, int32_t damageOffset, const Vector4& position, const Vector4& orientation,
                              int32_t shooter, int8_t reaction)
{
    CBullet* bullet = m_free.PopFront();
    if (bullet == nullptr)
        return -1;
    const EntityHandle handle = m_handles.Add(bullet);
    if (handle == kNoHandle || !bullet->Start(kind, damageOffset, position, orientation, shooter, reaction)) {
        // A failed start is undone in the same order as Release: stop, remove the handle, return
        // the slot. Without a handle there is nothing to stop or remove.
        if (handle != kNoHandle) {
            bullet->Stop();
            m_handles.Remove(bullet);
        }
        m_free.PushBack(bullet);
        return -1;
    }
    return int32_t(handle);
}

CBullet* CBulletManager::Find(int32_t handle) const
{
    return handle == -1 ? nullptr : m_handles.LookupAs<CBullet>(EntityHandle(handle));
}

bool CBulletManager::FindShooter(int32_t handle, int32_t* shooter) const
{
    const CBullet* bullet = Find(handle);
    if (bullet == nullptr)
        return false;
    if (shooter != nullptr)
        *shooter = bullet->shooter;
    return true;
}

void CBulletManager::OnHit(int32_t handle)
{
    if (CBullet* bullet = Find(handle))
        bullet->OnHit();
}

void CBulletManager::Release(int32_t handle)
{
    CBullet* bullet = Find(handle);
    // A handle that no longer resolves stops here, so releasing twice cannot put one slot on the
    // free list twice.
    if (bullet == nullptr)
        return;
    bullet->Stop();
    m_handles.Remove(bullet);
    // Slots go to the back and Spawn takes from the front, so the slot that has been free longest
    // is reused first.
    m_free.PushBack(bullet);
}

void CBulletManager::ReleaseAll()
{
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i) {
        const EntityHandle handle = m_handles.GetSlotHandle(i);
        if (m_handles.Lookup(handle) != nullptr)
            Release(int32_t(handle));
    }
}

int32_t CBulletManager::GetLiveCount() const
{
    int32_t live = 0;
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i)
        live += m_handles.Lookup(m_handles.GetSlotHandle(i)) != nullptr ? 1 : 0;
    return live;
}

void CBulletManager::Update(float dt)
{
    // Updating can release bullets and spawn others, so the handles are gathered first and each is
    // looked up again before use. A bullet that has gone meanwhile is skipped.
    EntityHandle live[kBulletCount];
    uint32_t count = 0;
    for (uint32_t i = 0; i < m_handles.GetCount() && count < uint32_t(kBulletCount); ++i) {
        const EntityHandle handle = m_handles.GetSlotHandle(i);
        if (m_handles.Lookup(handle) != nullptr)
            live[count++] = handle;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (CBullet* bullet = Find(int32_t(live[i])))
            bullet->Update(dt);
    }
}

CBulletManager* GetBulletManager() { return s_bulletManager; }

bool CreateBulletManager() { return CBulletManager::Create(); }

void DestroyBulletManager() { CBulletManager::Destroy(); }

int32_t FireBullet(CBulletManager* manager, int32_t kind, int32_t damageOffset, const Matrix44& matrix, int32_t shooter,
                   int8_t reaction)
{
    if (manager == nullptr)
        return -1;
    const Vector4 position{matrix(3, 0), matrix(3, 1), matrix(3, 2), 1.0f};
    return manager->Spawn(kind, damageOffset, position, SfxRotationOfMatrix(matrix), shooter, reaction);
}
