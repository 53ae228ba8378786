/*
 * Checks the quest script commands that steer AI suggestions and companion commands by calling
 * their handlers directly, without an event executor. Run turns step text into parsed steps, finds
 * each handler in the quest player's action registry and calls it with the step's argument bytes.
 * The tests then read the outcome from the suggestion control and the command manager. The command
 * manager is left out of SetUp so that one test can run the same script without it.
 */
#include "EventTestSupport.h"
#include "ai/AiCommandManager.h"
#include "ai/AiFacade.h"
#include "ai/AiSuggestionControl.h"
#include "event/EventRegistry.h"
#include "evd/EvdWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The quest event file's steps, run one after another through the quest
// registry's handlers.
class QuestAiCommandsTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        BootGameData();
        m_quest = &Quest();
        ASSERT_TRUE(CAiFacade::Create());
    }
    void TearDown() override
    {
        // Null in tests that never called StartQuestAi. The commander and the facade go before the
        // base class destroys the quest player and the game data.
        if (CAiCommandManager* commander = CAiCommandManager::Get())
            commander->Shutdown();
        CAiCommandManager::Destroy();
        CAiFacade::Destroy();
        EventTest::TearDown();
    }
    void StartQuestAi()
    {
        ASSERT_NE(CAiCommandManager::Create(), nullptr);
        CAiCommandManager::Get()->Init();
    }
    // Steps run in text order. A parse error or a step without a handler stops the rest of the
    // text, but returns only from Run, not from the test.
    void Run(const std::string& steps)
    {
        evdtool::Source source;
        std::string error;
        // The caller passes bare steps, so the header is added here; 130 is also the kind the name
        // lookups below use.
        ASSERT_TRUE(evdtool::Parse("kind 130\nevent 1\n" + steps, &source, &error)) << error;
        for (const evdtool::Step& step : source.events.at(0).steps) {
            const CEventCommandTable* table = m_quest->GetActionRegistry()->GetTable(step.group);
            ASSERT_NE(table, nullptr) << step.group;
            const EventActionHandler handler = table->Get(step.id);
            ASSERT_NE(handler, nullptr) << step.group << "." << step.id;
            EvdArgs args;
            // Points into the parsed step, which lives only as long as this call to Run. A step
            // without arguments passes null with size 0.
            args.data = step.args.empty() ? nullptr : step.args.data();
            args.size = static_cast<uint32_t>(step.args.size());
            handler(nullptr, args, nullptr);
        }
    }

    // Not owned: the base class destroys the player in its TearDown.
    CQuestEventPlayer* m_quest = nullptr;
};

// Arguments are written as offset, type and value, so the first step carries a 12-byte block with
// 1400, -1 and 1410 at offsets 0, 4 and 8.
const char* const kEveryAiCommand = R"(step PermitAiSuggestions args=0:s32:1400,4:s32:-1,8:s32:1410
step RequestAiSuggestion args=0:s32:1420
step SetAiSuggestionBonus args=0:s32:1400,4:s32:30
step BlockAiSuggestion args=0:s32:1520
step SwitchCompanionProgram args=0:s32:1,4:s32:41
step SwitchOtherProgram args=0:s32:2,4:s32:12
step LockCompanionCommands
step DisableCompanionCommands
step AiIgnorePair
step AiIgnore
)";

TEST_F(QuestAiCommandsTest, WithoutTheQuestAiEveryCommandDoesNothing)
{
    Run(kEveryAiCommand);
    EXPECT_EQ(CAiSuggestionControl::Get(), nullptr);
    EXPECT_EQ(CAiCommandManager::Get(), nullptr);
}

TEST_F(QuestAiCommandsTest, TheScriptShapesTheSuggestionsAndTheCommander)
{
    StartQuestAi();
    Run(kEveryAiCommand);
    const CAiSuggestionControl& control = *CAiSuggestionControl::Get();
    // Three values were passed, but the -1 slot is not counted, leaving 1400 and 1410.
    EXPECT_EQ(control.GetPermittedCount(), 2);
    EXPECT_TRUE(control.IsPermitted(1400));
    EXPECT_TRUE(control.IsPermitted(1410));
    EXPECT_EQ(control.GetRequested(0), 1420);
    EXPECT_EQ(control.GetBonus(1400), 30);
    EXPECT_TRUE(control.IsBlocked(1520));
    const CAiCommandManager& commander = *CAiCommandManager::Get();
    // Locking and enabling are separate states: the script locks first and disables afterwards,
    // and the lock must survive that.
    EXPECT_TRUE(commander.IsLocked());
    EXPECT_FALSE(commander.IsEnabled());
    EXPECT_EQ(commander.GetState(), CAiCommandManager::kStateIdle) << "disabling resets the cycle";

    // Undoes the first script on the same objects, which also leaves the lists empty for the short
    // blocks that follow.
    Run(R"(step UnblockAiSuggestion args=0:s32:1520
step ClearPermittedAiSuggestions
step ClearRequestedAiSuggestions
step ClearAiSuggestionBonuses
step UnlockCompanionCommands
step EnableCompanionCommands
)");
    EXPECT_FALSE(control.IsBlocked(1520));
    EXPECT_EQ(control.GetPermittedCount(), 0);
    EXPECT_FALSE(control.HasRequests());
    EXPECT_EQ(control.GetBonusCount(), 0);
    EXPECT_FALSE(commander.IsLocked());
    EXPECT_TRUE(commander.IsEnabled());

    // Short blocks do nothing.
    Run(R"(step PermitAiSuggestions args=0:s32:1400,4:s32:1410
step SetAiSuggestionBonus args=0:s32:1400
step BlockAiSuggestion
)");
    // The permit step had 8 bytes instead of 12 and the bonus step 4 instead of 8. Both counts
    // were 0 before, so a block used in part, such as permitting just 1400, would show here.
    EXPECT_EQ(control.GetPermittedCount(), 0);
    EXPECT_EQ(control.GetBonusCount(), 0);
}

TEST_F(QuestAiCommandsTest, SharedNamesMustNameTheirGroup)
{
    uint32_t group = 0;
    uint32_t id = 0;
    // A bare name is accepted only when it is unambiguous for the kind; a group prefix settles a
    // shared one, so "22.NoOp" gives group 22, id 1.
    EXPECT_FALSE(evdtool::LookUpAction(130, "NoOp", &group, &id));
    ASSERT_TRUE(evdtool::LookUpAction(130, "22.NoOp", &group, &id));
    EXPECT_EQ(group, 22u);
    EXPECT_EQ(id, 1u);
    ASSERT_TRUE(evdtool::LookUpAction(130, "PlayObjectMotion", &group, &id));
    EXPECT_EQ(group, 23u);
    // Every named quest AI, cat and object command has a handler.
    for (const char* name : {"PermitAiSuggestions", "AiIgnore", "SetCatActionMode", "RemoveCat", "StopCatDelayedSpawn",
                             "StartCatDelayedSpawn", "SetCatCueStartBlocked", "SetCatCueEndSilent",
                             "SetCatChoiceOverride", "SelectArrangedObject"}) {
        // An unknown name ends the test, since group and id would still hold the previous result;
        // a missing handler is only noted and the loop goes on.
        ASSERT_TRUE(evdtool::LookUpAction(130, name, &group, &id)) << name;
        const CEventCommandTable* table = m_quest->GetActionRegistry()->GetTable(group);
        EXPECT_TRUE(table != nullptr && table->Get(id) != nullptr) << name;
    }
}

}  // namespace
