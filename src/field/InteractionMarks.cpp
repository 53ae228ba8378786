/*
 * Runs one countdown per mark kind and passes Show and Hide on to the talk world only while that
 * countdown is below zero. A change in SetEnabled restarts it, so Tick has to keep running for
 * marks to change again.
 */
#include "field/InteractionMarks.h"

#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"

CInteractionMarks* g_interactionMarks = nullptr;

void CInteractionMarks::Create()
{
    if (g_interactionMarks == nullptr)
        g_interactionMarks = NewInHeap<CInteractionMarks>(kHeapGameResource);
}

void CInteractionMarks::Destroy()
{
    DeleteInHeap(g_interactionMarks);
    g_interactionMarks = nullptr;
}

void CInteractionMarks::Tick(float dt)
{
    // A timer that lands on exactly 0 runs on too: held at 0 it would keep
    // its kind from ever showing again.
    for (float& timer : m_timer) {
        if (timer >= 0.0f)
            timer -= dt;
    }
}

void CInteractionMarks::SetEnabled(int32_t kind, bool on)
{
    // Setting the state a kind already has must not restart the hold, or a caller repeating it
    // every frame would block the kind.
    if (!IsKind(kind) || (m_enabled[kind] != 0) == on)
        return;
    m_enabled[kind] = on ? 1 : 0;
    m_timer[kind] = kSwitchHold;
}

bool CInteractionMarks::Show(int32_t kind, int32_t characterId)
{
    if (!IsKind(kind) || m_timer[kind] >= 0.0f || m_enabled[kind] != 1)
        return false;
    GetTalkWorld().ShowMark(characterId, kind);
    return true;
}

bool CInteractionMarks::Hide(int32_t kind, int32_t characterId)
{
    // Unlike Show, this does not ask whether the kind is enabled, so marks of a kind switched off
    // can still be taken down after the hold.
    if (!IsKind(kind) || m_timer[kind] >= 0.0f)
        return false;
    GetTalkWorld().HideMark(characterId, kind);
    return true;
}
