#pragma once

#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/RacerResource.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/VillageTestFixture.h"
#include "graphics/FadeSet.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/RacerHooks.h"
#include "msb/MsbWriter.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetMessageChannel.h"
#include "param/ParamWriter.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The race's tables as the sample disc holds them (common row 0, racer row
// 2030, courses 0 and 1, drop rows 100 and 130, computer rows 101-103 and
// the challenge rows 10-13), a booted game, the racers installed as the game
// installs them, the race progress, a fade set and four racer records bound
// as the characters' pigs: racer 0 is the local player's, 1-3 computer
// racers.
class RaceTestFixture : public VillageTestFixture
{
protected:
    static constexpr int32_t kCommonKey = 57, kPlayerKey = 58, kCourseKey = 59, kDropKey = 61, kNpcKey = 63;
    static constexpr int32_t kItemA = 1200, kItemB = 1201, kSpecialItem = 2500;

    void SetUp() override
    {
        VillageTestFixture::SetUp();
        InstallRacers(true);
        AttachRaceTables();
        Boot();
        ASSERT_NE(CreateFadeSet(), nullptr);
        ASSERT_TRUE(CRaceProgress::Create());
        GetRandomGenerator(kRandomRaceCharacters).SetSeed(77);
        CUiSystem::Create();
        AdhocLocal() = {};
        NetClearChannelLogs();
        for (int32_t n = 0; n < 4; ++n) {
            m_racers[n] = n == 0 ? std::make_unique<CRacerResource>() : std::make_unique<CRaceAiRacerResource>();
            CCharacterSpawnParams params;
            params.characterId = 2030;
            m_racers[n]->Init("c2030", nullptr, params);
            m_racers[n]->SetupRace(n);
            RaceRacerSlot slot;
            slot.racer = m_racers[n].get();
            g_raceProgress->BindRacer(n, slot);
        }
    }

    void TearDown() override
    {
        CRaceProgress::Destroy();
        CUiSystem::Destroy();
        DestroyFadeSet();
        AdhocLocal() = {};
        InstallRacers(false);
        VillageTestFixture::TearDown();
    }

    virtual void AttachRaceTables()
    {
        CParamWriter common;
        common.AddRow(0, CParamRowBuilder(80).F32(20, 1.2f).F32(24, 0.0f).F32(56, 1.5f).Bytes());
        m_params.Attach(kCommonKey, common);
        CParamWriter players;
        players.AddRow(2030, CParamRowBuilder(124).F32(0, 2.0f).F32(92, 1.0f).F32(104, 3.0f).U16(80, 2030).Bytes());
        m_params.Attach(kPlayerKey, players);
        CParamWriter courses;
        courses.AddRow(0, CourseRow(0, 0, 1, 0, 2));
        courses.AddRow(1, CourseRow(0, 1, 3, 2, 1));
        m_params.Attach(kCourseKey, courses);
        CParamWriter drops;
        for (uint32_t id : {100u, 110u, 120u, 130u, 10100u}) {
            CParamRowBuilder row(48);
            for (uint32_t i = 0; i < 16; ++i)
                row.S16(2 * i, -1);
            row.S16(0, int16_t(id == 100 ? kItemA : kItemB)).U8(32, 10);
            drops.AddRow(id, row.Bytes());
        }
        m_params.Attach(kDropKey, drops);
        CParamWriter npcs;
        for (uint32_t id : {10u, 11u, 12u, 13u, 101u, 102u, 103u})
            npcs.AddRow(id, CParamRowBuilder(8)
                                .S16(0, int16_t(id == 101   ? 2130
                                                : id == 102 ? 2140
                                                            : 3012 + id))
                                .U16(2, 2030)
                                .Bytes());
        m_params.Attach(kNpcKey, npcs);
        // The special item: discovery key 4, found every time it is rolled.
        CParamWriter items;
        items.AddRow(kSpecialItem, CParamRowBuilder(140).S8(62, 4).F32(64, 100.0f).U8(123, 1).Bytes());
        m_params.Attach(kItemKey, items);
    }

    static std::vector<uint8_t> CourseRow(uint8_t course, uint8_t distance, uint8_t sets, uint8_t variants,
                                          int8_t draws)
    {
        CParamRowBuilder row(20);
        row.U8(0, course).U8(1, distance).U8(2, sets).U8(3, variants).S32(4, 700);
        row.U8(8, 0).U8(9, 1).U8(10, 0).S8(14, draws).S32(16, 100);
        return row.Bytes();
    }

    // A course map: start (kind 4) at x 0, goal (kind 5) at x 120, plus
    // the extra source lines.
    CMsbMap* MakeMap(const std::string& extra = "")
    {
        const std::string source = "section POINT_PARAM_ST\n"
                                   "point start type=10 pos=0,0,0 data=u8:4\n"
                                   "point goal type=10 pos=120,0,0 data=u8:5\n" +
                                   extra;
        std::string error;
        m_mapImages.emplace_back();
        EXPECT_TRUE(msbtool::WriteFromText(source, &m_mapImages.back(), &error)) << error;
        m_maps.push_back(std::make_unique<CMsbMap>());
        EXPECT_TRUE(m_maps.back()->Attach(m_mapImages.back().data(), uint32_t(m_mapImages.back().size())));
        return m_maps.back().get();
    }

    CRacerResource& Racer(int32_t n) { return *m_racers[n]; }

    // The race screens' answers, given at once: the signs clear their flags,
    // the goal banner and the set result report done, the retry prompt
    // answers "end".
    static void AnswerRaceScreens()
    {
        for (int32_t flag : {24, 25, 26})
            UiFlagSet(flag, 0);
        if (UiFlagGet(27) != 0)
            UiValueSet(26, 1);
        if (UiFlagGet(31) != 0)
            UiValueSet(27, 1);
        if (UiFlagGet(32) != 0)
            UiValueSet(25, 0);
    }

    // One frame of the race as the race screens would see it: the fades,
    // the screens' answers, the item popup closed at once.
    void Frame(float dt = 1.0f / 30)
    {
        if (CFadeSet* fades = GetFadeSet())
            fades->Update(dt);
        AnswerRaceScreens();
        UiFlagSet(16, 0);
        g_raceProgress->Update(false, false, false, dt);
    }

    // Frames until the phase is reached (false after the frame limit); the
    // phases passed through are appended to the trail.
    bool RunToPhase(int32_t phase, std::vector<int32_t>* trail = nullptr, int32_t limit = 2000)
    {
        for (int32_t i = 0; i < limit; ++i) {
            if (g_raceProgress->GetPhase() == phase)
                return true;
            Frame();
            if (trail != nullptr && (trail->empty() || trail->back() != g_raceProgress->GetPhase()))
                trail->push_back(g_raceProgress->GetPhase());
        }
        return g_raceProgress->GetPhase() == phase;
    }

    void MoveAllTo(float x)
    {
        for (auto& racer : m_racers)
            racer->position[0] = x;
    }

    int32_t VillageWord(uint32_t n) { return *Village().GetProgress().GetFlags().ValueAt(n); }
    void SetVillageWord(uint32_t n, int32_t v) { *Village().GetProgress().GetFlags().ValueAt(n) = v; }

    std::unique_ptr<CRacerResource> m_racers[4];
    std::vector<std::vector<uint8_t>> m_mapImages;
    std::vector<std::unique_ptr<CMsbMap>> m_maps;
};
