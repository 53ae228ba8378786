#include "ai/AiFacade.h"

#include "ai/AiManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "world/RouteGraph.h"

namespace {

CAiFacade* s_facade = nullptr;

}  // namespace

bool CAiFacade::Create()
{
    if (s_facade == nullptr) {
        s_facade = NewInHeap<CAiFacade>(kHeapGameResource);
        if (s_facade != nullptr)
            s_facade->Init();
    }
    return s_facade != nullptr;
}

CAiFacade* CAiFacade::Get() { return s_facade; }

void CAiFacade::Destroy()
{
    CAiFacade* facade = s_facade;
    s_facade = nullptr;
    if (facade != nullptr)
        facade->Term();
    DeleteInHeap(facade);
}

void CAiFacade::SwitchCompanionProgram(int32_t characterId, int32_t logicIndex)
{
    if (CAiManager* manager = CAiManager::Get())
        manager->SwitchCompanionProgram(characterId, logicIndex);
}

void CAiFacade::SwitchOtherProgram(int32_t characterId, int32_t logicIndex)
{
    if (CAiManager* manager = CAiManager::Get())
        manager->SwitchOtherProgram(characterId, logicIndex);
}

void CAiFacade::ClearAreaFilter()
{
    if (g_routeGraph != nullptr)
        g_routeGraph->ClearEnabledIds();
}

void CAiFacade::AddAreaFilterKey(int32_t key)
{
    if (g_routeGraph != nullptr)
        g_routeGraph->EnableId(key);
}

void CAiFacade::RebuildAreaGrid()
{
    if (g_routeGraph != nullptr)
        g_routeGraph->Rebuild();
}
