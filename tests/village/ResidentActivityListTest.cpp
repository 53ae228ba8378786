/*
 * Checks the lists that say which cats appear where: the cast list, rebuilt from the cat records
 * or written back into them, and the applicant list, filled from the cats in the applicant state.
 * The fixture boots a village of five cats, with cat 0 as the player, and creates the shared list
 * object on top of it. Both directions go through the roster, so the list object is destroyed
 * before the game data.
 */
#include "village/ResidentActivityList.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"

namespace {

class ResidentActivityListTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        AttachCats({{.id = 0}, {.id = 10, .resident = true}, {.id = 11, .resident = true}, {.id = 12}, {.id = 13}});
        Boot();
        CreateResidentActivityList();
        ASSERT_NE(g_residentActivityList, nullptr);
    }

    void TearDown() override
    {
        DestroyResidentActivityList();
        VillageTestFixture::TearDown();
    }

    CCatRecord& Cat(int32_t id) { return *Roster().FindById(id); }
    CResidentActivityList& List() { return *g_residentActivityList; }
};

TEST_F(ResidentActivityListTest, CastListTakesTodaysCastButNeverThePlayer)
{
    // The player is marked as cast too, so a count of 1 shows that cat 0 is left out on purpose
    // and not for lack of the mark.
    Cat(0).SetCastToday(true);
    CCatRecord& cat = Cat(11);
    cat.SetCastToday(true);
    cat.SetCastRowId(4002);
    cat.SetCastFileSlot(2);
    cat.SetLocation(120, 120007, false);
    cat.SetMood(55);

    CResidentEntryList& list = List().m_castList;
    // A leftover entry goes in first; rebuilding must replace the list's contents and not add to
    // them.
    list.Push({});
    CResidentActivityList::RebuildCastList(list);
    ASSERT_EQ(list.Count(), 1u);
    const CResidentEntry& entry = list.At(0);
    EXPECT_EQ(entry.catId, 11);
    EXPECT_EQ(entry.castRowId, 4002);
    EXPECT_EQ(entry.castFileSlot, 2);
    EXPECT_EQ(entry.mapId, 120);
    EXPECT_EQ(entry.spot, 120007);
    EXPECT_EQ(entry.mood, 55);
    EXPECT_EQ(entry.castByte95, 0);
    // No cast table holds the row.
    EXPECT_EQ(entry.castByte58, -1);
}

TEST_F(ResidentActivityListTest, ApplicantsWaitOnTheSquare)
{
    Cat(12).SetState(kCatApplicant);
    Cat(13).SetState(kCatApplicant);
    List().m_applicantList.Push({});
    List().FillApplicants();
    ASSERT_EQ(List().m_applicantList.Count(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const CResidentEntry& entry = List().m_applicantList.At(i);
        // Applicants come in roster order, and their place and mood are fixed values that don't
        // come from their records.
        EXPECT_EQ(entry.catId, static_cast<int16_t>(12 + i));
        EXPECT_EQ(entry.castFileSlot, 0);
        EXPECT_EQ(entry.castRowId, 0);
        EXPECT_EQ(entry.mapId, 110);
        EXPECT_EQ(entry.spot, 110052);
        EXPECT_EQ(entry.mood, 200);
        EXPECT_EQ(entry.castByte95, 0);
        EXPECT_EQ(entry.castByte58, 0);
    }
    List().ClearApplicants();
    EXPECT_EQ(List().m_applicantList.Count(), 0u);
}

TEST_F(ResidentActivityListTest, WithoutGameDataTheListsOnlyEmpty)
{
    Cat(12).SetState(kCatApplicant);
    Cat(10).SetCastToday(true);
    // The records are prepared before the game data goes, because Cat() reaches into the roster
    // and can't be used afterwards. Both lists also hold an entry, so a count of 0 means that they
    // were emptied.
    GetGameData()->Shutdown();
    DestroyGameData();
    List().m_castList.Push({});
    List().m_applicantList.Push({});
    CResidentActivityList::RebuildCastList(List().m_castList);
    List().FillApplicants();
    EXPECT_EQ(List().m_castList.Count(), 0u);
    EXPECT_EQ(List().m_applicantList.Count(), 0u);
}

TEST_F(ResidentActivityListTest, TheCastListIsWrittenIntoTheRecordsAndSearchedByRow)
{
    EXPECT_EQ(List().FindCastByRow(4), -1);
    CResidentEntry entry;
    entry.catId = 10;
    entry.castFileSlot = 2;
    entry.castRowId = 4;
    entry.mapId = 110;
    entry.spot = 110003;
    entry.mood = 3;
    entry.castByte95 = 1;
    List().m_castList.Push(entry);
    // A cat the roster does not have is passed over.
    entry.catId = 99;
    List().m_castList.Push(entry);
    entry.catId = 11;
    List().m_castList.Push(entry);
    // The search returns a cat id, not a list index, and the first match in list order wins: 10
    // and not 99 or 11. Earlier, on the empty list, it gave -1.
    EXPECT_EQ(List().FindCastByRow(4), 10);

    List().ApplyCastList();
    for (const int32_t id : {10, 11}) {
        const CCatRecord& cat = Cat(id);
        EXPECT_TRUE(cat.IsCastToday());
        EXPECT_EQ(cat.GetMapId(), 110);
        EXPECT_EQ(cat.GetSpot(), 110003);
        EXPECT_EQ(cat.GetCastFileSlot(), 2);
        EXPECT_EQ(cat.GetCastRowId(), 4);
        EXPECT_EQ(cat.GetMood(), 3);
        EXPECT_EQ(cat.GetBehaviourByte(0), 51);
    }
    // The visits are not counted: map 110 takes seven.
    for (int32_t i = 0; i < 6; ++i)
        Village().CountMapVisit(110);
    EXPECT_FALSE(Village().IsMapGoalReached(110));
}

}  // namespace
