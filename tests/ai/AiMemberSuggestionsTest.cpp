/*
 * Checks how one party member weighs, draws and shows suggestions, and how emote requests start
 * and end. The fixture attaches small tables for job 2, fills the logic bank's suggestion entries
 * and starts the command manager; the member reaches its character through the handle in the
 * context. The rows of the job's table become candidates, BuildRanges lays those a mode accepts
 * end to end by weight, and Pick maps a number back to one of them. Party totals, the call count
 * and recent use change the weights.
 */
#include "ai/AiCommandManager.h"
#include "ai/AiEmoteRequest.h"
#include "ai/AiLogic.h"
#include "ai/AiMemberSuggestions.h"
#include "ai/AiPartyStats.h"
#include "ai/AiSuggestionControl.h"
#include "ai/AiTargetScanner.h"
#include "ai/AiTestSupport.h"
#include "resource/AiLogicBank.h"
#include "resource/ParamTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using aitest::FakeCharacters;

// Balloons that open while there is room for them, recorded.
class RecordingBalloons final : public IAiBalloons
{
public:
    struct Balloon
    {
        int32_t button, text, colour, sound, size = 0, closeMode = -1;
        float x;
        bool open = true;
    };
    // The global balloon interface points here for exactly the lifetime of this object, so a test
    // declares it before the first ShowBalloon.
    RecordingBalloons() { SetAiBalloons(this); }
    ~RecordingBalloons() override { SetAiBalloons(nullptr); }
    int32_t Open(int32_t button, int32_t text, const float p[3], int32_t colour, int32_t sound) override
    {
        if (refuse)
            return -1;
        // The list follows the field order, so size 0 and closeMode -1 are spelled out to reach x;
        // open keeps its default. The handle returned is the index of the new entry.
        balloons.push_back({button, text, colour, sound, 0, -1, p[0]});
        return static_cast<int32_t>(balloons.size()) - 1;
    }
    // Marks the entry closed and keeps it in the vector, so later handles stay valid and a test
    // can still read how it was closed. The handle indexes directly and must be one that Open
    // returned, not -1.
    void Close(int32_t h, int32_t mode) override
    {
        balloons[h].open = false;
        balloons[h].closeMode = mode;
    }
    void Move(int32_t h, const float p[3]) override { balloons[h].x = p[0]; }
    void SetSize(int32_t h, int32_t size) override { balloons[h].size = size; }
    bool AllFree() const override { return true; }
    bool IsButtonShown(int32_t) const override { return false; }

    std::vector<Balloon> balloons;
    bool refuse = false;
};

class AiMemberSuggestionsTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        // 1400 plain; 1410 needs what is in view; 1420 never drawn; 11420
        // special (job 2's own); 1440 has texts and job 2 supports it.
        CParamWriter suggest;
        suggest.AddRow(1400, CParamRowBuilder(24).Bytes());
        suggest.AddRow(1410, CParamRowBuilder(24).S8(12, 1).S16(10, -1).Bytes());
        suggest.AddRow(1420, CParamRowBuilder(24).S8(16, 1).Bytes());
        suggest.AddRow(1440, CParamRowBuilder(24).S16(4, 300).S16(6, 301).Bytes());
        suggest.AddRow(11420, CParamRowBuilder(24).S8(20, 1).Bytes());
        Attach(30, suggest, &m_suggest);
        CParamWriter job2;
        job2.AddRow(1400, CParamRowBuilder(6).S16(0, 120).S16(2, 40).S16(4, -5).Bytes());
        job2.AddRow(1410, CParamRowBuilder(6).S16(0, 20).Bytes());
        job2.AddRow(1420, CParamRowBuilder(6).S16(0, 200).Bytes());
        job2.AddRow(1440, CParamRowBuilder(6).S16(0, 30).Bytes());
        job2.AddRow(11420, CParamRowBuilder(2).S16(0, 10).Bytes());  // short: weights 1 and 2 read 0
        // Key 40 is the slot for job 2; no other job gets a weight table in this fixture.
        Attach(38 + 2, job2, &m_job);
        CParamWriter jobs;
        jobs.AddRow(2, CParamRowBuilder(76).S16(72, 1440).Bytes());
        Attach(82, jobs, &m_jobs);
        ASSERT_TRUE(CAiLogicBank::Create());
        GetAiLogicBank()->FillSuggestEntries();
        ASSERT_NE(CAiCommandManager::Create(), nullptr);
        CAiCommandManager::Get()->Init();

        cat = chars.Add(kAiStatusFriendly | kAiStatusLocalPlayer, 1);
        chars.Of(cat).job = 2;
        chars.Of(cat).position[0] = 4.0f;
        context.SetHandle(chars.Of(cat).handle);
    }
    void TearDown() override
    {
        // Only some tests create the scanner and the statistics, so both Destroy calls also run
        // with no instance. The base class comes last because everything here was set up on top of
        // it.
        CAiTargetScanner::Destroy();
        CAiPartyStats::Destroy();
        CAiCommandManager::Get()->Shutdown();
        CAiCommandManager::Destroy();
        CAiLogicBank::Destroy();
        paramtest::ParamTest::TearDown();
    }
    // The image goes into a fixture member so that the bytes handed to AttachTable stay alive
    // through TearDown.
    void Attach(int32_t key, const CParamWriter& writer, std::vector<uint8_t>* image)
    {
        *image = writer.Build();
        ASSERT_TRUE(Params().AttachTable(GameHeap(), key, image->data(), static_cast<uint32_t>(image->size())));
    }

    std::vector<uint8_t> m_suggest, m_job, m_jobs;
    FakeCharacters chars;
    CActor* cat = nullptr;
    CAiLogicContext context;
    CAiMemberSuggestions member;
};

TEST_F(AiMemberSuggestionsTest, TheJobsTableGivesTheCandidatesAndTheirBands)
{
    member.SetOwner(&context);
    // All five rows are candidates, even the never drawn 1420 and the special 11420; the rules
    // that leave them out apply later, in BuildRanges.
    ASSERT_EQ(member.GetCount(), 5);
    for (int32_t set = 0; set < 3; ++set) {
        member.SetWeightSet(set);
        EXPECT_EQ(member.GetBand(1400), set) << "weights 120, 40, -5";
    }
    EXPECT_EQ(member.GetWeight(1234), 0);
    // The probes sit on the band edges: 100 is in band 0 and 99 in band 1, 0 is the last of band
    // 1, -100 the last of band 2 and -99999 the last of band 3. 99999 and -100000 belong to no
    // band.
    const struct
    {
        int32_t weight, band;
    } bands[] = {{99999, -1}, {100, 0}, {99, 1}, {0, 1}, {-1, 2}, {-100, 2}, {-101, 3}, {-99999, 3}, {-100000, -1}};
    for (const auto& b : bands)
        EXPECT_EQ(CAiMemberSuggestions::BandOf(b.weight), b.band) << b.weight;

    for (const int32_t job : {15, -1, 7}) {
        chars.Of(cat).job = job;
        // The candidates come from the job at the time of the rebuild, so a changed job needs this
        // call. Job 7 is an example with no weight table attached.
        member.Rebuild();
        EXPECT_EQ(member.GetCount(), 0) << "job " << job;
    }
}

TEST_F(AiMemberSuggestionsTest, DrawRangesFollowTheWeightsAndTheRules)
{
    member.SetOwner(&context);
    // Mode 0, before any call (factor 0.9): 1400 (108) and 1440 (27); 1410
    // is not available, 1420 never drawn, 11420 special.
    EXPECT_EQ(member.BuildRanges(0, 0), 135);
    EXPECT_EQ(member.Find(1400)->rangeStart, 0);
    EXPECT_EQ(member.Find(1440)->rangeStart, 108);
    EXPECT_EQ(member.Find(1410)->rangeStart, -1);
    // Ranges are half open: 1400 covers 0 to 107 and 1440 covers 108 to 134, so the total itself,
    // 135, already picks nothing.
    EXPECT_EQ(member.Pick(134), 1440);
    EXPECT_EQ(member.Pick(135), -1);
    EXPECT_EQ(member.Pick(-1), -1);

    // Mode 2 weighs every acceptable candidate 100; a blocked one never
    // gets a range.
    CAiSuggestionControl::Get()->Block(1440);
    // The first argument is added to the candidate's weight: 100 + 10 = 110. The 108 that 1400
    // weighs in mode 0 plays no part.
    EXPECT_EQ(member.BuildRanges(10, 2), 110);
    EXPECT_EQ(member.Find(1400)->rangeEnd, 110);
    EXPECT_EQ(member.Find(1440)->rangeStart, -1);
    // The block has to go first, because the next total rests on 1440 alone: 30 * 0.9 = 27, less
    // the bonus of 10, gives 17.
    CAiSuggestionControl::Get()->Unblock(1440);

    // Mode 1 takes only the permitted; a bonus adds to the weight.
    CAiSuggestionControl::Get()->Permit(1440);
    CAiSuggestionControl::Get()->SetBonus(1440, -10);
    EXPECT_EQ(member.BuildRanges(0, 1), 17);
    // Mode 3 takes the job's own special suggestion; a ranked one is out.
    EXPECT_EQ(member.BuildRanges(0, 3), 9);
    CAiPartyMemberList::Entry ranked;
    ranked.suggestion = 11420;
    CAiCommandManager::Get()->GetRanking().Add(ranked);
    EXPECT_EQ(member.BuildRanges(0, 3), 0);
    EXPECT_EQ(member.BuildRanges(0, 4), 0) << "19950 only";

    // What the scanner sees makes 1410 available.
    ASSERT_NE(CAiTargetScanner::Create(), nullptr);
    // The scanner was only just created and has scanned nothing, so the condition in row 1410 is
    // not met, while 1400 carries no condition.
    EXPECT_FALSE(IsSuggestionAvailable(1410));
    EXPECT_TRUE(IsSuggestionAvailable(1400));
    EXPECT_TRUE(CAiSuggestionControl::Get()->NoRequestAvailable());
}

TEST_F(AiMemberSuggestionsTest, StatisticsAndCallsShapeTheWeight)
{
    member.SetOwner(&context);
    ASSERT_NE(CAiPartyStats::Create(), nullptr);
    CAiPartyStats& stats = *CAiPartyStats::Get();
    stats.Refill();
    CAiMemberSuggestions::Candidate* entry = member.Find(1400);
    // Has no effect until the party has a total: 120 * 0.9 gives exactly 108, where mixing in a
    // tenth of 40 would give 112.
    entry->kindSum = 40;
    EXPECT_EQ(member.GetWeight(1400), 108) << "no party total: the member's weight, by 0.9 before any call";
    stats.AddMemberWeights(1400, entry->weights, 0);
    CAiCommandManager::Get()->SetCallCount(2);  // factor 0.5
    EXPECT_EQ(member.GetWeight(1400), 80) << "0.5 * 120 + 0.5 * 40";
    stats.MarkUsed(1400);
    // 80 / 3 is 26.67, so the fraction is cut, not rounded.
    EXPECT_EQ(member.GetWeight(1400), 26) << "a third right after use";
}

TEST_F(AiMemberSuggestionsTest, TheBalloonShowsTheChosenSuggestionAndFollowsTheMember)
{
    RecordingBalloons balloons;
    member.SetOwner(&context);
    member.SetChosen(1234);
    EXPECT_EQ(member.ShowBalloon(0, 0, 0), -1) << "no row";
    member.SetChosen(1440);
    ASSERT_NE(CAiPartyStats::Create(), nullptr);
    CAiPartyStats::Get()->Fill();  // job 2 supports 1440: marked
    EXPECT_EQ(member.ShowBalloon(2, 1, 7), 1440);
    ASSERT_EQ(balloons.balloons.size(), 1u);
    const auto& b = balloons.balloons[0];
    EXPECT_EQ(b.button, 2);
    // The second of the two texts in row 1440, which holds 300 at offset 4 and 301 at offset 6.
    EXPECT_EQ(b.text, 301);
    EXPECT_EQ(b.colour, 0) << "mood 7 has no colour";
    EXPECT_EQ(b.sound, 1);
    EXPECT_EQ(b.size, 50);
    EXPECT_FLOAT_EQ(b.x, 4.0f);
    EXPECT_EQ(member.ShowBalloon(0, 0, 0), -1) << "one balloon at a time";

    // With a limit of one second, the first update reaches 0.6 and the second 1.2, so only the
    // second expires the balloon. The test then closes it itself, and the mode given to
    // HideBalloon reaches Close unchanged.
    CAiCommandManager::Get()->SetTimeLimit(1.0f);
    chars.Of(cat).position[0] = 6.0f;
    member.Update(0.6f);
    EXPECT_FLOAT_EQ(balloons.balloons[0].x, 6.0f);
    EXPECT_FALSE(member.IsBalloonExpired());
    member.Update(0.6f);
    EXPECT_TRUE(member.IsBalloonExpired());
    member.HideBalloon(1);
    EXPECT_FALSE(balloons.balloons[0].open);
    EXPECT_EQ(balloons.balloons[0].closeMode, 1);
    EXPECT_FALSE(member.HasBalloon());
    // When the interface refuses to open a balloon, ShowBalloon passes the failure on as -1.
    balloons.refuse = true;
    EXPECT_EQ(member.ShowBalloon(0, 0, 1), -1);
}

TEST_F(AiMemberSuggestionsTest, EmotesStartByTheirRulesAndEndWithTheirAction)
{
    CAiEmoteRequest emote;
    emote.SetContext(&context);
    EXPECT_FALSE(emote.StartGesture(0));
    EXPECT_EQ(emote.GetState(), CAiEmoteRequest::kIdle);

    ASSERT_TRUE(emote.StartResponse(5));
    // A pending response 5 holds its place against each of these four requests, whichever kind
    // they are.
    EXPECT_FALSE(emote.StartReaction(2));
    EXPECT_FALSE(emote.StartResponse(1));
    EXPECT_FALSE(emote.StartGesture(1));
    EXPECT_FALSE(emote.StartResponse(2));

    CAiEmoteRequest second;
    second.SetContext(&context);
    ASSERT_TRUE(second.StartResponse(2));
    EXPECT_FALSE(second.StartResponse(1));
    // A pending response gives way to some others: 3 replaces 2, although 1 was refused just
    // before. The request stays pending and carries the new value.
    EXPECT_TRUE(second.StartResponse(3));
    EXPECT_EQ(second.GetValue(), 3);
    EXPECT_EQ(second.GetState(), CAiEmoteRequest::kPending);

    // Mode 1 is a gesture, 2 a reaction and 3 a response. A request can start and still have no
    // action code: gesture 4 and reaction 5 both give 0.
    const struct
    {
        int32_t mode, value, code;
    } codes[] = {{1, 1, 7360}, {1, 4, 0}, {2, 4, 7392}, {3, 5, 6432}, {2, 5, 0}};
    for (const auto& c : codes) {
        CAiEmoteRequest e;
        e.SetContext(&context);
        ASSERT_TRUE(c.mode == 1 ? e.StartGesture(c.value)
                                : (c.mode == 2 ? e.StartReaction(c.value) : e.StartResponse(c.value)));
        EXPECT_EQ(e.ActionCode(), c.code) << c.mode << "/" << c.value;
    }
    CAiEmoteRequest gesture;
    gesture.SetContext(&context);
    // Gesture 4 has code 0, so WriteCode leaves the character's action code at 0.
    gesture.StartGesture(4);
    gesture.WriteCode();
    EXPECT_EQ(chars.Of(cat).actionCode, 0);

    // 0 -> 1 at the next update; 2 once the action script left action 25.
    chars.Of(cat).action = 25;
    gesture.Update(0.1f);
    EXPECT_EQ(gesture.GetState(), CAiEmoteRequest::kPlaying);
    gesture.Update(0.1f);
    EXPECT_EQ(gesture.GetState(), CAiEmoteRequest::kPlaying);
    chars.Of(cat).action = 3;
    gesture.Update(0.1f);
    EXPECT_EQ(gesture.GetState(), CAiEmoteRequest::kDone);
    gesture.Update(0.1f);
    EXPECT_EQ(gesture.GetState(), CAiEmoteRequest::kDone);
    // A finished request counts as free again, so the same object takes a new gesture without
    // being reset.
    EXPECT_TRUE(gesture.StartGesture(2));
}

}  // namespace
