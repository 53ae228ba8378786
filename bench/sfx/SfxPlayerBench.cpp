// One player at its capacity: 1,024 spawns, 60 update steps of all of them,
// and the kill, as a whole and as spawn and step rates.
#include "BenchSupport.h"

#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxWriter.h"

#include <memory>

namespace {

// Times a player filled to capacity in three ways over one fixture type. The fixture binds one
// effect, opens the player's table and hands it the binder before SpawnAll fills it. Each
// benchmark call builds its own fixture, so no instances carry over between benchmarks.
constexpr int32_t kEffect = 54;
constexpr int32_t kSteps = 60;

struct PlayerFixture
{
    CBenchHeaps heaps;
    // Declared before the player, which is given its address, so it is destroyed after the player.
    CSfxParamBinder binder;
    std::unique_ptr<CSfxPlayer> player = std::make_unique<CSfxPlayer>();

    PlayerFixture()
    {
        binder.Reset();
        const std::vector<uint8_t> effect = sfx::WriteLastingEffect();
        binder.AddImage(kEffect, effect.data(), uint32_t(effect.size()));
        player->OpenTable();
        player->SetBinder(&binder);
    }

    void SpawnAll()
    {
        Vector4 position{0, 0, 0, 1};
        Vector4 rotation{0, 0, 0, 1};
        SfxSpawnRecord record{&position, &rotation, 1.0f, -1, 0};
        for (int32_t i = 0; i < CSfxPlayer::kCapacity; ++i)
            benchmark::DoNotOptimize(player->Spawn(kEffect, record));
    }
};

void BM_SpawnStepKill(benchmark::State& state)
{
    PlayerFixture fixture;
    for (auto _ : state) {
        fixture.SpawnAll();
        for (int32_t step = 0; step < kSteps; ++step)
            fixture.player->Update(1.0f);
        // Empties the player, since the next iteration spawns a full capacity again.
        fixture.player->KillAll();
    }
    // Items here are spawns: an iteration counts 1,024, not its 61,440 instance steps.
    state.SetItemsProcessed(state.iterations() * CSfxPlayer::kCapacity);
}
BENCHMARK(BM_SpawnStepKill)->Unit(benchmark::kMicrosecond);

// Items: spawns.
void BM_Spawn(benchmark::State& state)
{
    PlayerFixture fixture;
    for (auto _ : state) {
        fixture.SpawnAll();
        // The kill is needed before each refill but is kept out of the spawn rate.
        state.PauseTiming();
        fixture.player->KillAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * CSfxPlayer::kCapacity);
}
BENCHMARK(BM_Spawn)->Unit(benchmark::kMicrosecond);

// Items: instance steps.
void BM_InstanceStep(benchmark::State& state)
{
    PlayerFixture fixture;
    // Filled once and never refilled, so the rate is per live instance only while the effects
    // last.
    fixture.SpawnAll();
    for (auto _ : state)
        fixture.player->Update(1.0f);
    state.SetItemsProcessed(state.iterations() * CSfxPlayer::kCapacity);
}
BENCHMARK(BM_InstanceStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
