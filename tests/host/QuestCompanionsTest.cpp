// The sample quest's companions in this process, started as --view-quest
// 1001 starts it and driven by quest_companions_script.txt: their first
// suggestions, square's order and R's calls.
#include "InProcessGame.h"
#include "ai/AiBrain.h"
#include "ai/AiCommandManager.h"
#include "ai/AiLogic.h"
#include "ai/AiSuggestionControl.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/QuestGauge.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "menu/UiSystem.h"
#include "screens/front/BalloonManager.h"
#include "sound/SePlayer.h"
#include "world/GameCameraControl.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// The frames of quest_companions_script.txt: the events of frame F are
// handled in frame F + 1.
constexpr uint64_t kOfferPicture = 222;
constexpr uint64_t kSquare = 227;
constexpr uint64_t kFirstCall = 392;
constexpr uint64_t kSecondCall = 412;
constexpr int32_t kChosen = 1420;  // the leftmost cat's, of job 4
constexpr int32_t kOrderProgram = 1002;
constexpr int32_t kPreferredProgram = 1003;
constexpr int32_t kPreferringCat = 8201;

[[noreturn]] void Fail(const std::string& message, uint64_t frame)
{
    Verdict(false, message + " at frame " + std::to_string(frame));
}

float XOf(const CActor* actor) { return actor->GetRef()->GetStatus()->position[0]; }

struct Companions
{
    int32_t seBefore = 0;
    int32_t callSounds = 0;
    int32_t gaugeBefore = 0;
    float offerX[3] = {};
};
Companions s_seen;

// The offer: three balloons shown, buttons 0, 1 and 2 left to right by the
// members' x; the job set supports 1400, so the player's shows its marked
// text; the script permitted three suggestions and gave 1410 a bonus.
void CheckOffer(const CAiCommandManager& commander, const CBalloonManager& balloons, uint64_t frame)
{
    if (commander.GetState() != CAiCommandManager::kStateWait || balloons.GetInUseCount() != 3)
        Fail("the cycle in state " + std::to_string(commander.GetState()) + " with " +
                 std::to_string(balloons.GetInUseCount()) + " balloons",
             frame);
    float lastX = -1e9f;
    for (int32_t button = 0; button < CBalloonManager::kCount; ++button) {
        const CBalloonScreen* found = nullptr;
        for (int32_t i = 0; i < CBalloonManager::kCount; ++i)
            if (const CBalloonScreen* b = balloons.GetBalloon(i);
                b != nullptr && b->IsInUse() && b->GetStep() != CBalloonScreen::kClose && b->GetButton() == button)
                found = b;
        if (found == nullptr || found->GetX() <= lastX)
            Fail("no shown balloon of button " + std::to_string(button) + " right of the previous one", frame);
        lastX = found->GetX();
    }
    int32_t icons[3] = {};
    for (int32_t i = 0; i < CBalloonManager::kCount; ++i)
        icons[i] = balloons.GetBalloon(i) != nullptr ? balloons.GetBalloon(i)->GetIcon() : 0;
    std::sort(icons, icons + 3);
    if (icons[0] != 1401 || icons[1] != 1410 || icons[2] != 1420)
        Fail("balloon texts " + std::to_string(icons[0]) + ", " + std::to_string(icons[1]) + ", " +
                 std::to_string(icons[2]),
             frame);
    const CAiSuggestionControl* control = CAiSuggestionControl::Get();
    if (control == nullptr || control->GetPermittedCount() != 3 || control->GetBonus(1410) != 30)
        Fail("the quest's events did not permit the three suggestions and give 1410 its bonus", frame);
}

// Square: place 0 closes with result 1, the others with 0; every member
// takes the chosen suggestion with origin 0 and runs its order's program,
// the cat preferring it the alternative one.
void CheckOrder(const CAiCommandManager& commander, const CBalloonManager& balloons, uint64_t frame)
{
    for (int32_t button = 0; button < CBalloonManager::kCount; ++button)
        if (balloons.GetLastCloseResult(button) != (button == 0 ? 1 : 0) ||
            (balloons.GetBalloon(button) != nullptr && balloons.GetBalloon(button)->GetHandle() != -1))
            Fail("balloon of button " + std::to_string(button) + " closed with " +
                     std::to_string(balloons.GetLastCloseResult(button)),
                 frame);
    for (int32_t i = 0; i < commander.GetMemberCount(); ++i) {
        const CAiLogicBrain* brain = commander.GetMemberBrain(i);
        const CActor* cat = brain != nullptr ? brain->GetCharacter() : nullptr;
        if (cat == nullptr || brain->currentOrder != kChosen || brain->orderOrigin != 0)
            Fail("member " + std::to_string(i) + " not ordered " + std::to_string(kChosen), frame);
        const int32_t program =
            cat->GetRef()->GetStatus()->characterId == kPreferringCat ? kPreferredProgram : kOrderProgram;
        if (brain->GetRunner()->GetLogicIndex() != program)
            Fail("member " + std::to_string(i) + " runs program " +
                     std::to_string(brain->GetRunner()->GetLogicIndex()) + ", not " + std::to_string(program),
                 frame);
    }
}

void Watch(uint64_t frame)
{
    const CAiCommandManager* commander = CAiCommandManager::Get();
    const CBalloonManager* balloons = CBalloonManager::Get();
    const CCharacterManager* characters = CCharacterManager::Get();
    if (commander == nullptr || balloons == nullptr || characters == nullptr || g_questGauge == nullptr) {
        if (frame > 100)
            Fail("no quest field with its companions", frame);
        return;
    }
    if (frame == 100 && (commander->GetMemberCount() != 3 || characters->GetParty().Count() != 3))
        Fail(std::to_string(commander->GetMemberCount()) + " companions", frame);
    if (frame == kOfferPicture)
        CheckOffer(*commander, *balloons, frame);
    // The field layer hands square on within a few frames.
    static bool s_ordered = false;
    if (frame >= kSquare && !s_ordered && commander->GetLastOrder() == kChosen) {
        CheckOrder(*commander, *balloons, frame);
        s_ordered = true;
    }
    if (frame == kSquare + 10 && !s_ordered)
        Fail("no order after square", frame);
    if (frame == kOfferPicture)
        for (uint32_t i = 0; i < 3; ++i)
            s_seen.offerX[i] = XOf(characters->GetParty()[i]);
    if (frame == kSquare + 120) {
        // The order's program walks the party on (the cats swinging at the
        // enemy that walked up to them follow once it is down).
        int32_t walked = 0;
        for (uint32_t i = 0; i < 3; ++i)
            walked += XOf(characters->GetParty()[i]) >= s_seen.offerX[i] + 1.0f ? 1 : 0;
        if (walked < 2)
            Fail(std::to_string(walked) + " cats walked a unit on four seconds after the order", frame);
    }
    if (frame == kFirstCall - 1) {
        s_seen.seBefore = GetSePlayCount();
        s_seen.gaugeBefore = g_questGauge->GetValue();
    }
    if (frame >= kFirstCall && frame <= kSecondCall + 30 && GetSePlayCount() > s_seen.seBefore) {
        s_seen.callSounds += GetLastSeId() == 191 ? GetSePlayCount() - s_seen.seBefore : 0;
        s_seen.seBefore = GetSePlayCount();
    }
    if (frame == kFirstCall) {
        const int32_t cost = g_questGauge->GetMaximum() / 100;
        if (g_questGauge->GetValue() != s_seen.gaugeBefore - cost)
            Fail("the call took the gauge from " + std::to_string(s_seen.gaugeBefore) + " to " +
                     std::to_string(g_questGauge->GetValue()) + ", not by " + std::to_string(cost),
                 frame);
    }
    // Releasing R has every member follow the party.
    if (frame == kFirstCall + 5)
        for (int32_t i = 0; i < commander->GetMemberCount(); ++i)
            if (commander->GetMemberBrain(i) == nullptr || commander->GetMemberBrain(i)->followFlag != 1)
                Fail("member " + std::to_string(i) + " does not follow after the call", frame);
    // UI value 6: 1 for a second, 2 for the next one and a half, then 0.
    const struct
    {
        uint64_t at;
        int32_t value;
    } kFeedback[] = {{kFirstCall + 15, 1}, {kFirstCall + 45, 2}, {kFirstCall + 90, 0}};
    for (const auto& step : kFeedback)
        if (frame == step.at && UiValueGet(6) != step.value)
            Fail("UI value 6 is " + std::to_string(UiValueGet(6)) + ", not " + std::to_string(step.value), frame);
    if (frame == kFirstCall + 90) {
        if (s_seen.callSounds != 1)
            Fail("sound 191 played " + std::to_string(s_seen.callSounds) + " times for two calls in a second", frame);
        Verdict(true, "offered, ordered and called");
    }
}

TEST(QuestCompanionsTest, TheCompanionsOfferTakeSquaresOrderAndAnswerTheCall)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("quest_companions_script.txt", Watch, 1001), testing::ExitedWithCode(0), "village run ok");
}

// The party's items and the stage edge, over the same run. The new game's
// two 4801 are in the party bag; order 1420's program first takes an item
// by the party's stock, so the ordered cats take them (action number 22)
// and the bag empties. A cat put behind the scroll window comes back at the
// stage edge (action number 23): the window's left end plus its place in
// the party's formation, facing -x.
constexpr int32_t kBun = 4801;
constexpr int32_t kTakeAction = 22;
constexpr int32_t kEdgeAction = 23;
constexpr uint64_t kLeftBehind = kSquare + 200;

struct PartyItems
{
    uint32_t bunsBefore = 0;
    int32_t takers = 0;
    bool taking[3] = {};
    int32_t lagger = -1;
};
PartyItems s_items;

uint32_t Buns()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetPartyRecord().GetBag().CountCarried(CItemId(kBun)) : 0;
}

void WatchPartyItems(uint64_t frame)
{
    const CCharacterManager* characters = CCharacterManager::Get();
    const CStage* stage = CStage::Get();
    if (characters == nullptr || stage == nullptr || characters->GetParty().Count() != 3) {
        if (frame > 100)
            Fail("no quest field with its party", frame);
        return;
    }
    if (frame == kSquare - 1) {
        s_items.bunsBefore = Buns();
        if (s_items.bunsBefore < 1 || GetAiStockCounter() == nullptr ||
            GetAiStockCounter()(kBun) != int32_t(s_items.bunsBefore))
            Fail("the bag holds " + std::to_string(s_items.bunsBefore) + " of item 4801 and the AI counts " +
                     std::to_string(GetAiStockCounter() != nullptr ? GetAiStockCounter()(kBun) : -1),
                 frame);
    }
    for (uint32_t i = 0; i < 3 && frame >= kSquare; ++i) {
        const bool taking = characters->GetParty()[i]->GetRef()->IsActionNumber(kTakeAction);
        s_items.takers += taking && !s_items.taking[i] ? 1 : 0;
        s_items.taking[i] = taking;
    }
    if (frame == kSquare + 90) {
        const int32_t expected = std::min<int32_t>(2, int32_t(s_items.bunsBefore));
        if (s_items.takers != expected || Buns() != s_items.bunsBefore - uint32_t(expected))
            Fail(std::to_string(s_items.takers) + " cats took from the bag, which went from " +
                     std::to_string(s_items.bunsBefore) + " to " + std::to_string(Buns()) + " of item 4801",
                 frame);
    }
    const CGameCameraControl& camera = stage->GetCameraControl();
    if (frame == kLeftBehind) {
        // The last cat in the party list, dropped three units behind the
        // scroll window.
        s_items.lagger = 2;
        CActorRef* ref = characters->GetParty()[2]->GetRef();
        const CCharacterStatus* status = ref->GetStatus();
        ref->SetPosition(Vector4{camera.GetScrollX() - 3.0f, 0.0f, status->position[2], 1.0f}, status->rotation[1]);
        return;
    }
    if (s_items.lagger < 0 || frame <= kLeftBehind)
        return;
    CActorRef* ref = characters->GetParty()[s_items.lagger]->GetRef();
    const CCharacterStatus* status = ref->GetStatus();
    if (ref->IsActionNumber(kEdgeAction)) {
        const float edge = camera.GetScrollX() + status->stageEdgeOffset;
        if (std::fabs(status->position[0] - edge) > 0.1f ||
            std::fabs(status->rotation[1] + std::numbers::pi_v<float> / 2) > 0.01f || status->position[1] != 0.0f)
            Fail("the cat came back at x " + std::to_string(status->position[0]) + " facing " +
                     std::to_string(status->rotation[1]) + ", the edge at " + std::to_string(edge),
                 frame);
        Verdict(true, "the ordered cats took from the bag and the cat left behind came back at the stage edge");
    }
    if (frame > kLeftBehind + 10)
        Fail("the cat left behind at x " + std::to_string(status->position[0]) + " never came back at the edge", frame);
}

TEST(QuestCompanionsTest, OrderedCatsTakeFromThePartyBagAndALaggardComesBackAtTheStageEdge)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("quest_companions_script.txt", WatchPartyItems, 1001), testing::ExitedWithCode(0),
                "village run ok");
}

}  // namespace
