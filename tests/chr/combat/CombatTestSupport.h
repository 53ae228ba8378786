/*
 * Builds a small quest scene that combat tests can spawn enemies and cats into. SetUp writes the
 * parameter tables, caches the models, animations and action file that the actors name, and then
 * creates the global worlds, managers and services. Tests call Enemy or Cat to register and create
 * an actor from those rows, and reach its status, script and reactions through the static helpers.
 * Rows link to each other by number, so a number changed in one table has to change wherever it is
 * named.
 */
#pragma once

#include "ai/AiManager.h"
#include "app/GameCharacterEventServices.h"
#include "ai/AiMessageBoard.h"
#include "chr/combat/GaugeSets.h"
#include "chr/combat/HitReaction.h"
#include "chr/combat/TimerParts.h"
#include "chr/parts/PartsTestSupport.h"
#include "event/EventPlayer.h"
#include "event/QuestGauge.h"
#include "world/HitAreaManager.h"
#include "resource/ParamRowHelpers.h"
#include "screens/front/CharacterGaugeManager.h"
#include "world/HitWorld.h"

namespace combattest {

// A quest field's combatants: enemies of EnemyParam rows 200 (5 hit points,
// defence 2, reward 7, logic 3, abnormal row 1 with gauge 1) and 201 (type
// 2), and a quest cat (row 102)
// of job row 12, with their action file's named states; damage rows 1 (a
// swing of 9), 2 (reaction kind 4), 3 (65535), 4 (effect 42 amount 5), 5
// (a swing feeding gauge 1 with 4),
// the collision world, the hit areas, the quest gauge and tally.
class CombatTest : public chrtest::PartsTest
{
protected:
    // Named states of action file 1002: 0 idle, 1 recovery, 7-10 hit
    // states 1-4, 12 knockout.
    static constexpr int16_t kIdle = 0, kRecovery = 1, kHit1 = 2, kHit4 = 5, kKnockout = 6;

    void SetUp() override
    {
        chrtest::PartsTest::SetUp();
        if (HasFatalFailure())
            return;
        CParamWriter enemies;
        CParamRowBuilder enemy(132);
        // Two of these values are links: byte 44 names abnormal row 1 and byte 76 names action
        // file 1002, both supplied further down.
        enemy.S16(4, 3)
            .S16(8, 5)
            .S16(12, 2)
            .S16(22, -1)
            .S16(44, 1)
            .S32(76, 1002)
            .F32(72, 0.5f)
            .F32(124, 1.0f)
            .S16(128, 7)
            .S16(130, -1);
        enemies.AddRow(200, enemy.Bytes());
        // The builder keeps what was set before, so 201 is row 200 with only its type changed. The
        // order of these rows therefore matters.
        enemy.S16(2, 2);
        enemies.AddRow(201, enemy.Bytes());
        // Row 202: 20 hit points and a reaction meter that fills at 5,
        // drains 1 a second and rests 1 s.
        enemy.S16(2, 0).S16(8, 20).S16(36, 5).S16(38, 1).F32(80, 1.0f);
        enemies.AddRow(202, enemy.Bytes());
        // Row 203: row 200 with a sensor sphere on the model's origin.
        CParamRowBuilder sensed(132);
        // Written out in full on a new builder, because enemy now holds row 202's 20 hit points
        // and reaction meter. Only the byte at 10 differs from row 200.
        sensed.S16(4, 3)
            .S16(8, 5)
            .U8(10, 1)
            .S16(12, 2)
            .S16(22, -1)
            .S16(44, 1)
            .S32(76, 1002)
            .F32(72, 0.5f)
            .F32(124, 1.0f)
            .S16(128, 7)
            .S16(130, -1);
        enemies.AddRow(203, sensed.Bytes());
        AttachTable(3, enemies);
        CParamWriter damage;
        damage.AddRow(1, CParamRowBuilder(40).U8(3, 1).U16(4, 9).F32(12, 1.0f).Bytes());
        damage.AddRow(2, CParamRowBuilder(40).U8(1, 4).U16(4, 9).F32(12, 1.0f).Bytes());
        damage.AddRow(3, CParamRowBuilder(40).U16(4, 65535).F32(12, 1.0f).Bytes());
        damage.AddRow(4, CParamRowBuilder(40).U8(0, 42).U16(6, 5).F32(12, 1.0f).Bytes());
        // The amount of 4 is above the 3 that abnormal row 1 sets for gauge 1.
        damage.AddRow(5, CParamRowBuilder(40).U8(3, 1).U16(4, 9).U8(0, 2).U16(6, 4).F32(12, 1.0f).Bytes());
        AttachTable(kDamageParamTable, damage);
        // Abnormal row 1: gauges 1 and 14 at 3 for 2 s.
        CParamWriter abnormal;
        // The row is 19 blocks of 16 bytes, one to a gauge, so gauge n starts at 16 * n. Gauge 14
        // starts at 224 and its two values go to 228 and 230.
        abnormal.AddRow(
            1, CParamRowBuilder(19 * 16).S16(16 + 4, 3).S16(16 + 6, 2).S16(14 * 16 + 4, 3).S16(14 * 16 + 6, 2).Bytes());
        AttachTable(kAbnormalParamTable, abnormal);
        CParamWriter jobs;
        CParamRowBuilder job(128);
        // Abnormal slot 7 (gauge 14) names row 1.
        job.S16(4, 1002).S16(6, 1002).U16(12 + 2 * 7, 1);
        jobs.AddRow(12, job.Bytes());
        AttachTable(82, jobs);
        CParamWriter characters;
        characters.AddRow(100, chrtest::VillagerRow(1001));
        CParamRowBuilder cat(164);
        cat.U8(0, 3).S16(46, 100).S16(44, 100).S16(34, -1);
        characters.AddRow(102, cat.Bytes());
        // The parts fixture's own rows stay.
        CParamRowBuilder player(164);
        player.U8(0, 0).S16(16, -1).S16(44, 100).F32(20, 0.3f).F32(128, 1.0f);
        characters.AddRow(0, player.Bytes());
        // Key 2 already holds the parts fixture's table, which has to go before this one can take
        // its place. That is why rows 0 and 100 are written again above.
        GetParamManager()->UnloadTable(2);
        AttachTable(2, characters);
        // These names must match the ones that Enemy and Cat pass to Create, e0200 and c0100.
        Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "e0200");
        Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "e0200_01");
        Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "c0100_01");
        chract::ActionFile file;
        file.named[0] = kIdle;
        file.named[1] = kRecovery;
        // Named slot 7 gets 2 + 7 - 7 = 2 (kHit1) and slot 10 gets 2 + 10 - 7 = 5 (kHit4).
        for (int32_t n = 7; n <= 10; ++n)
            file.named[size_t(n)] = int16_t(kHit1 + n - 7);
        file.named[12] = kKnockout;
        // The order of this list fixes the state indices behind the k constants: action numbers 20
        // to 23 land at 2 to 5 and 30 at 6. A number put in the middle would shift the constants
        // after it; the last one, 6, sits at index 7 with no named slot.
        for (int16_t number :
             {int16_t(1), int16_t(2), int16_t(20), int16_t(21), int16_t(22), int16_t(23), int16_t(30), int16_t(6)}) {
            file.states.push_back(State(number));
            file.states.back().attributes->hitReaction = 1;
        }
        CacheActionFile(1002, file);
        CreateQuestCollisionWorld();
        ASSERT_NE(g_hitWorld, nullptr);
        ASSERT_TRUE(CreateHitAreaManager());
        ASSERT_NE(CreateQuestEventPlayer(), nullptr);
        CreateQuestGauge();
        ASSERT_NE(g_questGauge, nullptr);
        g_questGauge->AddMaximum(100);
        g_questGauge->Fill();
        CCharacterGaugeManager::Create();
        SetCharacterEventServices(&GetGameCharacterEventServices());
        ASSERT_TRUE(CAiMessageBoard::Create());
    }
    // GoogleTest runs this even when SetUp stopped early, so a Destroy call here can come without
    // its Create.
    void TearDown() override
    {
        CAiMessageBoard::Destroy();
        // The pointer is cleared before the gauges, event player and characters go, so that
        // nothing destroyed below can call the quest services through it.
        SetCharacterEventServices(nullptr);
        CCharacterGaugeManager::Destroy();
        DestroyQuestGauge();
        DestroyQuestEventPlayer();
        DestroyHitAreaManager();
        // The bodies leave the collision world before it goes.
        CCharacterManager::Destroy();
        DestroyQuestCollisionWorld();
        chrtest::PartsTest::TearDown();
    }

    // groupKey and key are the arrangement part's type data words 1 and 2.
    CEnemy* Enemy(int32_t row = 200, float x = 2.0f, int32_t respawns = 0, float delay = 0.0f, int32_t groupKey = 0,
                  int32_t key = 0)
    {
        CCharacterPlacement place;
        place.position[0] = x;
        CCharacterSpawnParams params;
        params.characterId = params.rowId = row;
        params.placePart = &place;
        params.typeData1 = groupKey;
        params.typeData2 = key;
        params.delayedSpawnMode = respawns;
        params.delayedSpawnTime = delay;
        auto* actor = NewInHeap<CEnemy>(GetHeap(kHeapGameResource));
        // The actor is registered with the manager before Create runs. A failure at any step gives
        // nullptr, so a test must check the result before using it.
        if (actor == nullptr || CCharacterManager::Get()->AddCharacter(actor) == kNoHandle ||
            !actor->Create("e0200", GetHeap(kHeapGameResource), params))
            return nullptr;
        // Runs the first update with no time passing, so the actor is ready while delays and
        // timers have yet to count down.
        actor->Update(0.0f);
        return actor;
    }
    CQuestPlayer* Cat(float x = 0.0f)
    {
        CCharacterPlacement place;
        place.position[0] = x;
        CCharacterSpawnParams params;
        params.characterId = params.rowId = 102;
        params.placePart = &place;
        auto* actor = NewInHeap<CQuestPlayer>(GetHeap(kHeapGameResource));
        if (actor == nullptr || CCharacterManager::Get()->AddCharacter(actor) == kNoHandle ||
            !actor->Create("c0100", GetHeap(kHeapGameResource), params))
            return nullptr;
        actor->Update(0.0f);
        return actor;
    }
    static CDamageRowRef Row(int32_t id)
    {
        return CDamageRowRef{kDamageParamTable, id, LookUpParamRow(kDamageParamTable, uint32_t(id))};
    }
    // This helper and the two after it follow their pointers without a check, so they need an
    // actor that Enemy or Cat returned as non-null.
    static CCharacterStatus& StatusOf(CActor* actor) { return *actor->GetRef()->GetStatus(); }
    static CActionScriptPlayer& Script(CActor* actor) { return *actor->GetComponents()->GetActionScriptPlayer(); }
    static CReactionController& Reactions(CActor* actor) { return *actor->GetComponents()->GetReactions(); }
};

}  // namespace combattest
