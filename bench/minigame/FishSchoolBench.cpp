// The fishing state's frame: five schools of ten fish wandering their
// circles (the fishing maps hold at most five of five, or one of ten), each
// fish swimming its curve with its drift and flutter. Target: under 0.1 ms a
// frame in the optimised build.
//
// Measured (optimised build, one core of the development machine): about
// 10 µs a frame (0.2 µs a fish).
#include "BenchSupport.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/RandomGenerator.h"
#include "minigame/fishing/FishEntity.h"
#include "minigame/fishing/FishSchool.h"
#include "minigame/fishing/FishingState.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"

#include <vector>

namespace {

constexpr int32_t kSchools = 5;
constexpr int32_t kFishPerSchool = 10;

// Fish without map objects: the benchmark measures the behaviours.
class NoObjects : public CFishObjects
{
public:
    int32_t Create(int32_t, const MsbPartEntry&) override { return next++; }
    void SetMatrix(int32_t, const Matrix44&) override {}
    void Delete(int32_t) override {}
    int32_t next = 1;
};

struct Fixture
{
    CBenchHeaps heaps;
    std::vector<uint8_t> table;
    NoObjects objects;

    Fixture()
    {
        CParamManager::Create();
        CParamWriter fish;
        CParamRowBuilder row(52);
        row.S32(0, 300).S32(4, 1800).F32(8, 4.0f).F32(12, 0.5f).F32(16, 40.0f).F32(20, 0.5f);
        row.F32(24, 4.0f).F32(28, 0.5f).F32(32, 0.3f).F32(36, 15.0f).U8(40, 30).U8(41, 100).U8(43, 240);
        row.F32(44, 0.5f);
        fish.AddRow(0, row.Bytes());
        table = fish.Build();
        GetParamManager()->AttachTable(GetHeap(kHeapGameResource), CFishRow::kTableKey, table.data(),
                                       uint32_t(table.size()));
        SetFishObjects(&objects);
        GetRandomGenerator(kRandomField).SetSeed(42);
        CFishingState::Create();
        g_fishingState->SetMapId(610);
        for (int32_t s = 0; s < kSchools; ++s) {
            auto* school = NewInHeap<CFishSchool>(kHeapGameResource, s, Vector4{8.0f * s, 0.0f, 0.0f, 1.0f}, 3.0f);
            school->Populate({}, 610);
            for (int32_t f = 0; f < kFishPerSchool; ++f) {
                CFishEntity* entity = school->AddFish(0);
                Vector4 point;
                float heading = 0.0f;
                school->RandomSpawnPoint(&point, &heading);
                entity->Spawn(MsbPartEntry{}, point, CFishEntity::kAppearAtOnce, heading);
            }
            school->SortByDepth();
            g_fishingState->AdoptSchool(school);
        }
    }

    ~Fixture()
    {
        CFishingState::Destroy();
        SetFishObjects(nullptr);
        GetFishKindIndex().Clear();
        CParamManager::Destroy();
    }
};

void BM_FishSchoolsFrame(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        g_fishingState->UpdateSchools(1.0f / 30.0f);
    state.counters["fish"] = kSchools * kFishPerSchool;
}
BENCHMARK(BM_FishSchoolsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
