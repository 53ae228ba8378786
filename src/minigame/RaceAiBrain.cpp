/*
 * Lends out brain slots from a fixed array inside one heap-made manager. A parallel array of used
 * flags decides which slots are free; the slots themselves never move, so a lent pointer stays
 * good until Destroy.
 */
#include "minigame/RaceAiBrain.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"

CRaceAiBrainManager* g_raceAiBrainManager = nullptr;

bool CRaceAiBrainManager::Create()
{
    if (g_raceAiBrainManager == nullptr)
        g_raceAiBrainManager = NewInHeap<CRaceAiBrainManager>(kHeapGameResource);
    return g_raceAiBrainManager != nullptr;
}

void CRaceAiBrainManager::Destroy()
{
    DeleteInHeap(g_raceAiBrainManager);
    g_raceAiBrainManager = nullptr;
}

CRaceAiBrainSlot* CRaceAiBrainManager::AddBrain(CActor* racer)
{
    if (racer == nullptr)
        return nullptr;
    for (int32_t i = 0; i < kMaxBrains; ++i) {
        if (!m_used[i]) {
            m_used[i] = true;
            // Wipes what the previous user left. The racer is not stored here: the slot has racer
            // null and index -1 until Bind.
            m_slots[i] = CRaceAiBrainSlot();
            return &m_slots[i];
        }
    }
    return nullptr;
}

void CRaceAiBrainManager::RemoveBrain(CRaceAiBrainSlot* slot)
{
    for (int32_t i = 0; i < kMaxBrains; ++i) {
        if (slot == &m_slots[i])
            m_used[i] = false;
    }
}

int32_t CRaceAiBrainManager::GetBrainCount() const
{
    int32_t count = 0;
    for (bool used : m_used)
        count += used ? 1 : 0;
    return count;
}
