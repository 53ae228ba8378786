/*
 * Runs a small state machine for each entry: a new entry waits, Update starts it and follows it on
 * later updates, and a failed start or follow parks it until the set is switched off and on.
 * Effects are held by handle alone, so each follow binds the handle afresh to learn whether the
 * effect still lives.
 */
#include "sfx/ModelEffectSet.h"

#include "graphics/GameModel.h"
#include "sfx/SfxManager.h"

int32_t CModelEffectSet::AddEffect(int32_t effectId, int32_t dummyId)
{
    if (m_count >= kCapacity)
        return -1;
    const int32_t index = m_count++;
    m_entries[index].effectId = effectId;
    m_entries[index].dummyId = dummyId;
    m_states[index] = kToStart;
    return index;
}

void CModelEffectSet::SetEnabled(bool on)
{
    if ((m_enabled != 0) == on)
        return;
    m_enabled = on ? 1 : 0;
    for (int32_t i = 0; i < m_count; ++i) {
        if (on) {
            if (m_states[i] != kEmpty)
                m_states[i] = kToStart;
        } else {
            // Failed entries go back to waiting here too, which is how switching off and on
            // revives them.
            StopEffect(i, kToStart);
        }
    }
}

void CModelEffectSet::Update(const CGameModel* model, float)
{
    if (m_enabled == 0 || model == nullptr)
        return;
    for (int32_t i = 0; i < m_count; ++i) {
        // An entry started in this pass is first followed at the next update, so it takes the
        // model's mask and alpha only then.
        if (m_states[i] == kPlaying)
            FollowEffect(i, model);
        else if (m_states[i] == kToStart)
            StartEffect(i, model);
    }
}

void CModelEffectSet::StartEffect(int32_t index, const CGameModel* model)
{
    if (!InRange(index) || model == nullptr)
        return;
    // A handle still held is stopped before it is overwritten below, or its effect could no longer
    // be reached.
    if (m_states[index] != kEmpty)
        StopEffect(index, m_states[index]);
    Entry& entry = m_entries[index];
    Matrix44 matrix;
    CSfxManager* sfx = GetSfxManager();
    const SfxHandle handle = sfx != nullptr && model->GetDummyWorldMatrix(entry.dummyId, &matrix) != 0
                                 ? sfx->SpawnAtMatrix(entry.effectId, matrix)
                                 : kSfxHandleEmpty;
    entry.handle = handle;
    m_states[index] = handle != kSfxHandleEmpty ? kPlaying : kFailed;
}

void CModelEffectSet::FollowEffect(int32_t index, const CGameModel* model)
{
    if (!InRange(index) || m_states[index] != kPlaying || model == nullptr)
        return;
    CSfxManager* sfx = GetSfxManager();
    CSfxHandle bound(kSfxHandleEmpty, nullptr);
    if (sfx != nullptr)
        sfx->BindHandle(&bound, m_entries[index].handle);
    Matrix44 matrix;
    // Lock is tried last, so the path that gives up never leaves a lock held.
    if (bound.IsAlive() && model->GetDummyWorldMatrix(m_entries[index].dummyId, &matrix) != 0 && bound.Lock()) {
        bound.SetMatrix(matrix);
        bound.SetDrawMask(static_cast<uint32_t>(model->GetLayerMask()));
        bound.SetAlpha(model->GetAlpha());
        bound.Unlock();
        return;
    }
    // The handle is kept, so a later StopEffect can still stop an effect whose dummy went missing.
    m_states[index] = kFailed;
}

void CModelEffectSet::StopEffect(int32_t index, uint8_t newState)
{
    if (!InRange(index) || m_states[index] == kEmpty)
        return;
    if (CSfxManager* sfx = GetSfxManager(); sfx != nullptr && m_entries[index].handle != kSfxHandleEmpty)
        sfx->Stop(m_entries[index].handle);
    m_states[index] = newState;
    m_entries[index].handle = kSfxHandleEmpty;
}
