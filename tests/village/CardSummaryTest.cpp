/*
 * Fills a village card from a small hand-built village and checks the fields read back from it.
 * The fixture attaches workplace, Character and Quest rows, boots the game data over them and
 * names the player and the village; each test then changes cats, a companion or the story progress
 * and calls Fill. The flag given to Fill picks a full or a quick fill, and both write into the
 * same m_card, so a test that fills twice also sees what the card keeps. Rows are attached before
 * Boot, because the tests then look the cats up in the booted roster.
 */
#include "village/CardSummary.h"

#include "gamedata/GameDataRowServices.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/progress/QuestProgress.h"
#include "gamedata/records/VillageCard.h"
#include "save/ImportedCat.h"
#include "save/PlayerProfile.h"

#include <cstring>

namespace {

constexpr int32_t kQuestKey = 31;

// Resident cats 1..5 (kind 0) and companion row 60 (imported cat 3 of
// player 0, a cat of the second kind); Quest rows of groups 0..3.
class CardSummaryTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        InstallGameDataRowServices();
        m_params.AttachWorkplaces();
        CParamWriter characters;
        for (uint32_t id = 1; id <= 5; ++id)
            characters.AddRow(id, CatRow({id, 0, true, static_cast<int8_t>(id == 5 ? 12 : 1)}).Bytes());
        characters.AddRow(60, CatRow({60, 0, true}).U8(69, 3).Bytes());
        m_params.Attach(kCharacterKey, characters);
        CParamWriter quests;
        // Row 104 below repeats group 3, so five rows lie in four groups. The story test needs
        // this: its target of 5 is a count of rows, where a count of groups would give 4.
        for (uint32_t id = 0; id < 4; ++id)
            quests.AddRow(100 + id, CParamRowBuilder(96).U8(37, static_cast<uint8_t>(id)).U8(38, 1).Bytes());
        quests.AddRow(104, CParamRowBuilder(96).U8(37, 3).U8(38, 1).Bytes());
        m_params.Attach(kQuestKey, quests);
        Boot();
        GetGameData()->GetPlayerAt(0)->SetName("Mirabel");
        Village().GetProfile().SetName("Hollow");
    }

    void TearDown() override
    {
        UninstallGameDataRowServices();
        VillageTestFixture::TearDown();
    }

    // The id has to be in the roster, as the pointer is dereferenced at once.
    CCatRecord& Cat(int32_t id) { return *Roster().FindById(id); }
    void Fill(bool full) { FillFromGameData(m_card, full); }

    CVillageCard m_card;
};

TEST_F(CardSummaryTest, TheFirstCountedCatIsNeverRanked)
{
    // With cats 2 to 5 outside, cat 1 is the only one counted.
    for (int32_t id = 2; id <= 5; ++id)
        Cat(id).SetState(kCatOutside);
    Cat(1).SetExperience(500);
    Fill(true);
    EXPECT_EQ(m_card.GetCountedCats(), 1);
    EXPECT_EQ(m_card.GetExperienceSum(), 500);
    // Cat 1 adds its 500 to the sum but takes no rank, so the five places show their empty values,
    // -1 and 0.
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m_card.GetCatId(i), -1);
        EXPECT_EQ(m_card.GetCatExperience(i), 0);
    }
    char name[17];
    m_card.CopyPlayerName(name);
    EXPECT_STREQ(name, "Mirabel");
    // The buffer still holds "Mirabel", so the shorter name must bring its own end; without it
    // this would read "Hollowl".
    m_card.CopyVillageName(name);
    EXPECT_STREQ(name, "Hollow");
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(m_card.GetCompanionField(i, 0), 50 + 5 * i);
}

TEST_F(CardSummaryTest, EqualExperienceRanksByRecencyThenJoinOrder)
{
    for (int32_t id = 1; id <= 5; ++id)
        Cat(id).SetExperience(100);
    Cat(4).SetRecencyRank(10, 200);
    Cat(5).SetExperience(300);
    Fill(true);
    EXPECT_EQ(m_card.GetCountedCats(), 5);
    // Cat 5 leads with 300. Cats 2, 3 and 4 tie at 100, where its recency lifts cat 4 and the
    // others keep their join order. Cat 1 is counted but not ranked, so the fifth place stays -1.
    const int32_t expected[5] = {5, 4, 2, 3, -1};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(m_card.GetCatId(i), expected[i]) << i;
    EXPECT_EQ(m_card.GetCatExperience(0), 300);
}

TEST_F(CardSummaryTest, JobSlotTenCountsResidentsButRanksNoCats)
{
    // Cat 5 works at workplace 12 (slot 10), the others at 1 (slot 0).
    for (int32_t id = 1; id <= 5; ++id) {
        Cat(id).SetWorkplace(id == 5 ? 12 : 1);
        Cat(id).SetJobPoints(12, 50 * id);
        Cat(id).SetJobPoints(1, 10 * id);
    }
    // Being a master does not take cat 3 out of the ranking by points: it still holds slot 0's
    // third place below.
    Cat(3).SetMaster(true);
    Fill(true);
    EXPECT_EQ(m_card.GetSlotResidents(10), 1);
    EXPECT_EQ(m_card.GetSlotResidents(0), 3);
    EXPECT_EQ(m_card.GetSlotMasters(0), 1);
    // Job 1's slot 0 ranks cats 5, 4, 3 (cat 1 takes no part).
    EXPECT_EQ(m_card.GetTopCatId(0, 0), 5);
    // Cat 5 works at workplace 12 and still leads here with its 10 * 5 points for job 1, so the
    // ranking goes by points and not by workplace.
    EXPECT_EQ(m_card.GetTopCatPoints(0, 0), 50);
    EXPECT_EQ(m_card.GetTopCatId(0, 2), 3);
    // Slots without a ranked cat hold 0, not -1.
    EXPECT_EQ(m_card.GetTopCatId(4, 0), 0);
    // The places of slot 10 read -1 although each cat holds points for job 12, up to 250 for cat
    // 5.
    for (int32_t r = 0; r < 3; ++r)
        EXPECT_EQ(m_card.GetTopCatId(10, r), -1);
}

TEST_F(CardSummaryTest, AQuickFillKeepsTheFullOnlyFields)
{
    for (int32_t id = 2; id <= 4; ++id)
        Cat(id).SetJobPoints(1, 10 * id);
    Fill(true);
    // Both values are planted directly in the card, so they last only as long as no fill writes
    // these fields.
    m_card.PutS16(CVillageCard::kCultureShocksOffset, 17);
    m_card.PutS16(CVillageCard::kCostumeTargetOffset, 23);
    const int32_t top = m_card.GetTopCatId(0, 0);
    // Cats 2 to 4 had 20, 30 and 40 points; 999 now puts cat 2 first, which a quick fill must not
    // show yet.
    Cat(2).SetJobPoints(1, 999);
    Cat(2).SetExperience(77);
    Fill(false);
    EXPECT_EQ(m_card.GetCultureShocks(), 17);
    EXPECT_EQ(m_card.GetCostumeTarget(), 23);
    EXPECT_EQ(m_card.GetTopCatId(0, 0), top);
    // The ranking by experience, unlike the one by job points, is renewed by a quick fill.
    EXPECT_EQ(m_card.GetCatId(0), 2);
    Fill(true);
    EXPECT_EQ(m_card.GetTopCatId(0, 0), 2);
    EXPECT_EQ(m_card.GetCultureShocks(), 0);
}

TEST_F(CardSummaryTest, TheStoryRaisesTheTargets)
{
    Fill(true);
    // Rows 1..5 count (60's imported cat holds no data); groups 0..2 less 7.
    EXPECT_EQ(m_card.GetCollectionTarget(), static_cast<uint8_t>(5 - 50));
    EXPECT_EQ(m_card.GetExpeditionTarget(), static_cast<uint8_t>(3 - 7));
    EXPECT_EQ(m_card.GetStateFlags() & 1, 0);
    Village().GetProgress().SetStoryCleared();
    Fill(true);
    EXPECT_EQ(m_card.GetCollectionTarget(), 5);
    EXPECT_EQ(m_card.GetExpeditionTarget(), 5);
    EXPECT_EQ(m_card.GetStateFlags() & 1, 1);
}

TEST_F(CardSummaryTest, ACompanionsNameIsCopiedToItsEndAndZeroed)
{
    CImportedCat& companion = *GetGameData()->GetPlayerAt(0)->GetImportedCat(2);
    companion.SetName("Tamsin");
    companion.SetValue(CImportedCat::kValueNameId, 12);
    companion.SetValue(CImportedCat::kValueModelId, 1300);
    // The name of companion 2 starts at byte 828. The 0x5a pattern exposes leftovers: a copy that
    // wrote just six letters and one zero would leave it standing from byte 7 on.
    std::memset(m_card.Bytes().data() + 776 + 52, 0x5a, 26);
    Fill(true);
    const uint8_t* field = m_card.Bytes().data() + 776 + 52;
    EXPECT_EQ(0, std::memcmp(field, "Tamsin", 6));
    for (int32_t i = 6; i < 26; ++i)
        ASSERT_EQ(field[i], 0) << i;
    EXPECT_EQ(m_card.GetCompanionField(2, 1), 12);
    EXPECT_EQ(m_card.GetCompanionField(2, 2), 1300);
    // Companions without a Character row give -1.
    EXPECT_EQ(m_card.GetCompanionField(0, 1), -1);
    // The companion is counted as one of the player's own cats once resident.
    EXPECT_EQ(m_card.GetCountedCats(), 6);
}

}  // namespace
