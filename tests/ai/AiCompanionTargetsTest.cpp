/*
 * Checks how companions judge what is around them, from evaluating a single target up to the
 * anchor the party gathers at. The fixture fills the logic bank with a few known records and
 * creates the scanner, the message board and the command manager; the tests then place fake
 * characters and spots. A scan turns those into a visible list and sums per suggestion kind, which
 * the nearest-target search, the board and the anchor search build on. Changes to a character
 * therefore show only after another scan, and a changed anchor only after its cache is
 * invalidated. The last test covers the permission, bonus and job set rules, which need no scan.
 */
#include "ai/AiAnchorSearch.h"
#include "ai/AiCommandManager.h"
#include "ai/AiCommandQueue.h"
#include "ai/AiLogic.h"
#include "ai/AiMessageBoard.h"
#include "ai/AiPartyStats.h"
#include "ai/AiSuggestionControl.h"
#include "ai/AiTargetEvaluation.h"
#include "ai/AiTargetScanner.h"
#include "ai/AiTestSupport.h"
#include "resource/AiLogicBank.h"
#include "resource/ParamTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using aitest::FakeCharacters;
using aitest::FakeQuestField;

// Offsets into a character's parameter row, used as keys of the fake's rowFields.
constexpr uint32_t kClassOffset = 122;
constexpr uint32_t kRankOffset = 2;
constexpr int32_t kOpponentClass = 3;
// Bits 21 and 26 of the second status word: near enough to notice.
constexpr int32_t kNear = 1 << 21;
// Spot handles carry 7 in their top byte. The tests use 5 << 24 for a handle that is neither a
// spot nor a character.
constexpr int32_t kSpotHandleBase = 7 << 24;

// Table 30 holds the suggestion descriptors and table 29 the spot rows. Expected numbers in the
// tests come from the few records set here; what is not set reads as not offered.
class AiCompanionTargetsTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        // Kinds 1400 and 1410 have descriptors; 1410's asks for a strict
        // target.
        CParamWriter suggest;
        suggest.AddRow(1400, CParamRowBuilder(24).Bytes());
        suggest.AddRow(1410, CParamRowBuilder(24).U8(21, 1).Bytes());
        m_suggest = suggest.Build();
        ASSERT_TRUE(Params().AttachTable(GameHeap(), 30, m_suggest.data(), static_cast<uint32_t>(m_suggest.size())));
        CParamWriter points;
        // The value at offset 4 is the spot's ordinary class, 2; the one at 44 is the other class,
        // 5, which a hidden spot shows under the right conditions.
        points.AddRow(500, CParamRowBuilder(48).S16(4, 2).S16(44, 5).Bytes());
        // Five bytes end in the middle of the 16-bit class at offset 4, so the 9 must not leak
        // through as a class.
        points.AddRow(501, CParamRowBuilder(5).U8(4, 9).Bytes());  // short: the class reads 0
        m_points = points.Build();
        ASSERT_TRUE(Params().AttachTable(GameHeap(), 29, m_points.data(), static_cast<uint32_t>(m_points.size())));

        ASSERT_TRUE(CAiLogicBank::Create());
        bank = GetAiLogicBank();
        // Runs after table 30 is attached and before the records are set by kind.
        bank->FillSuggestEntries();
        // Kind 1400: opponents of class 3 in state 0 offer 7; spots of
        // class 2 offer 4.
        AiTableRecord row;
        // Bit n of flags says that state n is offered and values[n] how much it is worth. Here
        // only state 0 is, at 7. Records are stored from class 1, hence the minus one on the
        // class.
        row.flags = 1u << 0;
        row.values[0] = 7;
        bank->SetTableRecord(kOpponentClass - 1, Kind(1400), row);
        // Kind 1410 gets the same record on purpose: any difference from 1400 then comes from its
        // descriptor.
        bank->SetTableRecord(kOpponentClass - 1, Kind(1410), row);
        AiPointRecord point;
        // For spots the bit and the value are picked by class instead of state, so class 2 uses
        // bit 2 and values[2].
        point.flags = 1u << 2;
        point.values[2] = 4;
        bank->SetPointRecord(Kind(1400), point);

        ASSERT_NE(CAiTargetScanner::Create(), nullptr);
        ASSERT_TRUE(CAiMessageBoard::Create());
        ASSERT_NE(CAiCommandManager::Create(), nullptr);
        CAiCommandManager::Get()->Init();
    }
    // Tears down in the reverse order of creation. The party stats are destroyed for every test
    // although only the spot test creates them here.
    void TearDown() override
    {
        CAiCommandManager::Get()->Shutdown();
        CAiCommandManager::Destroy();
        CAiMessageBoard::Destroy();
        CAiTargetScanner::Destroy();
        CAiPartyStats::Destroy();
        CAiLogicBank::Destroy();
        paramtest::ParamTest::TearDown();
    }
    // Turns a suggestion id into the index the bank's records use. Ids such as 1234 have no kind.
    static int32_t Kind(int32_t id) { return SuggestionKindOf(id); }
    // An opponent of class 3 at x, sensed by the camera and near.
    CActor* Opponent(float x, int32_t rank = 0)
    {
        CActor* a = chars.Add(0, 0);
        auto& c = chars.Of(a);
        c.position[0] = x;
        c.viewFlags = kAiViewSensed | kNear;
        c.hasRow = true;
        c.rowFields[kClassOffset] = kOpponentClass;
        c.rowFields[kRankOffset] = rank;
        return a;
    }
    int32_t H(CActor* a) { return chars.Of(a).handle; }
    // One scanner step. Sightings count as new for one step only, so an extra call changes what a
    // test sees.
    void Scan() { CAiTargetScanner::Get()->Update(0.1f); }

    std::vector<uint8_t> m_suggest;
    std::vector<uint8_t> m_points;
    CAiLogicBank* bank = nullptr;
    FakeCharacters chars;
    FakeQuestField field;
};

TEST_F(AiCompanionTargetsTest, EvaluationPicksTheTableByWhatTheTargetIs)
{
    CActor* plain = chars.Add(kAiStatusFriendly, 0);
    CActor* copy = chars.Add(kAiStatusFriendly | kAiStatusNetworkCopy, 0);
    // Has the same timed status as the noticed one below but is expected in state 0, which shows
    // that the status is not read before the notice has triggered.
    CActor* unnoticed = Opponent(0.0f);
    chars.Of(unnoticed).noticeArmed = true;
    chars.Of(unnoticed).timedStatus = 0x4;
    CActor* noticed = Opponent(0.0f);
    chars.Of(noticed).noticeArmed = true;
    chars.Of(noticed).noticeTriggered = true;
    chars.Of(noticed).timedStatus = 0x4;
    const struct
    {
        const char* name;
        CActor* who;
        bool ok;
        int32_t mode, cls, state;
    } cases[] = {
        {"a companion offers nothing", plain, false, -1, -1, 0},
        {"a companion copy reads table B(19)", copy, true, 1, 19, 0},
        {"an armed notice offers nothing yet", unnoticed, true, 0, 30, 0},
        {"a triggered notice is the row's class", noticed, true, 1, kOpponentClass, 2},
    };
    for (const auto& c : cases) {
        CAiTargetRecord record;
        // A value no case expects, so a state that was never written would show up.
        int32_t state = -7;
        EXPECT_EQ(EvaluateTarget(record, &state, H(c.who)), c.ok) << c.name;
        if (!c.ok)
            continue;
        EXPECT_EQ(record.mode, c.mode) << c.name;
        EXPECT_EQ(record.cls, c.cls) << c.name;
        EXPECT_EQ(state, c.state) << c.name;
    }
    // Row classes are shifted by 31 in the combined numbering, so class 3 becomes 34; an empty
    // record has no class at all.
    EXPECT_EQ(AiTargetClass(CAiTargetRecord{nullptr, nullptr, 1, kOpponentClass}), kOpponentClass + 31);
    EXPECT_EQ(AiTargetClass(CAiTargetRecord{}), -1);

    // The state is not simply the bit number: 0x40 is bit 6 but state 5, and 0x20000 is bit 17 but
    // state 12. With 0x4 and 0x8 both set, 0x4 decides and gives 2. Words with no mapped bit, such
    // as 0x2000, fall back to 0.
    const struct
    {
        uint32_t word;
        int32_t state;
    } states[] = {{0, 0},       {0x1, 0},      {0x4 | 0x8, 2}, {0x40, 5},
                  {0x1000, 11}, {0x20000, 12}, {0x2000, 0},    {0x1000000, 0}};
    for (const auto& s : states)
        EXPECT_EQ(AiTargetStateOf(s.word), s.state) << std::hex << s.word;
}

TEST_F(AiCompanionTargetsTest, SpotsAndKindBitsReadOnlyTheirRows)
{
    // The five spots differ in one respect each: a normal one, one whose row is missing, a hidden
    // one, a used-up one and one with a short row.
    field.spots.push_back({kSpotHandleBase + 1, true, kAiSpotOnStage | kNear, 500, 1.0f});
    field.spots.push_back({kSpotHandleBase + 2, true, kAiSpotOnStage | kNear, 999, 2.0f});  // no row
    field.spots.push_back({kSpotHandleBase + 3, true, kAiSpotOnStage | kNear, 500, 3.0f});
    field.spots.back().stateFlags = 1;  // hidden
    field.spots.push_back({kSpotHandleBase + 4, true, kAiSpotOnStage, 500, 4.0f});
    field.spots.back().usedUp = true;
    field.spots.push_back({kSpotHandleBase + 5, true, kAiSpotOnStage, 501, 5.0f});
    ASSERT_NE(CAiPartyStats::Create(), nullptr);

    CAiTargetRecord record;
    int32_t state = -1;
    ASSERT_TRUE(EvaluateTarget(record, &state, kSpotHandleBase + 1));
    EXPECT_EQ(record.cls, 2);
    EXPECT_TRUE(KindBit(record, Kind(1400), 0));
    EXPECT_EQ(KindValue(record, Kind(1400), 0), 4);
    // Cleared before each evaluation so that nothing from the previous spot can pass for a result.
    record = {};
    ASSERT_TRUE(EvaluateTarget(record, &state, kSpotHandleBase + 2));
    EXPECT_EQ(record.cls, -1);
    EXPECT_FALSE(KindBit(record, Kind(1400), 0));
    // No row gives -1, unlike the 0 further down, where a record exists but has no value for that
    // state.
    EXPECT_EQ(KindValue(record, Kind(1400), 0), -1);
    // A hidden spot shows its other class only with job 10 in the party.
    record = {};
    ASSERT_TRUE(EvaluateTarget(record, &state, kSpotHandleBase + 3));
    EXPECT_EQ(record.cls, 2);
    CActor* scout = chars.Add(kAiStatusLocalPlayer, 1);
    chars.Of(scout).job = 10;
    // The job set is a snapshot; without the rebuild the new scout would not be counted and the
    // spot would keep class 2.
    CAiPartyStats::Get()->GetJobSet().Rebuild();
    record = {};
    ASSERT_TRUE(EvaluateTarget(record, &state, kSpotHandleBase + 3));
    EXPECT_EQ(record.cls, 5);
    record = {};
    ASSERT_TRUE(EvaluateTarget(record, &state, kSpotHandleBase + 4));
    // Being used up overrides the row: it has class 2 like the first spot but reports 28.
    EXPECT_EQ(record.cls, 28);
    record = {};
    ASSERT_TRUE(EvaluateTarget(record, &state, kSpotHandleBase + 5));
    EXPECT_EQ(record.cls, 0) << "a field past the row's end reads 0";
    EXPECT_FALSE(EvaluateTarget(record, &state, kSpotHandleBase + 9)) << "stale spot";

    // Built by hand to reach the character path of KindBit and KindValue, where the state picks
    // the slot. State 0 is offered at 7, state 13 is not.
    const CAiTargetRecord byState{nullptr, bank->GetTableRecords(kOpponentClass - 1), 1, kOpponentClass};
    EXPECT_TRUE(KindBit(byState, Kind(1400), 0));
    EXPECT_FALSE(KindBit(byState, Kind(1400), 13));
    EXPECT_EQ(KindValue(byState, Kind(1400), 13), 0);
    // Handles of other kinds always pass; ids without kind never do.
    EXPECT_TRUE(SuggestionApplies(1400, 5 << 24, CAiTargetRecord{}, 0));
    EXPECT_FALSE(SuggestionApplies(-1, 5 << 24, CAiTargetRecord{}, 0));
    EXPECT_FALSE(SuggestionApplies(1234, 5 << 24, CAiTargetRecord{}, 0));
}

// A strict kind is refused for a target that a plain kind accepts with the very same record.
// Usability also requires a descriptor, which 1420 lacks, and hit points above zero.
TEST_F(AiCompanionTargetsTest, AStrictKindNeedsACounterAndADescriptor)
{
    CActor* opponent = Opponent(0.0f);
    const CAiTargetRecord record{nullptr, bank->GetTableRecords(kOpponentClass - 1), 1, kOpponentClass};
    EXPECT_TRUE(SuggestionAppliesToKind(Kind(1400), H(opponent), record, 0));
    EXPECT_FALSE(SuggestionAppliesToKind(Kind(1410), H(opponent), record, 0)) << "strict, no counter value";
    EXPECT_FALSE(IsTargetUsableForKind(Kind(1420), H(opponent))) << "no descriptor";
    chars.Of(opponent).hitPoints = 0;
    EXPECT_FALSE(IsTargetUsableForKind(Kind(1400), H(opponent)));
}

TEST_F(AiCompanionTargetsTest, AScannedTargetStaysListedInTheWiderViewOnlyOnceSeen)
{
    CActor* a = Opponent(1.0f);
    CActor* b = Opponent(2.0f);
    // Dropping kNear keeps b in the wider view 1 but out of view 0, and entering the list for the
    // first time takes view 0.
    chars.Of(b).viewFlags = kAiViewSensed;  // in view 1 only
    Scan();
    EXPECT_TRUE(CAiTargetScanner::Get()->IsNewlySighted(0));
    EXPECT_EQ(CAiTargetScanner::Get()->GetVisibleCount(), 1);
    EXPECT_EQ(CAiTargetScanner::Get()->GetVisible(0), H(a));
    // a leaves view 0 but was listed: it stays; b never was.
    chars.Of(a).viewFlags = kAiViewSensed;
    Scan();
    EXPECT_FALSE(CAiTargetScanner::Get()->IsNewlySighted(0)) << "for one update only";
    EXPECT_EQ(CAiTargetScanner::Get()->GetVisibleCount(), 1);
    EXPECT_TRUE(CAiTargetScanner::Get()->WasVisible(H(a)));
    // Out of the camera altogether it goes.
    chars.Of(a).position[0] = 500.0f;
    // Distance now removes what the missing kNear bit did not: staying listed still requires being
    // in view 1.
    Scan();
    EXPECT_EQ(CAiTargetScanner::Get()->GetVisibleCount(), 0);
    // An index past the list answers false.
    EXPECT_FALSE(CAiTargetScanner::Get()->IsNewlySighted(5));
}

// Visible and opponent counts differ by design: the two plain ones, the unnoticed one and the
// shocking one are listed, 4 in all, but the unnoticed one is left out of the 3 opponents.
TEST_F(AiCompanionTargetsTest, TheScannerSumsEachClassOnceAndCountsOnlyRealOpponents)
{
    Opponent(1.0f);
    Opponent(2.0f);
    CActor* unnoticed = Opponent(3.0f);
    chars.Of(unnoticed).noticeArmed = true;
    CActor* blocked = Opponent(3.5f);
    chars.Of(blocked).noticeArmed = true;
    chars.Of(blocked).noticeBlocked = true;
    CActor* shocking = Opponent(4.0f);
    // A nonzero value in this row field makes the scan shock the character, which the fake counts.
    chars.Of(shocking).rowFields[84] = 12;
    CActor* companion = chars.Add(kAiStatusFriendly | kAiStatusNetworkCopy, 0);
    chars.Of(companion).viewFlags = kAiViewSensed | kNear;
    Scan();
    const CAiTargetScanner& scanner = *CAiTargetScanner::Get();
    EXPECT_EQ(scanner.GetVisibleCount(), 4) << "the blocked notice and the companion are not scanned";
    EXPECT_EQ(scanner.GetOpponentCount(), 3) << "the unnoticed one is not an opponent yet";
    // Several listed opponents share class 3, yet the sum is 7 and not a multiple of it, because a
    // class adds its value once per scan.
    EXPECT_EQ(scanner.GetKindSum(1400), 7) << "one class 3, summed once";
    EXPECT_TRUE(scanner.IsKindFlagged(1400));
    EXPECT_EQ(scanner.GetKindSum(1234), 0);
    EXPECT_EQ(chars.Of(shocking).shocks, 1);
    // Being listed is not enough to trigger an armed notice; that waits for the character window
    // further down.
    EXPECT_EQ(chars.Of(unnoticed).noticeTriggers, 0);

    // A blocked kind adds nothing.
    CAiSuggestionControl::Get()->Block(1400);
    Scan();
    EXPECT_EQ(scanner.GetKindSum(1400), 0);
    EXPECT_FALSE(scanner.IsKindFlagged(1400));

    // The character window triggers armed notices of listed characters.
    CAiCommandManager::Get()->OpenCharacterWindow();
    // The window is opened and the manager updated before the scan, because it is the scan that
    // triggers the notices.
    CAiCommandManager::Get()->Update(0.1f);
    Scan();
    EXPECT_EQ(chars.Of(unnoticed).noticeTriggers, 1);
}

// Distances are cut to whole units before they are compared: 2.9 and 2.2 both count as 2, so the
// tie goes to the one listed first although the other is really closer.
TEST_F(AiCompanionTargetsTest, TheNearestTargetCountsWholeUnitsAndTheFirstListedWins)
{
    CActor* first = Opponent(2.9f);
    Opponent(-2.2f);
    Opponent(50.0f);
    Scan();
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(CAiTargetScanner::Get()->FindNearestForSuggestion(1400, origin), H(first));
    EXPECT_EQ(CAiTargetScanner::Get()->FindNearestForSuggestion(1420, origin), -1) << "offered by nobody";

    // A companion's kinds 0 and 1 are its order's targets.
    CActor* cat = chars.Add(kAiStatusFriendly, 9);
    CAiLogicContext context;
    CAiPerception perception;
    context.SetHandle(H(cat));
    perception.Attach(&context, H(cat));
    EXPECT_EQ(perception.GetTargetHandle(0), -1);
    // The first id feeds target kind 0 and the second kind 1. Before this call the context has no
    // order, so kind 0 answered -1; afterwards kind 1 still does, since nobody offers 1420.
    context.SetOrderParams(1400, 1420);
    EXPECT_EQ(perception.GetTargetHandle(0), H(first));
    EXPECT_EQ(perception.GetTargetHandle(1), -1);
}

TEST_F(AiCompanionTargetsTest, TheBoardReportsSightingsAndNearbyEvents)
{
    CAiMessageBoard& board = *CAiMessageBoard::Get();
    field.spots.push_back({kSpotHandleBase + 1, true, kAiSpotOnStage | kNear, 500, 1.0f});
    CActor* opponent = Opponent(1.0f);
    Scan();
    board.Update(0.25f);
    ASSERT_EQ(board.GetEventCount(), 1u) << "no spot event while an opponent is in view";
    EXPECT_EQ(board.GetFirstEvent()->value.kind, 0);
    // Scans between the board updates so that the first sighting is no longer new; otherwise the
    // board could report it again and hide the ageing.
    Scan();
    // Ages run 0, then 1.25, then 1.5. The event survives the second update and is removed when
    // its age reaches the limit in the third.
    board.Update(1.25f);  // the event was added at age 0 after the ageing
    EXPECT_EQ(board.GetEventCount(), 1u);
    Scan();
    board.Update(0.25f);
    EXPECT_EQ(board.GetEventCount(), 0u) << "gone after 1.5 s";

    // Kind 6 from a character in view 0 calls the party there; from
    // further off, and kind 2 always, nothing.
    CActor* far = Opponent(3.0f);
    // Sensed but not near, so this character is in view 1 only and its call is ignored.
    chars.Of(far).viewFlags = kAiViewSensed;
    CAiMessage message{};
    message.kind = 6;
    message.source = H(far);
    message.argC = 2.5f;
    message.position[0] = 3.0f;
    EXPECT_TRUE(board.Post(message));
    CAiMessage gauge{};
    gauge.kind = 2;
    // Post tells whether the board takes the kind at all, not whether it will have an effect: kind
    // 2 is accepted and then does nothing, while kind 3 is refused at once.
    EXPECT_TRUE(board.Post(gauge));
    CAiMessage other{};
    other.kind = 3;
    EXPECT_FALSE(board.Post(other));
    // Messages wait in the inbox until an update; a step of 0 delivers them without ageing any
    // events. Ignored ones are consumed too.
    board.Update(0.0f);
    EXPECT_FALSE(CAiCommandManager::HasCommand(6));
    EXPECT_EQ(board.GetInboxCount(), 0u);
    // The same message again, now from the opponent in view 0. Its position and argC become the
    // event point and the radius.
    message.source = H(opponent);
    board.Post(message);
    board.Update(0.0f);
    EXPECT_TRUE(CAiCommandManager::HasCommand(6));
    EXPECT_FLOAT_EQ(CAiCommandManager::Get()->GetEventPoint()[0], 3.0f);
    EXPECT_FLOAT_EQ(CAiCommandManager::Get()->GetEventRadius(), 2.5f);

    board.ClearEvents();
    // Fills the board with extras 0 to 63, then adds one more. The count stays at 64, and since
    // new events go to the front the walk ends on the oldest, now 1 because 0 was dropped.
    for (int i = 0; i < 64; ++i)
        board.AddEvent({0.0f, 0, i});
    board.AddEvent({0.0f, 1, 64});
    EXPECT_EQ(board.GetEventCount(), 64u);
    EXPECT_EQ(board.GetFirstEvent()->value.extra, 64);
    int32_t oldest = 99;
    for (auto* e = board.GetFirstEvent(); e != board.GetEventEnd(); e = e->next)
        oldest = e->value.extra;
    EXPECT_EQ(oldest, 1) << "the first one added was dropped";
}

TEST_F(AiCompanionTargetsTest, QueuedCommandsAreHeldOnceAndLiveTheirLifetime)
{
    CAiCommandQueue& queue = *CAiCommandQueue::Get();
    queue.Push(3);
    // A command already waiting is not added a second time.
    queue.Push(3);
    EXPECT_EQ(queue.GetCount(), 1u);
    queue.Update(0.0f);
    EXPECT_FALSE(queue.Has(3)) << "age 0 is not below lifetime 0";
    // Command 6 has a real lifetime, unlike 3: it is still held 0.6 after the first push and gone
    // at 0.9.
    queue.Push(6);
    queue.Update(0.3f);
    queue.Push(6);
    queue.Update(0.3f);
    EXPECT_TRUE(queue.Has(6));
    queue.Update(0.3f);
    EXPECT_FALSE(queue.Has(6));
    queue.Push(1);
    queue.Push(2);
    // The static call on the manager works on this same queue and takes out only the command
    // named.
    CAiCommandManager::RemoveCommand(1);
    EXPECT_FALSE(queue.Has(1));
    EXPECT_TRUE(queue.Has(2));
}

// Walks the anchor from no members at all, through the party average and the push away from
// opponents, to the clamp by the camera.
TEST_F(AiCompanionTargetsTest, TheAnchorKeepsOffNearbyOpponentsAndStaysInView)
{
    CAiAnchorSearch& search = *CAiAnchorSearch::Get();
    field.referenceX = 12.0f;
    float anchor[3] = {};
    // Gives a fresh anchor: without Invalidate the cached one would come back, and without the
    // scan the search would still see the previous opponents. The step of 0 lets no time pass.
    auto Anchor = [&]() {
        search.Invalidate();
        CAiTargetScanner::Get()->Update(0.0f);
        search.GetAnchor(anchor);
        return anchor[0];
    };
    EXPECT_FLOAT_EQ(Anchor(), 12.0f) << "nobody present";

    CActor* a = chars.Add(kAiStatusFriendly, 1);
    CActor* b = chars.Add(kAiStatusFriendly, 2);
    chars.Of(a).position[0] = -1.0f;
    chars.Of(b).position[0] = 3.0f;
    CAiCommandManager::Get()->AddMember(H(a), 0.0f);
    // The second argument is the member's side offset, which is taken off its x before averaging:
    // (-1 - 0) gives -1 and (3 - 2) gives 1, so the mean is 0.
    CAiCommandManager::Get()->AddMember(H(b), 2.0f);
    CActor* absent = chars.Add(kAiStatusFriendly, 3);
    // Someone outside the field counts in neither the sum nor the divisor; with three the mean
    // would not be over 2.
    chars.Of(absent).inField = false;
    CAiCommandManager::Get()->AddMember(H(absent), 0.0f);
    EXPECT_FLOAT_EQ(Anchor(), 0.0f) << "(-1 + 3 - 2) / 2";

    // From the average of 0, an opponent within 4 whole units moves the anchor to 4 units from
    // itself, on the near side: 3.0 - 4 = -1, 3.9 - 4 = -0.1, and behind, -2.5 + 4 = 1.5. At 4.9
    // the whole distance is 4, which no longer counts as near, so the anchor stays.
    const struct
    {
        const char* name;
        float x;
        float anchor;
    } cases[] = {
        {"3 ahead", 3.0f, -1.0f},
        {"3.9 counts 3: near", 3.9f, -0.1f},
        {"4.9 counts 4: not near", 4.9f, 0.0f},
        {"behind", -2.5f, 1.5f},
    };
    for (const auto& c : cases) {
        CActor* boss = Opponent(c.x, 2);
        EXPECT_NEAR(Anchor(), c.anchor, 1e-5f) << c.name;
        // Retires this opponent so that the next case is measured against its own alone.
        chars.Of(boss).gone = true;
    }
    // Rank-2 opponents on both sides: the one ahead wins though further.
    Opponent(-1.0f, 2);
    Opponent(3.0f, 2);
    EXPECT_FLOAT_EQ(Anchor(), -1.0f);

    // Cached until invalidated; clamped into the camera's view.
    field.viewLow = 20.0f;
    field.viewHigh = 40.0f;
    search.GetAnchor(anchor);
    EXPECT_FLOAT_EQ(anchor[0], -1.0f);
    search.Invalidate();
    search.GetAnchor(anchor);
    EXPECT_FLOAT_EQ(anchor[0], 20.0f);

    // The perception's kind 6 is the anchor plus the member's side offset.
    CAiLogicContext context;
    CAiPerception perception;
    perception.Attach(&context, H(a));
    // The offset is added to the clamped anchor, 20 + 0.5 = 20.5.
    perception.SetOffset(1, 0.5f);
    float p[3] = {};
    ASSERT_TRUE(perception.GetTargetPosition(6, p));
    EXPECT_FLOAT_EQ(p[0], 20.5f);
    EXPECT_TRUE(perception.HasTarget(6));
}

TEST_F(AiCompanionTargetsTest, SuggestionControlAndJobSetRules)
{
    CAiSuggestionControl& control = *CAiSuggestionControl::Get();
    EXPECT_FALSE(control.Permit(-5));
    // 70000 - 65536 = 4464, so an id cut to 16 bits would permit the wrong suggestion.
    // Out-of-range ids are refused instead.
    EXPECT_FALSE(control.Permit(70000)) << "would alias 4464";
    EXPECT_TRUE(control.Permit(1400));
    EXPECT_FALSE(control.IsPermitted(4464));
    EXPECT_EQ(control.GetPermittedCount(), 1);
    // Requests are less strict than permits: the same -5 is stored as given.
    control.Request(-5);
    EXPECT_EQ(control.GetRequested(0), -5);
    // Block answers the kind it blocked, or -1 for an id without one, in which case nothing is
    // recorded.
    EXPECT_EQ(control.Block(1234), -1);
    EXPECT_FALSE(control.IsBlocked(1234));
    EXPECT_EQ(control.Block(1410), Kind(1410));
    EXPECT_FALSE(control.IsRequestedUnblocked(1410));

    // Bonuses are limited to the range -120 to 120 on both sides.
    control.SetBonus(1400, 200);
    EXPECT_EQ(control.GetBonus(1400), 120);
    control.SetBonus(1400, -300);
    EXPECT_EQ(control.GetBonus(1400), -120);
    // Setting an existing bonus to 0 removes its entry, so the count drops back to none.
    control.SetBonus(1400, 0);
    EXPECT_EQ(control.GetBonus(1400), 0);
    EXPECT_EQ(control.GetBonusCount(), 0);
    control.SetBonus(1410, 0);
    EXPECT_EQ(control.GetBonusCount(), 1) << "a zero bonus for an absent id is kept";

    EXPECT_TRUE(IsUrgentOrder(9961));
    EXPECT_FALSE(IsUrgentOrder(1420));

    CAiPartyJobSet jobs;
    EXPECT_FALSE(jobs.Contains(0));
    CParamWriter jobTable;
    // Each job row lists two suggestion ids, at offsets 72 and 74. Row 3 holds 0 and -1, neither
    // of which is an id, so job 3 appears in the mask but adds nothing to the set.
    jobTable.AddRow(2, CParamRowBuilder(76).S16(72, 1420).S16(74, 1400).Bytes());
    jobTable.AddRow(3, CParamRowBuilder(76).S16(72, 0).S16(74, -1).Bytes());
    jobTable.AddRow(33, CParamRowBuilder(76).S16(72, 1520).Bytes());
    jobTable.AddRow(4, CParamRowBuilder(74).S16(72, 1530).Bytes());  // short: the second id reads 0
    const std::vector<uint8_t> image = jobTable.Build();
    ASSERT_TRUE(Params().AttachTable(GameHeap(), 82, image.data(), static_cast<uint32_t>(image.size())));
    // Covers a duplicate job, a job above 31 and two members who must not count: job 7 is not a
    // local player and job 8 is a network copy.
    const struct
    {
        int32_t job;
        uint16_t flags;
    } party[] = {{2, kAiStatusLocalPlayer},
                 {2, kAiStatusLocalPlayer},
                 {3, kAiStatusLocalPlayer},
                 {33, kAiStatusLocalPlayer},
                 {4, kAiStatusLocalPlayer},
                 {7, 0},
                 {8, kAiStatusLocalPlayer | kAiStatusNetworkCopy}};
    for (const auto& p : party)
        chars.Of(chars.Add(p.flags, 0)).job = p.job;
    jobs.Rebuild();
    // The mask has 32 bits, so job 33 wraps to 33 - 32 = 1, while its row is still looked up by
    // the full number.
    EXPECT_EQ(jobs.GetJobMask(), (1u << 2) | (1u << 3) | (1u << 1) | (1u << 4));
    EXPECT_EQ(jobs.GetCount(), 4) << "1400, 1420, 1520, 1530: the second job 2 adds nothing";
    EXPECT_EQ(jobs.GetId(0), 1400) << "sorted";
    EXPECT_EQ(jobs.GetId(3), 1530);
    // One past the last id answers -1.
    EXPECT_EQ(jobs.GetId(4), -1);
    EXPECT_TRUE(jobs.Contains(1520)) << "job 33 reads row 33 and sets bit 1";
}

}  // namespace
