// One race step of the race's own parts: four pigs with their riders (three
// of them computer pigs, each with a brain choosing among its states every
// frame), 16 course zones warning the brains and read by them, 40 items and
// a give point, 20 hit bodies (the four pigs' and 16 course objects') and 8
// shots waiting for their delay, through the character manager's race
// update, the course frame, the course zones, the race item manager and the
// hit-body manager; the pigs go round the busy stretch (x 0 to 100) again
// and again. The target is below 0.3 ms a frame in the optimised build,
// which measured 10 µs of CPU.
#include "BenchSupport.h"
#include "RaceBenchSupport.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/ItemObjectManager.h"
#include "minigame/race/RacerHooks.h"
#include "minigame/race/RacerKinds.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "chract/ActionFileWriter.h"
#include "minigame/race/RaceCourseFrame.h"
#include "foundation/memory/HeapAlloc.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceAiStates.h"
#include "minigame/race/RaceCourseHooks.h"
#include "minigame/race/RaceHitBody.h"
#include "minigame/race/RaceItemManager.h"
#include "minigame/race/RaceZones.h"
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

// Forty item points stand at x = 5 + 2.5i, so item0 is at 5 and item39 at 102.5, while z steps
// through -1.6, -0.8, 0, 0.8 and 1.6 and starts over. The text ends inside POINT_PARAM_ST on a
// complete line, which lets MapText append further points without a section header. The fixture
// checks for 40 items, so a point added or dropped here needs that check changed too.
const char* const kMap = R"(section MODEL_PARAM_ST
model c2030 type=4
section PARTS_PARAM_ST
part start0 type=4 model=c2030 pos=0,0,-1.5
part start1 type=4 model=c2030 pos=0,0,-0.5
part start2 type=4 model=c2030 pos=0,0,0.5
part start3 type=4 model=c2030 pos=0,0,1.5
section POINT_PARAM_ST
point start type=10 shape=1 pos=0,0,0 data=u8:4
point goal type=10 shape=1 pos=1000,0,0 data=u8:5
point give type=10 shape=1 pos=3,0,0 data=u8:8,u8:99,u8:1,u8:0
point item0 type=11 shape=1 pos=5.0,0,-1.6 data=u8:5
point item1 type=11 shape=1 pos=7.5,0,-0.8 data=u8:6
point item2 type=11 shape=1 pos=10.0,0,0.0 data=u8:7
point item3 type=11 shape=1 pos=12.5,0,0.8000000000000003 data=u8:15
point item4 type=11 shape=1 pos=15.0,0,1.6 data=u8:99
point item5 type=11 shape=1 pos=17.5,0,-1.6 data=u8:5
point item6 type=11 shape=1 pos=20.0,0,-0.8 data=u8:6
point item7 type=11 shape=1 pos=22.5,0,0.0 data=u8:7
point item8 type=11 shape=1 pos=25.0,0,0.8000000000000003 data=u8:15
point item9 type=11 shape=1 pos=27.5,0,1.6 data=u8:99
point item10 type=11 shape=1 pos=30.0,0,-1.6 data=u8:5
point item11 type=11 shape=1 pos=32.5,0,-0.8 data=u8:6
point item12 type=11 shape=1 pos=35.0,0,0.0 data=u8:7
point item13 type=11 shape=1 pos=37.5,0,0.8000000000000003 data=u8:15
point item14 type=11 shape=1 pos=40.0,0,1.6 data=u8:99
point item15 type=11 shape=1 pos=42.5,0,-1.6 data=u8:5
point item16 type=11 shape=1 pos=45.0,0,-0.8 data=u8:6
point item17 type=11 shape=1 pos=47.5,0,0.0 data=u8:7
point item18 type=11 shape=1 pos=50.0,0,0.8000000000000003 data=u8:15
point item19 type=11 shape=1 pos=52.5,0,1.6 data=u8:99
point item20 type=11 shape=1 pos=55.0,0,-1.6 data=u8:5
point item21 type=11 shape=1 pos=57.5,0,-0.8 data=u8:6
point item22 type=11 shape=1 pos=60.0,0,0.0 data=u8:7
point item23 type=11 shape=1 pos=62.5,0,0.8000000000000003 data=u8:15
point item24 type=11 shape=1 pos=65.0,0,1.6 data=u8:99
point item25 type=11 shape=1 pos=67.5,0,-1.6 data=u8:5
point item26 type=11 shape=1 pos=70.0,0,-0.8 data=u8:6
point item27 type=11 shape=1 pos=72.5,0,0.0 data=u8:7
point item28 type=11 shape=1 pos=75.0,0,0.8000000000000003 data=u8:15
point item29 type=11 shape=1 pos=77.5,0,1.6 data=u8:99
point item30 type=11 shape=1 pos=80.0,0,-1.6 data=u8:5
point item31 type=11 shape=1 pos=82.5,0,-0.8 data=u8:6
point item32 type=11 shape=1 pos=85.0,0,0.0 data=u8:7
point item33 type=11 shape=1 pos=87.5,0,0.8000000000000003 data=u8:15
point item34 type=11 shape=1 pos=90.0,0,1.6 data=u8:99
point item35 type=11 shape=1 pos=92.5,0,-1.6 data=u8:5
point item36 type=11 shape=1 pos=95.0,0,-0.8 data=u8:6
point item37 type=11 shape=1 pos=97.5,0,0.0 data=u8:7
point item38 type=11 shape=1 pos=100.0,0,0.8000000000000003 data=u8:15
point item39 type=11 shape=1 pos=102.5,0,1.6 data=u8:99
)";

// Four course zones of each kind along the first stretch, alternating
// sides, the last of each spanning the track.
std::string MapText()
{
    // Zone i of a kind is centred at x = 6 + 12 * kind + 3 * i: kind 0 stands at 6, 9, 12 and 15,
    // and kind 3 ends at 51. The fixture expects the 16 zones that the two loops make.
    std::string text = kMap;
    for (int32_t kind = 0; kind < 4; ++kind)
        for (int32_t i = 0; i < 4; ++i) {
            // The longest line comes to fewer than 90 characters. A line cut short by snprintf
            // would lose its newline and run into the next point, so a longer format may need a
            // larger buffer.
            char line[160];
            std::snprintf(line, sizeof line,
                          "point zone%d_%d type=12 shape=4 pos=%d,0,%s shapedata=1.5,%s data=u8:%d,u8:0,u8:0\n", kind,
                          i, 6 + kind * 12 + i * 3, i % 2 == 0 ? "-1" : "1", i == 3 ? "6" : "1", kind);
            text += line;
        }
    return text;
}

std::vector<uint8_t> Script()
{
    chract::ActionFile file;
    file.named[0] = 0;
    chract::State run;
    run.actionKind = 201;
    // The attributes have to be filled before actionNumber can be set through them.
    run.attributes = chract::Attributes{};
    run.attributes->actionNumber = 1;
    file.states.push_back(run);
    std::vector<uint8_t> image;
    std::string error;
    chract::Write(file, &image, &error);
    return image;
}

// Sets up a running race in its constructor and holds the buffers and the map for as long as the
// benchmark runs. It has no destructor of its own: the managers it creates are globals, which
// Teardown destroys before it drops the fixture.
struct RaceStepFixture
{
    // Declared first, so the heaps exist before the other members and the constructor body, and go
    // only after all of them.
    CBenchHeaps heaps;
    std::vector<uint8_t> script = Script();
    // One buffer for each attached table. They are members because the writers in the constructor
    // are locals, gone when it returns.
    std::vector<uint8_t> tables[5];
    std::vector<uint8_t> mapImage;
    CMsbMap map;
    // Borrowed from the character manager's slots, not owned, so they must not be used once that
    // manager is destroyed.
    std::vector<CRacerResource*> pigs;

    RaceStepFixture()
    {
        racebench::CreateRacerManagers();
        racebench::AttachRacerCharacters(tables[0]);
        CParamWriter players;
        // The builder's argument is the row's size in bytes, and the first argument of F32 and U8
        // is an offset into it.
        CParamRowBuilder row(124);
        row.F32(4, 0.05f).F32(8, 0.02f).F32(24, 2.0f).F32(28, 0.5f).F32(32, 0.01f).U8(72, 3).U8(73, 3);
        players.AddRow(kPig, row.Bytes());
        racebench::Attach(kPigRacePlayerKey, players, tables[1]);
        CParamWriter common;
        // Throws 4 to 8 ahead; shots wait long enough to stay queued.
        common.AddRow(0, CParamRowBuilder(80).U8(37, 2).F32(48, 4.0f).F32(52, 8.0f).F32(56, 1.0e9f).Bytes());
        racebench::Attach(kPigRaceCommonKey, common, tables[2]);
        CParamWriter give;
        // The bytes 5, 6, 7 and 15 are ones that the map's item points carry as well.
        give.AddRow(1, CParamRowBuilder(12).U8(0, 5).U8(2, 6).U8(4, 7).U8(6, 15).F32(8, 0.5f).Bytes());
        racebench::Attach(60, give, tables[3]);
        // Every state in play: chances high, costs spread, short durations.
        CParamWriter ai;
        CParamRowBuilder brain(100);
        for (uint32_t chance : {0u, 1u, 2u, 4u, 5u, 6u, 9u, 11u})
            brain.U8(chance, 60);
        brain.U8(39, 40).U8(40, 30).U8(41, 30).U8(42, 50);
        brain.F32(12, 50.0f).F32(16, 2.0f).F32(20, 3.0f).F32(28, 1.0f);
        // Nine consecutive floats, at offsets 48 to 80. At 1/30 a step, 0.2 is six steps, so
        // states run out and are chosen anew many times in a run.
        for (uint32_t duration : {48u, 52u, 56u, 60u, 64u, 68u, 72u, 76u, 80u})
            brain.F32(duration, 0.2f);
        ai.AddRow(0, brain.Bytes());
        racebench::Attach(kPigRaceAiKey, ai, tables[4]);
        CItemObjectManager::Create();
        GetItemObjectManager()->Init();
        CHitWorld::Create();
        CRaceProgress::Create();
        g_raceProgress->SetPhase(CRaceProgress::kStateRunning);
        // Far beyond anything the pigs reach, as the benchmark loop folds them back at x 100.
        g_raceProgress->SetGoalX(1.0e6f);
        g_raceProgress->SetRaceTime(5.0f);
        racebench::CacheRacerFiles(script);
        racebench::AttachMap(MapText(), mapImage, map);
        // From here the order matters: the tables, files and map are in place before the spawn,
        // and the course, item and hit-body managers are set up from the same map after it.
        // Teardown takes these managers down in the opposite order.
        CRaceAiBrainManager::Create();
        CCharacterManager::Create();
        CCharacterManager::Get()->Spawn(&map, 1, kSceneModePigRace, -1, -1);
        InstallRaceCourseFrame();
        CreateRaceCourseFrame();
        g_raceCourseFrame->Setup(&map);
        CreateRaceCourseZones();
        g_raceCourseZones->Build(&map);
        CRaceItemManager::Create();
        CRaceHitBodyManager::Create();
        g_raceItemManager->SetUpSet(&map);
        g_raceHitBodyManager->SetUpSet(&map);
        // The bodies stand on the centre line at x = 4 + 6i, from 4 to 94, which keeps them all
        // inside the stretch that the pigs repeat. With the pigs' four they make the 20 checked
        // below.
        for (int32_t i = 0; i < 16; ++i)
            g_raceHitBodyManager->AddBody(900 + i, CRaceHitObject::kTrap, Vector4{4.0f + 6.0f * float(i), 0, 0, 1});
        // Fills the queue to its limit. The target is the next pig round, so no pig shoots at
        // itself: shot 3 goes from pig 3 to pig 0.
        for (int32_t i = 0; i < CRaceHitBodyManager::kMaxShots; ++i) {
            RaceShotRequest shot;
            shot.bulletId = CRaceHitBodyManager::kShotBullet;
            shot.shooter = uint8_t(i % 4);
            shot.target = uint8_t((i + 1) % 4);
            g_raceHitBodyManager->QueueShot(shot);
        }
        g_raceAiBrainManager->ResetAll();
        CCharacterManager* manager = CCharacterManager::Get();
        for (uint32_t i = 0; i < manager->GetSlotCount(); ++i) {
            CActor* actor = manager->GetSlot(i);
            // A slot may be empty or hold something other than a pig, such as a rider, so both the
            // pointer and the pig flag are tested before the racer is kept.
            CRacerResource* racer = actor != nullptr ? GetRacerResource(actor->GetRef()->GetStatus()) : nullptr;
            if (racer != nullptr && racer->HasFlags(kStatusPig))
                pigs.push_back(racer);
        }
        const uint32_t zones = g_raceCourseZones->Kind0().Count() + g_raceCourseZones->Kind1().Count() +
                               g_raceCourseZones->Kind2().Count() + g_raceCourseZones->Kind3().Count();
        // A wrong count means that the timing would cover a different load from the intended one.
        // It is only reported on stderr, and the benchmark still runs.
        if (g_raceAiBrainManager->GetBrainCount() != 3 || g_raceItemManager->GetItemCount() != 40 ||
            g_raceHitBodyManager->GetBodyCount() != 20 || zones != 16)
            std::fprintf(stderr, "bench: %d brains, %d items, %d bodies, %u zones\n",
                         g_raceAiBrainManager->GetBrainCount(), g_raceItemManager->GetItemCount(),
                         g_raceHitBodyManager->GetBodyCount(), zones);
    }
};

// Kept outside the benchmark function because the library may call that several times with growing
// iteration counts. Later calls carry on with the same race.
std::unique_ptr<RaceStepFixture> g_race;

// Items: race steps.
void BM_RaceStep(benchmark::State& state)
{
    // Built before the timed loop, so the set-up does not count towards the result.
    if (!g_race)
        g_race = std::make_unique<RaceStepFixture>();
    // Can only be fetched once the fixture exists, since its constructor creates the manager.
    CCharacterManager* manager = CCharacterManager::Get();
    constexpr float kDt = 1.0f / 30;
    for (auto _ : state) {
        // The characters are updated first and the brains last, after the zones that warn them.
        // The wrap at the end takes off 100 instead of setting x to 0, which keeps the overshoot:
        // 100.4 becomes 0.4, and exactly 100 is left alone.
        manager->Update(kDt);
        GetItemObjectManager()->Update(kDt);
        g_raceCourseFrame->Update(kDt);
        g_raceCourseZones->Update(kDt);
        g_raceItemManager->Update(kDt);
        g_raceHitBodyManager->Update(kDt);
        g_raceAiBrainManager->Update(kDt);
        // Round the busy stretch again rather than run out past it.
        for (CRacerResource* racer : g_race->pigs)
            if (racer->position[0] > 100.0f)
                racer->position[0] -= 100.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaceStep)->Unit(benchmark::kMicrosecond);

void Teardown()
{
    // The fixture is missing when the benchmark never ran, for example when a filter left it out,
    // and then none of the managers below were created.
    if (!g_race)
        return;
    CRaceHitBodyManager::Destroy();
    CRaceItemManager::Destroy();
    DestroyRaceCourseZones();
    DestroyRaceCourseFrame();
    SetRaceCourseFrameHooks({});
    CCharacterManager::Destroy();
    CRaceAiBrainManager::Destroy();
    GetItemObjectManager()->Shutdown();
    CItemObjectManager::Destroy();
    CHitWorld::Destroy();
    CRaceProgress::Destroy();
    // Last, because the map, the table buffers and the heaps that the managers were set up with
    // live in the fixture.
    g_race.reset();
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Teardown); }
