/*
 * Checks which topic a cat's free talk picks when the selector asks the game's talk sources, with
 * condition rows, medals and celebrations as input. The fixture builds parameter tables and
 * message texts in memory; a test attaches what it needs, boots a game, changes its state and then
 * asks a CTalkSelector. The condition walk answers with an entry id or -1, a whole conversation
 * with talk file times 100000 plus entry. The message bank and the topic's card index outlive a
 * single test, so TearDown has to put both back.
 */
#include "field/GameTalkSources.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/CelebrationRecord.h"
#include "gamedata/records/MedalRecord.h"
#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "resource/MessageBank.h"
#include "save/PlayerProfile.h"

#include "fmg/FmgWriter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTalkFile = 703;
constexpr int32_t kCat = 20;       // talk file 703, group 3 member 0
constexpr int32_t kMate = 21;      // its group mate, member 4
constexpr uint32_t kSeed = 12345;  // the general source's seed in every case

// Bit i of a TalkCondition mask: the i-th of 702..777, 800, ...
std::vector<uint8_t> MaskFor(std::initializer_list<int32_t> files)
{
    std::vector<uint8_t> mask(17, 0);
    for (const int32_t file : files) {
        // File 703 gives bit 1, so byte 0 becomes 0x02; file 710 gives bit 8, the lowest bit of
        // byte 1. A file below 702 would give a negative bit, which neither the index nor the
        // shift can take.
        const int32_t bit = file - 702;  // the files of these cases lie in 702..777
        mask[size_t(bit / 8)] |= uint8_t(1u << (bit % 8));
    }
    return mask;
}

struct Row
{
    uint32_t id;
    std::vector<uint8_t> mask;
    uint8_t chance;
    int32_t value;
};

// The first draw of the general source, as a talk condition's chance sees
// it.
int32_t FirstChanceDraw()
{
    CRandomGenerator probe(kSeed);
    // Widening to 64 bits before abs keeps the lowest 32-bit draw valid, as its magnitude does not
    // fit in int32_t. A raw draw of 0xFFFFFFFF reads as -1 and gives 1. The result lies in 0 to
    // 99, so a chance of 99 lets any draw through.
    return int32_t(uint32_t(std::abs(int64_t(int32_t(probe.Next())))) % 100u);
}

// A new game of eleven resident cats over a TalkCondition table and the
// texts of talk file 703, with the game's talk sources.
class GameTalkSourcesTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        CParamWriter cats;
        cats.AddRow(0, CatRow({.id = 0, .resident = true}).Bytes());
        // Ten cats, 20 to 29, join cat 0 to make the eleven that the case of more than nine
        // residents relies on. Only cat 20 talks from file 703; the rest use 710.
        for (uint32_t id = kCat; id < kCat + 10; ++id) {
            const Cat cat{
                .id = id, .resident = true, .workplace = 1, .talkFile = uint16_t(id == kCat ? kTalkFile : 710)};
            CParamRowBuilder row = CatRow(cat);
            // The shared group lets cat 20 tell entry 15040 about cat 21 in the group mate case,
            // where the row's mask is empty.
            if (id == kCat || id == kMate)
                row.S32(144, 3).S32(148, id == kCat ? 0 : 4);
            cats.AddRow(id, row.Bytes());
        }
        cats.AddRow(100, CatRow({.id = 100, .kind = 6, .talkFile = 704}).Bytes());
        m_params.Attach(kCharacterKey, cats);
        CMessageBank::Create();
        ASSERT_NE(GetMessageBank(), nullptr);
    }

    void TearDown() override
    {
        // The bank goes before the images attached to it, so it is not left pointing at freed
        // texts.
        CMessageBank::Destroy();
        m_texts.clear();
        // The case of the received cards leaves 3 in this index, which a later test would
        // otherwise start with.
        ResetTalkTopicCardIndex();
        VillageTestFixture::TearDown();
    }

    void AttachRows(const std::vector<Row>& rows)
    {
        CParamWriter table;
        for (const Row& row : rows) {
            // A row is 24 bytes: the mask in bytes 0 to 16, the chance in 17 and the value from
            // 20. A mask longer than 17 bytes would run into the chance.
            CParamRowBuilder bytes(24);
            for (size_t i = 0; i < row.mask.size(); ++i)
                bytes.U8(i, row.mask[i]);
            table.AddRow(row.id, bytes.U8(17, row.chance).S32(20, row.value).Bytes());
        }
        m_params.Attach(85, table);
    }

    // A failed ASSERT returns from this helper only; the calling test goes on without the texts.
    void AttachTexts(int32_t talkFile, std::vector<fmg::Message> messages)
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(fmg::WriteMessages(std::move(messages), &image, &error)) << error;
        // The image must stay alive while the bank is in use. When m_texts grows, its inner
        // vectors are moved and keep their buffers, so a pointer attached for an earlier file
        // stays valid.
        m_texts.push_back(std::move(image));
        const std::vector<uint8_t>& kept = m_texts.back();
        ASSERT_TRUE(GetMessageBank()->Attach(GetHeap(kHeapGameResource), TalkFileToMessageSlot(talkFile), kept.data(),
                                             uint32_t(kept.size())));
    }

    // The roster's answer is dereferenced unchecked, so id must be one of the cats from SetUp and
    // the game must be booted.
    CCatRecord& Record(int32_t id) { return *Roster().FindById(id); }

    std::vector<std::vector<uint8_t>> m_texts;
};

// A TalkCondition row against the cat and its village: the rows, what the
// case changes in the new game, the topic the cat's free talk tells (-1
// none) and the album card it names (-1 no card topic). Every row's text
// exists.
struct ConditionCase
{
    const char* name;
    std::vector<Row> rows;
    // Empty, from nullptr, when the new game already meets the case; the test looks before calling
    // it.
    std::function<void(CGameData&, CVillageData&, CCatRoster&)> state;
    int32_t entry;
    int32_t card = -1;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of a dump
// of its bytes.
void PrintTo(const ConditionCase& c, std::ostream* out) { *out << c.name; }

using State = std::function<void(CGameData&, CVillageData&, CCatRoster&)>;

State Money(int64_t amount)
{
    // The amount is captured by value because the lambda is stored in the case table and runs long
    // after this call has returned.
    return [amount](CGameData& data, CVillageData&, CCatRoster&) { data.GetItemStorage().SetMoney(amount); };
}

// The village's day counter at counter; the player's last work on day work.
State Days(int32_t counter, int16_t work = 0)
{
    return [counter, work](CGameData& data, CVillageData& village, CCatRoster&) {
        data.GetPlayerAt(0)->SetLastWorkDay(work);
        // A counter already at or past the target is left alone. Days(12, 2) leaves a gap of 12 -
        // 2 = 10 days since the last work.
        while (village.GetDayCounter() < counter)
            village.GetProgress().AdvanceDay();
    };
}

State OnCat(int32_t id, std::function<void(CCatRecord&)> change)
{
    return [id, change](CGameData&, CVillageData&, CCatRoster& roster) { change(*roster.FindById(id)); };
}

// Four cards received today, the second while not hosting, the last twice.
void ReceiveCards(CGameData& data, CVillageData&, CCatRoster&)
{
    // The cards start with bytes 1 to 4, so no two are alike. The one with i of 3 is counted
    // twice, and 3 is also the album card the case expects to be named.
    for (int32_t i = 0; i < 4; ++i) {
        CVillageCard card;
        card.Bytes()[0] = uint8_t(1 + i);
        card.StampExchangeDay();
        card.CountExchange();
        if (i == 3)
            card.CountExchange();
        card.SetReceivedAsHost(i != 1);
        ASSERT_NE(data.GetVillageCardAlbum().AddOrReplace(card), nullptr);
    }
}

// These two are computed at start-up and copied into the case table, so they must be defined above
// it in the same file.
const std::vector<uint8_t> kMine = MaskFor({kTalkFile});
const int32_t kDraw = FirstChanceDraw();

// Limits are tested from both sides: money of 50000 tells the topic and 49999 does not, ten days
// do and nine do not, a chance equal to the draw passes and one below it fails. Where a case has
// three rows, just the entry of the last one listed is expected: eleven residents tell 13800, not
// 13900 or 14000.
const ConditionCase kConditionCases[] = {
    {"money above 49,999", {{13700, kMine, 99, 370}}, Money(50000), 13700},
    {"money of 49,999", {{13700, kMine, 99, 370}}, Money(49999), -1},
    {"another cat's file", {{13700, MaskFor({702, 710}), 99, 370}}, Money(50000), -1},
    {"a chance under the draw", {{13700, kMine, uint8_t(kDraw - 1), 370}}, Money(50000), -1},
    {"a chance at the draw", {{13700, kMine, uint8_t(kDraw), 370}}, Money(50000), 13700},
    {"more than nine residents",
     {{14000, kMine, 99, 400}, {13900, kMine, 99, 390}, {13800, kMine, 99, 380}},
     nullptr,
     13800},
    {"back from a quest",
     {{10200, kMine, 99, 20}},
     OnCat(kCat, [](CCatRecord& cat) { cat.SetTalkTopicValue(3); }),
     10200},
    {"the event level raised",
     {{11800, kMine, 99, 180}},
     [](CGameData&, CVillageData& village, CCatRoster&) { village.GetEventLevelRecord().SetLevel(1); },
     11800},
    {"a master at work",
     {{13200, kMine, 99, 320}, {13100, kMine, 99, 310}, {13000, kMine, 99, 300}},
     OnCat(kMate, [](CCatRecord& cat) { cat.SetMaster(true); }),
     13000},
    {"the residents' experience",
     {{14300, kMine, 99, 430}, {14200, kMine, 99, 420}, {14100, kMine, 99, 410}},
     OnCat(kMate, [](CCatRecord& cat) { cat.SetExperience(30000); }),
     14100},
    {"moved to the field",
     {{14600, kMine, 99, 460}},
     OnCat(kCat,
           [](CCatRecord& cat) {
               cat.SetWorkplace(1);
               cat.SetPreviousWorkplace(12);
           }),
     14600},
    {"ten days since the last quest", {{13500, kMine, 99, 350}}, Days(10), 13500},
    {"nine days since the last quest", {{13500, kMine, 99, 350}}, Days(9), -1},
    {"ten days since the last work", {{13600, kMine, 99, 360}}, Days(12, 2), 13600},
    {"a group mate, whatever the mask", {{16100, MaskFor({}), 99, 500}}, nullptr, 15040},
    {"cards received today while hosting", {{16200, kMine, 99, 620}}, ReceiveCards, 16200, 3},
};

class GameTalkConditionTest : public GameTalkSourcesTest, public testing::WithParamInterface<ConditionCase>
{};

TEST_P(GameTalkConditionTest, TheRowTellsItsTopicWhenTheVillageMeetsIt)
{
    const ConditionCase& c = GetParam();
    // With a draw of 0, the case that uses kDraw - 1 would wrap to a chance of 255 and let the row
    // through.
    ASSERT_GT(kDraw, 0);
    AttachRows(c.rows);
    // The mate's text is there in all cases, so a missing text cannot be why the others do not
    // tell 15040.
    std::vector<fmg::Message> texts = {{15040, "mate"}};
    for (const Row& row : c.rows)
        texts.push_back({int32_t(row.id), "topic"});
    AttachTexts(kTalkFile, texts);
    CGameData& data = Boot();
    if (c.state)
        c.state(data, Village(), Roster());
    // Seeded after Boot and the state change, so that nothing they draw can shift the first draw
    // away from kDraw.
    GetRandomGenerator(kRandomGame).SetSeed(kSeed);
    CGameTalkSources sources;
    CTalkSelector selector(sources);
    EXPECT_EQ(selector.WalkConditions(Record(kCat).GetTalkMemory()), c.entry);
    if (c.card >= 0) {
        EXPECT_EQ(GetTalkTopicCardIndex(), c.card);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GameTalkConditionTest, testing::ValuesIn(kConditionCases),
                         [](const testing::TestParamInfo<ConditionCase>& info) {
                             // Test names may hold only letters, digits and underscores: "money of
                             // 49,999" becomes moneyof49999. Case names must still differ once
                             // stripped, since GoogleTest refuses duplicates.
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// The pending medals of kind 0 are cat 100's to announce, in the talk file
// of their row; a pending celebration is any cat's first topic, in its own.
TEST_F(GameTalkSourcesTest, MedalsAndCelebrationsAreAnnouncedFromTheirRecords)
{
    // Offset 4 holds the kind, 8 the entry and 14 the talk file. The numbers at offset 12 are 1, 5
    // and 9.
    CParamWriter medals;
    medals.AddRow(0, CParamRowBuilder(16).U8(4, 0).S32(8, 70000).S16(12, 1).U16(14, 704).Bytes());
    medals.AddRow(1, CParamRowBuilder(16).U8(4, 0).S32(8, 70010).S16(12, 5).U16(14, 704).Bytes());
    medals.AddRow(2, CParamRowBuilder(16).U8(4, 1).S32(8, 70020).S16(12, 9).U16(14, 704).Bytes());
    m_params.Attach(CMedalRecord::kTableKey, medals);
    CParamWriter celebrations;
    celebrations.AddRow(0, CParamRowBuilder(16).S32(8, 80000).S16(12, 1).Bytes());
    m_params.Attach(CCelebrationRecord::kTableKey, celebrations);
    AttachTexts(kTalkFile, {{0, "small talk"}});
    AttachTexts(704, {{0, "small talk"}});
    CGameData& data = Boot();
    CGameTalkSources sources;
    CTalkSelector selector(sources);
    CCatTalkMemory& medalCat = Record(100).GetTalkMemory();
    EXPECT_EQ(selector.SelectConversation(medalCat) / 100000, 704);  // nothing pending: small talk

    data.GetMedalRecord().SetState(0, 1);
    data.GetMedalRecord().SetState(1, 1);
    data.GetMedalRecord().SetState(2, 1);  // kind 1: cat 1150's
    // Medals 0 and 1 are both pending, and the row with 5 at offset 12 is told before the row with
    // 1. Medal 2 has 9 there but is of the other kind, so it does not win.
    EXPECT_EQ(selector.SelectConversation(medalCat), 704 * 100000 + 70010);
    EXPECT_EQ(selector.SelectConversation(Record(kCat).GetTalkMemory()) / 100000, kTalkFile);
    data.GetMedalRecord().SetMarked(1, 1);  // awarded
    // With medal 1 marked, medal 0 is next: 704 * 100000 + 70000 = 70470000.
    EXPECT_EQ(selector.SelectConversation(medalCat), 704 * 100000 + 70000);

    data.GetCelebrationRecord().SetState(0, 1);
    // The celebration row names no talk file, so the entry is joined to the cat's own 703, giving
    // 70380000.
    EXPECT_EQ(selector.SelectConversation(Record(kCat).GetTalkMemory()), kTalkFile * 100000 + 80000);
}

// The day's update reaches every roster cat: a condition that holds at the
// day's start is used up, and the small talk moves on.
TEST_F(GameTalkSourcesTest, TheDailyUpdateUsesUpWhatHoldsAtTheDaysStart)
{
    // No seed is needed here, as a chance of 99 passes on any draw.
    AttachRows({{11800, kMine, 99, 180}});
    AttachTexts(kTalkFile, {{11800, "raised"}});
    Boot();
    Village().GetEventLevelRecord().SetLevel(1);
    const int32_t stage = Record(kCat).GetTalkMemory().GetTopicByte(3);
    RunDailyTalkUpdate();
    for (const int32_t id : {kCat, kMate, 100})
        EXPECT_EQ(Record(id).GetTalkMemory().GetTopicByte(3), stage + 1) << id;
    CGameTalkSources sources;
    CTalkSelector selector(sources);
    // The same row and event level tell 11800 in the condition cases; here the daily update has
    // run first, so nothing is left to tell.
    EXPECT_EQ(selector.WalkConditions(Record(kCat).GetTalkMemory()), -1);
}

}  // namespace
