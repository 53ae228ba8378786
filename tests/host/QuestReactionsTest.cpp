// The sample quest's companions reacting to what they see, in this
// process, started as --view-quest 1001 starts it: circle orders the
// attack (1400) in quest_reactions_script.txt, triangle the search (1410)
// in quest_reactions_spot_script.txt. What the pictures of
// QuestReactions.cmake cannot show is read from the game's own state.
#include "InProcessGame.h"
#include "ai/AiBrain.h"
#include "ai/AiCharacters.h"
#include "ai/AiCommandManager.h"
#include "ai/AiLogic.h"
#include "ai/AiTargetEvaluation.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "world/CollectSpotManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint64_t kGiveUp = 700;
// Gauge 3, which the damage an enemy takes fills: on, the enemy rages.
constexpr uint32_t kRaging = 0x8;
constexpr int32_t kRagingState = 3;
constexpr int32_t kFirstEnemyRow = 201;
constexpr int32_t kSearchAction = 24;
constexpr int32_t kBerry = 1710;

[[noreturn]] void Fail(const std::string& message, uint64_t frame)
{
    Verdict(false, message + " at frame " + std::to_string(frame));
}

float XOf(const CActor* actor) { return actor->GetRef()->GetStatus()->position[0]; }

// Every member took the order and runs its program; the members' target of
// kind 0 is the one the order names.
void CheckOrdered(const CAiCommandManager& commander, int32_t order, int32_t program, int32_t target, uint64_t frame)
{
    for (int32_t i = 0; i < commander.GetMemberCount(); ++i) {
        const CAiLogicBrain* brain = commander.GetMemberBrain(i);
        if (brain == nullptr || brain->currentOrder != order || brain->GetRunner()->GetLogicIndex() != program)
            Fail("member " + std::to_string(i) + " not on order " + std::to_string(order) + "'s program", frame);
        if (brain->GetPerception()->GetTargetHandle(0) != target)
            Fail("member " + std::to_string(i) + " targets " +
                     std::to_string(brain->GetPerception()->GetTargetHandle(0)) + ", not " + std::to_string(target),
                 frame);
    }
}

// The nearest member's distance along the stage from x.
float NearestMember(const CCharacterManager& characters, float x)
{
    float nearest = 1e9f;
    for (const CActor* cat : characters.GetParty())
        nearest = std::min(nearest, std::fabs(XOf(cat) - x));
    return nearest;
}

const CActor* FirstEnemy(const CCharacterManager& characters)
{
    for (const CActor* enemy : characters.GetOthers())
        if (enemy != nullptr && enemy->GetRef() != nullptr &&
            enemy->GetRef()->GetStatus()->characterId == kFirstEnemyRow)
            return enemy;
    return nullptr;
}

struct Attack
{
    bool ordered = false;
    uint64_t rageFrom = 0;
    float nearestAtRage = 0.0f;
    uint64_t calmFrom = 0;
};
Attack s_attack;

// The first enemy (60 hit points) survives the first swing and rages for
// two seconds: the members' pair target (kind 1) is then that enemy and
// their attack target (kind 0) is not; they back away from it. Calm again,
// it is their attack's target once more, and they knock it out.
void WatchAttack(uint64_t frame)
{
    const CAiCommandManager* commander = CAiCommandManager::Get();
    const CCharacterManager* characters = CCharacterManager::Get();
    IAiCharacters* ai = GetAiCharacters();
    const CActor* enemy = characters != nullptr ? FirstEnemy(*characters) : nullptr;
    if (commander == nullptr || enemy == nullptr || ai == nullptr) {
        if (frame > 100)
            Fail("no quest field with its first enemy", frame);
        return;
    }
    if (frame >= kGiveUp)
        Fail("the attack never knocked out the first enemy after it raged", frame);
    const int32_t handle = int32_t(enemy->GetHandle());
    const uint32_t word = ai->GetTimedStatusWord(enemy);
    const CCharacterStatus* status = enemy->GetRef()->GetStatus();
    if (!s_attack.ordered) {
        if (commander->GetLastOrder() == 1400) {
            // Calm, the nearest enemy offers the attack.
            CheckOrdered(*commander, 1400, 1000, handle, frame);
            s_attack.ordered = true;
        }
        return;
    }
    if (s_attack.rageFrom == 0 && (word & kRaging) != 0 && status->stamina > 0) {
        if (AiTargetStateOf(word) != kRagingState)
            Fail("a raging enemy in target state " + std::to_string(AiTargetStateOf(word)), frame);
        s_attack.rageFrom = frame;
        s_attack.nearestAtRage = NearestMember(*characters, status->position[0]);
    }
    if (s_attack.rageFrom == 0)
        return;
    // The scanner answers from the next AI round on.
    if (s_attack.calmFrom == 0 && (word & kRaging) != 0 && frame == s_attack.rageFrom + 10)
        for (int32_t i = 0; i < commander->GetMemberCount(); ++i) {
            const CAiPerception* seen = commander->GetMemberBrain(i)->GetPerception();
            if (seen->GetTargetHandle(1) != handle || seen->GetTargetHandle(0) == handle)
                Fail("member " + std::to_string(i) + " sees the raging enemy as kind " +
                         std::to_string(seen->GetTargetHandle(0) == handle ? 0 : -1),
                     frame);
        }
    if (s_attack.calmFrom == 0 && (word & kRaging) == 0) {
        s_attack.calmFrom = frame;
        const float nearest = NearestMember(*characters, status->position[0]);
        if (nearest < s_attack.nearestAtRage + 0.5f)
            Fail("the nearest cat was " + std::to_string(s_attack.nearestAtRage) + " off the raging enemy and " +
                     std::to_string(nearest) + " once it calmed",
                 frame);
    }
    if (s_attack.calmFrom != 0 && frame == s_attack.calmFrom + 10 && status->stamina > 0)
        for (int32_t i = 0; i < commander->GetMemberCount(); ++i)
            if (commander->GetMemberBrain(i)->GetPerception()->GetTargetHandle(0) != handle)
                Fail("member " + std::to_string(i) + " does not go for the calm enemy again", frame);
    if (s_attack.calmFrom != 0 && status->stamina <= 0) {
        if (frame > s_attack.calmFrom + 120)
            Fail("the calm enemy fell only " + std::to_string(frame - s_attack.calmFrom) + " frames later", frame);
        Verdict(true, "the attack kept off the raging enemy and knocked it out once calm");
    }
}

TEST(QuestReactionsTest, TheAttackGoesForACalmEnemyAndKeepsOffARagingOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("quest_reactions_script.txt", WatchAttack, 1001), testing::ExitedWithCode(0), "village run ok");
}

uint32_t Berries()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetPartyRecord().GetBag().CountItem(CItemId(kBerry)) : 0;
}

struct Search
{
    bool ordered = false;
    uint32_t berries = 0;
    uint64_t searchedAt = 0;
    bool found = false;
};
Search s_search;

// The stage's picked spot is hidden until found: the search walks up to
// it, looks round (its motion opens the quick spot window, so the spot is
// found and plays its found motion) and gathers it until it is used up.
void WatchSearch(uint64_t frame)
{
    const CAiCommandManager* commander = CAiCommandManager::Get();
    const CCharacterManager* characters = CCharacterManager::Get();
    CCollectSpot* spot = g_collectSpotManager != nullptr ? g_collectSpotManager->GetSpotAt(0) : nullptr;
    if (commander == nullptr || characters == nullptr || spot == nullptr) {
        if (frame > 100)
            Fail("no quest field with its gathering spot", frame);
        return;
    }
    if (frame >= kGiveUp)
        Fail("the search used the spot up: " + std::to_string(!spot->IsActive()) + ", " +
                 std::to_string(Berries() - s_search.berries) + " berries gathered",
             frame);
    const uint32_t hidden = CCollectSpot::kFlagHasFoundMotion;
    const uint32_t found = hidden | CCollectSpot::kFlagFoundMotionPlayed;
    if (!s_search.ordered) {
        if (!spot->IsGatherable() || spot->GetFlags() != hidden)
            Fail("the picked spot is not gatherable and hidden: flags " + std::to_string(spot->GetFlags()), frame);
        if (commander->GetLastOrder() == 1410) {
            CheckOrdered(*commander, 1410, 1001, int32_t(spot->GetHandle()), frame);
            s_search.ordered = true;
            s_search.berries = Berries();
        }
        return;
    }
    for (const CActor* cat : characters->GetParty())
        if (cat->GetRef()->IsActionNumber(kSearchAction))
            s_search.searchedAt = frame;
    if (!s_search.found && spot->GetFlags() == found) {
        if (s_search.searchedAt == 0 || !commander->IsQuickSpotWindowOpen())
            Fail("the spot was found without a search", frame);
        s_search.found = true;
    }
    if (!s_search.found && spot->GetFlags() != hidden)
        Fail("spot flags " + std::to_string(spot->GetFlags()), frame);
    if (spot->IsActive())
        return;
    if (!s_search.found || spot->IsGatherable())
        Fail("the spot hid before it was found", frame);
    // Its two berries reach the party's bag.
    if (Berries() == s_search.berries + 2)
        Verdict(true, "the search found the hidden spot and gathered it up");
}

TEST(QuestReactionsTest, TheSearchFindsTheHiddenSpotAndGathersItUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("quest_reactions_spot_script.txt", WatchSearch, 1001), testing::ExitedWithCode(0),
                "village run ok");
}

}  // namespace
