/*
 * Runs the title load menu one frame at a time, with a temporary folder mapped as ms0:, and checks
 * its step number, its message id and what became of the save files and the game data. Input takes
 * two separate paths: g_pressed and g_repeat reach the menu through the window layer's hooks,
 * while injected pad buttons answer the save-data utility's screens. The first fixture covers the
 * choice of a source, the own save and the sibling's save. The second adds a fake conversion
 * screen and the task manager that runs it, which opens the way to steps 4 and 5. The hooks and
 * services are global, so SetUp installs them and TearDown clears them for the next test.
 */
#include "app/TitleLoadMenu.h"

#include "app/TaskManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestHeaps.h"
#include "gamedata/SaveImage.h"
#include "menu/MenuPad.h"
#include "menu/NoticeQueue.h"
#include "menu/UiSystem.h"
#include "platform/io/FileIo.h"
#include "platform/pad/Pad.h"
#include "platform/savedata/SaveData.h"
#include "save/PlayerProfile.h"
#include "save/SaveDataManager.h"
#include "save/SaveImportSession.h"
#include "saveslot/SaveSlotWriter.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Buttons the window layer reports as newly pressed. Frame sets them and clears them after the
// update, so a press lasts exactly one frame.
uint32_t g_pressed = 0;
uint32_t g_repeat = 0;
// Counts only starts with music number 1; a start with another number leaves it unchanged and
// fails the checks for 1.
int g_musicStarts = 0;
int g_musicStops = 0;

// The title load menu on a game without layouts: its steps, save-data paths
// and messages, driven through the window layer's buttons and the utility's
// own pad.
class TitleLoadMenuTest : public GameDataTestHeaps
{
protected:
    void SetUp() override
    {
        GameDataTestHeaps::SetUp();
        plat::IoReset();
        plat::PadReset();
        plat::SaveDataReset();
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/lumitara-titleload-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_stick = pattern;
        ASSERT_TRUE(plat::IoMapDevice("ms0:", m_stick.string()));
        CUiSystem::Create();
        CNoticeQueue::Create();
        ASSERT_NE(g_noticeQueue, nullptr);
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        CSaveDataManager::Hooks hooks;
        hooks.acceptImage = &SaveImageCheckHead;
        CSaveDataManager::SetHooks(hooks);
        menupad::LayerHooks pad;
        // Any other layer reads as 0, so the menu reacts only if it polls the window layer.
        pad.pressed = [](int32_t layer) { return layer == menupad::kWindowLayer ? g_pressed : 0u; };
        pad.repeat = [](int32_t layer) { return layer == menupad::kWindowLayer ? g_repeat : 0u; };
        menupad::SetLayerHooks(pad);
        menupad::SetRepeatReader([] { return g_repeat; });
        CTitleLoadMenu::Services services;
        services.startMenuMusic = [](int32_t number) { g_musicStarts += number == 1; };
        services.stopMenuMusic = [] { ++g_musicStops; };
        CTitleLoadMenu::SetServices(services);
        g_pressed = g_repeat = 0;
        g_musicStarts = g_musicStops = 0;
        // Built last, when the managers, hooks and services it works with are in place.
        m_menu = NewInHeap<CTitleLoadMenu>(kHeapGameResource);
        ASSERT_NE(m_menu, nullptr);
    }
    void TearDown() override
    {
        // The menu goes before the hooks and managers it was built on. The folder is removed only
        // after IoReset has dropped the device mapping.
        DeleteInHeap(m_menu);
        CTitleLoadMenu::SetServices({});
        menupad::SetLayerHooks({});
        menupad::SetRepeatReader(nullptr);
        CSaveDataManager::SetHooks({});
        DestroySaveDataManager();
        DestroyGameData();
        CNoticeQueue::Destroy();
        CUiSystem::Destroy();
        plat::SaveDataReset();
        plat::PadReset();
        plat::IoReset();
        fs::remove_all(m_stick);
        GameDataTestHeaps::TearDown();
    }
    void Frame(uint32_t pressed = 0, uint32_t repeat = 0)
    {
        g_pressed = pressed;
        g_repeat = repeat;
        m_menu->Update(1.0f / 60);
        g_pressed = g_repeat = 0;
    }
    // Frames (the utility's pad pressing button every other frame) until
    // the menu reaches step or n frames have run.
    void RunTo(int32_t step, uint32_t utilityButton = 0, int n = 200)
    {
        // Even frames press and odd frames release, so the utility sees a fresh press every second
        // frame and one call can answer several screens in turn. If the menu is already at step,
        // no frame runs at all.
        for (int frame = 0; frame < n && m_menu->Step() != step; ++frame) {
            if (frame % 2 == 0)
                plat::PadInjectPress(utilityButton);
            else
                plat::PadInjectRelease(utilityButton);
            Frame();
        }
        // The loop can end right after a pressing frame, so the button is let go here and does not
        // leak into the next call.
        plat::PadInjectRelease(utilityButton);
        EXPECT_EQ(m_menu->Step(), step);
    }
    // Answers the message box with 0 and runs the menu out.
    void AnswerMessage()
    {
        // The answer is set between two queue updates: the first handles the posted notice, the
        // second finds value 92 at 0 and closes it. The notice must therefore have been posted by
        // an earlier Frame.
        g_noticeQueue->Update(false);
        UiValueSet(92, 0);
        g_noticeQueue->Update(true);
        Frame();
        Frame();
        EXPECT_TRUE(m_menu->IsFinished());
        EXPECT_EQ(g_musicStops, 1);
    }
    void WriteOwnSave(saveslot::Damage damage = saveslot::Damage::None)
    {
        // The image is taken from the current game data, but the slot's player name is "Saved". A
        // test can thus tell loaded data from the data that was in memory before.
        saveslot::SlotSource source;
        source.image.assign(SaveImageSize(), 0);
        ASSERT_TRUE(SaveImageWrite(GetGameData(), source.image));
        source.playerName = "Saved";
        source.damage = damage;
        source.damageValue = 5000;
        std::string error;
        ASSERT_TRUE(saveslot::WriteSlot(m_stick.string(), source, error)) << error;
    }
    fs::path m_stick;
    CTitleLoadMenu* m_menu = nullptr;
};

TEST_F(TitleLoadMenuTest, CrossOnTheMenuShows1008AndTouchesNoSave)
{
    Frame();  // step 0: music, items, tabs
    EXPECT_EQ(g_musicStarts, 1);
    // Cancel goes from step 1 straight to 6. The save-data manager is never made, which is why the
    // status stays at none and no PSP folder appears on the stick.
    Frame(menupad::kCancel);
    EXPECT_EQ(m_menu->Step(), 6);
    EXPECT_EQ(m_menu->GetMessageId(), 1008);
    Frame();  // the notice is posted
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataNone);
    EXPECT_EQ(GetSaveDataManager(), nullptr);
    AnswerMessage();
    EXPECT_FALSE(fs::exists(m_stick / "PSP"));
    EXPECT_EQ(IsTitleSaveCleared(), 0);
}

TEST_F(TitleLoadMenuTest, MovingTheCursorAndPressingCircleInOneFrameOnlyMoves)
{
    Frame();
    // Movement wins when both arrive in one frame: the step stays 1 and the decide is dropped. The
    // next decide then picks item 1, which proves that the cursor did move.
    Frame(menupad::kDecide, menupad::kDown);
    EXPECT_EQ(m_menu->Step(), 1);
    Frame(menupad::kDecide);
    EXPECT_EQ(m_menu->Step(), 2);
    EXPECT_EQ(m_menu->GetChosenItem(), 1);
}

TEST_F(TitleLoadMenuTest, NoOwnSaveClearsTheGameDataAndEndsWith1008)
{
    // A marker name: if it is gone at the end, the game data was really cleared and not just
    // flagged as such.
    GetGameData()->GetPlayerAt(0)->SetName("Before");
    Frame();
    Frame(menupad::kDecide);
    RunTo(6, plat::kPadButtonCircle);  // answer the empty list's screen
    EXPECT_EQ(m_menu->GetMessageId(), 1008);
    EXPECT_EQ(IsTitleSaveCleared(), 1);
    EXPECT_STRNE(GetGameData()->GetPlayerAt(0)->GetName(), "Before");
    EXPECT_EQ(GetSaveDataManager(), nullptr);
}

TEST_F(TitleLoadMenuTest, DamagedOwnSaveIsRefusedKeptAndEndsWith1008)
{
    WriteOwnSave(saveslot::Damage::FlipByte);
    const fs::path file = m_stick / "PSP/SAVEDATA/SAVESLOT00/SAVE.DAT";
    // Compared again at the end to show that the refused file is still there at its full length.
    const auto before = fs::file_size(file);
    Frame();
    Frame(menupad::kDecide);
    RunTo(6, plat::kPadButtonCircle);  // pick it, then answer the damaged screen
    EXPECT_EQ(m_menu->GetMessageId(), 1008);
    EXPECT_EQ(IsTitleSaveCleared(), 1);
    EXPECT_STRNE(GetGameData()->GetPlayerAt(0)->GetName(), "Saved");
    EXPECT_EQ(fs::file_size(file), before);
}

TEST_F(TitleLoadMenuTest, NoStickOffers5008WhoseRetryKeepsTheMusicAndWhoseSecondChoiceGives1008)
{
    plat::IoRemoveMemoryStick();
    Frame();
    Frame(menupad::kDecide);
    // The menu is already at step 2 here and stays there while the question is open, so the loop
    // below waits on IsQuestionOpen and not on the step.
    RunTo(2);
    for (int frame = 0; frame < 5 && !m_menu->IsQuestionOpen(); ++frame)
        Frame();
    ASSERT_TRUE(m_menu->IsQuestionOpen());
    EXPECT_EQ(GetSaveDataManager(), nullptr);  // released before the question
    Frame(menupad::kDecide);                   // choice 0: retry
    EXPECT_FALSE(m_menu->IsQuestionOpen());
    EXPECT_EQ(m_menu->Step(), 2);
    // After the retry the stick is still out, so the same question has to come back within a few
    // frames.
    for (int frame = 0; frame < 5 && !m_menu->IsQuestionOpen(); ++frame)
        Frame();
    ASSERT_TRUE(m_menu->IsQuestionOpen());
    // A retry repeats step 2 only. Step 0, which starts the music, is not run again, so the counts
    // stay at one start and no stop.
    EXPECT_EQ(g_musicStarts, 1);
    EXPECT_EQ(g_musicStops, 0);
    // The choice moves on a repeat and is taken by a press, so this needs two frames; as shown
    // above, both in one frame would only move.
    Frame(0, menupad::kDown);  // to choice 1
    Frame(menupad::kDecide);
    EXPECT_EQ(m_menu->Step(), 6);
    EXPECT_EQ(m_menu->GetMessageId(), 1008);
}

TEST_F(TitleLoadMenuTest, OwnSaveLoadsAndAMissingSiblingEndsWith6015)
{
    WriteOwnSave();
    Frame();
    Frame(menupad::kDecide);
    RunTo(3, plat::kPadButtonCircle);
    EXPECT_STREQ(GetGameData()->GetPlayerAt(0)->GetName(), "Saved");
    EXPECT_EQ(IsTitleSaveCleared(), 0);
    // No button is needed: without a sibling folder set up there is no list to answer, and the
    // menu goes on to the message by itself.
    RunTo(6);
    EXPECT_EQ(m_menu->GetMessageId(), 6015);
    // Posts the notice, which AnswerMessage expects to find in the queue.
    Frame();
    AnswerMessage();
    EXPECT_EQ(GetSaveImportSession(), nullptr);
}

TEST_F(TitleLoadMenuTest, SiblingSaveCancelledGives1011AndARefusedOneGives6015)
{
    WriteOwnSave();
    ASSERT_TRUE(plat::SaveDataSetSiblingFolder(3, "SIBLING", "DATA.BIN"));
    fs::create_directories(m_stick / "PSP/SAVEDATA/SIBLING00");
    std::ofstream(m_stick / "PSP/SAVEDATA/SIBLING00/DATA.BIN", std::ios::binary) << "a sibling save";
    Frame();
    Frame(menupad::kDecide);
    RunTo(3, plat::kPadButtonCircle);
    // Circle loaded the own save up to step 3; from there Cross backs out of the sibling's list,
    // which gives 1011 and not the 6015 of a refused save.
    RunTo(6, plat::kPadButtonCross);
    EXPECT_EQ(m_menu->GetMessageId(), 1011);

    // A second menu starts again from step 0 on the same stick. Storing it in m_menu lets TearDown
    // delete the right one.
    DeleteInHeap(m_menu);
    m_menu = NewInHeap<CTitleLoadMenu>(kHeapGameResource);
    Frame();
    Frame(menupad::kDecide);
    RunTo(3, plat::kPadButtonCircle);
    RunTo(6, plat::kPadButtonCircle);
    EXPECT_EQ(m_menu->GetMessageId(), 6015);  // the session refuses every sibling save
}

}  // namespace

namespace {

// What the fake conversion reports in value 104. With 0 the menu goes on to the save in step 5;
// with 1 it goes to step 6 without a message.
int32_t g_convertResult = 0;

// The conversion screen's shape: sets value 104 and finishes at once.
class CFakeConvert : public CSequence
{
public:
    // Starts at -1 so that a 0 or 1 left by an earlier conversion cannot pass for this one's
    // result.
    CFakeConvert() : CSequence(127) { UiValueSet(104, -1); }
    void Update(float) override { UiValueSet(104, g_convertResult); }
    bool IsFinished() override { return true; }
};

class TitleLoadMenuConvertTest : public TitleLoadMenuTest
{
protected:
    void SetUp() override
    {
        TitleLoadMenuTest::SetUp();
        CTaskManager::Create();
        ASSERT_NE(g_taskManager, nullptr);
        // Accepts any bytes as a sibling save. Without this reader the session refuses the same
        // file, as the base fixture's last test shows.
        CSaveImportSession::SetReader(0, [](const uint8_t*, uint32_t) { return true; });
        // SetServices replaces the whole set, so the two music callbacks from the base fixture are
        // given again next to the conversion factory.
        CTitleLoadMenu::Services services;
        services.startMenuMusic = [](int32_t number) { g_musicStarts += number == 1; };
        services.stopMenuMusic = [] { ++g_musicStops; };
        services.makeDataConvertMenu = []() -> CSequence* { return NewInHeap<CFakeConvert>(kHeapGameResource); };
        CTitleLoadMenu::SetServices(services);
        WriteOwnSave();
        ASSERT_TRUE(plat::SaveDataSetSiblingFolder(3, "SIBLING", "DATA.BIN"));
        fs::create_directories(m_stick / "PSP/SAVEDATA/SIBLING00");
        std::ofstream(m_stick / "PSP/SAVEDATA/SIBLING00/DATA.BIN", std::ios::binary) << "a sibling save";
        m_saveFile = m_stick / "PSP/SAVEDATA/SAVESLOT00/SAVE.DAT";
        // The time of the untouched file, against which a test can show that nothing was written.
        m_before = fs::last_write_time(m_saveFile);
    }
    void TearDown() override
    {
        CSaveImportSession::SetReader(0, nullptr);
        DeleteInHeap(m_menu);  // before the task list it may still name
        // The base TearDown deletes m_menu as well, so it must be null by then or the menu would
        // be deleted twice.
        m_menu = nullptr;
        CTaskManager::Destroy();
        TitleLoadMenuTest::TearDown();
    }
    // To the conversion, then the task manager runs it out.
    void Convert(int32_t result)
    {
        // Set before the first frame, since the fake screen copies it into value 104 when the task
        // manager updates it. The path is step 0, decide on item 0, own save (to 3), sibling save
        // (to 4), then the conversion. The last Frame lets the menu read the result, so callers
        // find it at step 5 or 6.
        g_convertResult = result;
        Frame();
        Frame(menupad::kDecide);
        RunTo(3, plat::kPadButtonCircle);
        RunTo(4, plat::kPadButtonCircle);
        g_taskManager->Update(0);
        g_taskManager->Update(0);
        Frame();
    }
    fs::path m_saveFile;
    fs::file_time_type m_before;
};

TEST_F(TitleLoadMenuConvertTest, LeavingTheConversionSavesNothingAndShowsNoMessage)
{
    Convert(1);
    EXPECT_EQ(m_menu->Step(), 6);
    EXPECT_EQ(m_menu->GetMessageId(), 0);
    // Even without a message, step 6 takes two more frames before the menu counts as finished.
    Frame();
    Frame();
    EXPECT_TRUE(m_menu->IsFinished());
    EXPECT_EQ(fs::last_write_time(m_saveFile), m_before);
}

TEST_F(TitleLoadMenuConvertTest, ASuccessfulSaveShowsNoMessageAndFinishes)
{
    Convert(0);
    EXPECT_EQ(m_menu->Step(), 5);
    // Slot 0 holds the own save: decide it, move to "yes", decide.
    Frame();
    Frame();
    // Each button gets one frame down and one frame up, so the second Circle is a new press and
    // not a held one.
    for (uint32_t button : {plat::kPadButtonCircle, plat::kPadButtonLeft, plat::kPadButtonCircle}) {
        plat::PadInjectPress(button);
        Frame();
        plat::PadInjectRelease(button);
        Frame();
    }
    RunTo(6);
    EXPECT_EQ(plat::SaveDataGetResult().outcome, plat::SaveDataOutcome::Ok);  // the system slot's follow-up
    // No temporary file may be left beside the save once the write is complete.
    EXPECT_FALSE(fs::exists(m_stick / "PSP/SAVEDATA/SAVESLOT00/SAVE.TMP"));
    EXPECT_EQ(m_menu->GetMessageId(), 0);
    Frame();
    Frame();
    EXPECT_TRUE(m_menu->IsFinished());
    EXPECT_EQ(GetSaveDataManager(), nullptr);
}

TEST_F(TitleLoadMenuConvertTest, StickPulledBetweenWriteStepsAsksAgainAndKeepsTheOldSave)
{
    // Keeps the whole file as bytes, since the test must show that the old save survived
    // unchanged, not just that a file exists. The empty braces build the end-of-stream iterator.
    const std::vector<uint8_t> old = [&] {
        std::ifstream in(m_saveFile, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    // Makes the new image differ from the file, so a save that did get through could not compare
    // equal to the old bytes.
    GetGameData()->GetPlayerAt(0)->SetName("Converted");
    Convert(0);
    ASSERT_EQ(m_menu->Step(), 5);
    Frame();
    Frame();
    for (uint32_t button : {plat::kPadButtonCircle, plat::kPadButtonLeft, plat::kPadButtonCircle}) {
        plat::PadInjectPress(button);
        Frame();
        plat::PadInjectRelease(button);
        Frame();
    }
    Frame();  // a write step
    plat::IoRemoveMemoryStick();
    // Allows ten frames for the failed write to come to light. The step remains 5 while the
    // question is open, so the step alone would not show it.
    for (int frame = 0; frame < 10 && !m_menu->IsQuestionOpen(); ++frame)
        Frame();
    EXPECT_TRUE(m_menu->IsQuestionOpen());  // 5007: the game's own question
    EXPECT_EQ(m_menu->Step(), 5);
    EXPECT_EQ(GetSaveDataManager(), nullptr);
    plat::IoInsertMemoryStick();
    std::ifstream in(m_saveFile, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), old);
}

TEST_F(TitleLoadMenuConvertTest, NoStickAtTheSaveScreenEndsWithoutAQuestion)
{
    Convert(0);
    ASSERT_EQ(m_menu->Step(), 5);
    // Here the stick is gone before the save screen has run a frame, unlike the test above, where
    // it goes during the write. The utility reports that itself and Circle closes its screen, so
    // the menu does not ask a second time.
    plat::IoRemoveMemoryStick();
    RunTo(5);
    // The save screen showed "no stick" itself: end state 3, the step ends.
    RunTo(6, plat::kPadButtonCircle);
    EXPECT_FALSE(m_menu->IsQuestionOpen());
}

}  // namespace
