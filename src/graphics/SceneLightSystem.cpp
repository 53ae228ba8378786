#include "graphics/SceneLightSystem.h"

#include "foundation/memory/HeapAlloc.h"

CSceneLightSystem* g_sceneLightSystem = nullptr;

CSceneLightSystem* CreateSceneLightSystem(int32_t lightSets, int32_t fogTracks)
{
    if (g_sceneLightSystem == nullptr)
        g_sceneLightSystem = NewInHeap<CSceneLightSystem>(kHeapGameResource, lightSets, fogTracks);
    return g_sceneLightSystem;
}

void DestroySceneLightSystem()
{
    DeleteInHeap(g_sceneLightSystem);
    g_sceneLightSystem = nullptr;
}
