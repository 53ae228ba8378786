/*
 * Expands message tags against a small booted game and compares the text with what its tables,
 * messages and state imply. The fixture builds parameter tables and message files in memory,
 * attaches them, boots the game data over them and installs the tag sources last; teardown removes
 * the sources first. The tests then expand each kind in a new game, change the state and expand
 * again, and query the sources directly while the UI, the interaction or the game data is gone.
 * All of them work on global singletons, so a test that leaves one changed affects whatever runs
 * next in it.
 */
#include "app/GameTagSources.h"

#include "field/FieldInteraction.h"
#include "field/TalkManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/MessageTagTestSupport.h"
#include "resource/ParamTestSupport.h"
#include "resource/TradeRow.h"
#include "resource/VillageQuestRow.h"
#include "save/PlayerProfile.h"

#include "fmg/FmgWriter.h"

#include <set>
#include <string>
#include <vector>

namespace {

using tagtest::Expand;
using tagtest::FullWidth;
using tagtest::kKeywords;
using tagtest::Tag;

constexpr int32_t kCat = 2130;  // a resident from the start

// A new game over small tables and message files, with the UI system and the
// tag sources the boot sequence installs.
class GameTagSourcesTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        ParamTest::SetUp();
        CMessageBank::Create();
        ASSERT_NE(GetMessageBank(), nullptr);

        CParamWriter characters;
        // The 16-bit value at offset 2 picks the cat's name in message slot 100: 0 gives "Player"
        // for cat 0, and 1 gives "Tama" for kCat.
        characters.AddRow(0, CParamRowBuilder(164).S16(2, 0).Bytes());
        characters.AddRow(kCat, CParamRowBuilder(164).S16(2, 1).U8(19, 1).Bytes());
        AttachTable(2, characters);
        CParamWriter items;
        // Item 10 carries two message ids for slot 4: 5010 gives its name "Rope" (kind 2) and 6010
        // gives "A rope" (kind 3).
        items.AddRow(10, CParamRowBuilder(16).S32(0, 5010).S32(12, 6010).Bytes());
        AttachTable(7, items);
        CParamWriter farm;
        // Row 0 feeds two kinds through tag number 0: kind 91 finds item 10 and shows "Rope", and
        // kind 96 shows the 9.
        farm.AddRow(0, CParamRowBuilder(40).S16(16, 10).U8(32, 9).Bytes());
        AttachTable(66, farm);
        CParamWriter trades;
        trades.AddRow(1, CParamRowBuilder(32).S16(6, 0).U8(25, 0).Bytes());
        AttachTable(CTradeRow::kTableKey, trades);
        CParamWriter quests;
        // Quest 5 takes its title from message 700 in slot 103, "Lost Cat", and its companion is
        // kCat, so taking the quest makes kind 34 show "Tama".
        quests.AddRow(5, CParamRowBuilder(60).S32(0, 700).S32(32, 250).S16(36, kCat).Bytes());
        AttachTable(CVillageQuestRow::kTableKey, quests);

        // A cat's standing is read from the 900s: a new cat shows message 900, "stranger", and a
        // cat at level 3 shows 903, "regular".
        std::vector<fmg::Message> general = {{964, "Mio"},  {900, "stranger"},  {903, "regular"},
                                             {800, "full"}, {103010, "fields"}, {103011, "fields opened"}};
        // Each place has two messages, the first for a closed place and the second for an open
        // one. The text holds the place number, so an expected "p15" proves that place 15 was
        // looked up, and "p0 open" that place 0 was found open.
        for (const PlaceNameMessageRecord& record : PlaceNameMessages) {
            general.push_back({record.messages[0], "p" + std::to_string(record.place)});
            general.push_back({record.messages[1], "p" + std::to_string(record.place) + " open"});
        }
        AttachMessages(0, general);
        AttachMessages(4, {{5010, "Rope"}, {6010, "A rope"}});
        AttachMessages(100, {{0, "Player"}, {1, "Tama"}});
        AttachMessages(103, {{700, "Lost Cat"}});
        AttachMessages(325, {{1840, "Boss"}, {1842, "Chief"}});

        // The chosen item and quantity live in the UI system, so it has to exist before a test
        // sets or reads a UI value.
        CUiSystem::Create();
        ASSERT_NE(g_uiSystem, nullptr);
        CGameData* data = CreateGameData();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->BootInit());
        InstallGameTagSources();
    }

    // The talk manager is destroyed here because the last case of the change test leaves one
    // behind. The game data is checked for null because the layer test has already destroyed it.
    void TearDown() override
    {
        UninstallGameTagSources();
        CTalkManager::Destroy();
        if (CGameData* data = GetGameData()) {
            data->Shutdown();
            DestroyGameData();
        }
        CUiSystem::Destroy();
        CMessageBank::Destroy();
        m_images.clear();
        ParamTest::TearDown();
    }

    void AttachTable(int32_t key, const CParamWriter& writer)
    {
        // The attached slot keeps a pointer into the image, so the image is stored first and its
        // address taken from the stored copy. A later push_back may move the inner vectors, but a
        // moved vector keeps its buffer, so pointers handed out earlier stay valid.
        m_images.push_back(writer.Build());
        const std::vector<uint8_t>& image = m_images.back();
        ASSERT_TRUE(Params().AttachTable(GameHeap(), key, image.data(), static_cast<uint32_t>(image.size())));
    }

    void AttachMessages(int32_t slot, std::vector<fmg::Message> messages)
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(fmg::WriteMessages(std::move(messages), &image, &error)) << error;
        m_images.push_back(std::move(image));
        const std::vector<uint8_t>& kept = m_images.back();
        ASSERT_TRUE(GetMessageBank()->Attach(GameHeap(), slot, kept.data(), static_cast<uint32_t>(kept.size())));
    }

    // Village and Cat look their object up on each call and dereference it unchecked, so they need
    // booted game data with kCat in the roster. They are static so that the captureless lambdas in
    // the change test can call them.
    static CVillageData& Village() { return *GetGameData()->GetCurrentVillage(); }
    static CCatRecord& Cat() { return *Village().GetRoster().FindById(kCat); }

    // Images outlive the table and message slots that point into them.
    std::vector<std::vector<uint8_t>> m_images;
};

// One tag and the text it must give. The context is the cat the text is about, or -1 where the row
// gives none.
struct KindCase
{
    int32_t kind;
    const char* suffix;  // "@N" where the kind reads the tag's number
    int32_t context;
    std::string expected;
};

TEST_F(GameTagSourcesTest, EveryKindOfANewGame)
{
    const std::vector<KindCase> shown = {
        {0, "", -1, FullWidth("1")},
        {1, "", -1, FullWidth("0")},
        {2, "@10", -1, "Rope"},
        {3, "@10", -1, "A rope"},
        {4, "@2130", -1, "Tama"},
        {6, "", -1, FullWidth("1")},
        {11, "", kCat, "Tama"},
        {16, "", -1, "Mio"},
        {17, "", -1, "Mio"},
        {22, "", -1, FullWidth("0")},
        {24, "", kCat, FullWidth("0")},
        {38, "", -1, "Player"},  // a new village's skill-up cat is 0
        {40, "", -1, "Mio"},
        {45, "", -1, "0"},
        {47, "", -1, "0"},
        {50, "", -1, "p0"},
        {51, "", -1, "p15"},
        {52, "", -1, "p16"},
        {53, "", -1, "p11"},
        {54, "", -1, "p3"},
        {55, "", -1, "p4"},
        {56, "", -1, "p5"},
        {57, "", -1, "p14"},
        {58, "", -1, "p13"},
        {59, "", -1, "fields"},
        {60, "", -1, "p6"},
        {61, "", -1, "p7"},
        {62, "", -1, "p8"},
        {63, "", -1, "p9"},
        {64, "", -1, "p10"},
        {65, "", -1, "p12"},
        {66, "", kCat, "stranger"},
        {88, "", -1, "#CFF2800"},
        {89, "", -1, "#c"},
        {90, "@5", -1, FullWidth("0")},
        {91, "@0", -1, "Rope"},
        {96, "@0", -1, FullWidth("9")},
        {101, "", -1, FullWidth("1")},
        {102, "", -1, FullWidth("1")},
        {103, "", -1, FullWidth("1")},
        {105, "", -1, "Boss"},  // voice type 0 is of group A
        {117, "", -1, FullWidth("0")},
        {119, "", -1, FullWidth("0")},
    };
    // Absent values (no quest, no visitor, no field interaction, no talk
    // partner, no save error), empty cards, rows that a new game does not
    // name and the kinds that never show anything.
    const std::vector<int32_t> empty = {
        5,  7,  8,  9,   10,  12,  13,  14,  15,  18,  19,  20,  21,  23,  25,  26,  27,  28,  29,  30,
        31, 32, 33, 34,  35,  36,  37,  39,  41,  42,  43,  44,  46,  48,  49,  67,  68,  69,  70,  71,
        72, 73, 74, 75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  92,  93,  94,  95,
        97, 98, 99, 100, 104, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 118, 120, 121, 122,
    };
    // Collects the kinds of both lists. The insert fails for a kind that is already there, so a
    // kind listed twice is reported.
    std::set<int32_t> covered;
    for (const KindCase& c : shown) {
        EXPECT_TRUE(covered.insert(c.kind).second) << c.kind;
        // The brackets make an empty expansion visible as "<>" and show that the text on both
        // sides of the tag survives. The kind is also the index into kKeywords.
        const std::string text = "<" + Tag(kKeywords[c.kind].utf8, c.suffix) + ">";
        EXPECT_EQ(Expand(text, c.context), "<" + c.expected + ">") << "kind " << c.kind;
    }
    for (int32_t kind : empty) {
        EXPECT_TRUE(covered.insert(kind).second) << kind;
        // Cat and visitor kinds take a roster cat or the first visitor slot.
        const int32_t context = (kind >= 41 && kind <= 49) ? 8100 : kCat;
        EXPECT_EQ(Expand("<" + Tag(kKeywords[kind].utf8) + ">", context), "<>") << "kind " << kind;
    }
    // The lists hold 43 and 80 distinct kinds, 0 to 122 without a gap. A kind added to the
    // enumeration but to neither list fails here.
    EXPECT_EQ(covered.size(), size_t(kMessageTagKindCount));
}

TEST_F(GameTagSourcesTest, TheTextsFollowTheGameAsItChanges)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas can't capture; they reach the game through
        // globals and the static helpers.
        void (*change)();
        int32_t kind;
        const char* suffix;
        int32_t context;
        std::string expected;
    };
    // UI value 32 means different things to different kinds: kind 106 reads it as an item id, so
    // 10 gives "Rope", while kind 114 reads it as a trade row, so 1 gives that row's cat.
    const Case cases[] = {
        {"item chosen in a shop", [] { UiValueSet(32, 10); }, 106, "", -1, "Rope"},
        {"quantity chosen", [] { UiValueSet(33, 7); }, 117, "", -1, FullWidth("7")},
        {"present given", [] { Cat().SetHeldItem(10, 3); }, 23, "", kCat, "Rope"},
        {"cat at level 3", [] { Cat().SetExperience(200); }, 66, "", kCat, "regular"},
        {"present count", [] { Cat().SetHeldItem(10, 3); }, 24, "", kCat, FullWidth("3")},
        {"guild reached, its place open",
         [] {
             Village().AddVisitedMap(100);
             Village().SetMapOpen17(0, true);
         },
         50, "", -1, "p0 open"},
        {"fishing ground's place open (the second place of map 301)",
         [] {
             Village().AddVisitedMap(301);
             Village().SetMapOpen17(2, true);
         },
         59, "", -1, "fields opened"},
        {"event variable", [] { *Village().GetProgress().GetFlags().ValueAt(5) = 42; }, 90, "@5", -1, FullWidth("42")},
        {"voice type outside group A", [] { GameDataPlayer()->SetVoiceType(3); }, 105, "", -1, "Chief"},
        {"quest taken", [] { GameDataPlayer()->SetCurrentQuestId(5); }, 26, "", -1, "Lost Cat"},
        {"quest companion", [] { GameDataPlayer()->SetCurrentQuestId(5); }, 34, "", -1, "Tama"},
        {"player index outside shared play", [] { GetGameData()->SetPlayerIndex(2); }, 16, "", -1, "Mio"},
        {"barter offer",
         [] {
             // The offer is filled through its save form. The first bytes 10, 0 are item 10 with
             // the low byte first, and the remaining bytes are zero.
             uint8_t form[CBarterOfferRecord::kSaveSize] = {10, 0};
             GetGameData()->GetBarterOffer().ReadSave(CBarterOfferRecord::SaveSource(form, sizeof form));
         },
         25, "", kCat, "Rope"},
        {"trading cat of the row", [] { UiValueSet(32, 1); }, 114, "", -1, "Player"},
        {"trading cat of the trade workplace once the story is cleared",
         [] {
             // The trade row is the same as in the case before, which showed "Player"; the cleared
             // story and Tama's place in workplace 13 change the answer.
             UiValueSet(32, 1);
             Village().GetProgress().SetStoryCleared();
             Cat().SetWorkplace(13);
             Cat().SetWorkplaceOrder(0);
         },
         114, "", -1, "Tama"},
        {"talk partner", [] { CTalkManager::Create(); }, 37, "", -1, "Player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must start from a new game, so whatever an earlier one changed is undone
        // before its own change runs; the player index, for instance, may still be 2.
        CTalkManager::Destroy();
        GetGameData()->SetPlayerIndex(0);
        GetGameData()->ClearAll();
        // These values belong to the UI system rather than the game data, so they are reset
        // separately.
        UiValueSet(32, 0);
        UiValueSet(33, 0);
        c.change();
        EXPECT_EQ(Expand(Tag(kKeywords[c.kind].utf8, c.suffix), c.context), c.expected);
    }
}

TEST_F(GameTagSourcesTest, LayerValuesAreAbsentWithoutTheirLayer)
{
    const CMessageTagSources& sources = GetMessageTagSources();
    // A start value no source is expected to give, which keeps it apart from the real answer -1
    // below.
    int32_t value = -7;
    EXPECT_FALSE(sources.GetValue(MessageTagValue::InteractionTargetId, 0, value));
    EXPECT_FALSE(sources.GetValue(MessageTagValue::TalkTargetId, 0, value));
    CFieldInteraction::Create();
    // A source that exists but has no target answers true with -1; only a missing layer answers
    // false.
    ASSERT_TRUE(sources.GetValue(MessageTagValue::InteractionTargetId, 0, value));
    EXPECT_EQ(value, -1);  // nothing in focus yet
    CFieldInteraction::Destroy();
    ASSERT_TRUE(sources.GetValue(MessageTagValue::UiValue, 92, value));
    EXPECT_EQ(value, -1);
    CUiSystem::Destroy();
    EXPECT_FALSE(sources.GetValue(MessageTagValue::UiValue, 92, value));
    // The UI comes back before the game data goes, so the failures that follow are due to the game
    // data alone.
    CUiSystem::Create();
    if (CGameData* data = GetGameData()) {
        data->Shutdown();
        DestroyGameData();
    }
    EXPECT_FALSE(sources.GetValue(MessageTagValue::DayCount, 0, value));
    EXPECT_FALSE(sources.GetValue(MessageTagValue::AlbumIndex, 0, value));
    // In a new game these two tags show a full-width 1 and "Mio"; without game data they vanish
    // from the text.
    EXPECT_EQ(Expand(Tag(kKeywords[0].utf8) + Tag(kKeywords[16].utf8)), "");
}

}  // namespace
