/*
 * Tests the quest progress of a village: which quests its lists hold, how groups open and refill,
 * the daily limits of village quests, the completion tests and the two byte forms. Tests that need
 * quests attach the tables first and call Boot after, because the lists are filled from the tables
 * when the village is set up. Done days are measured against the village's day counter, which
 * SetDay moves. The save form is laid out by slot, while the records of the system form are
 * matched by id.
 */
#include "gamedata/progress/QuestProgress.h"

#include "VillageTestFixture.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/progress/VillageProgress.h"

#include <vector>

namespace {

constexpr int32_t kQuestKey = 31;
constexpr int32_t kVillageQuestKey = 55;

// The defaults describe a plain quest that can be opened in sequence, so a test names just the
// fields it depends on. Order 0 would leave the quest out of the sequence.
struct QuestRow
{
    uint32_t id;
    uint8_t group = 0;
    uint8_t order = 1;
    int8_t kind = 0;
};

class QuestProgressTest : public VillageTestFixture
{
protected:
    // Boot is left to the tests, as tables attached after it would not reach the lists.
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
    }

    void AttachQuests(std::initializer_list<QuestRow> rows)
    {
        CParamWriter writer;
        for (const QuestRow& row : rows)
            writer.AddRow(row.id, CParamRowBuilder(48).U8(37, row.group).U8(38, row.order).S8(39, row.kind).Bytes());
        m_params.Attach(kQuestKey, writer);
    }

    // Village quests: id -> kind byte.
    void AttachVillageQuests(std::initializer_list<std::pair<uint32_t, uint8_t>> rows)
    {
        CParamWriter writer;
        for (const auto& [id, kind] : rows)
            writer.AddRow(id, CParamRowBuilder(64).U8(6, kind).Bytes());
        m_params.Attach(kVillageQuestKey, writer);
    }

    CQuestProgress& Quests() { return Village().GetProgress().GetQuestProgress(); }

    // Advances one day at a time and cannot go back: a day at or before the current one changes
    // nothing.
    void SetDay(int32_t day)
    {
        CVillageProgress& progress = Village().GetProgress();
        while (progress.GetDayCounter() < day)
            progress.AdvanceDay();
    }

    // Ids of the open quest entries, in list order.
    std::vector<int32_t> OpenQuests()
    {
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < Quests().QuestCount(); ++i) {
            if (Quests().QuestAt(static_cast<int32_t>(i))->IsOpen())
                ids.push_back(Quests().QuestAt(static_cast<int32_t>(i))->GetId());
        }
        return ids;
    }

    // The id must be one of the attached rows, as the found entry is used directly. Marking a
    // quest done does not open it.
    void Done(int32_t id) { Quests().FindQuest(id)->SetDone(true); }
    void Open(int32_t id) { Quests().FindQuest(id)->SetOpen(true); }
};

TEST_F(QuestProgressTest, EntryDoneDays)
{
    CQuestProgressEntry entry;
    entry.ClearWithId(7);
    entry.SetDone(true);  // no root: the day stays 0
    EXPECT_TRUE(entry.IsDone());
    EXPECT_EQ(entry.GetDoneDay(), 0);
    EXPECT_FALSE(entry.DoneAtLeastDaysAgo(0));
    EXPECT_FALSE(entry.IsDoneToday());

    Boot();
    SetDay(3);
    entry.SetDone(true);
    SetDay(5);
    entry.SetDone(true);  // the later day is kept
    EXPECT_EQ(entry.GetDoneDay(), 5);
    EXPECT_TRUE(entry.IsDoneToday());
    EXPECT_TRUE(entry.DoneAtLeastDaysAgo(0));
    // Done on day 5 and asked on day 5, zero days have passed; on day 8 it is three, so 3 holds
    // and 4 does not.
    EXPECT_FALSE(entry.DoneAtLeastDaysAgo(1));
    SetDay(8);
    EXPECT_TRUE(entry.DoneAtLeastDaysAgo(3));
    EXPECT_FALSE(entry.DoneAtLeastDaysAgo(4));

    // A done day after today counts as long ago.
    std::vector<uint8_t> form(32, 0);
    // In the 32-byte entry the id is at 0, the done flag at 10 and the done day at 12. Here the
    // done day is 20 while today is 8.
    StoreLe32(form.data(), 7);
    form[10] = 1;
    StoreLe16(form.data() + 12, 20);
    entry.ReadSave(CQuestProgressEntry::SaveSource(form.data(), 32));
    EXPECT_TRUE(entry.DoneAtLeastDaysAgo(1000));

    entry.SetDone(false);
    EXPECT_EQ(entry.GetDoneDay(), 0);
    EXPECT_FALSE(entry.IsDoneToday());
    EXPECT_FALSE(entry.DoneAtLeastDaysAgo(0));
}

TEST_F(QuestProgressTest, SystemRecordKeepsTheTailBytes)
{
    CQuestProgressEntry entry;
    std::vector<uint8_t> saved(32);
    for (uint32_t i = 0; i < 32; ++i)
        saved[i] = static_cast<uint8_t>(0x80 + i);
    entry.ReadSave(CQuestProgressEntry::SaveSource(saved.data(), 32));

    std::vector<uint8_t> record(32, 0x11);
    entry.ApplySystem(CQuestProgressEntry::SaveSource(record.data(), 32));
    std::vector<uint8_t> out(32);
    entry.WriteSave(CQuestProgressEntry::SaveDest(out.data(), 32));
    // The system record supplies the first 14 bytes, up to the done day at 12 and 13. From byte 14
    // on the saved ones remain, so out[13] is 0x11 and out[14] is 0x8E.
    for (uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ(out[i], i < 14 ? 0x11 : saved[i]) << i;
}

TEST_F(QuestProgressTest, ClearTakesTheTablesInOrder)
{
    CParamWriter many;
    // The ids run from 10 to 2000 in steps of ten, so the 192nd row is 1920 and 1930 is the first
    // one dropped.
    for (uint32_t id = 1; id <= 200; ++id)
        many.AddRow(id * 10, CParamRowBuilder(48).Bytes());
    m_params.Attach(kQuestKey, many);
    AttachVillageQuests({{2050, 0}, {2051, 1}});
    Boot();

    CQuestProgress& quests = Quests();
    EXPECT_EQ(quests.QuestCount(), 192u);
    EXPECT_EQ(quests.VillageQuestCount(), 2u);
    EXPECT_EQ(quests.QuestAt(0)->GetId(), 10);
    EXPECT_EQ(quests.QuestAt(191)->GetId(), 1920);
    EXPECT_EQ(quests.QuestAt(192), nullptr);
    EXPECT_EQ(quests.QuestAt(-1), nullptr);
    EXPECT_EQ(quests.FindQuest(1930), nullptr);  // beyond the capacity
    EXPECT_EQ(quests.VillageQuestAt(1)->GetId(), 2051);
    EXPECT_EQ(quests.VillageQuestAt(2), nullptr);
    EXPECT_EQ(quests.FindVillageQuest(2052), nullptr);

    // The header keeps the uncapped row counts.
    std::vector<uint8_t> form(CQuestProgress::kSaveSize, 0);
    quests.WriteSave(CQuestProgress::SaveDest(form.data(), form.size()));
    EXPECT_EQ(LoadLe16(form.data() + 22), 200);
    EXPECT_EQ(LoadLe16(form.data() + 20), 2);
    EXPECT_EQ(static_cast<int32_t>(LoadLe32(form.data())), -1);

    quests.FindQuest(10)->SetDone(true);
    quests.TagQuest(10);
    EXPECT_EQ(quests.CountDoneQuests(), 1);
    // A fresh parameter database has no tables. Clear then keeps the entries and their done state
    // but still drops the tags.
    m_params.Destroy();
    m_params.Create();
    quests.Clear();  // without Quest.param the lists stay
    EXPECT_EQ(quests.QuestCount(), 192u);
    EXPECT_EQ(quests.CountDoneQuests(), 1);
    EXPECT_FALSE(quests.IsQuestTagged(10));
}

TEST_F(QuestProgressTest, Tags)
{
    Boot();
    CQuestProgress& quests = Quests();
    // The repeated 2 takes no second place, so the five places hold 1, 2, 3, 4 and 5, and index 4
    // is 5. No quest table is attached: a tag does not need an entry.
    for (int32_t id : {1, 2, 3, 2, 4, 5, 6})
        quests.TagQuest(id);
    for (int32_t id : {1, 2, 3, 4, 5})
        EXPECT_TRUE(quests.IsQuestTagged(id)) << id;
    EXPECT_FALSE(quests.IsQuestTagged(6));  // the sixth distinct id is dropped
    EXPECT_EQ(quests.GetTaggedQuest(4), 5);
    EXPECT_EQ(quests.GetTaggedQuest(5), -1);
}

TEST_F(QuestProgressTest, OpenNextInGroup)
{
    AttachQuests({{.id = 100, .group = 1, .order = 3},
                  {.id = 101, .group = 1, .order = 2},
                  {.id = 102, .group = 1, .order = 2},  // ties with 101: 101 is first
                  {.id = 103, .group = 1, .order = 1, .kind = 4},
                  {.id = 104, .group = 1, .order = 0},  // not sequenced
                  {.id = 105, .group = 2, .order = 1},
                  {.id = 106, .group = 1, .order = 1, .kind = 1},
                  {.id = 412, .group = 3, .order = 5}});
    Boot();
    CQuestProgress& quests = Quests();
    // A call opens at most one quest, the lowest order among those that qualify. Quest 106 has
    // order 1 but is of kind 1 and gets passed over, so the choice falls on order 2.
    quests.OpenNextInGroup(1);
    EXPECT_EQ(OpenQuests(), (std::vector<int32_t>{101}));  // kind 4 waits for quest 412
    quests.OpenNextInGroup(1);
    EXPECT_EQ(OpenQuests(), (std::vector<int32_t>{101, 102}));
    Done(101);
    Done(102);
    Done(412);
    quests.OpenNextInGroup(1);
    EXPECT_EQ(OpenQuests(), (std::vector<int32_t>{101, 102, 103}));
    // An open kind-4 quest of the group blocks the group.
    quests.OpenNextInGroup(1);
    EXPECT_EQ(OpenQuests(), (std::vector<int32_t>{101, 102, 103}));
    // 101 and 102 are still flagged open, but a done quest does not count as open here, which
    // leaves 103.
    EXPECT_EQ(quests.CountOpenInGroup(1), 1);
    EXPECT_EQ(quests.CountDoneInGroup(1), 2);
    EXPECT_EQ(quests.CountDoneInGroup(3), 1);
}

TEST_F(QuestProgressTest, RefillTopsTheGroupUp)
{
    AttachQuests({{.id = 200, .group = 1, .order = 1, .kind = 3},
                  {.id = 201, .group = 1, .order = 2},
                  {.id = 202, .group = 1, .order = 3},
                  {.id = 203, .group = 1, .order = 4},
                  {.id = 300, .group = 2, .order = 1},
                  {.id = 301, .group = 2, .order = 2}});
    Boot();
    CQuestProgress& quests = Quests();
    Open(201);
    // One open quest, target 3: two attempts, each opening the next order.
    quests.RefillGroup(3, 1);
    EXPECT_EQ(OpenQuests(), (std::vector<int32_t>{200, 201}));  // 200 is kind 3: it blocks the second
    // With 200 done, 201 is the one open quest again, so the two missing ones, 202 and 203, are
    // opened.
    Done(200);
    quests.RefillGroup(3, 1);
    EXPECT_EQ(OpenQuests(), (std::vector<int32_t>{200, 201, 202, 203}));

    quests.RefillGroup(4, 2);  // group 2's kind-4 target is 1
    EXPECT_EQ(quests.CountOpenInGroup(2), 1);
    quests.RefillGroup(1, 2);  // kind 1: nothing
    quests.RefillGroup(5, 2);
    quests.RefillGroup(3, 7);  // no target
    EXPECT_EQ(quests.CountOpenInGroup(2), 1);
    // The target depends on kind and group together: kind 4 kept group 2 at one open quest, and
    // kind 0 brings in a second.
    quests.RefillGroup(0, 2);
    EXPECT_EQ(quests.CountOpenInGroup(2), 2);
}

TEST_F(QuestProgressTest, VillageQuestDailyLimits)
{
    CParamWriter rows;
    for (uint32_t i = 0; i < 102; ++i)
        rows.AddRow(1000 + i, CParamRowBuilder(8).U8(6, 1).Bytes());
    for (uint32_t i = 0; i < 102; ++i)
        rows.AddRow(2000 + i, CParamRowBuilder(8).U8(6, 0).Bytes());
    rows.AddRow(3000, CParamRowBuilder(8).U8(6, 4).Bytes());
    m_params.Attach(kVillageQuestKey, rows);
    // One quest row is enough to let the lists be rebuilt. Without a quest table they would be
    // left as they are, and no village quest would be found.
    AttachQuests({{.id = 1}});
    Boot();
    CQuestProgress& quests = Quests();
    for (int32_t i = 0; i < 100; ++i)
        ASSERT_TRUE(quests.OpenVillageQuest(1000 + i)) << i;
    EXPECT_FALSE(quests.OpenVillageQuest(1100));  // the 101st of kind 1
    EXPECT_FALSE(quests.FindVillageQuest(1100)->IsOpen());
    for (int32_t i = 0; i < 102; ++i)
        ASSERT_TRUE(quests.OpenVillageQuest(2000 + i)) << i;  // kind 0 has no limit
    EXPECT_EQ(quests.GetOpenedToday(0), 102);
    EXPECT_FALSE(quests.OpenVillageQuest(3000));  // kind above 3
    EXPECT_FALSE(quests.OpenVillageQuest(4000));  // no row

    // Resets today's counts, so 1100, refused above as the 101st, now opens as the first of the
    // new count.
    quests.ClearDailyCounts();
    EXPECT_TRUE(quests.OpenVillageQuest(1100));
    EXPECT_EQ(quests.GetOpenedToday(1), 1);

    for (int32_t kind = 0; kind < 4; ++kind)
        EXPECT_TRUE(quests.IsVillageQuestKindAtLimit(kind)) << kind;
    EXPECT_FALSE(quests.IsVillageQuestKindAtLimit(4));
    EXPECT_FALSE(quests.IsVillageQuestKindAtLimit(-1));
}

TEST_F(QuestProgressTest, CompletionTests)
{
    Boot();
    EXPECT_FALSE(Quests().AreMainQuestsDone());  // no Quest.param
    EXPECT_FALSE(Quests().AreGroup1QuestsDone());
    // The lists were set up without a quest table, so the game data is made anew to pick up the
    // one attached next.
    GetGameData()->Shutdown();
    DestroyGameData();

    AttachQuests({{.id = 10, .group = 0},
                  {.id = 11, .group = 1},
                  {.id = 12, .group = 3, .kind = 2},   // excluded
                  {.id = 13, .group = 3, .order = 0},  // not sequenced
                  {.id = 20, .group = 2},
                  {.id = 103, .group = 1}});  // one of the fourteen
    Boot();
    CQuestProgress& quests = Quests();
    EXPECT_FALSE(quests.AreMainQuestsDone());
    EXPECT_FALSE(quests.AreGroup1QuestsDone());
    EXPECT_FALSE(quests.AreGroup2QuestsDone());
    Done(10);
    Done(11);
    EXPECT_TRUE(quests.AreGroup1QuestsDone());  // 103 is not open
    EXPECT_FALSE(quests.AreMainQuestsDone());   // 103 is a main quest too
    Open(103);
    EXPECT_FALSE(quests.AreGroup1QuestsDone());
    Done(103);
    EXPECT_TRUE(quests.AreGroup1QuestsDone());
    EXPECT_TRUE(quests.AreMainQuestsDone());
    // Quest 20 was still undone when the main quests passed as done, so group 2 is not part of
    // them.
    Done(20);
    EXPECT_TRUE(quests.AreGroup2QuestsDone());
}

TEST_F(QuestProgressTest, SaveSlotsBeyondTheCountsStayAsPrepared)
{
    AttachQuests({{.id = 1}, {.id = 2}});
    AttachVillageQuests({{2050, 0}});
    Boot();
    CQuestProgress& quests = Quests();
    quests.TagQuest(2);
    SetDay(4);
    Done(2);
    quests.FindVillageQuest(2050)->SetKeptOpen(true);

    // The form is filled with 0xCD beforehand so that bytes WriteSave does not touch can be
    // recognised.
    std::vector<uint8_t> form(CQuestProgress::kSaveSize, 0xCD);
    quests.WriteSave(CQuestProgress::SaveDest(form.data(), form.size()));
    // Slots are 32 bytes long, so slot 1 starts at 32 and slot 2 at 64.
    const uint32_t quest1 = CQuestProgress::kQuestsOffset + 32;
    EXPECT_EQ(LoadLe32(form.data() + quest1), 2u);
    EXPECT_EQ(form[quest1 + 10], 1);
    EXPECT_EQ(LoadLe16(form.data() + quest1 + 12), 4);
    EXPECT_EQ(form[CQuestProgress::kQuestsOffset + 64], 0xCD);  // slot 2 untouched
    EXPECT_EQ(LoadLe32(form.data() + CQuestProgress::kVillageQuestsOffset), 2050u);
    EXPECT_EQ(form[CQuestProgress::kVillageQuestsOffset + 9], 1);
    EXPECT_EQ(form[CQuestProgress::kVillageQuestsOffset + 32], 0xCD);

    // Only the slots below the counts are read back.
    StoreLe32(form.data() + CQuestProgress::kQuestsOffset + 64, 99);
    form[quest1 + 20] = 0x77;
    CQuestProgress copy;
    // Clear fills the copy's lists from the attached tables before ReadSave brings in the saved
    // state.
    copy.Clear();
    copy.ReadSave(CQuestProgress::SaveSource(form.data(), form.size()));
    EXPECT_EQ(copy.QuestCount(), 2u);
    EXPECT_EQ(copy.FindQuest(99), nullptr);
    EXPECT_TRUE(copy.FindQuest(2)->IsDone());
    EXPECT_TRUE(copy.IsQuestTagged(2));
    EXPECT_EQ(copy.QuestAt(1)->SavedBytes()[20], 0x77);
    EXPECT_TRUE(copy.FindVillageQuest(2050)->IsKeptOpen());
}

TEST_F(QuestProgressTest, SystemFormAppliesRecordsById)
{
    AttachQuests({{.id = 1}, {.id = 9100}, {.id = 9500}, {.id = 9291}});
    AttachVillageQuests({{2050, 0}, {2051, 0}});
    Boot();
    CQuestProgress& quests = Quests();
    // The record for 9291 leaves this flag's byte at 0, so a cleared flag proves that the record
    // overwrote it.
    quests.FindQuest(9291)->SetKeptOpen(true);

    std::vector<uint8_t> form(CQuestProgress::kSystemSize, 0);
    StoreLe32(form.data(), 9291);
    StoreLe32(form.data() + 16, 7);
    auto record = [&form](uint32_t index, int32_t id) {
        // Records start at byte 64 and are 32 bytes long, so record 77 begins at 64 + 2464 = 2528.
        uint8_t* r = form.data() + 64 + 32 * index;
        StoreLe32(r, static_cast<uint32_t>(id));
        r[10] = 1;
        StoreLe16(r + 12, 9);
        r[20] = 0x55;  // not taken
    };
    record(0, 9100);  // skipped ids
    record(1, 9500);
    record(2, 9291);
    record(3, 4444);   // no entry
    record(76, 1);     // the last quest record
    record(77, 2051);  // the first village-quest record
    // Records 0 to 76 are matched against quests and those from 77 on against village quests, by
    // id in both cases: 2050 is the first village quest row, yet it comes in record 258.
    record(77 + 181, 2050);
    quests.ReadSystem(CQuestProgress::SystemSource(form.data(), form.size()));

    EXPECT_EQ(quests.GetTaggedQuest(0), 9291);
    EXPECT_EQ(quests.GetTaggedQuest(4), 7);
    EXPECT_FALSE(quests.FindQuest(9100)->IsDone());
    EXPECT_FALSE(quests.FindQuest(9500)->IsDone());
    EXPECT_TRUE(quests.FindQuest(9291)->IsDone());
    EXPECT_FALSE(quests.FindQuest(9291)->IsKeptOpen());  // the flag bytes are taken
    EXPECT_EQ(quests.FindQuest(9291)->GetDoneDay(), 9);
    EXPECT_EQ(quests.FindQuest(9291)->SavedBytes()[20], 0);
    EXPECT_TRUE(quests.FindQuest(1)->IsDone());
    EXPECT_TRUE(quests.FindVillageQuest(2051)->IsDone());
    EXPECT_TRUE(quests.FindVillageQuest(2050)->IsDone());
}

}  // namespace
