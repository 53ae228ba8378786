#pragma once

#include "foundation/util/RandomGenerator.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "minigame/fishing/FishEntity.h"
#include "minigame/fishing/FishSchool.h"
#include "minigame/fishing/FishingState.h"
#include "param/ParamWriter.h"

#include <vector>

// Fish objects without an object manager: handles counted up, the last
// matrix of each kept; refuses null parts when asked to, as the object
// manager does.
class FakeFishObjects : public CFishObjects
{
public:
    int32_t Create(int32_t, const MsbPartEntry& part) override
    {
        if (refuseNullParts && !part)
            return -1;
        ++live;
        return next++;
    }
    void SetMatrix(int32_t, const Matrix44&) override { ++moves; }
    void Delete(int32_t) override { --live; }

    bool refuseNullParts = false;
    int32_t next = 100;
    int32_t live = 0;
    int32_t moves = 0;
};

// One FishingParam2 row (a fish kind) and what the tests vary of it.
struct FishKind
{
    uint32_t row = 0;
    int32_t item = 1800;
    float times = 0.5f;  // acceleration, cruise, deceleration and idle times
    float rate = 4.0f;   // acceleration and deceleration
    float turn = 30.0f;
    uint8_t bite = 100;
    uint8_t depth = 0;
    uint8_t hold = 240;
    float approach = 1.0f;
    int32_t motion = 0;
};

// Game data over a FishingParam2 table, ObjectParam row 300, FarmEstablishment
// rows 0..9 (bait row 4 costs 1 unit) and collect-point lotteries for
// facility 4 at steps 1..5 (rows 5000, 5010 ... 5040), each giving item
// 1800; the random generators seeded, the fish objects faked.
class FishingTestFixture : public VillageTestFixture
{
protected:
    static constexpr int32_t kFarmKey = 66;
    static constexpr int32_t kCollectKey = 26;

    void SetUp() override
    {
        VillageTestFixture::SetUp();
        GetFishKindIndex().Clear();
        SetFishObjects(&m_objects);
        GetRandomGenerator(kRandomField).SetSeed(1234);
        GetRandomGenerator(kRandomGame).SetSeed(5678);
    }

    void TearDown() override
    {
        CFishingState::Destroy();
        SetFishObjects(nullptr);
        GetFishKindIndex().Clear();
        VillageTestFixture::TearDown();
    }

    static CParamRowBuilder FishRow(const FishKind& kind)
    {
        CParamRowBuilder row(52);
        row.S32(0, 300).S32(4, kind.item).F32(8, kind.rate).F32(12, kind.times).F32(16, kind.turn);
        row.F32(20, kind.times).F32(24, kind.rate).F32(28, kind.times).F32(32, kind.times).F32(36, 10.0f);
        row.U8(40, 30).U8(41, kind.bite).U8(42, kind.depth).U8(43, kind.hold).F32(44, kind.approach);
        row.S32(48, kind.motion);
        return row;
    }

    // The tables above with these fish kinds; lottery item ids by facility
    // step (default 1800 at every step); ItemParam rows for every fish item
    // and the given specials (their chance at byte 64). Boots the game data.
    void BootWith(std::vector<FishKind> kinds, std::vector<std::pair<int32_t, float>> specials = {},
                  std::vector<int16_t> stepItems = {})
    {
        CParamWriter fish;
        for (const FishKind& kind : kinds)
            fish.AddRow(kind.row, FishRow(kind).Bytes());
        m_params.Attach(CFishRow::kTableKey, fish);
        CParamWriter objects;
        objects.AddRow(300, CParamRowBuilder(16).S32(0, 300).Bytes());
        m_params.Attach(13, objects);
        CParamWriter farm;
        for (uint32_t type = 0; type < 10; ++type)
            farm.AddRow(
                type, CParamRowBuilder(96).U8(0, 1).U8(40, 1).S16(16, -1).S16(18, -1).S16(20, -1).S16(22, -1).Bytes());
        m_params.Attach(kFarmKey, farm);
        CParamWriter collect;
        for (int32_t step = 1; step <= 5; ++step) {
            const int16_t item = step - 1 < static_cast<int32_t>(stepItems.size()) ? stepItems[step - 1] : 1800;
            for (int32_t d = 0; d < 5; ++d)
                collect.AddRow(static_cast<uint32_t>(4990 + 10 * step + d),
                               CParamRowBuilder(60).S16(0, item).U8(40, 10).Bytes());
        }
        m_params.Attach(kCollectKey, collect);
        CParamWriter items;
        for (const FishKind& kind : kinds) {
            bool special = false;
            for (const auto& entry : specials)
                special = special || entry.first == kind.item;
            if (!special)
                AddItem(items, static_cast<uint32_t>(kind.item), 0, 0, 99);
        }
        for (const auto& [item, chance] : specials)
            items.AddRow(static_cast<uint32_t>(item), CParamRowBuilder(140).F32(64, chance).U8(123, 99).Bytes());
        m_params.Attach(kItemKey, items);
        Boot();
        Village().GetProfile().SetDailyCondition(0);
    }

    CFacilityKind& Facility(int32_t type) { return *Village().GetFacility(type); }
    CFlagBits& Flags() { return Village().GetProgress().GetFlags(); }

    // A school of map 301 at spot with its fish spawned (their parts null:
    // the fake takes them).
    CFishSchool MakeSchool(int32_t spot = 0, float radius = 3.0f)
    {
        return CFishSchool(spot, {0.0f, 0.0f, 0.0f, 1.0f}, radius);
    }

    FakeFishObjects m_objects;
};
