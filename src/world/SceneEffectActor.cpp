/*
 * Starts, moves and stops one effect as its track plays, by one of two routes. When the parent
 * character gives event slots, the slots run the effect and this actor only names the slot;
 * otherwise the actor spawns it through the effect manager and holds the handle itself. OnInit
 * picks the route, so it has to run before any track event.
 */
#include "world/SceneEffectActor.h"

#include "graphics/CharacterModel.h"
#include "sfx/SfxManager.h"
#include "world/EventFxSlots.h"
#include "world/SceneCast.h"
#include "world/SceneCharacterActor.h"

CSceneEffectActor::~CSceneEffectActor() { StopOwn(); }

// The handle is emptied even without a manager, so repeated calls do nothing more.
void CSceneEffectActor::StopOwn()
{
    CSfxManager* sfx = GetSfxManager();
    if (sfx != nullptr && m_effect != kSfxHandleEmpty)
        sfx->Stop(m_effect);
    m_effect = kSfxHandleEmpty;
}

void CSceneEffectActor::OnInit()
{
    if (const auto* character = dynamic_cast<const CSceneCharacterActor*>(m_parent))
        m_parentSlots = character->GetFxSlots();
    m_absent = m_parent != nullptr && m_parent->IsAbsent() ? 1 : 0;
}

// Only a negative id takes the parent's matrix; an id of 0 or more whose dummy cannot be had goes
// straight to the sample's place.
Matrix44 CSceneEffectActor::AttachMatrix(int32_t attachId, const MqbSample& sample) const
{
    const auto* character = dynamic_cast<const CSceneCharacterActor*>(m_parent);
    Matrix44 out;
    if (attachId >= 0 && character != nullptr && character->GetModel() != nullptr &&
        character->GetModel()->GetDummyWorldMatrix(attachId, &out) != 0)
        return out;
    if (attachId < 0 && m_parent != nullptr)
        if (const Matrix44* parent = m_parent->GetMatrix())
            return *parent;
    return PlaceSample(sample);
}

void CSceneEffectActor::OnTrackBegin(MqbTrack track, const MqbSample& sample)
{
    if (m_absent != 0)
        return;
    const CParamRowView block = SceneTrackData(m_reader, track);
    const int32_t effectId = block.Read<int32_t>(0, -1);
    const int32_t attachId = block.Read<int32_t>(4, -1);
    const bool oneShot = block.U8(8) != 0;
    if (m_parentSlots != nullptr) {
        EventEffectParams params;
        // Looping effects use the slot value that OnTrackUpdate and OnTrackEnd pass again to keep
        // and stop them.
        params.slot = oneShot ? -1 : m_slotValue;
        params.effectId = effectId;
        params.parameter = attachId;
        m_parentSlots->PlayEffect(params);
        return;
    }
    // Stopped first, as the new handle would overwrite the only reference to the old effect.
    StopOwn();
    CSfxManager* sfx = GetSfxManager();
    if (sfx == nullptr)
        return;
    const Matrix44 place = AttachMatrix(attachId, sample);
    // A one-shot's handle is not stored, so later updates and the track's end leave it alone.
    if (oneShot)
        sfx->SpawnAtMatrix(effectId, place);
    else
        m_effect = sfx->SpawnAtMatrixFlagged(effectId, place);
}

void CSceneEffectActor::OnTrackUpdate(MqbTrack track, const MqbSample& sample, float, float)
{
    const CParamRowView block = SceneTrackData(m_reader, track);
    if (m_parentSlots != nullptr)
        m_parentSlots->KeepEffect(block.U8(8) != 0 ? -1 : m_slotValue);
    CSfxManager* sfx = GetSfxManager();
    if (sfx == nullptr || m_effect == kSfxHandleEmpty)
        return;
    CSfxHandle handle(kSfxHandleEmpty, nullptr);
    sfx->BindHandle(&handle, m_effect);
    if (!handle.IsAlive() || !handle.Lock())
        return;
    // Placed anew at each update, so the effect follows a moving dummy or parent.
    handle.SetMatrix(AttachMatrix(block.Read<int32_t>(4, -1), sample));
    handle.Unlock();
}

void CSceneEffectActor::OnTrackEnd(MqbTrack track)
{
    StopOwn();
    if (m_parentSlots != nullptr && SceneTrackData(m_reader, track).U8(8) == 0)
        m_parentSlots->StopEffect(m_slotValue);
}
