/*
 * Checks two ways of spending at the village: booking an evening party with money and recruiting a
 * cat with items. In both, an index gives a row, a check answers with a code or a bool, and the
 * action either goes through or refuses without taking anything. The checks read state shared
 * through the game data: the storage, the roster, the time of day and the quest progress. Each
 * test therefore sets that state first and then asks again.
 */
#include "village/EveningBooking.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/progress/QuestProgress.h"
#include "gamedata/progress/QuestProgressEntry.h"
#include "gamedata/records/EveningPartyList.h"
#include "village/VillageClock.h"

namespace {

// The feast menu's party booking and the cat shop's offers over small
// tables.
class EveningBookingTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        CParamWriter parties;
        // The value at 2 is the price: booking this party takes 600 down to 100.
        parties.AddRow(10, CParamRowBuilder(16).U16(2, 500).Bytes());
        parties.AddRow(11, CParamRowBuilder(16).U16(2, 100).U8(8, 1).Bytes());
        parties.AddRow(0x8001, CParamRowBuilder(16).Bytes());
        m_params.Attach(36, parties);
        CParamWriter items;
        AddItem(items, 1600, 0, 0, 99);
        m_params.Attach(kItemKey, items);
        CParamWriter quests;
        quests.AddRow(10, CParamRowBuilder(48).Bytes());
        m_params.Attach(CQuestProgress::kQuestTableKey, quests);
        CParamWriter villageQuests;
        villageQuests.AddRow(2050, CParamRowBuilder(64).Bytes());
        m_params.Attach(CQuestProgress::kVillageQuestTableKey, villageQuests);
        CParamWriter shop;
        // 0: cat 3001 for two of item 1600; 1: the same needing quest 2050;
        // 2: needing resident 3002; 3: s16 24 = 0; 4: cat 3003 (resident).
        shop.AddRow(0, Offer(3001).Bytes());
        shop.AddRow(1, Offer(3001).S16(44, 2050).Bytes());
        shop.AddRow(2, Offer(3001).S16(26, 3002).Bytes());
        shop.AddRow(3, Offer(3001).S16(24, 0).Bytes());
        shop.AddRow(4, Offer(3003).Bytes());
        m_params.Attach(56, shop);
        CParamWriter cats;
        for (const uint32_t id : {3001u, 3002u, 3003u})
            cats.AddRow(id, CatRow({.id = id}).Bytes());
        m_params.Attach(kCharacterKey, cats);
        Boot();
        // States can be set only once Boot has filled the roster. 3 is a resident, 0 a cat that
        // can still be recruited, and a recruited one goes to 4.
        Roster().FindById(3001)->SetState(0);
        Roster().FindById(3002)->SetState(0);
        Roster().FindById(3003)->SetState(3);
        CreateVillageClock();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the clock was created after the fixture had
        // booted.
        DestroyVillageClock();
        VillageTestFixture::TearDown();
    }

    // An offer of two of item 1600 for the given cat. The -1 at 24 and 26 stand for no condition;
    // a caller sets a condition by writing the same offset again.
    static CParamRowBuilder Offer(int16_t cat)
    {
        CParamRowBuilder row(48);
        row.S16(0, cat).S16(2, 1600).U8(12, 2).S32(20, 9900001).S16(24, -1).S16(26, -1);
        return row;
    }
    static CVillageOfferRow Party(int32_t index) { return CEveningPartyBooking::PartyAt(index); }
    static CVillageOfferRow ShopOffer(int32_t index) { return CMewlinShop::OfferAt(index); }
    CItemStorage& Storage() { return GetGameData()->GetItemStorage(); }
    // AddDayTime adds to the time already there, so the reset makes the argument the time of day
    // itself.
    void SetDayTime(int32_t ms)
    {
        Village().GetProgress().ResetDayTime();
        Village().GetProgress().AddDayTime(ms);
    }
};

TEST_F(EveningBookingTest, APartyIsBookedFromHalfADayWithTheMoneyAndNothingElseBooked)
{
    Storage().SetMoney(600);
    // The count takes in the bit-15 id although it gives no row, so an index below the count may
    // still yield an empty party.
    EXPECT_EQ(CEveningPartyBooking::PartyCount(), 3);
    SetDayTime(899999);
    // One millisecond before half a day. The answer that lets a booking through is -96, whereas
    // CanRecruit uses 0 for that.
    EXPECT_EQ(CEveningPartyBooking::CanBook(Party(0)), -97);
    SetDayTime(900000);
    EXPECT_EQ(CEveningPartyBooking::CanBook(Party(0)), -96);
    // Row 11 needs having been held; the bit-15 id has no row.
    EXPECT_EQ(CEveningPartyBooking::CanBook(Party(1)), -100);
    EXPECT_FALSE(Party(2).row);
    EXPECT_EQ(CEveningPartyBooking::CanBook(Party(2)), -100);
    // The list goes by the party's index, not its row id: index 1 is row 11.
    GetGameData()->GetEveningPartyList().SetTimesHeld(1, 1);
    EXPECT_EQ(CEveningPartyBooking::CanBook(Party(1)), -96);

    ASSERT_TRUE(CEveningPartyBooking::Book(Party(0)));
    EXPECT_EQ(Storage().GetMoney(), 100);
    EXPECT_TRUE(GetGameData()->GetEveningPartyList().IsScheduled(0));
    // Party 1 costs 100 and 100 is left, so it is the party already booked that refuses it, not
    // the money.
    EXPECT_EQ(CEveningPartyBooking::CanBook(Party(1)), -99);
    EXPECT_FALSE(CEveningPartyBooking::Book(Party(1)));
    EXPECT_EQ(Storage().GetMoney(), 100);

    // With the booking lifted, the price is the only obstacle: 499 against 500.
    GetGameData()->GetEveningPartyList().SetScheduled(0, false);
    Storage().SetMoney(499);
    EXPECT_EQ(CEveningPartyBooking::CanBook(Party(0)), -98);
}

TEST_F(EveningBookingTest, ShopOffersOpenByTheirConditions)
{
    CVillageProgress& progress = Village().GetProgress();
    struct Case
    {
        int32_t offer;
        bool open;
        const char* why;
    };
    for (const Case& c :
         {Case{0, true, "no condition"}, Case{1, false, "quest not done"}, Case{2, false, "3002 not resident"},
          Case{3, false, "s16 24 is 0"}, Case{4, false, "3003 already resident"}})
        EXPECT_EQ(CMewlinShop::IsOfferOpen(ShopOffer(c.offer)), c.open) << c.why;

    // A quest done today opens its offer tomorrow.
    CQuestProgressEntry* quest = progress.GetQuestProgress().FindVillageQuest(2050);
    // The entry is used through its pointer right after, so a missing quest has to end the test
    // here.
    ASSERT_NE(quest, nullptr);
    quest->SetDone(true);
    EXPECT_FALSE(CMewlinShop::IsOfferOpen(ShopOffer(1)));
    progress.AdvanceDay();
    EXPECT_TRUE(CMewlinShop::IsOfferOpen(ShopOffer(1)));
    // Offer 2 names cat 3002 at 26; making that cat a resident is all it takes to open it.
    Roster().FindById(3002)->SetState(3);
    EXPECT_TRUE(CMewlinShop::IsOfferOpen(ShopOffer(2)));
}

TEST_F(EveningBookingTest, RecruitingTakesTheItemsOnlyWhenTheCatCanArrive)
{
    // The storage is still empty. Three of the item then cover the two that the offer asks for.
    EXPECT_EQ(CMewlinShop::CanRecruit(ShopOffer(0)), -99);
    ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(1600), 3, kItemPoolBox, false));
    EXPECT_EQ(CMewlinShop::CanRecruit(ShopOffer(0)), 0);

    // A full arrival queue refuses the cat: nothing is taken.
    CParamWriter more;
    // The new table keeps the shop's three cats and adds 64 more, enough to fill the arrival
    // queue.
    for (uint32_t id = 3001; id <= 3003; ++id)
        more.AddRow(id, CatRow({.id = id}).Bytes());
    for (uint32_t id = 5000; id < 5064; ++id)
        more.AddRow(id, CatRow({.id = id}).Bytes());
    // The old table goes first, since the new one is attached under the same key.
    GetParamManager()->UnloadTable(kCharacterKey);
    m_params.Attach(kCharacterKey, more);
    // The roster has to be filled again to know the new cats, and 3001 is then put back to state
    // 0.
    Roster().FillForNewGame();
    Roster().FindById(3001)->SetState(0);
    for (int32_t id = 5000; id < 5064; ++id)
        ASSERT_TRUE(Roster().AddArrival(id));
    EXPECT_FALSE(CMewlinShop::Recruit(ShopOffer(0)));
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1600), kItemPoolBox), 3u);

    // Filling the roster anew also empties the arrival queue, so the same offer now succeeds.
    Roster().FillForNewGame();
    Roster().FindById(3001)->SetState(0);
    ASSERT_TRUE(CMewlinShop::Recruit(ShopOffer(0)));
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1600), kItemPoolBox), 1u);
    EXPECT_EQ(Roster().FindById(3001)->GetState(), 4);
    // An offer can be open with no items in storage, so it is the cat's new state 4 that closes
    // this one, not the single item left.
    EXPECT_FALSE(CMewlinShop::IsOfferOpen(ShopOffer(0)));
}

}  // namespace
