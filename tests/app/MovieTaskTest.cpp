/*
 * Drives CMovieTask through its steps with a fake decoder in place of a real one. The task opens
 * the numbered file on its first update, advances and draws it frame by frame, and covers the
 * screen when the movie ends or is skipped. It then needs two more frames before it counts as
 * done. The fake counts calls and keeps the arguments of Open, so the tests can tell exactly which
 * frame decoded, drew or closed.
 */
#include "app/MovieTask.h"

#include "app/task/TaskList.h"
#include "foundation/util/PadManager.h"
#include "fs/FsTestSupport.h"
#include "fs/IoDevice.h"
#include "graphics/FadeSet.h"
#include "movie/MovieDecoder.h"
#include "movie/MoviePlayer.h"
#include "platform/pad/Pad.h"
#include "sound/GameSound.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A decoder whose movies last a set number of frames.
class FakeDecoder : public CMovieDecoder
{
public:
    bool Open(const char* path, int32_t bufferSetting, int32_t playSetting, uint8_t option) override
    {
        lastPath = path;
        settings = {bufferSetting, playSetting, option};
        framesLeft = frames;
        // A false return stands for a file that cannot be decoded; the path and settings are
        // recorded even then.
        return decodable;
    }
    void Start(int32_t) override { playing = true; }
    bool Advance() override
    {
        ++advances;
        // The count drops before the test, so the last frame itself reports the end: with frames =
        // 3 the calls return true, true, false.
        return --framesLeft > 0;
    }
    void Draw() override { ++draws; }
    void Close() override
    {
        playing = false;
        ++closes;
    }

    bool decodable = true;
    // Long enough that a movie never ends by itself in the tests that leave this value alone.
    int frames = 100;
    int framesLeft = 0;
    int advances = 0, draws = 0, closes = 0;
    bool playing = false;
    std::string lastPath;
    struct
    {
        int32_t buffer = 0, play = 0;
        uint8_t option = 0;
    } settings;
};

// The heaps and the file manager with the "movie:" folder of the disc, the
// fade layers and a pad; the movie task runs in a task list of its own.
class MovieTaskTest : public fstest::FileSystemTest
{
protected:
    void SetUp() override
    {
        fstest::FileSystemTest::SetUp();
        // The device maps "movie:" onto the disc folder, which is why the paths that reach the
        // decoder begin with "disc0:".
        ASSERT_TRUE(
            GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "movie:", "disc0:/PSP_GAME/USRDIR/movie"), 0));
        ASSERT_NE(CreateFadeSet(), nullptr);
        plat::PadReset();
        SetMovieDecoder(&decoder);
        // The two slots get different levels so that the volume test can tell which of them was
        // read and which was restored.
        CGameSound::SetVolumeSlot(0, 90);
        CGameSound::SetVolumeSlot(1, 40);
    }

    void TearDown() override
    {
        // The decoder is a member of this fixture, so the global pointer to it is cleared before
        // the fixture goes away.
        SetMovieDecoder(nullptr);
        DestroyFadeSet();
        plat::PadReset();
        CGameSound::SetVolumeSlot(0, 127);
        CGameSound::SetVolumeSlot(1, 127);
        fstest::FileSystemTest::TearDown();
    }

    // One frame as the game runs it: the pad is sampled, then the tasks update.
    void Frame(uint32_t pressed = 0)
    {
        // The press goes in before the pad is sampled and is released right after, so it is down
        // for this one sample only.
        if (pressed != 0)
            plat::PadInjectPress(pressed);
        GetPadManager().Update();
        if (pressed != 0)
            plat::PadInjectRelease(pressed);
        tasks.Update(1.0f / 30.0f);
        tasks.Draw();
    }

    static uint32_t StartButton()
    {
        uint32_t mask = 0;
        EXPECT_TRUE(plat::PadParseButton("start", &mask));
        return mask;
    }

    FakeDecoder decoder;
    CTaskList tasks;
};

TEST_F(MovieTaskTest, TheNumberPicksTheFileOfTheMovieFolder)
{
    struct Case
    {
        int32_t number;
        const char* path;
    };
    // The number is padded to at least two digits and never cut: 7 gives MOV07, 123 gives MOV123.
    for (Case c :
         {Case{7, "disc0:/PSP_GAME/USRDIR/movie/MOV07.pmf"}, Case{12, "disc0:/PSP_GAME/USRDIR/movie/MOV12.pmf"},
          Case{0, "disc0:/PSP_GAME/USRDIR/movie/MOV00.pmf"}, Case{123, "disc0:/PSP_GAME/USRDIR/movie/MOV123.pmf"}}) {
        CMovieTask task(c.number, 3);
        // One update is enough to open the file and start it; no task list is needed for that.
        task.Update(0.0f);
        EXPECT_EQ(decoder.lastPath, c.path);
        EXPECT_EQ(decoder.settings.buffer, 5);
        EXPECT_EQ(decoder.settings.play, 1);
        EXPECT_EQ(decoder.settings.option, 3);
        EXPECT_EQ(task.Step(), CMovieTask::kStepPlay);
        EXPECT_TRUE(decoder.playing);
    }
    // Each task deleted mid-movie closed its player.
    EXPECT_EQ(decoder.closes, 4);
}

TEST_F(MovieTaskTest, PlaysToItsEndDrawingEachFrameAndLeavesTheScreenCovered)
{
    // The opening frame draws but does not advance. The next two frames leave 2 and then 1 frame
    // to go, and the fourth brings the count to 0 and ends the movie.
    decoder.frames = 3;
    CMovieTask task(12, 0);
    ASSERT_TRUE(tasks.Add(&task));
    Frame();  // open
    Frame();
    Frame();
    EXPECT_NE(task.GetPlayer(), nullptr);
    EXPECT_FALSE(IsFadeCovered(0));
    EXPECT_EQ(decoder.draws, 3);
    Frame();  // the third frame ends it
    EXPECT_EQ(task.GetPlayer(), nullptr);
    EXPECT_EQ(task.Step(), CMovieTask::kStepAdvance);
    EXPECT_TRUE(IsFadeCovered(0));
    EXPECT_EQ(decoder.closes, 1);
    Frame();
    Frame();
    EXPECT_TRUE(task.IsDone());
    // The list is a fixture member and outlives the local task, so it must have let go of it by
    // now.
    EXPECT_FALSE(tasks.Contains(&task));
}

TEST_F(MovieTaskTest, StartEndsTheMovieEarlyAndTheTaskFinishesTwoFramesLater)
{
    CMovieTask task(12, 0);
    ASSERT_TRUE(tasks.Add(&task));
    Frame();
    Frame();
    // The second frame made the only advance; the button is looked at before the third frame would
    // make another.
    Frame(StartButton());
    EXPECT_EQ(task.GetPlayer(), nullptr);
    EXPECT_FALSE(decoder.playing);
    EXPECT_EQ(decoder.advances, 1) << "the skip is taken without decoding another frame";
    EXPECT_TRUE(IsFadeCovered(0));
    EXPECT_FALSE(task.IsDone());
    Frame();
    EXPECT_FALSE(task.IsDone());
    Frame();
    EXPECT_TRUE(task.IsDone());
}

TEST_F(MovieTaskTest, AMovieThatCannotBeOpenedEndsAtOnceWithoutCoveringTheScreen)
{
    // The host's case: no decoder at all; and a file the decoder cannot read.
    for (bool withDecoder : {false, true}) {
        SetMovieDecoder(withDecoder ? &decoder : nullptr);
        // This matters only on the second pass, since on the first there is no decoder to ask.
        decoder.decodable = false;
        CMovieTask task(12, 0);
        ASSERT_TRUE(tasks.Add(&task));
        Frame();
        EXPECT_EQ(task.Step(), CMovieTask::kStepAdvance);
        EXPECT_NE(task.GetPlayer(), nullptr) << "kept until the task is deleted";
        Frame();
        EXPECT_TRUE(task.IsFinished());
        Frame();
        EXPECT_TRUE(task.IsDone());
        EXPECT_FALSE(IsFadeCovered(0));
        EXPECT_TRUE(IsFadeClear(0));
        EXPECT_EQ(decoder.draws, 0);
    }
}

TEST_F(MovieTaskTest, SoundPlaysAtSlotOnesLevelWhileTheTaskLives)
{
    {
        CMovieTask task(1, 0);
        EXPECT_EQ(task.GetSavedVolume(), 90);
        EXPECT_EQ(CGameSound::GetVolumeSlot(0), 40);
        // The destructor puts back the saved 90 and not the level found at that moment, so a
        // change made during the movie, here 10, is lost.
        CGameSound::SetVolumeSlot(0, 10);
    }
    EXPECT_EQ(CGameSound::GetVolumeSlot(0), 90);
    EXPECT_EQ(CGameSound::GetVolumeSlot(1), 40);
}

}  // namespace
