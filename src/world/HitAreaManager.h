#pragma once

#include "app/handle/HandleTable.h"
#include "foundation/memory/PooledList.h"
#include "graphics/MathTypes.h"
#include "resource/ParamRowView.h"
#include "world/CollisionServices.h"

#include <cstdint>

class CHitArea;
class CHitCapsule;
class CHitShape;

// Hit kinds of an area's owner.
constexpr uint8_t kHitAreaCharacter = 1;
constexpr uint8_t kHitAreaMapObject = 2;
constexpr uint8_t kHitAreaBullet = 3;

// Target flags.
constexpr uint8_t kHitTargetPlayerSide = 0x01;
constexpr uint8_t kHitTargetOtherSide = 0x02;
constexpr uint8_t kHitTargetOwner = 0x10;
constexpr uint8_t kHitTargetEndsOnGround = 0x20;

// Damage tables an area can carry a row of.
constexpr int32_t kDamageParamTable = 8;
constexpr int32_t kItemDamageParamTable = 9;

// Damage row fields the areas read (both damage tables share the layout).
constexpr uint32_t kDamageRowTargetSide = 3;
constexpr uint32_t kDamageRowOwnerOnly = 8;
constexpr uint32_t kDamageRowMaxVictims = 9;
constexpr uint32_t kDamageRowRadius = 12;
constexpr uint32_t kDamageRowMayHitOwner = 24;
constexpr uint32_t kDamageRowVictimAttributes = 32;

// The target flags a damage row asks for: side 0 the player side, 1 the
// other side, 2 both lists; the may-hit-owner byte adds the owner.
uint8_t HitTargetFlagsForRow(const CParamRowView& row);

// What a creator fills to make a hit area (everything else zero).
struct CHitAreaDesc
{
    Vector4 position{0, 0, 0, 1};
    int32_t ownerHandle = -1;
    int32_t rowId = -1;
    uint8_t hitKind = 0;
    // Non-zero: the victim is not told who attacked (characters and map
    // objects). Map objects put their extra byte here.
    uint8_t anonymous = 0;
    uint8_t targetFlags = 0;
    // Bullets only; the others take the row's.
    int8_t maxVictims = 0;
    // 0..127: a landed hit raises that hit counter of the attacker.
    int8_t ownerReaction = -1;
    uint8_t spare[4] = {};
};

// The damage row an area carries, handed whole to the victim.
struct CDamageRowRef
{
    int32_t table = -1;
    int32_t rowId = -1;
    CParamRowView row;
};

// What the areas ask of the characters, the bullets and the map objects.
// The character manager installs it for its scene; without it no owner or
// victim is ever found.
class IHitAreaServices
{
public:
    struct Character
    {
        int32_t hitPoints = 0;
        uint16_t statusFlags = 0;
        bool loaderFlag4 = false;
        // The frame event bits (0 without that part).
        uint32_t frameEventBits = 0;
    };

    virtual bool FindCharacter(int32_t handle, Character* out) const = 0;
    // The character the racer's held item object binds; -1 none.
    virtual int32_t GetHeldItemCharacter(int32_t racer) const = 0;
    virtual void ReactToHit(int32_t victim, const CHitArea& area) = 0;
    virtual void RaceMarkBump(int32_t victim, const CHitArea& area) = 0;
    // The attacker's attack slot holding this area marks itself hit.
    virtual void RecordHitKey(int32_t owner, int32_t areaHandle) = 0;
    virtual void IncrementCompanionCounter(int32_t handle, int32_t index) = 0;
    // A map object that exists with bit 2 of its flag word.
    virtual bool IsMapObjectAttacking(int32_t handle) const = 0;
    // A live bullet and its shooter (-1 none).
    virtual bool FindBullet(int32_t handle, int32_t* shooter) const = 0;
    virtual void OnBulletHit(int32_t handle) = 0;
    // The pig race's course exists: areas are made three-dimensional.
    virtual bool IsRaceCourse() const = 0;

protected:
    ~IHitAreaServices() = default;
};

// Null uninstalls.
void SetHitAreaServices(IHitAreaServices* services);
IHitAreaServices* GetHitAreaServices();

// A short-lived sphere carrying one damage row: each character it touches is
// hit once, through the collision world. Outside the pig race the shape is
// planar: it keeps the x and y of every point and sets z to 0, and the
// combatants' bodies are planar too, so the touch test (a distance in all
// three axes) never sees the depth a cat is dealt to.
class CHitArea : public CHandleItem, public IHitAreaHandler
{
public:
    static constexpr int32_t kMaxVictims = 32;
    static constexpr int32_t kGroup = 7;
    static constexpr int32_t kMask = 0x101B;

    explicit CHitArea(bool threeDimensional);
    ~CHitArea() override;
    CHitArea(const CHitArea&) = delete;
    CHitArea& operator=(const CHitArea&) = delete;

    void Reset();
    bool Setup(int32_t table, const CHitAreaDesc& desc);
    bool IsAlive() const;
    void Update(float dt);
    void MoveTo(const Matrix44& matrix);

    // The collision world asks CanHit, tests the overlap, then ApplyHit.
    bool CanHit(const CHitShape& body) override;
    void ApplyHit(CHitShape& body) override;

    int32_t GetOwnHandle() const { return static_cast<int32_t>(GetHandle()); }
    int32_t GetVictimCount() const { return victimCount; }
    const CHitCapsule* GetShape() const { return shape; }

    uint8_t alive = 0;
    Vector4 position{0, 0, 0, 1};
    int32_t ownerHandle = -1;
    int32_t rowId = -1;
    uint8_t hitKind = 0;
    uint8_t anonymous = 0;
    uint8_t targetFlags = 0;
    int8_t maxVictims = kMaxVictims;
    int8_t ownerReaction = -1;
    uint8_t spare[4] = {};
    CDamageRowRef damage;
    // 0 idle, 1 delivering a hit, 3 landed on the ground.
    int32_t deliveryState = 0;
    int32_t currentVictim = -1;

private:
    bool PassesVictimTests(int32_t victim, const IHitAreaServices::Character& c, int32_t shooter) const;
    void ResetShape();

    CHitCapsule* shape = nullptr;
    int32_t victims[kMaxVictims];
    int32_t victimCount = 0;
};

// The field's 64 hit areas. The quest field and the pig race make it when
// they start and destroy it when they end; null elsewhere.
class CHitAreaManager
{
public:
    static constexpr uint32_t kAreaCount = 64;

    CHitAreaManager();
    virtual ~CHitAreaManager();
    CHitAreaManager(const CHitAreaManager&) = delete;
    CHitAreaManager& operator=(const CHitAreaManager&) = delete;

    // table 8 (damage rows) or 9 (item damage rows). -1 without a manager,
    // with every area in use or without the row (the area stays free).
    static int32_t Create(int32_t table, const CHitAreaDesc& desc);
    // Clears the area's alive byte; the next update frees it.
    static void Release(int32_t handle);
    static CHitArea* Find(int32_t handle);

    // Updates the live areas and frees the others.
    void Update(float dt);

    uint32_t GetActiveCount() const { return m_active.GetSize(); }
    uint32_t GetFreeCount() const { return m_free.GetSize(); }
    // Active areas whose alive byte is still set.
    uint32_t CountAlive();

private:
    int32_t CreateArea(int32_t table, const CHitAreaDesc& desc);

    CPooledList<CHitArea, kAreaCount> m_active;
    CPooledList<CHitArea, kAreaCount> m_free;
    CHandleTable m_handles;
    alignas(CHitArea) uint8_t m_storage[sizeof(CHitArea) * kAreaCount];
};

// In the game-resource heap; an existing manager is kept. False when the
// heap has no room.
bool CreateHitAreaManager();
void DestroyHitAreaManager();
CHitAreaManager* GetHitAreaManager();
