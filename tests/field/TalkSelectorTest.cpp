/*
 * Checks how the talk selector chooses what a cat says next: announcements and greetings first,
 * then one-time topics, conditions and small talk. CFakeSources stands in for the game's data, so
 * a test sets days, values, rows, existing texts and random draws, and reads the choice from the
 * entry number. What a cat has been told is kept in its CCatTalkMemory, so the order of calls on
 * one memory matters, and DailyUpdate marks the start of a new day. A second memory for the same
 * cat begins with nothing told.
 */
#include "field/TalkSelector.h"

#include "gamedata/cats/CatTalkMemory.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr int32_t kFile = 701;
constexpr int32_t kCat = 2130;

// A cat with talk file 701 whose messages are a set; random draws come from
// a list (then 0).
class CFakeSources : public CTalkSelectorSources
{
public:
    int32_t GetTalkFile(int32_t) override { return kFile; }
    bool HasCharacterRow(int32_t) override { return true; }
    // Texts exist for file 701 alone; a test leaves an entry out to see what the selector does
    // with a topic that has no text.
    bool HasMessage(int32_t talkFile, int32_t entry) override
    {
        return talkFile == kFile && messages.count(entry) != 0;
    }
    int32_t RandomNext() override
    {
        // A draw of 0 passes even a chance of 0, so a test without a list of draws never fails a
        // topic by chance.
        if (draws.empty())
            return 0;
        const int32_t draw = draws.front();
        draws.erase(draws.begin());
        return draw;
    }
    int32_t GetCatGroup(int32_t) override { return group; }
    int32_t GetPreviousCatGroup(int32_t) override { return previousGroup; }
    bool GetAcquaintances(int32_t, uint32_t* filled, int32_t* ownSlot) override
    {
        // Any own slot below -1 means that the cat has no acquaintances, and the outputs stay
        // unwritten.
        if (acquaintanceOwnSlot < -1)
            return false;
        *filled = acquaintances;
        *ownSlot = acquaintanceOwnSlot;
        return true;
    }
    bool GetAlbumCard(int32_t index, AlbumCard* out) override
    {
        const auto it = cards.find(index);
        if (it == cards.end())
            return false;
        *out = it->second;
        return true;
    }
    bool HasGreetingFlag(int32_t) override { return greeting; }
    int32_t GetVillageDay() override { return day; }
    bool GetPendingMedal(int32_t kind, int32_t* entry, int32_t* talkFile) override
    {
        // Answers for kind 0 and does not ask which cat is talking; its file is 702, so a medal
        // talk can be told from the cat's own.
        if (kind != 0 || medalEntry < 0)
            return false;
        *entry = medalEntry;
        *talkFile = 702;
        return true;
    }
    bool GetConditionRow(int32_t rowId, int32_t, ConditionRow* out) override
    {
        const auto it = rows.find(rowId);
        if (it == rows.end())
            return false;
        *out = it->second;
        return true;
    }
    int64_t GetValue(Value value, int32_t, int32_t argument) override
    {
        const auto it = values.find({static_cast<int32_t>(value), argument});
        // A value that was not set reads as 0, which leaves its condition unmet.
        return it == values.end() ? 0 : it->second;
    }
    bool HasImportedCat(int32_t) override { return imported; }
    int32_t GetImportedFactEntry(int32_t, int32_t fact) override
    {
        facts.push_back(fact);
        // The fact can be worked back from the entry number: 20005 is fact 5.
        return 20000 + fact;
    }

    std::set<int32_t> messages;
    std::vector<int32_t> draws;
    std::map<int32_t, ConditionRow> rows;
    std::map<std::pair<int32_t, int32_t>, int64_t> values;
    std::vector<int32_t> facts;
    std::map<int32_t, AlbumCard> cards;
    uint32_t acquaintances = 0;
    int32_t acquaintanceOwnSlot = -2;  // below -1: no acquaintance group
    int32_t group = 2;
    int32_t previousGroup = 2;
    int32_t day = 0;
    int32_t medalEntry = -1;
    bool greeting = false;
    bool imported = false;
};

CCatTalkMemory MemoryAt(int32_t catId, int32_t stage, int32_t topic, int32_t line)
{
    CCatTalkMemory memory;
    // Runs before the topic bytes are written, so the values given here are the ones that stand.
    memory.InitForCat(catId);
    memory.SetTopicByte(0, static_cast<uint8_t>(topic));
    memory.SetTopicByte(1, static_cast<uint8_t>(line));
    memory.SetTopicByte(2, 1);  // the free topic was told
    memory.SetTopicByte(3, static_cast<uint8_t>(stage));
    return memory;
}

TEST(TalkSelectorTest, EntryNumbersAndGreetingDays)
{
    // Stage, class, topic and line each take a digit above the last one: 3, 1, 2, 4 gives 30000 +
    // 1000 + 200 + 40. A topic of 10 would spill into the class digit and is refused.
    EXPECT_EQ(CTalkSelector::StagedEntryNumber(3, 1, 2, 4), 31240);
    EXPECT_EQ(CTalkSelector::StagedEntryNumber(0, 0, 10, 0), -1);
    EXPECT_EQ(CTalkSelector::StagedEntryNumber(0, 0, -1, 0), -1);
    // 10000 + 999 * 10 is the last number of the range; 1000 would give 20000, where the imported
    // facts begin in these tests.
    EXPECT_EQ(CTalkSelector::ConditionEntryNumber(999, 0), 19990);
    EXPECT_EQ(CTalkSelector::ConditionEntryNumber(1000, 0), -1);
    EXPECT_EQ(CTalkSelector::GreetingEntryForDay(4), 90110);
    EXPECT_EQ(CTalkSelector::GreetingEntryForDay(-1), -1);
    EXPECT_EQ(CTalkSelector::GreetingEntryForDay(-3), 90100);
    EXPECT_EQ(CTalkSelector::GreetingEntryForDay(5), 90120);
}

TEST(TalkSelectorTest, SmallTalkMovesOnByLineAndDayThenToTheGroupStages)
{
    CFakeSources sources;
    // Stage 0, class 0: topics 0-2, topic 0 with two lines; group 2 has stages
    // 3 and 4.
    sources.messages = {0, 10, 100, 200, 30200, 40200};
    CTalkSelector selector(sources);
    CCatTalkMemory memory = MemoryAt(kCat, 0, 0, 0);

    std::vector<int32_t> told;
    for (int day = 0; day < 7; ++day) {
        // Takes the talk file off and leaves the entry number.
        told.push_back(selector.SelectConversation(memory) % 100000);
        if (day == 0) {
            told.push_back(selector.SelectConversation(memory) % 100000);
            told.push_back(selector.SelectConversation(memory) % 100000);  // the last line repeats
        }
        // The day's end moves to the next topic even if lines are left: day 5 is back at entry 0,
        // told once, and day 6 goes on to 100 without telling 10.
        selector.DailyUpdate(memory);
    }
    EXPECT_EQ(told, (std::vector<int32_t>{0, 10, 10, 100, 200, 30200, 40200, 0, 100}));
}

TEST(TalkSelectorTest, AnnouncementsAndGreetingComeFirst)
{
    CFakeSources sources;
    sources.messages = {0};
    sources.greeting = true;
    sources.day = 4;
    CTalkSelector selector(sources);
    CCatTalkMemory cat = MemoryAt(kCat, 0, 0, 0);
    EXPECT_EQ(selector.SelectConversation(cat), kFile * 100000 + 90110);

    sources.medalEntry = 500;
    // The fake offers the medal to whoever asks, so it is the selector that gives it to cat 100
    // and keeps it from cat 2130.
    CCatTalkMemory medalCat = MemoryAt(100, 0, 0, 0);
    EXPECT_EQ(selector.SelectConversation(medalCat), 702 * 100000 + 500);
    EXPECT_EQ(selector.SelectConversation(cat), kFile * 100000 + 90110);  // other cats not affected
}

TEST(TalkSelectorTest, ImportedFactsStartOverAfterAllThirty)
{
    CFakeSources sources;
    sources.imported = true;
    CTalkSelector selector(sources);
    CCatTalkMemory memory = MemoryAt(kCat, 0, 0, 0);
    std::set<int32_t> seen;
    for (int i = 0; i < 30; ++i) {
        // The lowest possible numbers, so an index made from a signed remainder would fall below
        // zero.
        sources.draws = {INT32_MIN + i};  // any draw picks a fact not yet told
        seen.insert(selector.PickImportedFact(memory));
    }
    EXPECT_EQ(seen.size(), 30u);
    // One bit for each fact told, 30 in all: 0x3fffffff.
    EXPECT_EQ(static_cast<uint32_t>(memory.GetValue(2)), (1u << 30) - 1);
    sources.draws = {-7};
    const int32_t entry = selector.PickImportedFact(memory);
    // With all facts told the marks are cleared before the draw, so the single bit left is that of
    // the fact just told.
    EXPECT_EQ(static_cast<uint32_t>(memory.GetValue(2)), 1u << (entry - 20000));

    // As a free topic: once, and only while the line is 0.
    CCatTalkMemory fresh;
    // Not built by MemoryAt, which would mark the free topic as told.
    fresh.InitForCat(kCat);
    fresh.SetTopicByte(3, 0);
    sources.messages = {0};
    EXPECT_GE(selector.SelectConversation(fresh) % 100000, 20000);
    EXPECT_EQ(selector.SelectConversation(fresh) % 100000, 0);
}

TEST(TalkSelectorTest, OneTimeConditionsAreToldOnceAndOnlyWhenTheyBecomeTrue)
{
    CFakeSources sources;
    using V = CTalkSelectorSources::Value;
    // The fields are chance, topic and whether the row applies. Topic 30 is entry 10000 + 30 * 10
    // = 10300, and a chance of 99 passes any draw, as the remainder of 100 is at most 99.
    sources.rows[11000] = {99, 30, true};  // facility kind 3 built
    sources.rows[10900] = {99, 20, true};  // facility kind 0 built: no text
    sources.rows[13700] = {99, 40, true};  // money: told again and again
    sources.messages = {10300, 10400};
    CTalkSelector selector(sources);
    CCatTalkMemory memory = MemoryAt(kCat, 0, 0, 0);

    sources.values[{static_cast<int32_t>(V::kFacilityLevel), 3}] = 1;
    // The condition already holds when the day starts, so it is marked and its text 10300 stays
    // untold although it exists.
    selector.DailyUpdate(memory);  // true at the day start: marked
    EXPECT_EQ(selector.WalkConditions(memory), -1);

    sources.values[{static_cast<int32_t>(V::kFacilityLevel), 0}] = 1;
    sources.values[{static_cast<int32_t>(V::kMoney), 0}] = 50000;
    // The facility topic has no text and is passed over for the money topic, but its mark is set
    // anyway.
    EXPECT_EQ(selector.WalkConditions(memory), 10400);
    EXPECT_NE(memory.GetFlags() & 0x80u, 0u);  // used up without its text
    EXPECT_EQ(selector.WalkConditions(memory), 10400);

    // A blank memory and a text for 10200: now the facility topic is told once, and the money
    // topic follows.
    CCatTalkMemory other = MemoryAt(kCat, 0, 0, 0);
    sources.messages.insert(10200);
    sources.values[{static_cast<int32_t>(V::kFacilityLevel), 3}] = 0;
    EXPECT_EQ(selector.WalkConditions(other), 10200);
    EXPECT_EQ(selector.WalkConditions(other), 10400);
}

TEST(TalkSelectorTest, GroupsTellTheHighestUnmarkedThreshold)
{
    CFakeSources sources;
    using V = CTalkSelectorSources::Value;
    sources.rows[12700] = {99, 127, true};
    // A draw of 50 fails a chance of 0, so these rows can be told only because the group is judged
    // by the 99 of its first row, whose own topic is not told here.
    sources.rows[12600] = {0, 126, true};  // members take the first row's chance
    sources.rows[12500] = {0, 125, true};
    sources.messages = {11270, 11260, 11250};
    CTalkSelector selector(sources);
    CCatTalkMemory memory = MemoryAt(kCat, 0, 0, 0);
    sources.values[{static_cast<int32_t>(V::kResidents), 0}] = 100;
    // One draw for each of the two walks that tell something, not one for each row.
    sources.draws = {50, 50};
    EXPECT_EQ(selector.WalkConditions(memory), 11260);
    EXPECT_EQ(selector.WalkConditions(memory), 11250);
    EXPECT_EQ(selector.WalkConditions(memory), -1);
}

TEST(TalkSelectorTest, ChanceTakesTheMagnitudeUnsigned)
{
    CFakeSources sources;
    CTalkSelector selector(sources);
    // The magnitude modulo 100 must not exceed the chance: -100 gives 0 and passes 0, -101 gives 1
    // and fails. The magnitude of INT32_MIN doesn't fit a signed 32-bit number, hence the unsigned
    // step.
    const struct
    {
        int32_t draw;
        uint8_t chance;
        bool passes;
    } cases[] = {
        {0, 0, true},          {1, 0, false},          {-100, 0, true},
        {-101, 0, false},      {INT32_MIN, 47, false}, {INT32_MIN, 48, true},  // 2147483648 mod 100 = 48
        {INT32_MAX, 47, true}, {99, 98, false},        {99, 99, true},
    };
    for (const auto& c : cases) {
        sources.draws = {c.draw};
        // The chance is widened for the message because a uint8_t would be printed as a character.
        EXPECT_EQ(selector.PassesChance(c.chance), c.passes) << c.draw << " " << int{c.chance};
    }
}

// Acquaintance i's topic is 10000 + 10 value + 10 i; a present slot is
// drawn among those not marked, marked once its text exists, and those
// already there at the day's start are never told.
TEST(TalkSelectorTest, AcquaintancesAreToldOnceEachAndOnlyWhenNew)
{
    CFakeSources sources;
    sources.rows[16100] = {99, 500, false};  // no mask test: the row applies to no file
    // Slots 1, 3 and 6 are present, and 1 is the cat's own, which leaves 3 and 6 to draw from.
    // Topic 500 makes their entries 15030 and 15060.
    sources.acquaintances = (1u << 1) | (1u << 3) | (1u << 6);
    sources.acquaintanceOwnSlot = 1;
    sources.messages = {15030, 15060};
    CTalkSelector selector(sources);
    CCatTalkMemory memory = MemoryAt(kCat, 0, 0, 0);
    sources.draws = {0, 1};  // chance, then the second of slots 3 and 6
    EXPECT_EQ(selector.WalkConditions(memory), 15060);
    // The marks begin at bit 4, so slot 6 has bit 10.
    EXPECT_EQ(static_cast<uint32_t>(memory.GetValue(1)), 0x10u << 6);
    // Slot 3 alone is left, so a draw of 7 is reduced to it.
    sources.draws = {0, 7};
    EXPECT_EQ(selector.WalkConditions(memory), 15030);
    EXPECT_EQ(selector.WalkConditions(memory), -1);  // the own slot is never told

    // A slot without its text stays unmarked; at the day's start every
    // present slot is marked.
    CCatTalkMemory other = MemoryAt(kCat, 0, 0, 0);
    sources.messages = {15060};
    sources.acquaintances = 1u << 3;
    EXPECT_EQ(selector.WalkConditions(other), -1);
    EXPECT_EQ(other.GetValue(1), 0);
    // The text exists from here on, so the -1 at the end comes from the mark made by DailyUpdate.
    sources.messages = {15030};
    selector.DailyUpdate(other);
    EXPECT_EQ(static_cast<uint32_t>(other.GetValue(1)), 0x10u << 3);
    EXPECT_EQ(selector.WalkConditions(other), -1);
}

// A cat whose group changed tells the row of its new group.
TEST(TalkSelectorTest, AGroupChangeTellsTheNewGroupsRow)
{
    const struct
    {
        // Group 7 has changed but has no row, and 2 to 2 is no change; both give -1.
        int32_t group, previous, row;
    } cases[] = {{0, 12, 14500}, {6, 2, 15100},  {10, 12, 15200}, {13, 0, 15300},
                 {14, 0, 15400}, {12, 3, 15500}, {7, 12, -1},     {2, 2, -1}};
    EXPECT_EQ(CTalkSelector::GroupChangeRow(11), -1);
    for (const auto& c : cases) {
        CFakeSources sources;
        sources.group = c.group;
        sources.previousGroup = c.previous;
        for (int32_t row = 14500; row <= 15500; row += 100) {
            // Every row of the range is present and has its text, and its entry number equals its
            // row id: 14500 has topic 450, and 10000 + 450 * 10 is 14500 again. A wrong row would
            // thus show at once.
            sources.rows[row] = {99, (row - 10000) / 10, true};
            sources.messages.insert(row);
        }
        CTalkSelector selector(sources);
        CCatTalkMemory memory = MemoryAt(kCat, 0, 0, 0);
        EXPECT_EQ(selector.WalkConditions(memory), c.row) << c.group << " from " << c.previous;
    }
}

// The card lists: shown cards in use, received less than 3 days ago
// (recent) or 10 to 20 days ago more than twice (older), the most received
// first, five at most; a card topic names its card for the message tags.
TEST(TalkSelectorTest, CardTopicsTellTheMostReceivedRecentOrOlderCard)
{
    using Card = CTalkSelectorSources::AlbumCard;
    CFakeSources sources;
    // The fields are shown, times received and days since. Card 0 is the sixth recent one and
    // drops off, 2 is not shown and 3 is a day too old; -1 days still counts as recent. Among the
    // older ones 11 came only twice and 13 is past day 20.
    sources.cards = {
        {0, Card{true, 1, 0}},   {1, Card{true, 9, 2}},   {2, Card{false, 20, 0}}, {3, Card{true, 5, 3}},
        {4, Card{true, 3, -1}},  {5, Card{true, 4, 1}},   {6, Card{true, 2, 0}},   {7, Card{true, 8, 0}},
        {10, Card{true, 3, 10}}, {11, Card{true, 2, 15}}, {12, Card{true, 7, 20}}, {13, Card{true, 9, 21}},
    };
    CTalkSelector selector(sources);
    int32_t recent[CTalkSelector::kCardListSize] = {};
    ASSERT_EQ(selector.RecentCards(recent), 5);
    EXPECT_EQ(std::vector<int32_t>(recent, recent + 5), (std::vector<int32_t>{1, 7, 5, 4, 6}));
    int32_t older[CTalkSelector::kCardListSize] = {};
    ASSERT_EQ(selector.OlderCards(older), 2);
    EXPECT_EQ(std::vector<int32_t>(older, older + 2), (std::vector<int32_t>{12, 10}));

    // The chance is drawn for each card in turn: the first two fail.
    ResetTalkTopicCardIndex();
    sources.rows[16200] = {10, 620, true};
    sources.messages = {16200};
    // Against a chance of 10 the draws fail cards 1 and 7 and pass the third in the list, card 5.
    sources.draws = {50, 50, 5};
    CCatTalkMemory memory = MemoryAt(kCat, 0, 0, 0);
    EXPECT_EQ(selector.WalkConditions(memory), 16200);
    EXPECT_EQ(GetTalkTopicCardIndex(), 5);
    // With the recent row gone the older list gets its turn; the draws are used up, so 0 passes
    // its first card, 12.
    sources.rows.erase(16200);
    sources.rows[16210] = {99, 621, true};
    sources.messages = {16210};
    EXPECT_EQ(selector.WalkConditions(memory), 16210);
    EXPECT_EQ(GetTalkTopicCardIndex(), 12);
    ResetTalkTopicCardIndex();
}

}  // namespace
