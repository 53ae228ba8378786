#pragma once

#include "chr/parts/PartsTestSupport.h"

#include "chr/items/CultureShockRecord.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "menu/PickupNoticeQueue.h"
#include "menu/CultureShockQueue.h"
#include "sound/SePlayer.h"

namespace chrtest {

// Characters over a booted game data with the field items' tables: items
// 501 (culture shock 12 of table 3) and 502 (none) with their rows, drop
// rows of DropItemTableCollectPoint (1: item 501; 2: no weight, the draw
// fails; 3: an item without a row), the item culture shocks 12 (5 points)
// and 13 (repeatable, 7 points), quest-enemy shock 4 (20 points).
class FieldItemsTest : public PartsTest
{
protected:
    static constexpr int32_t kItem = 501, kPlainItem = 502;
    static constexpr int32_t kDropRow = 1, kFailingRow = 2, kRowlessItemRow = 3;

    void SetUp() override
    {
        PartsTest::SetUp();
        if (HasFatalFailure())
            return;
        CParamWriter items;
        items.AddRow(kItem, CParamRowBuilder(140).S32(16, 5).S32(20, 2).S32(28, 40).S16(94, 12).U8(123, 99).Bytes());
        items.AddRow(kPlainItem, CParamRowBuilder(140).S16(94, -1).U8(123, 99).Bytes());
        AttachTable(7, items);
        CParamWriter drops;
        drops.AddRow(kDropRow, DropRow(kItem));
        drops.AddRow(kFailingRow, CParamRowBuilder(60).Bytes());
        drops.AddRow(kRowlessItemRow, DropRow(777));
        AttachTable(23, drops);
        AttachShocks(3, {{12, 5, 0}, {13, 7, 1}});
        AttachShocks(1, {{4, 20, 0}});
        CGameData* data = CreateGameData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->BootInit());
        ASSERT_TRUE(CultureShockQueueCreate());
        CPickupNoticeQueue::Create();
        ClearRecordedCultureShocks();
        ResetSeVoices();
    }

    void TearDown() override
    {
        CultureShockQueueDestroy();
        CPickupNoticeQueue::Destroy();
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        PartsTest::TearDown();
    }

    static std::vector<uint8_t> DropRow(int16_t item)
    {
        CParamRowBuilder row(60);
        row.S16(0, item).U8(40, 10);
        return row.Bytes();
    }

    struct Shock
    {
        uint32_t id;
        int32_t points;
        uint8_t repeatable;
    };
    void AttachShocks(int32_t table, std::initializer_list<Shock> rows)
    {
        CParamWriter writer;
        for (const Shock& s : rows)
            writer.AddRow(s.id, CParamRowBuilder(28).S32(0, s.points).U8(26, s.repeatable).Bytes());
        AttachTable(kCultureShockFirstTable + table, writer);
    }

    static CPartyBag& Bag() { return GetGameData()->GetPartyRecord().GetBag(); }
    static uint32_t BagCount(int32_t item) { return Bag().CountItem(CItemId(item)); }

    // Where the last positional sound played (the silent player hands out
    // handles in slot order, one generation further each time).
    static Vector4 LastSoundPlace()
    {
        const int32_t probe = PlaySe3d(0, 0, {}, 0.0f);
        Vector4 at{};
        float range = 0.0f;
        GetPlayingSePlace(probe - (1 << 10) - 1, &at, &range);
        StopSe(probe, 0);
        return at;
    }
};

}  // namespace chrtest
