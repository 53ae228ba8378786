// Every screen a player opens on the sample disc shows its title and its key
// help: each screen, opened by its flag over the village, has its help line
// and its key line (and its title) filled from the disc's message files;
// every text it shows fits the box that shows it, and its labels speak the
// language of its other texts. The race's screens, which need a race to
// open, are read through their layouts and the texts they write.
#include "app/GameApp.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/text/String.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "gamedata/records/ShopOfferRecords.h"
#include "gamedata/items/ItemStorage.h"
#include "graphics/FadeSet.h"
#include "graphics/FontRegistry.h"
#include "graphics/TextRenderer.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutTextShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"
#include "resource/CharacterRow.h"
#include "resource/CookingRecipeRow.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "minigame/race/screens/RaceRacerSelect.h"
#include "screens/SampleDiscBoot.h"
#include "screens/village/MedalSelectMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// A screen as the village opens it: its flag and the UI values it reads;
// the village menu's pages have no key help bar.
struct Screen
{
    const char* what;
    int32_t flag;
    std::vector<std::pair<int32_t, int32_t>> values;
    bool keyHelp = true;
};

// The items that hold a screen's title.
bool IsTitle(const char* name)
{
    for (const char* title : {"title_txt", "Titletxt", "Title_txt"})
        if (std::strcmp(name, title) == 0)
            return true;
    return false;
}

// The faults of one shown text: missing (unless it may be empty), or a line
// wider than its box.
void CheckText(CLayoutControl* item, const std::string& where, std::vector<std::string>* faults,
               bool mayBeEmpty = false)
{
    const auto* shape = item != nullptr ? dynamic_cast<const CLayoutTextShape*>(item->GetShape()) : nullptr;
    if (shape == nullptr) {
        faults->push_back(where + ": no text item");
        return;
    }
    const char* shown = shape->GetDisplayText();
    const std::string text = shown != nullptr ? shown : "";
    if (text.find_first_not_of(' ') == std::string::npos) {
        if (!mayBeEmpty)
            faults->push_back(where + ": empty");
        return;
    }
    float rect[4];
    shape->GetRect(rect);
    size_t start = 0;
    for (int32_t line = 1;; ++line) {
        const size_t end = text.find('\n', start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        float w = 0, h = 0;
        shape->MeasureText(part.c_str(), &w, &h);
        if (w > rect[2] - rect[0])
            faults->push_back(where + ": line " + std::to_string(line) + " is " + std::to_string(w) +
                              " wide in a box of " + std::to_string(rect[2] - rect[0]));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

// A screen's languages: its labels (the texts its layout carries, not those
// it writes, which may be names) in Latin letters, and any text of it in
// Japanese. The sample's screens speak Japanese: a Latin label beside a
// Japanese text is a fault.
struct Languages
{
    std::string latinLabel;
    std::string japanese;
};

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A Latin word: three letters or more in a row (a key's "L", "OK" and "No."
// are marks, not words).
bool HasLatinWord(const std::string& text)
{
    int32_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        run = letter ? run + 1 : 0;
        if (run >= 3)
            return true;
        if (IsLeadByte(c))
            ++i;  // the second byte of a two-byte character
    }
    return false;
}

// The first character of a Shift-JIS text the main font draws no glyph for
// (a text left in another encoding reads as such), empty when it draws all.
std::string UndrawnCharacter(const std::string& text)
{
    const CTextRenderer* font = g_fontRegistry != nullptr ? g_fontRegistry->GetFont(0) : nullptr;
    if (font == nullptr)
        return "no font";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        if (IsLeadByte(c) && i + 1 < text.size())
            code = uint32_t(c) << 8 | static_cast<unsigned char>(text[++i]);
        CcmGlyph glyph{};
        if (code >= 0x20 && !font->FindGlyph(code, &glyph)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(code));
            return hex;
        }
    }
    return {};
}

// A screen's help and key lines and its titles count as labels: they are
// the screen's own messages, though written into buffers.
void NoteLanguages(const CLayoutControl* item, const std::string& where, Languages* languages, bool message = false)
{
    const auto* shape = item != nullptr ? dynamic_cast<const CLayoutTextShape*>(item->GetShape()) : nullptr;
    if (shape == nullptr)
        return;
    const std::string text = shape->GetText() != nullptr ? shape->GetText() : "";
    const bool label = message || dynamic_cast<const CLayoutBufferTextShape*>(shape) == nullptr;
    if (label && languages->latinLabel.empty() && HasLatinWord(text))
        languages->latinLabel = where + " \"" + text + "\"";
    if (languages->japanese.empty() &&
        std::any_of(text.begin(), text.end(), [](char c) { return IsLeadByte(static_cast<unsigned char>(c)); }))
        languages->japanese = where;
}

// Walks the shown items of a dialog: every key help bar (counted in bars)
// and every title; in the screen's own layouts (languages not null) also
// every text, for its width and its language.
void CheckDialog(CLayoutDialog* dialog, const std::string& path, std::vector<std::string>* faults, int32_t* bars,
                 Languages* languages)
{
    if (dialog == nullptr || dialog->IsVisible() == 0)
        return;
    for (int32_t i = 0; i < dialog->GetItemCount(); ++i) {
        CLayoutControl* item = dialog->GetItem(i);
        if (item == nullptr || !item->IsVisible())
            continue;
        const std::string where = path + "/" + item->GetName();
        if (languages != nullptr) {
            NoteLanguages(item, where, languages, IsTitle(item->GetName()));
            if (dynamic_cast<const CLayoutTextShape*>(item->GetShape()) != nullptr && !IsTitle(item->GetName()))
                CheckText(item, where, faults, true);
        }
        CLayoutDialog* child = item->GetChildDialog();
        if (std::strcmp(item->GetName(), "key_Help_window") == 0 && child != nullptr) {
            CheckText(child->FindItem("Help_txt"), where + "/Help_txt", faults);
            CheckText(child->FindItem("key_txt"), where + "/key_txt", faults);
            if (languages != nullptr) {
                NoteLanguages(child->FindItem("Help_txt"), where + "/Help_txt", languages, true);
                NoteLanguages(child->FindItem("key_txt"), where + "/key_txt", languages, true);
            }
            ++*bars;
            continue;
        }
        if (IsTitle(item->GetName()))
            CheckText(item, where, faults);
        CheckDialog(child, where, faults, bars, languages);
    }
}

// The game booted on the sample disc once, its village screen open with
// money for the shops; each screen is opened by its flag, read after a few
// frames and closed again.
class SampleScreenTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BootOnSampleDisc());
        m_started = true;
        ASSERT_NE(GetGameData(), nullptr);
        // Money for the shops, a medal for the medal select's list.
        GetGameData()->GetItemStorage().SetMoney(50000);
        ASSERT_TRUE(ItemStorageAdd(GetGameData()->GetItemStorage(), CItemId(CMedalSelectMenu::kMedalItem), 1,
                                   kItemPoolSpecial, false));
        // The texts the in-game scene loads for the village's screens and
        // those the race scene loads for its own (those the disc has).
        for (int32_t slot : {100, 15, 20, 14, 8, 10, 103, 104, 105, 107, 109, 16, 112}) {
            CString64 path;
            if (GetMessageSlotPath(slot, path, nullptr) && FileExists(path.Data()))
                GetMessageBank()->Load(GetHeap(kHeapGameResource), slot, path.Data(), false, false);
        }
        UiFlagSet(1, 1);
        Frames(3);
    }
    void TearDown() override
    {
        if (!m_started)
            return;
        UiFlagSet(1, 0);
        GameAppUpdate(g_gameApp);
        GameAppFinalize(g_gameApp);
        plat::UmdReset();
        plat::UseRealClock();
    }
    static void Frames(int32_t count)
    {
        for (int32_t frame = 0; frame < count; ++frame) {
            FadeIn(0, 0);
            GameAppUpdate(g_gameApp);
        }
    }
    // The screen opened, its faults reported, and closed.
    static void Check(const Screen& screen)
    {
        for (const auto& [value, number] : screen.values)
            UiValueSet(value, number);
        const uint32_t before = g_menuManager->GetOpenCount();
        std::vector<std::string> open;
        for (uint32_t i = 0; i < before; ++i)
            if (const auto* entry = g_menuManager->GetOpenEntry(i))
                open.emplace_back(entry->instanceName);
        UiFlagSet(screen.flag, 1);
        Frames(4);
        EXPECT_EQ(UiFlagGet(screen.flag), 1) << screen.what << " closed by itself";
        EXPECT_GT(g_menuManager->GetOpenCount(), before) << screen.what << " opened no layout";
        std::vector<std::string> faults;
        int32_t bars = 0;
        Languages languages;
        for (uint32_t i = 0; i < g_menuManager->GetOpenCount(); ++i) {
            const auto* entry = g_menuManager->GetOpenEntry(i);
            if (entry == nullptr || entry->layer < 0 || entry->layer > 2)
                continue;
            // Layouts open before the screen (the village's own) are not its texts.
            const bool own = std::find(open.begin(), open.end(), entry->instanceName) == open.end();
            CheckDialog(entry->dialog, entry->instanceName, &faults, &bars, own ? &languages : nullptr);
        }
        if (!languages.latinLabel.empty() && !languages.japanese.empty())
            faults.push_back("the label " + languages.latinLabel + " beside the Japanese " + languages.japanese);
        if (screen.keyHelp) {
            EXPECT_GT(bars, 0) << screen.what << " shows no key help";
        }
        for (const std::string& fault : faults)
            ADD_FAILURE() << screen.what << ": " << fault;
        UiFlagSet(screen.flag, 0);
        Frames(4);
        EXPECT_EQ(g_menuManager->GetOpenCount(), before) << screen.what << " left a layout open";
    }

    // The race's set, as its menu task (UI flag 3) loads it while the flag is up.
    class RaceSet
    {
    public:
        RaceSet()
        {
            UiFlagSet(kFlag, 1);
            Frames(3);
        }
        ~RaceSet()
        {
            UiFlagSet(kFlag, 0);
            Frames(3);
        }
        RaceSet(const RaceSet&) = delete;
        RaceSet& operator=(const RaceSet&) = delete;

    private:
        static constexpr int32_t kFlag = 3;
    };

    bool m_started = false;
};

TEST_F(SampleScreenTextTest, EveryVillageScreenShowsItsTitleAndItsKeyHelpInTheirBoxes)
{
    const std::vector<Screen> screens = {
        {"item view list", 44, {{54, 0}, {57, 2}}},
        {"warehouse", 38, {{58, 0}}},
        {"quest board", 46, {{53, 0}}},
        {"village quests", 47, {}},
        {"village menu", 63, {}, false},
        {"situation", 67, {}},
        {"present", 37, {}},
        {"trade", 50, {}},
        {"kitchen list", 51, {}},
        {"costume list", 71, {}},
        {"guild", 72, {{75, 0}}},
        {"product totals", 74, {{56, 0}}},
        {"cat shop", 53, {}},
        {"point shop", 54, {}},
        {"facility shop", 55, {}},
        {"culture shop", 56, {}},
        {"feast", 58, {}},
        {"explosive shop", 60, {}},
        {"item shop", 57, {}},
        {"warp", 41, {}},
        {"pamphlet", 62, {}},
        {"music records", 92, {}},
        {"skill kitchen", 52, {}},
        {"spa", 59, {}},
        {"tutorial list", 68, {{73, 0}}},
        {"medal select", 69, {}},
        {"medal shop", 70, {}},
        {"options", 5, {}},
    };
    for (const Screen& screen : screens)
        Check(screen);
    // The resources delivery of each of the ten offers, its key help by the
    // offer's code.
    for (int32_t offer = 0; offer < 10; ++offer) {
        const std::string what = "resources offer " + std::to_string(offer);
        Check({what.c_str(), 73, {{56, offer}}});
    }
}

// The labels of a layout and of the dialogs in it, hidden ones too (a
// screen shows some of them only on some pages): each fits its box and
// none is a Latin word.
void CheckLabels(CLayoutDialog* dialog, const std::string& path, std::vector<std::string>* faults)
{
    for (int32_t i = 0; dialog != nullptr && i < dialog->GetItemCount(); ++i) {
        CLayoutControl* item = dialog->GetItem(i);
        if (item == nullptr)
            continue;
        const std::string where = path + "/" + item->GetName();
        const auto* shape = dynamic_cast<const CLayoutTextShape*>(item->GetShape());
        if (shape != nullptr && dynamic_cast<const CLayoutBufferTextShape*>(shape) == nullptr) {
            CheckText(item, where, faults, true);
            const char* text = shape->GetDisplayText();
            if (text != nullptr && HasLatinWord(text))
                faults->push_back(where + ": the Latin label \"" + std::string(text) + "\"");
            if (text != nullptr && !UndrawnCharacter(text).empty())
                faults->push_back(where + ": no glyph for " + UndrawnCharacter(text) + " of its label");
        }
        CheckLabels(item->GetChildDialog(), where, faults);
    }
}

// Each layout of the set opened, its labels read and closed again.
void CheckSetLabels(const char* set, std::initializer_list<const char*> layouts)
{
    ASSERT_NE(g_menuManager, nullptr);
    g_menuManager->SelectSet(set);
    for (const char* name : layouts) {
        const std::string instance = std::string("labels_") + name;
        g_menuManager->OpenLayout(instance.c_str(), name, 0);
        CLayoutDialog* layout = g_menuManager->FindLayout(instance.c_str());
        EXPECT_NE(layout, nullptr) << set << "/" << name;
        std::vector<std::string> faults;
        CheckLabels(layout, name, &faults);
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault;
        g_menuManager->CloseLayout(instance.c_str(), 1, true);
    }
}

// The layouts whose labels the village shows beside Japanese texts: the
// HUD's status panels, the pamphlet's statistics and race record pages,
// the member screens and the medal shop.
TEST_F(SampleScreenTextTest, TheVillageLayoutsLabelsSpeakJapaneseInTheirBoxes)
{
    CheckSetLabels("Village",
                   {"FE_2", "FE_2G", "Layout_Pamphlet_P1", "Layout_Pamphlet_P2", "Layout_Pamphlet_P2_2",
                    "Layout_Pamphlet_P2_3", "Layout_Pamphlet_P3", "Layout_Pamphlet_P3_2", "Layout_Pamphlet_P4",
                    "Layout_Pamphlet_P5", "Layout_Pamphlet_P6", "member_select_menu_setZ2", "Layout_tanken_menu",
                    "Layout_Item_Production", "CostumeChange_menu_set"});
}

// The loading screens' line, the data conversion's cat list and the
// party panel.
TEST_F(SampleScreenTextTest, TheLoadingConversionAndPartyLayoutsLabelsSpeakJapaneseInTheirBoxes)
{
    CheckSetLabels("System",
                   {"Layout_Load_02", "Layout_Load_01_0000", "sabri_Kemi_select", "Layout_Multi_Play_Details"});
}

// The options and every race screen: their signs, panels, plates and
// titles.
TEST_F(SampleScreenTextTest, TheOptionsAndRaceLayoutsLabelsSpeakJapaneseInTheirBoxes)
{
    CheckSetLabels("System", {"Layout_Option"});
    const RaceSet race;
    CheckSetLabels("Race", {"SET", "count_down_num", "START", "Goal_Rayout", "RED_player_MENU", "BLUE_player_MENU",
                            "GREEN_player_MENU", "YELLOW_player_MENU", "Course_select", "Race_Result", "Race_Retry",
                            "Porv_select"});
}

// A text a screen writes from the disc's messages: the item (under the
// chain of dialog items of its layout) and the messages it shows, each
// through the format.
struct ShownText
{
    const char* layout;
    std::vector<const char*> dialogs;
    const char* item;
    int32_t slot;
    std::vector<int32_t> ids;
    const char* format = "%s";
};

// Every message of the texts exists, is not cut at its item's capacity,
// fits its box and speaks Japanese.
void CheckShownTexts(const char* set, const std::vector<ShownText>& texts)
{
    ASSERT_NE(g_menuManager, nullptr);
    g_menuManager->SelectSet(set);
    for (const ShownText& text : texts) {
        g_menuManager->OpenLayout(text.layout, text.layout, 0);
        CLayoutDialog* dialog = g_menuManager->FindLayout(text.layout);
        std::string where = text.layout;
        for (const char* name : text.dialogs) {
            dialog = DialogFindSubDialog(dialog, name);
            where += std::string("/") + name;
        }
        where += std::string("/") + text.item;
        CLayoutControl* item = DialogFindItem(dialog, text.item);
        ASSERT_NE(item, nullptr) << where;
        for (int32_t id : text.ids) {
            const std::string what = where + " message " + std::to_string(text.slot) + "," + std::to_string(id);
            const char* message = GetMessageBank()->GetMessage(text.slot, id);
            if (message == nullptr) {
                ADD_FAILURE() << what << ": missing";
                continue;
            }
            char shown[256];
            std::snprintf(shown, sizeof shown, text.format, message);
            item->SetText(shown);
            const auto* shape = dynamic_cast<const CLayoutTextShape*>(item->GetShape());
            ASSERT_NE(shape, nullptr) << where;
            if (shape->GetDisplayText() == nullptr || std::strcmp(shape->GetDisplayText(), shown) != 0)
                ADD_FAILURE() << what << ": cut at the item's capacity";
            if (HasLatinWord(shown))
                ADD_FAILURE() << what << ": the Latin text \"" << shown << "\"";
            if (!UndrawnCharacter(shown).empty())
                ADD_FAILURE() << what << ": no glyph for " << UndrawnCharacter(shown);
            std::vector<std::string> faults;
            CheckText(item, what, &faults);
            for (const std::string& fault : faults)
                ADD_FAILURE() << fault;
        }
        g_menuManager->CloseLayout(text.layout, 1, true);
    }
}

// Every text the race's screens write from the disc's messages exists,
// is not cut at its item's capacity, fits its box and speaks Japanese.
TEST_F(SampleScreenTextTest, TheRaceScreensTextsAreOnTheDiscInJapaneseAndFitTheirBoxes)
{
    constexpr int32_t kRace = 112, kItems = 4;
    const std::vector<int32_t> courses = {50000, 50001, 50002, 50003, 50004}, distances = {50100, 50101, 50102},
                               sets = {50200, 50201, 50202};
    const std::vector<ShownText> texts = {
        {"Course_select", {}, "course_txt", kRace, courses},
        {"Course_select", {}, "Distance_txt", kRace, distances},
        {"Course_select", {}, "Set_txt", kRace, sets},
        {"Course_select", {"key_Help_window"}, "Help_txt", kRace, {22000, 22001, 22002, 22003}},
        {"Course_select", {"key_Help_window"}, "key_txt", kRace, {32000, 32001, 32002, 32003}},
        {"Race_Result", {"object1"}, "txt_1", kRace, courses},
        {"Race_Result", {"object1"}, "txt_2", kRace, distances},
        // The set's name with the ordinal counter word after it.
        {"Race_Result", {"object1"}, "txt_3", kRace, sets, "%s\x96\xda"},
        {"Race_Result", {"key_Help_window"}, "Help_txt", kRace, {23000}},
        {"Race_Result", {"key_Help_window"}, "key_txt", kRace, {33000}},
        {"Porv_select", {}, "title_txt", kRace, {10000, 10001, 10002, 10003, 10004, 11000, 11001, 11002, 11003, 11004}},
        {"Porv_select", {"key_Help_window"}, "Help_txt", kRace, {20000, 21000}},
        {"Porv_select", {"key_Help_window"}, "key_txt", kRace, {30000, 31000, 40000}},
        // The no-food plate and the foods, the racers' descriptions.
        {"Porv_select", {"porv_menu_L", "porv_plate_0"}, "name", kRace, {1000}},
        {"Porv_select", {"porv_menu_L", "porv_plate_0"}, "name", kItems, {2700, 2701}},
        {"Porv_select", {"porv_menu_R"}, "txr", kRace, {1001, 90030, 90040}},
        {"Porv_select", {"porv_menu_R"}, "txr", kItems, {12700, 12701}},
    };
    const RaceSet race;
    CheckShownTexts("Race", texts);
}

// The village's talk menu choices on its plates (12000 + code, and the
// leave choice) and the questions of the information window with their
// answers.
TEST_F(SampleScreenTextTest, TheTalkChoicesAndQuestionsAreOnTheDiscInJapaneseAndFitTheirBoxes)
{
    constexpr int32_t kTitles = 0, kDialog = 5;
    std::vector<int32_t> choices;
    for (int32_t code = 0; code <= 68; ++code)
        choices.push_back(12000 + code);
    choices.push_back(12100);
    CheckShownTexts("Village", {{"Layout_NPC_Diakog", {"NPC_plate_1"}, "txt", kTitles, choices}});
    CheckShownTexts("System", {
                                  {"Infomation_01", {}, "txt", kDialog, {900, 8010, 8021, 8022, 90000, 90003}},
                                  {"Infomation_01", {}, "txt", kDialog, {90001, 90002}, "  %s"},
                              });
}

// The notices the village posts to the message box: the box sizes its
// wooden frame and its text to the message it opens with (UI values 95
// and 94), which must fit the frame it chose and speak Japanese.
TEST_F(SampleScreenTextTest, TheVillageNoticesFitTheMessageBoxInJapanese)
{
    constexpr int32_t kDialog = 5, kIdValue = 94, kSlotValue = 95, kIconValue = 96;
    constexpr const char* kBox = "Layout_Dialpg_Info_b2";
    ASSERT_NE(g_menuManager, nullptr);
    g_menuManager->SelectSet("System");
    // An instance of its own: the village's first notice holds the box on
    // entry.
    constexpr const char* kInstance = "notice_text";
    for (int32_t id : {7310, 7312, 7390, 8004, 8005, 8006}) {
        const std::string what = "notice " + std::to_string(id);
        UiValueSet(kSlotValue, kDialog);
        UiValueSet(kIdValue, id);
        UiValueSet(kIconValue, 0);
        g_menuManager->OpenLayout(kInstance, kBox, 0);
        CLayoutControl* txt =
            DialogFindItem(DialogFindSubDialog(g_menuManager->FindLayout(kInstance), "Dialog_1b"), "txt");
        ASSERT_NE(txt, nullptr) << what;
        const auto* shape = dynamic_cast<const CLayoutTextShape*>(txt->GetShape());
        ASSERT_NE(shape, nullptr) << what;
        const std::string shown = shape->GetDisplayText() != nullptr ? shape->GetDisplayText() : "";
        if (HasLatinWord(shown))
            ADD_FAILURE() << what << ": the Latin text \"" << shown << "\"";
        if (!UndrawnCharacter(shown).empty())
            ADD_FAILURE() << what << ": no glyph for " << UndrawnCharacter(shown);
        std::vector<std::string> faults;
        CheckText(txt, what, &faults);
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault << " \"" << shown << "\"";
        g_menuManager->CloseLayout(kInstance, 1, true);
    }
}

// Every cat the race may offer (Character rows 2030..2390: the racing pigs
// and the cats of those ids) is named by its own row: none without a name
// and none called by the own cat's name offered at the new game (message 0
// of the names), which a row without a name id reads.
TEST_F(SampleScreenTextTest, EveryRacerHasANameOfItsOwn)
{
    constexpr int32_t kCharacters = 2, kNames = 100;
    const CParamManager* params = GetParamManager();
    ASSERT_NE(params, nullptr);
    const char* ownCat = GetMessageBank()->GetMessage(kNames, 0);
    ASSERT_NE(ownCat, nullptr);
    int32_t racers = 0;
    for (int32_t i = 0; i < params->GetRowCount(kCharacters); ++i) {
        const auto id = static_cast<int32_t>(params->GetRowId(kCharacters, i));
        if (id < CRaceRacerSelect::kFirstRacer || id > CRaceRacerSelect::kLastRacer)
            continue;
        ++racers;
        const char* name = CCharacterRow(static_cast<uint32_t>(id)).GetName();
        ASSERT_NE(name, nullptr) << "racer " << id;
        EXPECT_NE(name[0], '\0') << "racer " << id;
        EXPECT_STRNE(name, ownCat) << "racer " << id << " has no name id";
    }
    EXPECT_GE(racers, 2);
}

// Every dish the kitchens list has its name and its description in the
// menu texts.
TEST_F(SampleScreenTextTest, EveryDishHasItsNameAndDescription)
{
    constexpr int32_t kMenuTexts = 0;
    ASSERT_GT(CKitchenRecord::RecipeCount(), 0);
    for (int32_t i = 0; i < CKitchenRecord::RecipeCount(); ++i) {
        const CCookingRecipeRow dish = CKitchenRecord::RecipeAt(i);
        EXPECT_NE(GetMessageBank()->GetMessage(kMenuTexts, dish.GetNameId()), nullptr) << "dish " << dish.GetId();
        EXPECT_NE(GetMessageBank()->GetMessage(kMenuTexts, dish.GetDescriptionId()), nullptr)
            << "dish " << dish.GetId();
    }
}

// Every item of the sample that has a name has a description of its own:
// a row without one reads message 0 ("none") on the shops' panels.
TEST_F(SampleScreenTextTest, EveryNamedItemHasADescription)
{
    constexpr int32_t kItems = 7, kItemTexts = 4;
    CParamManager* params = GetParamManager();
    ASSERT_NE(params, nullptr);
    for (int32_t i = 0; i < params->GetRowCount(kItems); ++i) {
        const uint32_t id = params->GetRowId(kItems, i);
        const CParamRowView row = params->GetRowView(kItems, id);
        if (row.S32(0) <= 0)
            continue;
        EXPECT_GT(row.S32(12), 0) << "item " << id;
        EXPECT_NE(GetMessageBank()->GetMessage(kItemTexts, row.S32(12)), nullptr) << "item " << id;
    }
}

}  // namespace
