/*
 * Runs one title screen by hand and checks what other parts of the program would see of it: UI
 * flags and values, plate texts, notices, fades and sounds. The helpers build on each other, from
 * single frames to an opened screen at "press start" and then to its menu, so most tests begin at
 * the choice they are about. Other screens are played by the test, which sets the value and drops
 * the flag the title waits for. The save tests write real slots to a stick folder first, then
 * clear the game data and let START load them.
 */
#include "screens/front/TitleScreen.h"

#include "app/core/TaskManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "gamedata/GameData.h"
#include "graphics/FadeSet.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"
#include "platform/host/CallTrace.h"
#include "platform/host/ParentModule.h"
#include "platform/io/FileIo.h"
#include "sound/GameSound.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "menu/NoticeQueue.h"
#include "gamedata/SaveImage.h"
#include "save/PlayerProfile.h"
#include "save/SaveDataManager.h"
#include "saveslot/SaveSlotWriter.h"
#include "sound/SePlayer.h"

#include <array>
#include <filesystem>
#include <ostream>
#include <fstream>
#include <sstream>

namespace {

using menutest::TestPad;

constexpr float kFrame = 1.0f / 30.0f;
// The stick query is a lambda without captures, so it reads its answer from here. A test can
// change the answer after setup, as long as it does so before pressing START.
bool s_stick = false;

// The title screen on the sample disc's "Title" layouts and the title
// choices' messages, run by hand frame by frame with the fade set.
class TitleScreenTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A failed ASSERT in the base setup leaves only that function, so the failure has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_NE(CreateFadeSet(), nullptr);
        std::ifstream file(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/Title.drb.txt");
        std::stringstream source;
        source << file.rdbuf();
        RegisterLayout("Title", "Title.drb", 0, source.str());
        std::vector<fmg::Message> messages;
        // Each text ends in its choice's index, so a plate's text tells which choice it shows.
        for (int32_t i = 0; i < CTitleScreen::kChoiceCount; ++i)
            messages.push_back({CTitleScreen::kChoiceMessages[i], "choice " + std::to_string(i)});
        LoadMessages(0, messages);
        s_stick = false;
        CTitleScreen::SetMemoryStickQuery([] { return s_stick; });
        plat::GetParentModuleShared().parentDownloadRequest = 0;
        // Flag 77 is up while the title runs. It is raised by hand here, and tests watch for the
        // title to drop it.
        UiFlagSet(77, 1);
        m_screen = NewInHeap<CTitleScreen>(kHeapGameResource);
        ASSERT_NE(m_screen, nullptr);
    }
    void TearDown() override
    {
        // The screen is null when setup stopped early. Otherwise it is removed and deleted first,
        // while the fade set and the menu base still exist.
        if (m_screen != nullptr) {
            m_screen->OnRemove();
            DeleteInHeap(m_screen);
        }
        CTitleScreen::SetMemoryStickQuery(nullptr);
        DestroyGameData();
        DestroyFadeSet();
        MenuTest::TearDown();
    }
    // One frame. The screen updates first, so a button set beforehand is there for it to read, and
    // a fade it starts gets its first update in the same step.
    void Step()
    {
        m_screen->Update(kFrame);
        Frame(kFrame);
        GetFadeSet()->Update(kFrame);
    }
    void Steps(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Step();
    }
    void Press(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        Step();
    }
    // Cursor moves go through the repeat buttons, while decide and START go through the pressed
    // ones.
    void Repeat(uint32_t button)
    {
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        Step();
    }
    // Past the movie (none on this disc) and the fade-in, at "Press_Start_Button".
    void Open()
    {
        // 30 steps are one second, enough for the 0.5 s fade-in with some idle frames left over.
        Steps(30);
        ASSERT_EQ(m_screen->Step(), CTitleScreen::kStepMain);
        ASSERT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::PressStart);
    }
    // Works for tests without a stick, where the menu is there one step after the START press.
    // With a stick the automatic load comes in between, so those tests call Open and wait in a
    // loop of their own.
    void ToMenu()
    {
        Open();
        Press(CTitleScreen::kStart);
        Step();
        ASSERT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Menu);
    }
    // Looks the plate up by name on each call. The spellings are those of the layout and must
    // match it exactly. Plates run from 0 at the top to 4, with the cursor's choice on plate 2.
    static CLayoutDialog* Plate(int32_t i)
    {
        return DialogFindSubDialog(LayoutFindSubDialog("TITLE2", "Titel_plate_menu"),
                                   ("title_plete_set_" + std::to_string(i)).c_str());
    }
    static float PlateTop(int32_t i)
    {
        float rect[4] = {};
        Plate(i)->GetRect(rect);
        return rect[1];
    }
    // A missing control, shape or text gives an empty string, so a comparison fails instead of the
    // test crashing.
    static std::string PlateText(int32_t i)
    {
        CLayoutControl* text = DialogFindItem(Plate(i), "title_plate_txt");
        const char* t = text != nullptr && text->GetShape() != nullptr ? text->GetShape()->GetDisplayText() : nullptr;
        return t != nullptr ? t : "";
    }

    // Owned by the fixture: made in the game resource heap by SetUp and given back through
    // DeleteInHeap in TearDown.
    CTitleScreen* m_screen = nullptr;
};

TEST_F(TitleScreenTest, IdleAtPressStartHandsBackToTheLogos)
{
    Open();
    int32_t frames = 0;
    // The cap of 3000 frames turns a title that never hands back into a failed check instead of an
    // endless loop.
    for (; frames < 3000 && UiFlagGet(77) != 0; ++frames)
        Step();
    // 59.8 s idle from the end of the 0.5 s fade-in (about 11 of Open's 30
    // frames were idle already), then 1.5 s of fade out (the 1 s delay runs
    // during it) and a frame at each wait.
    const int32_t expected = static_cast<int32_t>((59.8f + 1.5f) * 30) - 11;
    // 61.3 s at 30 frames a second are about 1839 frames, less the 11 already idle gives 1828. The
    // tolerance of 4 takes up the waits and rounding.
    EXPECT_NEAR(frames, expected, 4);
    // Value 99 tells how the title ended: 3 here for the logos, 1 when a new game starts. The
    // flags agree, with 76 raised for the logos and 78 left down.
    EXPECT_EQ(UiValueGet(99), 3);
    EXPECT_EQ(UiFlagGet(76), 1);
    EXPECT_EQ(UiFlagGet(78), 0);
    EXPECT_TRUE(m_screen->IsFinished());
}

TEST_F(TitleScreenTest, StartWithoutAStickLeavesContinueDisabled)
{
    // Made before START is pressed, because START without a stick clears the game data.
    ASSERT_NE(CreateGameData(), nullptr);
    ToMenu();
    EXPECT_FALSE(m_screen->IsSaveLoaded());
    EXPECT_EQ(m_screen->GetCursor(), CTitleScreen::kNewGame);
    // Plate 3 holds continue, below the middle one.
    EXPECT_EQ(m_screen->PlateChoice(3), CTitleScreen::kContinue);
    EXPECT_EQ(m_screen->ChoiceColor(3), CTitleScreen::kDisabledColor);
    EXPECT_EQ(m_screen->ChoiceColor(2), CTitleScreen::kFocusColor);
    EXPECT_EQ(m_screen->ChoiceColor(1), CTitleScreen::kPlateColor);
    EXPECT_EQ(PlateText(2), "choice 0");
    Repeat(menupad::kDown);
    // Lets the plates finish sliding, so that the decide below reaches the menu state and not the
    // scroll.
    Steps(5);
    ASSERT_EQ(m_screen->GetCursor(), CTitleScreen::kContinue);
    Press(menupad::kDecide);
    // The refusal shows in three ways: sound 7 is played, the menu stays open and no result is
    // set.
    EXPECT_EQ(GetLastSeId(), 7);
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Menu);
    EXPECT_EQ(m_screen->GetResult(), 0);
}

TEST_F(TitleScreenTest, UpOnTheFirstChoiceWrapsAndSlidesThePlates)
{
    ToMenu();
    // Taken at rest before the move, so the slide below is measured as an offset from it.
    const float top = PlateTop(1);
    Repeat(menupad::kUp);
    // The cursor moves in the very frame of the button, from 0 round to 7, while the plates still
    // have to slide.
    EXPECT_EQ(m_screen->GetCursor(), 7);
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Scroll);
    std::array<float, 3> slide{};
    for (float& y : slide) {
        Step();
        y = PlateTop(1) - top;
    }
    // The plates move down 6 units a frame for three frames.
    EXPECT_EQ(slide, (std::array<float, 3>{6, 12, 18}));
    Step();
    // The fourth step puts the plates back in their resting places, now with the new texts. Other
    // tests therefore wait at least four steps after a cursor move.
    EXPECT_EQ(PlateTop(1), top);
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Menu);
    // Plate i shows choice (cursor + i - 2) modulo 8. With the cursor on 7, plate 0 shows 5 and
    // plate 4 shows (7 + 2) mod 8 = 1.
    EXPECT_EQ(PlateText(2), "choice 7");
    EXPECT_EQ(PlateText(0), "choice 5");
    EXPECT_EQ(PlateText(4), "choice 1");
}

TEST_F(TitleScreenTest, BackingOutOfANewGameRestoresTheGalleryAndReadyStartsTheGame)
{
    CGameData* data = CreateGameData();
    ASSERT_NE(data, nullptr);
    // A gallery of two pictures; the game data's clear builds its entries.
    ASSERT_TRUE(CParamManager::Create());
    CParamWriter gallery;
    gallery.AddRow(4002, CParamRowBuilder(24).Bytes());
    gallery.AddRow(4003, CParamRowBuilder(24).Bytes());
    const std::vector<uint8_t> galleryImage = gallery.Build();
    // The table has to be attached before START is pressed, since that press runs the clear which
    // builds the entries from these rows.
    ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), CGalleryUnlockRecord::kTableKey,
                                               galleryImage.data(), static_cast<uint32_t>(galleryImage.size())));
    // Destroys the param manager even when an ASSERT leaves the test early. Being declared after
    // the gallery image, it is destroyed before it, so the manager is gone before the table's
    // bytes are.
    struct ParamsGone
    {
        ~ParamsGone() { CParamManager::Destroy(); }
    } paramsGone;
    ToMenu();  // START without a stick clears the game data
    // One unlocked picture makes the record differ from a cleared one. Without it, the later
    // checks could not tell cleared from restored.
    data->GetGalleryUnlockRecord().SetUnlocked(4003, true);
    std::array<uint8_t, CGalleryUnlockRecord::kSaveSize> before{};
    data->GetGalleryUnlockRecord().WriteSave(before);
    Press(menupad::kDecide);
    EXPECT_EQ(UiFlagGet(36), 1);
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::NewGame);
    // Two seconds, long enough for the fade out to cover the screen.
    Steps(60);
    EXPECT_TRUE(IsFadeCovered(0));
    std::array<uint8_t, CGalleryUnlockRecord::kSaveSize> now{};
    data->GetGalleryUnlockRecord().WriteSave(now);
    EXPECT_NE(now, before);  // cleared for the new game

    // The test plays the new-game screen: value 31 is its answer, 0 for backing out and 1 for
    // ready, and dropping flag 36 says it has closed. Both must be set before the next step, where
    // the title reads them.
    UiValueSet(31, 0);
    UiFlagSet(36, 0);
    Step();
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Menu);
    data->GetGalleryUnlockRecord().WriteSave(now);
    EXPECT_EQ(now, before);

    // The first attempt left the screen covered, so it is uncovered before new game is chosen
    // again.
    FadeIn(0, 0);
    Step();
    Press(menupad::kDecide);
    Steps(60);
    UiValueSet(31, 1);
    UiFlagSet(36, 0);
    Steps(60);
    // A started game ends with value 99 at 1 and flag 78 up. Both front flags, 76 for the logos
    // and 77 for the title, are down.
    EXPECT_EQ(UiValueGet(99), 1);
    EXPECT_EQ(UiFlagGet(78), 1);
    EXPECT_EQ(UiFlagGet(76), 0);
    EXPECT_EQ(UiFlagGet(77), 0);
}

TEST_F(TitleScreenTest, ADownloadRequestSkipsTheMovieAndIsClearedInTheFirstMenuFrame)
{
    // The task manager must exist for the count below to mean anything: without one the movie step
    // goes straight on, whether or not there was a request.
    CTaskManager::Create();
    ASSERT_NE(g_taskManager, nullptr);
    plat::GetParentModuleShared().parentDownloadRequest = 1;
    Step();
    // A single step already reaches the open step, with no movie task added.
    EXPECT_EQ(m_screen->Step(), CTitleScreen::kStepOpen);
    EXPECT_EQ(g_taskManager->Count(), 0u);
    Steps(30);
    EXPECT_EQ(plat::GetParentModuleShared().parentDownloadRequest, 0);
    EXPECT_EQ(m_screen->GetCursor(), CTitleScreen::kDownload);
    // The menu is open although START was not pressed, and the cursor already stands on the
    // download choice.
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Menu);
    CTaskManager::Destroy();
}

TEST_F(TitleScreenTest, ListLoadWithoutAStickOffersARetryThatKeepsTheMusic)
{
    ToMenu();
    for (int32_t i = 0; i < 2; ++i) {
        Repeat(menupad::kDown);
        Steps(4);
    }
    ASSERT_EQ(m_screen->GetCursor(), CTitleScreen::kLoad);
    plat::IoRemoveMemoryStick();
    int32_t musicStarts = 0;
    // Counts the music starts. The callback has no captures, so the counter reaches it through the
    // user pointer.
    plat::SetCallTrace(
        [](const char* call, void* user) {
            if (std::string(call) == "LoadMenuBgm")
                ++*static_cast<int32_t*>(user);
        },
        &musicStarts);
    Press(menupad::kDecide);
    // The load fails after a few frames, not at once, so the wait is bounded at 20 frames.
    for (int32_t frame = 0; frame < 20 && !m_screen->IsWindowOpen(); ++frame)
        Step();
    ASSERT_TRUE(m_screen->IsWindowOpen());
    EXPECT_EQ(GetSaveDataManager(), nullptr);  // released before the question
    // Flag 82 is up while the question is on show and drops on the way back to the menu.
    EXPECT_EQ(UiFlagGet(82), 1);
    EXPECT_EQ(musicStarts, 1);
    Press(menupad::kDecide);  // the first choice: retry
    for (int32_t frame = 0; frame < 20 && !m_screen->IsWindowOpen(); ++frame)
        Step();
    ASSERT_TRUE(m_screen->IsWindowOpen());
    // Still 1 after the second failure, so the retry did not start the music again.
    EXPECT_EQ(musicStarts, 1);
    EXPECT_EQ(UiFlagGet(82), 1);
    Repeat(menupad::kDown);
    Press(menupad::kDecide);  // the second: back to the menu
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Menu);
    EXPECT_EQ(UiFlagGet(82), 0);
    EXPECT_FALSE(m_screen->IsSaveLoaded());
    // The trace holds a pointer to a local of this test and must be taken off before the test
    // returns.
    plat::SetCallTrace(nullptr, nullptr);
    plat::IoInsertMemoryStick();
}

// The data install without installed data: one question (3000), then the
// notice 3016 and flag 81; an install that cannot start (no game device
// here) comes back to the menu. "No"
// waits two frames in Install aborted.
TEST_F(TitleScreenTest, InstallAsksOnceWithoutInstalledDataAndComesBackWhenRefused)
{
    LoadMessages(5, {{100, "Yes"}, {101, "No"}, {3000, "Install?"}, {3005, "Again?"}, {3016, "Starting"}});
    ToMenu();
    for (int32_t i = 0; i < 2; ++i) {
        // Two steps up from 0 wrap to 7 and then 6, the install choice.
        Repeat(menupad::kUp);
        Steps(4);
    }
    ASSERT_EQ(m_screen->GetCursor(), CTitleScreen::kInstall);
    Press(menupad::kDecide);
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::InstallConfirm);
    EXPECT_EQ(UiFlagGet(82), 1);
    Steps(3);
    ASSERT_TRUE(m_screen->IsWindowOpen());
    Press(menupad::kDecide);  // yes
    // Text 3005 is loaded too, so a second question would have words to show. The closed window
    // proves that the first yes is enough.
    EXPECT_FALSE(m_screen->IsWindowOpen());
    Step();
    int32_t posted = -1;
    // An entry whose free field is 0 is in use, so this finds the notice that was just posted.
    for (int32_t i = 0; i < CNoticeQueue::kEntryCount; ++i)
        if (g_noticeQueue->EntryAt(i).free == 0)
            posted = g_noticeQueue->EntryAt(i).messageId;
    EXPECT_EQ(posted, 3016);
    // The install waits for the notice to be answered, so its flag is still down here.
    EXPECT_EQ(UiFlagGet(81), 0);
    g_noticeQueue->Update(false);
    // Plays the message box: value 92 is its answer, and 0 lets the notice go.
    UiValueSet(92, 0);
    g_noticeQueue->Update(true);
    Step();
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Install);
    EXPECT_EQ(UiFlagGet(81), 1);
    EXPECT_EQ(UiFlagGet(82), 0);
    Steps(4);  // the refused start, two frames, back
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Menu);
    EXPECT_EQ(UiFlagGet(81), 0);

    Press(menupad::kDecide);
    Steps(3);
    ASSERT_TRUE(m_screen->IsWindowOpen());
    Repeat(menupad::kDown);
    Press(menupad::kDecide);  // no
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::InstallAborted);
    EXPECT_EQ(UiFlagGet(82), 0);
    Steps(2);
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::InstallAborted);
    Step();
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Menu);
    EXPECT_EQ(m_screen->GetResult(), 0);
}

TEST_F(TitleScreenTest, TheOptionsHideTheTitleUntilTheirFlagDrops)
{
    ToMenu();
    for (int32_t i = 0; i < 3; ++i) {
        Repeat(menupad::kDown);
        Steps(4);
    }
    ASSERT_EQ(m_screen->GetCursor(), CTitleScreen::kOptions);
    // Zeroed first, so that the 1 read after the decide must come from the title.
    UiValueSet(113, 0);
    Press(menupad::kDecide);
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Options);
    EXPECT_EQ(UiFlagGet(5), 1);
    EXPECT_EQ(UiValueGet(113), 1);
    Steps(3);
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Options);
    UiFlagSet(5, 0);
    Step();
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Menu);
    EXPECT_EQ(GetMenuBgmNumber(), 0);
}

TEST_F(TitleScreenTest, DownloadableContentRunsItsChildAndReturnsToTheMenu)
{
    ToMenu();  // before the task manager: the movie step then goes straight on
    CTaskManager::Create();
    ASSERT_NE(g_taskManager, nullptr);
    for (int32_t i = 0; i < 3; ++i) {
        Repeat(menupad::kUp);
        Steps(4);
    }
    ASSERT_EQ(m_screen->GetCursor(), CTitleScreen::kDownload);
    Press(menupad::kDecide);
    EXPECT_EQ(m_screen->Step(), CTitleScreen::kStepWaitChild);
    // A new task may still be waiting to be added until the manager's next update, so both counts
    // are summed.
    EXPECT_EQ(g_taskManager->Count() + g_taskManager->PendingAdditions(), 1u);
    for (int32_t i = 0; i < 6 && m_screen->Step() != CTitleScreen::kStepMain; ++i) {
        // The child is run by the task manager and not by Step, so the manager has to be updated
        // by hand for the child to finish.
        g_taskManager->Update(kFrame);
        Step();
    }
    EXPECT_EQ(m_screen->Step(), CTitleScreen::kStepMain);
    EXPECT_EQ(g_taskManager->Count(), 0u);
    EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Menu);
    CTaskManager::Destroy();
}

// Continue on a loaded save: the game starts only when the save's own cat
// was made; otherwise the new-game screen opens.
class TitleContinueTest : public TitleScreenTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(TitleContinueTest, StartsTheGameOnlyWithTheOwnCat)
{
    ASSERT_NE(CreateGameData(), nullptr);
    ASSERT_TRUE(GetGameData()->BootInit());
    GameDataPlayer()->SetOwnCat(GetParam());
    saveslot::SlotSource source;
    // The image must already have its full size, because SaveImageWrite fills the buffer it is
    // given.
    source.image.assign(SaveImageSize(), 0);
    ASSERT_TRUE(SaveImageWrite(GetGameData(), source.image));
    std::string error;
    ASSERT_TRUE(saveslot::WriteSlot((m_base / "stick").string(), source, error)) << error;
    // Cleared after writing, so that whatever the game data holds later was read from the stick.
    GetGameData()->ClearAll();
    CSaveDataManager::Hooks hooks;
    hooks.acceptImage = &SaveImageCheckHead;
    CSaveDataManager::SetHooks(hooks);
    s_stick = true;
    Open();
    Press(CTitleScreen::kStart);
    for (int32_t i = 0; i < 120 && m_screen->GetMenuState() != CTitleScreen::MenuState::Menu; ++i)
        Step();
    // The hooks are static and would last into later tests. They are reset before the asserts,
    // which may leave the test early.
    CSaveDataManager::SetHooks({});
    ASSERT_TRUE(m_screen->IsSaveLoaded());
    ASSERT_EQ(m_screen->GetCursor(), CTitleScreen::kContinue);
    EXPECT_EQ(GameDataPlayer()->HasOwnCat(), GetParam());
    Press(menupad::kDecide);
    if (GetParam()) {
        // With the own cat the result is 2 and the new-game screen stays shut. Without it the
        // result stays 0 and flag 36 opens that screen.
        EXPECT_EQ(m_screen->GetResult(), 2);
        EXPECT_EQ(UiFlagGet(36), 0);
    } else {
        EXPECT_EQ(m_screen->GetResult(), 0);
        EXPECT_EQ(UiFlagGet(36), 1);
        EXPECT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::NewGame);
    }
}

INSTANTIATE_TEST_SUITE_P(OwnCat, TitleContinueTest, ::testing::Bool());

// The automatic load over an intact slot 0 and a damaged slot 1 side by
// side (or a stick without saves): what the title says depends on what the
// system slot names; without a usable one the intact save still loads.
struct AutoLoadCase
{
    // Also becomes the end of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    int32_t systemSlot;  // slot the system slot names, -1 none, -2 a damaged record
    int32_t notice;      // 0: the save loads, no notice
    bool saves = true;   // false: no game save on the stick
};

// Lets the test framework print a case by its name instead of as raw bytes.
void PrintTo(const AutoLoadCase& c, std::ostream* os) { *os << c.name; }

class TitleAutoLoadTest : public TitleScreenTest, public ::testing::WithParamInterface<AutoLoadCase>
{};

TEST_P(TitleAutoLoadTest, DamagedGameSaveSays5101AndAMissingOne5104)
{
    const AutoLoadCase& c = GetParam();
    ASSERT_NE(CreateGameData(), nullptr);
    ASSERT_TRUE(GetGameData()->BootInit());
    const std::string stick = (m_base / "stick").string();
    // Made here because the case without saves writes no slot, yet still needs an empty stick to
    // load from.
    std::filesystem::create_directories(stick);
    for (int32_t slot : {0, 1}) {
        if (!c.saves)
            break;
        saveslot::SlotSource source;
        source.slot = slot;
        source.image.assign(SaveImageSize(), 0);
        ASSERT_TRUE(SaveImageWrite(GetGameData(), source.image));
        // In case 1 slot 1 is named, in case -1 neither is. Case -2 also names slot 1, so that a
        // system record exists to be cut short below.
        source.systemSlot = slot == c.systemSlot || (c.systemSlot == -2 && slot == 1);
        if (slot == 1) {
            // Slot 1 is damaged in each case that has saves, and slot 0 stays intact.
            source.damage = saveslot::Damage::FlipByte;
            source.damageValue = 5000;
        }
        std::string error;
        ASSERT_TRUE(saveslot::WriteSlot(stick, source, error)) << error;
    }
    if (c.systemSlot == -2) {
        // The system record itself cut short.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(stick))
            if (entry.path().filename() == "KVXSYS.DAT")
                std::filesystem::resize_file(entry.path(), 4);
    }
    GetGameData()->ClearAll();
    CSaveDataManager::Hooks hooks;
    hooks.acceptImage = &SaveImageCheckHead;
    CSaveDataManager::SetHooks(hooks);
    s_stick = true;
    Open();
    Press(CTitleScreen::kStart);
    for (int32_t i = 0; i < 120 && m_screen->GetMenuState() != CTitleScreen::MenuState::Menu; ++i)
        Step();
    CSaveDataManager::SetHooks({});
    ASSERT_EQ(m_screen->GetMenuState(), CTitleScreen::MenuState::Menu);
    EXPECT_EQ(m_screen->IsSaveLoaded(), c.notice == 0);
    // Stays 0 when no notice but the automatic load's own is queued, which matches the cases where
    // the save loads.
    int32_t posted = 0;
    for (int32_t i = 0; i < CNoticeQueue::kEntryCount; ++i)
        if (g_noticeQueue->EntryAt(i).free == 0 &&
            g_noticeQueue->EntryAt(i).messageId != CSaveDataManager::kAutoLoadNotice)
            posted = g_noticeQueue->EntryAt(i).messageId;
    EXPECT_EQ(posted, c.notice);
}

// A damaged save is reported only when the system slot names it. With no usable system slot the
// intact slot 0 loads, and an empty stick gives 5104.
INSTANTIATE_TEST_SUITE_P(SideBySide, TitleAutoLoadTest,
                         ::testing::Values(AutoLoadCase{"SystemSlotNamesTheIntactSave", 0, 0},
                                           AutoLoadCase{"SystemSlotNamesTheDamagedSave", 1, 5101},
                                           AutoLoadCase{"NoSystemSlot", -1, 0},
                                           AutoLoadCase{"DamagedSystemSlot", -2, 0},
                                           AutoLoadCase{"NoSaves", -1, 5104, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
