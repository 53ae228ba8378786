/*
 * The fixture builds a small but complete race out of tables, cached resources and a map written
 * from text. SetUp works in order of need: tables and resources first, then the map, game data and
 * race progress, then the characters, and last the course frame and the managers. TearDown takes
 * these apart in the opposite order. The helpers move racers, pretend a multiplayer session and
 * make a hit shape for a given player.
 */
#pragma once

#include "chr/CharacterTestSupport.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "chract/ActionFileWriter.h"
#include "minigame/race/RaceCourseFrame.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "minigame/RaceItemEvents.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceHitBody.h"
#include "minigame/race/RaceItemManager.h"
#include "minigame/race/RacerHooks.h"
#include "msb/MsbWriter.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrModelBinder.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Three pigs with their riders on a short course: a give point at x 30
// drawing from PigRaceGiveItem row 1 (kinds 5, 6, 7 and 15 above 30, 20,
// 10 and 0; one second apart), map items of kinds 99 and 6 at x 50 and 60.
// PigRaceCommon row 0 throws 4 to 8 ahead, waits 1.5 s before a shot and
// draws no luck beyond the racer's points. The racers are installed as the
// game installs them; the race's managers and the course frame exist.
class RaceCourseTest : public chrtest::CharacterTest
{
protected:
    // The same number names the model in the map text and keys the pig's rows in the tables below.
    static constexpr int32_t kPig = 2030;
    static constexpr const char* kMap = R"(section MODEL_PARAM_ST
model c2030 type=4
model c0000 type=4
section PARTS_PARAM_ST
part start0 type=4 model=c2030 pos=0,0,-1.2
part start1 type=4 model=c2030 pos=0,0,0
part start2 type=4 model=c2030 pos=0,0,1.2
section POINT_PARAM_ST
point give type=10 shape=1 pos=30,0,0 data=u8:8,u8:99,u8:1,u8:0
point other type=10 shape=1 pos=40,0,0 data=u8:4,u8:0,u8:0,u8:0
point item0 type=11 shape=1 pos=50,0,0 data=u8:99
point item1 type=11 shape=1 pos=60,0,1 data=u8:6
)";

    void SetUp() override
    {
        chrtest::CharacterTest::SetUp();
        // A failed ASSERT in the base class only leaves that function, so it has to be asked for
        // here, or the set-up would go on with half a base.
        if (HasFatalFailure())
            return;
        InstallRacers(true);
        CParamWriter players;
        CParamRowBuilder player(124);
        player.F32(8, 0.2f).F32(24, 2.0f).F32(28, 0.5f);
        players.AddRow(kPig, player.Bytes());
        AttachTable(kPigRacePlayerKey, players);
        CParamWriter common;
        CParamRowBuilder row(80);
        row.F32(48, 4.0f).F32(52, 8.0f).F32(56, 1.5f);
        common.AddRow(0, row.Bytes());
        AttachTable(kPigRaceCommonKey, common);
        CParamWriter give;
        CParamRowBuilder kinds(12);
        // Pairs of a kind and its bound, then the wait in seconds. A draw of 25 is not above 30
        // but is above 20, so it gives kind 6.
        kinds.U8(0, 5).U8(1, 30).U8(2, 6).U8(3, 20).U8(4, 7).U8(5, 10).U8(6, 15).U8(7, 0).F32(8, 1.0f);
        give.AddRow(1, kinds.Bytes());
        AttachTable(60, give);
        CParamWriter characters;
        CParamRowBuilder pig(164);
        // The value at 44 is 2030 here and 100 for the rider below, in step with the names c2030
        // and c0100 that are cached.
        pig.U8(0, 5).S16(16, -1).S16(44, 2030).F32(128, 1.0f);
        characters.AddRow(kPig, pig.Bytes());
        CParamRowBuilder rider(164);
        rider.U8(0, 0).S16(16, -1).S16(44, 100).F32(128, 1.0f);
        characters.AddRow(0, rider.Bytes());
        AttachTable(2, characters);
        for (const char* name : {"c2030", "c0000", "c0100"})
            Cache(g_chrModelManager, NewInHeap<CChrModelBinder>(GetHeap(kHeapGameResource)), name);
        BeforeSpawn();
        if (HasFatalFailure())
            return;
        // Looked up first, so that motions cached by BeforeSpawn stay in place and only the
        // missing names get an empty binder.
        for (const char* name : {"c2030_01", "c0000_01", "c0100_01"})
            if (g_chrAnimBinderManager->Find(name) == nullptr)
                Cache(g_chrAnimBinderManager, NewInHeap<CChrAnimBinder>(GetHeap(kHeapGameResource)), name);
        chract::ActionFile file;
        file.named[0] = 0;
        chract::State state;
        state.actionKind = 10;
        file.states.push_back(state);
        CacheActionFile(9000, file);
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(kMap, &m_image, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), uint32_t(m_image.size())));
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        ASSERT_TRUE(CRaceProgress::Create());
        CreateRaceItemEvents();
        ASSERT_NE(g_raceItemEvents, nullptr);
        CCharacterManager::Create();
        // Brains come only to racers spawned while a brain manager exists, so a fixture that wants
        // them here must create it in BeforeSpawn.
        CCharacterManager::Get()->Spawn(&m_map, 1, kSceneModePigRace, -1, -1);
        CreateRaceCourseFrame();
        ASSERT_NE(g_raceCourseFrame, nullptr);
        g_raceCourseFrame->Setup(&m_map);
        ASSERT_TRUE(CRaceItemManager::Create());
        ASSERT_TRUE(CRaceHitBodyManager::Create());
        // The log outlives a single test, so entries from an earlier one are cleared.
        GetRacePlayerSendLog() = {};
        // Seeded last, so that draws made while spawning do not shift the sequence a test sees.
        GetRandomGenerator(kRandomRaceCharacters).SetSeed(5);
    }
    void TearDown() override
    {
        CRaceHitBodyManager::Destroy();
        CRaceItemManager::Destroy();
        DestroyRaceCourseFrame();
        CCharacterManager::Destroy();
        DestroyRaceItemEvents();
        CRaceProgress::Destroy();
        // The session may still point at this fixture's members through JoinSession, so the
        // pointers are cleared before the fixture goes.
        AdhocLocal() = {};
        // TearDown also runs after a SetUp that failed early, when there may be no game data yet.
        if (GetGameData() != nullptr)
            GetGameData()->Shutdown();
        DestroyGameData();
        InstallRacers(false);
        chrtest::CharacterTest::TearDown();
    }
    // Runs before the characters are made: a fixture may cache its own
    // motions or make the managers the spawn uses.
    virtual void BeforeSpawn() {}
    static CActor* Player(int32_t n) { return CCharacterManager::Get()->GetPlayerByNumber(n); }
    // Null when there is no such player. Place does not check for this, so it needs a racer that
    // was spawned.
    static CRacerResource* Racer(int32_t n)
    {
        CActor* actor = Player(n);
        return actor != nullptr ? GetRacerResource(actor->GetRef()->GetStatus()) : nullptr;
    }
    static void Place(int32_t n, float x, float z)
    {
        // Sets x and z and leaves the height in between alone.
        Racer(n)->position[0] = x;
        Racer(n)->position[2] = z;
    }
    // A session seen from the member of the given slot.
    void JoinSession(int32_t slot)
    {
        // The host holds slot 0. Joining as slot 0 makes both pointers the same member, so the
        // player is the host; slot 1 or 2 gives a separate member.
        m_host.slot = 0;
        m_self.slot = slot;
        AdhocLocal().host = &m_host;
        AdhocLocal().self = slot == 0 ? &m_host : &m_self;
        AdhocLocal().multiplayerActive = true;
    }
    // A touch of player n's pig.
    static CHitCapsule TouchOf(int32_t n)
    {
        CHitCapsule shape;
        shape.group = 0;
        // All bits set, so the mask excludes no group.
        shape.collideMask = -1;
        shape.ownerId = int32_t(Player(n)->GetHandle());
        return shape;
    }

    // The map is attached to these bytes, so they are declared first and thereby destroyed after
    // it.
    std::vector<uint8_t> m_image;
    CMsbMap m_map;
    CNetMember m_host;
    CNetMember m_self;
};
