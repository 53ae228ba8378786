// One frame of the pig race: four pigs, each carrying its rider, running
// action kind 201 from their racer records, through the character manager's
// race update and the item objects' update, and eight race hit objects (the
// pigs' four strikes and four traps) moved and tested against the race's
// collision world. Without motions (the binders hold none) the target is
// below 0.1 ms a frame in the optimised build, which measured 6 µs of CPU.
#include "BenchSupport.h"
#include "RaceBenchSupport.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/ItemObjectManager.h"
#include "minigame/race/RacerHooks.h"
#include "minigame/race/RacerKinds.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/RaceHitObject.h"
#include "chract/ActionFileWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "minigame/race/RaceProgress.h"
#include "msb/MsbWriter.h"
#include "param/ParamWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/ParamManager.h"
#include "world/HitWorld.h"
#include "world/MsbMap.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using racebench::kPig;

const char* const kMap = R"(section MODEL_PARAM_ST
model c2030 type=4
section PARTS_PARAM_ST
part start0 type=4 model=c2030 pos=0,0,0
part start1 type=4 model=c2030 pos=0,0,2
part start2 type=4 model=c2030 pos=0,0,4
part start3 type=4 model=c2030 pos=0,0,6
)";

std::vector<uint8_t> Script()
{
    chract::ActionFile file;
    file.named[0] = 0;
    chract::State run;
    run.actionKind = 201;
    run.attributes = chract::Attributes{};
    run.attributes->actionNumber = 1;
    // Three condition tests a frame: the race's phase, a flag and the word.
    run.transitions.push_back(
        {0,
         {{202, true, 0, std::nullopt}, {208, true, 0, std::nullopt}, {1, true, 0, std::vector<uint8_t>{1, 0, 0, 0}}}});
    file.states.push_back(run);
    std::vector<uint8_t> image;
    std::string error;
    chract::Write(file, &image, &error);
    return image;
}

struct RaceFixture
{
    CBenchHeaps heaps;
    std::vector<uint8_t> script = Script();
    std::vector<uint8_t> tables[3];
    std::vector<uint8_t> mapImage;
    CMsbMap map;
    CRaceHitObject objects[8];

    RaceFixture()
    {
        racebench::CreateRacerManagers();
        racebench::AttachRacerCharacters(tables[0]);
        CParamWriter players;
        CParamRowBuilder row(124);
        row.F32(4, 0.05f).F32(8, 0.02f).F32(24, 2.0f).F32(28, 0.5f).F32(32, 0.01f).U8(72, 3).U8(73, 3);
        players.AddRow(kPig, row.Bytes());
        racebench::Attach(kPigRacePlayerKey, players, tables[1]);
        CParamWriter common;
        common.AddRow(0, CParamRowBuilder(80).U8(37, 2).Bytes());
        racebench::Attach(kPigRaceCommonKey, common, tables[2]);
        CItemObjectManager::Create();
        GetItemObjectManager()->Init();
        CHitWorld::Create();
        CRaceProgress::Create();
        g_raceProgress->SetPhase(CRaceProgress::kStateRunning);
        g_raceProgress->SetGoalX(1.0e6f);
        racebench::CacheRacerFiles(script);
        racebench::AttachMap(kMap, mapImage, map);
        CCharacterManager::Create();
        CCharacterManager* manager = CCharacterManager::Get();
        manager->Spawn(&map, 1, kSceneModePigRace, -1, -1);
        int32_t pigs = 0;
        for (uint32_t i = 0; i < manager->GetSlotCount(); ++i) {
            CActor* actor = manager->GetSlot(i);
            const CRacerResource* racer = actor != nullptr ? GetRacerResource(actor->GetRef()->GetStatus()) : nullptr;
            if (racer == nullptr || !racer->HasFlags(kStatusPig))
                continue;
            if (actor->GetRef()->GetHeldItemCharacter() == nullptr)
                std::fprintf(stderr, "bench: pig %d carries no rider\n", pigs);
            objects[pigs].Start(int32_t(actor->GetHandle()), CRaceHitObject::kRacerStrike, Vector4{0, 0, 0, 1});
            objects[4 + pigs].Start(900 + pigs, CRaceHitObject::kTrap, Vector4{10.0f * float(pigs), 0, 0, 1});
            objects[4 + pigs].SetHitEnabled(true);
            ++pigs;
        }
        if (pigs != 4 || manager->GetSlotCount() != 8)
            std::fprintf(stderr, "bench: %d pigs of %u characters\n", pigs, manager->GetSlotCount());
    }
};

std::unique_ptr<RaceFixture> g_race;

// Items: frames (one race update of all eight characters and the objects).
void BM_RaceFrame(benchmark::State& state)
{
    if (!g_race)
        g_race = std::make_unique<RaceFixture>();
    CCharacterManager* manager = CCharacterManager::Get();
    for (auto _ : state) {
        manager->Update(1.0f / 30);
        GetItemObjectManager()->Update(1.0f / 30);
        for (CRaceHitObject& object : g_race->objects)
            object.Update(1.0f / 30);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

void Teardown()
{
    if (!g_race)
        return;
    CCharacterManager::Destroy();
    GetItemObjectManager()->Shutdown();
    CItemObjectManager::Destroy();
    CHitWorld::Destroy();
    CRaceProgress::Destroy();
    g_race.reset();
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Teardown); }
