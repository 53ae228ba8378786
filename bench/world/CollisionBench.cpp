/*
 * Builds hit models, character bodies and a route graph outside the timed loops, then times one
 * kind of work per benchmark. Model images come from hmdtool writers, are loaded into CHmdModel,
 * and their model data backs the hit shapes handed to a mesh query or to the shared g_mapHitWorld.
 * The character benchmarks need a fixed order: create the world, add the static shapes, set up the
 * bodies, call Build, run the frames, then drop the bodies before the world and the model data
 * last. The heaps behind this are shared through g_heaps, made by whichever benchmark first needs
 * them and freed in Teardown.
 */
#include "BenchSupport.h"
#include "hmd/HmdSamples.h"
#include "hmd/HmdWriter.h"
#include "msb/MsbWriter.h"
#include "world/CollisionServices.h"
#include "world/HitBody.h"
#include "world/HitModelShape.h"
#include "world/HitQuery.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"
#include "resource/HmdModel.h"
#include "world/MsbMap.h"
#include "world/RouteGraph.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Collision figures: one mesh query of 200 sub-steps, 32 character bodies
// moved through a frame against writer-made hit models and against the
// sample village's, and a route graph rebuild over 128 nodes.
namespace {

// One loaded hit model with its backing bytes and a placed shape. The data pointer is raw and no
// destructor here frees it, so the benchmark that made the stage passes it to DeleteInHeap before
// the stage itself goes.
struct Stage
{
    std::vector<uint8_t> image;
    CHmdModel model;
    CHmdModelData* data = nullptr;
    CHitModelShape shape;
};

// Null until a benchmark needs it, so any single benchmark can be run by a filter without relying
// on an earlier one.
CBenchHeaps* g_heaps = nullptr;

// A 32 × 32 rolling terrain of 1-unit cells with a wall, as the village
// ground will be.
Stage* MakeStage(float x, float z)
{
    // The heaps must exist before CreateModelData, whose result is later returned with
    // DeleteInHeap.
    if (g_heaps == nullptr)
        g_heaps = new CBenchHeaps();
    Stage* stage = new Stage();
    std::string error;
    stage->image = hmdtool::WriteHmd(hmdtool::MakeSampleTerrain(32, 1.0f), &error);
    stage->model.Load(stage->image.data(), static_cast<uint32_t>(stage->image.size()), "terrain.hmd", false);
    stage->data = stage->model.CreateModelData();
    // Row 3 of the matrix carries the translation, so only its x and z columns are set and the
    // ground stays at its own height.
    Matrix44 m;
    m(3, 0) = x;
    m(3, 2) = z;
    stage->shape.Set(stage->data, m, 0);
    return stage;
}

void BM_MeshQuery200SubSteps(benchmark::State& state)
{
    std::unique_ptr<Stage> stage(MakeStage(0, 0));
    CHitCapsule mover;
    // 50 units at a radius of 0.5: 200 half-radius sub-steps along the ground.
    mover.SetSegment(Vector4{41, 0.3f, 16, 1}, Vector4{-9, 0.3f, 16, 1}, 0, 0.5f);
    for (auto _ : state) {
        // A fresh result and query in each pass keep one pass from starting with what the last one
        // found. The mover can stay outside the loop because its segment does not change here.
        CHitResult result;
        CHitMeshQuery(mover, &result, &stage->shape).Run();
        benchmark::DoNotOptimize(result.push);
    }
    DeleteInHeap(stage->data);
}
BENCHMARK(BM_MeshQuery200SubSteps)->Unit(benchmark::kMicrosecond);

void BM_MoveCharacter32Bodies(benchmark::State& state)
{
    CMapHitWorld::Create();
    std::vector<std::unique_ptr<Stage>> stages;
    for (int i = 0; i < 4; ++i) {
        // The offsets come out as (0, 0), (32, 0), (0, 32) and (32, 32), so the four 32-unit
        // terrains join into one ground 64 units on a side.
        stages.emplace_back(MakeStage(static_cast<float>((i % 2) * 32), static_cast<float>((i / 2) * 32)));
        g_mapHitWorld->AddStatic(&stages.back()->shape, 6, 0x1407, 0x1000000 + i);
    }
    std::vector<std::unique_ptr<CHitBody>> bodies;
    std::vector<Vector4> feet;
    for (int i = 0; i < 32; ++i) {
        bodies.push_back(std::make_unique<CHitBody>(0x2000000 + i, nullptr, true, false));
        // Eight columns 6 units apart and four rows 12 apart: body 9 is in column 1, row 1 and
        // starts at x = 14, z = 20. The last one stands at x = 50, z = 44, still on the joined
        // ground.
        Vector4 foot{8.0f + static_cast<float>(i % 8) * 6.0f, 0.5f, 8.0f + static_cast<float>(i / 8) * 12.0f, 1};
        bodies.back()->Init(foot, 1, 0x1463, 1, 0x1463, 0.5f);
        bodies.back()->trackMoves = 1;
        feet.push_back(foot);
    }
    // Build comes after the statics and the bodies are in place and before the first Update.
    g_mapHitWorld->Build(8, 8);
    const Vector4 gravity{0, -9.8f, 0, 1};
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 30.0f;
        for (size_t i = 0; i < bodies.size(); ++i) {
            // Each walks a small circle.
            float angle = time + static_cast<float>(i);
            // The target lies 0.1 units from the current feet, and adding the index to the angle
            // gives each body another direction. Update also gets the address of feet[i], so the
            // next frame's target starts from whatever it holds by then.
            Vector4 wanted{feet[i].x + 0.1f * std::cos(angle), feet[i].y, feet[i].z + 0.1f * std::sin(angle), 1};
            bodies[i]->Update(wanted, gravity, &feet[i], 1.0f / 30.0f);
        }
    }
    // The bodies go while the world still exists, and the model data goes only after the world
    // that was given the shapes.
    bodies.clear();
    CMapHitWorld::Destroy();
    for (auto& stage : stages)
        DeleteInHeap(stage->data);
}
BENCHMARK(BM_MoveCharacter32Bodies)->Unit(benchmark::kMicrosecond);

// The sample village's hit parts: the hit models written from the map
// binder's OBJ sources, placed by the type-5 parts of its map file.
struct Village
{
    // Keyed by model name, so a model used by several parts is read and converted once.
    std::map<std::string, std::unique_ptr<Stage>> models;
    std::vector<uint8_t> map;
    CMsbMap msb;
    // Runs in step with data: shape i was set from data i, one pair per placed part. The data
    // pointers are raw and the benchmark frees them.
    std::vector<std::unique_ptr<CHitModelShape>> shapes;
    std::vector<CHmdModelData*> data;
};

bool LoadVillage(Village* village, std::string* error)
{
    const std::string dir = LUMITARA_SOURCE_DIR "/data/disc";
    if (!msbtool::WriteFromFile(dir + "/MapStudio/m0100.msb.txt", &village->map, error) ||
        !village->msb.Attach(village->map.data(), static_cast<uint32_t>(village->map.size())))
        return false;
    village->msb.SetLayerFilters(0, -1);
    for (int32_t i = 0; i < village->msb.GetPartCount(5); ++i) {
        const MsbPartEntry part = village->msb.GetPartOfType(5, i);
        // A part that is not found leads to an empty model entry, which tests false below. Such a
        // part is passed over instead of failing the whole load.
        const MsbModelEntry entry = part ? village->msb.GetModelByIndex(part.GetModelIndex()) : MsbModelEntry{};
        if (!entry)
            continue;
        // Indexing the map adds a null slot for a new name, so null means the model is not loaded
        // yet. The reference makes the assignment below fill that same slot.
        std::unique_ptr<Stage>& stage = village->models[entry.GetName()];
        if (stage == nullptr) {
            stage = std::make_unique<Stage>();
            hmdtool::Model model;
            if (!hmdtool::ReadObj(dir + "/model/map/m0100/" + entry.GetName() + ".obj", &model, error))
                return false;
            stage->image = hmdtool::WriteHmd(model, error);
            if (!stage->model.Load(stage->image.data(), static_cast<uint32_t>(stage->image.size()), entry.GetName(),
                                   false))
                return false;
        }
        // Model data and shape are made per part even when the model is shared, because each part
        // has its own matrix. Three parts of one model cost one OBJ read and three CreateModelData
        // calls.
        village->data.push_back(stage->model.CreateModelData());
        village->shapes.push_back(std::make_unique<CHitModelShape>());
        village->shapes.back()->Set(village->data.back(), part.GetMatrix(), 0);
    }
    return true;
}

void BM_MoveCharacter32BodiesInTheVillage(benchmark::State& state)
{
    if (g_heaps == nullptr)
        g_heaps = new CBenchHeaps();
    Village village;
    std::string error;
    if (!LoadVillage(&village, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CMapHitWorld::Create();
    for (size_t i = 0; i < village.shapes.size(); ++i)
        g_mapHitWorld->AddStatic(village.shapes[i].get(), 6, 0x1407, 0x3000000 + static_cast<int32_t>(i));
    std::vector<std::unique_ptr<CHitBody>> bodies;
    std::vector<Vector4> feet;
    // An 8 × 4 crowd over the square, some of it against the houses.
    for (int i = 0; i < 32; ++i) {
        bodies.push_back(std::make_unique<CHitBody>(0x2000000 + i, nullptr, true, false));
        // Columns run from x = -10.5 to 10.5 in steps of 3, rows from z = -6 to 6 in steps of 4.
        Vector4 foot{-10.5f + static_cast<float>(i % 8) * 3.0f, 0.0f, -6.0f + static_cast<float>(i / 8) * 4.0f, 1};
        bodies.back()->Init(foot, 1, 0x1463, 1, 0x1463, 0.5f);
        bodies.back()->trackMoves = 1;
        feet.push_back(foot);
    }
    g_mapHitWorld->Build(8, 8);
    const Vector4 gravity{0, -9.8f, 0, 1};
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 30.0f;
        for (size_t i = 0; i < bodies.size(); ++i) {
            float angle = time + static_cast<float>(i);
            Vector4 wanted{feet[i].x + 0.1f * std::cos(angle), feet[i].y, feet[i].z + 0.1f * std::sin(angle), 1};
            bodies[i]->Update(wanted, gravity, &feet[i], 1.0f / 30.0f);
        }
    }
    // Reported beside the time because the cost depends on how many hit parts the map file placed.
    state.counters["hit_parts"] = static_cast<double>(village.shapes.size());
    bodies.clear();
    CMapHitWorld::Destroy();
    for (CHmdModelData* data : village.data)
        DeleteInHeap(data);
}
BENCHMARK(BM_MoveCharacter32BodiesInTheVillage)->Unit(benchmark::kMicrosecond);

// A 16 × 8 grid of nodes 10 units apart, worked out from the index alone. Node 17 is column 1, row
// 1, at x = 10, z = 10.
class GridRoutes final : public IRouteMap
{
public:
    int32_t GetRouteNodeCount() const override { return 128; }
    bool GetRouteNode(int32_t node, RouteNodeInfo* out) const override
    {
        out->hasId = true;
        // Nodes 64 apart share an id, such as 0 and 64, so enabling ids 0 to 63 covers the 128
        // nodes.
        out->id = node % 64;
        out->radius = 2.0f;
        out->position = Vector4{static_cast<float>(node % 16) * 10.0f, 0, static_cast<float>(node / 16) * 10.0f, 1};
        return true;
    }
    int32_t GetRouteCount() const override { return 2 * 128; }
    bool GetRouteEnds(int32_t route, int32_t* a, int32_t* b) const override
    {
        // Even routes lead to the next column and odd ones to the next row. Route 2 joins nodes 1
        // and 2, route 3 joins 1 and 17. At the far edges there is no neighbour, so the route ends
        // where it began: route 30 runs from 15 to 15, and route 241 from 120 to 120. This keeps
        // the count at two per node.
        int32_t node = route / 2;
        *a = node;
        *b = route % 2 == 0 ? (node % 16 < 15 ? node + 1 : node) : (node + 16 < 128 ? node + 16 : node);
        return true;
    }
    bool GetPlacePosition(int32_t, Vector4*) const override { return false; }
};

void BM_RouteGraphRebuild128(benchmark::State& state)
{
    if (g_heaps == nullptr)
        g_heaps = new CBenchHeaps();
    // The graph is made first, then given its map and its enabled ids, so that the timed Rebuild
    // has the full grid to work on. The map is a local and outlives the graph, which is destroyed
    // before the function returns.
    CreateRouteGraph();
    GridRoutes map;
    g_routeGraph->SetMap(&map);
    for (int32_t id = 0; id < 64; ++id)
        g_routeGraph->EnableId(id);
    for (auto _ : state)
        benchmark::DoNotOptimize(g_routeGraph->Rebuild());
    DestroyRouteGraph();
}
BENCHMARK(BM_RouteGraphRebuild128)->Unit(benchmark::kMillisecond);

// Deleting null is harmless, so this also works when no benchmark made the heaps.
void Teardown()
{
    delete g_heaps;
    g_heaps = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Teardown); }
