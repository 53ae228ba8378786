#include "ai/AiVillageMap.h"

#include "ai/AiManager.h"
#include "world/MsbRouteMap.h"
#include "world/RouteGraph.h"

#include <optional>

namespace {

// The graph's view of the current map; lives from Begin to End.
std::optional<CMsbRouteMap> s_routeMap;

}  // namespace

void AiVillageMapBegin(const CMsbMap* map)
{
    // A fresh graph: one kept from another map could still point at it.
    DestroyRouteGraph();
    s_routeMap.emplace(map);
    CreateRouteGraph();
    // Setting the map builds the paths once and leaves the graph unbuilt
    // until ids are enabled and it is rebuilt.
    if (g_routeGraph != nullptr)
        g_routeGraph->SetMap(&*s_routeMap);
    if (CAiManager* manager = CAiManager::Get()) {
        AiManagerSetup(manager, CAiManager::kModeMapArea);
        manager->BeginMode(CAiManager::kModeMapArea);
    }
}

void AiVillageMapUpdate(float dt)
{
    if (CAiManager* manager = CAiManager::Get())
        AiManagerUpdate(manager, dt);
}

void AiVillageMapEnd()
{
    if (CAiManager* manager = CAiManager::Get())
        manager->Shutdown();
    DestroyRouteGraph();
    s_routeMap.reset();
}
