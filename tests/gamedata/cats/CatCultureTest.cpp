/*
 * Follows one cat through the stages of showing its culture: armed, playing, and armed again. A
 * link installed in place of the real character records each call the record makes, so the tests
 * compare both the returned state and the exact order of calls. SetUp prepares what arming depends
 * on, which is the culture row, the cast row and the phase; the tests then take away one condition
 * at a time.
 */
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatCharacterLink.h"
#include "gamedata/cats/CatRecord.h"
#include "resource/ParamFileBank.h"

#include <string>
#include <vector>

namespace {

// What the record asked of the cat's character, as "call value" lines.
class RecordingLink : public CCatCharacterLink
{
public:
    bool HasCharacter(int32_t) const override { return present; }
    int32_t GetMoodId(int32_t) const override { return 61; }
    int32_t GetEmotionId(int32_t) const override { return -1; }
    void SetMood(int32_t, int32_t mood) override { calls.push_back("mood " + std::to_string(mood)); }
    void SetEmotion(int32_t, int32_t emotion) override { calls.push_back("emotion " + std::to_string(emotion)); }
    void ResetEmotion(int32_t) override { calls.push_back("reset"); }
    void SuspendAi(int32_t) override { calls.push_back("suspend"); }
    void ResumeAi(int32_t) override { calls.push_back("resume"); }
    void RestartBehaviour(int32_t) override { calls.push_back("restart"); }

    bool present = true;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Cat 2130 (cast row 4 of bank slot 0, emotion 30) following culture 2:
// stage 0 has one mood candidate (50), start emotion 51, loop emotion 52
// and pauses the cat's AI; stage 1 has no candidates and no loop.
class CatCultureTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter cats;
        cats.AddRow(2130, CatRow({.id = 2130, .resident = true}).Bytes());
        m_params.Attach(kCharacterKey, cats);
        CParamWriter cultures;
        // Entries for the stages lie 12 bytes apart. Stage 0 has its candidates at 6, 8 and 10,
        // start emotion at 12, loop emotion at 14 and the AI byte at 16; stage 1 repeats this from
        // 18. Empty fields hold -1.
        cultures.AddRow(2, CParamRowBuilder(44)
                               .S16(6, -1)
                               .S16(8, 50)
                               .S16(10, -1)
                               .S16(12, 51)
                               .S16(14, 52)
                               .U8(16, 1)
                               .S16(18, -1)
                               .S16(20, -1)
                               .S16(22, -1)
                               .S16(24, 53)
                               .S16(26, -1)
                               .Bytes());
        m_params.Attach(kCultureKey, cultures);
        Boot();
        ASSERT_TRUE(CParamFileBank::Create());
        CParamWriter cast;
        // The 30 at offset 80 is what the record falls back to as its mood when the culture cannot
        // show.
        cast.AddRow(4, CParamRowBuilder(120).S32(4, -1).S32(80, 30).Bytes());
        m_cast = cast.Build();
        ASSERT_TRUE(
            GetParamFileBank()->AttachTable(GetHeap(kHeapGameResource), 0, m_cast.data(), uint32_t(m_cast.size())));
        CCatRecord& cat = Cat();
        cat.SetCastFileSlot(0);
        cat.SetCastRowId(4);
        cat.SetCultureId(2);
        // A new game starts in phase 3, so the phase is set explicitly here. The tests that arm
        // the culture run in phase 0.
        Village().GetProgress().SetPhase(0);
        // Installed last, so the setters above leave no entries in the recorded calls.
        SetCatCharacterLink(&m_link);
    }
    void TearDown() override
    {
        // The link is a plain pointer to a member of this fixture, so it is taken out before the
        // fixture goes away.
        SetCatCharacterLink(nullptr);
        CParamFileBank::Destroy();
        VillageTestFixture::TearDown();
    }
    CCatRecord& Cat() { return *Roster().FindById(2130); }

    RecordingLink m_link;
    // A member rather than a local, so the bytes handed to AttachTable outlive SetUp.
    std::vector<uint8_t> m_cast;
};

TEST_F(CatCultureTest, ACultureIsArmedPlayedAndArmedAgainWithItsLoopEmotion)
{
    CCatRecord& cat = Cat();
    ASSERT_TRUE(cat.ArmCulture());
    EXPECT_EQ(cat.GetCultureMood(), 50);
    EXPECT_TRUE(cat.IsCultureArmed());
    EXPECT_EQ(m_link.calls, (Calls{"mood 50", "reset", "suspend", "restart"}));
    // The list is cleared between steps so that each comparison covers a single call.
    m_link.calls.clear();
    // Armed: a field action only keeps the AI as the entry asks.
    EXPECT_FALSE(cat.ApplyFieldAction());
    EXPECT_EQ(m_link.calls, (Calls{"suspend"}));
    m_link.calls.clear();
    ASSERT_TRUE(cat.StartCultureMotion());
    EXPECT_FALSE(cat.IsCultureArmed());
    EXPECT_TRUE(cat.IsCulturePlaying());
    EXPECT_EQ(m_link.calls, (Calls{"emotion 51", "resume"}));
    EXPECT_FALSE(cat.StartCultureMotion());  // no longer armed
    m_link.calls.clear();
    // While the culture plays, a field action arms it again, this time ending with the loop
    // emotion 52 instead of the start emotion 51.
    EXPECT_TRUE(cat.ApplyFieldAction());
    EXPECT_TRUE(cat.IsCultureArmed());
    EXPECT_EQ(m_link.calls.back(), "emotion 52");
}

TEST_F(CatCultureTest, WithoutACharacterOnlyTheBehaviourRestartsAndTheCultureArms)
{
    m_link.present = false;
    CCatRecord& cat = Cat();
    cat.SetCultureStage(1);
    EXPECT_TRUE(cat.ArmCulture());
    // Stage 1 has no mood candidates, so the mood is -1, yet arming still succeeds.
    EXPECT_EQ(cat.GetCultureMood(), -1);
    EXPECT_EQ(m_link.calls, (Calls{"restart"}));
}

TEST_F(CatCultureTest, TheCastRowsMoodShowsWhenTheCultureCannot)
{
    CCatRecord& cat = Cat();
    struct Case
    {
        const char* what;
        void (*set)(CCatRecord&, CVillageData&);
    };
    const Case cases[] = {
        {"an event talk waits", [](CCatRecord& c, CVillageData&) { c.SetEventTalk(0, 70000001); }},
        {"the dinner phase", [](CCatRecord&, CVillageData& v) { v.GetProgress().SetPhase(1); }},
    };
    for (const Case& c : cases) {
        // Both blocking conditions are undone first, so each case is refused for its own reason
        // alone.
        cat.ClearEventTalks();
        Village().GetProgress().SetPhase(0);
        c.set(cat, Village());
        m_link.calls.clear();
        EXPECT_FALSE(cat.ArmCulture()) << c.what;
        EXPECT_EQ(m_link.calls, (Calls{"mood 30", "reset"})) << c.what;
        EXPECT_FALSE(cat.IsCultureArmed()) << c.what;
    }
}

TEST_F(CatCultureTest, SettersClearTheDisplayAndTheEndingDaysBlockEverything)
{
    CCatRecord& cat = Cat();
    // A stage above the range is cut to 2, the highest one.
    cat.SetCultureStage(7);
    EXPECT_EQ(cat.GetCultureStage(), 2);
    // The unary plus turns each lambda into a function pointer. Without it the two lambdas have
    // different types and the list has no common element type.
    for (void (*set)(CCatRecord&) :
         {+[](CCatRecord& c) { c.SetCultureStage(1); }, +[](CCatRecord& c) { c.SetCultureId(2); }}) {
        cat.SetCultureArmed(true);
        cat.SetCulturePlaying(true);
        cat.SetCultureBlocked(true);
        set(cat);
        EXPECT_FALSE(cat.IsCultureArmed());
        EXPECT_FALSE(cat.IsCulturePlaying());
        EXPECT_FALSE(cat.IsCultureBlocked());
    }

    // In the ending days all three actions return false without a call to the link, and the
    // blocked flag, cleared by the loop above, is set again.
    Village().GetProgress().SetStoryCleared();
    m_link.calls.clear();
    EXPECT_FALSE(cat.ArmCulture());
    EXPECT_FALSE(cat.StartCultureMotion());
    EXPECT_FALSE(cat.ApplyFieldAction());
    EXPECT_TRUE(m_link.calls.empty());
    EXPECT_TRUE(cat.IsCultureBlocked());
}

}  // namespace
