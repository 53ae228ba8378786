/*
 * Picks what a cat says next and packs it into one number, talk file times 100000 plus entry, or
 * -1 when there is nothing to say. SelectConversation tries the special occasions in a fixed
 * order, then a free topic from imported facts or the condition tables, and last the staged talk
 * addressed by stage, level class, topic and line. Progress lives in the caller's CCatTalkMemory
 * as topic bytes, flag bits and two value words, so most choices also write to it. DailyUpdate
 * moves the topic or stage on by a day and marks conditions that already hold, which keeps
 * WalkConditions to news. The album card behind a card remark is kept outside the memory, in one
 * index shared by the whole program.
 */
#include "field/TalkSelector.h"

#include "gamedata/cats/CatTalkMemory.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Value = CTalkSelectorSources::Value;

// Leaves five decimal digits for the entry: file 700 with entry 31720 becomes 70031720. Entries
// must stay below 100000 or they would run into the file number.
constexpr int32_t kTalkIdScale = 100000;
constexpr int32_t kFactCount = 30;
// Bounds the search when picked facts turn out to have no entry for the cat.
constexpr int32_t kFactTries = 10;
constexpr int32_t kMedalCat0 = 100;
constexpr int32_t kMedalCat1 = 1150;
constexpr int32_t kGuestGreetingRow = 15900;
constexpr int32_t kHostRow = 14400;
constexpr int32_t kAcquaintanceRow = 16100;
constexpr int32_t kRecentCardRow = 16200;
constexpr int32_t kOlderCardRow = 16210;
constexpr int32_t kAcquaintanceSlots = 10;
// Slot 0's bit in the extra word; slots 0 to 9 take 0x10 to 0x2000. The four bits below belong to
// the extra conditions in kGroups, so a new extra condition must avoid both ranges.
constexpr uint32_t kAcquaintanceBit = 0x10;
constexpr int32_t kAlbumCards = 100;

// Album index of the card last chosen by CardEntry. Zero is the reset value and also a valid
// index, so a 0 alone does not tell whether a card was mentioned.
int32_t g_talkTopicCardIndex = 0;

// Topic bytes of the memory.
int32_t Topic(const CCatTalkMemory& m) { return static_cast<int8_t>(m.GetTopicByte(0)); }
// The bytes are read as signed, so a -1 stored as 255 comes back as -1 and the range checks can
// catch it.
int32_t Line(const CCatTalkMemory& m) { return static_cast<int8_t>(m.GetTopicByte(1)); }
bool FreeTopicTold(const CCatTalkMemory& m) { return m.GetTopicByte(2) != 0; }
int32_t Stage(const CCatTalkMemory& m) { return static_cast<int8_t>(m.GetTopicByte(3)); }
void SetTopic(CCatTalkMemory& m, int32_t v) { m.SetTopicByte(0, static_cast<uint8_t>(v)); }
void SetLine(CCatTalkMemory& m, int32_t v) { m.SetTopicByte(1, static_cast<uint8_t>(v)); }
void SetStage(CCatTalkMemory& m, int32_t v) { m.SetTopicByte(3, static_cast<uint8_t>(v)); }
// Value word 1 is used as a bit set: conditions flagged extra in the low four bits, mentioned
// acquaintances above them.
uint32_t ExtraBits(const CCatTalkMemory& m) { return static_cast<uint32_t>(m.GetValue(1)); }
void SetExtraBits(CCatTalkMemory& m, uint32_t v) { m.SetValue(1, static_cast<int32_t>(v)); }
// Value word 2 holds one bit per imported fact, bits 0 to 29.
uint32_t FactBits(const CCatTalkMemory& m) { return static_cast<uint32_t>(m.GetValue(2)); }
void SetFactBits(CCatTalkMemory& m, uint32_t v) { m.SetValue(2, static_cast<int32_t>(v)); }
// Stages 3 to 5 are the three days on which the topic comes from the cat's group instead of the
// running topic count.
bool IsGroupStage(int32_t stage) { return stage >= 3 && stage <= 5; }

// A condition: value (with argument) above threshold.
struct Condition
{
    int32_t row;
    Value value;
    int32_t argument;
    // The comparison is strict, so 999 asks for 1000 or more, and -1 lets a value of 0 pass.
    int64_t above;
    // Must be unique within its word, across both kOneTime and kGroups; two conditions sharing a
    // bit would silence each other.
    uint32_t bit;  // 0: none
    bool extra;    // the bit is of the extra word
};

// One-time rows, orders 1 to 19.
constexpr Condition kOneTime[] = {
    {10100, Value::kDaysSinceStamp54, 0, -1, 0x1, false},   {10200, Value::kResetMarker, 0, 0, 0x2, false},
    {10300, Value::kFacilityListSum, 0, 999, 0x4, false},   {10900, Value::kFacilityLevel, 0, 0, 0x80, false},
    {11000, Value::kFacilityLevel, 3, 0, 0x100, false},     {11100, Value::kFacilityLevel, 2, 0, 0x200, false},
    {11200, Value::kFacilityLevel, 1, 0, 0x400, false},     {11300, Value::kFacilityLevel, 4, 0, 0x800, false},
    {11700, Value::kFacilityLevel, 5, 1, 0x8000, false},    {11800, Value::kEventRaisedCounter, 0, 0, 0x10000, false},
    {11900, Value::kFacilityLevel, 11, 0, 0x20000, false},  {12000, Value::kFacilityLevel, 8, 0, 0x40000, false},
    {12100, Value::kFacilityLevel, 10, 0, 0x80000, false},  {12200, Value::kFacilityLevel, 9, 0, 0x100000, false},
    {12300, Value::kFacilityLevel, 12, 0, 0x200000, false}, {12400, Value::kFacilityLevel, 13, 0, 0x400000, false},
    {11400, Value::kFacilityLevel, 5, 0, 0x1000, false},    {11500, Value::kFacilityLevel, 7, 4, 0x2000, false},
    {11600, Value::kFacilityLevel, 6, 0, 0x4000, false},
};

// Grouped rows, highest threshold first; the first row's chance holds for
// the group. Groups 0 and 1 are one-time conditions (daily marking), 2 and 3
// extra bits, the rest have no bit.
struct Group
{
    // Only the first count members are meaningful; a group of two leaves the third zeroed.
    Condition members[3];
    int32_t count;
};

// The order matters because the walk takes the first member that holds. With 120 residents row
// 12700 comes first, as 120 > 119; once its bit is set, a later walk can still reach 12600, unless
// that one is marked too.
constexpr Group kGroups[] = {
    {{{13200, Value::kWorkingCats, 0, 19, 0x2000000, false},
      {13100, Value::kWorkingCats, 0, 9, 0x1000000, false},
      {13000, Value::kWorkingCats, 0, 0, 0x800000, false}},
     3},
    {{{12700, Value::kResidents, 0, 119, 0x10000000, false},
      {12600, Value::kResidents, 0, 99, 0x8000000, false},
      {12500, Value::kResidents, 0, 79, 0x4000000, false}},
     3},
    {{{12900, Value::kResidentExperience, 0, 999999, 0x2, true},
      {12800, Value::kResidentExperience, 0, 499999, 0x1, true}},
     2},
    {{{13400, Value::kFacilitiesAtLevel6, 0, 2, 0x8, true}, {13300, Value::kFacilitiesAbove0, 0, 2, 0x4, true}}, 2},
};

// Rows without a bit after the acquaintances.
constexpr Condition kUntracked[] = {
    {13500, Value::kDaysSincePlayerStampA, 0, 9, 0, false},
    {13600, Value::kDaysSincePlayerStampB, 0, 9, 0, false},
    {13700, Value::kMoney, 0, 49999, 0, false},
};

// Without bits nothing here is used up, so the same row can come again whenever the chance passes.
// With 35 residents 14000 fails and 13900 is the first to hold.
constexpr Group kUntrackedGroups[] = {
    {{{14000, Value::kResidents, 0, 59, 0, false},
      {13900, Value::kResidents, 0, 29, 0, false},
      {13800, Value::kResidents, 0, 9, 0, false}},
     3},
    {{{14300, Value::kResidentExperience, 0, 63135, 0, false},
      {14200, Value::kResidentExperience, 0, 39459, 0, false},
      {14100, Value::kResidentExperience, 0, 23675, 0, false}},
     3},
};

}  // namespace

int32_t CTalkSelector::StagedEntryNumber(int32_t stage, int32_t levelClass, int32_t topic, int32_t line)
{
    for (const int32_t term : {stage, levelClass, topic, line}) {
        if (term < 0 || term > 9)
            return -1;
    }
    return stage * 10000 + levelClass * 1000 + topic * 100 + line * 10;
}

// A row value of 0 to 999 maps into 10000 to 19999: value 50 with digit 0 gives 10500.
int32_t CTalkSelector::ConditionEntryNumber(int32_t value, int32_t digit)
{
    if (value < 0 || value > 999 || digit < 0 || digit > 9)
        return -1;
    return 10000 + 10 * value + digit;
}

// Each slot has its own text, ten entries apart, counted from the row's value: value 50 and slot 3
// give 10530.
int32_t CTalkSelector::AcquaintanceEntryNumber(int32_t value, int32_t index, int32_t digit)
{
    if (value < 0 || value > 999 || digit < 0 || digit > 9)
        return -1;
    return 10000 + 10 * value + 10 * index + digit;
}

// Groups 0 to 6 follow a formula, group 4 giving 14900, while the higher ones are listed since
// their rows are not in group order. A group without a row gives -1 and the caller skips the
// remark.
int32_t CTalkSelector::GroupChangeRow(int32_t group)
{
    if (group >= 0 && group <= 6)
        return 14500 + 100 * group;
    switch (group) {
    case 10:
        return 15200;
    case 12:
        return 15500;
    case 13:
        return 15300;
    case 14:
        return 15400;
    default:
        return -1;
    }
}

// The three greetings rotate by day: day 7 leaves 1 and gives 90110. A negative day can leave a
// negative remainder, which ends in the default.
int32_t CTalkSelector::GreetingEntryForDay(int32_t day)
{
    switch (day % 3) {
    case 0:
        return 90100;
    case 1:
        return 90110;
    case 2:
        return 90120;
    default:
        return -1;
    }
}

bool CTalkSelector::PassesChance(uint8_t chance)
{
    const auto draw = static_cast<uint32_t>(m_sources.RandomNext());
    // The magnitude taken unsigned: INT32_MIN has no signed one.
    const uint32_t magnitude = (draw & 0x80000000u) != 0 ? 0u - draw : draw;
    // The comparison is inclusive: a chance of 0 still passes on a remainder of 0, and 99 or more
    // passes every time.
    return magnitude % 100u <= chance;
}

int32_t CTalkSelector::CountTopics(int32_t talkFile, int32_t stage, int32_t levelClass)
{
    int32_t count = 0;
    while (count < 10 && m_sources.HasMessage(talkFile, StagedEntryNumber(stage, levelClass, count, 0)))
        ++count;
    return count;
}

int32_t CTalkSelector::CountLines(int32_t talkFile, int32_t stage, int32_t levelClass, int32_t topic)
{
    int32_t count = 0;
    while (count < 10 && m_sources.HasMessage(talkFile, StagedEntryNumber(stage, levelClass, topic, count)))
        ++count;
    return count;
}

// Returns 0 without a talk file and 2 when stage 3 has no text. Both lie outside the group stages,
// so the caller falls back to ordinary topics. Stages must be present in sequence: a stage 5
// without a stage 4 is not reached.
int32_t CTalkSelector::HighestGroupStage(int32_t talkFile, int32_t levelClass, int32_t topic)
{
    if (talkFile < 0)
        return 0;
    int32_t highest = 2;
    for (int32_t stage = 3; stage <= 5; ++stage) {
        if (!m_sources.HasMessage(talkFile, StagedEntryNumber(stage, levelClass, topic, 0)))
            break;
        highest = stage;
    }
    return highest;
}

// Squeezes the groups that have topics into the digits 0 to 9, as a topic takes one digit of the
// entry number. Group 12 has a change row but no topic here.
int32_t CTalkSelector::GroupTopic(int32_t catId)
{
    const int32_t group = m_sources.GetCatGroup(catId);
    if (group >= 0 && group <= 6)
        return group;
    switch (group) {
    case 10:
        return 7;
    case 13:
        return 8;
    case 14:
        return 9;
    default:
        return -1;
    }
}

// Brings the stored stage, topic, level class and line into line with what the cat's file really
// contains, and writes them back. The level class is worked out afresh, so a cat whose level has
// moved to another class switches texts at once. Needs a valid talk file.
void CTalkSelector::AdvanceStaged(CCatTalkMemory& memory, int32_t talkFile)
{
    const int32_t catId = memory.GetCatId();
    const int32_t oldStage = Stage(memory);
    const int32_t oldTopic = Topic(memory);
    const int32_t oldClass = memory.GetLevelClass();
    int32_t levelClass = 0;
    if (m_sources.IsGuest()) {
        levelClass = 3;
    } else {
        const int32_t level = m_sources.GetCatLevel(catId);
        levelClass = level >= 2 && level <= 5 ? 1 : level >= 6 && level <= 9 ? 2 : 0;
    }
    int32_t stage = oldStage;
    int32_t topic = oldTopic;
    auto chooseOrdinary = [&] {
        // Wraps the running topic into the topics present. With a count of 0 the topic is left
        // alone, which also avoids a division by zero.
        const int32_t count = CountTopics(talkFile, stage, levelClass);
        if (count > 0)
            topic = (topic > 0 ? topic : 0) % count;
    };
    // The stage was moved on by DailyUpdate without looking at the file, so a stage beyond the
    // texts present ends the group days and returns to ordinary topic 0.
    if (IsGroupStage(stage)) {
        topic = GroupTopic(catId);
        if (stage > HighestGroupStage(talkFile, levelClass, topic))
            stage = 0;
        if (stage == 0) {
            topic = 0;
            chooseOrdinary();
        }
    } else {
        // A smaller result means the count ran past the end: with four topics a stored 4 wraps to
        // 0, and a 5 after a day without talk wraps to 1. Either one starts the group days.
        chooseOrdinary();
        // The topics started over: the days of the cat's group come first.
        if (topic < oldTopic) {
            stage = 3;
            topic = GroupTopic(catId);
            if (!IsGroupStage(HighestGroupStage(talkFile, levelClass, topic))) {
                stage = 0;
                topic = 0;
                chooseOrdinary();
            }
        }
    }
    SetStage(memory, stage);
    SetTopic(memory, topic);
    memory.SetLevelClass(levelClass);
    int32_t line = Line(memory);
    // A line number is meaningful only within its own stage, class and topic, so a change in any
    // of them starts again at the first line.
    if (stage != oldStage || topic != oldTopic || levelClass != oldClass)
        line = 0;
    if (line < 0)
        line = 0;
    const int32_t lines = CountLines(talkFile, stage, levelClass, topic);
    // Holds at the last line once all have been said: with three lines a stored 3 becomes 2. With
    // no lines at all it becomes -1, and the caller then finds no entry.
    if (line >= lines || line > kLineLimit)
        line = lines - 1;
    SetLine(memory, line);
}

// Draws among the facts not yet told and marks the one drawn, even when it has no entry for this
// cat, so that a retry moves on to another.
int32_t CTalkSelector::PickImportedFact(CCatTalkMemory& memory)
{
    uint32_t bits = FactBits(memory);
    const uint32_t all = (1u << kFactCount) - 1;
    // When all 30 are told the round starts over. Clearing here also guarantees a nonempty list
    // for the modulo below; the two top bits of the word are kept.
    if ((bits & all) == all)
        bits &= ~all;
    int32_t listed[kFactCount];
    int32_t count = 0;
    for (int32_t fact = 0; fact < kFactCount; ++fact) {
        if ((bits & (1u << fact)) == 0)
            listed[count++] = fact;
    }
    // The second modulo brings a negative draw into range: -7 with a count of 5 gives -2, then 3.
    const int32_t k = ((m_sources.RandomNext() % count) + count) % count;
    const int32_t fact = listed[k];
    SetFactBits(memory, bits | (1u << fact));
    return m_sources.GetImportedFactEntry(memory.GetCatId(), fact);
}

int32_t CTalkSelector::ImportedFactEntry(CCatTalkMemory& memory)
{
    if (!m_sources.HasImportedCat(memory.GetCatId()))
        return -1;
    for (int32_t i = 0; i < kFactTries; ++i) {
        const int32_t entry = PickImportedFact(memory);
        if (entry >= 0)
            return entry;
    }
    return -1;
}

// Gives the entry of a condition row if it exists, passes its chance, applies and has text, else
// -1. The chance is drawn before holds is looked at, so a failing condition still consumes a
// random number. Without testMask the row need not apply to the talk file.
int32_t CTalkSelector::RowYields(int32_t rowId, int32_t talkFile, bool holds, bool testMask)
{
    CTalkSelectorSources::ConditionRow row;
    if (!m_sources.GetConditionRow(rowId, talkFile, &row) || !PassesChance(row.chance))
        return -1;
    if ((testMask && !row.appliesToTalkFile) || !holds)
        return -1;
    const int32_t entry = ConditionEntryNumber(row.value, 0);
    return entry >= 0 && m_sources.HasMessage(talkFile, entry) ? entry : -1;
}

// Picks at random among filled slots that are neither the cat's own nor already mentioned. The
// slot is marked only after its text is found, unlike the conditions in WalkConditions, so one
// without text stays open.
int32_t CTalkSelector::AcquaintanceEntry(CCatTalkMemory& memory, int32_t talkFile)
{
    CTalkSelectorSources::ConditionRow row;
    if (!m_sources.GetConditionRow(kAcquaintanceRow, talkFile, &row) || !PassesChance(row.chance))
        return -1;
    uint32_t filled = 0;
    int32_t own = -1;
    if (!m_sources.GetAcquaintances(memory.GetCatId(), &filled, &own))
        return -1;
    int32_t listed[kAcquaintanceSlots];
    int32_t count = 0;
    for (int32_t slot = 0; slot < kAcquaintanceSlots; ++slot) {
        // The extra word is tested per slot by shifting the first bit: slot 3 is 0x80.
        if ((filled & (1u << slot)) != 0 && slot != own && (ExtraBits(memory) & (kAcquaintanceBit << slot)) == 0)
            listed[count++] = slot;
    }
    if (count == 0)
        return -1;
    const int32_t slot = listed[static_cast<uint32_t>(m_sources.RandomNext()) % static_cast<uint32_t>(count)];
    const int32_t entry = AcquaintanceEntryNumber(row.value, slot, 0);
    if (entry < 0 || !m_sources.HasMessage(talkFile, entry))
        return -1;
    SetExtraBits(memory, ExtraBits(memory) | (kAcquaintanceBit << slot));
    return entry;
}

// Fills out with album indices, most received first, and returns how many; the rest of out is left
// untouched. Recent means fewer than 3 days before, older means 10 to 20 days with more than 2
// receipts.
int32_t CTalkSelector::ListCards(bool older, int32_t (&out)[kCardListSize])
{
    struct Listed
    {
        int32_t index;
        int32_t receiveCount;
    };
    Listed listed[kAlbumCards];
    int32_t count = 0;
    for (int32_t i = 0; i < kAlbumCards; ++i) {
        CTalkSelectorSources::AlbumCard card;
        if (!m_sources.GetAlbumCard(i, &card) || !card.shown)
            continue;
        const bool fits =
            older ? card.receiveCount > 2 && card.daysBefore >= 10 && card.daysBefore <= 20 : card.daysBefore < 3;
        if (fits)
            listed[count++] = {i, card.receiveCount};
    }
    // Stable, so equal counts keep the album's order.
    std::stable_sort(listed, listed + count,
                     [](const Listed& a, const Listed& b) { return a.receiveCount > b.receiveCount; });
    const int32_t kept = std::min(count, kCardListSize);
    for (int32_t i = 0; i < kept; ++i)
        out[i] = listed[i].index;
    return kept;
}

int32_t CTalkSelector::RecentCards(int32_t (&out)[kCardListSize]) { return ListCards(false, out); }

int32_t CTalkSelector::OlderCards(int32_t (&out)[kCardListSize]) { return ListCards(true, out); }

// All cards lead to the same entry, but each gets its own draw of the row's chance, so more cards
// make the remark likelier and the most received card has the first try. The index is stored only
// on success.
int32_t CTalkSelector::CardEntry(int32_t rowId, int32_t talkFile, bool older)
{
    int32_t cards[kCardListSize];
    const int32_t count = ListCards(older, cards);
    for (int32_t i = 0; i < count; ++i) {
        if (const int32_t entry = RowYields(rowId, talkFile, true, true); entry >= 0) {
            g_talkTopicCardIndex = cards[i];
            return entry;
        }
    }
    return -1;
}

// Returns the first condition remark that passes, as an entry without the file number, or -1. The
// tables are walked in order, so earlier rows take precedence. A host gets none, and a guest has a
// single row, which asks for a cat level of 5 or more.
int32_t CTalkSelector::WalkConditions(CCatTalkMemory& memory)
{
    const int32_t catId = memory.GetCatId();
    const int32_t talkFile = m_sources.GetTalkFile(catId);
    if (talkFile < 0 || m_sources.IsHost())
        return -1;
    if (m_sources.IsGuest()) {
        // Rows 15700 and 15600 ask for the session's own village card, which
        // a session of this host does not carry: they never hold.
        return RowYields(15800, talkFile, m_sources.GetCatLevel(catId) > 4, true);
    }
    auto holds = [&](const Condition& c) { return m_sources.GetValue(c.value, catId, c.argument) > c.above; };
    auto marked = [&](const Condition& c) {
        return c.bit != 0 && ((c.extra ? ExtraBits(memory) : memory.GetFlags()) & c.bit) != 0;
    };
    auto mark = [&](const Condition& c) {
        if (c.extra)
            SetExtraBits(memory, ExtraBits(memory) | c.bit);
        else if (c.bit != 0)
            memory.SetFlags(memory.GetFlags() | c.bit);
    };
    // The chance comes first, so a condition that fails the draw stays unmarked and can be tried
    // again in a later talk.
    auto single = [&](const Condition& c) {
        CTalkSelectorSources::ConditionRow row;
        if (!m_sources.GetConditionRow(c.row, talkFile, &row) || !PassesChance(row.chance) || !row.appliesToTalkFile ||
            marked(c) || !holds(c))
            return -1;
        // Used up even when the cat's file has no text for it.
        mark(c);
        const int32_t entry = ConditionEntryNumber(row.value, 0);
        return entry >= 0 && m_sources.HasMessage(talkFile, entry) ? entry : -1;
    };
    // One draw, from the first member's row, decides for the whole group, while each member still
    // needs its own row to apply. A member that holds but has no text is marked and the walk goes
    // on to the next lower threshold.
    auto group = [&](const Group& g) {
        CTalkSelectorSources::ConditionRow first;
        if (!m_sources.GetConditionRow(g.members[0].row, talkFile, &first) || !PassesChance(first.chance))
            return -1;
        for (int32_t i = 0; i < g.count; ++i) {
            const Condition& c = g.members[i];
            CTalkSelectorSources::ConditionRow row;
            if (!m_sources.GetConditionRow(c.row, talkFile, &row) || !row.appliesToTalkFile || marked(c) || !holds(c))
                continue;
            mark(c);
            const int32_t entry = ConditionEntryNumber(row.value, 0);
            if (entry >= 0 && m_sources.HasMessage(talkFile, entry))
                return entry;
        }
        return -1;
    };
    for (const Condition& c : kOneTime) {
        if (const int32_t entry = single(c); entry >= 0)
            return entry;
    }
    for (const Group& g : kGroups) {
        if (const int32_t entry = group(g); entry >= 0)
            return entry;
    }
    if (const int32_t entry = AcquaintanceEntry(memory, talkFile); entry >= 0)
        return entry;
    for (const Condition& c : kUntracked) {
        if (const int32_t entry = single(c); entry >= 0)
            return entry;
    }
    for (const Group& g : kUntrackedGroups) {
        if (const int32_t entry = group(g); entry >= 0)
            return entry;
    }
    const int32_t catGroup = m_sources.GetCatGroup(catId);
    if (const int32_t row = GroupChangeRow(catGroup); row >= 0) {
        // Spoken of only while the current group differs from the previous one; no bit is kept for
        // it here.
        const bool changed = catGroup != m_sources.GetPreviousCatGroup(catId);
        if (const int32_t entry = RowYields(row, talkFile, changed, true); entry >= 0)
            return entry;
    }
    // Rows 16000 and 16010 compare an owner value of the cat's paired items
    // with the player's; neither the item table nor the player's profile
    // lays such a value out, so they are not walked.
    if (const int32_t entry = CardEntry(kRecentCardRow, talkFile, false); entry >= 0)
        return entry;
    return CardEntry(kOlderCardRow, talkFile, true);
}

// Marks whatever holds now without any chance draw, so that only conditions which come to hold
// afterwards are news. Bits are added and not cleared. All entries of both tables have a bit, so
// no test for 0 is needed.
void CTalkSelector::MarkDailyConditions(CCatTalkMemory& memory)
{
    const int32_t catId = memory.GetCatId();
    auto markIfHolds = [&](const Condition& c) {
        if (m_sources.GetValue(c.value, catId, c.argument) <= c.above)
            return;
        if (c.extra)
            SetExtraBits(memory, ExtraBits(memory) | c.bit);
        else
            memory.SetFlags(memory.GetFlags() | c.bit);
    };
    for (const Condition& c : kOneTime)
        markIfHolds(c);
    for (const Group& g : kGroups) {
        for (int32_t i = 0; i < g.count; ++i)
            markIfHolds(g.members[i]);
    }
    // Acquaintances already there are never mentioned.
    uint32_t filled = 0;
    int32_t own = -1;
    if (m_sources.GetAcquaintances(catId, &filled, &own)) {
        for (int32_t slot = 0; slot < kAcquaintanceSlots; ++slot) {
            if ((filled & (1u << slot)) != 0 && slot != own)
                SetExtraBits(memory, ExtraBits(memory) | (kAcquaintanceBit << slot));
        }
    }
}

// Steps the cycle by one day: ordinary topics count up, while group stages go 3, 4, 5 and then
// back to stage 0 with topic 0. Entering stage 3 is left to AdvanceStaged, which knows how many
// topics the file has.
void CTalkSelector::DailyUpdate(CCatTalkMemory& memory)
{
    MarkDailyConditions(memory);
    if (memory.GetCatId() <= 0)
        return;
    const int32_t stage = Stage(memory);
    int32_t topic = Topic(memory);
    if (!IsGroupStage(stage))
        ++topic;
    // The topic may grow past the topics present, as AdvanceStaged wraps it, but it must fit a
    // signed byte.
    if (topic < 0 || topic > 125)
        topic = 0;
    SetTopic(memory, topic);
    if (!IsGroupStage(stage)) {
        SetStage(memory, 0);
    } else if (stage == 5) {
        SetStage(memory, 0);
        SetTopic(memory, 0);
    } else {
        SetStage(memory, stage + 1);
    }
}

// The first source that answers wins, so the order of the blocks is the priority. Some blocks
// return -1 outright, which ends the search instead of passing on to the staged talk.
int32_t CTalkSelector::SelectConversation(CCatTalkMemory& memory)
{
    const int32_t catId = memory.GetCatId();
    const int32_t talkFile = m_sources.GetTalkFile(catId);

    if (const int32_t entry = m_sources.GetPendingCelebrationEntry(); entry >= 0)
        return talkFile >= 0 ? talkFile * kTalkIdScale + entry : -1;

    if ((catId == kMedalCat0 || catId == kMedalCat1) && !m_sources.IsSharedPlayStarted()) {
        int32_t entry = -1;
        int32_t medalFile = 0;
        // Without a pending medal the two medal cats talk like any other; with one, a missing
        // entry or character row ends the search.
        if (m_sources.GetPendingMedal(catId == kMedalCat0 ? 0 : 1, &entry, &medalFile)) {
            if (entry < 0 || !m_sources.HasCharacterRow(catId))
                return -1;
            // Medal texts come from files 700 to 899; any other number falls back to file 0.
            if (medalFile < 700 || medalFile > 899)
                medalFile = 0;
            return medalFile * kTalkIdScale + entry;
        }
    }

    if (m_sources.GetSpecialResidentLink(catId) >= 1 && talkFile >= 0) {
        if (const int32_t entry = m_sources.GetVisitorGiftEntry(catId); entry >= 0)
            return talkFile * kTalkIdScale + entry;
    }

    if (m_sources.IsGuest() && talkFile >= 0) {
        const int32_t entry = RowYields(kGuestGreetingRow, talkFile, m_sources.HasGreetingFlag(catId), true);
        if (entry >= 0)
            return talkFile * kTalkIdScale + entry;
    }

    // Must follow the guest's greeting row, since this block returns in every case and would hide
    // it. A cat without a talk file greets from file 0.
    if (m_sources.HasGreetingFlag(catId)) {
        const int32_t entry = GreetingEntryForDay(m_sources.GetVillageDay());
        if (!m_sources.HasCharacterRow(catId) || entry < 0)
            return -1;
        return (talkFile >= 0 ? talkFile : 0) * kTalkIdScale + entry;
    }

    // The host's row is taken without asking whether it applies to the talk file. If it fails, the
    // search goes on, though WalkConditions then yields nothing for a host.
    if (m_sources.IsHost() && talkFile >= 0) {
        if (const int32_t entry = RowYields(kHostRow, talkFile, true, false); entry >= 0)
            return talkFile * kTalkIdScale + entry;
    }

    // A free topic is offered only before the first staged line and while its byte is clear. A
    // visitor topic takes the place of an imported fact, and the condition walk is tried when
    // neither gives an entry.
    if (Line(memory) == 0 && !FreeTopicTold(memory) && talkFile >= 0) {
        int32_t entry = ImportedFactEntry(memory);
        if (m_sources.GetSpecialResidentLink(memory.GetCatId()) >= 1)
            entry = m_sources.GetVisitorTopicEntry(memory.GetCatId());
        if (entry < 0)
            entry = WalkConditions(memory);
        if (entry >= 0) {
            // Blocks further free topics until the byte is cleared. The line stays at 0, so the
            // staged talk still begins with its first line.
            memory.SetTopicByte(2, 1);
            SetLine(memory, 0);
            return talkFile * kTalkIdScale + entry;
        }
    }

    if (talkFile < 0)
        return -1;
    AdvanceStaged(memory, talkFile);
    const int32_t entry = StagedEntryNumber(Stage(memory), memory.GetLevelClass(), Topic(memory), Line(memory));
    if (entry < 0)
        return -1;
    // Stored for the next talk, after the entry was computed. It may point one past the last line,
    // which AdvanceStaged pulls back.
    if (Line(memory) < kLineLimit)
        SetLine(memory, Line(memory) + 1);
    return talkFile * kTalkIdScale + entry;
}

int32_t GetTalkTopicCardIndex() { return g_talkTopicCardIndex; }

void ResetTalkTopicCardIndex() { g_talkTopicCardIndex = 0; }
