/*
 * Checks the screen on which a village record is chosen for play. The fixture supplies two item
 * rows and a music list naming them, and starts the first record's music. Deciding on another
 * record changes the music and runs one event; deciding on the playing one, or cancelling, leaves
 * the music alone. The list comes from SetVillageMusicList or, when none is installed, from the
 * village's own data.
 */
#include "screens/village/MusicRecordMenu.h"

#include "ShopTestSupport.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/VillageMusicList.h"
#include "menu/MenuMusicList.h"
#include "menu/ProductionPanel.h"
#include "menu/UiSystem.h"
#include "sound/GameSound.h"

#include <typeinfo>

namespace {

constexpr uint32_t kDown = menupad::kDown;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20;

// Records 500 (music 21) and 501 (music 22) in the village's list.
class MusicRecordMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        // Byte 62 holds the music number, id - 479: 500 gives 21 and 501 gives 22.
        for (int16_t id : {500, 501})
            m_items.AddRow(uint32_t(id),
                           CParamRowBuilder(140).S32(0, id).U8(62, uint8_t(id - 479)).U8(123, 99).Bytes());
        m_music.ids[0] = 500;
        m_music.ids[1] = 501;
        // The list is installed by pointer and belongs to the fixture, so TearDown has to take it
        // out before the fixture goes.
        SetVillageMusicList(&m_music);
        // Music 21 belongs to record 500, the row under the cursor when the screen opens.
        PlayBgmNow(21, 127);
    }
    void TearDown() override
    {
        SetVillageMusicList(nullptr);
        shoptest::ShopTest::TearDown();
    }
    CMusicRecordMenu* OpenScreen()
    {
        // Booting is skipped when the test has done it already: the saved-list test needs the
        // village data before the screen opens, and the last test opens the screen twice.
        if (!m_booted)
            Boot();
        auto* menu = Open<CMusicRecordMenu>(CMusicRecordMenu::kFlag);
        EXPECT_EQ(menu->GetStep(), CMusicRecordMenu::kStepMain);
        return menu;
    }
    CVillageMusicList m_music;
};

TEST_F(MusicRecordMenuTest, TheListIsTheMusicListAndOnlyItShows)
{
    CMusicRecordMenu* menu = OpenScreen();
    // Must stop the test on null, because typeid on a dereferenced null pointer throws.
    ASSERT_NE(menu->GetList(), nullptr);
    // Compares the exact type. A class derived from CMenuMusicList would fail here, where a
    // dynamic_cast would accept it.
    EXPECT_TRUE(typeid(*menu->GetList()) == typeid(CMenuMusicList));
    EXPECT_EQ(UiValueGet(CMusicRecordMenu::kBuildValue), 0);
    CLayoutDialog* layout = Find(kProductionLayout, {});
    for (const char* name : {"Kemis_shop_page_1", "Kemis_shop_page_2", "Kemis_Detail_page3_c", "Item_Number", "Kemi"})
        EXPECT_FALSE(DialogFindItem(layout, name)->IsVisible()) << name;
}

TEST_F(MusicRecordMenuTest, AnotherRecordRestartsTheMusicAndRunsTheEventOnce)
{
    CMusicRecordMenu* menu = OpenScreen();
    // One step down goes from record 500 to 501, so music 22 replaces the playing 21.
    Press(kDown);
    Press(kDecide);
    EXPECT_EQ(GetCurrentBgmNumber(), 22);
    // Comparing the whole vector also proves that the event ran once and that no other ran.
    EXPECT_EQ(m_world.events, std::vector<int32_t>{CMusicRecordMenu::kEventId});
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(UiValueGet(CMusicRecordMenu::kChosenValue), -1);
    menu->OnRemove();
    EXPECT_EQ(UiFlagGet(CMusicRecordMenu::kFlag), 0);
    EXPECT_EQ(g_menuManager->FindLayout(kProductionLayout), nullptr);
}

// Without an installed list the screen offers the current village's, as its
// saved form holds it.
TEST_F(MusicRecordMenuTest, TheVillagesSavedListIsTheOneOffered)
{
    Boot();
    // Takes out the fixture's list, so that the getter falls back to the village's.
    SetVillageMusicList(nullptr);
    CVillageData& village = *GameDataVillage();
    // The village is written out, one id is patched and the form is read back. The other bytes
    // stay the village's own, and the list goes through the real load path.
    std::vector<uint8_t> form(CVillageData::kSaveSize);
    village.WriteSave(CVillageData::SaveDest(form.data(), form.size()));
    StoreLe16(&form[CVillageCore::MusicIdOffset(0)], 501);
    village.ReadSave(CVillageData::SaveSource(form.data(), form.size()));
    ASSERT_EQ(GetVillageMusicList(), &village.GetMusicList());
    // Only the patched entry counts, so record 501 is the first row and Decide picks it without
    // any cursor move.
    EXPECT_EQ(village.GetMusicList().Count(), 1);

    CMusicRecordMenu* menu = OpenScreen();
    Press(kDecide);
    EXPECT_EQ(GetCurrentBgmNumber(), 22);
    EXPECT_EQ(m_world.events, std::vector<int32_t>{CMusicRecordMenu::kEventId});
    EXPECT_TRUE(menu->IsFinished());
}

TEST_F(MusicRecordMenuTest, ThePlayingRecordOrCancelEndsWithTheMusicUnchanged)
{
    for (const uint32_t button : {kDecide, kCancel}) {
        CMusicRecordMenu* menu = OpenScreen();
        Press(button);
        // Decide and cancel differ in their sound and in how they end: cancel clears the flag at
        // once, while decide marks the menu finished.
        EXPECT_EQ(lastSound, button == kDecide ? 7 : 4);
        if (button == kCancel)
            EXPECT_EQ(UiFlagGet(CMusicRecordMenu::kFlag), 0);
        else
            EXPECT_TRUE(menu->IsFinished());
        EXPECT_EQ(GetCurrentBgmNumber(), 21);
        EXPECT_TRUE(m_world.events.empty());
        // Removed by hand, so that the second pass opens a fresh screen. The null keeps a deleted
        // menu from being used again.
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        m_menu = nullptr;
    }
}

}  // namespace
