/*
 * Checks the village's small records in a booted game: growth, shop building, day state, event
 * level, look and race course. A test sets a level, stage or state as pending, and NextDay commits
 * it and moves the calendar on, after which the applied value and its day stamp can be read.
 * Further tests cover index ranges and the checks on saved forms, which run on hand-made byte
 * buffers. The facility shop record is tested alone, without the fixture.
 */
#include "gamedata/VillageTestFixture.h"
#include "gamedata/records/FacilityShopRecord.h"
#include "gamedata/records/RaceCourseRecord.h"
#include "gamedata/records/VillageLevelRecords.h"
#include "gamedata/records/VillageLookRecord.h"

#include "foundation/util/LittleEndian.h"

#include <vector>

namespace {

// The small records of a new game's village and the day's commit of their
// levels (CGameData::CommitPendingLevels).
class VillageSmallRecordsTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        Boot();
    }

    void NextDay()
    {
        // The commit comes before the day moves on, so a level is stamped with the day it was set:
        // the first commit gets 1 and the second 2. The other order would stamp 2 and 3.
        GetGameData()->CommitPendingLevels();
        Village().GetProgress().AdvanceDay();
    }
};

TEST_F(VillageSmallRecordsTest, ANewVillageStartsFromTheRecordsNewGameStates)
{
    CVillageData& village = Village();
    EXPECT_EQ(village.GetLookRecord().GetDisplayId(0), 5000);
    EXPECT_EQ(village.GetLookRecord().GetDisplayId(5), -1);
    EXPECT_EQ(village.GetRaceCourseRecord().IsCourseOpen(0), 1);
    EXPECT_EQ(village.GetDayStateRecord().GetPendingState(), -1);
    // The growth record's stamp of level 0 outlives the progress's clear.
    EXPECT_EQ(village.GetProgress().GetStamp(CGrowthLevelRecord::kFirstStamp), 1);
}

TEST_F(VillageSmallRecordsTest, TheCommitTakesEachRecordsPendingLevel)
{
    CVillageData& village = Village();
    village.GetGrowthRecord().SetLevel(3);
    NextDay();
    village.GetGrowthRecord().SetLevel(5);
    NextDay();
    EXPECT_EQ(village.GetGrowthRecord().GetCommittedLevel(), 5);
    // The stamps follow the level: level 3 is at 39 and level 5 at 41. The later level leaves the
    // earlier stamp alone.
    EXPECT_EQ(village.GetProgress().GetStamp(41), 2);
    EXPECT_EQ(village.GetProgress().GetStamp(39), 1);

    CShopBuildingRecord& building = village.GetShopBuildingRecord();
    building.SetLevel(1);
    NextDay();
    building.SetLevel(0);
    NextDay();
    // The committed level may fall again, while the highest level keeps the peak of 1.
    EXPECT_EQ(building.GetCommittedLevel(), 0);
    EXPECT_EQ(building.GetHighestLevel(), 1);

    CDayStateRecord& state = village.GetDayStateRecord();
    NextDay();  // nothing pending: nothing changes
    EXPECT_EQ(state.GetState(), 0);
    state.SetPendingState(1);
    NextDay();
    EXPECT_EQ(state.GetState(), 1);
    EXPECT_EQ(state.GetPendingState(), -1);

    village.GetEventLevelRecord().SetLevel(4);
    CVillageLookRecord& look = village.GetLookRecord();
    look.SetRequestedStage(2);
    village.GetRaceCourseRecord().RaiseRequestedStage(2);
    village.GetRaceCourseRecord().RaiseRequestedStage(1);  // not higher
    NextDay();
    EXPECT_EQ(village.GetEventLevelRecord().GetCommittedLevel(), 4);
    EXPECT_EQ(look.GetAppliedStage(), 2);
    EXPECT_EQ(look.GetDisplayId(0), 5002);
    EXPECT_EQ(village.GetRaceCourseRecord().GetAppliedStage(), 2);
    // The day has moved on since stage 2 was stamped, so a second stamp would show as a different
    // number.
    const int32_t stamped = village.GetProgress().GetStamp(34);
    look.Apply();  // stage 2 again: its stamp keeps the first day
    EXPECT_EQ(village.GetProgress().GetStamp(34), stamped);
    EXPECT_EQ(look.GetDisplayId(0), 5002);
}

TEST_F(VillageSmallRecordsTest, LookAndCourseIndexesStayInRange)
{
    CVillageLookRecord& look = Village().GetLookRecord();
    look.SetFestivalDisplays();
    EXPECT_EQ(look.GetDisplayId(1), 40000);
    EXPECT_EQ(look.GetDisplayId(5), 40001);
    look.ClearFestivalDisplays();
    EXPECT_EQ(look.GetDisplayId(3), -1);
    EXPECT_EQ(look.GetDisplayId(6), -1);

    CRaceCourseRecord& course = Village().GetRaceCourseRecord();
    // Index 5 is not a course: setting it has no effect, and asking for it gives 0 like any closed
    // course.
    course.SetCourse(5, 1);
    EXPECT_EQ(course.IsCourseOpen(5), 0);
    EXPECT_EQ(course.IsCourseOpen(7), 0);
    std::vector<uint8_t> form(CRaceCourseRecord::kSaveSize, 0);
    // Starting from a written form leaves the other bytes as the record has them. Courses 3 and 4
    // lie at bytes 7 and 8.
    course.WriteSave(CRaceCourseRecord::SaveDest(form.data(), form.size()));
    form[8] = 1;  // course 4 of a system form is not taken
    form[7] = 1;
    course.ReadSystem(CRaceCourseRecord::SaveSource(form.data(), form.size()));
    EXPECT_EQ(course.IsCourseOpen(3), 1);
    EXPECT_EQ(course.IsCourseOpen(4), 0);
}

TEST_F(VillageSmallRecordsTest, SavedChecksRefuseValuesOutsideTheRecordsRanges)
{
    std::vector<uint8_t> look(CVillageLookRecord::kSaveSize, 0);
    // The six display ids start at byte 4, and -1 marks an empty one.
    for (int32_t i = 0; i < 6; ++i)
        StoreLe32(look.data() + 4 + 4 * i, 0xFFFFFFFF);
    // Captured by reference, so each call checks the bytes as last edited.
    const auto lookValid = [&look] {
        return CVillageLookRecord::IsValidSaved(CVillageLookRecord::SaveSource(look.data(), look.size()));
    };
    EXPECT_TRUE(lookValid());
    // Byte 8 is display 1, and 40002 is one past the higher festival id, 40001.
    StoreLe32(look.data() + 8, 40002);
    EXPECT_FALSE(lookValid());
    // The refused id has to go first: while 40002 stays, the check fails whatever byte 1 holds.
    StoreLe32(look.data() + 8, 5003);
    look[1] = 4;
    EXPECT_FALSE(lookValid());

    std::vector<uint8_t> event(CEventLevelRecord::kSaveSize, 0);
    event[0] = 6;
    EXPECT_FALSE(CEventLevelRecord::IsValidSaved(CEventLevelRecord::SaveSource(event.data(), event.size())));
    std::vector<uint8_t> day(CDayStateRecord::kSaveSize, 0);
    // 0xFF reads as -1, meaning nothing is pending; 0xFE would be -2, which is no state.
    day[1] = 0xFF;
    EXPECT_TRUE(CDayStateRecord::IsValidSaved(CDayStateRecord::SaveSource(day.data(), day.size())));
    day[1] = 0xFE;
    EXPECT_FALSE(CDayStateRecord::IsValidSaved(CDayStateRecord::SaveSource(day.data(), day.size())));
}

// Days left count down only once the thing has reached the level it was
// bought for.
TEST(FacilityShopRecordTest, BoughtBitsAndCountdowns)
{
    CFacilityShopRecord record;
    // Bits run from 0 to 63, so setting 64 has no effect.
    record.SetBought(63, true);
    record.SetBought(64, true);
    EXPECT_TRUE(record.IsBought(63));
    EXPECT_FALSE(record.IsBought(64));
    EXPECT_FALSE(record.IsBought(-1));
    record.SetTargetLevel(2, 3);
    record.SetDaysLeft(2, 3);
    record.SetTargetLevel(4, 2);
    record.SetDaysLeft(4, 3);
    // Type 2 is at level 3, type 4 still at 1.
    const auto levels = [](int32_t type) { return type == 2 ? 3 : 1; };
    // Type 2 counts 3, 2, 1, 0, and the fourth tick leaves it at 0. Type 4 is below its target of
    // 2, so its 3 days stay.
    for (int32_t day = 0; day < 4; ++day)
        record.TickCountdowns(levels);
    EXPECT_EQ(record.GetDaysLeft(2), 0);
    EXPECT_EQ(record.GetDaysLeft(4), 3);
}

}  // namespace
