/*
 * Exercises the ten facility types of a village: how levels reach day stamps, display ids and the
 * open flag, which saved forms are accepted, and how the type-3 facility collects upgrades.
 * Fixture tests start from a new game and change its facilities in place, so later expectations in
 * a test build on earlier calls. For saved data, FormOf writes a live facility into bytes, a test
 * patches them at the record's offsets, and Source passes them to Read, ReadSystemImage or
 * Validate. The last test builds a facility without game data, to show what then stays unset.
 */
#include "gamedata/facilities/FacilityKinds.h"

#include "FacilityFixture.h"
#include "foundation/util/LittleEndian.h"

#include <cstring>
#include <vector>

namespace {

class FacilityKindsTest : public FacilityFixture
{
protected:
    std::vector<uint8_t> FormOf(int32_t type)
    {
        // The buffer starts as zeros, so two forms can be compared byte by byte even where Write
        // might leave a gap.
        std::vector<uint8_t> form(CFacilityRecord::kSaveSize, 0);
        Facility(type).Write(CFacilityRecord::SaveDest(form.data(), form.size()));
        return form;
    }
    static CFacilityRecord::SaveSource Source(const std::vector<uint8_t>& form)
    {
        return CFacilityRecord::SaveSource(form.data(), form.size());
    }
};

TEST_F(FacilityKindsTest, ANewVillageHasEveryFacilityAtLevel0)
{
    for (int32_t type = 0; type < CVillageCore::kFacilityTypeCount; ++type) {
        SCOPED_TRACE(type);
        CFacilityKind& facility = Facility(type);
        EXPECT_EQ(facility.GetLevel(), 0);
        EXPECT_EQ(facility.GetCommittedLevel(), 0);
        EXPECT_EQ(facility.GetHighestLevel(), 0);
        EXPECT_FALSE(facility.GetItemRecord().IsOpen());
        EXPECT_EQ(facility.GetSlotValue(4), -1);
        EXPECT_EQ(facility.GetItemSlot(4)->GetId(), 4);
        // Starting from 0 shows that the call itself writes the -1 of an empty entry. The count is
        // not wanted, and null is accepted for it.
        int32_t item = 0;
        facility.GetListEntry(0, &item, nullptr);
        EXPECT_EQ(item, -1);
    }
    EXPECT_EQ(Facility(0).GetMaterialItem(0), 1602);
    EXPECT_EQ(Facility(0).GetMaterialItem(1), -1);
    EXPECT_EQ(Facility(0).GetDisplayId(0), 4105);
    EXPECT_EQ(Facility(3).GetDisplayId(0), 4200);
    EXPECT_EQ(Facility(5).GetDisplayId(0), -1);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Facility(9).GetDisplayId(i), -1);
    // One index past the four checked above also reads as -1.
    EXPECT_EQ(Facility(9).GetDisplayId(4), -1);
    EXPECT_EQ(Facility(0).GetItemRecord().GetObjectId(2), 1902);
    EXPECT_EQ(Facility(9).GetItemRecord().GetObjectId(0), 1920);
    // Types end at 9. The fixture's Facility() dereferences this result unchecked, so it must not
    // be given 10.
    EXPECT_EQ(Village().GetFacility(10), nullptr);
}

// The map follows the level as it is set: day stamps keep their first day,
// display ids follow, the open flag changes only at levels 0 and 1; the
// commit copies the level into the committed and highest levels.
TEST_F(FacilityKindsTest, LevelsMarkStampsAndSetDisplaysAsTheyAreSet)
{
    CFacilityKind& field = Facility(0);
    field.SetLevel(1);
    EXPECT_TRUE(field.GetItemRecord().IsOpen());
    // Each level has its own stamp: level 1 marks stamp 8 and level 3 marks stamp 10. The value is
    // the day, here day 1 of the new game.
    EXPECT_EQ(Progress().GetStamp(8), 1);
    // On day 2 a new stamp can be told from one made on day 1.
    Progress().AdvanceDay();
    field.SetLevel(3);
    field.CommitLevel();
    EXPECT_EQ(Progress().GetStamp(10), 2);
    field.SetLevel(3);
    EXPECT_EQ(Progress().GetStamp(10), 2);
    EXPECT_EQ(field.GetDisplayId(0), 4102);
    EXPECT_EQ(field.GetCommittedLevel(), 3);
    EXPECT_EQ(field.GetHighestLevel(), 3);
    EXPECT_TRUE(field.GetItemRecord().IsOpen());
    field.SetLevel(6);  // past the kind's levels: nothing changes
    EXPECT_EQ(field.GetDisplayId(0), 4102);

    // Kind 9 follows its highest level; kind 7 shares kind 2's stamp.
    CFacilityKind& newFishing = Facility(9);
    // Going up to 4 and back to 2, with a commit each time, leaves level 2 but highest level 4, so
    // the two could give different displays.
    newFishing.SetLevel(4);
    newFishing.CommitLevel();
    newFishing.SetLevel(2);
    newFishing.CommitLevel();
    EXPECT_EQ(newFishing.GetDisplayId(0), 30160);
    EXPECT_EQ(newFishing.GetDisplayId(3), 41003);
    Facility(7).SetLevel(1);
    EXPECT_EQ(Progress().GetStamp(23), 2);
}

TEST_F(FacilityKindsTest, ReadingShowsTheBuildingByTheKindsLevel)
{
    // Level 2, committed 0: kinds 2, 7 and 8 show their building, kind 4 not.
    std::vector<uint8_t> form = FormOf(8);
    // The two levels must differ, or the test could not tell which of them a kind goes by. Kind 4
    // can read the same bytes because the layout is shared.
    form[CFacilityRecord::kLevelOffset] = 2;
    form[CFacilityRecord::kCommittedOffset] = 0;
    Facility(8).Read(Source(form));
    EXPECT_TRUE(Facility(8).GetItemRecord().IsOpen());
    Facility(4).Read(Source(form));
    EXPECT_FALSE(Facility(4).GetItemRecord().IsOpen());
    // A read takes every byte of the saved area, its reserved ones too.
    form[CFacilityRecord::kClosedOffset + 1] = 0x5A;
    Facility(4).Read(Source(form));
    // Equality of the whole form also shows that Read keeps level 2 beside committed level 0 and
    // does not bring them into line.
    EXPECT_EQ(FormOf(4), form);
}

TEST_F(FacilityKindsTest, TheSystemFormTakesTheKindsFields)
{
    std::vector<uint8_t> form = FormOf(0);
    form[CFacilityRecord::kLevelOffset] = 2;
    form[CFacilityRecord::kCommittedOffset] = 2;
    form[CFacilityRecord::kUseCountOffset] = 9;
    // The kind's own fields begin right after the common record; for type 0 the first four bytes
    // are its display id.
    StoreLe32(form.data() + CFacilityRecord::kBaseSaveSize, 4101);
    Facility(0).ReadSystemImage(Source(form));
    EXPECT_EQ(Facility(0).GetLevel(), 2);
    EXPECT_EQ(Facility(0).GetUseCount(), 0);  // kept
    EXPECT_EQ(Facility(0).GetDisplayId(0), 4101);
    EXPECT_TRUE(Facility(0).GetItemRecord().IsOpen());
    Facility(5).ReadSystemImage(Source(form));  // no system form
    EXPECT_EQ(Facility(5).GetLevel(), 0);
    // Type 4 uses the full record size, while 0 marks a kind that has no system form.
    EXPECT_EQ(CFacilityKind::GetSystemImageSize(4), CFacilityRecord::kSaveSize);
    EXPECT_EQ(CFacilityKind::GetSystemImageSize(7), 0u);
}

// One damaging change to a valid form: the low bytes of the value, as many as the width says, are
// written at the offset.
struct BadForm
{
    const char* name;
    int32_t type;
    uint32_t offset;
    int32_t value;
    uint32_t width;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadForm's namespace.
// Failures then print the case name instead of raw bytes.
void PrintTo(const BadForm& c, std::ostream* os) { *os << c.name; }

class FacilityBadFormTest : public FacilityKindsTest, public ::testing::WithParamInterface<BadForm>
{};

// Each change alone refuses a form that passes before it.
TEST_P(FacilityBadFormTest, IsRefused)
{
    const BadForm& c = GetParam();
    std::vector<uint8_t> form = FormOf(c.type);
    ASSERT_TRUE(CFacilityKind::Validate(c.type, Source(form)));
    const std::vector<uint8_t> before = FormOf(c.type);
    // Low byte first: 4106 is 0x100A and becomes 0A 10 00 00. The unsigned cast makes -1 with
    // width 1 a single FF. A width above 4 would shift by 32 bits or more, which is undefined.
    for (uint32_t i = 0; i < c.width; ++i)
        form[c.offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(c.value) >> (8 * i));
    EXPECT_FALSE(CFacilityKind::Validate(c.type, Source(form)));
    // Validate only judges the form; the live facility must come out unchanged.
    EXPECT_EQ(FormOf(c.type), before);
}

constexpr uint32_t kBlock = CFacilityRecord::kBaseSaveSize;

// Most cases sit just past a limit: five-level types refuse 6 and six-level types 7, a material
// count stops at 9999 and a list count at 999999. Row 0's material is worth 4 use units, so 4
// loose units are refused and 3 pass. Ids 1605 and 1001 have no row in the fixture's tables. The
// names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Forms, FacilityBadFormTest,
    ::testing::Values(BadForm{"FieldLevel6", 0, CFacilityRecord::kLevelOffset, 6, 1},
                      BadForm{"NewFieldLevel7", 5, CFacilityRecord::kCommittedOffset, 7, 1},
                      BadForm{"HighestLevelPastTheMaximum", 2, CFacilityRecord::kHighestOffset, 6, 1},
                      BadForm{"NegativeLevel", 1, CFacilityRecord::kLevelOffset, -1, 1},
                      BadForm{"FieldDisplay4106", 0, kBlock, 4106, 4}, BadForm{"RanchCountdown2", 3, kBlock + 16, 2, 1},
                      BadForm{"RanchUpgrade3004", 3, kBlock + 4, 3004, 2},
                      BadForm{"RanchInProgress3620", 3, kBlock + 14, 3620, 2},
                      BadForm{"RanchDisplay4205", 3, kBlock, 4205, 4},
                      BadForm{"SlotValueWithoutItsRow", 4, CFacilityRecord::kSlotValuesOffset + 8, 1001, 4},
                      BadForm{"MaterialCount10000", 0, CFacilityRecord::kMaterialsOffset + 2, 10000, 2},
                      BadForm{"MaterialWithoutItsRow", 0, CFacilityRecord::kMaterialsOffset + 4, 1605, 2},
                      BadForm{"LooseUnitsOfAWholeMaterial", 0, CFacilityRecord::kLooseUnitsOffset, 4, 1},
                      BadForm{"ListItemWithoutItsRow", 0, CFacilityRecord::kListOffset, 1605, 4},
                      BadForm{"ListCountPastTheCap", 0, CFacilityRecord::kListOffset + 4, 1000000, 4}),
    [](const ::testing::TestParamInfo<BadForm>& info) { return std::string(info.param.name); });

TEST_F(FacilityKindsTest, FormsWithinTheRangesPass)
{
    // The accepting side of the bad forms: the largest allowed values together, with ids whose
    // rows exist. The same form fails for type 10, which does not exist.
    std::vector<uint8_t> form = FormOf(0);
    form[CFacilityRecord::kLevelOffset] = 5;
    form[CFacilityRecord::kLooseUnitsOffset] = 3;
    StoreLe32(form.data() + CFacilityRecord::kSlotValuesOffset, 1000);
    StoreLe16(form.data() + CFacilityRecord::kMaterialsOffset + 2, 9999);
    StoreLe32(form.data() + CFacilityRecord::kListOffset, 1700);
    StoreLe32(form.data() + CFacilityRecord::kListOffset + 4, 999999);
    EXPECT_TRUE(CFacilityKind::Validate(0, Source(form)));
    EXPECT_FALSE(CFacilityKind::Validate(10, Source(form)));
}

// The type-3 facility's level is its upgrade count; kind A ids count on in
// the order received, past the kind-B upgrade.
TEST_F(FacilityKindsTest, RanchUpgradesFillItsListInOrder)
{
    CFacility3& ranch = Village().GetFacility3();
    // Ends the upgrade in progress without waiting for days to pass, by clearing the countdown
    // before FinishUpgrade.
    auto finish = [&ranch] {
        ranch.SetCountdown(0);
        ranch.FinishUpgrade();
    };
    EXPECT_FALSE(ranch.CanStartUpgradeA());  // none allowed yet
    // Forcing works even though the check just above refuses a start.
    ranch.ForceUpgradeA();
    finish();
    EXPECT_EQ(ranch.GetUpgrade(0), 3000);
    EXPECT_EQ(ranch.GetLevel(), 1);
    EXPECT_EQ(ranch.GetUpgradeInProgress(), -1);
    EXPECT_EQ(Progress().GetStamp(28), 1);
    EXPECT_EQ(ranch.GetDisplayId(0), 4200);
    EXPECT_TRUE(ranch.GetItemRecord().IsOpen());

    ranch.SetLevel(5);
    ranch.StartUpgradeB();
    EXPECT_FALSE(ranch.CanStartUpgradeA());  // one in progress
    ranch.ForceUpgradeA();                   // replaces it
    finish();
    ranch.StartUpgradeB();
    finish();
    ranch.StartUpgradeA();
    finish();
    // 3001 comes from the forced upgrade that displaced B, 3010 from B started again, and 3002
    // from the next A. B takes an entry but no kind-A number. The fifth entry is still free.
    const int32_t list[] = {3000, 3001, 3010, 3002, -1};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(ranch.GetUpgrade(i), list[i]) << i;
    EXPECT_EQ(ranch.GetDisplayId(0), 4203);
    EXPECT_FALSE(ranch.CanStartUpgradeB());
    ranch.StartUpgradeA();
    finish();
    EXPECT_EQ(ranch.GetUpgrade(4), 3003);
    EXPECT_FALSE(ranch.CanStartUpgradeA());

    // A forced upgrade past the four kind-A ones stores nothing: 3004 would
    // fail the village check.
    ranch.SetUpgrade(4, -1);
    // The list is now 3000, 3001, 3003, 3002, -1: all four kind-A ids are held but an entry is
    // free, so a full list cannot be why nothing is stored.
    ranch.SetUpgrade(2, 3003);
    ranch.ForceUpgradeA();
    finish();
    EXPECT_EQ(ranch.GetUpgrade(4), -1);
    EXPECT_TRUE(CFacilityKind::Validate(3, Source(FormOf(3))));
}

// Saves of builds before the facilities kept their fields hold zero forms;
// they load as a new village's facilities, the bonus byte kept.
TEST_F(FacilityKindsTest, AZeroFacilityFormOfAnEarlierSaveLoadsAsANewFacility)
{
    std::vector<uint8_t> form(CVillageCore::kSaveSize);
    // The qualified call selects the core's own save form, which is what kSaveSize measures.
    Village().CVillageCore::WriteSave(CVillageCore::SaveDest(form.data(), form.size()));
    std::memset(form.data() + CVillageCore::kFacility0Offset, 0, 2 * CFacilityRecord::kSaveSize);
    std::memset(form.data() + CVillageCore::kFacilities6Offset, 0, 6 * CFacilityRecord::kSaveSize);
    std::memset(form.data() + CVillageCore::kPlacedHoldersOffset, 0,
                CVillageCore::kCastRolesOffset - CVillageCore::kPlacedHoldersOffset);
    // Set after the clearing, so that no memset above can wipe it.
    form[CVillageCore::kFacility5Offset + CFacilityRecord::kBonusOffset] = 1;
    Village().CVillageCore::ReadSave(CVillageCore::SaveSource(form.data(), form.size()));
    // Taken literally, zeros would mean display 0 and item 0. The load must give the new-game
    // values instead: 4105, 1602, and -1 for empty entries, including those of the cleared
    // holders.
    EXPECT_EQ(Facility(0).GetDisplayId(0), 4105);
    EXPECT_EQ(Facility(0).GetMaterialItem(0), 1602);
    EXPECT_EQ(Village().GetFacility3().GetUpgrade(0), -1);
    EXPECT_TRUE(Facility(5).GetBonus());
    int32_t item = 0;
    Facility(6).GetListEntry(0, &item, nullptr);
    EXPECT_EQ(item, -1);
    EXPECT_EQ(Village().GetStock180(0)->GetValueA(), -1);
    EXPECT_EQ(Village().GetStock88(0)->GetDrawOverride(), -1);
}

TEST(FacilityKindsWithoutGameDataTest, LevelsChangeNothingOnTheMap)
{
    // Built directly, with no village or tables behind it. SetLevel then leaves the display at -1
    // and the building closed, while CommitLevel still copies level 1, so the level logic does not
    // depend on game data.
    CFacility0 field;
    field.SetLevel(1);
    field.CommitLevel();
    EXPECT_EQ(field.GetDisplayId(0), -1);
    EXPECT_FALSE(field.GetItemRecord().IsOpen());
    EXPECT_EQ(field.GetCommittedLevel(), 1);
}

}  // namespace
