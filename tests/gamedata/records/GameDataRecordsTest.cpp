/*
 * Tests five small records: marks of special cats, evening parties, breakfasts, gallery unlocks
 * and read tutorial pages. Each test attaches the table its record is built from, boots the game
 * and then works on the record inside the game data. Several tests also change the table or load a
 * form written for another one, because some records are keyed by id and others by place.
 */
#include "gamedata/VillageTestFixture.h"
#include "gamedata/records/BreakfastRecord.h"
#include "gamedata/records/EveningPartyList.h"
#include "gamedata/records/GalleryUnlockRecord.h"
#include "gamedata/records/SpecialCatMarks.h"
#include "gamedata/records/TutorialReadList.h"

#include "foundation/util/LittleEndian.h"

#include <array>
#include <vector>

namespace {

// The small records of the game-data root that event scripts, the morning
// news, the gallery and the tutorial read and write.
class GameDataRecordsTest : public VillageTestFixture
{
protected:
    static constexpr int32_t kEveningPartyKey = 36;
    static constexpr int32_t kGalleryKey = 79;
    static constexpr int32_t kBreakfastKey = 78;

    // Character rows in roster order; special ones have byte 67 set.
    static void AddCats(CParamWriter& writer, std::initializer_list<std::pair<uint32_t, bool>> cats)
    {
        for (const auto& [id, special] : cats)
            writer.AddRow(id, CatRow({.id = id, .resident = true}).U8(67, special ? 1 : 0).Bytes());
    }

    void ReplaceCats(std::initializer_list<std::pair<uint32_t, bool>> cats)
    {
        // The old table has to be unloaded before another is attached under the same key. The
        // roster is then refilled, since the places of the special cats follow from it.
        GetParamManager()->UnloadTable(kCharacterKey);
        CParamWriter writer;
        AddCats(writer, cats);
        m_params.Attach(kCharacterKey, writer);
        Roster().FillForNewGame();
    }

    struct BreakfastRow
    {
        uint32_t id;
        int32_t event;
        int16_t priority;
        bool repeatable = false;
        bool keeps = false;
    };

    void AttachBreakfasts(std::initializer_list<BreakfastRow> rows)
    {
        CParamWriter writer;
        for (const BreakfastRow& row : rows) {
            writer.AddRow(row.id, CParamRowBuilder(8)
                                      .S32(0, row.event)
                                      .S16(4, row.priority)
                                      .U8(6, row.repeatable ? 1 : 0)
                                      .U8(7, row.keeps ? 1 : 0)
                                      .Bytes());
        }
        m_params.Attach(kBreakfastKey, writer);
    }
};

// The special cats 10, 12 and 13 have places 0, 1 and 2, and cat 11 is not counted. Marking cat 13
// therefore sets byte 2 of the form. The marks store places and not ids, so a changed roster can
// move a mark to another cat or leave it with none.
TEST_F(GameDataRecordsTest, ASpecialCatsMarkFollowsItsPlaceAmongTheSpecialCats)
{
    CParamWriter cats;
    AddCats(cats, {{10, true}, {11, false}, {12, true}, {13, true}});
    m_params.Attach(kCharacterKey, cats);
    CSpecialCatMarks& marks = Boot().GetSpecialCatMarks();

    EXPECT_TRUE(marks.MarkCat(13));
    EXPECT_FALSE(marks.MarkCat(11));  // an ordinary cat
    std::array<uint8_t, 8> form{};
    marks.Write(form);
    EXPECT_EQ(form, (std::array<uint8_t, 8>{0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(marks.IsCatMarked(13));
    EXPECT_FALSE(marks.IsCatMarked(11));

    // Cat 10 leaves: 13 moves to place 1, which is not marked.
    ReplaceCats({{11, false}, {12, true}, {13, true}});
    // The mark is still on place 2, which no cat has now. Marking cat 12 sets place 0 and so
    // leaves cat 13 at place 1 unmarked.
    EXPECT_FALSE(marks.IsCatMarked(13));
    EXPECT_TRUE(marks.MarkCat(12));
    EXPECT_FALSE(marks.IsCatMarked(13));
    ASSERT_TRUE(marks.MarkCat(13));

    // Only a guest marks the cats in state 3.
    marks.Clear();
    Roster().FindById(12)->SetState(3);
    Roster().FindById(13)->SetState(2);
    marks.MarkCatsInState3(false);
    EXPECT_FALSE(marks.IsCatMarked(12));
    marks.MarkCatsInState3(true);
    EXPECT_TRUE(marks.IsCatMarked(12));
    EXPECT_FALSE(marks.IsCatMarked(13));
}

TEST_F(GameDataRecordsTest, OnlyTheFirstEightSpecialCatsCanBeMarked)
{
    CParamWriter cats;
    // Nine cats get places 0 to 8: cat 27 has place 7, the last that can be marked, and cat 28 has
    // place 8.
    for (uint32_t id = 20; id < 29; ++id)
        AddCats(cats, {{id, true}});
    m_params.Attach(kCharacterKey, cats);
    CSpecialCatMarks& marks = Boot().GetSpecialCatMarks();
    EXPECT_TRUE(marks.MarkCat(27));
    EXPECT_FALSE(marks.MarkCat(28));
    EXPECT_FALSE(marks.IsCatMarked(28));
}

TEST_F(GameDataRecordsTest, EveningPartiesTakeTheFirstFourRowsAndCountTheirHolding)
{
    CParamWriter parties;
    // Just four of the six rows get an entry, 100 to 103. FindById gives an entry's index, and -1
    // for row 104.
    for (uint32_t id = 0; id < 6; ++id)
        parties.AddRow(100 + id, CParamRowBuilder(16).U8(8, id == 1 || id == 2 ? 1 : 0).Bytes());
    m_params.Attach(kEveningPartyKey, parties);
    CEveningPartyList& list = Boot().GetEveningPartyList();

    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.FindById(103), 3);
    EXPECT_EQ(list.FindById(104), -1);
    EXPECT_EQ(list.EntryAt(3), 3);
    EXPECT_EQ(list.EntryAt(4), -1);

    // Row 1 has the flag but was never held; row 0 was held but lacks it.
    list.SetTimesHeld(0, 4);
    EXPECT_FALSE(list.CheckPartyParam36());
    list.SetTimesHeld(2, 1);
    EXPECT_TRUE(list.CheckPartyParam36());
    EXPECT_EQ(list.GetTotalHeld(), 5);

    for (int32_t i = 0; i < 8; ++i)
        list.SetCastId(i, 2000 + i);
    // Selection 1 puts cast id 1000 in the first place. Here 1000 is not in the cast yet, so it
    // simply replaces 2000.
    list.SetSelection(1);
    EXPECT_EQ(list.GetCastId(0), 1000);
    EXPECT_EQ(list.GetCastId(1), 2001);
    list.SetCastId(0, 2000);
    list.SetCastId(5, 1000);
    // Now 1000 already stands in place 5, so the two places are swapped and no id appears twice or
    // is lost.
    list.SetSelection(1);
    EXPECT_EQ(list.GetCastId(0), 1000);
    EXPECT_EQ(list.GetCastId(5), 2000);
}

TEST_F(GameDataRecordsTest, BreakfastServingPicksTheBestAndFallsBackToRowZero)
{
    // The values are row id, event, priority, then the repeatable and the keeps-availability
    // flags. Serve returns the event number of the chosen row.
    AttachBreakfasts({{0, 250000001, 0, true}, {5, 250000002, 3}, {6, 250000003, 3}, {7, 250000004, 1, false, true}});
    CGameData& data = Boot();
    CBreakfastRecord& record = data.GetBreakfastRecord();
    ASSERT_EQ(record.GetCount(), 4);
    for (int32_t i = 1; i < 4; ++i)
        record.EntryAt(i)->SetAvailable(true);
    // Moves the day counter on, so that the serving day differs from that of a game just begun.
    for (int32_t day = 0; day < 5; ++day)
        Village().GetProgress().AdvanceDay();
    const int32_t today = Village().GetProgress().GetDayCounter();

    // Equal priority: the lower index; the others are used up unless they
    // keep their availability.
    EXPECT_EQ(record.Serve(), 250000002);
    EXPECT_EQ(record.FindById(5)->GetServingDay(), today);
    // Row 6 was not chosen but is marked as served too and loses its availability. Row 7 has the
    // flag that keeps it available.
    EXPECT_TRUE(record.FindById(6)->IsServed());
    EXPECT_FALSE(record.FindById(6)->IsAvailable());
    EXPECT_TRUE(record.FindById(7)->IsAvailable());

    // A served, non-repeatable breakfast is never chosen again, even made
    // available once more.
    record.FindById(5)->SetAvailable(true);
    // Row 5 has the higher priority but was served already, so row 7 is next. After that no row is
    // left to choose, and row 0 is served.
    EXPECT_EQ(record.Serve(), 250000004);
    EXPECT_EQ(record.Serve(), 250000001);
    EXPECT_EQ(record.Serve(), 250000001);  // the fallback repeats

    // The serving day survives a save and load on the same day (row 0 is the
    // first entry served today).
    ASSERT_TRUE(record.FindServedToday());
    std::vector<uint8_t> form(CBreakfastRecord::kSaveSize);
    record.WriteSave(std::span<uint8_t, CBreakfastRecord::kSaveSize>(form.data(), form.size()));
    // Wiping the record first makes sure that the day found afterwards comes from the saved bytes.
    record.ClearAll();
    EXPECT_FALSE(record.FindServedToday());
    record.ReadSave(std::span<const uint8_t, CBreakfastRecord::kSaveSize>(form.data(), form.size()));
    ASSERT_TRUE(record.FindServedToday());
    // Rows 5 and 7 were served today as well; the search returns the entry with the lowest index.
    EXPECT_EQ(record.FindServedToday()->GetRowId(), 0);
}

TEST_F(GameDataRecordsTest, BreakfastWithoutRowsServesNothingAndSystemRecordsNeedAnEntry)
{
    AttachBreakfasts({{0, 1, 0}, {3, 2, 0}});
    CBreakfastRecord& record = Boot().GetBreakfastRecord();
    EXPECT_EQ(record.Serve(), 1);  // row 0 is served even unavailable

    std::array<uint8_t, CBreakfastRecord::kSystemSize> system{};
    // Each system record takes 8 bytes and begins with a 16-bit row id; 0xFFFF marks an empty one.
    for (int32_t i = 0; i < CBreakfastRecord::kSystemCount; ++i)
        StoreLe16(system.data() + 8 * i, 0xFFFF);
    // Row id 9 in bytes 0 and 1, and serving day 4 in bytes 4 and 5. The record goes to the entry
    // at the same index and replaces its row id, even though the table has no row 9.
    const uint8_t entry1[6] = {9, 0, 1, 1, 4, 0};
    std::copy(std::begin(entry1), std::end(entry1), system.begin() + 8);
    const uint8_t entry2[6] = {8, 0, 1, 0, 0, 0};
    // The table has two rows, so the record at index 2 has no entry to go to and is dropped.
    std::copy(std::begin(entry2), std::end(entry2), system.begin() + 16);  // no entry 2
    record.ReadSystem(system);
    EXPECT_EQ(record.EntryAt(1)->GetRowId(), 9);
    EXPECT_EQ(record.EntryAt(1)->GetServingDay(), 4);
    EXPECT_EQ(record.EntryAt(0)->GetRowId(), 0);  // an empty system record is skipped
    EXPECT_FALSE(record.FindById(8));
}

TEST_F(GameDataRecordsTest, GalleryUnlocksMergeByIdIntoTheCurrentTable)
{
    CParamWriter gallery;
    // Entry 2 has id 700 instead of 1002, and entry 3 is unlocked from the start by byte 21.
    for (uint32_t i = 0; i < 130; ++i)
        gallery.AddRow(i == 2 ? 700 : 1000 + i, CParamRowBuilder(24).U8(21, i == 3 ? 1 : 0).Bytes());
    m_params.Attach(kGalleryKey, gallery);
    CGalleryUnlockRecord& record = Boot().GetGalleryUnlockRecord();
    EXPECT_EQ(record.GetId(127), 1127);
    EXPECT_FALSE(record.IsUnlocked(1128));  // past the 128 entries
    EXPECT_TRUE(record.IsUnlocked(1003));
    EXPECT_FALSE(record.IsUnlocked(0xFFFF));

    // A save of another table: id 700 at entry 5, entry 6 empty but set.
    std::array<uint8_t, CGalleryUnlockRecord::kSaveSize> saved{};
    // The form holds 128 ids of 16 bits in its first 256 bytes, and the unlock bits follow. 0xFFFF
    // marks an entry without an id.
    std::fill(saved.begin(), saved.begin() + 256, 0xFF);
    StoreLe16(saved.data() + 10, 700);
    StoreLe16(saved.data() + 14, 4002);
    // Sets the bits of entries 5, 6 and 7: id 700, the empty entry and id 4002.
    saved[256] = 0x60 | 0x80;
    record.ReadSave(saved);
    // Id 700 is entry 5 in the save but entry 2 in the current table, so the match goes by id.
    EXPECT_TRUE(record.IsUnlocked(700));
    EXPECT_TRUE(record.IsUnlocked(1003));  // a read never locks
    // Id 1006 is entry 6 of the current table; bit 6 of the save must not reach it by position.
    EXPECT_FALSE(record.IsUnlocked(1006));

    // The system form unlocks only 4002.
    CParamWriter preset;
    preset.AddRow(700, CParamRowBuilder(24).Bytes());
    preset.AddRow(4002, CParamRowBuilder(24).Bytes());
    GetParamManager()->UnloadTable(kGalleryKey);
    m_params.Attach(kGalleryKey, preset);
    record.ClearAll();
    // Both ids are now in the table and both have their bit set in the form, so the difference
    // comes from ReadSystem itself.
    record.ReadSystem(saved);
    EXPECT_FALSE(record.IsUnlocked(700));
    EXPECT_TRUE(record.IsUnlocked(4002));
}

TEST_F(GameDataRecordsTest, TutorialPagesFillPlacesInOrderUntilFull)
{
    CTutorialReadList& list = Boot().GetTutorialReadList();
    list.Add(7);
    list.Add(7);
    // The second 7 got a place of its own: Add does not look for duplicates.
    EXPECT_EQ(list.GetId(1), 7);
    // With two places taken, place i receives 100 + i, so place 255 ends up with 355. Once the
    // list is full, a further page is dropped without changing an earlier place.
    for (int32_t i = 2; i < CTutorialReadList::kCapacity; ++i)
        list.Add(100 + i);
    EXPECT_FALSE(list.Contains(0));
    list.Add(999);
    EXPECT_FALSE(list.Contains(999));
    EXPECT_EQ(list.GetId(255), 355);
}

}  // namespace
