// One frame of a village: the player and 64 villagers, each running an
// 8-state action script whose states test three transitions a frame, with
// their event slots, animation event listener, emotion part (a mood of
// Emotion.param) and effect attachment list, the player and one villager
// each holding a lifted villager on an item object, through the character
// manager's update and draw and the item objects' update. Without motions
// (the binders hold none) the target is below 50 µs a frame; the optimised
// build measured 3.6 µs before these parts and the lifts, 7.9 µs after.
#include "BenchSupport.h"

#include "chr/actor/ActorRef.h"
#include "chr/items/ItemObjectManager.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/manager/CharacterManager.h"
#include "chract/ActionFileWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "param/ParamWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/ParamManager.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kVillagers = 64;

std::vector<uint8_t> Script()
{
    chract::ActionFile file;
    file.named[0] = 0;
    for (int16_t i = 0; i < 8; ++i) {
        chract::State s;
        s.actionKind = 0;
        s.motionId = i;
        s.attributes = chract::Attributes{};
        s.attributes->actionNumber = 1;
        for (int16_t t = 1; t <= 3; ++t)
            s.transitions.push_back({int16_t((i + t) % 8), {{1, true, 0, std::vector<uint8_t>{1, 0, 0, 0}}}});
        file.states.push_back(s);
    }
    std::vector<uint8_t> image;
    std::string error;
    chract::Write(file, &image, &error);
    return image;
}

struct VillageFixture
{
    CBenchHeaps heaps;
    std::vector<uint8_t> script = Script();
    std::vector<uint8_t> characters;
    std::vector<uint8_t> emotions;
    CCharacterPlacement placement;

    VillageFixture()
    {
        CFileDataManager::Create();
        CChrModelManager::Create();
        CChrAnimBinderManager::Create();
        CChrActionManager::Create();
        g_fileDataManager->AllocateBuckets();
        g_chrModelManager->AllocateBuckets();
        g_chrAnimBinderManager->AllocateBuckets();
        g_chrActionManager->AllocateBuckets();
        CParamManager::Create();
        CParamWriter rows;
        for (uint32_t id : {0u, 100u}) {
            CParamRowBuilder row(164);
            row.U8(0, 3).S16(16, 1).S16(44, 100).F32(20, 0.3f).F32(128, 1.0f);
            rows.AddRow(id, row.Bytes());
        }
        characters = rows.Build();
        GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 2, characters.data(), uint32_t(characters.size()));
        // Mood 1: no motion, expression or effect of its own.
        CParamWriter moods;
        CParamRowBuilder mood(48);
        mood.S32(0, -1).S32(4, -1).S32(8, -1).S32(20, -1).S8(24, -1);
        moods.AddRow(1, mood.Bytes());
        emotions = moods.Build();
        GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 4, emotions.data(), uint32_t(emotions.size()));
        CItemObjectManager::Create();
        GetItemObjectManager()->Init();
        for (const char* name : {"c0100", "c0000"})
            g_chrModelManager->InsertAndAddRef(NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), name);
        g_chrAnimBinderManager->InsertAndAddRef(NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "c0100_00");
        for (const char* id : {"0000000", "0000001"}) {
            const std::string path = std::string("game:/ChrAct2/") + id + ".ca2";
            g_fileDataManager->Adopt(path.c_str(), script.data(), int32_t(script.size()), false);
            g_chrActionManager->Acquire(path.c_str(), id, false);
        }
        CCharacterManager::Create();
        CCharacterManager* manager = CCharacterManager::Get();
        manager->PrepareSpawn(kVillagers + 1, GetHeap(kHeapGameResource));
        CCharacterSpawnParams params;
        params.placePart = &placement;
        auto* player = NewInHeap<CVillagePlayer>(GetHeap(kHeapGameResource));
        if (!player->Create("c0100", GetHeap(kHeapGameResource), params))
            std::fprintf(stderr, "bench: the player was not made\n");
        manager->SetLocalPlayerHandle(manager->AddCharacter(player));
        params.characterId = params.rowId = 100;
        params.emotionId = 1;
        std::vector<CActor*> villagers;
        for (int32_t i = 0; i < kVillagers; ++i) {
            placement.position[0] = float(i % 8);
            placement.position[2] = float(i / 8);
            auto* villager = NewInHeap<CVillager>(GetHeap(kHeapGameResource));
            if (!villager->Create("c0100", GetHeap(kHeapGameResource), params))
                std::fprintf(stderr, "bench: villager %d was not made\n", i);
            manager->AddCharacter(villager);
            villagers.push_back(villager);
        }
        // Two lifts held: the player holds villager 0, villager 1 holds 2.
        manager->Update(0.0f);
        const std::pair<CActor*, CActor*> lifts[] = {{player, villagers[0]}, {villagers[1], villagers[2]}};
        for (const auto& [holder, held] : lifts) {
            holder->GetRef()->TakeLiftTarget(int32_t(held->GetHandle()));
            holder->GetRef()->GrabLiftTarget();
            if (holder->GetRef()->GetHeldItemHandle() == -1)
                std::fprintf(stderr, "bench: a lift was not made\n");
        }
    }
};

std::unique_ptr<VillageFixture> g_village;

// Items: frames (one Update and one Draw of all 65 characters).
void BM_VillageFrame(benchmark::State& state)
{
    if (!g_village)
        g_village = std::make_unique<VillageFixture>();
    CCharacterManager* manager = CCharacterManager::Get();
    for (auto _ : state) {
        manager->Update(1.0f / 30);
        GetItemObjectManager()->Update(1.0f / 30);
        manager->Draw();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VillageFrame)->Unit(benchmark::kMicrosecond);

void Teardown()
{
    if (!g_village)
        return;
    GetItemObjectManager()->Shutdown();
    CItemObjectManager::Destroy();
    CCharacterManager::Destroy();
    g_village.reset();
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Teardown); }
