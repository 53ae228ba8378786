#pragma once

#include "GameDataTestHeaps.h"
#include "GameDataTestParams.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"

#include <initializer_list>

// Heaps, a parameter database the test fills, and the game data made after
// the tables are attached (so its new game sees them).
class VillageTestFixture : public GameDataTestHeaps
{
protected:
    static constexpr int32_t kCharacterKey = 2;
    static constexpr int32_t kEmotionKey = 4;
    static constexpr int32_t kItemKey = 7;
    static constexpr int32_t kCultureKey = 68;
    static constexpr int32_t kGameRuleKey = 80;

    void SetUp() override
    {
        GameDataTestHeaps::SetUp();
        m_params.Create();
    }

    void TearDown() override
    {
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        m_params.Destroy();
        GameDataTestHeaps::TearDown();
    }

    // Creates and boots the game data (a new game over the attached tables).
    CGameData& Boot()
    {
        CGameData* data = CreateGameData();
        EXPECT_NE(data, nullptr);
        EXPECT_TRUE(data->BootInit());
        return *data;
    }

    CVillageData& Village() { return *GetGameData()->GetVillage(0); }
    CCatRoster& Roster() { return Village().GetRoster(); }

    // An ItemParam row: start count, kind, maximum stack count.
    static void AddItem(CParamWriter& items, uint32_t id, uint8_t start, uint8_t kind, uint8_t max)
    {
        items.AddRow(id, CParamRowBuilder(140).U8(120, start).U8(121, kind).U8(123, max).Bytes());
    }

    struct Cat
    {
        uint32_t id;
        uint8_t kind = 0;
        bool resident = false;
        int8_t workplace = 0;
        int32_t partner = -1;
        uint16_t talkFile = 700;
    };

    static CParamRowBuilder CatRow(const Cat& cat)
    {
        CParamRowBuilder row(164);
        row.U8(0, cat.kind).U16(8, cat.talkFile).U8(19, cat.resident ? 1 : 0).S8(66, cat.workplace);
        row.U8(70, 1).U8(71, 2).U8(72, 3).U8(73, 4).S32(136, 500).S32(160, cat.partner);
        return row;
    }

    void AttachCats(std::initializer_list<Cat> cats)
    {
        CParamWriter writer;
        for (const Cat& cat : cats)
            writer.AddRow(cat.id, CatRow(cat).Bytes());
        m_params.Attach(kCharacterKey, writer);
    }

    GameDataTestParams m_params;
};
