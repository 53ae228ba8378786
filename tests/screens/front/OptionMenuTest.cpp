/*
 * Drives the option screen one button press at a time and compares what it shows, what it stores
 * in the system settings and which sounds it asks for. The base fixture boots the game data and
 * registers a set of settings hooks, but leaves opening the menu to the test, so settings and
 * hooks can be changed first. Closing is read from the menu's UI flag falling to 0. A second
 * fixture puts a real archive device behind the hooks, so switching to the installed data goes
 * through the file layer instead of a stub.
 */
#include "screens/front/OptionMenu.h"

#include "discarchive/DiscArchive.h"
#include "fs/ArchiveDevice.h"
#include "fs/DeviceSetup.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "gamedata/records/SystemSettings.h"
#include "sound/GameSound.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Callback.h"
#include "platform/umd/InstallKey.h"
#include "screens/village/ShopTestSupport.h"
#include "sound/GameSound.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using shoptest::TextOf;

// The slot volume follows the level as level * 127 / 8 in whole numbers, so level 5 gives 79 and
// level 6 gives 95.
int32_t BgmVolume() { return CGameSound::GetVolumeSlot(CGameSound::kBgmSlot); }

class OptionMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        m_texts0.insert(m_texts0.end(),
                        {{6106, "Stereo"}, {6107, "Mono"}, {6108, "Surround"}, {6109, "On"}, {6110, "Off"}});
        Boot();
        LoadMessages(5, {{3102, "Discard?"}, {100, "Yes"}, {101, "No"}, {3103, "No data"}, {3104, "Bad data"}});
        // Registered by address while still unfilled. Tests and the derived fixture set its
        // members afterwards and rely on the menu seeing them.
        SetSystemSettingsHooks(&m_hooks);
        // UI values are shared state, so the "opened from the title" value is put back to 0 here.
        // The title test sets it to 1 itself.
        UiValueSet(COptionMenu::kFromTitleValue, 0);
    }
    void TearDown() override
    {
        ShopTest::TearDown();
        // m_hooks dies with the fixture, so the registered pointer has to be dropped before that.
        SetSystemSettingsHooks(nullptr);
    }
    static CSystemSettings& Settings() { return GetGameData()->GetSystemSettings(); }
    COptionMenu* OpenOptions() { return Open<COptionMenu>(COptionMenu::kFlag); }
    // Moves the focus down to the row (the plates start on the sound row).
    void FocusRow(int32_t row)
    {
        // Counts presses without looking at the focus, so it reaches the row only when the focus
        // is still on the first one. Use single presses once the focus has moved.
        for (int32_t i = 0; i < row; ++i)
            Press(menupad::kDown);
    }
    // An item that is not found reads as hidden, just like one that is there but invisible.
    static bool Shown(const char* item)
    {
        CLayoutControl* control = DialogFindItem(Find(kOptionLayout, {}), item);
        return control != nullptr && control->IsVisible();
    }
    static std::string Text(const char* item)
    {
        // A null text becomes an empty string, since a std::string must not be built from a null
        // pointer.
        const char* text = TextOf(DialogFindItem(Find(kOptionLayout, {}), item));
        return text != nullptr ? text : "";
    }
    SystemSettingsHooks m_hooks;
};

TEST_F(OptionMenuTest, OpensWithTheStoredSettingsShownAndNoMarker)
{
    Settings().SetSoundOption(1);
    COptionMenu* menu = OpenOptions();
    EXPECT_EQ(menu->GetMusicLevel(), 6);
    EXPECT_EQ(Text("sound_type"), "Mono");
    EXPECT_EQ(Text("BGload_on_off"), "Off");
    for (int32_t i = 1; i <= 8; ++i) {
        // The bars fill up to the level: with music at 6, bars 1 to 6 are visible and 7 and 8 are
        // not. The sound effects start at 7, so only their bar 8 is hidden.
        EXPECT_EQ(Shown(("BGM_level_" + std::to_string(i)).c_str()), i <= 6) << i;
        EXPECT_EQ(Shown(("SE_level_" + std::to_string(i)).c_str()), i <= 7) << i;
    }
    EXPECT_FALSE(Shown("select_set_bgm_posi"));
    // No installed data on the host: the media row is grey without arrows.
    EXPECT_FALSE(menu->IsMediaAvailable());
    // Colour 2 is the grey of a row that cannot be used. The stick test below sees colour 1 on the
    // same item while the data is available.
    EXPECT_EQ(shoptest::ColourOf(DialogFindItem(Find(kOptionLayout, {}), "media_on_off")), 2);
    EXPECT_FALSE(DialogFindItem(Find(kOptionLayout, {"select_set_media_posi"}), "arrow_L")->IsVisible());
    EXPECT_EQ(GetMenuBgmNumber(), -1);
}

TEST_F(OptionMenuTest, LevelsAreHeardAtOnceAndRefusedAtTheirEnds)
{
    COptionMenu* menu = OpenOptions();
    FocusRow(COptionMenu::kRowMusic);
    ASSERT_EQ(menu->FocusedRow(), COptionMenu::kRowMusic);
    Press(menupad::kLeft);
    EXPECT_TRUE(Shown("select_set_bgm_posi"));
    EXPECT_FALSE(Shown("select_set_sound_posi"));
    EXPECT_EQ(menu->GetMusicLevel(), 5);
    // The setting and the sound slot follow the press itself, before OK. That is why leaving by
    // cancel has something to undo.
    EXPECT_EQ(Settings().GetMusicLevel(), 5);
    EXPECT_EQ(BgmVolume(), 5 * 127 / 8);
    EXPECT_FALSE(Shown("BGM_level_6"));
    EXPECT_TRUE(Shown("BGM_level_5"));
    // Sound 6 goes with a change that was taken, sound 7 with one that was refused.
    EXPECT_EQ(lastSound, 6);

    struct Case
    {
        COptionMenu::Row row;
        uint32_t button;
        int32_t presses, level;
    };
    // Each case presses just often enough to reach an end. Music stands at 5 after the press
    // above, so 3 presses right give 8. The effects start at 7, so 7 presses left give 0.
    for (const Case& c :
         {Case{COptionMenu::kRowMusic, menupad::kRight, 3, 8}, Case{COptionMenu::kRowSe, menupad::kLeft, 7, 0}}) {
        // The music case is already on its row and skips this loop. The effects row is then
        // reached by moving down from there.
        while (menu->FocusedRow() != c.row)
            Press(menupad::kDown);
        for (int32_t i = 0; i < c.presses; ++i)
            Press(c.button);
        // One press past the end: the level must stay where it is and the refusal sound must play.
        Press(c.button);
        const int32_t level = c.row == COptionMenu::kRowMusic ? menu->GetMusicLevel() : menu->GetSeLevel();
        EXPECT_EQ(level, c.level) << c.row;
        EXPECT_EQ(lastSound, 7) << c.row;
    }
}

TEST_F(OptionMenuTest, CancelWithOnlyTheSoundTypeChangedClosesWithoutWritingIt)
{
    COptionMenu* menu = OpenOptions();
    Press(menupad::kLeft);
    // Left from type 0 wraps round to the last type, 2.
    EXPECT_EQ(menu->GetSoundType(), 2);
    EXPECT_EQ(Text("sound_type"), "Surround");
    Press(menupad::kCancel);
    // A changed sound type alone does not raise the question, unlike a changed level. The stored
    // option is still 0 because the type is written only on OK.
    EXPECT_FALSE(menu->IsAsking());
    EXPECT_EQ(UiFlagGet(COptionMenu::kFlag), 0);
    EXPECT_EQ(Settings().GetSoundOption(), 0);
    EXPECT_EQ(g_menuManager->FindLayout(kOptionLayout), nullptr);
}

TEST_F(OptionMenuTest, CancelAfterALevelChangeAsksAndTheAnswersDecide)
{
    COptionMenu* menu = OpenOptions();
    FocusRow(COptionMenu::kRowMusic);
    Press(menupad::kLeft);
    Press(menupad::kCancel);
    ASSERT_TRUE(menu->IsAsking());
    EXPECT_EQ(lastSound, 1);
    // The cursor starts on "No": deciding goes back to the options.
    Press(menupad::kDecide);
    EXPECT_FALSE(menu->IsAsking());
    EXPECT_EQ(UiFlagGet(COptionMenu::kFlag), 1);
    // Answering "No" keeps the changed level, so the player goes on from 5 and not from the stored
    // 6.
    EXPECT_EQ(menu->GetMusicLevel(), 5);

    Press(menupad::kCancel);
    ASSERT_TRUE(menu->IsAsking());
    // Up moves the cursor from "No" to "Yes", which drops the changes.
    Press(menupad::kUp);
    Press(menupad::kDecide);
    EXPECT_EQ(UiFlagGet(COptionMenu::kFlag), 0);
    // Both places the level was applied to are put back: the setting to 6 and the slot volume to
    // 95.
    EXPECT_EQ(Settings().GetMusicLevel(), 6);
    EXPECT_EQ(BgmVolume(), 6 * 127 / 8);
}

TEST_F(OptionMenuTest, OkWritesTheSettingsAndCloses)
{
    COptionMenu* menu = OpenOptions();
    Press(menupad::kRight);
    FocusRow(COptionMenu::kRowLoading);
    Press(menupad::kRight);
    EXPECT_EQ(Text("BGload_on_off"), "On");
    // Without a memory stick's installed data the media row refuses.
    Press(menupad::kUp);
    Press(menupad::kLeft);
    EXPECT_EQ(lastSound, 7);
    EXPECT_FALSE(menu->GetMedia());
    // The focus is on the media row here, so two steps down pass the loading row and land on OK.
    Press(menupad::kDown);
    Press(menupad::kDown);
    ASSERT_EQ(menu->FocusedRow(), COptionMenu::kRowOk);
    EXPECT_FALSE(Shown("select_set_bgload_posi"));
    Press(menupad::kDecide);
    EXPECT_EQ(UiFlagGet(COptionMenu::kFlag), 0);
    // The menu object outlives its closing, so it can still be asked after the flag has fallen.
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(Settings().GetSoundOption(), 1);
    EXPECT_EQ(Settings().GetBackgroundOption(), 1);
}

TEST_F(OptionMenuTest, AFailedSwitchToTheInstalledDataWithNoDiscErrorClosesAtOnce)
{
    // The hooks alone make the menu believe the installed data is in use, so it opens with the
    // media on. No archive device stands behind them, so the failing switch leaves no disc error
    // to report.
    m_hooks.isInstalledInUse = [] { return true; };
    m_hooks.setInstalledEnabled = [](bool) { return false; };
    COptionMenu* menu = OpenOptions();
    ASSERT_TRUE(menu->GetMedia());
    FocusRow(COptionMenu::kRowLoading);
    // With two states, left turns loading from off to on just as right does.
    Press(menupad::kLeft);
    Press(menupad::kDown);
    Press(menupad::kDecide);
    // The error state and the lowered flag come in the same frame, because there is no notice to
    // wait for.
    EXPECT_TRUE(menu->IsShowingError());
    EXPECT_EQ(UiFlagGet(COptionMenu::kFlag), 0);
    // The other settings were written before the switch failed.
    EXPECT_EQ(Settings().GetBackgroundOption(), 1);
    EXPECT_FALSE(Settings().GetUseInstalledData());
}

// The game's "game:" archive on the host folder and its installed copy on
// the stick, switched through the hooks the game installs.
class InstalledDataOptionTest : public OptionMenuTest
{
protected:
    // The device path of the copy. "ms0:" is the folder "stick" under m_base and "host0:" is the
    // folder "host", so the host paths used below must name the same places.
    static constexpr const char* kInstalledPath = "ms0:/PSP/SAVEDATA/QVRT17302DATAINSTALL/LUMITARA.DBN";

    void SetUp() override
    {
        OptionMenuTest::SetUp();
        std::string error;
        // One file of 3000 equal bytes is enough, since the tests look at whether the switch works
        // and not at what is read.
        ASSERT_TRUE(
            discarchive::Build({{"Param/a.bin", 10, {std::vector<uint8_t>(3000, 7)}, false}}, {}, &m_archive, &error))
            << error;
        ASSERT_TRUE(discarchive::WriteArchive(m_archive, (m_base / "host").string(), &error)) << error;
        // The record points at m_keyBytes and the device is given the record's address, so both
        // are members that last as long as the fixture.
        m_key.data = m_keyBytes;
        m_key.length = 16;
        std::memcpy(m_keyBytes, plat::kSampleInstallKey, 16);
        m_device = NewInHeap<CArchiveDevice>(kHeapSystem, "game:", "");
        ASSERT_TRUE(
            m_device->Open("host0:/LUMITARA.BHD", "host0:/LUMITARA.BND", kInstalledPath, "host0:/LUMITARA.FAT"));
        m_device->SetInstallKey(&m_key);
        ASSERT_TRUE(GetFileManager().AddDevice(m_device, 0));
        GetDeviceSetup().gameDevice = m_device;
        // Passing the calls on to the real functions makes the menu's switch act on m_device.
        m_hooks.setInstalledEnabled = [](bool on) { return SetInstalledEnabled(on); };
        m_hooks.isInstalledInUse = [] { return IsInstalledInUse(); };
    }
    void TearDown() override
    {
        // Cleared first, so that the device setup holds no pointer to the device while the base
        // fixture tears down.
        GetDeviceSetup().gameDevice = nullptr;
        OptionMenuTest::TearDown();
    }
    // Writes the copy under the given key, which may differ from the one in m_key. A failed ASSERT
    // leaves only this helper, and the calling test runs on.
    void WriteCopy(const uint8_t* key)
    {
        std::string error;
        ASSERT_TRUE(discarchive::WriteInstalledCopy(
            m_archive, key, (m_base / "stick/PSP/SAVEDATA/QVRT17302DATAINSTALL").string(), &error))
            << error;
    }
    // Moves to the media row and turns it on, then decides on OK.
    void SwitchMediaOnAndDecide(COptionMenu* menu)
    {
        FocusRow(COptionMenu::kRowMedia);
        Press(menupad::kRight);
        ASSERT_TRUE(menu->GetMedia());
        Press(menupad::kDown);
        Press(menupad::kDown);
        ASSERT_EQ(menu->FocusedRow(), COptionMenu::kRowOk);
        Press(menupad::kDecide);
    }

    discarchive::Archive m_archive;
    KeyRecord m_key;
    uint8_t m_keyBytes[16] = {};
    CArchiveDevice* m_device = nullptr;
};

TEST_F(InstalledDataOptionTest, AFailedSwitchTellsTheDiscErrorAndClosesOnceTheNoticeIsAnswered)
{
    struct Case
    {
        const char* what;
        bool wrongKey;
        bool removeCopy;
        int32_t message;
    };
    // Only has to differ from the sample key held by the device.
    const uint8_t otherKey[16] = {1, 2, 3};
    for (const Case& c : {Case{"a copy made with another key", true, false, 3104},
                          Case{"the copy gone after the options opened", false, true, 3103}}) {
        SCOPED_TRACE(c.what);
        UiValueSet(92, -1);  // as the message box leaves it when it opens
        WriteCopy(c.wrongKey ? otherKey : plat::kSampleInstallKey);
        COptionMenu* menu = OpenOptions();
        // Availability does not depend on the key: the copy made with another key counts as
        // available too, and its fault shows only when the switch is tried.
        ASSERT_TRUE(menu->IsMediaAvailable());
        // Removed after opening, so the menu still offers the media and the failure comes at OK.
        if (c.removeCopy)
            std::filesystem::remove(m_base / "stick/PSP/SAVEDATA/QVRT17302DATAINSTALL/LUMITARA.DBN");
        SwitchMediaOnAndDecide(menu);
        ASSERT_TRUE(menu->IsShowingError());
        EXPECT_EQ(UiFlagGet(COptionMenu::kFlag), 1);
        EXPECT_FALSE(Settings().GetUseInstalledData());
        // The queue's update brings up the waiting notice, whose message number can then be read
        // from value 94.
        g_noticeQueue->Update(false);
        EXPECT_EQ(UiValueGet(94), c.message);
        // Until the notice is answered the options stay.
        Press(0);
        EXPECT_EQ(UiFlagGet(COptionMenu::kFlag), 1);
        // Value 92 going from -1 to 0 stands for the answer. The queue has to be updated before
        // the menu's next frame, or the menu would still find its notice open.
        UiValueSet(92, 0);
        g_noticeQueue->Update(false);
        Press(0);
        EXPECT_EQ(UiFlagGet(COptionMenu::kFlag), 0);
        EXPECT_EQ(g_menuManager->FindLayout(kOptionLayout), nullptr);
        // The next case opens its own menu, so this one is removed, deleted and forgotten by hand.
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        m_menu = nullptr;
        g_noticeQueue->Update(false);
    }
}

TEST_F(InstalledDataOptionTest, RemovingTheStickWhileTheOptionsAreOpenSwitchesTheMediaOff)
{
    WriteCopy(plat::kSampleInstallKey);
    // Switched on before opening, because the menu takes its first media state from what is in use
    // then.
    ASSERT_TRUE(SetInstalledEnabled(true));
    COptionMenu* menu = OpenOptions();
    ASSERT_TRUE(menu->GetMedia());
    ASSERT_TRUE(menu->IsMediaAvailable());
    EXPECT_EQ(Text("media_on_off"), "On");
    EXPECT_EQ(shoptest::ColourOf(DialogFindItem(Find(kOptionLayout, {}), "media_on_off")), 1);

    // The host's script verb, then the frame's callback service.
    ASSERT_TRUE(plat::IoHandleScriptEvent("msremove", {}));
    plat::PollCallbacks();
    // A frame without a button lets the menu notice that the data is gone.
    Press(0);
    EXPECT_FALSE(menu->GetMedia());
    EXPECT_FALSE(menu->IsMediaAvailable());
    EXPECT_EQ(Text("media_on_off"), "Off");
    EXPECT_EQ(shoptest::ColourOf(DialogFindItem(Find(kOptionLayout, {}), "media_on_off")), 2);
    EXPECT_FALSE(DialogFindItem(Find(kOptionLayout, {"select_set_media_posi"}), "arrow_R")->IsVisible());
    FocusRow(COptionMenu::kRowMedia);
    Press(menupad::kRight);
    EXPECT_EQ(lastSound, 7);
    EXPECT_FALSE(menu->GetMedia());

    // OK writes the media off and closes.
    Press(menupad::kDown);
    Press(menupad::kDown);
    Press(menupad::kDecide);
    EXPECT_EQ(UiFlagGet(COptionMenu::kFlag), 0);
    EXPECT_FALSE(Settings().GetUseInstalledData());
    EXPECT_FALSE(IsInstalledInUse());
}

TEST_F(OptionMenuTest, FromTheTitleMenuMusicPlaysUntilRemoval)
{
    UiValueSet(COptionMenu::kFromTitleValue, 1);
    OpenOptions();
    EXPECT_EQ(GetMenuBgmNumber(), COptionMenu::kTitleMusic);
    Press(menupad::kCancel);
    // Closing by cancel does not stop the music. It stops when the menu is removed.
    EXPECT_EQ(GetMenuBgmNumber(), COptionMenu::kTitleMusic);
    m_menu->OnRemove();
    EXPECT_EQ(GetMenuBgmNumber(), -1);
}

TEST_F(OptionMenuTest, SquarePlaysTheTestSound)
{
    OpenOptions();
    Press(0x80);
    EXPECT_EQ(GetLastSeId(), 3);
    // Played at the full 127 although the effects level stands at 7 of 8, so the requested volume
    // is not scaled by the level.
    EXPECT_EQ(GetLastSeVolume(), 127);
}

}  // namespace
