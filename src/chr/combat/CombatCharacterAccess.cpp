/*
 * One object answers what hit areas and collision ask about characters, map objects and bullets,
 * resolving the handle afresh on each call instead of keeping pointers. Characters are reached
 * through the character manager, bullets through the bullet manager and map objects through the
 * object manager. When a manager is absent or a handle does not resolve, queries answer false or
 * -1 and notifications do nothing. The object serves two interfaces, and installing or removing it
 * switches both together.
 */
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/combat/BulletManager.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "world/HitAreaManager.h"
#include "world/CollisionServices.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"

namespace {

// Folds an absent manager, a handle of -1 and an unresolved actor into one null, so callers need a
// single test.
CActorRef* RefOf(int32_t handle)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* actor = manager != nullptr && handle != -1 ? manager->Resolve(static_cast<EntityHandle>(handle)) : nullptr;
    return actor != nullptr ? actor->GetRef() : nullptr;
}

// What the hit areas and the collision world ask of the running scene's
// characters. The second body list admits a character by its view flag word
// (the stage camera sets 0x800 on the characters it classifies).
class CCombatCharacterAccess final : public IHitAreaServices, public ICollisionCharacters
{
public:
    bool FindCharacter(int32_t handle, Character* out) const override
    {
        const CActorRef* ref = RefOf(handle);
        const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
        if (status == nullptr)
            return false;
        // The output is written only after the status is found; on false the caller's values stay
        // as they were.
        out->hitPoints = status->stamina;
        out->statusFlags = status->flags;
        out->loaderFlag4 = ref->TestLoaderFlag4();
        out->frameEventBits = static_cast<uint32_t>(ref->GetFrameEventBits());
        return true;
    }
    int32_t GetHeldItemCharacter(int32_t racer) const override
    {
        const CActorRef* ref = RefOf(racer);
        const CActorRef* held = ref != nullptr ? ref->GetHeldItemCharacter() : nullptr;
        // -1 covers both a racer that does not resolve and one without a held item character.
        return held != nullptr ? static_cast<int32_t>(held->GetHandle()) : -1;
    }
    void ReactToHit(int32_t victim, const CHitArea& area) override
    {
        if (CActorRef* ref = RefOf(victim))
            ref->ReactToHit(area);
    }
    void RaceMarkBump(int32_t victim, const CHitArea& area) override
    {
        if (CActorRef* ref = RefOf(victim))
            ref->RaceMarkBump(area);
    }
    void RecordHitKey(int32_t owner, int32_t areaHandle) override
    {
        if (CActorRef* ref = RefOf(owner))
            ref->RecordHitKey(areaHandle);
    }
    void IncrementCompanionCounter(int32_t handle, int32_t index) override
    {
        if (CActorRef* ref = RefOf(handle))
            ref->IncrementCompanionCounter(index);
    }
    bool IsMapObjectAttacking(int32_t handle) const override
    {
        const CMapObject* object =
            g_objectManager != nullptr ? g_objectManager->Find(static_cast<uint32_t>(handle)) : nullptr;
        return object != nullptr && (object->GetFlags() & 0x4) != 0;
    }
    bool FindBullet(int32_t handle, int32_t* shooter) const override
    {
        CBulletManager* bullets = GetBulletManager();
        // The shooter is written only when the bullet is live, and it is the handle given at
        // firing, which may itself no longer resolve.
        return bullets != nullptr && bullets->FindShooter(handle, shooter);
    }
    void OnBulletHit(int32_t handle) override
    {
        if (CBulletManager* bullets = GetBulletManager())
            bullets->OnHit(handle);
    }
    bool IsRaceCourse() const override
    {
        const CCharacterManager* manager = CCharacterManager::Get();
        return manager != nullptr && manager->GetMode() == kSceneModePigRace;
    }

    bool IsProbeFlagSet() const override { return false; }
    bool FindCharacterKindFlags(int32_t handle, uint32_t* flags) const override
    {
        const CActorRef* ref = RefOf(handle);
        const auto* status = ref != nullptr ? dynamic_cast<const CCharacterStatusCommon*>(ref->GetStatus()) : nullptr;
        // Only an unresolved character gives false and leaves the flags alone. One whose status is
        // absent or of another type gives true with flags 0.
        if (ref == nullptr)
            return false;
        *flags = status != nullptr ? static_cast<uint32_t>(status->viewFlags) : 0;
        return true;
    }
};

CCombatCharacterAccess g_access;

}  // namespace

// The object has static storage, so the installed pointers stay valid until they are set to null
// here.
void InstallCombatCharacterAccess(bool on)
{
    SetHitAreaServices(on ? &g_access : nullptr);
    SetCollisionCharacters(on ? &g_access : nullptr);
}
