// One quest-field frame of the combat updates: 64 live hit areas tested
// against 88 character bodies of both sides, 128 flying bullets and 88
// gauge sets with four gauges on each. The areas stand where they touch no
// body, so every area runs its filter over every body each frame. The
// target is below 0.5 ms a frame in the optimised build, with no heap
// allocation after the first frame (the "heap bytes" counter is the
// game-resource heap's growth over the timed frames and must stay 0). The
// optimised build measured 117 µs a frame, heap bytes 0.
// The collection spots of the quest field are the item code's and are not
// in this frame.
#include "BenchSupport.h"

#include "chr/combat/BulletManager.h"
#include "chr/combat/GaugeSets.h"
#include "world/HitAreaManager.h"
#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"
#include "sfx/SfxMath.h"
#include "world/CollisionServices.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"

#include <memory>
#include <vector>

namespace {

// Times one frame of combat work on a scene built once: parameter tables, then the collision world
// with its bodies, the hit areas, the bullets and the gauge sets. A frame steps the bullets, then
// the areas, then each gauge set. Two stubs take the place of the characters: one answers the
// areas' questions from the handle alone, the other is the single character that all gauge sets
// share. The scene stays in g_combat from one benchmark call to the next until Teardown drops it.
constexpr int32_t kBodies = 88;
constexpr int32_t kAreas = 64;
constexpr float kFrame = 1.0f / 30.0f;

// Puts 2 in the top byte and the index below it, so Handle(5) is 0x02000005. FindCharacter takes
// this apart again and reads 16 bits of index, so i must stay below 65536.
int32_t Handle(int32_t i) { return (2 << 24) | i; }

// The characters behind the bodies: half on the player side.
class BenchCharacters final : public IHitAreaServices, public ICollisionCharacters
{
public:
    // Works from the handle alone. A top byte other than 2 or an index of 88 and up is refused
    // with out left untouched, which also covers the -1 that GetHeldItemCharacter returns.
    bool FindCharacter(int32_t handle, Character* out) const override
    {
        const int32_t i = handle & 0xFFFF;
        if ((handle >> 24) != 2 || i >= kBodies)
            return false;
        out->hitPoints = 10;
        // Even indexes get 0x0064 and odd ones 0x0060. The fixture picks each body's group by the
        // same parity, so the two must change together.
        out->statusFlags = uint16_t(0x0060 | (i % 2 == 0 ? 0x0004 : 0));
        out->loaderFlag4 = false;
        out->frameEventBits = 0;
        return true;
    }
    int32_t GetHeldItemCharacter(int32_t) const override { return -1; }
    void ReactToHit(int32_t, const CHitArea&) override {}
    void RaceMarkBump(int32_t, const CHitArea&) override {}
    void RecordHitKey(int32_t, int32_t) override {}
    void IncrementCompanionCounter(int32_t, int32_t) override {}
    bool IsMapObjectAttacking(int32_t) const override { return true; }
    bool FindBullet(int32_t handle, int32_t* shooter) const override
    {
        // The services are registered before the bullet manager is created and withdrawn after it
        // is destroyed, so both bullet calls test for null.
        const CBulletManager* bullets = GetBulletManager();
        return bullets != nullptr && bullets->FindShooter(handle, shooter);
    }
    void OnBulletHit(int32_t handle) override
    {
        if (CBulletManager* bullets = GetBulletManager())
            bullets->OnHit(handle);
    }
    bool IsRaceCourse() const override { return false; }
    bool IsProbeFlagSet() const override { return false; }
    bool FindCharacterKindFlags(int32_t, uint32_t* flags) const override
    {
        *flags = 0x800;
        return true;
    }
};

// An enemy whose gauges need nothing of the world.
class BenchGaugeCharacter final : public IGaugeCharacter
{
public:
    int32_t GetHandle() const override { return 0; }
    uint16_t GetStatusFlags() const override { return 0x0040; }
    void SetStatusFlags(uint16_t) override {}
    void PostGaugeStarted(int32_t) override {}
    void StartStatusEffect(int32_t, int32_t, int32_t) override {}
    bool IsStatusEffectAlive(int32_t) const override { return true; }
    void RefreshStatusEffect(int32_t) override {}
    void PlayEndSound(int32_t) override {}
    void SendGaugeState(int32_t, int32_t, bool) override {}
    void RequestGaugeSwitchState() override {}
    int32_t GetEnemyType() const override { return 0; }
    // The fixture's table holds row 1 alone, so the argument is ignored and all gauge sets read
    // the same settings.
    CParamRowView GetAbnormalRow(int32_t) const override { return LookUpParamRow(kAbnormalParamTable, 1); }
    void ApplyDamage(int32_t) override {}
    bool IsOpponentNear(float) const override { return false; }
    void DropHeldItem() override {}
    bool GetQuestPlayerRows(QuestPlayerRows*) const override { return false; }
    bool IsImmuneToGauge(int32_t) const override { return false; }
};

// The heaps come first among the members so that they are built before the rest and destroyed
// after it. The destructor body runs before any member goes, so the stubs and table images outlast
// the managers.
struct CombatFixture
{
    CBenchHeaps heaps;
    BenchCharacters characters;
    BenchGaugeCharacter gaugeCharacter;
    std::vector<uint8_t> damage, bullets, abnormal;
    std::vector<CHitCapsule*> bodies;
    std::vector<CEnemyGaugeSet*> gauges;

    CombatFixture()
    {
        CParamManager::Create();
        CParamWriter damageRows;
        damageRows.AddRow(1, CParamRowBuilder(40).U8(3, 2).S8(9, 32).F32(12, 0.5f).Bytes());
        damage = damageRows.Build();
        GetParamManager()->AttachTable(GetHeap(kHeapGameResource), kDamageParamTable, damage.data(),
                                       uint32_t(damage.size()));
        CParamWriter bulletRows;
        bulletRows.AddRow(1, CParamRowBuilder(96)
                                 .S32(0, 1)
                                 .S32(4, -1)
                                 .S32(8, -1)
                                 .S32(12, -1)
                                 .F32(20, 1.0e6f)
                                 .F32(52, 0.01f)
                                 .S32(72, -1)
                                 .S32(76, -1)
                                 .S32(88, -1)
                                 .S16(92, -1)
                                 .Bytes());
        bullets = bulletRows.Build();
        GetParamManager()->AttachTable(GetHeap(kHeapGameResource), kBulletParamTable, bullets.data(),
                                       uint32_t(bullets.size()));
        // Gauges 0, 2 and 4 (and 17, always made) turned on for good: damage
        // over time, a proximity end and two plain ones, which coexist.
        CParamRowBuilder row(19 * 16);
        for (int32_t n : {0, 2, 4})
            row.S16(uint32_t(16 * n + 4), 5).S16(uint32_t(16 * n + 6), 0);
        CParamWriter abnormalRows;
        abnormalRows.AddRow(1, row.Bytes());
        abnormal = abnormalRows.Build();
        GetParamManager()->AttachTable(GetHeap(kHeapGameResource), kAbnormalParamTable, abnormal.data(),
                                       uint32_t(abnormal.size()));

        SetHitAreaServices(&characters);
        SetCollisionCharacters(&characters);
        CreateQuestCollisionWorld();
        for (int32_t i = 0; i < kBodies; ++i) {
            CHitCapsule* body = NewHitShape<CHitCapsule2D>();
            // The bodies line up at y 0.5 and the areas at y 20, which keeps them apart whatever
            // their x; the bullets start higher still, at y 30.
            body->SetSphere(Vector4{float(i) * 0.5f, 0.5f, 0.0f, 1.0f}, 0, 0.3f);
            body->ownerId = Handle(i);
            g_hitWorld->Add(body, i % 2 == 0 ? 0 : 3, 0x80);
            bodies.push_back(body);
        }
        CreateHitAreaManager();
        for (int32_t i = 0; i < kAreas; ++i) {
            CHitAreaDesc desc;
            desc.position = Vector4{float(i) * 0.7f, 20.0f, 0.0f, 1.0f};
            // With 64 areas and 88 bodies the remainder changes nothing; it keeps the owner a
            // valid handle if kAreas is raised past kBodies.
            desc.ownerHandle = Handle(i % kBodies);
            desc.rowId = 1;
            desc.hitKind = kHitAreaCharacter;
            desc.targetFlags = 0x0F;
            CHitAreaManager::Create(kDamageParamTable, desc);
        }
        CBulletManager::Create();
        GetBulletManager()->Init();
        for (int32_t i = 0; i < CBulletManager::kBulletCount; ++i)
            GetBulletManager()->Spawn(1, 0, Vector4{float(i), 30.0f, 0.0f, 1.0f}, kSfxIdentityRotation, -1, -1);
        for (int32_t i = 0; i < kBodies; ++i) {
            CEnemyGaugeSet* set = NewInHeap<CEnemyGaugeSet>(GetHeap(kHeapGameResource), gaugeCharacter);
            set->Build();
            // GetGauge's result is used at once, so this list may name only gauges that Build
            // makes: the three the row turns on, and 17.
            for (int32_t n : {0, 2, 4, 17})
                set->GetGauge(n)->Fire();
            gauges.push_back(set);
        }
    }
    // Takes the scene down from the users to what they use: gauge sets, bullets and areas before
    // the bodies, the bodies before their world, and the services and tables last.
    ~CombatFixture()
    {
        for (CEnemyGaugeSet* set : gauges)
            DeleteInHeap(set);
        GetBulletManager()->Clear();
        CBulletManager::Destroy();
        DestroyHitAreaManager();
        for (CHitCapsule* body : bodies) {
            g_hitWorld->Remove(body);
            ReleaseHitShape(body);
        }
        DestroyQuestCollisionWorld();
        SetCollisionCharacters(nullptr);
        SetHitAreaServices(nullptr);
        CParamManager::Destroy();
    }

    void Frame()
    {
        GetBulletManager()->Update(kFrame);
        GetHitAreaManager()->Update(kFrame);
        for (CEnemyGaugeSet* set : gauges)
            set->Update(kFrame);
    }
};

std::unique_ptr<CombatFixture> g_combat;

// Items: frames.
void BM_CombatFrame(benchmark::State& state)
{
    // The library may call this function several times with different iteration counts; the scene
    // is built once and carries its state from call to call.
    if (!g_combat)
        g_combat = std::make_unique<CombatFixture>();
    // An untimed frame takes the allocations of first use, so that they fall before the first heap
    // reading.
    g_combat->Frame();
    const uint32_t used = GetHeap(kHeapGameResource)->GetUsedSize();
    for (auto _ : state)
        g_combat->Frame();
    const uint32_t after = GetHeap(kHeapGameResource)->GetUsedSize();
    // Each reading becomes a double before the subtraction: a heap that shrank from 100 to 90
    // gives -10, where unsigned arithmetic would wrap to 4294967286.
    state.counters["heap bytes"] = double(after) - double(used);
    // The live counts show whether the timed frames kept their full load; areas or bullets that
    // ended early would make a frame look cheaper.
    state.counters["live areas"] = double(GetHitAreaManager()->GetActiveCount());
    state.counters["live bullets"] = double(GetBulletManager()->GetLiveCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond);

void Teardown() { g_combat.reset(); }

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Teardown); }
