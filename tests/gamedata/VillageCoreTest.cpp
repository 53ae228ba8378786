/*
 * Checks CVillageCore, and the sorted map it keeps its switches in, both through the getters and
 * through the bytes of the save form. The fixture boots game data and clears one core per test; a
 * test then changes that core and calls Form, which writes it to a buffer read back as
 * little-endian words at fixed offsets. Other tests go the opposite way, altering the buffer and
 * passing it to IsValidSaved or ReadSave. The two have separate jobs: IsValidSaved refuses a map
 * count past the capacity, while ReadSave takes such a form and cuts the count, so refusal rests
 * on the check alone.
 */
#include "gamedata/VillageCore.h"

#include "VillageTestFixture.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/cats/CastRoleTable.h"
#include "gamedata/SortedMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Every workplace names a JobParam row, so a cleared roster passes its checks.
// The core is cleared while game data exists, so its facilities take the
// display ids of their level 0 and its form passes the village checks.
class VillageCoreTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        Boot();
        m_core->Clear();
        m_core->GetProfile().SetName("Core");
    }

    // The buffer starts as 0xCD, not zero, so a byte that WriteSave left unwritten could not pass
    // for a stored 0 or an empty -1.
    std::vector<uint8_t> Form() const
    {
        std::vector<uint8_t> form(CVillageCore::kSaveSize, 0xCD);
        m_core->WriteSave(CVillageCore::SaveDest(form.data(), form.size()));
        return form;
    }

    // Built together with the fixture object, before SetUp boots the game data, so it is the Clear
    // in SetUp that brings the core into its tested state.
    std::unique_ptr<CVillageCore> m_core = std::make_unique<CVillageCore>();
};

TEST(SortedMapTest, InsertFindAndEraseKeepTheKeysInOrder)
{
    CSortedMap<3> map;
    EXPECT_EQ(map.Find(1), map.End());
    map.Insert({9, 1});
    map.Insert({3, 1});
    map.Insert({7, 0});
    ASSERT_EQ(map.Count(), 3u);
    EXPECT_EQ(map.At(0).key, 3);
    EXPECT_EQ(map.At(1).key, 7);
    EXPECT_EQ(map.At(2).key, 9);
    // Full: neither a new key nor an update of a held one.
    map.Insert({9, 0});
    map.Insert({1, 1});
    // Still 1: a full map drops the whole insert, even for a key it holds. Callers that must
    // update a full map have to find the entry and write it themselves.
    EXPECT_EQ(map.At(map.Find(9)).value, 1);
    EXPECT_EQ(map.Find(1), map.End());
    // Erase takes a position, not a key. With three entries position 3 is past the last, so
    // nothing goes; position 0 removes key 3 and returns 0, where key 7 now stands.
    EXPECT_EQ(map.Erase(3), map.End());
    EXPECT_EQ(map.Erase(0), 0u);
    // The erase left one place free, so the same insert that was dropped above now updates key 9
    // without adding an entry.
    map.Insert({9, 0});
    EXPECT_EQ(map.At(map.Find(9)).value, 0);
    // With a single entry the search has to miss on both sides of it, 4 below and 6 above. The key
    // -5 then sorts before 5, so keys compare as signed numbers.
    CSortedMap<4> one;
    one.Insert({5, 1});
    EXPECT_EQ(one.Find(5), 0u);
    EXPECT_EQ(one.Find(4), one.End());
    EXPECT_EQ(one.Find(6), one.End());
    one.Insert({-5, 1});
    EXPECT_EQ(one.At(0).key, -5);
    EXPECT_EQ(one.Find(-5), 0u);
}

TEST(SortedMapTest, PointerValuedMapKeepsWholePointers)
{
    // The party bag's map holds a pointer: on this host it must not be cut
    // to the saved maps' byte.
    static const int kItems[2] = {};
    CSortedMap<4, const int*> bag;
    bag.Insert({20, &kItems[1]});
    bag.Insert({10, &kItems[0]});
    EXPECT_EQ(bag.At(bag.Find(10)).value, &kItems[0]);
    EXPECT_EQ(bag.At(bag.Find(20)).value, &kItems[1]);
    // sizeof does not evaluate its operand, so this checks the entry's value width at compile time
    // without needing a map.
    static_assert(sizeof(CSortedMap<4, const int*>::Entry::value) == sizeof(void*));
}

TEST_F(VillageCoreTest, MapListsNameTheFlagBits)
{
    // Outside the lists: open, and no flag of the 31.
    EXPECT_TRUE(m_core->IsMapOpen17(999));
    EXPECT_FALSE(m_core->GetMapFlag31(999));
    EXPECT_FALSE(m_core->IsMapOpen17(301));
    // 301 stands twice in the list of 17: its first place answers.
    m_core->SetMapOpen17(2, true);
    EXPECT_FALSE(m_core->IsMapOpen17(301));
    m_core->SetMapOpen17(1, true);
    EXPECT_TRUE(m_core->IsMapOpen17(301));
    // 17 and 31 are one past the last places, 16 and 30, and are ignored: bit 17 and bit 31 stay
    // clear in the words read below.
    m_core->SetMapOpen17(17, true);
    m_core->SetMapFlag31(11, true);
    m_core->SetMapFlag31(31, true);
    EXPECT_TRUE(m_core->GetMapFlag31(454));
    EXPECT_FALSE(m_core->GetMapFlag31(410));
    m_core->SetSpecialFlag(true);
    EXPECT_TRUE(m_core->GetSpecialFlag());
    const std::vector<uint8_t> form = Form();
    // Place n in a list is bit n of its word: map 454 stands at place 11 of the 31. The special
    // flag lies apart from them, as the top bit of the byte after the word.
    EXPECT_EQ(LoadLe32(&form[CVillageCore::kMapFlagsAOffset]), 1u << 11);
    EXPECT_EQ(form[CVillageCore::kMapFlagsAOffset + 4], 0x80);
    EXPECT_EQ(LoadLe32(&form[CVillageCore::kMapFlagsBOffset]), 0b110u);
    EXPECT_EQ(form[CVillageCore::kMapFlagsBOffset + 4], 0);
}

TEST_F(VillageCoreTest, FullPointMapTakesNoNewKeyButUpdatesItsOwn)
{
    // A key the map does not hold reads as enabled, so only a stored false can disable a point.
    EXPECT_TRUE(m_core->IsPointEnabled(5));
    // Keys run down from 1000 to 745, so each new one belongs in front of all the others, and the
    // 256 of them fill the map.
    for (int32_t i = 0; i < 256; ++i)
        m_core->SetPointEnabled(1000 - i, true);
    m_core->SetPointEnabled(1000, false);
    // Dropped for lack of room, so point 1 keeps reading as enabled although it was asked to be
    // off.
    m_core->SetPointEnabled(1, false);
    EXPECT_FALSE(m_core->IsPointEnabled(1000));
    EXPECT_TRUE(m_core->IsPointEnabled(1));
    EXPECT_EQ(m_core->GetPointMap().Count(), 256u);
    m_core->SetRegionEnabled(40, false);
    EXPECT_FALSE(m_core->IsRegionEnabled(40));
    m_core->SetExitEnabled(3, false);
    EXPECT_FALSE(m_core->IsExitEnabled(3));
    m_core->ClearContainers();
    EXPECT_TRUE(m_core->IsExitEnabled(3));
    EXPECT_EQ(m_core->GetPointMap().Count(), 0u);
}

TEST_F(VillageCoreTest, VisitedMapsFillTheFirstFreeEntryOnce)
{
    m_core->AddVisitedMap(110);
    m_core->AddVisitedMap(110);
    EXPECT_EQ(m_core->GetVisitedMap(0), 110);
    EXPECT_EQ(m_core->GetVisitedMap(1), 0);
    // Maps 201 to 231 take entries 1 to 31. With all 32 in use, 650 is dropped and no older map
    // gives way to it.
    for (int32_t i = 1; i < 32; ++i)
        m_core->AddVisitedMap(200 + i);
    m_core->AddVisitedMap(650);
    EXPECT_FALSE(m_core->HasVisitedMap(650));
    EXPECT_EQ(m_core->GetVisitedMap(31), 231);
    EXPECT_EQ(m_core->GetVisitedMap(32), 0);
    const std::vector<uint8_t> form = Form();
    // Entry i is a 16-bit id at byte 2 * i, so the last one, 31, lies at 62.
    EXPECT_EQ(LoadLe16(&form[0]), 110);
    EXPECT_EQ(LoadLe16(&form[62]), 231);
}

TEST_F(VillageCoreTest, SwitchCountersAndTimeStop)
{
    // The value is taken only while the event switch is on, and it does not outlast switching off
    // and on again.
    m_core->SetSwitchedValue(4);
    EXPECT_EQ(m_core->GetSwitchedValue(), 0);
    m_core->SetEventSwitch(true);
    m_core->SetSwitchedValue(4);
    EXPECT_EQ(m_core->GetSwitchedValue(), 4);
    const std::vector<uint8_t> form = Form();
    EXPECT_EQ(form[CVillageCore::kSwitchOffset], 1);
    EXPECT_EQ(form[CVillageCore::kSwitchOffset + 1], 4);
    EXPECT_EQ(form[CVillageCore::kSwitchOffset + 2], 0);
    m_core->SetEventSwitch(false);
    m_core->SetEventSwitch(true);
    EXPECT_EQ(m_core->GetSwitchedValue(), 0);

    // The goal of map 610 is its fourth visit. A map without a goal, such as 999, is not reached
    // however it is counted.
    for (int32_t i = 0; i < 3; ++i)
        m_core->CountMapVisit(610);
    EXPECT_FALSE(m_core->IsMapGoalReached(610));
    m_core->CountMapVisit(610);
    EXPECT_TRUE(m_core->IsMapGoalReached(610));
    m_core->CountMapVisit(999);
    EXPECT_FALSE(m_core->IsMapGoalReached(999));
    m_core->ResetMapVisits();
    EXPECT_FALSE(m_core->IsMapGoalReached(610));

    m_core->SetTimeStop(true);
    m_core->ClearContainers();
    EXPECT_FALSE(m_core->IsTimeStopped());
}

TEST_F(VillageCoreTest, NewGameSetsOneBonusByteAmongTypes0To4)
{
    // Repeated clears also show that an earlier bonus is taken back: if a later one fell on
    // another type and the old one stayed, the sum would be 2.
    for (int32_t round = 0; round < 8; ++round) {
        m_core->Clear();
        int32_t bonuses = 0;
        for (int32_t type = 0; type < CVillageCore::kFacilityTypeCount; ++type) {
            const uint8_t bonus = m_core->GetFacility(type)->GetBonus() ? 1 : 0;
            EXPECT_TRUE(bonus == 0 || type < 5) << type;
            bonuses += bonus;
        }
        EXPECT_EQ(bonuses, 1);
    }
    EXPECT_EQ(m_core->GetFacility(10), nullptr);
    // The item-id sets start empty (-1).
    const std::vector<uint8_t> form = Form();
    for (uint32_t offset = CVillageCore::kSetAOffset; offset < CVillageCore::kEventLevelOffset; offset += 2)
        ASSERT_EQ(LoadLe16(&form[offset]), 0xFFFF) << offset;
}

TEST_F(VillageCoreTest, MapFormsAreWrittenSortedAndReadByMerging)
{
    m_core->SetPointEnabled(30, false);
    m_core->SetPointEnabled(10, true);
    m_core->SetRegionEnabled(7, false);
    std::vector<uint8_t> form = Form();
    const uint8_t* points = &form[CVillageCore::kPointMapOffset];
    // The point map's form is a count, then 256 four-byte keys, then one byte per value, so values
    // start at 4 + 4 * 256 = 1028. Keys 10 and 30 were set in the other order but stand sorted,
    // with their values 1 and 0 at the same places; unused key slots are 0.
    EXPECT_EQ(LoadLe32(points), 2u);
    EXPECT_EQ(LoadLe32(points + 4), 10u);
    EXPECT_EQ(LoadLe32(points + 8), 30u);
    EXPECT_EQ(LoadLe32(points + 12), 0u);
    EXPECT_EQ(points[4 + 4 * 256], 1);
    EXPECT_EQ(points[4 + 4 * 256 + 1], 0);
    EXPECT_EQ(LoadLe32(&form[CVillageCore::kRegionMapOffset + 4]), 7u);
    EXPECT_TRUE(CVillageCore::IsValidSaved(CVillageCore::SaveSource(form.data(), form.size())));

    auto other = std::make_unique<CVillageCore>();
    // Reading does not empty the maps first: point 20 stays beside the 10 and 30 of the form,
    // which makes three.
    other->SetPointEnabled(20, false);
    // A count past the capacity is cut to it.
    StoreLe32(&form[CVillageCore::kRegionMapOffset], 5000);
    other->ReadSave(CVillageCore::SaveSource(form.data(), form.size()));
    EXPECT_EQ(other->GetPointMap().Count(), 3u);
    EXPECT_FALSE(other->IsPointEnabled(20));
    EXPECT_FALSE(other->IsPointEnabled(30));
    EXPECT_EQ(other->GetRegionMap().Count(), 2u);  // key 7, then the zero keys as one
}

// The list lies in the grid groups' reserved tails: the grid's members keep
// their places, and the zeros an older save holds there read as no list.
TEST_F(VillageCoreTest, MusicListIsSavedInTheGridTailsBesideItsMembers)
{
    EXPECT_EQ(m_core->GetMusicList().Count(), 0);
    // Gives the grid real members, so that the byte comparison below would show any of them
    // overwritten by the list.
    CCatGroupGrid(*m_core).Fill(m_core->GetRoster());
    const std::vector<uint8_t> before = Form();
    m_core->GetMusicList().ids[0] = 4640;
    m_core->GetMusicList().ids[4] = 4641;
    m_core->GetMusicList().ids[99] = 4642;
    std::vector<uint8_t> form = Form();
    // Each of the 25 groups takes 64 bytes and holds four 16-bit ids from byte 56 on. Id k lies in
    // group k / 4 at 56 + 2 * (k % 4): id 99 is in group 24 at 56 + 6 = 62.
    EXPECT_EQ(LoadLe16(&form[80520 + 56]), 4640u);
    EXPECT_EQ(LoadLe16(&form[80520 + 64 + 56]), 4641u);
    EXPECT_EQ(LoadLe16(&form[80520 + 24 * 64 + 62]), 4642u);
    EXPECT_EQ(LoadLe16(&form[80520 + 58]), 0xFFFFu);
    for (uint32_t at = 0; at < form.size(); ++at) {
        const bool inList = at >= 80520 && at < 80520 + 25 * 64 && (at - 80520) % 64 >= 56;
        if (!inList && form[at] != before[at])
            FAIL() << "byte " << at << " moved";
    }

    auto other = std::make_unique<CVillageCore>();
    other->ReadSave(CVillageCore::SaveSource(form.data(), form.size()));
    // Count stops at the first empty id: ids 4 and 99 are set too, but id 1 is -1.
    EXPECT_EQ(other->GetMusicList().Count(), 1);
    EXPECT_EQ(other->GetMusicList().ids[4], 4641);
    EXPECT_EQ(other->GetMusicList().ids[99], 4642);

    // A zero id is read as -1, and it replaces what an earlier read left, here 4642 in the last
    // place.
    for (int32_t k = 0; k < CVillageMusicList::kCapacity; ++k)
        StoreLe16(&form[CVillageCore::MusicIdOffset(k)], 0);
    other->ReadSave(CVillageCore::SaveSource(form.data(), form.size()));
    EXPECT_EQ(other->GetMusicList().Count(), 0);
    EXPECT_EQ(other->GetMusicList().ids[99], -1);
    other->Clear();
    EXPECT_EQ(other->GetMusicList().ids[0], -1);
}

struct BadCoreCase
{
    const char* name;
    uint32_t offset;
    uint32_t value;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of BadCoreCase; without
// it a failure would print the struct's raw bytes.
void PrintTo(const BadCoreCase& c, std::ostream* os) { *os << c.name; }

class VillageCoreBadFormTest : public VillageCoreTest, public ::testing::WithParamInterface<BadCoreCase>
{};

TEST_P(VillageCoreBadFormTest, IsRefused)
{
    std::vector<uint8_t> form = Form();
    // The untouched form has to pass first, or the refusal below could come from something other
    // than the changed field.
    ASSERT_TRUE(CVillageCore::IsValidSaved(CVillageCore::SaveSource(form.data(), form.size())));
    const BadCoreCase& c = GetParam();
    // Four bytes are written whatever the field's width, so a narrow field's neighbours change
    // too. DayStatePending2 stores 0x0200 as the bytes 0, 2, 0, 0, which puts the 2 in the second
    // byte.
    StoreLe32(&form[c.offset], c.value);
    EXPECT_FALSE(CVillageCore::IsValidSaved(CVillageCore::SaveSource(form.data(), form.size())));
}

// Many cases step just past a limit: 257 entries where 256 fit, 97 where 96 fit, or -2 where -1 is
// the lowest value, written as 0xFFFE, 0xFE or ~1u by width. The negative point key sits in the
// last slot of a map whose count is 0, so keys are checked over the full capacity, not just up to
// the count. The names become test names and must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Forms, VillageCoreBadFormTest,
    ::testing::Values(BadCoreCase{"VisitedMapPast9999", 60, 10000}, BadCoreCase{"VisitedMapBelowMinus1", 0, 0xFFFE},
                      BadCoreCase{"NegativePointKeyPastTheCount", CVillageCore::kPointMapOffset + 4 + 4 * 255, ~0u},
                      BadCoreCase{"NegativePointCount", CVillageCore::kPointMapOffset, ~0u},
                      BadCoreCase{"PointCountPastCapacity", CVillageCore::kPointMapOffset, 257},
                      BadCoreCase{"NegativeRegionKey", CVillageCore::kRegionMapOffset + 4 + 4 * 95, 0x80000000u},
                      BadCoreCase{"RegionCountPastCapacity", CVillageCore::kRegionMapOffset, 97},
                      BadCoreCase{"CatStateNine", CVillageCore::kRosterOffset + 44, 9},
                      BadCoreCase{"FieldLevel6", CVillageCore::kFacility0Offset, 6},
                      BadCoreCase{"NewFieldHighestLevel7", CVillageCore::kFacility5Offset + 56, 7},
                      BadCoreCase{"LookDisplay40002", CVillageCore::kLookOffset + 8, 40002},
                      BadCoreCase{"GrowthLevel13", CVillageCore::kGrowthOffset, 13},
                      BadCoreCase{"RaceStage3", CVillageCore::kRaceCourseOffset, 3},
                      BadCoreCase{"DayStatePending2", CVillageCore::kDayStateOffset, 0x0200},
                      BadCoreCase{"EventLevel6", CVillageCore::kEventLevelOffset, 6},
                      BadCoreCase{"ShopBuildingCommitted2", CVillageCore::kShopBuildingOffset, 0x0200},
                      BadCoreCase{"EventBoxCountNegative", CVillageCore::kPlacedHoldersOffset + 72 * 3, ~0u},
                      BadCoreCase{"EventBoxCountdownMinus2", CVillageCore::kPlacedHoldersOffset + 58, 0xFFFE},
                      BadCoreCase{"PointOverrideMinus2", CVillageCore::kCollectionHoldersOffset + 24 * 5 + 8, ~1u},
                      BadCoreCase{"PointCountdownMinus2", CVillageCore::kCollectionHoldersOffset + 13, 0xFE}),
    [](const ::testing::TestParamInfo<BadCoreCase>& info) { return std::string(info.param.name); });

}  // namespace
