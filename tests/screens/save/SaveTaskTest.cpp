/*
 * Runs a save task frame by frame with injected pad input and checks what it leaves in the UI
 * system: a result value, and a flag that has to be back at 0. The fixture maps the memory stick
 * to a temporary directory, so a finished save shows up as an ordinary file. The tests vary the
 * button pressed, the presence of the stick and the free heap, then read the value once the task
 * has ended.
 */
#include "screens/save/SaveTask.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestHeaps.h"
#include "menu/UiSystem.h"
#include "platform/io/FileIo.h"
#include "platform/pad/Pad.h"
#include "platform/savedata/SaveData.h"
#include "save/SaveDataManager.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SaveTaskTest : public GameDataTestHeaps
{
protected:
    // The platform state is reset before the stick is mapped, and the flag is raised last so that
    // a task clearing it can be observed.
    void SetUp() override
    {
        GameDataTestHeaps::SetUp();
        plat::IoReset();
        plat::PadReset();
        plat::SaveDataReset();
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/lumitara-savetask-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_stick = pattern;
        ASSERT_TRUE(plat::IoMapDevice("ms0:", m_stick.string()));
        CUiSystem::Create();
        ASSERT_NE(g_uiSystem, nullptr);
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        UiFlagSet(CSaveTask::kFlag, 1);
    }
    void TearDown() override
    {
        // A failed test may leave the manager alive, so it goes before the game data and the UI
        // system.
        DestroySaveDataManager();
        DestroyGameData();
        CUiSystem::Destroy();
        plat::SaveDataReset();
        plat::PadReset();
        plat::IoReset();
        fs::remove_all(m_stick);
        GameDataTestHeaps::TearDown();
    }
    // Runs the task (pressing button every other frame) until it finishes.
    static void Run(CSaveTask& task, uint32_t button, int32_t& valueDuring)
    {
        valueDuring = UiValueGet(CSaveTask::kResultValue);
        for (int frame = 0; frame < 100 && !task.IsFinished(); ++frame) {
            // Press and release alternate so that each press is a new one and not a held button.
            if (frame % 2 == 0)
                plat::PadInjectPress(button);
            else
                plat::PadInjectRelease(button);
            task.Update(1.0f / 60);
            // Sampled from frame 3 on and skipped on the finishing frame, so the caller gets the
            // value of the last unfinished frame.
            if (!task.IsFinished() && frame > 2)
                valueDuring = UiValueGet(CSaveTask::kResultValue);
        }
        plat::PadInjectRelease(button);
        EXPECT_TRUE(task.IsFinished());
    }
    fs::path m_stick;
};

TEST_F(SaveTaskTest, SuccessfulSaveSetsValue98To1DuringAnd0AfterAndClearsFlag8)
{
    CSaveTask task;
    int32_t during = 0;
    Run(task, plat::kPadButtonCircle, during);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(UiValueGet(CSaveTask::kResultValue), 0);
    EXPECT_EQ(UiFlagGet(CSaveTask::kFlag), 0);
    EXPECT_EQ(GetSaveDataManager(), nullptr);
    EXPECT_EQ(fs::file_size(m_stick / "PSP/SAVEDATA/SAVESLOT00/SAVE.DAT"), 265116u);
}

TEST_F(SaveTaskTest, ManagersOwnMessageLeavesValue98At1)
{
    plat::IoRemoveMemoryStick();  // the save screen tells the player itself
    CSaveTask task;
    int32_t during = 0;
    Run(task, plat::kPadButtonCircle, during);
    EXPECT_EQ(UiValueGet(CSaveTask::kResultValue), 1);
    EXPECT_EQ(UiFlagGet(CSaveTask::kFlag), 0);
}

TEST_F(SaveTaskTest, CancelledSaveGives6AndStickPulledMidSaveGivesMinus8600)
{
    {
        CSaveTask task;
        int32_t during = 0;
        Run(task, plat::kPadButtonCross, during);
        EXPECT_EQ(UiValueGet(CSaveTask::kResultValue), CSaveDataManager::kResultCancelled);
    }
    UiFlagSet(CSaveTask::kFlag, 1);
    CSaveTask task;
    // Frames 0 to 7 give four presses and end on a release; the value 1 below shows the save still
    // under way.
    for (int frame = 0; frame < 8; ++frame) {
        if (frame % 2 == 0)
            plat::PadInjectPress(plat::kPadButtonCircle);
        else
            plat::PadInjectRelease(plat::kPadButtonCircle);
        task.Update(1.0f / 60);
    }
    EXPECT_EQ(UiValueGet(CSaveTask::kResultValue), 1);
    plat::IoRemoveMemoryStick();
    int32_t during = 0;
    // No button from here on: the missing stick alone has to end the task.
    Run(task, 0, during);
    EXPECT_EQ(UiValueGet(CSaveTask::kResultValue), CSaveDataManager::kResultNoMemoryStick);
    EXPECT_FALSE(fs::exists(m_stick / "PSP/SAVEDATA/SAVESLOT00/SAVE.DAT"));
}

TEST_F(SaveTaskTest, NoRoomForTheBufferFailsWithMinus8500WithoutStartingASave)
{
    // Fill the game-resource heap so the image buffer cannot be had.
    std::vector<void*> blocks;
    // Stops at the first null, when no further 64 KiB block can be had.
    while (void* block = AllocFromHeap(64 * 1024, kHeapGameResource))
        blocks.push_back(block);
    CSaveTask task;
    task.Update(0);
    task.Update(0);
    EXPECT_TRUE(task.IsFinished());
    EXPECT_EQ(UiValueGet(CSaveTask::kResultValue), CSaveDataManager::kResultWriteFailed);
    EXPECT_EQ(UiFlagGet(CSaveTask::kFlag), 0);
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataNone);
    // Handed back before TearDown takes the heaps down.
    for (void* block : blocks)
        FreeToOwnerHeap(block);
}

}  // namespace
