/*
 * Builds a small world in which character parts can be tested on real actors: parameter rows,
 * cached resources, action files, the character manager and the item objects. Tests spawn a
 * villager or player through the helpers, put it into a state by index and then read its parts.
 * The parameter table and cached resources are set up before any character is created, and
 * teardown runs the other way round. Spawning returns null on failure, so tests check the pointer
 * first.
 */
#pragma once

#include "chr/CharacterTestSupport.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/ItemObjectManager.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrModelBinder.h"
#include "world/HitBody.h"
#include "world/HitShape.h"

#include <initializer_list>

namespace chrtest {

// Characters of the village map area registered with the character manager,
// the scene's item objects beside them. Both action files hold only states
// of the action numbers the lifting and carrying parts test (no transitions:
// the tests request the states). Player (file 0): state i has number
// kPlayerNumbers[i]; villager (file 1001): idle (1), held (5), walking (3).
class PartsTest : public CharacterTest
{
protected:
    static constexpr int16_t kPlayerNumbers[] = {1, 11, 12, 13, 14, 15, 16};
    // These are indices into kPlayerNumbers, not action numbers: kHolding is state 2, whose action
    // number is 12. Changing the order of one list means changing the other.
    static constexpr int32_t kIdle = 0, kLifting = 1, kHolding = 2, kPuttingDown = 3, kTaking = 4, kCarrying = 5,
                             kSettingDown = 6;
    // Also an index: the villager's third state, with action number 3.
    static constexpr int32_t kVillagerWalking = 2;

    void SetUp() override
    {
        CharacterTest::SetUp();
        // A fatal failure in the base setup returns only from that function, so it has to be
        // checked here before its managers are used.
        if (HasFatalFailure())
            return;
        CParamWriter rows;
        // Rows 100 and 101 have the same content, which lets a test spawn two villagers with
        // different ids. Rows 0 and 7 do the same for players.
        rows.AddRow(100, VillagerRow(1001));
        rows.AddRow(101, VillagerRow(1001));
        CParamRowBuilder player(164);
        player.U8(0, 0).S16(16, -1).S16(44, 100).F32(20, 0.3f).F32(128, 1.0f);
        rows.AddRow(0, player.Bytes());
        rows.AddRow(7, player.Bytes());
        AttachTable(2, rows);
        // Empty binders stored under the names the spawn helpers use, so characters can be created
        // without model or animation files.
        Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "c0100");
        Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), "c0000");
        Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), "c0100_00");
        chract::ActionFile playerFile;
        playerFile.named[0] = 0;
        // The named entries hold state indices. For the player 21 leads to holding and 23 to
        // carrying; in the villager file 22 and 24 both lead to state 1, the held one.
        playerFile.named[21] = kHolding;
        playerFile.named[23] = kCarrying;
        for (int16_t number : kPlayerNumbers)
            playerFile.states.push_back(State(number));
        CacheActionFile(0, playerFile);
        chract::ActionFile villagerFile;
        villagerFile.named[0] = 0;
        villagerFile.named[22] = 1;
        villagerFile.named[24] = 1;
        for (int16_t number : {int16_t(1), int16_t(5), int16_t(3)})
            villagerFile.states.push_back(State(number));
        CacheActionFile(1001, villagerFile);
        CCharacterManager::Create();
        ASSERT_TRUE(CCharacterManager::Get()->PrepareSpawn(8, GetHeap(kHeapGameResource)));
        ASSERT_TRUE(CItemObjectManager::Create());
        ASSERT_TRUE(GetItemObjectManager()->Init());
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp stopped early, so the item manager may not exist. It is
        // shut down before it is destroyed, and both happen while the characters' manager is still
        // there.
        if (GetItemObjectManager() != nullptr)
            GetItemObjectManager()->Shutdown();
        CItemObjectManager::Destroy();
        CCharacterManager::Destroy();
        CharacterTest::TearDown();
    }

    // Builds a state that differs from the others only in its action number. The attributes have
    // to be assigned first, because the number is written through them.
    static chract::State State(int16_t number)
    {
        chract::State s;
        s.actionKind = 10;  // nothing moves
        s.motionId = 0;
        s.attributes = chract::Attributes{};
        s.attributes->actionNumber = number;
        return s;
    }

    // The id serves as both character id and row id, so it must be one of the rows attached in
    // SetUp. The placement is a local and its pointer is valid only during this call. Null comes
    // back if allocation, registration or creation fails.
    template <typename Kind>
    Kind* Add(int32_t id, float x, const char* name)
    {
        CCharacterPlacement place;
        place.position[0] = x;
        CCharacterSpawnParams params;
        params.characterId = params.rowId = id;
        params.placePart = &place;
        // Registered first, as the factories do, so the parts know the
        // character's handle.
        Kind* actor = NewInHeap<Kind>(GetHeap(kHeapGameResource));
        if (actor == nullptr || CCharacterManager::Get()->AddCharacter(actor) == kNoHandle)
            return nullptr;
        if (!actor->Create(name, GetHeap(kHeapGameResource), params))
            return nullptr;
        actor->Update(0.0f);  // into the start state
        return actor;
    }
    CVillager* Villager(int32_t id = 100, float x = 1.0f) { return Add<CVillager>(id, x, "c0100"); }
    // Spawns the player from row 0 and makes it the local player, which is done only after
    // creation has succeeded.
    CVillagePlayer* Player()
    {
        CVillagePlayer* player = Add<CVillagePlayer>(0, 0.0f, "c0000");
        if (player != nullptr)
            CCharacterManager::Get()->SetLocalPlayerHandle(player->GetHandle());
        return player;
    }

    // Takes the named state index at once.
    static void Enter(CActor* actor, int32_t state)
    {
        // The request alone does not change the state; the update of zero length carries it out
        // without letting time pass.
        actor->GetComponents()->GetActionScriptPlayer()->SetRequestedState(state);
        actor->Update(0.0f);
    }
    // On means every bit of the enable mask is set. A missing body, a missing primary shape or a
    // partly cleared mask all count as off.
    static bool BodyOn(const CActor* actor)
    {
        const CHitBody* body = actor->GetComponents()->GetHitBody();
        return body != nullptr && body->GetPrimary() != nullptr && body->GetPrimary()->enableMask == -1;
    }
    static int32_t Handle(const CActor* actor) { return int32_t(actor->GetHandle()); }
};

}  // namespace chrtest
