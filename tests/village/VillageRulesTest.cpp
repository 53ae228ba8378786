/*
 * Checks free functions that answer questions about the village from its flags, records, tables
 * and services. SetUp attaches the workplaces and two resident cats and boots the game data; each
 * test then brings the village into a state and compares the answers, often through a table of
 * cases. State that has no setter is written through the save form: the village is saved to bytes,
 * edited and read back. TearDown removes the row services, the party query and the scene services,
 * whether or not a test installed them.
 */
#include "village/VillageRules.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameDataRowServices.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/VillageDecorationRecord.h"
#include "resource/CharacterRow.h"
#include "save/ImportedCat.h"
#include "save/PlayerProfile.h"
#include "village/VillageServices.h"

#include <vector>

namespace {

// The answers differ from those given without services (2 against 3, 11 and 900 against 1000), so
// a test can tell where a value came from.
class SceneServices : public CVillageServices
{
public:
    int32_t GetSceneKind() const override { return 2; }
    float GetSceneSeRange() const override { return 11.0f; }
    float GetSceneSeRangeDefault() const override { return 900.0f; }
    int32_t GetTalkPartnerId() const override { return partner; }
    int32_t partner = 2130;
};

// The display flags the map objects were given, as (object id, flags).
class ObjectServices : public CVillageServices
{
public:
    void SetMapObjectDisplayFlags(int32_t objectId, uint32_t flags) override { set.push_back({objectId, flags}); }
    std::vector<std::pair<int32_t, uint32_t>> set;
};

// Installed as the party query, this makes the rules see an active network party; a null query
// means there is none.
bool PartyOpen() { return true; }

class VillageRulesTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        CParamWriter cats;
        // Byte 24 of the row holds the voice type, 7 here, which the voice test expects whenever
        // no player profile applies.
        cats.AddRow(2130, CatRow({.id = 2130, .resident = true, .workplace = 0}).U8(24, 7).Bytes());
        cats.AddRow(2140, CatRow({.id = 2140, .resident = true, .workplace = 3}).Bytes());
        m_params.Attach(kCharacterKey, cats);
        Boot();
    }

    void TearDown() override
    {
        UninstallGameDataRowServices();
        SetNetPartyActiveQuery(nullptr);
        SetVillageServices(nullptr);
        VillageTestFixture::TearDown();
    }

    CFlagBits& Flags() { return Village().GetProgress().GetFlags(); }

    // Rewrites the village through its save form with edit applied to the
    // bytes (for the parts whose records keep their saved bytes).
    template <typename Edit>
    void EditSaveForm(Edit edit)
    {
        std::vector<uint8_t> form(CVillageData::kSaveSize);
        // The village is written out complete and read back complete, so everything outside the
        // edited bytes returns as it was saved. An edit has to stay within kSaveSize.
        Village().WriteSave(CVillageData::SaveDest(form.data(), form.size()));
        edit(form.data());
        Village().ReadSave(CVillageData::SaveSource(form.data(), form.size()));
    }

    void SetJoinDay(int32_t catId, int16_t day)
    {
        EditSaveForm([&](uint8_t* form) {
            // Goes through all the roster records and changes those with the wanted id; an id that
            // is not in the roster changes nothing.
            for (int32_t i = 0; i < CCatRoster::kRecordCount; ++i) {
                uint8_t* cat = form + CVillageCore::kRosterOffset + static_cast<uint32_t>(i) * CCatRecord::kSaveSize;
                if (LoadLe32(cat + CCatRecord::kIdOffset) == static_cast<uint32_t>(catId))
                    StoreLe16(cat + CCatRecord::kJoinDayOffset, static_cast<uint16_t>(day));
            }
        });
    }

    void SetCommittedLevel(uint32_t facilityOffset, int8_t level)
    {
        // The level is the byte 40 past the start of the facility's block. It is signed, so -1 is
        // stored as 0xFF.
        EditSaveForm([&](uint8_t* form) { form[facilityOffset + 40] = static_cast<uint8_t>(level); });
    }
};

// Imported cat k of the local player: k 0 and 1 of the first kind, 2 to 4
// of the second; only a cat with data answers, and gauge 18 only for the
// second kind.
TEST_F(VillageRulesTest, ImportedCatsImmunitiesToGaugesZeroAndEighteen)
{
    InstallGameDataRowServices();
    CPlayerProfile* player = GetGameData()->GetPlayerAt(0);
    ASSERT_NE(player, nullptr);
    // Both kinds are given both immunities, so the missing gauge 18 for cat 0 can only come from
    // its kind.
    for (int32_t k : {0, 2}) {
        player->GetImportedCat(k)->SetGaugeImmunity(0, true);
        player->GetImportedCat(k)->SetGaugeImmunity(18, true);
    }
    // A name alone gives cat 3 data without any immunity, while cat 4 stays empty; both have to
    // answer no.
    player->GetImportedCat(3)->SetName("No immunity");
    struct Case
    {
        int32_t index;
        bool gauge0, gauge18;
    };
    // The indexes -1 and 20 name no imported cat and must simply give false.
    for (const Case& c : {Case{0, true, false}, Case{2, true, true}, Case{3, false, false}, Case{4, false, false},
                          Case{-1, false, false}, Case{20, false, false}}) {
        EXPECT_EQ(ImportedCatImmuneToGauge0(c.index), c.gauge0) << c.index;
        EXPECT_EQ(ImportedCatImmuneToGauge18(c.index), c.gauge18) << c.index;
    }
    // A cleared cat holds no data and no immunity.
    player->GetImportedCat(2)->Clear();
    EXPECT_FALSE(ImportedCatImmuneToGauge0(2));
}

TEST_F(VillageRulesTest, MapsOpenInTheCard)
{
    EXPECT_FALSE(IsMapOpenInCard(301));
    Village().AddVisitedMap(301);
    EXPECT_TRUE(IsMapOpenInCard(301));
    EXPECT_FALSE(IsMapOpenInCard(302));
    EXPECT_FALSE(IsMapOpenInCard(0));  // empty entries hold 0
    EXPECT_FALSE(IsMapOpenInCard(110));
    // Visiting map 130 opens 110 as well, although 110 itself was never visited.
    Village().AddVisitedMap(130);
    EXPECT_TRUE(IsMapOpenInCard(110));
    EXPECT_TRUE(IsMapOpenInCard(130));

    // From here on there is no game data. The queries have to answer false or 0, and the last
    // three calls, which return nothing, have to come back without touching it.
    GetGameData()->Shutdown();
    DestroyGameData();
    EXPECT_FALSE(IsMapOpenInCard(301));
    EXPECT_EQ(CountCustomSlots(), 0);
    EXPECT_FALSE(HasSettledFacilityWorker());
    EXPECT_FALSE(IsFlag923NotFlag890());
    MarkSaleFlags();
    RecordCustomSlotCount();
    ClearGameData();
}

TEST_F(VillageRulesTest, NetworkEntries)
{
    EXPECT_EQ(VillageNetEntryForType(0), 0);
    EXPECT_EQ(NetEntryForMap500(), 0);
    SetNetPartyActiveQuery(PartyOpen);
    // The entry is 1003 plus 100 for each type, so type 3 gives 1303. Type -1 gets the entry of
    // type 1, and without a party the result is 0.
    EXPECT_EQ(VillageNetEntryForType(0), 1003);
    EXPECT_EQ(VillageNetEntryForType(1), 1103);
    EXPECT_EQ(VillageNetEntryForType(3), 1303);
    EXPECT_EQ(VillageNetEntryForType(-1), 1103);
    EXPECT_EQ(NetEntryForMap500(), 5001);
}

TEST_F(VillageRulesTest, SceneKindAndTalkPartnerThroughTheServices)
{
    EXPECT_EQ(GetSceneKind(), 3);
    EXPECT_EQ(GetSceneSeRange(), 1000.0f);
    EXPECT_EQ(GetSceneSeRangeDefault(), 1000.0f);
    EXPECT_EQ(EventTargetCharacterId(0, 0), -1);

    SceneServices services;
    SetVillageServices(&services);
    EXPECT_EQ(GetSceneKind(), 2);
    EXPECT_EQ(GetSceneSeRange(), 11.0f);
    EXPECT_EQ(GetSceneSeRangeDefault(), 900.0f);

    struct Case
    {
        int32_t first;
        int32_t second;
        int32_t target;
    };
    // The first id above 0 wins, then the second; if neither is above 0, the talk partner is the
    // target. A negative id counts as missing, so -3 and 6 give 6.
    const Case cases[] = {{5, 6, 5}, {0, 6, 6}, {-3, 6, 6}, {0, 0, 2130}, {-1, -1, 2130}};
    for (const Case& c : cases)
        EXPECT_EQ(EventTargetCharacterId(c.first, c.second), c.target) << c.first << " " << c.second;
    // A partner of -1 is passed on as it is, the same answer as without services.
    services.partner = -1;
    EXPECT_EQ(EventTargetCharacterId(0, 0), -1);
}

// Map 301 holds two buildings: the open field shows its first and third
// objects and hides its second; the fishing ground, unbuilt, hides all.
TEST_F(VillageRulesTest, AFacilityMapShowsItsBuildingsByTheirOpenFlags)
{
    ObjectServices services;
    SetVillageServices(&services);
    Village().GetFacility(0)->SetLevel(1);
    RefreshMapStock(301);
    using Set = std::vector<std::pair<int32_t, uint32_t>>;
    EXPECT_EQ(services.set, (Set{{1900, 7}, {1901, 0}, {1902, 7}, {1920, 0}, {1921, 0}, {1922, 0}}));
    services.set.clear();
    // These two maps together touch only three objects, and all three are hidden.
    RefreshMapStock(100);
    RefreshMapStock(640);
    EXPECT_EQ(services.set, (Set{{1950, 0}, {1951, 0}, {1952, 0}}));
}

TEST_F(VillageRulesTest, CustomSlots)
{
    CVillageDecorationRecord record;
    EXPECT_EQ(CountCustomSlots(record), 0);
    // SetHouseSlot takes the slot first and the id second, while PlaceObject takes the id first
    // and the position second.
    record.SetHouseSlot(0, 1);    // group A's own
    record.SetHouseSlot(1, 500);  // counted
    record.SetHouseSlot(2, 777);  // counted
    record.PlaceObject(777, 0);   // the same id again
    record.PlaceObject(777, 5);
    record.PlaceObject(1009, 2);   // group B's
    record.PlaceObject(2023, 3);   // group C's
    record.PlaceObject(0, 4);      // 0 names no object
    record.PlaceObject(4000, 26);  // counted
    // Ids are counted, not places: 500, 777 and 4000 make 3, although 777 stands in three places.
    // Ids that belong to a group and the 0 are left out.
    EXPECT_EQ(CountCustomSlots(record), 3);

    // Fills all 4 house slots and all 27 positions with different ids, overwriting the earlier
    // ones, for the highest count of 31.
    for (int32_t i = 0; i < 4; ++i)
        record.SetHouseSlot(i, 5000 + i);
    for (int32_t i = 0; i < 27; ++i)
        record.PlaceObject(6000 + i, i);
    EXPECT_EQ(CountCustomSlots(record), 31);
}

TEST_F(VillageRulesTest, DayChangeRecordsCustomSlotsFromStageTwo)
{
    CVillageProfile& profile = Village().GetProfile();
    Village().GetDecorationRecord().SetHouseSlot(1, 500);
    *Flags().ValueAt(896) = -7;
    // The -7 written before is no possible count, so finding it again proves that nothing was
    // recorded.
    RecordCustomSlotCount();  // stage 0
    EXPECT_EQ(*Flags().ValueAt(896), -7);

    profile.RaiseRequestedStage();
    Village().ApplyProfileStage();
    ASSERT_EQ(profile.GetAppliedStage(), 1);
    // The slot is set again after each change of stage, so there is something to count whatever
    // the change did to the record.
    Village().GetDecorationRecord().SetHouseSlot(1, 500);
    RecordCustomSlotCount();
    EXPECT_EQ(*Flags().ValueAt(896), -7);

    profile.RaiseRequestedStage();
    Village().ApplyProfileStage();
    ASSERT_EQ(profile.GetAppliedStage(), 2);
    Village().GetDecorationRecord().SetHouseSlot(1, 500);
    Village().GetDecorationRecord().PlaceObject(501, 20);
    RecordCustomSlotCount();
    EXPECT_EQ(*Flags().ValueAt(896), CountCustomSlots());
    // The objects 500 and 501 are certain; the comparison leaves room for others already in the
    // record.
    EXPECT_GE(*Flags().ValueAt(896), 2);
}

TEST_F(VillageRulesTest, SettledFacilityWorker)
{
    // Facility type 2 works at workplace 0 (cat 2130); type 0 at workplace 1
    // (nobody); type 1 at workplace 3 (cat 2140). Day 3; both joined on day 2.
    while (Village().GetDayCounter() < 3)
        Village().GetProgress().AdvanceDay();
    SetJoinDay(2130, 2);
    SetJoinDay(2140, 2);
    EXPECT_FALSE(HasSettledFacilityWorker());
    SetCommittedLevel(CVillageCore::kFacility0Offset, 3);
    EXPECT_FALSE(HasSettledFacilityWorker());  // nobody at workplace 1

    // Cat 2130 works for this facility and joined on day 2, before the current day 3, so the
    // facility now counts.
    SetCommittedLevel(CVillageCore::kFacilities2Offset, 1);
    EXPECT_TRUE(HasSettledFacilityWorker());
    // A cat that joined on the current day is not settled yet. Cat 2140 joined earlier, but its
    // facility has not been given a level.
    SetJoinDay(2130, 3);  // joined today
    EXPECT_FALSE(HasSettledFacilityWorker());
    SetJoinDay(2130, 2);
    // Takes type 2 out again, so that the last answer can only come from type 1 and cat 2140.
    SetCommittedLevel(CVillageCore::kFacilities2Offset, -1);
    EXPECT_FALSE(HasSettledFacilityWorker());

    // Type 1 is the first of the block of six (1, 6, 4, 9, 3, 8).
    SetCommittedLevel(CVillageCore::kFacilities6Offset, 1);
    EXPECT_TRUE(HasSettledFacilityWorker());
}

TEST_F(VillageRulesTest, SaleFlags)
{
    CParamWriter rules;
    // The first four bytes of a row hold a day: row 10 is due from day 1 and row 11 from day 5.
    rules.AddRow(10, CParamRowBuilder(8).S32(0, 1).Bytes());
    rules.AddRow(11, CParamRowBuilder(8).S32(0, 5).Bytes());
    m_params.Attach(kGameRuleKey, rules);  // row 12 missing
    // Village quests 2050, 2051, 2052, all done.
    CParamWriter villageQuests;
    for (const uint32_t id : {2050u, 2051u, 2052u})
        villageQuests.AddRow(id, CParamRowBuilder(8).Bytes());
    m_params.Attach(55, villageQuests);
    CParamWriter questTable;  // the village quests are taken after the quests
    questTable.AddRow(1, CParamRowBuilder(48).Bytes());
    m_params.Attach(31, questTable);
    CQuestProgress& quests = Village().GetProgress().GetQuestProgress();
    quests.Clear();
    // The returned quest is used without a null check, so the three ids must be in the table
    // attached above.
    for (const int32_t id : {2050, 2051, 2052})
        quests.FindVillageQuest(id)->SetDone(true);

    // With an active party the call must leave the flags alone, even though the quests are done
    // and day 1 has come.
    SetNetPartyActiveQuery(PartyOpen);
    MarkSaleFlags();
    EXPECT_FALSE(Flags().Test(600));
    SetNetPartyActiveQuery(nullptr);

    MarkSaleFlags();  // day 1
    EXPECT_TRUE(Flags().Test(600));
    EXPECT_TRUE(Flags().Test(601));
    // Flag 602 waits for the day in row 11; it is still off on day 1 and comes on once the counter
    // reaches 5.
    EXPECT_FALSE(Flags().Test(602));
    EXPECT_FALSE(Flags().Test(603));
    while (Village().GetDayCounter() < 5)
        Village().GetProgress().AdvanceDay();
    MarkSaleFlags();
    EXPECT_TRUE(Flags().Test(602));
    EXPECT_FALSE(Flags().Test(603));  // no GameRule row 12
}

TEST_F(VillageRulesTest, PigRaceFlags)
{
    struct Case
    {
        uint32_t set;
        uint32_t clear;
        bool (*test)();
    };
    const Case cases[] = {
        {923, 890, IsFlag923NotFlag890},
        {924, 891, IsFlag924NotFlag891},
        {390, 391, IsFlag390NotFlag391},
    };
    // Each rule goes through the four states of its two flags: none, the first alone, both, and
    // the second alone. Only the first alone gives true.
    for (const Case& c : cases) {
        Flags().Clear();
        EXPECT_FALSE(c.test());
        Flags().Set(c.set, true);
        EXPECT_TRUE(c.test()) << c.set;
        Flags().Set(c.clear, true);
        EXPECT_FALSE(c.test()) << c.set;
        Flags().Set(c.set, false);
        EXPECT_FALSE(c.test()) << c.set;
    }
    Flags().Clear();
    Flags().Set(390, true);
    SetNetPartyActiveQuery(PartyOpen);
    // Flag 390 is set and 391 is not, which was enough above; the active party alone turns the
    // answer to false.
    EXPECT_FALSE(IsFlag390NotFlag391());
    EXPECT_EQ(IsFlag923NotFlag890(), false);

    for (const int32_t id : {999, 1000, 1004, 1005})
        EXPECT_FALSE(CheckFlag892Condition(id)) << id;
    Flags().Set(892, true);
    // Flag 892 opens the ids 1000 to 1004, both ends included; 999 and 1005 lie just outside.
    for (const int32_t id : {1000, 1001, 1004})
        EXPECT_TRUE(CheckFlag892Condition(id)) << id;
    for (const int32_t id : {999, 1005, 0, -1000})
        EXPECT_FALSE(CheckFlag892Condition(id)) << id;
}

TEST_F(VillageRulesTest, ClearGameDataGivesANewGame)
{
    Flags().Set(100, true);
    Village().GetProgress().AdvanceDay();
    ClearGameData();
    EXPECT_FALSE(Flags().Test(100));
    // The day counter starts at 1, not 0, so the day that was advanced is gone as well.
    EXPECT_EQ(Village().GetDayCounter(), 1);
}

TEST_F(VillageRulesTest, CharacterVoiceType)
{
    const CCharacterRow row(2130u);
    ASSERT_TRUE(row.IsValid());
    GetGameData()->GetPlayerAt(0)->SetVoiceType(3);
    EXPECT_EQ(GetCharacterVoiceType(nullptr, 0, 0, 0), -1);
    const CCharacterRow none;
    // A row that is not valid gives -1 before the flags are looked at, so even the local player's
    // voice is not used.
    EXPECT_EQ(GetCharacterVoiceType(&none, kVoiceLocalPlayer, 0, 0), -1);
    EXPECT_EQ(GetCharacterVoiceType(&row, 0, 0, 0), 7);
    EXPECT_EQ(GetCharacterVoiceType(&row, kVoiceLocalPlayer, 0, 0), 3);
    EXPECT_EQ(GetCharacterVoiceType(&row, kVoiceNetworkCopy, 77, 2), 7);  // no session

    ASSERT_TRUE(GetGameData()->EnterSharedPlay());
    GetGameData()->SetSessionMemberId(2, 77);
    // Each source has its own value, so the result names it: 7 is the row, 3 the local player, 9
    // player 2 and 11 player 3.
    GetGameData()->GetPlayerAt(2)->SetVoiceType(9);
    GetGameData()->GetPlayerAt(3)->SetVoiceType(11);
    struct Case
    {
        uint16_t flags;
        int32_t networkIndex;
        int32_t stored;
        int32_t voice;
    };
    // A network copy is looked up by its member id, 77 for player 2. The bits 0x0200, 0x0400 and
    // 0x0800 make it use the stored index instead, and an index without a player, such as 9 or -1,
    // falls back to the row. The combatant flag skips the member lookup but not the stored index.
    const Case cases[] = {
        {kVoiceLocalPlayer, 77, 3, 3},
        {kVoiceNetworkCopy, 77, 3, 9},            // the member's profile
        {kVoiceNetworkCopy, 55, 3, 7},            // no such member: the row
        {kVoiceNetworkCopy | 0x0200, 77, 3, 11},  // the stored player
        {kVoiceNetworkCopy | 0x0800, 77, 2, 9},
        {kVoiceNetworkCopy | 0x0400, 77, 9, 7},  // no such player
        {kVoiceNetworkCopy | 0x0400, 77, -1, 7},
        {kVoiceNetworkCopy | kVoiceCombatant, 77, 3, 7},  // the row
        {kVoiceNetworkCopy | kVoiceCombatant | 0x0200, 77, 3, 11},
        {kVoiceCombatant, 77, 3, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCharacterVoiceType(&row, c.flags, c.networkIndex, c.stored), c.voice) << std::hex << c.flags;
    // Leaves the shared play entered above, so that TearDown starts from the ordinary state.
    GetGameData()->LeaveSharedPlay();
}

}  // namespace
