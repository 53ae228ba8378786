/*
 * Plays a model's event sounds and effects in numbered slots and lets them end once events stop
 * renewing them. A play or keep call sets the slot's keep mark; Update stops what lacks the mark,
 * then clears it, so the mark lasts for one Update. Effects are also re-placed on their bone,
 * dummy point or world matrix there, while a sound stays at the position it was started at. The
 * readers at the top turn raw event blocks into the parameter records that the play calls take.
 */
#include "world/EventFxSlots.h"

#include "foundation/util/LittleEndian.h"
#include "graphics/GameModel.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sound/SePlayer.h"
#include "world/WorldServices.h"

namespace {

constexpr int32_t kFullVolume = 127;
constexpr uint32_t kSoundParamBytes = 12;
constexpr uint32_t kEffectParamBytes = 15;

int32_t S32(const uint8_t* block, uint32_t offset) { return static_cast<int32_t>(LoadLe32(block + offset)); }

float SceneRange(bool useDefault) { return WorldSceneSeRange(useDefault); }

}  // namespace

bool ReadEventSoundParams(const uint8_t* block, uint32_t bytes, EventSoundParams* out)
{
    // Twelve bytes just cover the last word read, at offsets 8 to 11. On false, out is left
    // untouched.
    if (block == nullptr || bytes < kSoundParamBytes)
        return false;
    out->slot = S32(block, 0);
    out->soundId = S32(block, 8);
    return true;
}

bool ReadEventEffectParams(const uint8_t* block, uint32_t bytes, EventEffectParams* out)
{
    // The last byte read is at offset 14, hence the minimum of 15.
    if (block == nullptr || bytes < kEffectParamBytes)
        return false;
    out->slot = S32(block, 0);
    out->effectId = S32(block, 4);
    out->parameter = S32(block, 8);
    out->attachKind = static_cast<int8_t>(block[13]);
    // The block's world-placement byte (14) would make its word at 8 an
    // address: from a file it is ignored and the owner places the effect.
    out->worldMatrix = nullptr;
    // With −1 here AttachMatrix falls through to the owner's position, unless attach kind 1 finds
    // its bone.
    if (block[14] != 0)
        out->parameter = -1;
    return true;
}

CEventFxSlots::~CEventFxSlots()
{
    // The test goes by handle, not by the active mark: Update drops the mark of an ended effect or
    // sound but leaves its handle in the slot.
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (m_effects[i].handle != kSfxHandleEmpty)
            StopEffect(i);
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (m_sounds[i].handle != kSeNoHandle)
            StopSound(i);
}

Vector4 CEventFxSlots::OwnerPosition() const
{
    if (m_owner == nullptr)
        return {0, 0, 0, 1};
    const Matrix44& world = m_owner->GetWorldMatrix();
    // The translation sits in row 3 of the world matrix.
    return {world(3, 0), world(3, 1), world(3, 2), 1.0f};
}

int32_t CEventFxSlots::FindAttachBone(int8_t kind) const
{
    if (kind != 1 || m_owner == nullptr)
        return -1;
    return m_owner->FindBoneByName("L_hand");
}

// A bone wins over a dummy point, and a dummy point over the owner's plain position. A failed
// lookup gives a default matrix and does not fall back to the next choice.
Matrix44 CEventFxSlots::AttachMatrix(int32_t bone, int32_t parameter) const
{
    Matrix44 matrix;
    if (m_owner != nullptr && bone >= 0) {
        if (m_owner->GetBoneWorldMatrix(bone, &matrix) == 0)
            matrix = Matrix44{};
    } else if (m_owner != nullptr && parameter >= 0) {
        if (m_owner->GetDummyWorldMatrix(parameter, &matrix) == 0)
            matrix = Matrix44{};
    } else {
        const Vector4 position = OwnerPosition();
        matrix(3, 0) = position.x;
        matrix(3, 1) = position.y;
        matrix(3, 2) = position.z;
    }
    return matrix;
}

// A negative slot plays once and reports true whatever the player returns. In a real slot,
// repeating the same sound id while it plays merely renews the keep mark, so an event firing every
// frame does not restart the sound.
bool CEventFxSlots::PlaySound(const EventSoundParams& params, bool useDefaultRange)
{
    if (params.slot >= kSlotCount)
        return false;
    const Vector4 position = OwnerPosition();
    const float range = SceneRange(useDefaultRange);
    if (params.slot < 0) {
        PlaySe3d(params.soundId, kFullVolume, position, range);
        return true;
    }
    SoundSlot& slot = m_sounds[params.slot];
    if (slot.playing == 0 || slot.id != params.soundId) {
        StopSe(slot.handle, 0);
        // Emptied before the new start, so that a failed PlaySe3d leaves a free slot and not the
        // handle just stopped.
        slot = SoundSlot{kSeNoHandle};
        const int32_t handle = PlaySe3d(params.soundId, kFullVolume, position, range);
        if (handle == kSeNoHandle)
            return false;
        slot.handle = handle;
        slot.id = params.soundId;
        slot.playing = 1;
    }
    slot.keep = 1;
    return true;
}

void CEventFxSlots::KeepSound(int32_t slot)
{
    if (InRange(slot) && m_sounds[slot].playing != 0)
        m_sounds[slot].keep = 1;
}

bool CEventFxSlots::StopSound(int32_t slot)
{
    if (!InRange(slot) || m_sounds[slot].handle == kSeNoHandle)
        return false;
    StopSe(m_sounds[slot].handle, 0);
    m_sounds[slot] = SoundSlot{kSeNoHandle};
    return true;
}

// Follows PlaySound's scheme, but the running effect is kept only if id, parameter, bone and
// matrix pointer all match; a change of placement source starts it anew.
bool CEventFxSlots::PlayEffect(const EventEffectParams& params)
{
    if (params.slot >= kSlotCount)
        return false;
    const int32_t bone = FindAttachBone(params.attachKind);
    const Matrix44 matrix = params.worldMatrix != nullptr ? *params.worldMatrix : AttachMatrix(bone, params.parameter);
    CSfxManager* sfx = GetSfxManager();
    if (params.slot < 0) {
        if (sfx != nullptr)
            sfx->SpawnAtMatrix(params.effectId, matrix);
        return true;
    }
    EffectSlot& slot = m_effects[params.slot];
    // The matrix is compared by address. New contents behind the same pointer do not restart the
    // effect; Update picks them up.
    if ((slot.flags & kActive) != 0 && slot.id == params.effectId && slot.parameter == params.parameter &&
        slot.bone == bone && slot.worldMatrix == params.worldMatrix) {
        slot.flags |= kKeep;
        return true;
    }
    if (slot.handle != kSfxHandleEmpty && sfx != nullptr)
        sfx->Stop(slot.handle);
    slot = EffectSlot{};
    const SfxHandle handle = sfx != nullptr ? sfx->SpawnAtMatrixFlagged(params.effectId, matrix) : kSfxHandleEmpty;
    if (handle == kSfxHandleEmpty)
        return false;
    slot.handle = handle;
    slot.id = params.effectId;
    slot.parameter = params.parameter;
    slot.worldMatrix = params.worldMatrix;
    slot.flags = static_cast<uint8_t>(kActive | kKeep | (params.worldMatrix != nullptr ? kWorld : 0));
    slot.bone = static_cast<int8_t>(bone);
    return true;
}

void CEventFxSlots::KeepEffect(int32_t slot)
{
    if (InRange(slot) && (m_effects[slot].flags & kActive) != 0)
        m_effects[slot].flags |= kKeep;
}

bool CEventFxSlots::StopEffect(int32_t slot)
{
    if (!InRange(slot) || m_effects[slot].handle == kSfxHandleEmpty)
        return false;
    if (CSfxManager* sfx = GetSfxManager())
        sfx->Stop(m_effects[slot].handle);
    // Id and parameter stay behind, but without kActive they can't match, so the next PlayEffect
    // spawns afresh.
    m_effects[slot].handle = kSfxHandleEmpty;
    m_effects[slot].flags = static_cast<uint8_t>(m_effects[slot].flags & ~(kActive | kKeep));
    return true;
}

// Played in frame 1, a sound passes that frame's Update and loses its mark; with no new call in
// frame 2, the second Update stops it.
void CEventFxSlots::Update()
{
    for (SoundSlot& slot : m_sounds) {
        if (slot.playing != 0) {
            // Cleared first and restored only for a sound that still plays and was kept, so one
            // that ended by itself frees its slot for a restart.
            slot.playing = 0;
            if (IsSePlaying(slot.handle)) {
                if (slot.keep != 0)
                    slot.playing = 1;
                else
                    StopSe(slot.handle, 0);
            }
        }
        slot.keep = 0;
    }
    CSfxManager* sfx = GetSfxManager();
    for (EffectSlot& slot : m_effects) {
        if ((slot.flags & kActive) != 0) {
            slot.flags = static_cast<uint8_t>(slot.flags & ~kActive);
            if (sfx != nullptr) {
                CSfxHandle handle(kSfxHandleEmpty, nullptr);
                // The stored handle may name an effect that has ended, so it is bound and checked
                // before use.
                sfx->BindHandle(&handle, slot.handle);
                if (handle.IsAlive()) {
                    if ((slot.flags & kKeep) != 0) {
                        slot.flags |= kActive;
                        const Matrix44 matrix = (slot.flags & kWorld) != 0 && slot.worldMatrix != nullptr
                                                    ? *slot.worldMatrix
                                                    : AttachMatrix(slot.bone, slot.parameter);
                        if (handle.Lock()) {
                            handle.SetMatrix(matrix);
                            handle.Unlock();
                        }
                    } else {
                        handle.Stop();
                    }
                }
            }
        }
        slot.flags = static_cast<uint8_t>(slot.flags & ~kKeep);
    }
}
