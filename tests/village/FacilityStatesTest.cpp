/*
 * Checks the facility rules on a small village built from hand-written parameter rows: which
 * lottery row a facility draws from, what its workers produce, what the day end stores, how the
 * ranch's upgrade talks answer and which features are open. The fixture attaches the rows, boots
 * the game data on them, moves on one day, places three cats and then creates the facility states.
 * The tests set facility records, storage and day time directly, call the rules, and read the
 * results back from the same records, the item storage and a services object that records talks
 * and sounds.
 */
#include "village/FacilityStates.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/items/ItemStorage.h"
#include "village/VillageProduction.h"
#include "village/VillageServices.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t kFarmKey = 66;
constexpr int32_t kDrawTableKey = 26;
constexpr int32_t kJobKey = 82;

// The talks and sounds the facility rules start.
class RecordingServices : public CVillageServices
{
public:
    // Reports each talk as started and keeps the ids in call order, so comparing the whole vector
    // shows both which talk came and that no second one followed.
    bool StartTalk(int32_t talkId) override
    {
        talks.push_back(talkId);
        return true;
    }
    // Packs id and volume into one number to compare: sound 16 at volume 127 is kept as 16127. The
    // packing is unambiguous while the volume stays below 1000.
    void PlaySe(int32_t id, int32_t volume) override { sounds.push_back(id * 1000 + volume); }

    std::vector<int32_t> talks;
    std::vector<int32_t> sounds;
};

// Day 2 of a new game: residents 3001 and 3002 (in that order) and chief
// 3003 at workplace 1, whose cats work the field (facility 0) and whose
// chief works the new field (facility 5). A cat of workplace 1 produces 8
// units at village rank 0. The field's material 1602 is worth 10 production
// units; its lottery rows 1000 (item 1700) and 1001 (only its material).
class FacilityStatesTest : public VillageTestFixture
{
protected:
    // The tables have to be attached before Boot, which builds the village from them, and the cats
    // can only be placed after it. The facility states come last, when the records they work on
    // exist.
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        std::string farm = "size 96\n";
        // Ten rows, one per facility type. Only types 0 and 5 name the material 1602; the others
        // have -1 in all four material places.
        for (int32_t type = 0; type < 10; ++type) {
            farm += "row " + std::to_string(type) + "\nu8 0 1 2 3 4 5 6 6\nu8 40 1 100 100 100 100 100 100\n";
            farm += type % 5 == 0 ? "s16 16 1602 -1 -1 -1\ns16 24 99\nu8 36 10\n" : "s16 16 -1 -1 -1 -1\n";
            farm += "u8 47 " + std::to_string(type >= 5 ? 1 : 0) + "\nu8 65 " + std::to_string(type % 5) + "\n";
            if (type == 9)
                farm += "u8 64 1\n";  // its features need it open today
        }
        Attach(kFarmKey, farm);
        Attach(kItemKey, "size 140\nrow 1602\nu8 123 99\nrow 1700\nu8 123 99\nrow 3300\nu8 121 19\nu8 123 9\n"
                         "row 3310\nu8 121 19\nu8 123 9\n");
        // Only rows 1000 and 1001 exist, so a production test must end up at one of these two ids:
        // facility 0, step 1, no bonus, condition 0 or 1.
        Attach(kDrawTableKey, "size 60\nrow 1000\ns16 0 1700\nu8 40 10\nrow 1001\ns16 0 1602\nu8 40 10\n");
        std::string jobs = "size 128\n";
        // Each job row carries ten equal values of 8, which is why every worker in these tests
        // counts for 8 units.
        for (int32_t job = 0; job < 15; ++job)
            jobs += "row " + std::to_string(job) + "\nu8 76 4\nu16 78 8 8 8 8 8 8 8 8 8 8\n";
        Attach(kJobKey, jobs);
        Attach(kGameRuleKey, "size 64\nrow 0\ns32 0 100000\n");
        AttachCats({{.id = 3001, .resident = true, .workplace = 1},
                    {.id = 3002, .resident = true, .workplace = 1},
                    {.id = 3003, .resident = true, .workplace = 1}});
        Boot();
        SetVillageServices(&m_services);
        // A cat produces nothing on the day it joined, so without this step the three residents of
        // the new game would yield 0 everywhere.
        Village().GetProgress().AdvanceDay();
        // The condition is added to the lottery row id. At 0 the field draws from row 1000 and
        // yields item 1700; at 1 it would reach row 1001, which holds only the material.
        Village().GetProfile().SetDailyCondition(0);
        // Sets the placement by hand so that the amounts don't depend on how the cats were
        // assigned during Boot.
        for (int32_t k = 0; k < 3; ++k) {
            CCatRecord& cat = *Roster().FindById(3001 + k);
            cat.SetWorkplace(1);
            cat.SetWorkplaceOrder(k);
            cat.SetFatigue(0);
        }
        Roster().FindById(3003)->SetChief(true);
        ASSERT_NE(CreateFacilityStates(), nullptr);
    }

    // Undoes SetUp in reverse: the states go while the village still exists, and the services
    // pointer is cleared because m_services dies with the fixture.
    void TearDown() override
    {
        DestroyFacilityStates();
        SetVillageServices(nullptr);
        VillageTestFixture::TearDown();
    }

    // Compiles the text form of a table and attaches it under key. A failed assertion leaves only
    // this helper, so SetUp runs on, but GoogleTest then skips the test body because a fatal
    // failure is recorded.
    void Attach(int32_t key, const std::string& source)
    {
        CParamWriter writer;
        std::string error;
        ASSERT_TRUE(BuildParamFromSource(source, "t", &writer, &error)) << error;
        m_params.Attach(key, writer);
    }

    CFacilityRecord& Facility(int32_t type) { return *Village().GetFacility(type); }
    CItemStorage& Storage() { return GetGameData()->GetItemStorage(); }

    // Through the village's save form: the roster keeps no setter for it.
    void SetJoinDay(int32_t catId, int32_t day)
    {
        // Writes the whole village out, patches the day in the record whose id matches and reads
        // everything back. Loose units, levels and workplaces set earlier make the round trip too,
        // so the call can come in the middle of a test. The day is stored in 16 bits.
        std::vector<uint8_t> form(CVillageData::kSaveSize);
        Village().WriteSave(CVillageData::SaveDest(form.data(), form.size()));
        for (int32_t i = 0; i < CCatRoster::kRecordCount; ++i) {
            uint8_t* cat = form.data() + CVillageCore::kRosterOffset + static_cast<uint32_t>(i) * CCatRecord::kSaveSize;
            if (LoadLe32(cat + CCatRecord::kIdOffset) == static_cast<uint32_t>(catId))
                StoreLe16(cat + CCatRecord::kJoinDayOffset, static_cast<uint16_t>(day));
        }
        Village().ReadSave(CVillageData::SaveSource(form.data(), form.size()));
    }

    // Builds facility type at level (committed) with loose units, open today,
    // without the bonus a new game gives one facility at random.
    void Build(int32_t type, int32_t level, int32_t loose)
    {
        // The bonus adds 100 to the lottery row id, which would turn 1000 into 1100, a row the
        // draw table lacks.
        Facility(type).SetBonus(false);
        Facility(type).SetLevel(level);
        // SetLevel alone isn't enough for the rules to see the facility as built; the level has to
        // be committed as well.
        Facility(type).CommitLevel();
        Facility(type).SetLooseUnits(loose);
        Facility(type).SetOpenToday(true);
    }

    RecordingServices m_services;
};

// One call of FacilityLotteryRowId with the facility state it depends on; a rowId of -1 means that
// there is no row to draw from.
struct RowIdCase
{
    const char* name;
    int32_t type;
    int32_t step;
    bool bonus;
    bool open;
    int32_t condition;
    int32_t rowId;
};

TEST_F(FacilityStatesTest, LotteryRowIdsFollowTheFormula)
{
    // For the five-level field the id is 1000 x (type + 1) + 100 for the bonus + 10 x (step - 1) +
    // condition: step 3 at condition 4 gives 1000 + 20 + 4 = 1024, even while closed. The new
    // field uses 1000 x type + 10 x step + condition + 5990, so step 6 at condition 0 gives 5000 +
    // 60 + 5990 = 11050. Steps outside the facility's levels give -1.
    const RowIdCase cases[] = {
        {"field, step 1", 0, 1, false, true, 0, 1000},
        {"field, step 3, condition 4", 0, 3, false, false, 4, 1024},
        {"field with the bonus", 0, 1, true, true, 2, 1102},
        {"field, step 6 of five levels", 0, 6, false, true, 0, -1},
        {"field, step 0", 0, 0, false, true, 0, -1},
        {"new field open", 5, 1, false, true, 3, 11003},
        // 1000 x 5 + 10 + 5 + 5990: closed six-level facilities draw with 5.
        {"new field closed", 5, 1, false, false, 3, 11005},
        {"new field, step 6", 5, 6, false, true, 0, 11050},
        {"new field, step 7", 5, 7, false, true, 0, -1},
        {"ranch without upgrades: step 1 is the count + 1", 3, 1, false, true, 0, 4000},
        {"type 10", 10, 1, false, true, 0, -1},
    };
    for (const RowIdCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A type may have no record, as the last case allows for; the flags are then skipped but
        // the row id is still asked for. Every case sets all three inputs itself, so nothing leaks
        // from the one before.
        if (CFacilityRecord* facility = Village().GetFacility(c.type)) {
            facility->SetBonus(c.bonus);
            facility->SetOpenToday(c.open);
        }
        Village().GetProfile().SetDailyCondition(c.condition);
        EXPECT_EQ(FacilityLotteryRowId(c.type, c.step), c.rowId);
    }
    // These checks rely on what the loop left behind: the ranch without bonus and the condition at
    // 0.
    CFacility3& ranch = Village().GetFacility3();
    ranch.ForceUpgradeA();
    ranch.SetCountdown(0);
    ranch.FinishUpgrade();
    // One finished upgrade makes the count plus one equal 2, so step 1 moves from 4000 to 4010.
    EXPECT_EQ(FacilityLotteryRowId(3, 1), 3000 + 20 + 990);
    // Putting 3010 in the second slot takes step 1 back to 4000, so the result doesn't simply grow
    // with the number of filled slots.
    ranch.SetUpgrade(1, 3010);
    EXPECT_EQ(FacilityLotteryRowId(3, 1), 3000 + 10 + 990);
}

// Two cats of workplace 1 at the field (8 units each), its chief at the new
// field; the new field takes the field's units first.
TEST_F(FacilityStatesTest, ProductionCountsTheWorkersWithinTheUnitsHeld)
{
    int32_t amounts[10] = {};
    ComputeFacilityProduction(amounts, false);
    EXPECT_EQ(amounts[0], 0);  // unbuilt
    Build(0, 1, 20);
    ComputeFacilityProduction(amounts, false);
    EXPECT_EQ(amounts[0], 16);
    EXPECT_EQ(amounts[5], 0);  // the chief's facility is unbuilt

    Build(5, 1, 0);
    // Now there is less material than work: the chief takes 8 of the 10 units for facility 5 and
    // the two cats, able to make 16, get the remaining 2.
    Facility(0).SetLooseUnits(10);
    ComputeFacilityProduction(amounts, false);
    EXPECT_EQ(amounts[5], 8);
    EXPECT_EQ(amounts[0], 2);

    // A cat that joined today produces nothing.
    Facility(0).SetLooseUnits(99);
    // With 99 units the material no longer limits anything, so the 8 left for facility 0 is the
    // work of cat 3002 alone.
    SetJoinDay(3001, Village().GetDayCounter());
    ComputeFacilityProduction(amounts, false);
    EXPECT_EQ(amounts[0], 8);

    // The day's time shrinks the amounts: at 1,350,000 ms by 0.75.
    Village().GetProgress().AddDayTime(1350000);
    // The second argument turns the scaling by day time on. Both facilities stood at 8, and 8 x
    // 0.75 = 6.
    ComputeFacilityProduction(amounts, true);
    EXPECT_EQ(amounts[0], 6);
    EXPECT_EQ(amounts[5], 6);
}

// The situation screen's counts: what the working cats would make, late in
// the day as early (not shrunk by the time), the new field's chief paid
// first from the field's 20 units.
TEST_F(FacilityStatesTest, VillageProductionCountsAreTheUnscaledExpectedAmounts)
{
    Build(0, 1, 20);
    Build(5, 1, 0);
    Village().GetProgress().AddDayTime(1350000);
    int32_t counts[kVillageProductionTypes] = {};
    CountVillageProduction(counts, 0);
    EXPECT_EQ(counts[5], 8);
    // The chief's 8 units come off the 20 first, leaving 12, which is less than the 16 the two
    // cats could make.
    EXPECT_EQ(counts[0], 12);
    for (int32_t type : {1, 2, 3, 4, 6, 7, 8, 9})
        EXPECT_EQ(counts[type], 0) << type;
    // With 1 as the second argument the same village gives 0 for every type.
    CountVillageProduction(counts, 1);
    for (int32_t count : counts)
        EXPECT_EQ(count, 0);
}

TEST_F(FacilityStatesTest, TheDayEndProducesOnceIntoTheListsAndTheStorage)
{
    Build(0, 1, 20);
    Village().GetProgress().AddDayTime(1800000);
    CFacilityStates& states = *GetFacilityStates();
    states.ApplyDayEndProduction();
    int32_t item = 0;
    int32_t count = 0;
    Facility(0).GetListEntry(0, &item, &count);
    EXPECT_EQ(item, 1700);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1700), kItemPoolBox), 16u);
    // Each produced item used up one loose unit: 20 - 16 = 4. The next day's run can therefore
    // make only 4 although the cats could make 16.
    EXPECT_EQ(Facility(0).GetLooseUnits(), 4);
    EXPECT_EQ(Facility(0).SumTodayCounts(), 16);
    // Asked again the same day (the controller asks every frame): nothing.
    states.ApplyDayEndProduction();
    EXPECT_EQ(Facility(0).SumListCounts(), 16);
    // The day counter moves on and today's counts are emptied before the second run; the list
    // counts are kept, so they add up to 16 + 4 = 20.
    Village().GetProgress().AdvanceDay();
    Facility(0).ClearToday();
    states.ApplyDayEndProduction();
    EXPECT_EQ(Facility(0).GetLooseUnits(), 0);  // 4 units left: 4 produced
    EXPECT_EQ(Facility(0).SumListCounts(), 20);
}

TEST_F(FacilityStatesTest, AFullStorageSetsTheOverflowFlagAndMaterialsAreDrawnAgain)
{
    Build(0, 1, 20);
    Storage().ClearPools(kItemPoolBox);
    // Every box stack is filled with 99 of item 1602, so the drawn item 1700 finds neither a free
    // stack nor one of its own to join.
    for (uint32_t i = 0; i < CItemStorage::GetCapacity(kItemPoolBox); ++i)
        Storage().GetStackAt(i, kItemPoolBox).Set(CItemId(1602), 99);
    GetFacilityStates()->ApplyDayEndProduction();
    EXPECT_TRUE(Facility(0).HasOverflow());
    // Items that could not be stored are not entered in the facility's list either.
    EXPECT_EQ(Facility(0).SumListCounts(), 0);

    // Ten draws of a material in a row give it back without storing it.
    Storage().ClearPools(kItemPoolBox);
    // Row 1001 holds nothing but the material, so drawing again can't end in another item and the
    // limit on repeats is what stops it.
    EXPECT_EQ(DrawFacilityCollectItem(1001), 1602);
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1602), kItemPoolBox), 0u);
    EXPECT_EQ(DrawFacilityCollectItem(1000), 1700);
    // No row 999 exists, which gives -1 instead of an item.
    EXPECT_EQ(DrawFacilityCollectItem(999), -1);
    EXPECT_TRUE(IsFacilityMaterialItem(1602));
    EXPECT_FALSE(IsFacilityMaterialItem(1700));
    EXPECT_FALSE(IsFacilityMaterialItem(-1));
}

// The ranch's state before one upgrade talk and the answer expected: upgrades is the number of
// slots filled, allowed the ranch level, and started tells whether the talk begins an upgrade.
struct TalkCase
{
    const char* name;
    bool kindA;
    int32_t upgrades;
    int32_t allowed;
    int32_t countdown;
    bool item;
    int32_t talk;
    bool started;
};

TEST_F(FacilityStatesTest, UpgradeTalksAnswerTheFirstConditionThatHolds)
{
    // The order of the conditions shows where two hold at once: with five upgrades the answer is
    // the same with or without the item. The last case must remain a started B upgrade, because
    // the checks after the loop finish it.
    const TalkCase cases[] = {
        {"A at five upgrades, item held", true, 5, 5, 0, true, 90001890, false},
        {"A at five upgrades, no item", true, 5, 5, 0, false, 90001890, false},
        {"B at five upgrades", false, 5, 5, 0, true, 90001892, false},
        {"A without item", true, 0, 1, 0, false, 90001658, false},
        {"B without item", false, 0, 1, 0, false, 90001660, false},
        {"one in progress", true, 0, 1, 1, true, 90001656, false},
        {"none allowed", false, 1, 1, 0, true, 90001654, false},
        {"A starts", true, 0, 1, 0, true, 90001650, true},
        {"B starts", false, 0, 1, 0, true, 90001652, true},
    };
    for (const TalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFacility3& ranch = Village().GetFacility3();
        // The ranch is shared by all cases, so its upgrade block is emptied before the slots are
        // filled; otherwise an upgrade started by one case would show up in the next.
        ranch.ClearKindBlock();
        for (int32_t i = 0; i < c.upgrades; ++i)
            ranch.SetUpgrade(i, 3000 + i);
        ranch.SetLevel(c.allowed);
        ranch.SetCountdown(c.countdown);
        const CItemId ticket(c.kindA ? 3310 : 3300);
        RemoveAllFromPool4(ticket.GetNumber());
        // Two tickets are given so that using one up can be told from taking them all: a started
        // upgrade leaves 1, a refused one leaves 2.
        if (c.item)
            ItemStorageAdd(Storage(), ticket, 2, kItemPoolSpecial, false);
        m_services.talks.clear();
        m_services.sounds.clear();
        if (c.kindA)
            TalkUpgradeA();
        else
            TalkUpgradeB();
        EXPECT_EQ(m_services.talks, std::vector<int32_t>{c.talk});
        EXPECT_EQ(m_services.sounds, std::vector<int32_t>{16127});
        EXPECT_EQ(ranch.GetUpgradeInProgress(), c.started ? (c.kindA ? 3610 : 3600) : -1);
        EXPECT_EQ(ItemStorageCount(Storage(), ticket, kItemPoolSpecial), c.item ? (c.started ? 1u : 2u) : 0u);
    }
    // A new day counts a started upgrade down and finishes it.
    TickFacilityUpgrade();
    // The last case started kind B, 3600 while in progress; once finished it stands in the first
    // slot as 3010.
    EXPECT_EQ(Village().GetFacility3().GetUpgrade(0), 3010);
    EXPECT_EQ(Village().GetFacility3().GetCountdown(), 0);
}

TEST_F(FacilityStatesTest, FeaturesOpenByLevelAndTheRanchsKindBUpgrade)
{
    Build(0, 2, 0);
    EXPECT_TRUE(IsFacilityFeatureOpen(0, 1));
    EXPECT_FALSE(IsFacilityFeatureOpen(0, 2));
    EXPECT_FALSE(IsFacilityFeatureOpen(0, 5));
    // Sets the closed flag straight in the record's saved bytes. It overrides the level, as even
    // feature 0 of the level 2 facility is then shut.
    Facility(0).SavedArea()[CFacilityRecord::kClosedOffset] = 1;
    EXPECT_FALSE(IsFacilityFeatureOpen(0, 0));
    EXPECT_TRUE(IsFacilityFeatureOpen(8, 4));  // threshold 0
    Facility(9).SetOpenToday(false);
    EXPECT_FALSE(IsFacilityFeatureOpen(9, 0));  // its row wants it open today
    Facility(9).SetOpenToday(true);
    EXPECT_TRUE(IsFacilityFeatureOpen(9, 0));
    EXPECT_FALSE(IsFacilityFeatureOpen(3, 0));
    // For the ranch a 3010 upgrade opens feature 0, whatever slot index 1 would ask for; feature 1
    // stays shut.
    Village().GetFacility3().SetUpgrade(0, 3010);
    EXPECT_TRUE(IsFacilityFeatureOpen(3, 0));
    EXPECT_FALSE(IsFacilityFeatureOpen(3, 1));
    EXPECT_FALSE(IsFacilityFeatureOpen(10, 0));

    EXPECT_TRUE(IsFacilityOwnedByLocal(0, 3));
    EXPECT_TRUE(IsFacilityOwnedByLocal(6, 100));
    EXPECT_FALSE(IsFacilityOwnedByLocal(7, 0));
}

}  // namespace
