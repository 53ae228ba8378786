#include "gamedata/GameDataRowServices.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/MemberSelection.h"
#include "gamedata/records/TripleSlotRecord.h"
#include "gamedata/records/VillageCard.h"
#include "save/ImportedCat.h"
#include "save/PlayerProfile.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Companion rows 50 (import link 1) and 6105 (its seat-2 twin, link 11),
// card guest 8100 (card link 1), and cats 1..3 working at workplace 4.
class ImportedCatsTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        InstallGameDataRowServices();
        m_params.AttachWorkplaces();
        CParamWriter characters;
        for (uint32_t id = 1; id <= 3; ++id)
            characters.AddRow(id, CatRow({id, 0, true, 4}).Bytes());
        characters.AddRow(50, CatRow({50, 0, false}).U8(69, 1).Bytes());
        characters.AddRow(60, CatRow({60, 0, false}).U8(69, 3).Bytes());
        characters.AddRow(6105, CatRow({6105, 0, false}).U8(69, 11).Bytes());
        characters.AddRow(8100, CatRow({8100, 0, true}).S8(43, 1).Bytes());
        m_params.Attach(kCharacterKey, characters);
        Boot();
        for (int32_t id = 1; id <= 3; ++id) {
            Cat(id).SetWorkplace(4);
            Cat(id).SetWorkplaceOrder(id - 1);
        }
    }

    void TearDown() override
    {
        UninstallGameDataRowServices();
        VillageTestFixture::TearDown();
    }

    CCatRecord& Cat(int32_t id) { return *Roster().FindById(id); }

    // Imported cat 0 of player 0 (row 50) with data, working at workplace.
    CImportedCat& Companion(int32_t workplace)
    {
        CImportedCat& cat = *GetGameData()->GetPlayerAt(0)->GetImportedCat(0);
        cat.SetName("Ash");
        cat.SetValue(CImportedCat::kValueByte66, workplace);
        return cat;
    }
};

TEST_F(ImportedCatsTest, ANewImportJoinsBehindTheCatsOfItsWorkplace)
{
    EXPECT_FALSE(Cat(50).RefreshImported(Roster()));
    CImportedCat& companion = Companion(4);
    companion.SetNew(true);
    int32_t arrived = -1;
    static int32_t* s_arrived = nullptr;
    s_arrived = &arrived;
    CCatRoster::SetImportedArrivalHook([](int32_t id) { *s_arrived = id; });
    Cat(50).GetTalkMemory().SetTopicByte(0, 200);
    EXPECT_TRUE(Cat(50).RefreshImported(Roster()));
    CCatRoster::SetImportedArrivalHook(nullptr);
    EXPECT_EQ(Cat(50).GetState(), kCatResident);
    EXPECT_EQ(Cat(50).GetWorkplace(), 4);
    EXPECT_EQ(Cat(50).GetWorkplaceOrder(), 3);
    EXPECT_FALSE(companion.IsNew());
    EXPECT_EQ(arrived, 50);
    EXPECT_EQ(Cat(50).GetTalkMemory().GetTopicByte(0), 0);
    // Not new any more: the record is kept as it is.
    Cat(50).SetWorkplaceOrder(7);
    EXPECT_TRUE(Cat(50).RefreshImported(Roster()));
    EXPECT_EQ(Cat(50).GetWorkplaceOrder(), 7);
    // A swapped-out record goes outside at every refresh.
    Cat(50).SetSwappedOut(true);
    EXPECT_FALSE(Cat(50).RefreshImported(Roster()));
    EXPECT_EQ(Cat(50).GetState(), kCatOutside);
    Roster().BeginDay();
    EXPECT_EQ(Cat(50).GetState(), kCatOutside);
}

TEST_F(ImportedCatsTest, ACardGuestIsBuiltFromItsCardAndNeverResident)
{
    Cat(8100).SetExperience(40);
    EXPECT_FALSE(Cat(8100).RefreshCardGuest());
    EXPECT_EQ(Cat(8100).GetState(), kCatOutside);
    EXPECT_EQ(Cat(8100).GetExperience(), 40);
    EXPECT_TRUE(CCatRecord::IsCardGuestAbsent(8100));
    EXPECT_FALSE(CCatRecord::IsCardGuestAbsent(1));
    EXPECT_EQ(Cat(8100).GetEffectiveKind(), 2);

    CTripleSlotRecord& visitors = GetGameData()->GetVisitorSlots();
    visitors.SetAlbumIndex(0, 0);
    visitors.CardCopy(0).MakeOwnIdentity(0);
    EXPECT_FALSE(CCatRecord::IsCardGuestAbsent(8100));
    EXPECT_EQ(Cat(8100).GetEffectiveKind(), 0);
    EXPECT_TRUE(Cat(8100).RefreshCardGuest());
    EXPECT_EQ(Cat(8100).GetExperience(), 0);
    EXPECT_EQ(Cat(8100).GetState(), kCatOutside);
    // In a session every guest slot is empty.
    ASSERT_TRUE(GetGameData()->EnterSharedPlay());
    GetGameData()->SetSessionMemberCount(2);
    EXPECT_TRUE(CCatRecord::IsCardGuestAbsent(8100));
    GetGameData()->LeaveSharedPlay();
}

TEST_F(ImportedCatsTest, SeatZeroMovesInAndBackWithoutChange)
{
    Companion(4).SetNew(true);
    Roster().BeginDay();
    Cat(50).SetExperience(321);
    Cat(50).SetMaster(true);
    std::vector<uint8_t> before(CCatRecord::kSaveSize);
    Cat(50).Write(before.data());
    Roster().MoveImportedCatsToSeat();
    EXPECT_FALSE(Cat(50).IsSwappedOut());
    EXPECT_EQ(Cat(50).GetState(), kCatResident);
    Roster().MoveImportedCatsBack();
    std::vector<uint8_t> after(CCatRecord::kSaveSize);
    Cat(50).Write(after.data());
    EXPECT_EQ(before, after);
}

TEST_F(ImportedCatsTest, SeatTwoTakesTheCatsDataAndTheMemberSelectionFollows)
{
    Companion(4).SetNew(true);
    Roster().BeginDay();
    Cat(50).SetExperience(321);
    CMemberSelection& selection = GetGameData()->GetMemberSelection();
    selection.Set(0, 3, 50);
    selection.Set(2, 0, 50);
    GetGameData()->SetPlayerIndex(2);
    // Seat 2's imported cats are player 2's: the twin has no data of its own
    // here, so it goes outside when refreshed; the data moves all the same.
    Roster().MoveImportedCatsToSeat();
    EXPECT_EQ(Cat(6105).GetExperience(), 321);
    EXPECT_TRUE(Cat(50).IsSwappedOut());
    EXPECT_EQ(Cat(50).GetWorkplace(), -1);
    EXPECT_EQ(Cat(50).GetWorkplaceOrder(), -1);
    EXPECT_FALSE(Cat(50).IsMaster());
    EXPECT_EQ(selection.Get(0, 3), 6105);
    EXPECT_EQ(selection.Get(2, 0), 6105);
    Cat(6105).SetExperience(400);
    Roster().MoveImportedCatsBack();
    EXPECT_EQ(Cat(50).GetExperience(), 400);
    EXPECT_FALSE(Cat(50).IsSwappedOut());
    EXPECT_EQ(selection.Get(0, 3), 50);
    GetGameData()->SetPlayerIndex(0);
}

TEST_F(ImportedCatsTest, ASecondKindCompanionTakesItsNameFromTheCard)
{
    // The local roster holds 60, a cat of the second imported kind, with a
    // name of its own: the card's stored name (all 26 bytes) answers.
    GetGameData()->GetPlayerAt(0)->GetImportedCat(2)->SetName("Local");
    CVillageCard card;
    for (int32_t i = 0; i < 5; ++i)
        card.PutS16(CVillageCard::kCompanionOffset + 8 * i, 50 + 5 * i);
    std::memset(card.Bytes().data() + 776 + 52, 'z', 26);
    card.Bytes()[828 + 26] = 'q';  // the next slot's name, not read
    EXPECT_EQ(std::string(card.GetCompanionName(60)), std::string(26, 'z'));
    // Without a companion entry for it, the Character row's name answers.
    card.PutS16(CVillageCard::kCompanionOffset + 16, -1);
    EXPECT_STREQ(card.GetCompanionName(60), "Local");
}

}  // namespace
