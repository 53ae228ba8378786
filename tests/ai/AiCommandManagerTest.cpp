/*
 * Drives the companion command cycle through its public interface and checks what reaches the
 * player's side: balloons, gauge costs, retreats and the orders held by the party's brains. The
 * fixture writes a small program bundle and parameter tables, brings up the AI manager, and stands
 * in for the balloons, the quest services and the pad with recording doubles. A test adds its
 * companions, calls Start, runs the commander to its waiting state, sets a button in s_pad and
 * updates once more. The doubles register themselves globally, so they have to live as long as the
 * managers that call them.
 */
#include "ai/AiBrain.h"
#include "ai/AiCommandFeedback.h"
#include "ai/AiCommandManager.h"
#include "ai/AiCommandQueue.h"
#include "ai/AiLogic.h"
#include "ai/AiManager.h"
#include "ai/AiMemberSuggestions.h"
#include "ai/AiTestSupport.h"
#include "binder/BinderWriter.h"
#include "foundation/util/LittleEndian.h"
#include "multiplayer/AdhocRequests.h"
#include "resource/FileDataManager.h"
#include "resource/ParamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using aitest::FakeCharacters;

// Builds a 40-byte image that is zero except for three little-endian fields. The 24 stored at byte
// 20 equals the length of the first part, so it is also the offset at which the 16 zero bytes
// begin.
std::vector<uint8_t> EmptyProgram()
{
    std::vector<uint8_t> image(24 + 16, 0);
    StoreLe32(image.data() + 8, 1);
    StoreLe16(image.data() + 16, 1);
    StoreLe32(image.data() + 20, 24);
    return image;
}

// Records balloons in place of drawing them. Handles are indices into the list, and closed entries
// are kept, so a handle stays valid and a test can still read how its balloon was closed.
class Balloons final : public IAiBalloons
{
public:
    struct Balloon
    {
        int32_t button = 0;
        int32_t text = 0;
        bool open = true;
        int32_t closeMode = -1;
    };
    Balloons() { SetAiBalloons(this); }
    ~Balloons() override { SetAiBalloons(nullptr); }
    int32_t Open(int32_t button, int32_t text, const float*, int32_t, int32_t) override
    {
        all.push_back({button, text});
        return static_cast<int32_t>(all.size()) - 1;
    }
    // The handle is used directly as an index, so it must be one that Open returned.
    void Close(int32_t h, int32_t mode) override
    {
        all[h].open = false;
        all[h].closeMode = mode;
    }
    void Move(int32_t, const float*) override {}
    void SetSize(int32_t, int32_t) override {}
    bool AllFree() const override
    {
        return std::none_of(all.begin(), all.end(), [](const Balloon& b) { return b.open; });
    }
    // With hidePlace0 set, button 0 reports as not shown although its balloon is still open;
    // AllFree and OpenCount are unaffected. That separates "open" from "shown" for the square
    // button test.
    bool IsButtonShown(int32_t button) const override
    {
        return std::any_of(all.begin(), all.end(), [&](const Balloon& b) {
            return b.open && b.button == button && !(hidePlace0 && button == 0);
        });
    }
    int32_t OpenCount() const
    {
        return static_cast<int32_t>(std::count_if(all.begin(), all.end(), [](const Balloon& b) { return b.open; }));
    }
    std::vector<Balloon> all;
    bool hidePlace0 = false;
};

// Holds the gauge at 500 of 1000. Charges are only logged, not applied, so a test can compare each
// fraction by itself.
class QuestServices final : public IAiQuestServices
{
public:
    QuestServices() { SetAiQuestServices(this); }
    ~QuestServices() override { SetAiQuestServices(nullptr); }
    int32_t GetGaugeBand() const override { return 0; }
    int32_t GetGaugeValue() const override { return 500; }
    int32_t GetGaugeMaximum() const override { return 1000; }
    void AddGaugeFraction(float fraction) override { fractions.push_back(fraction); }
    void RequestRetreat() override { ++retreats; }
    std::vector<float> fractions;
    int32_t retreats = 0;
};

AiPadState s_pad;
// Hands out the pad state once and clears it, so a press set by a test is seen by a single read
// and does not repeat on the next update.
AiPadState ReadPad()
{
    const AiPadState pad = s_pad;
    s_pad = {};
    return pad;
}

// A quest party of companions of job 2 whose table offers 1400, 1410 and
// 1440 (a fourth member of job 4 offers the retreat, 1620).
class AiCommandManagerTest : public paramtest::ParamTest
{
protected:
    // The program bundle, the tables and the pad reader are all in place before the AI manager is
    // created. The commander is not fetched here, since a mode has to begin first; Start does
    // that.
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        CFileDataManager::Create();
        ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
        ResetAiHandleGenerations();
        CBinderWriter binder;
        int entry = 0;
        // The number is padded to four digits, so 31 becomes com0031.stm. Program 52 is the one
        // the timeout test expects a job 2 companion to end on.
        for (const int32_t n : {31, 52, 54, 1000, 1001, 1002}) {
            char name[16];
            std::snprintf(name, sizeof(name), "com%04d.stm", n);
            binder.AddEntry(entry++, name, EmptyProgram());
        }
        WriteFile("host/AI/mewlin_logic.bnd", binder.Build());
        CParamWriter suggest;
        // The 16-bit value at offset 0 matches the number of a program in the bundle: 1400 goes
        // with 1000, 1410 with 1001, and both 1440 and 1620 with 1002.
        suggest.AddRow(1400, CParamRowBuilder(24).S16(0, 1000).S16(4, 301).Bytes());
        suggest.AddRow(1410, CParamRowBuilder(24).S16(0, 1001).S16(4, 302).Bytes());
        suggest.AddRow(1440, CParamRowBuilder(24).S16(0, 1002).S16(4, 303).Bytes());
        suggest.AddRow(1620, CParamRowBuilder(24).S16(0, 1002).S16(4, 304).Bytes());
        Attach(30, suggest, &m_suggest);
        CParamWriter job2;
        for (const int16_t id : {1400, 1410, 1440})
            job2.AddRow(static_cast<uint32_t>(id), CParamRowBuilder(6).S16(0, 200).Bytes());
        // Job tables are keyed 38 plus the job, so job 2 attaches at 40 and job 4 at 42.
        Attach(38 + 2, job2, &m_job2);
        CParamWriter job4;
        job4.AddRow(1620, CParamRowBuilder(6).S16(0, 200).Bytes());
        Attach(38 + 4, job4, &m_job4);
        s_pad = {};
        SetAiPadReader(ReadPad);
        ASSERT_TRUE(CAiManager::Create());
        manager = CAiManager::Get();
    }
    void TearDown() override
    {
        SetAiPadReader(nullptr);
        // The call test points this state at consoles on its own stack, which are gone by now.
        // Resetting it first keeps the manager's shutdown, and the next test, from following those
        // pointers.
        AdhocLocal() = AdhocLocalState{};
        manager->RemoveAllAgents();
        manager->Shutdown();
        CAiManager::Destroy();
        CFileDataManager::Destroy();
        paramtest::ParamTest::TearDown();
    }
    // The bytes are built into a fixture member because the table is attached by raw pointer; a
    // local buffer would end with this call.
    void Attach(int32_t key, const CParamWriter& writer, std::vector<uint8_t>* image)
    {
        *image = writer.Build();
        ASSERT_TRUE(Params().AttachTable(GameHeap(), key, image->data(), static_cast<uint32_t>(image->size())));
    }
    // The list size plus one numbers the companions from 1 in order of creation. Tests call this
    // before Start, so that the party exists when the mode begins.
    CActor* Companion(float x, int32_t job = 2)
    {
        CActor* c = chars.Add(kAiStatusFriendly, static_cast<int32_t>(cats.size()) + 1);
        chars.Of(c).hasRow = true;
        chars.Of(c).rowLogicIndex = 4;
        chars.Of(c).job = job;
        chars.Of(c).position[0] = x;
        cats.push_back(c);
        return c;
    }
    void Start()
    {
        AiManagerSetup(manager, CAiManager::kModeQuestField);
        manager->BeginMode(CAiManager::kModeQuestField);
        commander = CAiCommandManager::Get();
        ASSERT_NE(commander, nullptr);
    }
    // Goes from actor to handle to agent to brain without null checks, so it is meant for a
    // companion that got its agent in Start.
    CAiLogicBrain* Brain(CActor* c)
    {
        return manager->ResolveAgent(manager->FindAgentByKey(chars.Of(c).handle))->GetLogicBrain();
    }
    // Commander updates until the state is reached; false after 20.
    bool RunTo(int32_t state, float dt = 2.0f)
    {
        // The state is tested before each update, so a commander already there is not advanced. At
        // the default step the limit is 20 × 2.0 = 40 units of time.
        for (int i = 0; i < 20 && commander->GetState() != state; ++i)
            commander->Update(dt);
        return commander->GetState() == state;
    }

    std::vector<uint8_t> m_suggest, m_job2, m_job4;
    FakeCharacters chars;
    std::vector<CActor*> cats;
    // Declared as members, the doubles unregister only after TearDown has shut the managers down.
    Balloons balloons;
    QuestServices services;
    CAiManager* manager = nullptr;
    CAiCommandManager* commander = nullptr;
};

TEST_F(AiCommandManagerTest, ACycleOffersThreeBalloonsAndSquareOrdersTheParty)
{
    // Added out of x order, so that a button numbering by creation order would fail the check
    // below.
    CActor* right = Companion(3.0f);
    CActor* left = Companion(1.0f);
    CActor* middle = Companion(2.0f);
    Start();
    EXPECT_EQ(commander->GetOfferCount(), 3);
    ASSERT_TRUE(RunTo(CAiCommandManager::kStateWait));
    ASSERT_EQ(balloons.OpenCount(), 3);
    // Buttons 0, 1, 2 stand by the members' x.
    const int32_t leftChoice = Brain(left)->GetSuggestions().GetChosen();
    int32_t button = 0;
    for (CActor* c : {left, middle, right}) {
        const int32_t handle = Brain(c)->GetSuggestions().GetBalloon();
        ASSERT_GE(handle, 0);
        EXPECT_EQ(balloons.all[static_cast<size_t>(handle)].button, button++);
    }

    // Square without the place-0 balloon shown: the cycle waits and the
    // command is gone after the next update.
    balloons.hidePlace0 = true;
    s_pad.pressed = CAiCommandManager::kButtonSquare;
    commander->Update(0.1f);
    EXPECT_EQ(commander->GetState(), CAiCommandManager::kStateWait);
    commander->Update(0.1f);
    EXPECT_FALSE(CAiCommandManager::HasCommand(3));
    balloons.hidePlace0 = false;

    s_pad.pressed = CAiCommandManager::kButtonSquare;
    // With the balloon shown again the same press is accepted. Square answers place 0, so the
    // leftmost member's choice becomes the order for the whole party, not just for that member.
    commander->Update(0.1f);
    EXPECT_EQ(commander->GetState(), CAiCommandManager::kStateIdle);
    EXPECT_EQ(commander->GetLastOrder(), leftChoice);
    for (CActor* c : {left, middle, right}) {
        EXPECT_EQ(Brain(c)->currentOrder, leftChoice);
        EXPECT_EQ(Brain(c)->orderOrigin, 0);
        EXPECT_TRUE(Brain(c)->IsOnOrderProgram());
    }
    // The balloon that was answered closes with mode 1, the two others with mode 0.
    for (const auto& b : balloons.all)
        EXPECT_EQ(b.closeMode, b.button == 0 ? 1 : 0) << b.button;
}

TEST_F(AiCommandManagerTest, ACallResetsTheCycleAndCostsTheGauge)
{
    Companion(1.0f);
    Companion(2.0f);
    Companion(3.0f);
    Start();
    ASSERT_NE(CAiCommandFeedback::Get(), nullptr);
    ASSERT_TRUE(RunTo(CAiCommandManager::kStateWait));
    s_pad.pressed = CAiCommandManager::kButtonR;
    commander->Update(0.1f);
    EXPECT_EQ(balloons.OpenCount(), 0);
    ASSERT_EQ(services.fractions.size(), 1u);
    EXPECT_FLOAT_EQ(services.fractions[0], -0.01f);
    EXPECT_EQ(commander->GetCallCount(), 1);
    EXPECT_FLOAT_EQ(commander->GetCallFactor(), 0.7f);
    EXPECT_EQ(CAiCommandFeedback::Get()->GetPhase(), 1);
    EXPECT_TRUE(commander->GetState() == CAiCommandManager::kStateIdle ||
                commander->GetState() == CAiCommandManager::kStateReady);

    // With four consoles a quarter of it.
    CNetMember consoles[4];
    AdhocLocal().hasParty = true;
    AdhocLocal().host = &consoles[0];
    for (int i = 0; i < 4; ++i)
        AdhocLocal().members[i] = &consoles[i];
    // Gives the first call's feedback 15 units of time before the second press.
    for (int i = 0; i < 3; ++i)
        CAiCommandFeedback::Get()->Update(5.0f);
    s_pad.pressed = CAiCommandManager::kButtonR;
    commander->Update(0.1f);
    ASSERT_EQ(services.fractions.size(), 2u);
    // The single-console cost is shared: 0.01 / 4 = 0.0025.
    EXPECT_FLOAT_EQ(services.fractions[1], -0.0025f);
}

TEST_F(AiCommandManagerTest, AnUnansweredCycleTimesOutAndCancelsTheOrders)
{
    CActor* only = Companion(1.0f);
    Start();
    EXPECT_EQ(commander->GetOfferCount(), 1);
    ASSERT_TRUE(RunTo(CAiCommandManager::kStateWait));
    // Moves only this member's suggestion clock past the limit; the short commander update that
    // follows then finds the cycle expired. Running out also charges the gauge once.
    Brain(only)->GetSuggestions().Update(commander->GetTimeLimit() + 1.0f);
    commander->Update(0.1f);
    EXPECT_EQ(services.fractions.size(), 1u);
    EXPECT_EQ(Brain(only)->GetRunner()->GetLogicIndex(), 52) << "cancelled: 50 + job 2";
    EXPECT_EQ(balloons.OpenCount(), 0);
    EXPECT_EQ(commander->GetState(), CAiCommandManager::kStateIdle);
}

TEST_F(AiCommandManagerTest, TheRetreatOrdersNobodyAndTheTwentyFifthMemberIsNotAdded)
{
    // Job 4 has a table with 1620 alone, so the choice is certain.
    CActor* scout = Companion(1.0f, 4);
    Start();
    ASSERT_TRUE(RunTo(CAiCommandManager::kStateWait));
    EXPECT_EQ(Brain(scout)->GetSuggestions().GetChosen(), 1620);
    // A lone member's balloon stands in place 2: circle.
    s_pad.pressed = CAiCommandManager::kButtonCircle;
    commander->Update(0.1f);
    // The retreat goes to the quest services and leaves no trace as an order: both the member and
    // the commander still hold -1.
    EXPECT_EQ(services.retreats, 1);
    EXPECT_EQ(Brain(scout)->currentOrder, -1);
    EXPECT_EQ(commander->GetLastOrder(), -1);

    // Starts from the present count because the scout already takes a place; the loop fills up to
    // 24 and the next handle is refused.
    for (int i = commander->GetMemberCount(); i < 24; ++i)
        EXPECT_TRUE(commander->AddMember(1000 + i, 0.0f));
    EXPECT_FALSE(commander->AddMember(2000, 0.0f));
    EXPECT_EQ(commander->GetMemberCount(), 24);
}

}  // namespace
