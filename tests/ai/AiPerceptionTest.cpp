/*
 * Checks which characters and gathering spots a character's perception picks as its targets, by
 * target kind. The tests place fake characters and spots along x, then Perceive points the context
 * and the perception at one character, marks the shared candidate cache stale and refreshes. The
 * answers depend on the looking character's own flags as well as on the others' side, health, view
 * and distance. The cache is a global that must exist before a refresh, so the fixture creates and
 * destroys it around each test.
 */
#include "ai/AiCandidateCache.h"
#include "ai/AiLogic.h"
#include "ai/AiTestSupport.h"
#include "resource/ParamTestSupport.h"

#include <gtest/gtest.h>

namespace {

using aitest::FakeCharacters;
using aitest::FakeQuestField;

constexpr uint16_t kCompanion = kAiStatusFriendly;

class AiPerceptionTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        ASSERT_TRUE(CAiCandidateCache::Create());
    }
    // Undoes SetUp in reverse, so the cache goes while the parameter fixture and the fake
    // characters still exist.
    void TearDown() override
    {
        CAiCandidateCache::Destroy();
        paramtest::ParamTest::TearDown();
    }
    // A character at x that the camera has in view (or a companion listed
    // for the AI).
    CActor* At(uint16_t flags, float x)
    {
        CActor* actor = chars.Add(flags, 0);
        chars.Of(actor).position[0] = x;
        // A new record has view flags 0, which would keep it from being a candidate. Its hit
        // points start at 1, so it counts as living.
        chars.Of(actor).viewFlags = kAiViewListed | kAiViewSensed;
        return actor;
    }
    int32_t HandleOf(CActor* actor) { return chars.Of(actor).handle; }
    void Perceive(CActor* self)
    {
        context.SetHandle(HandleOf(self));
        perception.Attach(&context, HandleOf(self));
        // The candidate list is shared between refreshes. Marking it stale makes the refresh
        // gather the characters as they are now, including those added or changed since the last
        // call.
        CAiCandidateCache::Get()->MarkStale();
        perception.Refresh();
    }

    // Both fakes register themselves as the global sources when constructed, so each test starts
    // with an empty cast and a view from -100 to 100.
    FakeCharacters chars;
    FakeQuestField field;
    CAiLogicContext context;
    CAiPerception perception;
};

TEST_F(AiPerceptionTest, TheNearestCandidateOfTheOtherSideWinsAndTheFirstListedATie)
{
    CActor* cat = At(kCompanion, 0.0f);
    // This one and the next are both 3 away from the cat, so only the order in which they were
    // added decides between them.
    CActor* first = At(0, 3.0f);
    At(0, -3.0f);
    At(0, 7.0f);
    Perceive(cat);
    EXPECT_EQ(perception.GetTargetHandle(2), HandleOf(first));
    EXPECT_TRUE(perception.WasFound(0));
    EXPECT_EQ(perception.GetTargetHandle(0), -1);  // a companion's kind 0 is its orders'
    EXPECT_FLOAT_EQ(perception.GetTargetDistance(), 3.0f);

    // An enemy looks for companions; its kind 0 is the opposing target, and
    // kind 1 is nobody.
    CActor* enemy = At(0, 10.0f);
    // The cat at 0 is the one companion, so kinds 0 and 2 both lead to it, and the position read
    // back has x 0.
    Perceive(enemy);
    EXPECT_EQ(perception.GetTargetHandle(0), HandleOf(cat));
    EXPECT_EQ(perception.GetTargetHandle(1), -1);
    EXPECT_FALSE(perception.HasTarget(1));
    float p[3] = {};
    ASSERT_TRUE(perception.GetTargetPosition(2, p));
    EXPECT_FLOAT_EQ(p[0], 0.0f);
}

TEST_F(AiPerceptionTest, CandidatesAreLivingEnabledInViewAndAtMostSixteen)
{
    CActor* cat = At(kCompanion, 0.0f);
    const struct
    {
        const char* name;
        float x;
        int32_t hitPoints;
        uint16_t flags;
        int32_t viewFlags;
        bool chosen;
    } cases[] = {
        {"vitality 0", 1.0f, 0, 0, kAiViewSensed, false},
        {"disabled", 1.0f, 5, kAiStatusDisabled, kAiViewSensed, false},
        {"not sensed", 1.0f, 5, 0, 0, false},
        {"outside the camera", 150.0f, 5, 0, kAiViewSensed, false},
        {"edge within the camera", 100.2f, 5, 0, kAiViewSensed, true},
        {"living", 1.0f, 5, 0, kAiViewSensed, true},
    };
    for (const auto& c : cases) {
        CActor* other = At(c.flags, c.x);
        chars.Of(other).hitPoints = c.hitPoints;
        chars.Of(other).viewFlags = c.viewFlags;
        Perceive(cat);
        EXPECT_EQ(perception.GetTargetHandle(2) == HandleOf(other), c.chosen) << c.name;
        // Hides the character from later cases, where the living ones would otherwise compete for
        // the target.
        chars.Of(other).gone = true;
    }

    // Sixteen far opponents fill the list: a seventeenth, nearest, is never
    // seen.
    for (int i = 0; i < 16; ++i)
        At(0, 50.0f + static_cast<float>(i));
    // Slots are walked in the order of adding, so this one comes after the list is full, though at
    // 0.5 it is far nearer than the first at 50.
    CActor* seventeenth = At(0, 0.5f);
    Perceive(cat);
    EXPECT_EQ(CAiCandidateCache::Get()->GetOpponentCount(), 16u);
    EXPECT_NE(perception.GetTargetHandle(2), HandleOf(seventeenth));
    EXPECT_NE(perception.GetTargetHandle(2), -1);

    // Without the stage's view nobody is in view, sensed or not.
    SetAiQuestField(nullptr);
    EXPECT_FALSE(IsCharacterInView1(seventeenth));
    Perceive(cat);
    EXPECT_EQ(CAiCandidateCache::Get()->GetOpponentCount(), 0u);
    EXPECT_EQ(perception.GetTargetHandle(2), -1);
    // With the view back, x 0.5 is inside it again, so the missing sensed flag alone makes the
    // next check fail to see the character.
    SetAiQuestField(&field);
    chars.Of(seventeenth).viewFlags = kAiViewListed;
    EXPECT_FALSE(IsCharacterInView1(seventeenth)) << "not sensed";
}

TEST_F(AiPerceptionTest, SpotsNeedTheLocalPlayerFlagAndGroupsNeedACompanion)
{
    // Spots 2 and 3 are nearest, at 1, but one cannot be gathered and the other is not on stage.
    // Kind 3 therefore gives spot 1 at 4, ahead of spot 5 at 5 and spot 4 at 6, while kind 9 gives
    // spot 4.
    field.spots = {{1, true, kAiSpotOnStage, 1100, 4.0f},
                   {2, false, kAiSpotOnStage, 1160, 1.0f},
                   {3, true, 0, 1160, 1.0f},
                   {4, true, kAiSpotOnStage, 1400, 6.0f},
                   {5, true, kAiSpotOnStage, 7, 5.0f}};
    CActor* cat = At(kCompanion | kAiStatusLocalPlayer, 0.0f);
    Perceive(cat);
    EXPECT_EQ(perception.GetTargetHandle(3), 1);
    EXPECT_TRUE(perception.WasFound(1));
    EXPECT_EQ(perception.GetTargetHandle(8), 1);
    EXPECT_EQ(perception.GetTargetHandle(9), 4);

    // The two conditions are separate: the local player flag without the companion flag gives kind
    // 3 but not kind 9, and the plain companion below gets the reverse.
    CActor* enemy = At(kAiStatusLocalPlayer, 0.0f);
    Perceive(enemy);
    EXPECT_EQ(perception.GetTargetHandle(3), 1);
    EXPECT_EQ(perception.GetTargetHandle(9), -1);
    CActor* plain = At(kCompanion, 0.0f);
    Perceive(plain);
    EXPECT_EQ(perception.GetTargetHandle(3), -1);
    EXPECT_FALSE(perception.WasFound(1));
    EXPECT_EQ(perception.GetTargetHandle(9), 4);

    for (int32_t kind : {6, 100, 110, 200, 210, 4}) {
        float p[3] = {};
        EXPECT_FALSE(perception.HasTarget(kind)) << kind;
        EXPECT_FALSE(perception.GetTargetPosition(kind, p)) << kind;
    }
}

TEST_F(AiPerceptionTest, WithoutASelfCharacterNothingIsMeasured)
{
    // The fake's handles start above 2 << 24 and no character was added, so 12345 resolves to null
    // and the measured values read -1.
    perception.Attach(&context, 12345);
    perception.Refresh();
    EXPECT_EQ(perception.GetSelfCharacter(), nullptr);
    EXPECT_FLOAT_EQ(perception.GetTargetDistance(), -1.0f);
    EXPECT_FLOAT_EQ(perception.GetSelfX(), -1.0f);
    EXPECT_FALSE(perception.WasFound(0));
}

}  // namespace
