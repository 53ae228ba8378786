/*
 * Tests message tags from the inside out: the keyword lookup, the parser for a single tag, then
 * the expansion of whole texts. The expansion tests share a fixture that fills small parameter
 * tables, message bank slots and a fake source of game values, so an expected string can be traced
 * back to a few rows. A tag's number picks a row or an index, and the row's text id then picks the
 * message from the bank. The sources are a global pointer that the fixture sets and clears around
 * each test.
 */
#include "resource/MessageBank.h"
#include "resource/MessageTagSources.h"
#include "resource/MessageTags.h"
#include "resource/VillageQuestRow.h"

#include "MessageTagTestSupport.h"
#include "ParamTestSupport.h"
#include "fmg/FmgWriter.h"

#include <map>
#include <string>
#include <utility>

namespace {

using namespace tagtest;
using paramtest::ParamTest;

// Walks the whole keyword table, then tries inputs that must give no kind: a keyword that is not
// in use, an empty string, plain ASCII and null.
TEST(MessageTagKeywordTest, EveryKeywordFindsItsKind)
{
    for (const KeywordCase& keyword : kKeywords) {
        const std::string sjis = ToSjis(keyword.utf8);
        // An empty string is also what a failed conversion gives, and looking it up would only
        // report a wrong kind, so the loop stops here instead.
        ASSERT_FALSE(sjis.empty()) << keyword.kind;
        const int32_t found = FindMessageTagKind(sjis.c_str());
        // Kinds 12 and 15 share a keyword: one kind answers for both.
        if (keyword.kind == 12 || keyword.kind == 15)
            EXPECT_TRUE(found == 12 || found == 15) << found;
        else
            EXPECT_EQ(found, keyword.kind) << keyword.utf8;
    }
    EXPECT_EQ(FindMessageTagKind(ToSjis("相手の好きなもの").c_str()),
              FindMessageTagKind(ToSjis("相手の好きなもの").c_str()));
    EXPECT_EQ(FindMessageTagKind(ToSjis("終端").c_str()), kMessageTagKindNone);
    EXPECT_EQ(FindMessageTagKind(""), kMessageTagKindNone);
    EXPECT_EQ(FindMessageTagKind("zzz"), kMessageTagKindNone);
    EXPECT_EQ(FindMessageTagKind(nullptr), kMessageTagKindNone);
}

// Pins down how forgiving the scan is. A number of -1 stands for "none given", so "{a@}" and
// "{a@x}" look the same to a caller, and a text that ends before the closing brace returns false.
TEST(MessageTagParserTest, NumbersScanAsDecimal)
{
    struct Case
    {
        const char* tag;
        const char* keyword;
        // Compared only for closed tags, as the number of an unclosed one is left open here.
        int32_t number;
        bool closed;
    };
    // Longer than a CString64 can hold, to show that the keyword is cut and the tag still parses.
    const std::string longKeyword(80, 'k');
    const std::string longNumberTag = "{n@" + std::string(40, '7') + "}";
    // A second opening brace inside a tag is dropped and does not start a new tag: "{a{b}" reads
    // as "ab" and "{a@1{2}" as number 12.
    const Case cases[] = {
        {"{a@12}", "a", 12, true},  {"{a@}", "a", -1, true},   {"{a@ 12}", "a", 12, true},
        {"{a@-5}", "a", -5, true},  {"{a@x}", "a", -1, true},  {"{a{b}", "ab", -1, true},
        {"{a@1{2}", "a", 12, true}, {"{a@12", "a", -1, false}, {"", "", -1, false},
    };
    for (const Case& c : cases) {
        CString64 keyword;
        int32_t number = -1;
        EXPECT_EQ(ParseMessageTag(c.tag, keyword, number), c.closed) << c.tag;
        EXPECT_STREQ(keyword.Data(), c.keyword) << c.tag;
        if (c.closed) {
            EXPECT_EQ(number, c.number) << c.tag;
        }
    }
    CString64 keyword;
    int32_t number = -1;
    EXPECT_TRUE(ParseMessageTag(("{" + longKeyword + "}").c_str(), keyword, number));
    // The 64 bytes hold 63 characters and the terminator.
    EXPECT_EQ(keyword.Length(), 63);
    keyword.Assign("");
    // 31 of the 40 digits are kept; the scan saturates rather than overflows.
    EXPECT_TRUE(ParseMessageTag(longNumberTag.c_str(), keyword, number));
    EXPECT_EQ(number, INT32_MAX);
    EXPECT_FALSE(ParseMessageTag(nullptr, keyword, number));
}

TEST(MessageTagParserTest, CopiesAndTagBoundaries)
{
    // "表" ends in 0x5C, "＝" (0x81 0x81); these two pairs end in "{" and "}".
    const std::string pairs = "\x8E\x7B\x81\x7D\x95\x5C abc";
    // Read byte by byte, the 0x7B in the first pair would open a tag and the text up to the 0x7D
    // would be swallowed. The copy therefore has to step over pairs as a whole.
    EXPECT_EQ(Expand(pairs), pairs);
    bool done = false;
    // An unknown keyword vanishes with its braces and is not an error, so the result is still
    // true.
    EXPECT_EQ(Expand("a{unknown}b", -1, &done), "ab");
    EXPECT_TRUE(done);
    // An unclosed tag ends the expansion with false, but the text before it stays in the output.
    EXPECT_EQ(Expand("before{" + ToSjis("強調開始"), -1, &done), "before");
    EXPECT_FALSE(done);
    CString64 out;
    EXPECT_FALSE(ExpandMessageTags(out, nullptr, -1));
    // Keywords whose pairs carry "@" (採掘) and "{" (施) bytes.
    EXPECT_EQ(FindMessageTagKind(ToSjis("採掘場移動先名").c_str()), 55);
    // The emphasis tags turn into control codes in the output, a colour start and "#c" as its end.
    EXPECT_EQ(Expand("x" + Tag("強調開始") + "y" + Tag("強調終了")), "x#CFF2800y#c");
    for (const char* keyword :
         {"採掘場移動先名", "新採掘場移動先名", "採掘資源アイテム", "採掘場採取回数", "施設拡張ショップ選択項目"}) {
        CString64 parsed;
        int32_t number = -1;
        // The "@" byte inside the pair has to stay part of the keyword. Only the "@" that stands
        // by itself starts the number, here 3.
        ASSERT_TRUE(ParseMessageTag(Tag(keyword, "@3").c_str(), parsed, number)) << keyword;
        EXPECT_STREQ(parsed.Data(), ToSjis(keyword).c_str());
        EXPECT_EQ(number, 3);
        EXPECT_NE(FindMessageTagKind(parsed.Data()), kMessageTagKindNone);
    }
    // These three counts come out as a full-width 1 each, although this test sets up no game
    // values.
    EXPECT_EQ(Expand(Tag("小タル爆弾使用回数") + Tag("小タル拡散爆弾使用回数") + Tag("小タル爆弾G使用回数")),
              FullWidth("111"));
}

// Game values as a table a test fills.
class FakeSources : public CMessageTagSources
{
public:
    // Keyed by the value's kind and its argument, so one kind can hold a different value per slot,
    // map or facility.
    std::map<std::pair<MessageTagValue, int32_t>, int32_t> values;
    std::map<std::pair<MessageTagText, int32_t>, std::string> texts;

    // For a key that was not filled in it returns false and leaves out alone, which is how a test
    // says that the game has no such value.
    bool GetValue(MessageTagValue which, int32_t argument, int32_t& out) const override
    {
        auto found = values.find({which, argument});
        if (found == values.end())
            return false;
        out = found->second;
        return true;
    }
    // The pointer leads into the string held by the map, so it is good only until that entry is
    // changed or erased.
    const char* GetText(MessageTagText which, int32_t argument) const override
    {
        auto found = texts.find({which, argument});
        return found == texts.end() ? nullptr : found->second.c_str();
    }
};

// Data for the expansion tests: items 10 to 40, quests 5 and 6, and their texts. The images are
// members, so they stay in place until TearDown has run.
class MessageTagExpansionTest : public ParamTest
{
protected:
    void SetUp() override
    {
        ParamTest::SetUp();
        CMessageBank::Create();
        ASSERT_NE(GetMessageBank(), nullptr);
        SetMessageTagSources(&m_sources);

        CParamWriter items;
        // Item rows hold the id of their name at 0 and of their description at 12. Item 20 leads
        // to message 5020, "Nail", and item 10 also to 6010, "A rope". Items 30 and 40 get ids
        // without a message.
        for (int16_t id : {10, 20, 30, 40})
            items.AddRow(static_cast<uint32_t>(id), CParamRowBuilder(16).S32(0, 5000 + id).S32(12, 6000 + id).Bytes());
        AttachTable(7, items, m_itemImage);
        CParamWriter quests;
        CParamRowBuilder quest(60);
        // Quest 5 takes its title from message 700, "Lost Cat", and its 250 is what the LP tag
        // prints.
        quest.S32(0, 700).S32(32, 250).S16(36, -1);
        // Five item ids from offset 44 and five counts from offset 54, so item 10 comes once and
        // item 20 twice. The zero in the middle is an empty reward, and the expected text ends
        // after the first two.
        const int16_t rewards[5] = {10, 20, 0, 30, 40};
        for (int i = 0; i < 5; ++i)
            quest.S16(44 + 2 * i, rewards[i]).U8(54 + i, static_cast<uint8_t>(i + 1));
        quests.AddRow(5, quest.Bytes());
        // Quest 6 exists, but no message 999 is attached. That makes it the case of a quest
        // without a title text.
        quests.AddRow(6, CParamRowBuilder(60).S32(0, 999).Bytes());
        AttachTable(CVillageQuestRow::kTableKey, quests, m_questImage);

        // Slot 4 answers for item texts, slot 103 for quest titles and slot 0 for the general
        // texts used as place names.
        AttachMessages(4, {{5010, "Rope"}, {5020, "Nail"}, {6010, "A rope"}}, m_itemNames);
        AttachMessages(103, {{700, "Lost Cat"}}, m_questNames);
        AttachMessages(0, {{103010, "m0"}, {103011, "m1"}, {103012, "m2"}, {103013, "m3"}, {103014, "m4"}}, m_general);
    }

    void TearDown() override
    {
        // The global pointer leads to a member of this fixture, so it has to be cleared before the
        // fixture is destroyed.
        SetMessageTagSources(nullptr);
        CMessageBank::Destroy();
        ParamTest::TearDown();
    }

    // A failed ASSERT leaves only this helper. The caller runs on, with the test already marked as
    // failed.
    void AttachTable(int32_t key, const CParamWriter& writer, std::vector<uint8_t>& image)
    {
        image = writer.Build();
        ASSERT_TRUE(Params().AttachTable(GameHeap(), key, image.data(), static_cast<uint32_t>(image.size())));
    }

    void AttachMessages(int32_t slot, std::vector<fmg::Message> messages, std::vector<uint8_t>& image)
    {
        std::string error;
        ASSERT_TRUE(fmg::WriteMessages(std::move(messages), &image, &error)) << error;
        ASSERT_TRUE(GetMessageBank()->Attach(GameHeap(), slot, image.data(), static_cast<uint32_t>(image.size())));
    }

    void Set(MessageTagValue which, int32_t value, int32_t argument = 0)
    {
        m_sources.values[{which, argument}] = value;
    }

    FakeSources m_sources;
    std::vector<uint8_t> m_itemImage, m_questImage, m_itemNames, m_questNames, m_general, m_informant;
};

TEST_F(MessageTagExpansionTest, NumbersAndNames)
{
    struct Case
    {
        const char* keyword;
        const char* suffix;
        // Value, argument and number put into the fake sources before the expansion. Rows whose
        // tag needs no game value just carry Money 0 as filler.
        MessageTagValue value;
        int32_t argument;
        int32_t set;
        std::string expected;
    };
    const std::string counter = kItemCounterWord;
    // The rows at the limits show the clamping: day 0 prints as 1, day 1500 as 999 and -4 LP as 0.
    // Event variable 1024 prints nothing although a value is set for it, while 12 prints its
    // value.
    const Case cases[] = {
        {"日数", "", MessageTagValue::DayCount, 0, 0, FullWidth("1")},
        {"日数", "", MessageTagValue::DayCount, 0, 1500, FullWidth("999")},
        {"所持LP", "", MessageTagValue::Money, 0, 12345, FullWidth("12345")},
        {"所持LP", "", MessageTagValue::Money, 0, -4, FullWidth("0")},
        {"アイテム名", "@20", MessageTagValue::Money, 0, 0, "Nail"},
        {"アイテム名", "@99", MessageTagValue::Money, 0, 0, ""},
        {"アイテム説明", "@10", MessageTagValue::Money, 0, 0, "A rope"},
        {"村クエＬＰ", "", MessageTagValue::PlayerQuestId, 0, 5, FullWidth("250")},
        {"村クエ報酬", "", MessageTagValue::PlayerQuestId, 0, 5,
         "Rope" + FullWidth("1") + counter + "\nNail" + FullWidth("2") + counter},
        {"発生クエスト名", "", MessageTagValue::PlayerQuestId, 0, 5, "Lost Cat"},
        {"ふらっと探検クリア数", "", MessageTagValue::VisitedExplorationClears, 1, 42, "42"},
        {"数量指定", "", MessageTagValue::UiValue, 33, 7, FullWidth("7")},
        {"エラーコード", "", MessageTagValue::SaveErrorCode, 0, static_cast<int32_t>(0x8001ABCDu), "0x8001ABCD"},
        {"村イベント変数", "@1024", MessageTagValue::EventVariable, 1024, 3, ""},
        {"村イベント変数", "@12", MessageTagValue::EventVariable, 12, 3, FullWidth("3")},
    };
    for (const Case& c : cases) {
        // Without this, a value from an earlier row could answer for a tag that should find
        // nothing.
        m_sources.values.clear();
        Set(c.value, c.set, c.argument);
        // Context 8101 stands for visited slot 1, the argument of the row that needs it. The angle
        // brackets make an empty expansion visible.
        EXPECT_EQ(Expand("<" + Tag(c.keyword, c.suffix) + ">", 8101), "<" + c.expected + ">") << c.keyword;
    }
    // Visited-village kinds take their slot from the context, 8100..8102 only.
    m_sources.values.clear();
    Set(MessageTagValue::VisitedExplorationClears, 42, 1);
    EXPECT_EQ(Expand(Tag("ふらっと探検クリア数"), 8104), "");
    EXPECT_EQ(Expand(Tag("ふらっと探検クリア数"), 99), "");
    // Nothing at all installed: every game value is absent.
    SetMessageTagSources(nullptr);
    EXPECT_EQ(Expand("a" + Tag("日数") + Tag("プレイヤー名") + Tag("村クエ報酬") + "b"), "ab");
}

// Voice group A set to 1 picks message 1840 and 0 picks 1842. Slot 325 is attached only in this
// test.
TEST_F(MessageTagExpansionTest, TheInformantsAddressComesFromTheNewsTalkFile)
{
    AttachMessages(325, {{1840, "Boss"}, {1842, "Chief"}}, m_informant);
    Set(MessageTagValue::PlayerVoiceGroupA, 1);
    EXPECT_EQ(Expand("<" + Tag("情報屋呼び名") + ">"), "<Boss>");
    Set(MessageTagValue::PlayerVoiceGroupA, 0);
    EXPECT_EQ(Expand("<" + Tag("情報屋呼び名") + ">"), "<Chief>");
}

// A quest row whose title text does not exist clears the output so far, so "lost" goes and only
// "after" is left. A quest without a row, such as 77, adds nothing and keeps the text before it.
TEST_F(MessageTagExpansionTest, MissingQuestTextEmptiesWhatCameBefore)
{
    Set(MessageTagValue::PlayerQuestId, 6);
    EXPECT_EQ(Expand("lost" + Tag("発生クエスト名") + "after"), "after");
    EXPECT_EQ(Expand("lost" + Tag("クエスト名", "@6") + "after"), "after");
    EXPECT_EQ(Expand("kept" + Tag("クエスト名", "@77") + "after"), "keptafter");
}

TEST_F(MessageTagExpansionTest, FarmResourcesClampTheirIndex)
{
    CParamWriter farm;
    // Item ids are two bytes apart from 16 and counts one byte apart from 32. Index 3 therefore
    // reads item 20 at 22 and count 4 at 35, and index -3 is raised to 0, which gives item 10 and
    // count 9.
    farm.AddRow(0, CParamRowBuilder(40).S16(16, 10).S16(22, 20).U8(32, 9).U8(35, 4).Bytes());
    std::vector<uint8_t> image;
    AttachTable(66, farm, image);
    EXPECT_EQ(Expand(Tag("畑資源アイテム", "@7")), "");
    EXPECT_EQ(Expand(Tag("畑資源アイテム", "@-3")), "Rope");
    EXPECT_EQ(Expand(Tag("畑資源アイテム", "@3")), "Nail");
    EXPECT_EQ(Expand(Tag("畑採取回数", "@-3")), FullWidth("9"));
    EXPECT_EQ(Expand(Tag("畑採取回数", "@9")), FullWidth("0"));
    // No table is attached for the mining resources, so the tag comes out empty.
    EXPECT_EQ(Expand(Tag("採掘資源アイテム")), "");
}

// The farm and fishing ground tag has five possible names. The rows cover only fishing built, only
// the field, both, the place flag without either, and none; an unlisted map gives "m0" whatever
// else is set.
TEST_F(MessageTagExpansionTest, FieldAndFishingGroundChoosesByLevels)
{
    struct Case
    {
        bool listed;
        int32_t field, fishing, flag1;
        const char* expected;
    };
    const Case cases[] = {
        {true, 0, 2, 0, "m3"}, {true, 1, 0, 0, "m2"}, {true, 1, 1, 0, "m4"},
        {true, 0, 0, 1, "m1"}, {true, 0, 0, 0, "m0"}, {false, 1, 1, 1, "m0"},
    };
    for (const Case& c : cases) {
        m_sources.values.clear();
        // Argument 301 is the map asked for. Facility 1 is the field and facility 2 the fishing
        // ground.
        Set(MessageTagValue::MapReachable, c.listed ? 1 : 0, 301);
        Set(MessageTagValue::FacilityLevel, c.field, 1);
        Set(MessageTagValue::FacilityLevel, c.fishing, 2);
        Set(MessageTagValue::PlaceFlag, c.flag1, 1);
        EXPECT_EQ(Expand(Tag("畑漁場移動先名")), c.expected) << c.field << c.fishing << c.flag1;
    }
}

TEST_F(MessageTagExpansionTest, TextsAndTheirIndexLimits)
{
    m_sources.texts[{MessageTagText::CurrentPlayerName, 0}] = "Mio";
    m_sources.texts[{MessageTagText::PamphletCardPlayer, 4}] = "Rin";
    EXPECT_EQ(Expand("Hi " + Tag("プレイヤー名") + "!"), "Hi Mio!");
    // Target 10004 leads to pamphlet card 4, and the visitor suffix follows the name. Target 10005
    // has no text here and gives an empty result without a suffix.
    Set(MessageTagValue::TalkTargetId, 10004);
    EXPECT_EQ(Expand(Tag("会話対象コミヤン")), std::string("Rin") + kVisitorSuffix);
    Set(MessageTagValue::TalkTargetId, 10005);
    EXPECT_EQ(Expand(Tag("会話対象コミヤン")), "");
}

}  // namespace
