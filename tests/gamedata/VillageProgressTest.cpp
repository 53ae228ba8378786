/*
 * Checks the village's calendar, day clock, stamps, flags and event timer, first on bare objects
 * and then through a whole save image. The plain tests drive one object to its limits and read
 * back what was stored, dropped or clamped. The fixture tests boot the game data over attached
 * tables and work on the progress that belongs to the village. One of them writes the image,
 * compares bytes at fixed offsets, patches a few, loads the result and writes it again, so reading
 * and writing must agree on the layout.
 */
#include "gamedata/progress/VillageProgress.h"

#include "VillageTestFixture.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/SaveImage.h"

#include <vector>

namespace {

// The offsets chain together. From the progress start, 4 head bytes and 128 two-byte stamps put
// the day time 260 bytes on, and the flags start at 288. Their 1024 bits take 128 bytes and the
// 1024 four-byte values take 4096, so the daily values follow 4224 bytes later. Sixteen of those
// fill the 64 bytes up to the quest header.
constexpr uint32_t kProgressImageOffset = 93860;
constexpr uint32_t kDayTimeImageOffset = 94120;
constexpr uint32_t kFlagsImageOffset = 94148;
constexpr uint32_t kDailyImageOffset = 98372;
constexpr uint32_t kQuestImageOffset = 98436;

TEST(VillageProgressTest, NewGameCalendar)
{
    CVillageProgress progress;
    progress.Clear();
    EXPECT_EQ(progress.GetDayCounter(), 1);
    EXPECT_EQ(progress.GetPhase(), 3);
    EXPECT_EQ(progress.GetStamp(0), 1);
    EXPECT_EQ(progress.DaysSince(0), 0);
    EXPECT_EQ(progress.DaysSince(1), -1);    // unmarked
    EXPECT_EQ(progress.DaysSince(128), -1);  // outside
    EXPECT_EQ(progress.DaysSince(-1), -1);

    // The counter runs 1, 2, 3. The first mark on stamp 7 stores day 2 and the second changes
    // nothing, so DaysSince(7) is 3 - 2 = 1.
    progress.AdvanceDay();
    progress.MarkDay(7);
    progress.AdvanceDay();
    progress.MarkDay(7);  // the first day counts
    progress.MarkDay(128);
    EXPECT_EQ(progress.GetStamp(7), 2);
    EXPECT_EQ(progress.DaysSince(7), 1);
    EXPECT_EQ(progress.DaysSince(0), 2);

    // Going on from day 3, 40000 steps would pass 32767. The counter has to stop there instead of
    // wrapping, since its field in the image is 16 bits wide.
    for (int32_t i = 0; i < 40000; ++i)
        progress.AdvanceDay();
    EXPECT_EQ(progress.GetDayCounter(), 32767);

    // Day time is held within 0 to 1800000: 1799999 + 5000 is cut to the upper end, and taking
    // 2000000 away ends at 0.
    progress.AddDayTime(1799999);
    EXPECT_FALSE(progress.IsDayTimeUp());
    progress.AddDayTime(5000);
    EXPECT_EQ(progress.GetDayTime(), 1800000);
    EXPECT_TRUE(progress.IsDayTimeUp());
    progress.AddDayTime(-2000000);
    EXPECT_EQ(progress.GetDayTime(), 0);
    progress.AddDayTime(INT32_MAX);
    EXPECT_EQ(progress.GetDayTime(), 1800000);

    progress.SetStoryCleared();
    EXPECT_TRUE(progress.IsInEndingDays());
    progress.SetEndingDaysOver();
    EXPECT_FALSE(progress.IsInEndingDays());

    progress.MarkQuestMilestone(411);
    EXPECT_EQ(progress.GetStamp(CVillageProgress::kStampQuest), 0);
    // The stamp takes the current day, which the long loop above left at 32767.
    progress.MarkQuestMilestone(456);
    EXPECT_EQ(progress.GetStamp(CVillageProgress::kStampQuest), 32767);
}

TEST(VillageProgressTest, FlagBitsBounds)
{
    CFlagBits flags;
    flags.Clear();
    flags.Set(1023, true);
    flags.Set(9, true);
    flags.Set(1024, true);
    EXPECT_TRUE(flags.Test(1023));
    EXPECT_TRUE(flags.Test(9));
    // Flags 8 and 9 share a byte, so this catches a write that touches the neighbouring bit.
    EXPECT_FALSE(flags.Test(8));
    EXPECT_FALSE(flags.Test(1024));
    flags.Set(9, false);
    EXPECT_FALSE(flags.Test(9));
    ASSERT_NE(flags.ValueAt(1023), nullptr);
    EXPECT_EQ(flags.ValueAt(1024), nullptr);
    flags.SetValue894(5);
    EXPECT_EQ(*flags.ValueAt(894), 5);
    flags.SetDailyValue(15, 7);
    // Index 16 is one past the last daily value: the write is dropped and the read gives 0.
    flags.SetDailyValue(16, 8);
    EXPECT_EQ(flags.GetDailyValue(15), 7);
    EXPECT_EQ(flags.GetDailyValue(16), 0);
    flags.ClearDailyValues();
    EXPECT_EQ(flags.GetDailyValue(15), 0);
    EXPECT_TRUE(flags.Test(1023));
}

TEST(VillageProgressTest, EventTimer)
{
    CEventTimer timer;
    EXPECT_EQ(timer.GetMode(), CEventTimer::kNoMode);

    timer.Start(1, CEventTimer::kMashCounter, 0.0f);
    timer.Tick(1.0f);
    EXPECT_EQ(timer.GetCounter(), 0);  // stays at 0
    for (int32_t i = 0; i < 3; ++i)
        timer.AddPress();
    timer.Tick(0.5f);  // one step, the excess dropped
    EXPECT_EQ(timer.GetCounter(), 2);
    // Had the excess of the 0.5 tick been kept, another 0.2 would already bring the next step.
    // From an empty remainder it takes 0.2 + 0.1.
    timer.Tick(0.2f);
    EXPECT_EQ(timer.GetCounter(), 2);
    timer.Tick(0.1f);
    EXPECT_EQ(timer.GetCounter(), 1);

    timer.Start(1, CEventTimer::kStopwatch, 0.25f);
    timer.Tick(0.5f);
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.75f);
    timer.StopByPlayer();
    EXPECT_EQ(timer.GetState(), CEventTimer::kStoppedByPlayer);
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.75f);
    // StopByPlayer leaves the elapsed time readable, but Stop clears both mode and time, so a
    // result has to be fetched before Stop.
    timer.Stop();
    EXPECT_EQ(timer.GetState(), CEventTimer::kStopped);
    EXPECT_EQ(timer.GetMode(), CEventTimer::kNoMode);
    EXPECT_EQ(timer.GetElapsed(), 0.0f);
    timer.StopByPlayer();  // only a running timer
    EXPECT_EQ(timer.GetState(), CEventTimer::kStopped);
}

TEST(VillageProgressTest, SystemReadKeepsTheLaterStamps)
{
    CVillageProgress progress;
    progress.Clear();
    progress.MarkDay(63);
    progress.MarkDay(64);
    progress.MarkDay(127);
    progress.SetMarkedTime(1234);
    progress.SetStoryCleared();

    // The system form has its own layout: day at 0, phase at 2, 64 stamps from 4, day time at 132,
    // flags at 160 and daily values 4224 bytes after those.
    std::vector<uint8_t> form(CVillageProgress::kSystemSize, 0);
    StoreLe16(form.data(), 9);
    form[2] = 0;
    form[3] = 0;  // story cleared is not read
    StoreLe16(form.data() + 4 + 2 * 63, 8);
    StoreLe16(form.data() + 4 + 2 * 64, 5);  // past the 64 stamps: a spare byte
    StoreLe32(form.data() + 132, 4321);
    form[160 + 1] = 0x01;  // flag 8
    StoreLe32(form.data() + 160 + 4224, 77);
    progress.ReadSystem(CVillageProgress::SystemSource(form.data(), form.size()));

    EXPECT_EQ(progress.GetDayCounter(), 9);
    EXPECT_EQ(progress.GetPhase(), 0);
    EXPECT_EQ(progress.GetStamp(0), 0);
    EXPECT_EQ(progress.GetStamp(63), 8);
    // Stamps from 64 on keep day 1 from the marks above, while stamp 0, which Clear had set to 1,
    // was overwritten by the form's zero.
    EXPECT_EQ(progress.GetStamp(64), 1);
    EXPECT_EQ(progress.GetStamp(127), 1);
    EXPECT_EQ(progress.GetDayTime(), 4321);
    EXPECT_EQ(progress.GetMarkedTime(), 1234);
    EXPECT_TRUE(progress.IsStoryCleared());
    EXPECT_TRUE(progress.GetFlags().Test(8));
    EXPECT_EQ(progress.GetFlags().GetDailyValue(0), 77);
}

class VillageProgressImageTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        // Boot is left to each test, because the new game only sees tables attached before it.
        m_params.AttachWorkplaces();
    }

    static std::vector<uint8_t> Image()
    {
        // The buffer is filled with 0xCD, so a zero found in the image was put there by the
        // writer.
        std::vector<uint8_t> image(SaveImageSize(), 0xCD);
        EXPECT_TRUE(SaveImageWrite(GetGameData(), image));
        return image;
    }
};

TEST_F(VillageProgressImageTest, FieldsLandAtTheirOffsetsAndReservedBytesComeBack)
{
    Boot();
    CVillageProgress* progress = GetGameData()->GetVillageProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress, &Village().GetProgress());
    progress->AdvanceDay();
    progress->SetPhase(0);
    progress->AddDayTime(654321);
    progress->GetFlags().Set(10, true);
    *progress->GetFlags().ValueAt(0) = -5;
    progress->GetFlags().SetDailyValue(0, 99);

    std::vector<uint8_t> image = Image();
    EXPECT_EQ(LoadLe16(&image[kProgressImageOffset]), 2);
    EXPECT_EQ(image[kProgressImageOffset + 2], 0);
    EXPECT_EQ(LoadLe16(&image[kProgressImageOffset + 4]), 1);  // stamp 0
    EXPECT_EQ(LoadLe32(&image[kDayTimeImageOffset]), 654321u);
    // Flag 10 is bit 2 of the second byte: 10 = 8 + 2, which gives 0x04.
    EXPECT_EQ(image[kFlagsImageOffset + 1], 0x04);
    EXPECT_EQ(static_cast<int32_t>(LoadLe32(&image[kFlagsImageOffset + 128])), -5);
    EXPECT_EQ(LoadLe32(&image[kDailyImageOffset]), 99u);

    // The reserved head bytes and the quest header pass through a load.
    for (uint32_t i = 269; i < 288; ++i)
        image[kProgressImageOffset + i] = static_cast<uint8_t>(i);
    image[kQuestImageOffset] = 0x5A;
    image[kQuestImageOffset + 63] = 0xA5;
    ASSERT_EQ(SaveImageRead(GetGameData(), image), kSaveImageApplied);
    EXPECT_EQ(GetGameData()->GetVillageProgress()->GetDayTime(), 654321);
    // Comparing with the patched image shows that the load kept those bytes and the write put them
    // back.
    EXPECT_EQ(Image(), image);
}

TEST_F(VillageProgressImageTest, ResidentMilestoneMarksOnlyTheCountReached)
{
    CParamWriter cats;
    for (uint32_t id = 1; id <= 60; ++id)
        cats.AddRow(id, CatRow({.id = id, .resident = id <= 29}).Bytes());
    m_params.Attach(kCharacterKey, cats);
    Boot();
    CVillageProgress& progress = Village().GetProgress();
    progress.MarkResidentMilestone();
    for (int32_t stamp = 4; stamp <= 7; ++stamp)
        EXPECT_EQ(progress.GetStamp(stamp), 0) << stamp;

    // The count jumps from 29 to 60 between two calls. Stamp 5 gets day 1, but stamp 4 is not
    // filled in on the way.
    for (int32_t id = 30; id <= 60; ++id)
        Roster().FindById(id)->SetState(kCatResident);
    progress.MarkResidentMilestone();
    EXPECT_EQ(progress.GetStamp(4), 0);
    EXPECT_EQ(progress.GetStamp(5), 1);
    EXPECT_EQ(progress.GetStamp(6), 0);
}

}  // namespace
