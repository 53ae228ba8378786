/*
 * Keeps fixed arrays of slots for a character's attack areas, sounds and effects, each slot
 * holding a handle into the hit-area, sound or effect system. A start call either marks a slot
 * that already holds the same thing as refreshed or replaces its content; keep effects are
 * replaced on each start. Update then consumes the refreshed marks: it ends what was not asked for
 * again, moves the surviving areas and effects, and clears the marks for the next frame. Bit masks
 * mirror which attack, sound, action and status slots are in use, so code that changes inUse there
 * must change the bit too. Places come from the body model or the status position, and
 * ground-adjusted ids from the hit body.
 */
#include "chr/parts/EventSlotsPart.h"

#include "chr/actor/ActorComponents.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "world/HitAreaManager.h"
#include "graphics/GameModel.h"
#include "resource/ParamRowHelpers.h"
#include "resource/ParamRowView.h"
#include "sfx/SfxManager.h"
#include "sound/SePlayer.h"
#include "village/VillageRules.h"
#include "world/HitBody.h"

#include <initializer_list>

namespace {

constexpr int32_t kSeVolume = 127;
constexpr int32_t kHitKindCharacter = 1;
// Ground kinds 0-49 pick a variant of a sound or an effect.
constexpr int32_t kGroundKindCount = 50;
// Offset of the byte within a damage row; StartAttackIn reads it to decide whether the new area is
// released at once.
constexpr uint32_t kOwnerOnlyByte = 8;

// The target flags a damage row asks for.
uint32_t TargetFlags(const CParamRowView& row)
{
    // Byte 3 selects the low bits and a non-zero value at offset 24 adds 0x10. For example, byte 3
    // = 1 with offset 24 set gives 0x02 | 0x10 = 0x12, and byte 3 = 2 gives 0x0F or 0x1F. A byte
    // above 2 leaves the low bits at 0.
    uint32_t flags = 0;
    switch (row.U8(3)) {
    case 0:
        flags = 0x01;
        break;
    case 1:
        flags = 0x02;
        break;
    case 2:
        flags = 0x0F;
        break;
    default:
        break;
    }
    if (row.S32(24) != 0)
        flags |= 0x10;
    return flags;
}

// Gates the row lookup in StartAttackIn: with any other table the row stays empty and the attack
// is refused.
bool ValidTable(int32_t table)
{
    return table == CEventSlotsPart::kDamageTable || table == CEventSlotsPart::kItemDamageTable;
}

}  // namespace

CEventSlotsPart::~CEventSlotsPart()
{
    for (SoundSlot& s : m_sounds)
        if (s.inUse != 0 && IsSePlaying(s.handle))
            StopSe(s.handle, 0);
    // One inner count serves both arrays, which works because the action and keep slot counts are
    // both 4. If one of them changes, the loops have to be split.
    for (EffectSlot* slots : {m_actionEffects, m_keepEffects})
        for (int32_t i = 0; i < kActionEffectSlots; ++i)
            StopEffect(slots[i]);
    for (EffectSlot& s : m_statusEffects)
        StopEffect(s);
}

// Binds a temporary handle to ask the effect system. The empty handle and a missing manager count
// as not alive, which is how Update notices slots whose effect was stopped elsewhere.
bool CEventSlotsPart::IsAlive(SfxHandle handle)
{
    CSfxManager* sfx = GetSfxManager();
    if (sfx == nullptr || handle == kSfxHandleEmpty)
        return false;
    CSfxHandle effect(kSfxHandleEmpty, nullptr);
    sfx->BindHandle(&effect, handle);
    return effect.IsAlive();
}

void CEventSlotsPart::StopEffect(EffectSlot& slot)
{
    if (slot.handle != kSfxHandleEmpty)
        if (CSfxManager* sfx = GetSfxManager())
            sfx->Stop(slot.handle);
    // The handle is emptied but inUse stays as it was: the caller clears it, or the next Update
    // does when it finds the handle no longer alive.
    slot.handle = kSfxHandleEmpty;
}

// A bone goes before a node, and a node before the status position. Once a bone or node is asked
// for, failure does not fall through to the next choice.
bool CEventSlotsPart::PlaceOf(int8_t bone, int32_t node, Matrix44* out) const
{
    *out = Matrix44{};
    const CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    if (bone >= 0) {
        if (model == nullptr || model->GetBoneWorldMatrix(bone, out) == 0) {
            *out = Matrix44{};
            return false;
        }
        return true;
    }
    if (node >= 0) {
        if (model == nullptr || model->GetDummyWorldMatrix(node, out) == 0) {
            *out = Matrix44{};
            return false;
        }
        return true;
    }
    // Only the translation row is filled, so this place carries no rotation. Without a status it
    // stays at the default matrix and still counts as success.
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (status != nullptr) {
        (*out)(3, 0) = status->position[0];
        (*out)(3, 1) = status->position[1];
        (*out)(3, 2) = status->position[2];
    }
    return true;
}

// Reads the caller's matrix through the stored pointer at each call, so an effect in matrix mode
// follows changes the caller makes to it.
bool CEventSlotsPart::PlaceOfSlot(const EffectSlot& slot, Matrix44* out) const
{
    if (slot.matrixMode != 0 && slot.matrix != nullptr) {
        *out = *slot.matrix;
        return true;
    }
    return PlaceOf(slot.bone, slot.node, out);
}

// Gives -1 without a hit body; the callers' range check then leaves the id unadjusted.
int32_t CEventSlotsPart::GroundKind() const
{
    const CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr;
    return body != nullptr ? body->groundAttribute : -1;
}

// Copies the body model's layer mask and alpha to a newly spawned effect, so that it matches the
// model before the first Update. For slotted effects UpdateEffect repeats this every frame; a
// one-shot gets it only here.
void CEventSlotsPart::ShareModelLook(SfxHandle handle) const
{
    CSfxManager* sfx = GetSfxManager();
    const CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    if (sfx == nullptr || model == nullptr || handle == kSfxHandleEmpty)
        return;
    CSfxHandle effect(kSfxHandleEmpty, nullptr);
    sfx->BindHandle(&effect, handle);
    // The setters are used only between a successful Lock and its Unlock; when the lock fails the
    // effect keeps its own look.
    if (!effect.Lock())
        return;
    effect.SetDrawMask(uint32_t(model->GetLayerMask()));
    effect.SetAlpha(model->GetAlpha());
    effect.Unlock();
}

bool CEventSlotsPart::StartAttackIn(AttackSlot& slot, int32_t table, const AttackRequest& request, int32_t rowId,
                                    bool extra)
{
    // Row and node alone decide whether the request is the same one. A match keeps the running
    // area and its hit count.
    if (slot.inUse != 0 && slot.rowId == rowId && slot.node == request.node) {
        slot.refreshed = 1;
        return true;
    }
    // The old area is given up before the new request is checked, so any failure below leaves the
    // slot free rather than holding the former attack.
    if (slot.handle != -1)
        CHitAreaManager::Release(slot.handle);
    slot.handle = -1;
    slot.inUse = 0;
    Matrix44 place;
    if (!PlaceOf(-1, request.node, &place))
        return false;
    // The sign test comes before the cast: a row id of -1 would otherwise be looked up as
    // 4294967295.
    const CParamRowView row =
        ValidTable(table) && rowId >= 0 ? LookUpParamRow(table, uint32_t(rowId)) : CParamRowView{};
    if (!row)
        return false;
    CHitAreaDesc desc;
    desc.position = Vector4{place(3, 0), place(3, 1), place(3, 2), 1.0f};
    desc.ownerHandle = m_owner;
    desc.rowId = rowId;
    desc.hitKind = kHitKindCharacter;
    desc.targetFlags = uint8_t(TargetFlags(row));
    desc.ownerReaction = int8_t(request.ownerReaction);
    const int32_t handle = CHitAreaManager::Create(table, desc);
    if (handle == -1)
        return false;
    // The extra slot ignores this byte and holds its area like any other attack.
    if (!extra && row.U8(kOwnerOnlyByte) != 0) {
        // The area is meant for the character's own body: it lands at once
        // and is given back; the slot stays free.
        CHitAreaManager::Release(handle);
        return true;
    }
    slot.handle = handle;
    slot.rowId = rowId;
    slot.node = int16_t(request.node);
    slot.inUse = 1;
    slot.refreshed = 1;
    slot.hitThisFrame = 0;
    slot.hitCount = 0;
    return true;
}

// Starts or refreshes an attack through StartAttackIn, then brings the slot's bit in line with the
// outcome. Attacks have no one-shot form, so a negative slot is refused.
bool CEventSlotsPart::StartAttack(int32_t table, const AttackRequest& request, int32_t rowId)
{
    if (request.slot < 0 || request.slot >= kAttackSlots)
        return false;
    // A negative argument means the row named in the request is used.
    if (rowId < 0)
        rowId = request.rowId;
    AttackSlot& slot = m_attacks[request.slot];
    const bool ok = StartAttackIn(slot, table, request, rowId, false);
    // The bit follows inUse and not the result: an owner-only row returns true yet leaves the slot
    // free, so its bit must be cleared.
    if (slot.inUse != 0)
        m_attackBits = uint8_t(m_attackBits | (1u << request.slot));
    else
        m_attackBits = uint8_t(m_attackBits & ~(1u << request.slot));
    return ok;
}

// Extends an attack by one update without repeating the request. It cannot start or revive one,
// since a free slot is ignored.
void CEventSlotsPart::KeepAttack(int32_t slot)
{
    if (slot >= 0 && slot < kAttackSlots && m_attacks[slot].inUse != 0)
        m_attacks[slot].refreshed = 1;
}

bool CEventSlotsPart::StartExtraAttack(int32_t table, const AttackRequest& request)
{
    if (request.slot != 0)
        return false;
    // No bit is kept for the extra slot; its state is read through its handle.
    return StartAttackIn(m_extra, table, request, request.rowId, true);
}

// Finds the slot that holds this hit area and records the hit. A handle that no slot holds is
// ignored.
void CEventSlotsPart::MarkHit(int32_t hitArea)
{
    for (AttackSlot* slot : {&m_attacks[0], &m_attacks[1], &m_attacks[2], &m_attacks[3], &m_extra}) {
        if (slot->inUse != 0 && slot->handle == hitArea) {
            slot->hitThisFrame = 1;
            // The count stops at 255, because the uint8_t would wrap to 0 on the next hit.
            if (slot->hitCount < 255)
                ++slot->hitCount;
            return;
        }
    }
}

// The marks it reads are set by MarkHit and cleared at the next Update, so it has to be asked
// between the two.
bool CEventSlotsPart::AnyHitThisFrame() const
{
    for (const AttackSlot* slot : {&m_attacks[0], &m_attacks[1], &m_attacks[2], &m_attacks[3], &m_extra})
        if (slot->inUse != 0 && slot->hitThisFrame != 0)
            return true;
    return false;
}

bool CEventSlotsPart::PlaySound(const SoundRequest& request)
{
    // Only the upper bound is tested here; a negative slot goes on to the one-shot branch.
    if (request.slot >= kSoundSlots)
        return false;
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    int32_t id = request.soundId;
    if (request.groundAdjusted == 1) {
        // A combatant takes variant 1 whatever it stands on. Others use their ground kind: id 1000
        // on ground 12 becomes 1012, while a kind of -1 or 50 leaves 1000.
        const int32_t ground = status != nullptr && status->HasFlags(kStatusCombatant) ? 1 : GroundKind();
        if (ground >= 0 && ground < kGroundKindCount)
            id += ground;
    }
    Matrix44 place;
    PlaceOf(-1, -1, &place);
    const Vector4 position{place(3, 0), place(3, 1), place(3, 2), 1.0f};
    // A one-shot keeps no handle, so it cannot be stopped from here, and true is returned whether
    // or not it started.
    if (request.slot < 0) {
        PlaySe3d(id, kSeVolume, position, GetSceneSeRange());
        return true;
    }
    SoundSlot& slot = m_sounds[request.slot];
    // The adjusted id is compared, so a step from ground 12 to 13 turns 1012 into 1013 and
    // replaces the sound, while the same ground only refreshes it.
    if (slot.inUse != 0 && slot.id == id) {
        slot.refreshed = 1;
        return true;
    }
    if (slot.inUse != 0)
        StopSe(slot.handle, 0);
    // Slot and bit are cleared before the new sound is tried, so a failed start leaves both free.
    slot.inUse = 0;
    m_soundBits = uint8_t(m_soundBits & ~(1u << request.slot));
    const int32_t handle = PlaySe3d(id, kSeVolume, position, GetSceneSeRange());
    if (handle == kNoSound)
        return false;
    slot.handle = handle;
    slot.id = id;
    slot.inUse = 1;
    slot.refreshed = 1;
    m_soundBits = uint8_t(m_soundBits | (1u << request.slot));
    return true;
}

void CEventSlotsPart::KeepSound(int32_t slot)
{
    if (slot >= 0 && slot < kSoundSlots && m_sounds[slot].inUse != 0)
        m_sounds[slot].refreshed = 1;
}

// With slots 0 and 2 in use and slot 1 free, only slot 0 is stopped. Its inUse and bit are cleared
// by Update once the sound no longer plays.
void CEventSlotsPart::StopLoopingSounds()
{
    for (SoundSlot& slot : m_sounds) {
        if (slot.inUse == 0)
            return;
        StopSe(slot.handle, 0);
    }
}

// Shared by action and status effects. Only action effects honour the matrix mode and the bone and
// take on the model's look at the start; status effects follow a node or the character's position.
bool CEventSlotsPart::StartEffectIn(EffectSlot& slot, const EffectRequest& request, bool action, int8_t bone)
{
    int32_t id = request.effectId;
    if (request.groundAdjusted == 1) {
        const int32_t ground = GroundKind();
        if (ground >= 0 && ground < kGroundKindCount)
            id += ground;
    }
    const uint8_t matrixMode = action ? request.matrixMode : 0;
    // The new state is built aside and copied in only after the spawn succeeded, so no flag of the
    // former effect is carried over.
    EffectSlot wanted;
    wanted.id = id;
    wanted.node = request.node;
    wanted.matrix = matrixMode != 0 ? request.matrix : nullptr;
    wanted.matrixMode = matrixMode;
    wanted.bone = bone;
    // The ground-adjusted id is compared, so an effect is replaced when its ground variant
    // changes. The matrix is not compared: a match keeps the pointer stored at the start.
    if (slot.inUse != 0 && slot.id == id && slot.node == request.node && (!action || slot.bone == bone)) {
        slot.refreshed = 1;
        return true;
    }
    CSfxManager* sfx = GetSfxManager();
    Matrix44 place;
    // The result is not checked: unlike an attack, an effect whose bone or node is missing still
    // spawns, at the default matrix PlaceOf gives.
    PlaceOfSlot(wanted, &place);
    StopEffect(slot);
    slot.inUse = 0;
    if (sfx == nullptr)
        return false;
    const SfxHandle handle = sfx->SpawnAtMatrixFlagged(id, place);
    if (handle == kSfxHandleEmpty)
        return false;
    if (action)
        ShareModelLook(handle);
    wanted.handle = handle;
    wanted.inUse = 1;
    wanted.refreshed = 1;
    slot = wanted;
    return true;
}

bool CEventSlotsPart::StartActionEffect(const EffectRequest& request)
{
    if (request.slot >= kActionEffectSlots)
        return false;
    int8_t bone = -1;
    const CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    // A negative bone makes PlaceOf go on to the request's node, as it does when there is no
    // model.
    if (request.attachPoint == 1 && model != nullptr)
        bone = int8_t(model->FindBoneByName("L_hand"));
    // A one-shot is placed once and never moved, as no slot holds its handle for Update.
    if (request.slot < 0) {
        CSfxManager* sfx = GetSfxManager();
        if (sfx == nullptr)
            return false;
        int32_t id = request.effectId;
        const int32_t ground = request.groundAdjusted == 1 ? GroundKind() : -1;
        if (ground >= 0 && ground < kGroundKindCount)
            id += ground;
        Matrix44 place;
        if (request.matrixMode != 0 && request.matrix != nullptr)
            place = *request.matrix;
        else
            PlaceOf(bone, request.node, &place);
        ShareModelLook(sfx->SpawnAtMatrix(id, place));
        return true;
    }
    EffectSlot& slot = m_actionEffects[request.slot];
    // StartEffectIn may free the slot even when it fails, so the bit is set from inUse afterwards.
    const bool ok = StartEffectIn(slot, request, true, bone);
    if (slot.inUse != 0)
        m_actionEffectBits = uint8_t(m_actionEffectBits | (1u << request.slot));
    else
        m_actionEffectBits = uint8_t(m_actionEffectBits & ~(1u << request.slot));
    return ok;
}

void CEventSlotsPart::KeepActionEffect(int32_t slot)
{
    if (slot >= 0 && slot < kActionEffectSlots && m_actionEffects[slot].inUse != 0)
        m_actionEffects[slot].refreshed = 1;
}

bool CEventSlotsPart::StartStatusEffect(const EffectRequest& request)
{
    if (request.slot >= kStatusEffectSlots)
        return false;
    // Unlike a one-shot action effect, this one ignores the matrix and bone and does not take on
    // the model's look.
    if (request.slot < 0) {
        CSfxManager* sfx = GetSfxManager();
        if (sfx == nullptr)
            return false;
        int32_t id = request.effectId;
        const int32_t ground = request.groundAdjusted == 1 ? GroundKind() : -1;
        if (ground >= 0 && ground < kGroundKindCount)
            id += ground;
        Matrix44 place;
        PlaceOf(-1, request.node, &place);
        sfx->SpawnAtMatrix(id, place);
        return true;
    }
    EffectSlot& slot = m_statusEffects[request.slot];
    const bool ok = StartEffectIn(slot, request, false, -1);
    // The 19 slots are spread over three bytes: slot 10 is byte 1, bit 2 (10 / 8 = 1, 10 % 8 = 2),
    // and slot 18 is byte 2, bit 2.
    uint8_t& bits = m_statusEffectBits[request.slot / 8];
    if (slot.inUse != 0)
        bits = uint8_t(bits | (1u << (request.slot % 8)));
    else
        bits = uint8_t(bits & ~(1u << (request.slot % 8)));
    return ok;
}

void CEventSlotsPart::RefreshStatusEffect(int32_t slot)
{
    if (slot >= 0 && slot < kStatusEffectSlots && m_statusEffects[slot].inUse != 0)
        m_statusEffects[slot].refreshed = 1;
}

bool CEventSlotsPart::IsStatusEffectAlive(int32_t slot) const
{
    return slot >= 0 && slot < kStatusEffectSlots && m_statusEffects[slot].inUse != 0 &&
           IsAlive(m_statusEffects[slot].handle);
}

// Each call stops the slot's effect and spawns a new one, even for the same id and node. To hold a
// running effect use KeepKeepEffect instead of asking again.
bool CEventSlotsPart::StartKeepEffect(int32_t slot, int32_t effectId, int32_t node, bool scaledFollow, bool restore)
{
    if (slot < 0 || slot >= kKeepEffectSlots)
        return false;
    EffectSlot& s = m_keepEffects[slot];
    Matrix44 place;
    PlaceOf(-1, node, &place);
    StopEffect(s);
    s.inUse = 0;
    CSfxManager* sfx = GetSfxManager();
    const SfxHandle handle = sfx != nullptr ? sfx->SpawnAtMatrixFlagged(effectId, place) : kSfxHandleEmpty;
    if (handle == kSfxHandleEmpty)
        return false;
    ShareModelLook(handle);
    // Resets every field, restorePending included, before the new values are written.
    s = EffectSlot{};
    s.handle = handle;
    s.id = effectId;
    s.node = node;
    s.inUse = 1;
    s.refreshed = 1;
    s.scaledFollow = scaledFollow ? 1 : 0;
    s.restore = restore ? 1 : 0;
    return true;
}

bool CEventSlotsPart::IsKeepEffectAlive(int32_t slot) const
{
    return slot >= 0 && slot < kKeepEffectSlots && m_keepEffects[slot].inUse != 0 &&
           IsAlive(m_keepEffects[slot].handle);
}

// Needed every frame for slot 2, which Update does not refresh by itself.
void CEventSlotsPart::KeepKeepEffect(int32_t slot)
{
    if (IsKeepEffectAlive(slot))
        m_keepEffects[slot].refreshed = 1;
}

// Slots keep inUse and their bits; the next Update finds the sounds and effects gone and frees
// them. Attack areas are left alone here.
void CEventSlotsPart::SuspendAll()
{
    for (SoundSlot& s : m_sounds)
        if (s.inUse != 0 && IsSePlaying(s.handle))
            StopSe(s.handle, 0);
    for (EffectSlot& s : m_actionEffects)
        StopEffect(s);
    for (EffectSlot& s : m_statusEffects)
        StopEffect(s);
    for (EffectSlot& s : m_keepEffects) {
        StopEffect(s);
        // The id, node and follow mode stay in the slot after the stop, and RestoreKeepEffects
        // starts the effect again from them.
        if (s.restore != 0)
            s.restorePending = 1;
    }
}

void CEventSlotsPart::RestoreKeepEffects()
{
    for (int32_t i = 0; i < kKeepEffectSlots; ++i) {
        EffectSlot& s = m_keepEffects[i];
        // Restarting with restore off means that a later SuspendAll does not mark this effect
        // again, so it comes back a single time.
        if (s.restore != 0 && s.restorePending != 0 && s.id >= 0)
            StartKeepEffect(i, s.id, s.node, s.scaledFollow != 0, false);
        s.restorePending = 0;
    }
}

bool CEventSlotsPart::UpdateEffect(EffectSlot& slot)
{
    // An effect that ended by itself is reported first; false tells Update to free the slot.
    if (!IsAlive(slot.handle))
        return false;
    if (slot.refreshed == 0) {
        StopEffect(slot);
        return false;
    }
    CSfxManager* sfx = GetSfxManager();
    CSfxHandle effect(kSfxHandleEmpty, nullptr);
    sfx->BindHandle(&effect, slot.handle);
    // If the lock fails the effect is not moved this frame but still counts as running, so the
    // slot is kept.
    if (effect.Lock()) {
        Matrix44 place;
        PlaceOfSlot(slot, &place);
        if (slot.scaledFollow != 0)
            effect.SetMatrixScaled(place);
        else
            effect.SetMatrix(place);
        if (const CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr) {
            effect.SetDrawMask(uint32_t(model->GetLayerMask()));
            effect.SetAlpha(model->GetAlpha());
        }
        effect.Unlock();
    }
    return true;
}

// To be run once per frame after the starters have asked: a mark set before this call carries the
// object through it, and the mark is then cleared. A slot not asked for again by the next call
// ends there.
void CEventSlotsPart::Update(float)
{
    // The index one past the normal slots stands for the extra attack, which has no bit to clear.
    for (int32_t i = 0; i < kAttackSlots + 1; ++i) {
        AttackSlot& slot = i < kAttackSlots ? m_attacks[i] : m_extra;
        if (slot.inUse == 0)
            continue;
        slot.hitThisFrame = 0;
        CHitArea* area = CHitAreaManager::Find(slot.handle);
        // An area that is gone or no longer alive is only forgotten; one that still lives but was
        // not refreshed is released first.
        bool ended = area == nullptr || area->alive == 0;
        if (!ended && slot.refreshed == 0) {
            CHitAreaManager::Release(slot.handle);
            ended = true;
        }
        Matrix44 place;
        if (!ended) {
            PlaceOf(-1, slot.node, &place);
            area->MoveTo(place);
        } else {
            slot.inUse = 0;
            slot.handle = -1;
            if (i < kAttackSlots)
                m_attackBits = uint8_t(m_attackBits & ~(1u << i));
        }
        slot.refreshed = 0;
    }
    for (int32_t i = 0; i < kSoundSlots; ++i) {
        SoundSlot& slot = m_sounds[i];
        if (slot.inUse == 0)
            continue;
        // Sounds are only kept or stopped here; they stay at the position given when they started.
        bool playing = IsSePlaying(slot.handle);
        if (playing && slot.refreshed == 0) {
            StopSe(slot.handle, 0);
            playing = false;
        }
        if (!playing) {
            slot.inUse = 0;
            m_soundBits = uint8_t(m_soundBits & ~(1u << i));
        }
        slot.refreshed = 0;
    }
    for (int32_t i = 0; i < kActionEffectSlots; ++i) {
        EffectSlot& slot = m_actionEffects[i];
        if (slot.inUse == 0)
            continue;
        if (!UpdateEffect(slot)) {
            slot.inUse = 0;
            m_actionEffectBits = uint8_t(m_actionEffectBits & ~(1u << i));
        }
        slot.refreshed = 0;
    }
    for (int32_t i = 0; i < kStatusEffectSlots; ++i) {
        EffectSlot& slot = m_statusEffects[i];
        if (slot.inUse == 0)
            continue;
        if (!UpdateEffect(slot)) {
            slot.inUse = 0;
            m_statusEffectBits[i / 8] = uint8_t(m_statusEffectBits[i / 8] & ~(1u << (i % 8)));
        }
        slot.refreshed = 0;
    }
    for (int32_t i = 0; i < kKeepEffectSlots; ++i) {
        EffectSlot& slot = m_keepEffects[i];
        if (slot.inUse == 0)
            continue;
        if (!UpdateEffect(slot))
            slot.inUse = 0;
        // The mark is cleared first and then set again for a living effect, so that slots 0, 1 and
        // 3 pass the refreshed test at the next Update.
        slot.refreshed = 0;
        // Slot 2 is kept by its owner, the others by their effect.
        if (i != 2 && slot.inUse != 0 && IsAlive(slot.handle))
            slot.refreshed = 1;
    }
}

// A stored handle is given out only while its slot is in use; otherwise the caller gets the empty
// value of that kind: -1 here, kNoSound for sounds, kSfxHandleEmpty for effects.
int32_t CEventSlotsPart::GetAttackHandle(int32_t slot) const
{
    return slot >= 0 && slot < kAttackSlots && m_attacks[slot].inUse != 0 ? m_attacks[slot].handle : -1;
}

int32_t CEventSlotsPart::GetAttackHitCount(int32_t slot) const
{
    // inUse is not tested: the count of an ended attack stays readable until a new attack in the
    // slot sets it back to 0.
    return slot >= 0 && slot < kAttackSlots ? m_attacks[slot].hitCount : 0;
}

int32_t CEventSlotsPart::GetSoundHandle(int32_t slot) const
{
    return slot >= 0 && slot < kSoundSlots && m_sounds[slot].inUse != 0 ? m_sounds[slot].handle : kNoSound;
}

SfxHandle CEventSlotsPart::GetActionEffect(int32_t slot) const
{
    return slot >= 0 && slot < kActionEffectSlots && m_actionEffects[slot].inUse != 0 ? m_actionEffects[slot].handle
                                                                                      : kSfxHandleEmpty;
}

SfxHandle CEventSlotsPart::GetStatusEffect(int32_t slot) const
{
    return slot >= 0 && slot < kStatusEffectSlots && m_statusEffects[slot].inUse != 0 ? m_statusEffects[slot].handle
                                                                                      : kSfxHandleEmpty;
}

SfxHandle CEventSlotsPart::GetKeepEffect(int32_t slot) const
{
    return slot >= 0 && slot < kKeepEffectSlots && m_keepEffects[slot].inUse != 0 ? m_keepEffects[slot].handle
                                                                                  : kSfxHandleEmpty;
}
