/*
 * Checks a record with four house slots, numbered 100 to 103, and 27 decoration slots, numbered 0
 * to 26, where -1 means empty. The fixture supplies small item and object tables. Fake hooks take
 * the place of the object manager, and their answers come from globals that a test changes between
 * calls. One test installs these hooks; the others work on slot contents, presets and the save
 * form alone.
 */
#include "gamedata/records/VillageDecorationRecord.h"

#include "gamedata/GameDataTestHeaps.h"
#include "gamedata/GameDataTestParams.h"

#include <array>
#include <vector>

namespace {

constexpr int32_t kItemKey = 7;
constexpr int32_t kObjectKey = 13;

std::vector<int32_t> g_removed;
int32_t g_nextHandle = 0;
int32_t g_map = -1;
bool g_attachPoint = true;

bool g_managerExists = true;

const DecorationObjectHooks kHooks{
    [] { return g_managerExists; },
    [] { return g_map; },
    [](int32_t, int32_t slot, int32_t parent) {
        // The whole || expression is the condition: slots other than 3 get the next handle, while
        // slot 3 also needs a parent handle and the attach point. A refusal gives -1 and uses up
        // no handle.
        return slot != 3 || (parent >= 0 && g_attachPoint) ? g_nextHandle++ : -1;
    },
    [](int32_t, int32_t) { return g_nextHandle++; },
    [](int32_t handle) { g_removed.push_back(handle); },
};

class VillageDecorationRecordTest : public GameDataTestHeaps
{
protected:
    void SetUp() override
    {
        GameDataTestHeaps::SetUp();
        m_params.Create();
        // The hooks' globals outlive the fixture object, so they are reset for each test.
        g_removed.clear();
        g_nextHandle = 0;
        g_map = -1;
        g_attachPoint = true;
        g_managerExists = true;
        CParamWriter items;
        // Offset 40 holds the object and offset 118 the list index: item 50 gives object 200, item
        // 52 gives object 32, and item 51 is refused for its index of -1.
        items.AddRow(50, CParamRowBuilder(140).S32(40, 200).S16(118, 0).Bytes());
        items.AddRow(51, CParamRowBuilder(140).S32(40, 31).S16(118, -1).Bytes());
        items.AddRow(52, CParamRowBuilder(140).S32(40, 32).S16(118, 3).Bytes());
        m_params.Attach(kItemKey, items);
        CParamWriter objects;
        // Object 9, which Clear puts in slot 100, is the only one given a row.
        objects.AddRow(9, CParamRowBuilder(16).Bytes());
        m_params.Attach(kObjectKey, objects);
    }
    void TearDown() override
    {
        // The hooks are set outside the record, so they would otherwise stay in place for the next
        // test.
        SetDecorationObjectHooks(nullptr);
        m_params.Destroy();
        GameDataTestHeaps::TearDown();
    }

    GameDataTestParams m_params;
    CVillageDecorationRecord m_record;
};

TEST_F(VillageDecorationRecordTest, ClearPutsTheFirstHouseAndSlotNumbersOutsideAreNoSlots)
{
    m_record.Clear();
    EXPECT_EQ(m_record.GetSlot(100), 9);
    EXPECT_EQ(m_record.GetSlot(101), -1);
    EXPECT_EQ(m_record.GetSlot(0), -1);
    // 99 and 104 lie just outside the house numbers, and 27 just past the last decoration slot.
    for (const int32_t slot : {99, 27, -1, 104}) {
        EXPECT_EQ(m_record.GetSlot(slot), -1) << slot;
        EXPECT_FALSE(m_record.PlaceObject(5, slot)) << slot;
        EXPECT_FALSE(m_record.PlaceItem(52, slot)) << slot;
    }
    EXPECT_EQ(m_record.GetHouseSlot(4), -1);
    EXPECT_EQ(m_record.GetDecorationSlot(27), -1);
}

TEST_F(VillageDecorationRecordTest, PlaceItemTakesTheRowsObjectAndTheHouseEmptiesItsParts)
{
    m_record.Clear();
    EXPECT_FALSE(m_record.PlaceItem(51, 3));  // list index -1
    EXPECT_FALSE(m_record.PlaceItem(99, 3));  // no row
    EXPECT_EQ(m_record.GetSlot(3), -1);
    EXPECT_TRUE(m_record.PlaceItem(52, 3));
    EXPECT_EQ(m_record.GetSlot(3), 32);

    // House indexes 1 and 3 are slots 101 and 103, filled here so that placing a house in slot 100
    // has parts to empty.
    m_record.SetHouseSlot(1, 5);
    m_record.SetHouseSlot(3, 6);
    EXPECT_TRUE(m_record.PlaceItem(50, 100));
    EXPECT_EQ(m_record.GetSlot(100), 200);
    EXPECT_EQ(m_record.GetSlot(101), -1);
    EXPECT_EQ(m_record.GetSlot(103), -1);
}

TEST_F(VillageDecorationRecordTest, RespawnsNeedTheObjectManagerAndValidIndexes)
{
    m_record.Clear();
    EXPECT_FALSE(m_record.RespawnHouseSlot(0));
    SetDecorationObjectHooks(&kHooks);
    g_managerExists = false;
    EXPECT_FALSE(m_record.RespawnHouseSlot(0));
    EXPECT_FALSE(m_record.RespawnDecorationSlot(0));
    g_managerExists = true;
    for (const int32_t index : {-1, 4})
        EXPECT_FALSE(m_record.RespawnHouseSlot(index)) << index;
    for (const int32_t index : {-1, 27})
        EXPECT_FALSE(m_record.RespawnDecorationSlot(index)) << index;

    m_record.SetHouseSlot(3, 77);
    EXPECT_FALSE(m_record.RespawnHouseSlot(3));  // slot 100 has no object yet
    EXPECT_TRUE(m_record.RespawnHouseSlot(0));
    const int32_t house = m_record.GetHouseObject(0);
    EXPECT_GE(house, 0);
    // The house now stands, so the missing attach point is the only thing left to make slot 3
    // fail.
    g_attachPoint = false;
    EXPECT_FALSE(m_record.RespawnHouseSlot(3));
    g_attachPoint = true;
    EXPECT_TRUE(m_record.RespawnHouseSlot(3));
    EXPECT_GE(m_record.GetHouseObject(3), 0);

    EXPECT_TRUE(m_record.RespawnHouseSlot(0));  // the old object goes first
    EXPECT_EQ(g_removed.back(), house);
    g_map = 110;
    EXPECT_FALSE(m_record.RespawnHouseSlot(0));
    EXPECT_TRUE(m_record.RespawnDecorationSlot(5));  // empty: nothing spawned
    EXPECT_EQ(m_record.GetDecorationObject(5), -1);
}

TEST_F(VillageDecorationRecordTest, PresetsFillTheDefaultSlots)
{
    CDecorationItemSet decorations;
    m_record.Clear();
    m_record.PresetHouseDefault(decorations);
    EXPECT_EQ(m_record.GetSlot(100), 1);
    EXPECT_EQ(m_record.GetSlot(102), 3);
    EXPECT_EQ(m_record.GetSlot(103), -1);
    m_record.PresetDecorationsB(decorations);
    EXPECT_EQ(m_record.GetSlot(0), 1009);
    EXPECT_EQ(m_record.GetSlot(14), 1006);
    EXPECT_EQ(m_record.GetSlot(15), -1);
    EXPECT_EQ(m_record.GetSlot(22), 1020);
    EXPECT_EQ(m_record.GetSlot(23), -1);
    m_record.PresetDecorationsC(decorations);
    EXPECT_EQ(m_record.GetSlot(1), 2011);
    EXPECT_EQ(m_record.GetSlot(15), -1);
    m_record.PresetHouseB();
    EXPECT_EQ(m_record.GetSlot(100), 8);
    EXPECT_EQ(m_record.GetSlot(101), -1);
}

TEST_F(VillageDecorationRecordTest, SaveFormRoundTripsAndTheCheckWantsObjectRows)
{
    m_record.Clear();
    std::array<uint8_t, CVillageDecorationRecord::kSaveSize> form{};
    m_record.WriteSave(form);
    EXPECT_EQ(form[0], 9);
    EXPECT_EQ(form[4], 0xFF);
    EXPECT_TRUE(CVillageDecorationRecord::IsValidSaved(form));

    // The four house slots take 16 bytes, so decoration slot 0 starts here. An empty slot is
    // stored as four 0xFF bytes, so all four must be set to make the number 12.
    form[16] = 12;  // decoration slot 0: object 12, no row
    form[17] = form[18] = form[19] = 0;
    EXPECT_FALSE(CVillageDecorationRecord::IsValidSaved(form));
    CVillageDecorationRecord other;
    // ReadSave does not look for object rows: 12 is taken as it stands, and refusing it is left to
    // IsValidSaved.
    other.ReadSave(form);
    EXPECT_EQ(other.GetSlot(0), 12);
    std::array<uint8_t, CVillageDecorationRecord::kSaveSize> back{};
    other.WriteSave(back);
    EXPECT_EQ(back, form);
}

}  // namespace
