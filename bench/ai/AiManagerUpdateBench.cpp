// One village frame of the AI: 64 actor brains walking routes among 64
// characters, each steering query testing every character for blockers.
#include "AiBenchWorld.h"
#include "BenchSupport.h"

#include "ai/AiActorBrain.h"
#include "ai/AiManager.h"
#include "world/RouteGraph.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int32_t kCharacters = 64;

// Eight route nodes in a ring of radius 20, places at each.
class RingMap final : public IRouteMap
{
public:
    int32_t GetRouteNodeCount() const override { return 8; }
    bool GetRouteNode(int32_t node, RouteNodeInfo* out) const override
    {
        if (node < 0 || node >= 8)
            return false;
        out->hasId = true;
        // All nodes share id 7, the one SetUpVillage enables in the graph.
        out->id = 7;
        out->radius = 3.0f;
        out->position = At(node);
        return true;
    }
    int32_t GetRouteCount() const override { return 8; }
    bool GetRouteEnds(int32_t route, int32_t* a, int32_t* b) const override
    {
        *a = route;
        *b = (route + 1) % 8;
        return true;
    }
    bool GetPlacePosition(int32_t placeId, Vector4* out) const override
    {
        // Places count from 1 and nodes from 0: place 5 stands on node 4, opposite node 0.
        if (placeId < 1 || placeId > 8)
            return false;
        *out = At(placeId - 1);
        return true;
    }
    static Vector4 At(int32_t node)
    {
        // An eighth of a turn per node: node 2 gives 1.570796, so its point is about (20, 0, 0).
        const float a = static_cast<float>(node) * 0.785398f;
        return Vector4{20.0f * std::sin(a), 0.0f, 20.0f * std::cos(a), 1.0f};
    }
};

CBenchHeaps* g_heaps = nullptr;
BenchCharacters* g_characters = nullptr;
RingMap g_map;

void SetUpVillage()
{
    g_heaps = new CBenchHeaps;
    // Plain villagers: no logic row, no hit points, nothing in view.
    g_characters = new BenchCharacters;
    g_characters->viewFlags = 0;
    g_characters->hitPoints = 0;
    g_characters->hasLogicRow = false;
    g_characters->Resize(kCharacters);
    for (int32_t i = 0; i < kCharacters; ++i) {
        BenchCharacter& c = g_characters->all[static_cast<size_t>(i)];
        c.heading = 0.0f;
        const Vector4 p = RingMap::At(i % 8);
        // Spreads the characters sharing a node along x: character 17 is at node 1, shifted by 2 *
        // 0.4 = 0.8.
        c.position[0] = p.x + 0.4f * static_cast<float>(i / 8);
        c.position[2] = p.z;
    }
    SetAiCharacters(g_characters);
    CreateRouteGraph();
    g_routeGraph->SetMap(&g_map);
    g_routeGraph->EnableId(7);
    g_routeGraph->Rebuild();
    CAiManager::Create();
    CAiManager* manager = CAiManager::Get();
    manager->BeginMode(CAiManager::kModeMapArea);
    for (int32_t i = 0; i < kCharacters; ++i) {
        // The key is the character's handle, i + 1 under the default handleBase of 1. The lookup
        // comes after BeginMode and needs an agent for each character.
        CAiAgent* agent = manager->ResolveAgent(manager->FindAgentByKey(i + 1));
        CAiActorBrain* brain = agent->GetActorBrain();
        for (int32_t k = 0; k < 4; ++k) {
            CAiRoutePoint point;
            // Starts half a ring away and takes every other node: character 0 gets places 5, 7, 1
            // and 3, and looping from 3 back to 5 keeps the same step.
            point.pointId = (i + 2 * k + 4) % 8 + 1;
            brain->GetRoute().AppendPoint(point);
        }
        brain->GetRoute().hasRoute = 1;
        brain->GetRoute().loop = 1;
        brain->GetRoute().Rewind();
        brain->SetRouteEnabled(true);
    }
}

// The manager goes while the graph and the characters still exist, and the heaps go last.
void TearDownVillage()
{
    if (CAiManager* manager = CAiManager::Get()) {
        manager->Shutdown();
        CAiManager::Destroy();
    }
    DestroyRouteGraph();
    SetAiCharacters(nullptr);
    delete g_characters;
    delete g_heaps;
    g_characters = nullptr;
    g_heaps = nullptr;
}

void AiManagerUpdate(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count. The
    // village is built once, outside the timed loop, and keeps its state between calls.
    if (g_heaps == nullptr)
        SetUpVillage();
    CAiManager* manager = CAiManager::Get();
    int32_t walking = 0;
    // The leading :: in the call picks the AI's own function, which the benchmark of the same name
    // hides here.
    for (auto _ : state) {
        ::AiManagerUpdate(manager, 1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    // Counted after timing, from each character's last code: at most 64, it shows how many brains
    // were walking at the end.
    for (const BenchCharacter& c : g_characters->all)
        walking += c.code == kAiActionWalk ? 1 : 0;
    state.counters["walking"] = walking;
}
BENCHMARK(AiManagerUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, TearDownVillage); }
