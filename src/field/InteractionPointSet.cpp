/*
 * Manages the single interaction point set, from creation in the game-resource heap to its
 * destruction, and records the map it was built from.
 */
#include "field/InteractionPointSet.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "platform/host/CallTrace.h"

namespace {

CInteractionPointSet* g_interactionPointSet = nullptr;

}  // namespace

void CInteractionPointSet::Build(const CMsbMap* map)
{
    plat::TraceCall("CInteractionPointSet::Build");
    // Only the pointer is stored; the set does not own the map.
    m_map = map;
}

bool CreateInteractionPointSet()
{
    plat::TraceCall("CreateInteractionPointSet");
    if (g_interactionPointSet == nullptr)
        g_interactionPointSet = NewInHeap<CInteractionPointSet>(kHeapGameResource);
    return g_interactionPointSet != nullptr;
}

void DestroyInteractionPointSet()
{
    plat::TraceCall("DestroyInteractionPointSet");
    DeleteInHeap(g_interactionPointSet);
    // Cleared so that the getter answers null and a later create makes a new set.
    g_interactionPointSet = nullptr;
}

CInteractionPointSet* GetInteractionPointSet() { return g_interactionPointSet; }
