/*
 * Checks how the village roster is built from Character rows, how its records change state, how
 * lists, ranks and the daily reset follow from them, and which saved and compact forms are taken.
 * The cases are plain functions in a table, and one parameterized test runs each on a freshly
 * booted nine-row village, so changes to the roster do not carry over. They reach it through the
 * global game data, so the boot in SetUp has to come first. The shared-play query answers from a
 * global flag that cases flip to simulate a session. A second fixture boots its own rows for the
 * tests about size limits.
 */
#include "gamedata/cats/CatRoster.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/ResidentEntryList.h"
#include "resource/ParamFileBank.h"

#include <vector>

namespace {

// Answer of the shared-play query. Cases may leave it true, because SetUp puts it back to false
// before the next boot.
bool g_sharedPlay = false;
bool SharedPlayQuery() { return g_sharedPlay; }

// Character rows of a small village: the player and two residents of
// workplace 3, an outsider there and one elsewhere, three kind-2 cats (two
// partnered with each other, one with a resident) and a kind-7 row.
class CatRosterTest : public VillageTestFixture
{
protected:
    // The tables and the query are in place before Boot, since the roster is filled from the
    // Character rows by the time Boot returns.
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        AttachCats({{.id = 0, .resident = true, .talkFile = 650},
                    {.id = 10, .resident = true, .workplace = 3, .talkFile = 900},
                    {.id = 11, .resident = true, .workplace = 3},
                    {.id = 12, .workplace = 3, .talkFile = 899},
                    {.id = 20, .kind = 2, .partner = 21},
                    {.id = 21, .kind = 2, .partner = 20},
                    {.id = 22, .kind = 2, .partner = 10},
                    {.id = 30, .kind = 7},
                    {.id = 40, .workplace = 5}});
        m_params.AttachWorkplaces();
        CParamWriter rules;
        // Village ranks: row i holds 10 * (i + 1) points. A total of 25 passes the 10 and the 20
        // and gives rank 2, while exactly 90 reaches the ninth row and rank 9.
        for (uint32_t i = 0; i < 9; ++i)
            rules.AddRow(i, CParamRowBuilder(8).S32(0, static_cast<int32_t>(10 * (i + 1))).Bytes());
        // Job levels: level n from 100 * n points.
        for (uint32_t i = 0; i < 9; ++i)
            rules.AddRow(20 + i, CParamRowBuilder(8).S32(0, static_cast<int32_t>(100 * (i + 1))).Bytes());
        m_params.Attach(kGameRuleKey, rules);
        SetNetPartyActiveQuery(&SharedPlayQuery);
        g_sharedPlay = false;
        Boot();
    }

    // Both hooks are set through static calls and would outlive the fixture. A failed ASSERT
    // leaves a case early, before it can unhook itself, so the arrival hook is cleared here as
    // well.
    void TearDown() override
    {
        CCatRoster::SetArrivalHook(nullptr);
        SetNetPartyActiveQuery(nullptr);
        VillageTestFixture::TearDown();
    }
};

// Free functions rather than fixture members, because the cases are plain functions without access
// to the fixture. CatOf dereferences the result unchecked, so use it just for ids that have a
// record: 30, the kind-7 row, has none.
CCatRoster& TheRoster() { return GetGameData()->GetVillage(0)->GetRoster(); }
CCatRecord& CatOf(int32_t id) { return *TheRoster().FindById(id); }

// One row of the case table. The name becomes part of the test name, so it must be unique and made
// of letters, digits and underscores.
struct RosterCase
{
    const char* name;
    void (*run)();
};

// GoogleTest finds this by argument lookup and prints the case name in its messages. Without it
// the struct would be shown as raw bytes.
void PrintTo(const RosterCase& c, std::ostream* os) { *os << c.name; }

class CatRosterCaseTest : public CatRosterTest, public ::testing::WithParamInterface<RosterCase>
{};

// A failed ASSERT in a case returns from the case function alone, which is enough to stop the test
// because nothing follows the call.
TEST_P(CatRosterCaseTest, Holds) { GetParam().run(); }

void NewGameFillsEveryRowButKind7InIdOrder()
{
    CCatRoster& roster = TheRoster();
    // Nine rows go in, and the kind-7 row gets no record.
    ASSERT_EQ(roster.GetUsedCount(), 8u);
    const int32_t ids[] = {0, 10, 11, 12, 20, 21, 22, 40};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(roster.GetByIndex(i)->GetId(), ids[i]);
    // Index 8 is past the used records but within the capacity, so it yields a cleared record with
    // id -1 and not a null pointer.
    EXPECT_EQ(roster.GetByIndex(8)->GetId(), -1);
    EXPECT_EQ(roster.FindById(30), nullptr);
    // Residents from the start join in roster order.
    EXPECT_EQ(CatOf(0).GetJoinOrder(), 0);
    EXPECT_EQ(CatOf(10).GetJoinOrder(), 1);
    EXPECT_EQ(CatOf(11).GetJoinOrder(), 2);
    // 12 works at the same workplace but starts as an outsider, so it has no join order yet.
    EXPECT_EQ(CatOf(12).GetJoinOrder(), -1);
    EXPECT_EQ(CatOf(10).GetState(), kCatResident);
    EXPECT_EQ(CatOf(10).GetWorkplace(), 3);
    EXPECT_TRUE(CatOf(10).IsUnmet());
    EXPECT_EQ(CatOf(10).GetTalkMemory().GetCatId(), 10);
    EXPECT_EQ(CatOf(10).GetTalkMemory().GetTopicByte(3), 3);
    // The player, 10 and 11. The player counts as a resident here, though not in the experience
    // sum.
    EXPECT_EQ(roster.CountResidents(false), 3);
}

void ClearedRecordHoldsItsNoneValues()
{
    const CCatRecord record;
    EXPECT_EQ(record.GetId(), -1);
    EXPECT_TRUE(record.IsUnmet());
    // Workplace and its order are cleared to 0, unlike the id, whose none value is -1.
    EXPECT_EQ(record.GetWorkplace(), 0);
    EXPECT_EQ(record.GetWorkplaceOrder(), 0);
    for (int32_t i = 0; i < CCatRecord::kEventTalkCount; ++i)
        EXPECT_EQ(record.GetEventTalkId(i), -1);
    for (int32_t i = 0; i < CCatRecord::kBehaviourByteCount; ++i)
        EXPECT_EQ(record.GetBehaviourByte(i), 255);
    EXPECT_EQ(record.GetTalkMemory().GetTopicByte(0), 255);
    EXPECT_EQ(record.GetTalkMemory().GetCatId(), -1);
    // The none values have to survive a save: a record without a cat, id -1 included, is accepted
    // by the check.
    uint8_t form[CCatRecord::kSaveSize];
    record.Write(form);
    EXPECT_TRUE(CCatRecord::IsValidSaved(form));
}

// Order and day are written the first time a cat becomes a resident and kept when it leaves and
// returns.
void JoinDataIsStampedOnce()
{
    CCatRecord& cat = CatOf(40);
    cat.SetState(kCatResident);
    // Residents 0, 10 and 11 hold orders 0 to 2. The new order is the resident count after the
    // change, 4, so 3 is skipped.
    EXPECT_EQ(cat.GetJoinOrder(), 4);  // the residents, itself included
    EXPECT_EQ(cat.GetJoinDay(), 1);    // a new game is day 1
    cat.SetState(kCatOutside);
    CatOf(12).SetState(kCatResident);
    cat.SetState(kCatResident);
    EXPECT_EQ(cat.GetJoinOrder(), 4);
    // 40 was outside when 12 joined, so the count was again 4 (0, 10, 11 and 12). Join orders are
    // therefore not unique, and code that sorts by them must expect ties.
    EXPECT_EQ(CatOf(12).GetJoinOrder(), 4);
}

void UnmetFollowsThePartnerAndStopsAtALoop()
{
    // 22 is a kind-2 cat partnered with 10, so marking it as met shows on 10 too.
    CatOf(22).SetUnmet(false);
    EXPECT_FALSE(CatOf(22).IsUnmet());
    EXPECT_FALSE(CatOf(10).IsUnmet());
    // 20 and 21 name each other as partner. Following the link without a stop would never end, and
    // both must still read as met.
    CatOf(20).SetUnmet(false);
    EXPECT_FALSE(CatOf(20).IsUnmet());
    EXPECT_FALSE(CatOf(21).IsUnmet());
    // 10 is the one counted, although 20, 21 and 22 read as met as well.
    EXPECT_EQ(TheRoster().CountMet(), 1);  // kind-2 cats are not counted
    // During shared play the cat still reads as met, even right after it was set unmet.
    g_sharedPlay = true;
    CatOf(21).SetUnmet(true);
    EXPECT_FALSE(CatOf(21).IsUnmet());
}

void FindAndIndexBounds()
{
    CCatRoster& roster = TheRoster();
    EXPECT_EQ(roster.FindById(10000), nullptr);
    // Unused records carry id -1, so a plain search would return the first of them. The lookup has
    // to refuse -1 itself.
    EXPECT_EQ(roster.FindById(-1), nullptr);
    EXPECT_EQ(roster.FindById(0), roster.GetByIndex(0));
    // The index is checked against the capacity of 300, not against the 8 records in use.
    EXPECT_NE(roster.GetByIndex(299), nullptr);
    EXPECT_EQ(roster.GetByIndex(300), nullptr);
    EXPECT_EQ(roster.GetByIndex(-1), nullptr);
    EXPECT_EQ(roster.IndexOf(roster.GetByIndex(299)), 299);
}

// The hook lambda captures nothing, so it reports into this global list. The list outlives a test
// and is cleared before use.
std::vector<int32_t> g_arrived;

void ArrivalsWaitOutASession()
{
    g_arrived.clear();
    CCatRoster::SetArrivalHook([](int32_t id) { g_arrived.push_back(id); });
    CCatRoster& roster = TheRoster();
    EXPECT_FALSE(roster.AddArrival(30));  // no record
    EXPECT_FALSE(roster.AddArrival(77));  // no row
    // Queueing alone already changes the state to arriving. The cat becomes a resident in a later
    // tick.
    ASSERT_TRUE(roster.AddArrival(40));
    EXPECT_EQ(CatOf(40).GetState(), kCatArriving);
    g_sharedPlay = true;
    // The entry has no days left, yet a tick during shared play neither moves the cat in nor calls
    // the hook. The entry must stay queued, or the arrival would be lost.
    roster.TickArrivals();
    EXPECT_EQ(CatOf(40).GetState(), kCatArriving);
    ASSERT_EQ(roster.GetArrivalCount(), 1u);
    EXPECT_EQ(roster.GetArrival(0).daysLeft, 0);
    EXPECT_TRUE(g_arrived.empty());
    g_sharedPlay = false;
    // The first tick after the session completes the arrival: the cat is a resident, the entry is
    // gone and the hook has run exactly once.
    roster.TickArrivals();
    EXPECT_EQ(CatOf(40).GetState(), kCatResident);
    EXPECT_EQ(roster.GetArrivalCount(), 0u);
    EXPECT_EQ(g_arrived, std::vector<int32_t>{40});
    CCatRoster::SetArrivalHook(nullptr);
    // The same cat is queued again and again, so duplicates are accepted and each takes a slot.
    // What refuses the last call is the full queue.
    for (uint32_t i = 0; i < CCatRoster::kArrivalCapacity; ++i)
        EXPECT_TRUE(roster.AddArrival(12));
    EXPECT_FALSE(roster.AddArrival(12));
}

void OrderedListsKeepRosterOrderOnTiesAndTheBestWhenFull()
{
    CCatRoster& roster = TheRoster();
    // Orders are 11 at 0, 12 at 1 and 10 at 2, deliberately different from the roster order 10,
    // 11, 12.
    CatOf(10).SetWorkplaceOrder(2);
    CatOf(11).SetWorkplaceOrder(0);
    CatOf(12).SetWorkplaceOrder(1);
    CCatRecord* list[3] = {};
    ASSERT_EQ(roster.ListGroupAscending(3, list, 3), 3u);
    EXPECT_EQ(list[0]->GetId(), 11);
    EXPECT_EQ(list[1]->GetId(), 12);
    EXPECT_EQ(list[2]->GetId(), 10);
    // With room for two, the two highest orders are kept: 10 at 2 and 12 at 1.
    ASSERT_EQ(roster.ListGroupDescending(3, list, 2), 2u);
    EXPECT_EQ(list[0]->GetId(), 10);
    EXPECT_EQ(list[1]->GetId(), 12);
    // 10 comes first in the roster but has the highest order. A full list must drop it when 12
    // turns up, so filling the array and stopping would give the wrong pair.
    ASSERT_EQ(roster.ListGroupAscending(3, list, 2), 2u);
    EXPECT_EQ(list[0]->GetId(), 11);
    EXPECT_EQ(list[1]->GetId(), 12);
    // 10 and 11 now tie at 1 and stay in roster order. The negative order of 12 keeps it out of
    // the group lists, which leaves 2.
    CatOf(10).SetWorkplaceOrder(1);
    CatOf(11).SetWorkplaceOrder(1);
    CatOf(12).SetWorkplaceOrder(-1);
    ASSERT_EQ(roster.ListGroupAscending(3, list, 3), 2u);
    EXPECT_EQ(list[0]->GetId(), 10);
    EXPECT_EQ(list[1]->GetId(), 11);
    ASSERT_EQ(roster.ListWorkplace(3, list, 3, true), 2u);
    EXPECT_EQ(roster.ListWorkplace(3, list, 3, false), 3u);
    // With the flag false 12 is listed too, and its order of -1 sorts ahead of the tied 1s.
    EXPECT_EQ(list[0]->GetId(), 12);
    // Ranks count from 0 in the order 12, 10, 11 seen above: rank 1 is 10, and rank 3 is past the
    // end.
    EXPECT_EQ(roster.GetRankedCatId(3, 1, false), 10);
    EXPECT_EQ(roster.GetRankedCatId(3, 3, false), -1);
    EXPECT_EQ(roster.GetRankedCatId(-1, 0, false), -1);
    // Workplace 15 is a special case. No row of this village works there, and still the answer is
    // the guide id from the village profile.
    EXPECT_EQ(roster.GetRankedCatId(15, 7, false), GetGameData()->GetCurrentVillage()->GetProfile().GetGuideId());
    // The index counts within the workplace, not the village: 10 has join order 1 behind the
    // player, but is number 0 here. 12 is no resident, so index 2 finds nothing.
    EXPECT_EQ(roster.GetResidentByJoinOrder(3, 0), 10);
    EXPECT_EQ(roster.GetResidentByJoinOrder(3, 1), 11);
    EXPECT_EQ(roster.GetResidentByJoinOrder(3, 2), -1);
    // A cast row marks 10 as taken, so the search goes on to 11. With the last flag true the cast
    // row does not matter and 10 is found again.
    CatOf(10).SetCastRowId(5);
    EXPECT_EQ(roster.FindFirstFreeInWorkplace(3, false, false), 11);
    EXPECT_EQ(roster.FindFirstFreeInWorkplace(3, false, true), 10);
    EXPECT_EQ(roster.FindFirstFreeInWorkplace(3, true, true), -1);
}

void RankFollowsTheResidentsExperience()
{
    CCatRoster& roster = TheRoster();
    EXPECT_EQ(roster.GetVillageRank(), 0);
    CatOf(10).SetExperience(20);
    CatOf(11).SetExperience(5);
    CatOf(0).SetExperience(1000);  // the player is not counted
    EXPECT_EQ(roster.SumResidentExperience(), 25);
    EXPECT_EQ(roster.GetVillageRank(), 2);
    // The sum is now 20 + 70 = 90, exactly the last threshold, so a threshold counts as reached
    // when it is met.
    CatOf(11).SetExperience(70);
    EXPECT_EQ(roster.GetVillageRank(), 9);
}

// Rows 10, 11, 12 and 40 count (kind 0, not the player); the kind-2 rows and
// the kind-7 row without a record do not.
void MaxLevelsAndSkilledResidents()
{
    CCatRoster& roster = TheRoster();
    EXPECT_FALSE(roster.AreAllCatsMaxLevel());
    for (const int32_t id : {10, 11, 12})
        CatOf(id).SetExperience(999);
    EXPECT_FALSE(roster.AreAllCatsMaxLevel());  // 40 is still at level 0
    CatOf(40).SetExperience(999);
    EXPECT_TRUE(roster.AreAllCatsMaxLevel());
    // One point below 999 is enough to fail, and being an outsider does not exempt 12.
    CatOf(12).SetExperience(998);
    EXPECT_FALSE(roster.AreAllCatsMaxLevel());

    // It takes a resident with a job at level 2, which starts at 200 points. 10 stops one point
    // short, and 11 later meets it exactly.
    EXPECT_FALSE(roster.HasSkilledResident());
    CatOf(12).SetJobPoints(14, 250);  // level 2, but an outsider
    CatOf(10).SetJobPoints(3, 199);   // level 1
    EXPECT_FALSE(roster.HasSkilledResident());
    CatOf(11).SetJobPoints(14, 200);
    EXPECT_TRUE(roster.HasSkilledResident());
}

void ApplicantsAreTheFirstFiveInState1()
{
    CCatRoster& roster = TheRoster();
    CatOf(12).SetState(kCatApplicant);
    CatOf(40).SetState(kCatApplicant);
    // Fills the list that GetApplicantId reads, so it has to be called after the states have
    // changed.
    roster.ListApplicants();
    EXPECT_EQ(roster.GetApplicantId(0), 12);
    EXPECT_EQ(roster.GetApplicantId(1), 40);
    EXPECT_EQ(roster.GetApplicantId(2), -1);
    EXPECT_EQ(roster.GetApplicantId(5), -1);
}

void DayChangeResetsTheDailyFields()
{
    // Each field gets a value other than its reset value first, so that the checks after BeginDay
    // prove a reset.
    CCatRecord& cat = CatOf(12);
    cat.SetState(kCatJoining);
    cat.SetCastRowId(9);
    cat.SetLocation(110, 110052, false);
    cat.SetEventTalk(2, 70000001);
    cat.SetCarriedCharacter(10);
    cat.GetTalkMemory().SetTopicByte(1, 7);
    cat.SetGiftReady();
    TheRoster().BeginDay();
    // The day change also finishes a join that was under way.
    EXPECT_EQ(cat.GetState(), kCatResident);
    EXPECT_EQ(cat.GetCastRowId(), -1);
    EXPECT_EQ(cat.GetMapId(), -1);
    EXPECT_EQ(cat.GetSpot(), -1);
    EXPECT_EQ(cat.GetLastSpot(), -1);
    EXPECT_EQ(cat.GetCurrentTalkId(), -1);
    EXPECT_EQ(cat.GetCarriedCharacter(), -1);
    EXPECT_EQ(cat.GetTalkMemory().GetTopicByte(1), 0);
    EXPECT_FALSE(cat.IsGiftReady());
    // The behaviour bytes are not cleared to 255 as in an empty record. The two checked hold their
    // index plus one.
    EXPECT_EQ(cat.GetBehaviourByte(0), 1);
    EXPECT_EQ(cat.GetBehaviourByte(3), 4);
}

void EventTalksRingAroundTheCursor()
{
    CCatRecord& cat = CatOf(10);
    cat.SetEventTalk(3, 90000003);
    // The first talk set moves the cursor to its slot. The second, in slot 1, leaves it there, so
    // the current talk remains the one in slot 3.
    EXPECT_EQ(cat.GetTalkCursor(), 3);
    cat.SetEventTalk(1, 90000001);
    EXPECT_EQ(cat.GetCurrentTalkId(), 90000003);
    // The search starts behind slot 3 and wraps round to the start to find slot 1.
    EXPECT_EQ(cat.FindNextTalkSlot(), 1);
    cat.SetEventTalk(7, 1);
    cat.ClearEventTalks();
    EXPECT_EQ(cat.FindNextTalkSlot(), -1);
}

// The cursor walks the event talks round; without them the talk step walks
// the cast row's talk ids while the next one is set.
void TalkCursorAndStepsWalkTheRingAndTheCastRow()
{
    CCatRecord& cat = CatOf(10);
    cat.SetEventTalk(1, 7);
    cat.SetEventTalk(3, 9);
    // The cursor back on the empty entry 0, as a save may hold it.
    uint8_t saved[CCatRecord::kSaveSize];
    cat.Write(saved);
    saved[CCatRecord::kTalkCursorOffset] = 0;
    cat.Read(saved);
    // Slot 0 is empty, so the talk of the next filled slot, 7 in slot 1, is answered. Reading it
    // does not move the cursor.
    EXPECT_EQ(cat.GetCurrentTalkId(), 7);
    EXPECT_EQ(cat.GetTalkCursor(), 0);
    // Empty slots are skipped: 0 goes to 1, then to 3, and then past the end back to 1.
    for (int32_t cursor : {1, 3, 1}) {
        cat.AdvanceTalkCursor();
        EXPECT_EQ(cat.GetTalkCursor(), cursor);
    }

    ASSERT_TRUE(CParamFileBank::Create());
    CParamWriter cast;
    // Step n has its talk id at offset 4 * n: 11 for step 1, 22 for step 2, none for step 3 and 44
    // for step 4. The 44 behind the gap shows that stepping stops at the first unset id and does
    // not look beyond it.
    cast.AddRow(4, CParamRowBuilder(120).S32(4, 11).S32(8, 22).S32(12, -1).S32(16, 44).S32(20, -1).S32(24, -1).Bytes());
    const std::vector<uint8_t> image = cast.Build();
    ASSERT_TRUE(GetParamFileBank()->AttachTable(GetHeap(kHeapGameResource), 0, image.data(), uint32_t(image.size())));
    EXPECT_EQ(cat.PeekNextTalkStep(), 0) << "no cast row";
    cat.SetCastFileSlot(0);
    cat.SetCastRowId(4);
    EXPECT_EQ(cat.AdvanceTalkStep(), 1);
    EXPECT_EQ(cat.GetCastTalkId(1), 11);
    EXPECT_EQ(cat.AdvanceTalkStep(), 2);
    EXPECT_EQ(cat.GetCastTalkId(2), 22);
    EXPECT_EQ(cat.AdvanceTalkStep(), 2) << "step 3's id is -1";
    cat.SetTalkStep(5);
    EXPECT_EQ(cat.AdvanceTalkStep(), 5) << "a step of 5 never moves on";
    EXPECT_EQ(cat.GetCastTalkId(7), -1);
    // The table has just row 4. A row id without a row acts like no cast row at all.
    cat.SetCastRowId(5);
    EXPECT_EQ(cat.PeekNextTalkStep(), 0) << "a missing row";
    EXPECT_EQ(cat.GetCastTalkId(1), -1);
    CParamFileBank::Destroy();
}

void AskingTalkingAndPresence()
{
    CCatRecord& resident = CatOf(11);
    EXPECT_TRUE(resident.CanBeAsked());
    EXPECT_TRUE(resident.IsPresent());
    resident.SetPresence(false);
    EXPECT_FALSE(resident.IsPresent());
    EXPECT_FALSE(CatOf(12).CanBeAsked());
    resident.SetAskLock(true);
    EXPECT_FALSE(resident.CanBeAsked());
    resident.SetTalkOff(true);
    EXPECT_FALSE(resident.IsTalkable());
    // Shared play overrides the talk-off mark, but the player remains impossible to talk to.
    g_sharedPlay = true;
    EXPECT_TRUE(resident.IsTalkable());
    EXPECT_FALSE(CatOf(0).IsTalkable());
    // 10 is a resident without an ask lock, so it is the session that blocks asking. 11 would
    // prove nothing here because it is locked.
    EXPECT_FALSE(CatOf(10).CanBeAsked());
}

void TalkMemoryFormsAndFiles()
{
    // Numbers outside the accepted range read as 0: 650 is too low and 900 too high, while 700 and
    // 899 pass.
    EXPECT_EQ(CatOf(0).GetTalkMemory().GetTalkFileNumber(), 0);   // 650
    EXPECT_EQ(CatOf(10).GetTalkMemory().GetTalkFileNumber(), 0);  // 900
    EXPECT_EQ(CatOf(11).GetTalkMemory().GetTalkFileNumber(), 700);
    EXPECT_EQ(CatOf(12).GetTalkMemory().GetTalkFileNumber(), 899);
    CCatTalkMemory memory;
    // 77 has no Character row. That gives -1, distinct from the 0 for a number out of range.
    memory.InitForCat(77);
    EXPECT_EQ(memory.GetTalkFileNumber(), -1);
    const uint8_t compact[16] = {9, 8, 7, 6, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 4, 0, 0, 0};
    memory.SetValue(1, 3);
    memory.ReadCompact(compact);
    // The form has all 32 flag bits set, but bits 3 to 6 and the upper half do not come through.
    EXPECT_EQ(memory.GetFlags(), 0xFF87u);
    EXPECT_EQ(memory.GetTopicByte(2), 7);
    // The form holds 6 here and 4 for value 3, and neither is taken. Value 1, set to 3 before, is
    // reset, while the cat id is kept.
    EXPECT_EQ(memory.GetTopicByte(3), 0);
    EXPECT_EQ(memory.GetValue(1), 0);
    EXPECT_EQ(memory.GetValue(2), 5);
    EXPECT_EQ(memory.GetValue(3), 0);
    EXPECT_EQ(memory.GetCatId(), 77);
    // As a signed byte 200 is -56, so it counts as negative and is cleared to 0.
    memory.SetTopicByte(0, 200);
    memory.ClearNegativeMark();
    EXPECT_EQ(memory.GetTopicByte(0), 0);
}

void ResidentEntryListHolds300()
{
    CResidentEntryList list;
    for (int16_t i = 0; i < 300; ++i)
        list.Push(CResidentEntry{.catId = i, .mapId = 4242});
    // The list is full, so this push is dropped and the count stays at 300.
    list.Push(CResidentEntry{.catId = 999});
    EXPECT_EQ(list.Count(), 300u);
    EXPECT_FALSE(list.Contains(999));
    EXPECT_TRUE(list.Contains(299));
    // 4242 is the map id of the entries, and the search compares cat ids.
    EXPECT_FALSE(list.Contains(4242));
}

void CompactReadTakesItsFieldsOnly()
{
    CCatRoster& roster = TheRoster();
    // These two values have no place in the compact read and must be unchanged after it.
    CatOf(10).SetJobPoints(0, 33);
    CatOf(10).SetWorkplaceOrder(6);
    std::vector<uint8_t> form(CCatRoster::kCompactSize, 0);
    // Writes the value low byte first, so the form is the same whatever the byte order of the
    // host.
    auto put32 = [&](uint32_t offset, int32_t v) {
        for (uint32_t i = 0; i < 4; ++i)
            form[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    put32(0, 10);          // record 0: cat 10
    put32(4, 999999);      // spot
    put32(40, 321);        // experience
    form[47] = 9;          // workplace: not taken
    // Records are 144 bytes long. The last 16, from 128 on, are the compact talk memory, with its
    // flags at byte 4.
    form[128 + 4] = 0xFF;  // talk flags
    put32(144, 30);        // record 1: kind 7, skipped
    put32(2 * 144, -1);    // record 2: no cat
    // Negative entries are skipped, not the end of the list.
    for (uint32_t i = 0; i < CCatRoster::kArrivalCapacity; ++i)
        put32(CCatRoster::kCompactArrivalsOffset + 4 * i, -1);
    // An arrival packs the days left into the upper 16 bits and the cat id into the lower: cat 11
    // in 2 days. It sits in slot 1, behind a -1 in slot 0.
    put32(CCatRoster::kCompactArrivalsOffset + 4, (2 << 16) | 11);
    roster.ReadCompact(CCatRoster::CompactSource(form.data(), form.size()));
    EXPECT_EQ(CatOf(10).GetSpot(), 999999);
    EXPECT_EQ(CatOf(10).GetExperience(), 321);
    EXPECT_EQ(CatOf(10).GetWorkplace(), 3);
    EXPECT_EQ(CatOf(10).GetWorkplaceOrder(), 6);
    EXPECT_EQ(CatOf(10).GetJobPoints(0), 33);
    // 0xFF loses bits 3 to 6 and becomes 0x87.
    EXPECT_EQ(CatOf(10).GetTalkMemory().GetFlags(), 0x87u);
    ASSERT_EQ(roster.GetArrivalCount(), 1u);
    EXPECT_EQ(roster.GetArrival(0).catId, 11);
    EXPECT_EQ(roster.GetArrival(0).daysLeft, 2);
}

void SavedChecksRefuseOutOfRangeFields()
{
    std::vector<uint8_t> form(CCatRecord::kSaveSize);
    CatOf(10).Write(form.data());
    // The untouched form has to pass, otherwise the refusals below would prove nothing. Each one
    // then damages a fresh copy in one field.
    ASSERT_TRUE(CCatRecord::IsValidSaved(form.data()));
    std::vector<uint8_t> bad = form;
    bad[CCatRecord::kStateOffset] = 5;
    EXPECT_FALSE(CCatRecord::IsValidSaved(bad.data()));
    bad = form;
    // Job points take two bytes, low byte first: 0x2710 is 10,000.
    bad[CCatRecord::kJobPointsOffset] = 0x10;  // 10,000 in job 0 of a kind-0 cat
    bad[CCatRecord::kJobPointsOffset + 1] = 0x27;
    EXPECT_FALSE(CCatRecord::IsValidSaved(bad.data()));
    bad = form;
    bad[CCatRecord::kJobPointsOffset + 2 * 12] = 0x10;  // job 12 has no checked slot
    bad[CCatRecord::kJobPointsOffset + 2 * 12 + 1] = 0x27;
    EXPECT_TRUE(CCatRecord::IsValidSaved(bad.data()));
    bad = form;
    // Just the low byte is replaced. An id of 10 has zeros above it, so the id becomes 37.
    bad[CCatRecord::kIdOffset] = 30 + 7;  // no Character row 37
    EXPECT_FALSE(CCatRecord::IsValidSaved(bad.data()));
}

// A case function runs only if it is listed here. The lambda at the end turns its name into the
// test name.
INSTANTIATE_TEST_SUITE_P(
    Rules, CatRosterCaseTest,
    ::testing::Values(RosterCase{"NewGameFillsEveryRowButKind7InIdOrder", NewGameFillsEveryRowButKind7InIdOrder},
                      RosterCase{"ClearedRecordHoldsItsNoneValues", ClearedRecordHoldsItsNoneValues},
                      RosterCase{"JoinDataIsStampedOnce", JoinDataIsStampedOnce},
                      RosterCase{"UnmetFollowsThePartnerAndStopsAtALoop", UnmetFollowsThePartnerAndStopsAtALoop},
                      RosterCase{"FindAndIndexBounds", FindAndIndexBounds},
                      RosterCase{"ArrivalsWaitOutASession", ArrivalsWaitOutASession},
                      RosterCase{"OrderedListsKeepRosterOrderOnTiesAndTheBestWhenFull",
                                 OrderedListsKeepRosterOrderOnTiesAndTheBestWhenFull},
                      RosterCase{"RankFollowsTheResidentsExperience", RankFollowsTheResidentsExperience},
                      RosterCase{"MaxLevelsAndSkilledResidents", MaxLevelsAndSkilledResidents},
                      RosterCase{"ApplicantsAreTheFirstFiveInState1", ApplicantsAreTheFirstFiveInState1},
                      RosterCase{"DayChangeResetsTheDailyFields", DayChangeResetsTheDailyFields},
                      RosterCase{"EventTalksRingAroundTheCursor", EventTalksRingAroundTheCursor},
                      RosterCase{"TalkCursorAndStepsWalkTheRingAndTheCastRow",
                                 TalkCursorAndStepsWalkTheRingAndTheCastRow},
                      RosterCase{"AskingTalkingAndPresence", AskingTalkingAndPresence},
                      RosterCase{"TalkMemoryFormsAndFiles", TalkMemoryFormsAndFiles},
                      RosterCase{"ResidentEntryListHolds300", ResidentEntryListHolds300},
                      RosterCase{"CompactReadTakesItsFieldsOnly", CompactReadTakesItsFieldsOnly},
                      RosterCase{"SavedChecksRefuseOutOfRangeFields", SavedChecksRefuseOutOfRangeFields}),
    [](const ::testing::TestParamInfo<RosterCase>& info) { return std::string(info.param.name); });

// Does not boot in SetUp: each test attaches its own Character rows first and then calls Boot
// itself.
class CatRosterSizeTest : public VillageTestFixture
{};

TEST_F(CatRosterSizeTest, ThreeHundredTwentyRowsGiveThreeHundredRecords)
{
    CParamWriter cats;
    for (uint32_t id = 0; id < 320; ++id)
        cats.AddRow(id, CatRow({.id = id, .kind = static_cast<uint8_t>(id == 5 ? 7 : 0)}).Bytes());
    m_params.Attach(kCharacterKey, cats);
    Boot();
    ASSERT_EQ(Roster().GetUsedCount(), 300u);
    // The kind-7 row 5 takes no slot, so later cats move up by one. Ids 0 to 300 without 5 make
    // 300 records, and the rows from 301 on are dropped.
    EXPECT_EQ(Roster().GetByIndex(5)->GetId(), 6);
    EXPECT_EQ(Roster().GetByIndex(299)->GetId(), 300);
    EXPECT_EQ(Roster().FindById(301), nullptr);
}

TEST_F(CatRosterSizeTest, JoinOrderQueriesSeeOnlyTheFirstTenCandidates)
{
    CParamWriter cats;
    for (uint32_t id = 1; id <= 12; ++id)
        cats.AddRow(id, CatRow({.id = id, .resident = true, .workplace = 3}).Bytes());
    m_params.Attach(kCharacterKey, cats);
    Boot();
    // Join orders 0..11 in roster order; the last two are never listed.
    EXPECT_EQ(Roster().GetResidentByJoinOrder(3, 9), 10);
    // Cat 11 does have join order 10, but it is beyond the ten candidates.
    EXPECT_EQ(Roster().GetResidentByJoinOrder(3, 10), -1);
    // Cats 11 and 12 keep the order they booted with. The answer still comes from the first ten,
    // which tie at 5, so roster order decides for cat 1.
    for (uint32_t id = 1; id <= 10; ++id)
        Roster().FindById(static_cast<int32_t>(id))->SetWorkplaceOrder(5);
    EXPECT_EQ(Roster().FindFirstFreeInWorkplace(3, false, true), 1);
}

}  // namespace
