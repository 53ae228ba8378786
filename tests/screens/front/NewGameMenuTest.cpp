#include "screens/front/NewGameMenu.h"

#include "app/core/OskInput.h"
#include "app/core/TitleLoadMenu.h"
#include "fmg/FmgWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "foundation/text/TextConverter.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTagSources.h"
#include "gamedata/VillageData.h"
#include "graphics/FadeSet.h"
#include "menu/MenuModelRegistry.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "world/OrbitCamera.h"
#include "menu/MenuTestSupport.h"
#include "platform/osk/Osk.h"
#include "save/PlayerProfile.h"
#include "save/SaveDataManager.h"
#include "sound/SePlayer.h"
#include "textconv/TextTables.h"
#include "village/rules/VoiceSe.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using menutest::TestPad;

constexpr float kFrame = 1.0f / 30.0f;

// The new-game screen on the sample disc's "Title" layouts, with the
// platform keyboard typed into by its script verbs and the message window
// answered through the window layer's pad.
class NewGameMenuTest : public menutest::MenuTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(BuildTextTables(s_jis2ucs, s_ucs2jis)); }

    void SetUp() override
    {
        MenuTest::SetUp();
        if (HasFatalFailure())
            return;
        plat::OskReset();
        ASSERT_TRUE(GetTextConverter().SetTables(s_jis2ucs.data(), uint32_t(s_jis2ucs.size()), s_ucs2jis.data(),
                                                 uint32_t(s_ucs2jis.size()), true));
        ASSERT_NE(CreateFadeSet(), nullptr);
        std::ifstream file(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/Title.drb.txt");
        std::stringstream source;
        source << file.rdbuf();
        RegisterLayout("Title", "Title.drb", 0, source.str());
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        // The player's Character row, which the preview shows.
        CParamWriter characters;
        characters.AddRow(0, CParamRowBuilder(164).Bytes());
        m_characters = characters.Build();
        ASSERT_NE(GetParamManager(), nullptr);
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 2, m_characters.data(),
                                                   static_cast<uint32_t>(m_characters.size())));
        // The cursors read the window layer's repeat through the global reader.
        menupad::SetRepeatReader([] { return TestPad::Get().repeat[menupad::kWindowLayer]; });
        UiFlagSet(36, 1);
        m_menu = NewInHeap<CNewGameMenu>(kHeapGameResource);
        ASSERT_NE(m_menu, nullptr);
        Step();
        EXPECT_EQ(m_menu->Step(), CNewGameMenu::kStepOpen);  // waits for the title's fade-out
        FadeOut(0, 0);
        Step();
        ASSERT_EQ(m_menu->Step(), CNewGameMenu::kStepStartMode);
    }
    void TearDown() override
    {
        if (m_menu != nullptr) {
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
        }
        menupad::SetRepeatReader(nullptr);
        DestroyGameData();
        DestroyFadeSet();
        GetTextConverter().ReleaseTables();
        plat::OskReset();
        MenuTest::TearDown();
    }
    void Step()
    {
        m_menu->Update(kFrame);
        Frame(kFrame);
        GetFadeSet()->Update(kFrame);
    }
    void Press(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        Step();
    }
    void Until(int32_t step)
    {
        for (int32_t i = 0; i < 60 && m_menu->Step() != step; ++i)
            Step();
        ASSERT_EQ(m_menu->Step(), step);
    }
    // Decide on the name tab, type text and accept once the dialog shows.
    void TypeName(std::string_view utf8, int32_t backTo)
    {
        Press(menupad::kDecide);
        for (int32_t i = 0; i < 60 && plat::OskGetStatus() != plat::kOskStatusVisible; ++i)
            Step();
        ASSERT_EQ(plat::OskGetStatus(), plat::kOskStatusVisible);
        const std::vector<std::string_view> args{utf8};
        plat::OskHandleScriptEvent("osktype", args);
        plat::OskHandleScriptEvent("oskaccept", {});
        Until(backTo);
    }
    void ToCatPage()
    {
        Press(menupad::kDown);  // start mode 1: a new cat
        Press(menupad::kDecide);
        ASSERT_EQ(m_menu->Step(), CNewGameMenu::kStepCat);
    }

    static inline std::vector<uint8_t> s_jis2ucs, s_ucs2jis;
    std::vector<uint8_t> m_characters;
    CNewGameMenu* m_menu = nullptr;
};

TEST_F(NewGameMenuTest, NamesCatAndVillageAndWritesThemBeforeTheGameIsReady)
{
    ToCatPage();
    TypeName("\xE3\x80\x80\xE3\x80\x80", CNewGameMenu::kStepCat);  // ideographic spaces only
    EXPECT_STREQ(m_menu->GetCatName(), "");
    TypeName("Komio", CNewGameMenu::kStepCat);
    const std::string catName = m_menu->GetCatName();
    EXPECT_FALSE(catName.empty());

    for (int32_t i = 0; i < 3; ++i)
        Press(menupad::kDown);  // to OK
    Press(menupad::kDecide);
    ASSERT_EQ(m_menu->Step(), CNewGameMenu::kStepQuestion);
    Press(menupad::kUp);  // the cursor starts on the second choice
    Press(menupad::kDecide);
    ASSERT_EQ(m_menu->Step(), CNewGameMenu::kStepVillage);

    Press(menupad::kDown);
    Press(menupad::kDecide);  // OK without a village name: notice 6037
    EXPECT_EQ(m_menu->Step(), CNewGameMenu::kStepNotice);
    Press(menupad::kDecide);
    EXPECT_EQ(m_menu->Step(), CNewGameMenu::kStepVillage);
    Press(menupad::kUp);
    TypeName("Lumi", CNewGameMenu::kStepVillage);
    Press(menupad::kDown);
    Press(menupad::kDecide);
    ASSERT_EQ(m_menu->Step(), CNewGameMenu::kStepQuestion);
    UiValueSet(31, 0);
    EXPECT_FALSE(GameDataPlayer()->HasOwnCat());
    GameDataPlayer()->SetCoatId(12);
    Press(menupad::kUp);
    Press(menupad::kDecide);
    EXPECT_EQ(UiValueGet(31), 1);
    EXPECT_TRUE(GameDataPlayer()->HasOwnCat());
    EXPECT_EQ(GameDataPlayer()->GetCoatId(), -1);  // no coat rows here
    EXPECT_EQ(std::string(GameDataPlayer()->GetName()), catName);
    EXPECT_EQ(GameDataPlayer()->GetVoiceType(), 0);
    EXPECT_EQ(std::string(GameDataVillage()->GetProfile().GetName()), std::string(m_menu->GetVillageName()));
    EXPECT_FALSE(std::string(m_menu->GetVillageName()).empty());
    EXPECT_EQ(UiFlagGet(36), 1);  // until the fade has covered the screen
    Until(CNewGameMenu::kStepLeave + 1);
    EXPECT_EQ(UiFlagGet(36), 0);
}

// With the sample disc's title messages: the cat keyboard's title is message
// 6010 with the player's name expanded, and a new game's player is named by
// message 964 (the default name). That name is a name that fits the name
// field whole, so the title reads one name before "のネコの名前" and not two
// texts run together.
TEST_F(NewGameMenuTest, TheCatKeyboardsTitleHoldsTheWholeDefaultName)
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/msg/MenuTitle.txt", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<fmg::Message> messages;
    std::string error;
    ASSERT_TRUE(fmg::ParseSource(source, &messages, &error)) << error;
    LoadMessages(0, messages);
    InstallGameDataTagSources();  // as the game does at start-up
    struct Uninstall
    {
        ~Uninstall() { UninstallGameDataTagSources(); }
    } uninstall;
    const char* defaultName = GetMessageBank()->GetMessage(0, 964);
    ASSERT_NE(defaultName, nullptr);
    ToCatPage();
    EXPECT_STREQ(GameDataPlayer()->GetName(), defaultName);
    Press(menupad::kDecide);
    for (int32_t i = 0; i < 60 && plat::OskGetStatus() != plat::kOskStatusVisible; ++i)
        Step();
    ASSERT_NE(g_oskInput, nullptr);
    char title[128];
    ASSERT_TRUE(ConvertUtf16ToSjis(&GetTextConverter(), title, sizeof title, g_oskInput->GetDataRecord().description));
    std::string tail;
    ASSERT_TRUE(fmg::Utf8ToSjis("のネコの名前", &tail, &error)) << error;
    EXPECT_EQ(std::string(title), std::string(defaultName) + tail);
    plat::OskHandleScriptEvent("oskcancel", {});
    Until(CNewGameMenu::kStepCat);
}

TEST_F(NewGameMenuTest, OkWithoutANameShowsTheNoticeAndStaysOnTheCatPage)
{
    ToCatPage();
    for (int32_t i = 0; i < 3; ++i)
        Press(menupad::kDown);
    Press(menupad::kDecide);
    EXPECT_EQ(GetLastSeId(), 7);
    ASSERT_EQ(m_menu->Step(), CNewGameMenu::kStepNotice);
    Press(menupad::kCancel);  // cross closes the notice as circle does
    EXPECT_EQ(m_menu->Step(), CNewGameMenu::kStepCat);
}

TEST_F(NewGameMenuTest, CancelOnTheStartModesLeavesAtOnceWithNoGame)
{
    UiValueSet(31, 1);
    Press(menupad::kCancel);
    EXPECT_EQ(UiValueGet(31), 0);
    Step();
    EXPECT_TRUE(m_menu->IsFinished());
    EXPECT_EQ(UiFlagGet(36), 0);
}

TEST_F(NewGameMenuTest, WithoutCoatRowsTheCoatTabHasNoValue)
{
    EXPECT_EQ(m_menu->CoatCount(), 0u);  // no Coat.param loaded here
    EXPECT_EQ(m_menu->CurrentCoatId(), -1);
    ToCatPage();
    Press(menupad::kDown);
    Press(menupad::kRight);
    Press(menupad::kLeft);
    EXPECT_EQ(m_menu->CurrentCoatId(), -1);
    EXPECT_EQ(m_menu->Step(), CNewGameMenu::kStepCat);
}

TEST_F(NewGameMenuTest, ThePreviewFollowsTheCatPageAndTheKeyboard)
{
    // No model on this disc: the loads count as arrived and the view is made.
    EXPECT_TRUE(m_menu->AreLoadsDone());
    EXPECT_EQ(m_menu->GetModelBinder(), nullptr);
    CMenuModelRegistry* registry = GetMenuModelRegistry();
    ASSERT_NE(registry, nullptr);
    CModelViewBase* view = registry->GetView(m_menu->GetModelView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParamId(), 0);
    EXPECT_FLOAT_EQ(registry->GetCamera()->distance, 1.47f);
    ToCatPage();
    EXPECT_EQ(view->shown, 1);
    EXPECT_GT(view->rect[2], view->rect[0]);  // fitted into "Kemi"
    EXPECT_EQ(view->GetFurPattern(), -1);
    Press(menupad::kDecide);  // the name keyboard hides it
    for (int32_t i = 0; i < 60 && plat::OskGetStatus() != plat::kOskStatusVisible; ++i)
        Step();
    EXPECT_EQ(view->shown, 0);
    plat::OskHandleScriptEvent("oskcancel", {});
    Until(CNewGameMenu::kStepCat);
    EXPECT_EQ(view->shown, 1);
    const int32_t handle = m_menu->GetModelView();
    m_menu->OnRemove();
    DeleteInHeap(m_menu);
    m_menu = nullptr;
    EXPECT_EQ(registry->GetView(handle), nullptr);
}

TEST_F(NewGameMenuTest, SquarePlaysTheSelectedVoice)
{
    ToCatPage();
    Press(menupad::kDown);
    Press(menupad::kDown);   // the voice tab
    Press(menupad::kRight);  // position 2: voice type 3
    EXPECT_EQ(m_menu->CurrentVoiceType(), 3);
    const int32_t plays = GetSePlayCount();
    Press(CNewGameMenu::kSquare);
    EXPECT_EQ(GetSePlayCount(), plays + 1);
    EXPECT_EQ(GetLastSeId(), VoiceSeId(3, 1));
    EXPECT_EQ(GetLastSeVolume(), CNewGameMenu::kVoiceVolume);
    EXPECT_EQ(m_menu->GetVoiceSample(), kSeSilentHandle);
    EXPECT_EQ(m_menu->Step(), CNewGameMenu::kStepCat);
}

TEST_F(NewGameMenuTest, PresetStartAnsweredNoStaysAndYesGoesToTheCatPage)
{
    Press(menupad::kDown);
    Press(menupad::kDown);
    Press(menupad::kDecide);
    ASSERT_EQ(m_menu->Step(), CNewGameMenu::kStepQuestion);
    Press(menupad::kDecide);  // the cursor starts on "no"
    EXPECT_EQ(m_menu->Step(), CNewGameMenu::kStepStartMode);
    EXPECT_FALSE(m_menu->IsWindowOpen());
    // Cross answers no as well, and leaves the screen on the start modes.
    Press(menupad::kDecide);
    ASSERT_EQ(m_menu->Step(), CNewGameMenu::kStepQuestion);
    Press(menupad::kCancel);
    EXPECT_EQ(m_menu->Step(), CNewGameMenu::kStepStartMode);
    EXPECT_FALSE(m_menu->IsWindowOpen());
    Press(menupad::kDecide);
    Press(menupad::kUp);
    Press(menupad::kDecide);
    // Without the preset image on this disc the game starts from the new-game state.
    EXPECT_EQ(m_menu->Step(), CNewGameMenu::kStepCat);
}

TEST_F(NewGameMenuTest, CarryOverWithoutASiblingSaveEndsWithTheNoticeAndClearsTheData)
{
    SetTitleSaveCleared(0);
    GameDataPlayer()->SetName("Kept?");
    Press(menupad::kDecide);  // start mode 0
    ASSERT_EQ(m_menu->Step(), CNewGameMenu::kStepCarryOver);
    for (int32_t i = 0; i < 120 && m_menu->Step() == CNewGameMenu::kStepCarryOver; ++i)
        Step();
    ASSERT_EQ(m_menu->Step(), CNewGameMenu::kStepNotice);  // 1009
    EXPECT_EQ(GetSaveDataManager(), nullptr);
    EXPECT_EQ(IsTitleSaveCleared(), 1);
    EXPECT_STREQ(GameDataPlayer()->GetName(), "");
    EXPECT_EQ(UiValueGet(31), 0);
    Press(menupad::kDecide);
    EXPECT_EQ(m_menu->Step(), CNewGameMenu::kStepStartMode);
    SetTitleSaveCleared(0);
}

}  // namespace
