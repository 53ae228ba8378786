/*
 * Checks how the roles of cast tables are handed out to cats, from the conditions of one role up
 * to a whole day's cast. Start boots a village and creates the global activity list, LoadCast
 * attaches a table to a file slot, and SelectCast then fills the cast list and the chosen cats'
 * records. Evaluate needs no table: it judges a single role and gives a cat id, 0 for the player's
 * own character or -1 for nobody. Start has to run before SelectCast or Evaluate, which work on
 * that list and roster. The role list, role group table and cat group grid are also tested
 * directly.
 */
#include "village/CastSelection.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/progress/QuestProgress.h"
#include "resource/ParamFileBank.h"
#include "gamedata/cats/CastRoleTable.h"
#include "village/ResidentActivityList.h"

#include <array>
#include <list>

namespace {

// One cast row as the tests write it; the fields the selection reads.
struct Role
{
    uint32_t id;
    // A spot divided by 1000 gives its map: the default lies on map 100, and 110052 on map 110.
    int32_t spot = 100010;
    // Condition i is kinds[i] judged with params[i]. Kind 0 asks for nothing, so a role that sets
    // no kinds is open to every candidate.
    std::array<uint8_t, 5> kinds = {};
    std::array<int32_t, 5> params = {};
    // Tests that do not care about days keep -1. A value of 0 or more is compared with the day
    // counter modulo 5.
    int8_t dayFilter = -1;
    // Roles are filled with the lowest key1 first, then the lowest key2, then the highest key3.
    uint8_t key1 = 0, key2 = 0, key3 = 0;
    // The number of roles the group needs before it counts as complete; each row of a group
    // repeats it.
    uint8_t required = 0;
    int32_t group = -1;
    // Unset is -1 and not 0: a role whose mark is 0 is given to nobody.
    int8_t mark = -1;
    uint8_t behaviour = 0;
    int8_t entryByte = 0;
};

CParamRowBuilder RoleRow(const Role& role)
{
    // The values at 80 and 116 are the same in each row and cannot be set through Role.
    CParamRowBuilder row(120);
    row.S32(0, role.spot).S8(57, role.dayFilter).S8(58, role.entryByte).S32(80, 3);
    // Five kind bytes start at 52 and five 32-bit parameters at 60, so condition 2 has its kind at
    // 54 and its parameter at 68.
    for (uint32_t i = 0; i < 5; ++i)
        row.U8(52 + i, role.kinds[i]).S32(60 + 4 * i, role.params[i]);
    row.U8(85, role.key1).U8(86, role.key2).U8(87, role.required).S32(88, role.group).U8(92, role.key3);
    row.U8(95, role.behaviour).S8(112, role.mark).S32(116, -1);
    return row;
}

constexpr int32_t kQuestKey = 31;
constexpr int32_t kVillageQuestKey = 55;

class CastSelectionTest : public VillageTestFixture
{
protected:
    // A cat as Start takes it. Group and member go into its Character row, while the fatigue is
    // set on its record after the boot. Group 0 means that the cat belongs to no group.
    struct GroupedCat
    {
        Cat cat;
        int32_t fatigue = 0;
        int32_t group = 0;
        int32_t member = 0;
    };

    void SetUp() override
    {
        VillageTestFixture::SetUp();
        ASSERT_TRUE(CParamFileBank::Create());
    }

    void TearDown() override
    {
        // The bank and the list go before the base fixture, since the tables were attached with
        // GameHeap() and the list was created over the booted village.
        CParamFileBank::Destroy();
        DestroyResidentActivityList();
        VillageTestFixture::TearDown();
    }

    // Character rows (a group and member at 144 / 148), a new game over them
    // and each cat's fatigue.
    void Start(std::initializer_list<GroupedCat> cats)
    {
        CParamWriter writer;
        for (const GroupedCat& cat : cats) {
            CParamRowBuilder row = CatRow(cat.cat);
            row.S32(144, cat.group).S32(148, cat.member);
            writer.AddRow(cat.cat.id, row.Bytes());
        }
        m_params.Attach(kCharacterKey, writer);
        Boot();
        // Fatigue is set on the cat's record rather than in its row, so this has to wait until
        // Boot has built the roster.
        for (const GroupedCat& cat : cats)
            Roster().FindById(int32_t(cat.cat.id))->SetFatigue(cat.fatigue);
        CreateResidentActivityList();
        ASSERT_NE(g_residentActivityList, nullptr);
    }

    void LoadCast(int32_t slot, std::initializer_list<Role> roles)
    {
        CParamWriter writer;
        for (const Role& role : roles)
            writer.AddRow(role.id, RoleRow(role).Bytes());
        const std::vector<uint8_t>& image = m_casts.emplace_back(writer.Build());
        ASSERT_TRUE(GetParamFileBank()->AttachTable(GameHeap(), slot, image.data(), uint32_t(image.size())));
    }

    int32_t Evaluate(const Role& role)
    {
        // The view is made of a pointer and a size, so the bytes are kept in a local that outlives
        // the call.
        const std::vector<uint8_t> bytes = RoleRow(role).Bytes();
        return EvaluateCastConditions(List(), CParamRowView{bytes.data(), uint32_t(bytes.size())});
    }

    // Valid once Start has created the list; TearDown destroys it again.
    CResidentActivityList& List() { return *g_residentActivityList; }
    CCatRecord& Cat(int32_t id) { return *Roster().FindById(id); }
    // The cats of the cast list in its order.
    std::vector<int32_t> CastIds() const
    {
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < g_residentActivityList->m_castList.Count(); ++i)
            ids.push_back(g_residentActivityList->m_castList.At(i).catId);
        return ids;
    }

    // Keeps the table images for the whole test. A std::list does not move its elements, so the
    // address handed to AttachTable for one slot stays good when another table is added.
    std::list<std::vector<uint8_t>> m_casts;
};

constexpr uint8_t kCatId = 1, kResidentState = 4, kMinFatigue = 6, kMaxFatigue = 7, kPlayerRole = 29;
// Group kinds: 97 + the group.
constexpr uint8_t kGroup3 = 100, kGroup4 = 101;

class CastRoleListHeapTest : public GameDataTestHeaps
{};

TEST_F(CastRoleListHeapTest, RolesSortByTheirKeysAndEqualKeysKeepTheirOrder)
{
    // A list without storage takes nothing.
    CCastRoleList none(nullptr);
    EXPECT_FALSE(none.Insert({0, 1, 0, 0, 0}));
    CCastRoleList roles(GameHeap());
    ASSERT_TRUE(roles.IsReady());
    // Each entry gives slot, row and three keys. The first two sort upwards and the third
    // downwards: row 1 comes last for the 1 in its first key, and row 5 just before it for the 1
    // in its second, although its third key, 9, is the highest.
    for (const CCastRoleList::Role& role : std::initializer_list<CCastRoleList::Role>{
             {0, 1, 1, 0, 0}, {0, 2, 0, 0, 2}, {0, 3, 0, 0, 5}, {2, 4, 0, 0, 2}, {0, 5, 0, 1, 9}})
        ASSERT_TRUE(roles.Insert(role));
    std::vector<int32_t> order;
    for (uint32_t i = 0; i < roles.Count(); ++i)
        order.push_back(roles.At(i).rowId);
    // key 3 of 5 before 2; rows 2 (slot 0) and 4 (slot 2) keep their order.
    EXPECT_EQ(order, (std::vector<int32_t>{3, 2, 4, 5, 1}));
    // Tops the list up from its five roles to exactly kCapacity, so that the next insert is the
    // first one refused and must leave the count alone.
    for (uint32_t i = roles.Count(); i < CCastRoleList::kCapacity; ++i)
        ASSERT_TRUE(roles.Insert({0, 100, 0, 0, 0}));
    EXPECT_FALSE(roles.Insert({0, 101, 0, 0, 0}));
    EXPECT_EQ(roles.Count(), CCastRoleList::kCapacity);
}

TEST_F(CastSelectionTest, TheLeastTiredCandidatePlaysTheRoleAndTheRecordSaysSo)
{
    Start({{{.id = 10, .resident = true}, 10}, {{.id = 11, .resident = true}, 4}, {{.id = 12, .resident = true}, 4}});
    Cat(11).ResetParamBytes();
    LoadCast(0, {{.id = 7, .spot = 110052, .kinds = {kResidentState}, .params = {1}, .behaviour = 1, .entryByte = 5}});

    SelectCast(List(), 0);

    // Cat 10 drops out with fatigue 10. Cats 11 and 12 tie at 4, and the tie goes to the one that
    // comes first in the roster.
    ASSERT_EQ(CastIds(), (std::vector<int32_t>{11}));
    const CResidentEntry& entry = List().m_castList.At(0);
    EXPECT_EQ(entry.castFileSlot, 0);
    EXPECT_EQ(entry.castRowId, 7);
    EXPECT_EQ(entry.mapId, 110);
    EXPECT_EQ(entry.spot, 110052);
    EXPECT_EQ(entry.mood, 3);
    EXPECT_EQ(entry.castByte95, 1);
    EXPECT_EQ(entry.castByte58, 5);
    // The choice is held twice, in the list entry and in the cat's own record, and the two have to
    // agree.
    const CCatRecord& cat = Cat(11);
    EXPECT_TRUE(cat.IsCastToday());
    EXPECT_EQ(cat.GetSpot(), 110052);
    EXPECT_EQ(cat.GetMapId(), 110);
    EXPECT_EQ(cat.GetCastFileSlot(), 0);
    EXPECT_EQ(cat.GetCastRowId(), 7);
    EXPECT_EQ(cat.GetMood(), 3);
    EXPECT_EQ(cat.GetBehaviourByte(0), 51);
    EXPECT_EQ(cat.GetRoleGroupKey(), -1);
    // This holds even though the role has the default group -1, so it does not tell whether a
    // cat's role belongs to a group; the key above does.
    EXPECT_TRUE(cat.IsInRoleGroup());
    EXPECT_EQ(List().FindCastByRow(7), 11);
    EXPECT_EQ(List().FindCastByRow(8), -1);
    EXPECT_FALSE(Cat(12).IsCastToday());
}

TEST_F(CastSelectionTest, RolesAreFilledInKeyOrderAcrossTheDaysTwoFiles)
{
    Start({{{.id = 10, .resident = true}}, {{.id = 11, .resident = true}}, {{.id = 12, .resident = true}}});
    // Slot 2's role sorts first; slot 0's "anyone" roles take the cats left.
    LoadCast(0, {{.id = 1, .kinds = {kResidentState}, .params = {1}, .key1 = 1},
                 {.id = 2, .kinds = {kResidentState}, .params = {1}, .key1 = 1}});
    // This role asks for cat 10 and has key1 0. If slot 0's roles went first, they would take cats
    // 10 and 11, and this one would find nobody.
    LoadCast(2, {{.id = 1, .kinds = {kCatId}, .params = {10}}});

    SelectCast(List(), 0);

    EXPECT_EQ(CastIds(), (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(Cat(10).GetCastFileSlot(), 2);
    // The two roles of slot 0 have equal keys and keep their row order: row 1 takes cat 11 and row
    // 2 is left with cat 12.
    EXPECT_EQ(Cat(12).GetCastRowId(), 2);
}

TEST_F(CastSelectionTest, ARoleGroupIsCastWholeOrNotAtAll)
{
    Start({{{.id = 10, .resident = true}}, {{.id = 11, .resident = true}}, {{.id = 12, .resident = true}}});
    // Group 7 finds both of its cats; group 8 only one of two, so cat 12
    // stays free although it fits.
    LoadCast(0, {{.id = 1, .kinds = {kCatId}, .params = {10}, .required = 2, .group = 7},
                 {.id = 2, .kinds = {kCatId}, .params = {11}, .required = 2, .group = 7},
                 {.id = 3, .kinds = {kCatId}, .params = {12}, .required = 2, .group = 8},
                 {.id = 4, .kinds = {kCatId}, .params = {99}, .required = 2, .group = 8}});

    SelectCast(List(), 0);

    EXPECT_EQ(CastIds(), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(Cat(10).GetRoleGroupKey(), 7);
    EXPECT_FALSE(Cat(12).IsCastToday());
    // A table made only now still shows the groups that SelectCast recorded, so they belong to the
    // village and not to the table object.
    CCastRoleTable table(Village());
    EXPECT_TRUE(table.IsComplete(7));
    EXPECT_FALSE(table.IsComplete(8));
    // Places within a group count from 0, so place 1 is the second role added to group 7, row 2.
    EXPECT_EQ(table.GetRoleRow(7, 1), 2);
}

TEST_F(CastSelectionTest, AMapAtItsGoalTakesNoFurtherCats)
{
    Start({{{.id = 10, .resident = true}}, {{.id = 11, .resident = true}}});
    LoadCast(0, {{.id = 1, .spot = 110001, .kinds = {kResidentState}, .params = {1}},
                 {.id = 2, .spot = 100001, .kinds = {kResidentState}, .params = {1}}});
    // Map 110's goal is 7 cats.
    for (int32_t i = 0; i < 7; ++i)
        Village().CountMapVisit(110);

    SelectCast(List(), 0);

    // Role 1 leads to the full map 110 and is passed over without using up a cat. Cat 10 is
    // therefore still free for role 2, whose spot 100001 lies on map 100.
    ASSERT_EQ(CastIds(), (std::vector<int32_t>{10}));
    EXPECT_EQ(List().m_castList.At(0).mapId, 100);
}

TEST_F(CastSelectionTest, ARoleEndingInKind29GoesToThePlayersOwnCharacter)
{
    Start({{{.id = 0}}, {{.id = 10, .resident = true}}});
    // No cat has id 99, so the first condition empties the candidates; kind 29 after it still
    // hands the role to cat 0.
    LoadCast(0, {{.id = 4, .spot = 100076, .kinds = {kCatId, kPlayerRole}, .params = {99}}});

    SelectCast(List(), 0);

    // The player's character gets no entry in the cast list. The flag below and its own record are
    // what show that the role was taken.
    EXPECT_TRUE(CastIds().empty());
    EXPECT_EQ(List().m_roleWentToPlayer, 1);
    const CCatRecord& own = Cat(0);
    EXPECT_TRUE(own.IsCastToday());
    EXPECT_EQ(own.GetSpot(), 100076);
    EXPECT_EQ(own.GetMapId(), 100);
    EXPECT_EQ(own.GetCastRowId(), 4);
    EXPECT_EQ(own.GetMood(), 200);
}

TEST_F(CastSelectionTest, OnlyTheDaysRolesAndTheSceneKindsSlotsAreCast)
{
    Start({{{.id = 10, .resident = true}}});
    LoadCast(0, {{.id = 1, .kinds = {kCatId}, .params = {10}, .dayFilter = 2}});
    // This role would fit cat 10 on any day, so the count of 1 below also shows that scene kind 0
    // leaves slot 9 unread.
    LoadCast(9, {{.id = 1, .kinds = {kCatId}, .params = {10}}});
    // Day 7: 7 mod 5 = 2; the day after it does not exist.
    CCastRoleList roles(GameHeap());
    // Counts up from whatever day a new game starts on, so the test does not depend on that day.
    for (int32_t day = Village().GetDayCounter(); day < 7; ++day)
        Village().GetProgress().AdvanceDay();
    ASSERT_EQ(Village().GetDayCounter(), 7);
    AddCastRows(List(), 0, roles);
    EXPECT_EQ(roles.Count(), 1u);
    Village().GetProgress().AdvanceDay();
    // Day 8 gives 8 mod 5 = 3, which misses the filter of 2. The call adds to the same list
    // without clearing it, so a row wrongly let in would make the count 2.
    AddCastRows(List(), 0, roles);
    EXPECT_EQ(roles.Count(), 1u);

    // Kind 3 reads slot 9; kinds 5 and -1 read nothing.
    GetParamFileBank()->UnloadTable(9);
    for (int32_t kind : {3, 5, -1}) {
        SelectCast(List(), kind);
        EXPECT_TRUE(CastIds().empty()) << kind;
    }
}

TEST_F(CastSelectionTest, ConditionsFilterGateAndEnd)
{
    // Cat 13 is the least tired but no resident, so it wins wherever a role does not ask for
    // residents.
    Start({{{.id = 10, .resident = true}, 10},
           {{.id = 11, .resident = true}, 30},
           {{.id = 12, .resident = true}, 60},
           {{.id = 13}, 5}});
    struct Case
    {
        const char* what;
        Role role;
        int32_t cat;
    };
    // Filters narrow the candidates: fatigue 20 to 50 leaves only cat 11 with 30, and among the
    // residents cat 10 wins with 10. Gates such as kinds 8, 9, 51 and 52 let everybody or nobody
    // through, so an open one gives cat 13 with fatigue 5. Kind 29 gives 0 although this roster
    // has no row 0, and undefined kinds give -1 like a closed gate.
    const Case cases[] = {
        {"fatigue 20..50", {.id = 1, .kinds = {kMinFatigue, kMaxFatigue}, .params = {20, 50}}, 11},
        {"residents", {.id = 1, .kinds = {kResidentState}, .params = {1}}, 10},
        {"not residents", {.id = 1, .kinds = {kResidentState}, .params = {0}}, 13},
        {"nobody left", {.id = 1, .kinds = {kCatId}, .params = {99}}, -1},
        {"player after an emptied list", {.id = 1, .kinds = {kCatId, kPlayerRole}, .params = {99}}, 0},
        {"facility level 0 is below 1", {.id = 1, .kinds = {8}, .params = {1}}, -1},
        {"facility level 0 is at most 2", {.id = 1, .kinds = {9}, .params = {2}}, 13},
        {"quest 300 not done", {.id = 1, .kinds = {52}, .params = {300}}, 13},
        {"quest 300 done", {.id = 1, .kinds = {51}, .params = {300}}, -1},
        {"undefined 33", {.id = 1, .kinds = {33}}, -1},
        {"undefined 200", {.id = 1, .kinds = {200}}, -1},
        {"byte 112 set", {.id = 1, .mark = 0}, -1},
        {"order key 2 of 3", {.id = 1, .key2 = 3}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Evaluate(c.role), c.cat) << c.what;
}

// Kind 94 casts the cat of a party place, also one an earlier condition
// took out; an empty place or one outside the table casts nobody.
TEST_F(CastSelectionTest, APartyPlaceCastsItsCat)
{
    Start({{{.id = 10, .resident = true}, 10}, {{.id = 11, .resident = true}, 30}});
    ASSERT_TRUE(GetGameData()->GetPartyRecord().GetStock().SetPartyEntry(3, PartyEntry{11, 0, 1, 255}));
    constexpr int32_t kPartyPlace = 94;
    EXPECT_EQ(Evaluate({.id = 1, .kinds = {kPartyPlace}, .params = {3}}), 11);
    // The first condition leaves only cat 10, yet place 3 brings cat 11 back, and its higher
    // fatigue of 30 against 10 does not matter either.
    EXPECT_EQ(Evaluate({.id = 1, .kinds = {kCatId, kPartyPlace}, .params = {10, 3}}), 11);
    // Place 4 exists but was given no entry, while place 24 below lies outside the table; both
    // have to end in -1.
    EXPECT_EQ(Evaluate({.id = 1, .kinds = {kPartyPlace}, .params = {4}}), -1);
    EXPECT_EQ(Evaluate({.id = 1, .kinds = {kPartyPlace}, .params = {24}}), -1);
}

// Gates and filters on the facilities and the village's level records.
TEST_F(CastSelectionTest, FacilityAndLevelConditionsReadTheirRecords)
{
    Start({{{.id = 10, .resident = true}}, {{.id = 3001, .resident = true}}});
    CVillageData& village = Village();
    village.GetFacility(0)->SetLevel(3);
    // The conditions are tested against committed levels, so setting the level is not enough. The
    // growth level takes the same second step through CommitPendingLevels.
    village.GetFacility(0)->CommitLevel();
    CFacility3& ranch = village.GetFacility3();
    // Index 1 is the upgrade that kind 49 asks for with parameter 2, so the parameter counts from
    // 1.
    ranch.SetUpgrade(1, 3001);
    ranch.StartUpgradeB();  // none allowed: nothing starts
    village.GetGrowthRecord().SetLevel(4);
    GetGameData()->CommitPendingLevels();
    village.GetFacility(5)->SetOpenToday(true);
    struct Case
    {
        const char* what;
        Role role;
        int32_t cat;
    };
    // Both cats have fatigue 0, so an open gate falls to cat 10, the first in the roster. Cat 3001
    // can therefore win only where the condition picks it out.
    const Case cases[] = {
        {"field committed 3, at most 2", {.id = 1, .kinds = {9}, .params = {2}}, -1},
        {"field committed 3, at least 3", {.id = 1, .kinds = {8}, .params = {3}}, 10},
        {"ranch's second upgrade is cat 3001", {.id = 1, .kinds = {49}, .params = {2}}, 3001},
        {"no upgrade in progress", {.id = 1, .kinds = {50}}, -1},
        {"growth committed 4", {.id = 1, .kinds = {23}, .params = {4}}, 10},
        {"new field open today", {.id = 1, .kinds = {80}}, 10},
        {"new field not closed today", {.id = 1, .kinds = {81}}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Evaluate(c.role), c.cat) << c.what;
    ranch.ForceUpgradeA();
    ranch.SetUpgrade(0, -1);
    EXPECT_EQ(Evaluate({.id = 1, .kinds = {50}}), -1);  // 3610 is no cat here
}

TEST_F(CastSelectionTest, AVillageQuestThatIsDoneOpensItsGate)
{
    Start({{{.id = 10, .resident = true}}});
    // Village quests are listed only beside a quest table.
    CParamWriter questTable;
    questTable.AddRow(1, CParamRowBuilder(48).Bytes());
    m_params.Attach(kQuestKey, questTable);
    CParamWriter villageQuests;
    villageQuests.AddRow(300, CParamRowBuilder(64).U8(6, 0).Bytes());
    m_params.Attach(kVillageQuestKey, villageQuests);
    CQuestProgress& quests = Village().GetProgress().GetQuestProgress();
    // The quest tables were attached after Start had booted the village, so the progress is
    // cleared again over them; the assertion below makes sure that quest 300 is then listed.
    quests.Clear();
    ASSERT_NE(quests.FindVillageQuest(300), nullptr);
    quests.FindVillageQuest(300)->SetDone(true);
    // Kinds 51 and 52 are opposites, so one quest opens one gate and closes the other. In the test
    // of the plain conditions no quest 300 exists, and it counts as not done.
    EXPECT_EQ(Evaluate({.id = 1, .kinds = {51}, .params = {300}}), 10);
    EXPECT_EQ(Evaluate({.id = 1, .kinds = {52}, .params = {300}}), -1);
}

TEST_F(CastSelectionTest, TheFirstGroupConditionOnlyMarksTheGrid)
{
    Start({{{.id = 10, .resident = true}, 0, 3, 0},
           {{.id = 11, .resident = true}, 0, 3, 1},
           {{.id = 12, .resident = true}, 0, 4, 0}});
    CCatGroupGrid grid(Village());
    // Makes sure that the next Evaluate is the first one to meet a group condition without valid
    // marks.
    grid.ClearMarks();
    const Role member1{.id = 1, .kinds = {kGroup3}, .params = {1}};
    // Cat 11 fits, but this call only sets the marks and answers nobody. Cats 10 and 11 give group
    // 3 two marks, and cat 12 gives group 4 one.
    EXPECT_EQ(Evaluate(member1), -1);
    EXPECT_TRUE(grid.AreMarksValid());
    EXPECT_TRUE(grid.HasSeveralMarks(3));
    EXPECT_FALSE(grid.HasSeveralMarks(4));
    // The same role asked again: the marks are valid and group 3 has several, so member 1 is
    // found, which is cat 11.
    EXPECT_EQ(Evaluate(member1), 11);
    // Group 4 has one marked member only.
    EXPECT_EQ(Evaluate({.id = 1, .kinds = {kGroup4}, .params = {0}}), -1);
}

TEST_F(CastSelectionTest, CatsAlreadyCastAndAskedAreNoCandidates)
{
    Start({{{.id = 10, .resident = true}, 0}, {{.id = 11, .resident = true}, 1}, {{.id = 12, .resident = true}, 2}});
    CResidentEntry cast;
    cast.catId = 10;
    List().m_castList.Push(cast);
    Cat(11).SetRequestByte(1);
    // Fatigue rises from cat 10 to cat 12, so either of the first two would win this open role if
    // it were still a candidate.
    EXPECT_EQ(Evaluate({.id = 1}), 12);
}

TEST(CastRoleTableTest, GroupsFillUpToTheirRequiredCount)
{
    // The table works on the caller's bytes and keeps no copy, which is why the damage done to
    // them at the end is seen.
    std::array<uint8_t, CCastRoleTable::kSaveSize> bytes{};
    CCastRoleTable table(bytes);
    table.Clear();
    EXPECT_EQ(table.GetRoleRow(7, 0), 0);
    // The arguments are the group's key, its required count and the row to add.
    table.AddRoleRow(7, 2, 501);
    EXPECT_FALSE(table.IsComplete(7));
    table.AddRoleRow(7, 2, 502);
    EXPECT_TRUE(table.IsComplete(7));
    EXPECT_EQ(table.GetRoleRow(7, 1), 502);
    // Row 3 is empty: the group's first row.
    EXPECT_EQ(table.GetRoleRow(7, 3), 501);
    // Group 7 and keys 100 to 108 make ten groups. Key 200 then finds no room and is dropped,
    // without harm to the last group that fitted.
    for (int32_t key = 100; key < 109; ++key)
        table.AddRoleRow(key, 1, key);
    EXPECT_EQ(table.GetGroupCount(), 10);
    table.AddRoleRow(200, 1, 900);
    EXPECT_FALSE(table.IsComplete(200));
    EXPECT_EQ(table.GetRoleRow(108, 0), 108);

    // Reset keeps the rows until they are written again.
    table.Reset();
    EXPECT_FALSE(table.IsComplete(7));
    table.AddRoleRow(9, 1, 601);
    EXPECT_EQ(table.GetRoleRow(9, 0), 601);
    // Group 9 has taken over the place of group 7 and overwritten only its first row, so 502 still
    // shows through. After a Reset, a row means something only if it was added again.
    EXPECT_EQ(table.GetRoleRow(9, 1), 502);
    EXPECT_TRUE(CCastRoleTable::IsValidSaved(bytes));
    // Together with the next line this makes the 32-bit value -2, which a saved table may not hold
    // here; the same bytes passed just before.
    bytes[16] = 0xFE;
    bytes[17] = bytes[18] = bytes[19] = 0xFF;
    EXPECT_FALSE(CCastRoleTable::IsValidSaved(bytes));
}

TEST_F(CastSelectionTest, TheGridListsTheGroupsOfTheRoster)
{
    Start({{{.id = 10, .resident = true}, 0, 3, 2}, {{.id = 11}, 0, 0, 0}, {{.id = 12}, 0, 30, 1}});
    CCatGroupGrid grid(Village());
    grid.ResetForNewGame(Roster());
    EXPECT_EQ(grid.GetMemberId(3, 2), 10);
    EXPECT_EQ(grid.FindGroupOfCat(10), 3);
    // Group 0 is no group; group 30 lies outside the grid.
    EXPECT_EQ(grid.FindGroupOfCat(11), -1);
    EXPECT_EQ(grid.FindGroupOfCat(12), -1);
    // One mark is not several; the mark on member 9 below makes the difference.
    grid.SetMark(3, 2);
    EXPECT_FALSE(grid.HasSeveralMarks(3));
    grid.SetMark(3, 9);
    EXPECT_TRUE(grid.HasSeveralMarks(3));
    grid.SetMark(3, 10);
    // FindGroupOfCat gives -1 for a cat without a group, so the grid has to accept that value and
    // answer no.
    EXPECT_FALSE(grid.HasSeveralMarks(-1));
    grid.ClearMarks();
    EXPECT_FALSE(grid.HasSeveralMarks(3));
}

}  // namespace
