// One village frame of the AI: 64 actor brains walking routes among 64
// characters, each steering query testing every character for blockers.
#include "BenchSupport.h"

#include "ai/AiActorBrain.h"
#include "ai/AiCharacters.h"
#include "ai/AiManager.h"
#include "world/RouteGraph.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int32_t kCharacters = 64;

struct Character
{
    int32_t handle = 0;
    float position[3] = {};
    float heading = 0.0f;
    int32_t code = 0;
    float target = 0.0f;
};

// The characters as the AI sees them: plain records.
class BenchCharacters final : public IAiCharacters
{
public:
    std::vector<Character> all;

    static Character& C(const CActor* a) { return *reinterpret_cast<Character*>(const_cast<CActor*>(a)); }
    CActor* A(size_t i) const { return reinterpret_cast<CActor*>(const_cast<Character*>(&all[i])); }

    uint32_t GetSlotCount() const override { return static_cast<uint32_t>(all.size()); }
    CActor* GetSlot(uint32_t i) const override { return i < all.size() ? A(i) : nullptr; }
    CActor* Resolve(int32_t handle) const override
    {
        const int32_t i = handle - 1;
        return i >= 0 && i < static_cast<int32_t>(all.size()) ? A(static_cast<size_t>(i)) : nullptr;
    }
    int32_t FindHandleByCharacterId(int32_t id) const override { return id + 1; }
    int32_t GetHandle(const CActor* a) const override { return C(a).handle; }
    uint16_t GetStatusFlags(const CActor*) const override { return 0; }
    int32_t GetCharacterId(const CActor* a) const override { return C(a).handle - 1; }
    bool GetRowLogicIndex(const CActor*, int32_t*) const override { return false; }
    bool GetPosition(const CActor* a, float out[3]) const override
    {
        for (int i = 0; i < 3; ++i)
            out[i] = C(a).position[i];
        return true;
    }
    bool HasKindData(const CActor*) const override { return true; }
    void SetActionCode(CActor* a, int32_t code) override { C(a).code = code; }
    float GetGaugeValue(const CActor*, int32_t) const override { return 0.0f; }
    float GetHeading(const CActor* a) const override { return C(a).heading; }
    float GetHitRadius(const CActor*) const override { return 0.3f; }
    bool IsCarriedOrHeld(const CActor*) const override { return false; }
    int32_t GetLinkedHandle(const CActor*) const override { return -1; }
    void WriteCommand(CActor* a, int32_t code, const float* heading) override
    {
        C(a).code = code;
        if (heading != nullptr)
            C(a).target = *heading;
    }
    bool GetActivityRow(int32_t, const uint8_t**, uint32_t*) const override { return false; }
};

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
        if (placeId < 1 || placeId > 8)
            return false;
        *out = At(placeId - 1);
        return true;
    }
    static Vector4 At(int32_t node)
    {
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
    g_characters = new BenchCharacters;
    g_characters->all.resize(kCharacters);
    for (int32_t i = 0; i < kCharacters; ++i) {
        Character& c = g_characters->all[static_cast<size_t>(i)];
        c.handle = i + 1;
        const Vector4 p = RingMap::At(i % 8);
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
        CAiAgent* agent = manager->ResolveAgent(manager->FindAgentByKey(i + 1));
        CAiActorBrain* brain = agent->GetActorBrain();
        for (int32_t k = 0; k < 4; ++k) {
            CAiRoutePoint point;
            point.pointId = (i + 2 * k + 4) % 8 + 1;
            brain->GetRoute().AppendPoint(point);
        }
        brain->GetRoute().hasRoute = 1;
        brain->GetRoute().loop = 1;
        brain->GetRoute().Rewind();
        brain->SetRouteEnabled(true);
    }
}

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
    if (g_heaps == nullptr)
        SetUpVillage();
    CAiManager* manager = CAiManager::Get();
    int32_t walking = 0;
    for (auto _ : state) {
        ::AiManagerUpdate(manager, 1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    for (const Character& c : g_characters->all)
        walking += c.code == kAiActionWalk ? 1 : 0;
    state.counters["walking"] = walking;
}
BENCHMARK(AiManagerUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, TearDownVillage); }
