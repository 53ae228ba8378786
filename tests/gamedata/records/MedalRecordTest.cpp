/*
 * Checks how records built from parameter tables answer to ids, keys, quests and measured village
 * state. The tests attach rows to m_params first and call Boot afterwards, because the entries and
 * counts they read come from those rows. The threshold tests give a medal the condition key equal
 * to its entry index, run a check and read back the keys whose medals are in state 1. Dinners and
 * celebrations share one test, where an id or quest number, not a position, must lead to the
 * entry.
 */
#include "gamedata/VillageTestFixture.h"
#include "gamedata/records/CelebrationRecord.h"
#include "gamedata/records/DinnerRecord.h"
#include "gamedata/records/MedalRecord.h"
#include "gamedata/records/VillageCardAlbum.h"

#include "foundation/util/LittleEndian.h"

#include <set>
#include <vector>

namespace {

// The tests fill this by position, so the field order matters: {0, 1, -3} is kind 0, condition key
// 1, priority -3.
struct MedalRow
{
    uint8_t kind = 0;
    uint8_t key = 0;
    int16_t priority = 0;
};

class MedalRecordTest : public VillageTestFixture
{
protected:
    // GMedal rows 0, 1, 2, ... in order.
    void AttachMedals(const std::vector<MedalRow>& rows)
    {
        // The row number is the vector index, so rows[i] turns up as medal entry i. Offsets 4, 5
        // and 12 hold kind, key and signed priority; if the table layout changes, PendingKeys must
        // change as well, since it reads the key back at 5.
        CParamWriter writer;
        for (uint32_t i = 0; i < rows.size(); ++i)
            writer.AddRow(
                i, CParamRowBuilder(16).U8(4, rows[i].kind).U8(5, rows[i].key).S16(12, rows[i].priority).Bytes());
        m_params.Attach(CMedalRecord::kTableKey, writer);
    }
    // One medal per key 0..59, entry i of key i.
    void AttachEveryKey()
    {
        std::vector<MedalRow> rows;
        for (uint8_t key = 0; key < 60; ++key)
            rows.push_back({0, key, 0});
        AttachMedals(rows);
    }
    // n resident cats of kind 0 (ids 100..); none imported, so both resident
    // counts are n.
    void AttachResidents(uint32_t n)
    {
        CParamWriter writer;
        for (uint32_t i = 0; i < n; ++i)
            writer.AddRow(100 + i, CatRow({100 + i, 0, true}).Bytes());
        m_params.Attach(kCharacterKey, writer);
    }
    CMedalRecord& Medals() { return GetGameData()->GetMedalRecord(); }
    // Takes the condition key from the table row, not from the entry, and keeps only medals in
    // state 1. The set shows a key once even if several medals share it, and row order plays no
    // part in a comparison.
    std::set<int32_t> PendingKeys()
    {
        std::set<int32_t> keys;
        for (int32_t i = 0; i < Medals().GetCount(); ++i)
            if (Medals().GetState(i) == 1)
                keys.insert(Medals().GetRow(i).U8(5));
        return keys;
    }
};

TEST_F(MedalRecordTest, TheClearGivesOneEntryPerRowUpTo256)
{
    // The table holds 256 entries, so 44 of these rows are left out and 255 is the last valid
    // index. Duplicate keys are accepted.
    AttachMedals(std::vector<MedalRow>(300, MedalRow{1, 0, 0}));
    Boot();
    EXPECT_EQ(Medals().GetCount(), 256);
    ASSERT_NE(Medals().EntryAt(255), nullptr);
    EXPECT_EQ(Medals().EntryAt(255)->id, 255);
    EXPECT_EQ(Medals().EntryAt(255)->kind, 1);
    EXPECT_EQ(Medals().EntryAt(256), nullptr);
    EXPECT_EQ(Medals().EntryAt(-1), nullptr);
}

TEST_F(MedalRecordTest, TheTopPendingMedalIsTheFirstOfTheHighestPriorityOfItsKind)
{
    // Entry 4 has the highest kind-0 priority, 8, but its key 5 is never set, so it must stay out
    // of the answer. Entries 1 and 2 tie at 5, and the lower index wins even though key 3 is set
    // before key 2.
    AttachMedals({{0, 1, -3}, {0, 2, 5}, {0, 3, 5}, {1, 4, 9}, {0, 5, 8}});
    Boot();
    CMedalRecord& medals = Medals();
    EXPECT_EQ(medals.FindTopPendingKind0(), nullptr);
    medals.SetByConditionKey(1);
    EXPECT_EQ(medals.FindTopPendingKind0(), medals.EntryAt(0));  // alone, at priority -3
    medals.SetByConditionKey(3);
    medals.SetByConditionKey(2);
    EXPECT_EQ(medals.FindTopPendingKind0(), medals.EntryAt(1));
    medals.SetByConditionKey(4);
    EXPECT_EQ(medals.FindTopPendingKind0(), medals.EntryAt(1));  // kind 1 is never a kind-0 medal
    EXPECT_EQ(medals.FindTopPendingKind1(), medals.EntryAt(3));
    // An awarded medal keeps its mark when its key is set again.
    medals.SetMarked(1, 1);
    medals.SetByConditionKey(2);
    EXPECT_EQ(medals.GetMarked(1), 1);
    // With entry 1 marked, entry 2 takes over at the same priority 5.
    EXPECT_EQ(medals.FindTopPendingKind0(), medals.EntryAt(2));
}

TEST_F(MedalRecordTest, DinnersMergeFromTheSystemFormByIdAndCelebrationsByQuest)
{
    CParamWriter dinners;
    dinners.AddRow(4, CParamRowBuilder(12).Bytes());
    dinners.AddRow(9, CParamRowBuilder(12).Bytes());
    m_params.Attach(CDinnerRecord::kTableKey, dinners);
    CParamWriter celebrations;
    celebrations.AddRow(3, CParamRowBuilder(16).S32(0, 412).Bytes());
    celebrations.AddRow(5, CParamRowBuilder(16).S32(0, 413).Bytes());
    m_params.Attach(CCelebrationRecord::kTableKey, celebrations);
    Boot();

    // A record in this form takes 8 bytes: the id in the first four, then one-byte values at 4 and
    // 5. Eight ids are first set to 0xFFFFFFFF, which matches neither row 4 nor row 9, and the
    // first two are then overwritten.
    std::vector<uint8_t> form(CDinnerRecord::kSystemSize, 0);
    for (uint32_t i = 0; i < 8; ++i)
        StoreLe32(form.data() + 8 * i, 0xFFFFFFFFu);
    StoreLe32(form.data(), 9);
    form[4] = 1;
    form[5] = 1;
    StoreLe32(form.data() + 8, 77);  // no such dinner: ignored
    form[12] = 1;
    CDinnerRecord& dinner = GetGameData()->GetDinnerRecord();
    dinner.ReadSystem(CDinnerRecord::SystemSource(form.data(), form.size()));
    // Id 9 is the second row, so its values land in entry 1 although it stands first in the form.
    // Id 4 is not in the form, and entry 0 stays at 0.
    EXPECT_EQ(dinner.GetState(1), 1);
    EXPECT_EQ(dinner.GetMarked(1), 1);
    EXPECT_EQ(dinner.GetState(0), 0);
    EXPECT_EQ(dinner.GetId(0), 4);

    CCelebrationRecord& celebration = GetGameData()->GetCelebrationRecord();
    celebration.SetPendingForQuest(413);
    EXPECT_EQ(celebration.GetState(0), 0);
    EXPECT_EQ(celebration.GetState(1), 1);  // its row is found by its id, 5
}

TEST_F(MedalRecordTest, ResidentMedalsSetEveryThresholdPassed)
{
    struct Case
    {
        uint32_t residents;
        std::set<int32_t> keys;
    };
    // At 125 residents keys 0 to 14 are due together with 31, but 32 is not yet; it appears in the
    // separate run with 127.
    std::set<int32_t> all = {31};
    for (int32_t key = 0; key < 15; ++key)
        all.insert(key);
    const Case cases[] = {
        {76, {}},
        {77, {31}},
        {82, {0, 31}},
        {125, all},
    };
    for (const Case& c : cases) {
        AttachEveryKey();
        AttachResidents(c.residents);
        Boot();
        CheckMedalResidents(Medals());
        EXPECT_EQ(PendingKeys(), c.keys) << c.residents;
        // Tables and game state belong to one fixture run. Without this rebuild the next case
        // would attach and boot on top of what the previous one left.
        TearDown();
        SetUp();
    }
    AttachEveryKey();
    AttachResidents(127);
    Boot();
    CheckMedalResidents(Medals());
    // Only membership is checked, so other keys that 127 residents bring do not matter.
    EXPECT_TRUE(PendingKeys().count(32));
}

// Experience gained with the medal check makes the experience medal fall due
// once the residents' total passes 99,999; without the check it does not.
TEST_F(MedalRecordTest, ExperienceGainedWithTheCheckMakesTheExperienceMedalPending)
{
    AttachEveryKey();
    AttachResidents(2);
    Boot();
    Roster().FindById(100)->SetExperience(99998);
    // The total is now at least 100,000, past the limit, yet nothing falls due because the second
    // argument is false. The single point added next with true is enough, since the check looks at
    // the residents' total and not at the amount gained.
    Roster().FindById(101)->AddExperience(2, false);
    EXPECT_EQ(PendingKeys(), std::set<int32_t>{});
    Roster().FindById(101)->AddExperience(1, true);
    EXPECT_EQ(PendingKeys(), std::set<int32_t>{38});
}

TEST_F(MedalRecordTest, EachMeasuredGoalIsReachedOnlyPastItsThreshold)
{
    AttachEveryKey();
    AttachResidents(2);
    Boot();
    CVillageData& village = Village();
    // Puts the medal states back to 0 before running one check, so the returned keys come from
    // that check alone. Village state is not put back: money, experience, use counts and levels
    // carry over from one block to the next.
    auto pendingAfter = [this](void (*check)(CMedalRecord&)) {
        for (int32_t i = 0; i < Medals().GetCount(); ++i)
            Medals().SetState(i, 0);
        check(Medals());
        return PendingKeys();
    };

    GetGameData()->GetItemStorage().SetMoney(499999);
    EXPECT_EQ(pendingAfter(CheckMedalMoney), std::set<int32_t>{});
    GetGameData()->GetItemStorage().SetMoney(500000);
    EXPECT_EQ(pendingAfter(CheckMedalMoney), std::set<int32_t>{46});

    Roster().FindById(100)->SetExperience(99998);
    Roster().FindById(101)->SetExperience(1);
    EXPECT_EQ(pendingAfter(CheckMedalExperience), std::set<int32_t>{});
    // 99,998 + 1 = 99,999 was one short; with 2 the sum is 100,000 and key 38 falls due.
    Roster().FindById(101)->SetExperience(2);
    EXPECT_EQ(pendingAfter(CheckMedalExperience), std::set<int32_t>{38});

    CFacilityKind& well = *village.GetFacility(9);
    for (int32_t i = 0; i < 199; ++i)
        well.CountUse();
    EXPECT_EQ(pendingAfter(CheckMedalFacilityUse), std::set<int32_t>{});
    well.CountUse();
    EXPECT_EQ(pendingAfter(CheckMedalFacilityUse), std::set<int32_t>{39});

    // Types 5 to 9 are needed for both medals. With four of them at level 6 neither is due;
    // raising type 8 as well brings 49 from one check and 48 from the other.
    for (int32_t type : {5, 9, 6, 7})
        village.GetFacility(type)->SetLevel(6);
    EXPECT_EQ(pendingAfter(CheckMedalFacilitiesMaxed), std::set<int32_t>{});
    EXPECT_EQ(pendingAfter(CheckMedalFacilitiesBuilt), std::set<int32_t>{});
    village.GetFacility(8)->SetLevel(6);
    EXPECT_EQ(pendingAfter(CheckMedalFacilitiesMaxed), std::set<int32_t>{49});
    EXPECT_EQ(pendingAfter(CheckMedalFacilitiesBuilt), std::set<int32_t>{48});

    // Without album cards no album medal.
    EXPECT_EQ(pendingAfter(CheckMedalAlbum), std::set<int32_t>{});

    village.GetCatGiftRecord().SetCounter(99);
    EXPECT_EQ(pendingAfter(CheckMedalGifts), std::set<int32_t>{});
    village.GetCatGiftRecord().SetCounter(100);
    EXPECT_EQ(pendingAfter(CheckMedalGifts), std::set<int32_t>{44});

    // Every course group, class and length won once; a second place or the
    // last win missing is not enough.
    CVillageCard& own = GetGameData()->GetVillageCardAlbum().GetOwnCard();
    // Five courses, three kinds and three lengths make 45 combinations, and the loop wins 44 of
    // them, place 0 being a win. The one left out, (4, 2, 3), first gets place 1, which must not
    // count, and then place 0.
    for (int32_t course = 0; course < 5; ++course)
        for (int32_t kind = 0; kind < 3; ++kind)
            for (int32_t length = 1; length <= 3; ++length)
                if (course != 4 || kind != 2 || length != 3)
                    own.AddRaceResult(course, kind, length, 0);
    own.AddRaceResult(4, 2, 3, 1);
    EXPECT_EQ(pendingAfter(CheckMedalRaceResults), std::set<int32_t>{});
    own.AddRaceResult(4, 2, 3, 0);
    EXPECT_EQ(pendingAfter(CheckMedalRaceResults), std::set<int32_t>{34});
}

// Every listed ItemParam row (list index at 118 not negative) but 7400..7403
// must be a placed decoration.
TEST_F(MedalRecordTest, TheDecorationMedalPassesOverTheFourExceptions)
{
    AttachEveryKey();
    CParamWriter items;
    // 7400 and 7401 are listed but never placed, so they would block the medal if they were not
    // passed over. 7600 is not listed, through its -1, which leaves 7500, 7501 and 7502 as the
    // ones needed.
    for (uint32_t id : {7400u, 7401u, 7500u, 7501u, 7502u})
        items.AddRow(id, CParamRowBuilder(140).U8(121, 27).U8(123, 9).S16(118, 0).Bytes());
    items.AddRow(7600, CParamRowBuilder(140).U8(121, 27).U8(123, 9).S16(118, -1).Bytes());
    m_params.Attach(kItemKey, items);
    Boot();
    CDecorationItemSet& set = Village().GetDecorationSet();
    set.Add(7500);
    set.Add(7501);
    CheckMedalDecorations(Medals());
    EXPECT_EQ(PendingKeys(), std::set<int32_t>{});
    set.Add(7502);
    CheckMedalDecorations(Medals());
    EXPECT_EQ(PendingKeys(), std::set<int32_t>{47});
}

}  // namespace
