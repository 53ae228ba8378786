#pragma once

#include "graphics/MathTypes.h"
#include "sfx/SfxHandle.h"

#include <cstdint>

class CActorComponents;
class CCharacterLoaderBase;

// What a starter fills to ask for an attack area, a sound or an effect. A
// negative slot asks for a one-shot that takes no slot (sounds and effects).
struct AttackRequest
{
    int32_t slot = 0;
    int32_t rowId = -1;
    int32_t node = -1;
    int8_t ownerReaction = -1;
};

struct SoundRequest
{
    int32_t slot = 0;
    int32_t unused = 0;
    int32_t soundId = -1;
    uint8_t groundAdjusted = 0;  // 1: the ground kind (0-49) is added to the id
};

struct EffectRequest
{
    int32_t slot = 0;
    int32_t effectId = -1;
    int32_t node = -1;
    // The caller's matrix in matrix mode; it must outlive the slot.
    const Matrix44* matrix = nullptr;
    uint8_t groundAdjusted = 0;
    uint8_t attachPoint = 0;  // 1: the model bone "L_hand"
    uint8_t matrixMode = 0;
};

// The attack areas, sounds and effects a character's events and parts start
// while an action runs (slot 7). A slot's object lives only while its
// starter asks for it again every frame: asking for what the slot holds only
// marks it refreshed, and the update moves every refreshed object to its
// node and stops every other. Keep slots 0, 1 and 3 keep themselves alive
// while their effect lives; keep effects started with restore come back
// once after a switch-off.
class CEventSlotsPart
{
public:
    static constexpr int32_t kAttackSlots = 4;
    static constexpr int32_t kSoundSlots = 4;
    static constexpr int32_t kActionEffectSlots = 4;
    static constexpr int32_t kStatusEffectSlots = 19;
    static constexpr int32_t kKeepEffectSlots = 4;
    static constexpr int32_t kNoSound = 0xFFFFFF;
    static constexpr int32_t kDamageTable = 8;
    static constexpr int32_t kItemDamageTable = 9;

    CEventSlotsPart(uint32_t owner, CActorComponents* components, CCharacterLoaderBase* loader)
        : m_components(components), m_loader(loader), m_owner(int32_t(owner))
    {
    }
    CEventSlotsPart(const CEventSlotsPart&) = delete;
    CEventSlotsPart& operator=(const CEventSlotsPart&) = delete;
    // Stops every sound still playing and every effect; hit areas are the
    // hit-area manager's.
    virtual ~CEventSlotsPart();

    // Attacks from damage table 8 or 9. False for a slot of 4 or more, a
    // missing node or row, or a full hit-area pool. A row whose owner-only
    // byte is set hits the character at once and takes no slot.
    bool StartAttack(int32_t table, const AttackRequest& request, int32_t rowId);
    void KeepAttack(int32_t slot);
    // The extra slot (request slot 0 only).
    bool StartExtraAttack(int32_t table, const AttackRequest& request);
    void MarkHit(int32_t hitArea);
    bool AnyHitThisFrame() const;

    bool PlaySound(const SoundRequest& request);
    void KeepSound(int32_t slot);
    // Stops the sounds of slots 0-3 up to the first free slot; the slots
    // keep their state until the update.
    void StopLoopingSounds();

    bool StartActionEffect(const EffectRequest& request);
    void KeepActionEffect(int32_t slot);
    bool StartStatusEffect(const EffectRequest& request);
    void RefreshStatusEffect(int32_t slot);
    bool IsStatusEffectAlive(int32_t slot) const;
    bool StartKeepEffect(int32_t slot, int32_t effectId, int32_t node, bool scaledFollow, bool restore);
    bool IsKeepEffectAlive(int32_t slot) const;
    void KeepKeepEffect(int32_t slot);

    // Deactivation: sounds and effects stop; restorable keep effects are
    // marked. Activation: those come back once.
    void SuspendAll();
    void RestoreKeepEffects();
    void Update(float dt);

    // Test and view access.
    int32_t GetAttackHandle(int32_t slot) const;
    int32_t GetAttackHitCount(int32_t slot) const;
    int32_t GetExtraAttackHandle() const { return m_extra.inUse != 0 ? m_extra.handle : -1; }
    int32_t GetSoundHandle(int32_t slot) const;
    SfxHandle GetActionEffect(int32_t slot) const;
    SfxHandle GetStatusEffect(int32_t slot) const;
    SfxHandle GetKeepEffect(int32_t slot) const;
    uint8_t GetAttackBits() const { return m_attackBits; }
    uint8_t GetSoundBits() const { return m_soundBits; }
    uint8_t GetActionEffectBits() const { return m_actionEffectBits; }

private:
    struct AttackSlot
    {
        int32_t handle = -1;
        int32_t rowId = -1;
        int16_t node = -1;
        uint8_t inUse = 0;
        uint8_t refreshed = 0;
        uint8_t hitThisFrame = 0;
        uint8_t hitCount = 0;
    };
    struct SoundSlot
    {
        int32_t handle = kNoSound;
        int32_t id = -1;
        uint8_t inUse = 0;
        uint8_t refreshed = 0;
    };
    struct EffectSlot
    {
        SfxHandle handle = kSfxHandleEmpty;
        int32_t id = -1;
        int32_t node = -1;
        // Matrix mode follows the caller's matrix; kept apart from the node
        // id, which cannot hold a pointer on this host.
        const Matrix44* matrix = nullptr;
        uint8_t inUse = 0;
        uint8_t refreshed = 0;
        uint8_t matrixMode = 0;
        int8_t bone = -1;
        uint8_t scaledFollow = 0;
        uint8_t restore = 0;
        uint8_t restorePending = 0;
    };

    bool StartAttackIn(AttackSlot& slot, int32_t table, const AttackRequest& request, int32_t rowId, bool extra);
    bool StartEffectIn(EffectSlot& slot, const EffectRequest& request, bool action, int8_t bone);
    // The slot's place: the bone, else the node, else the status position.
    // False when a node or bone is asked for that the model lacks (the
    // identity is given then).
    bool PlaceOf(int8_t bone, int32_t node, Matrix44* out) const;
    bool PlaceOfSlot(const EffectSlot& slot, Matrix44* out) const;
    int32_t GroundKind() const;
    void ShareModelLook(SfxHandle handle) const;
    // Update of one effect slot; false when it ended.
    bool UpdateEffect(EffectSlot& slot);
    static void StopEffect(EffectSlot& slot);
    static bool IsAlive(SfxHandle handle);

    AttackSlot m_attacks[kAttackSlots];
    AttackSlot m_extra;
    SoundSlot m_sounds[kSoundSlots];
    EffectSlot m_actionEffects[kActionEffectSlots];
    EffectSlot m_statusEffects[kStatusEffectSlots];
    EffectSlot m_keepEffects[kKeepEffectSlots];
    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
    int32_t m_owner;
    uint8_t m_attackBits = 0;
    uint8_t m_soundBits = 0;
    uint8_t m_actionEffectBits = 0;
    uint8_t m_statusEffectBits[3] = {};
};
