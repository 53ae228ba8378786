/*
 * Runs a fixed pool of damage areas from creation to reuse. CreateArea takes a free area, gives it
 * a handle and lets Setup fill it from a damage row. Each manager update makes the live areas test
 * their shape against the collision worlds, which call back into CanHit and ApplyHit, and ApplyHit
 * reports the hit through the installed services. An area ends when its alive byte is cleared or
 * IsAlive fails, and a later manager update puts it back on the free list. The services have to be
 * installed before the manager is built, because the constructor asks them which shape type to
 * use.
 */
#include "world/HitAreaManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "resource/ParamRowHelpers.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"

#include <new>

namespace {

constexpr uint8_t kHandleKindHitArea = 4;
constexpr uint16_t kFlagFriendly = 0x0004;
constexpr uint16_t kFlagShown = 0x0020;
constexpr uint16_t kFlagDisabled = 0x0080;
constexpr uint16_t kFlagRacer = 0x0200;
constexpr uint16_t kFlagRider = 0x0400;
constexpr uint16_t kFlagPig = 0x0800;
constexpr uint16_t kFlagAnyRacer = kFlagRacer | kFlagRider | kFlagPig;

IHitAreaServices* g_services = nullptr;
CHitAreaManager* g_manager = nullptr;

// The top byte of a handle is its kind: 0x04000012 gives 4. The unsigned cast keeps a negative
// handle from smearing its sign bit, so -1 gives 0xFF.
uint32_t KindOf(int32_t handle) { return static_cast<uint32_t>(handle) >> 24; }
bool IsCharacterHandle(int32_t handle) { return handle != -1 && KindOf(handle) == kHandleKindCharacter; }
bool IsBulletHandle(int32_t handle) { return handle != -1 && KindOf(handle) == kHandleKindBullet; }

// A true result also proves that g_services is set, so CanHit and ApplyHit use the pointer
// unchecked after a successful call.
bool FindCharacter(int32_t handle, IHitAreaServices::Character* out)
{
    return g_services != nullptr && IsCharacterHandle(handle) && g_services->FindCharacter(handle, out);
}

// The shooter of a bullet owner; -1 for other owners or a gone bullet.
int32_t ShooterOf(int32_t owner)
{
    int32_t shooter = -1;
    if (g_services == nullptr || !IsBulletHandle(owner) || !g_services->FindBullet(owner, &shooter))
        return -1;
    return shooter;
}

}  // namespace

uint8_t HitTargetFlagsForRow(const CParamRowView& row)
{
    // Side 2 sets 0x0F, which contains both side bits; with the may-hit-owner byte it becomes
    // 0x1F. An unknown side gives no side bit. The ends-on-ground bit never comes from the row, so
    // a creator that wants it must add it.
    uint8_t flags = 0;
    switch (row.U8(kDamageRowTargetSide)) {
    case 0:
        flags = kHitTargetPlayerSide;
        break;
    case 1:
        flags = kHitTargetOtherSide;
        break;
    case 2:
        flags = 0x0F;
        break;
    default:
        break;
    }
    if (row.U8(kDamageRowMayHitOwner) != 0)
        flags |= kHitTargetOwner;
    return flags;
}

void SetHitAreaServices(IHitAreaServices* services) { g_services = services; }
IHitAreaServices* GetHitAreaServices() { return g_services; }

CHitArea::CHitArea(bool threeDimensional)
{
    // The shape type is fixed for the life of the area, as Reset and Setup reuse the same shape.
    if (threeDimensional)
        shape = NewHitShape<CHitCapsule>();
    else
        shape = NewHitShape<CHitCapsule2D>();
    Reset();
}

CHitArea::~CHitArea()
{
    if (shape != nullptr)
        ReleaseHitShape(shape);
}

void CHitArea::ResetShape()
{
    if (shape == nullptr)
        return;
    shape->SetSegment(Vector4{0, 0, 0, 1}, Vector4{0, 0, 0, 1}, 0, 0.0f);
    shape->group = kGroup;
    shape->enableMask = kMask;
    shape->collideMask = kMask;
    shape->ownerId = GetOwnHandle();
}

// Leaves maxVictims and victimCount both 0, so the victimCount >= maxVictims test already holds
// and a reset area can neither count as alive nor hit anything.
void CHitArea::Reset()
{
    position = Vector4{0, 0, 0, 0};
    ownerHandle = -1;
    rowId = 0;
    hitKind = 0;
    anonymous = 0;
    targetFlags = 0;
    maxVictims = 0;
    ownerReaction = -1;
    for (uint8_t& b : spare)
        b = 0;
    damage = CDamageRowRef{};
    deliveryState = 0;
    currentVictim = -1;
    ResetShape();
    victimCount = 0;
    for (int32_t& v : victims)
        v = -1;
    alive = 0;
}

// Needs the area's handle to be registered already, because the handle is written into the shape
// as its owner id. On false the area is partly filled and not alive; CreateArea resets it.
bool CHitArea::Setup(int32_t table, const CHitAreaDesc& desc)
{
    Reset();
    position = desc.position;
    position.w = 1.0f;
    ownerHandle = desc.ownerHandle;
    rowId = desc.rowId;
    hitKind = desc.hitKind;
    anonymous = desc.anonymous;
    targetFlags = desc.targetFlags;
    maxVictims = desc.maxVictims;
    ownerReaction = desc.ownerReaction;
    for (int32_t i = 0; i < 4; ++i)
        spare[i] = desc.spare[i];
    CParamRowView row;
    // The sign check comes before the cast, since a row id of -1 would turn into 4294967295. A
    // wrong table or id leaves the row empty, which fails the setup below.
    if ((table == kDamageParamTable || table == kItemDamageParamTable) && desc.rowId >= 0)
        row = LookUpParamRow(table, static_cast<uint32_t>(desc.rowId));
    damage = CDamageRowRef{table, desc.rowId, row};
    if (!row)
        return false;
    if (hitKind != kHitAreaBullet)
        maxVictims = row.S8(kDamageRowMaxVictims);
    // Keeps the limit within the victims array. A limit of 0, -1 or 40 becomes 32, while 5 stays
    // 5.
    if (maxVictims < 1 || maxVictims > kMaxVictims)
        maxVictims = kMaxVictims;
    if (shape != nullptr) {
        // Both ends are the same point, so the area starts as a plain sphere of the row's radius.
        shape->SetSegment(position, position, 0, row.F32(kDamageRowRadius));
        shape->group = kGroup;
        shape->enableMask = kMask;
        shape->collideMask = kMask;
        shape->ownerId = GetOwnHandle();
    }
    alive = 1;
    return true;
}

// Ties the area's life to its owner. The owner is looked up only when its handle kind fits the hit
// kind; otherwise the area lives until it is released, lands or reaches its victim limit. An
// unknown hit kind is never alive.
bool CHitArea::IsAlive() const
{
    if (ownerHandle == -1 || alive == 0 || victimCount >= maxVictims)
        return false;
    switch (hitKind) {
    case kHitAreaCharacter: {
        if (!IsCharacterHandle(ownerHandle))
            return true;
        IHitAreaServices::Character owner;
        if (!FindCharacter(ownerHandle, &owner))
            return false;
        // A character's area ends with its owner: zero hit points or the disabled flag is enough.
        return owner.hitPoints >= 1 && (owner.statusFlags & kFlagDisabled) == 0;
    }
    case kHitAreaMapObject:
        if (ownerHandle == -1 || KindOf(ownerHandle) != kHandleKindMapObject)
            return true;
        return g_services != nullptr && g_services->IsMapObjectAttacking(ownerHandle);
    case kHitAreaBullet:
        if (!IsBulletHandle(ownerHandle))
            return true;
        return g_services != nullptr && g_services->FindBullet(ownerHandle, nullptr);
    default:
        return false;
    }
}

void CHitArea::Update(float)
{
    if (shape == nullptr)
        return;
    // The world calls CanHit and ApplyHit on this area during these tests, so victimCount and
    // alive may have changed when they return.
    if ((targetFlags & kHitTargetPlayerSide) != 0) {
        if (g_hitWorld != nullptr)
            g_hitWorld->TestAreaDynamic(shape, this);
        else if (g_mapHitWorld != nullptr)
            g_mapHitWorld->TestAreaDynamic(shape, this);
    }
    // The second list only admits characters whose view flag word has
    // 0x800 (the collision characters answer with that word).
    if ((targetFlags & kHitTargetOtherSide) != 0 && g_hitWorld != nullptr)
        g_hitWorld->TestAreaStatic(shape, this);
    // The ground is the plane y = 0. A centre at 0.5 with radius 0.6 reaches -0.1 and has landed.
    // This comes after the hit tests, so the area can still hit in the frame in which it lands.
    const bool landed = shape->pointA.y - shape->GetRadius() <= 0.0f;
    if ((targetFlags & kHitTargetEndsOnGround) == 0 || !landed || alive == 0)
        return;
    if (hitKind == kHitAreaCharacter || hitKind == kHitAreaBullet) {
        // State 3 lasts only while OnBulletHit runs; the next block sets it back to 0.
        deliveryState = 3;
        currentVictim = -1;
        if (hitKind == kHitAreaBullet && g_services != nullptr && IsBulletHandle(ownerHandle))
            g_services->OnBulletHit(ownerHandle);
    }
    if (hitKind == kHitAreaCharacter || hitKind == kHitAreaBullet || hitKind == kHitAreaMapObject) {
        alive = 0;
        deliveryState = 0;
        currentVictim = -1;
    }
}

void CHitArea::MoveTo(const Matrix44& matrix)
{
    // Row 3 of the matrix holds the translation.
    position = Vector4{matrix(3, 0), matrix(3, 1), matrix(3, 2), 1.0f};
    if (shape != nullptr)
        shape->Sweep(position);
}

bool CHitArea::PassesVictimTests(int32_t victim, const IHitAreaServices::Character& c, int32_t shooter) const
{
    if (c.hitPoints < 1 || (c.statusFlags & kFlagDisabled) != 0 || c.loaderFlag4)
        return false;
    // A bullet spares its own shooter unless the owner bit is set. A shooter of -1 matches nobody,
    // as the victim is a found character.
    if (hitKind == kHitAreaBullet && (targetFlags & kHitTargetOwner) == 0 && shooter == victim)
        return false;
    const uint32_t mask = damage.row.U32(kDamageRowVictimAttributes);
    // A victim without event bits passes. Otherwise it must share a bit with the row's mask: bits
    // 0x6 pass mask 0x2, bits 0x4 do not.
    if (c.frameEventBits != 0 && (c.frameEventBits & mask) == 0)
        return false;
    return (c.statusFlags & kFlagFriendly) != 0 ? (targetFlags & kHitTargetPlayerSide) != 0
                                                : (targetFlags & kHitTargetOtherSide) != 0;
}

bool CHitArea::CanHit(const CHitShape& body)
{
    if (victimCount >= maxVictims || shape == nullptr || !HitGroupsCollide(*shape, body))
        return false;
    const int32_t victim = body.ownerId;
    IHitAreaServices::Character c;
    if (hitKind == kHitAreaMapObject || hitKind == kHitAreaBullet) {
        if (!FindCharacter(victim, &c))
            return false;
        const int32_t shooter = hitKind == kHitAreaBullet ? ShooterOf(ownerHandle) : -1;
        // Racers skip PassesVictimTests, so their hit points and disabled flag don't matter here.
        // An area with the other-side bit never hits them: flags 0x01 can, flags 0x0F cannot.
        if ((c.statusFlags & kFlagAnyRacer) != 0) {
            if ((targetFlags & kHitTargetOtherSide) != 0)
                return false;
            if ((c.statusFlags & kFlagPig) == 0 || shooter == -1)
                return true;
            // A pig is spared when the shooter is the very character bound by the pig's held item.
            const int32_t held = g_services->GetHeldItemCharacter(victim);
            return held == -1 || held != shooter;
        }
        return PassesVictimTests(victim, c, shooter);
    }
    if (hitKind != kHitAreaCharacter)
        return false;
    IHitAreaServices::Character owner;
    // A found owner that is not shown hits nobody. An owner that can't be found skips this test.
    if (FindCharacter(ownerHandle, &owner) && (owner.statusFlags & kFlagShown) == 0)
        return false;
    if ((targetFlags & kHitTargetOwner) == 0 && victim == ownerHandle)
        return false;
    // Works together with the owner test above: an owner-only row also needs the owner bit in
    // targetFlags, or no victim passes both.
    if (damage.row.U8(kDamageRowOwnerOnly) != 0 && victim != ownerHandle)
        return false;
    if (!IsCharacterHandle(victim) || !FindCharacter(victim, &c))
        return false;
    return PassesVictimTests(victim, c, -1);
}

void CHitArea::ApplyHit(CHitShape& body)
{
    const int32_t victim = body.ownerId;
    if (body.GetKind() != kHitKindCapsule || !IsCharacterHandle(victim))
        return;
    // The list is kept until Reset, so a victim that stays in touch over many frames is hit once.
    for (int32_t i = 0; i < victimCount; ++i) {
        if (victims[i] == victim)
            return;
    }
    if (victimCount >= kMaxVictims)
        return;
    // Recorded before any service is called, so a nested test of the same victim during the
    // reaction stops at the loop above.
    victims[victimCount++] = victim;
    IHitAreaServices::Character c;
    if (!FindCharacter(victim, &c))
        return;
    // Set before the services receive the area, so that they can read the state and the current
    // victim from it.
    deliveryState = 1;
    currentVictim = victim;
    const bool counts = ownerReaction >= 0;
    switch (hitKind) {
    case kHitAreaCharacter:
        g_services->ReactToHit(victim, *this);
        // This reuses c for the owner; the victim's data is gone from here on.
        if (FindCharacter(ownerHandle, &c)) {
            g_services->RecordHitKey(ownerHandle, GetOwnHandle());
            if (counts)
                g_services->IncrementCompanionCounter(ownerHandle, ownerReaction);
        }
        break;
    case kHitAreaMapObject:
        g_services->ReactToHit(victim, *this);
        break;
    case kHitAreaBullet: {
        if ((c.statusFlags & kFlagAnyRacer) != 0)
            g_services->RaceMarkBump(victim, *this);
        else
            g_services->ReactToHit(victim, *this);
        // Read before OnBulletHit, so the shooter is known whatever that call does to the bullet.
        const int32_t shooter = ShooterOf(ownerHandle);
        if (IsBulletHandle(ownerHandle) && g_services->FindBullet(ownerHandle, nullptr)) {
            g_services->OnBulletHit(ownerHandle);
            if (counts && shooter != -1 && FindCharacter(shooter, &c))
                g_services->IncrementCompanionCounter(shooter, ownerReaction);
        }
        break;
    }
    default:
        break;
    }
    deliveryState = 0;
    currentVictim = -1;
}

CHitAreaManager::CHitAreaManager()
{
    // The handle table must exist before the first CreateArea. The areas are built in place in raw
    // storage, which is why the destructor has to call their destructors by hand.
    m_handles.Create(kAreaCount, GetHeap(kHeapGameResource), kHandleKindHitArea);
    const bool threeDimensional = g_services != nullptr && g_services->IsRaceCourse();
    CHitArea* areas = reinterpret_cast<CHitArea*>(m_storage);
    for (uint32_t i = 0; i < kAreaCount; ++i) {
        CHitArea* area = new (&areas[i]) CHitArea(threeDimensional);
        m_free.PushBack(area);
    }
}

CHitAreaManager::~CHitAreaManager()
{
    // The lists point into m_storage, so they are emptied before the areas are destroyed.
    m_active.Clear();
    m_free.Clear();
    CHitArea* areas = reinterpret_cast<CHitArea*>(m_storage);
    for (uint32_t i = 0; i < kAreaCount; ++i)
        areas[i].~CHitArea();
}

int32_t CHitAreaManager::CreateArea(int32_t table, const CHitAreaDesc& desc)
{
    CHitArea* area = m_free.PopFront();
    if (area == nullptr)
        return -1;
    // The handle comes before Setup, which copies it into the shape. A failure undoes both steps
    // and puts the area back at the front of the free list, where it was taken from.
    const EntityHandle handle = m_handles.Add(area);
    if (handle == kNoHandle || !area->Setup(table, desc)) {
        if (handle != kNoHandle)
            m_handles.Remove(area);
        area->Reset();
        m_free.PushFront(area);
        return -1;
    }
    m_active.PushBack(area);
    return static_cast<int32_t>(handle);
}

int32_t CHitAreaManager::Create(int32_t table, const CHitAreaDesc& desc)
{
    return g_manager != nullptr ? g_manager->CreateArea(table, desc) : -1;
}

void CHitAreaManager::Release(int32_t handle)
{
    // Only the byte changes and the lists stay as they are, so a hit callback can call this while
    // Update is walking the active list.
    if (CHitArea* area = Find(handle))
        area->alive = 0;
}

CHitArea* CHitAreaManager::Find(int32_t handle)
{
    if (g_manager == nullptr || handle == -1)
        return nullptr;
    return g_manager->m_handles.LookupAs<CHitArea>(static_cast<EntityHandle>(handle));
}

void CHitAreaManager::Update(float dt)
{
    // IsAlive is asked before the area's own update, so an area that ends during its update stays
    // active until the next pass. The callback removes the visited area, so ForEach must tolerate
    // that.
    m_active.ForEach([this, dt](CHitArea* area) {
        if (area->IsAlive()) {
            area->Update(dt);
            return;
        }
        area->Reset();
        m_handles.Remove(area);
        m_active.Remove(area);
        m_free.PushBack(area);
    });
}

uint32_t CHitAreaManager::CountAlive()
{
    uint32_t count = 0;
    // Counts the alive byte, not IsAlive: an area whose owner has just died still counts until the
    // next update.
    m_active.ForEach([&count](CHitArea* area) { count += area->alive != 0 ? 1 : 0; });
    return count;
}

bool CreateHitAreaManager()
{
    if (g_manager == nullptr)
        g_manager = NewInHeap<CHitAreaManager>(kHeapGameResource);
    return g_manager != nullptr;
}

void DestroyHitAreaManager()
{
    if (g_manager != nullptr)
        DeleteInHeap(g_manager);
    // With the pointer null, Create returns -1 and Find returns null.
    g_manager = nullptr;
}

CHitAreaManager* GetHitAreaManager() { return g_manager; }
