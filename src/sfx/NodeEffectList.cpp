/*
 * Keeps at most one effect on a model node and steps it from pending through running to ended.
 * Update starts a pending effect and moves it in the same call; once ended, it runs again only
 * after SetEnabled(true) or a new Init and Add.
 */
#include "sfx/NodeEffectList.h"

#include "graphics/GameModel.h"
#include "sfx/SfxManager.h"

void CNodeEffectList::StopRunning()
{
    if (m_handle != kSfxHandleEmpty)
        if (CSfxManager* sfx = GetSfxManager())
            sfx->Stop(m_handle);
    m_handle = kSfxHandleEmpty;
}

void CNodeEffectList::Init()
{
    StopRunning();
    m_effectId = -1;
    m_node = -1;
    m_state = kEmpty;
    // m_enabled keeps its value, so an entry added to an enabled list starts at the next update.
    m_count = 0;
}

int32_t CNodeEffectList::Add(int32_t effectId, int32_t node)
{
    if (m_count != 0)
        return -1;
    m_effectId = effectId;
    m_node = node;
    m_state = kStartPending;
    m_count = 1;
    return 0;
}

void CNodeEffectList::SetEnabled(bool on)
{
    m_enabled = on ? 1 : 0;
    if (m_count == 0)
        return;
    if (on) {
        // This restarts a running entry too: the next update stops the old effect before spawning
        // another.
        m_state = kStartPending;
    } else if (m_state == kRunning) {
        StopRunning();
        m_state = kEnded;
    }
}

void CNodeEffectList::Update(const CGameModel& model)
{
    if (m_enabled == 0 || m_count == 0)
        return;
    CSfxManager* sfx = GetSfxManager();
    Matrix44 at;
    const bool hasNode = model.GetDummyWorldMatrix(m_node, &at) != 0;
    if (m_state == kStartPending) {
        StopRunning();
        m_handle = hasNode && sfx != nullptr ? sfx->SpawnAtMatrixFlagged(m_effectId, at) : kSfxHandleEmpty;
        m_state = m_handle != kSfxHandleEmpty ? kRunning : kEnded;
    }
    if (m_state != kRunning || sfx == nullptr)
        return;
    CSfxHandle effect(kSfxHandleEmpty, nullptr);
    sfx->BindHandle(&effect, m_handle);
    if (!hasNode || !effect.Lock()) {
        StopRunning();
        m_state = kEnded;
        return;
    }
    effect.SetMatrix(at);
    effect.SetAlpha(model.GetAlpha());
    effect.Unlock();
}
