#include "InProcessGame.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/MarkerEffectPart.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/CarriedPart.h"
#include "chr/parts/HoldablePart.h"
#include "event/EventPlayer.h"
#include "event/EventRegistry.h"
#include "field/TalkManager.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "world/CurrentMsbMap.h"
#include "world/HitBody.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t kLiftCat = 2130;
constexpr uint64_t kSquare = 1425, kPutDown = 1524, kCircle = 1624, kTalkShown = 1664;

std::string Vec(const float v[3])
{
    return "(" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + ", " + std::to_string(v[2]) + ")";
}

// The tree of the map (part type 7) whose crown holds any of a cat's body at
// position: the sample tree's crown spans 1 around its trunk and 1.2 to 3.2
// up, times the part's scale; the cat 0.3 around and 0.8 up from its feet.
// -1 when none.
int32_t TreeCrownHolding(const float position[3])
{
    const CCurrentMsbMap* current = GetCurrentMsbMap();
    const CMsbMap* map = current != nullptr ? current->GetMap() : nullptr;
    if (map == nullptr)
        return -1;
    constexpr int32_t kTreePart = 7;
    constexpr float kCatRadius = 0.3f, kCatHeight = 0.8f;
    for (int32_t i = 0; i < map->GetPartCount(kTreePart); ++i) {
        const MsbPartEntry tree = map->GetPartOfType(kTreePart, i);
        const Vector4 at = tree.GetPosition(), scale = tree.GetScale();
        const float half = 1.0f * scale.x + kCatRadius, depth = 1.0f * scale.z + kCatRadius;
        const float bottom = at.y + 1.2f * scale.y, top = at.y + 3.2f * scale.y;
        if (std::fabs(position[0] - at.x) < half && std::fabs(position[2] - at.z) < depth &&
            position[1] + kCatHeight > bottom && position[1] < top)
            return i;
    }
    return -1;
}

struct LiftWatch
{
    std::vector<int32_t> states;  // the holdable states seen, each once in a row
    int32_t heldFrames = 0;
    int32_t holdingTestsPassed = 0;
};
LiftWatch s_lift;

// village_lift_script.txt: square beside cat 2130 lifts it, it is carried
// over the head at node 27 while the player walks, clear of the trees'
// crowns, square again puts it down in front; landed, circle opens its talk.
SfxHandle s_focusMark = kSfxHandleEmpty;

// Village player condition 13.id on a word argument.
bool PlayerTest(uint32_t id, int32_t word)
{
    const CEventConditionRegistry* registry =
        g_villageEventPlayer != nullptr ? g_villageEventPlayer->GetConditionRegistry() : nullptr;
    const CEventConditionTable* table = registry != nullptr ? registry->GetTable(13) : nullptr;
    const EventConditionTest test = table != nullptr ? table->GetTest(id) : nullptr;
    const auto v = uint32_t(word);
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    EvdArgs args;
    args.data = bytes;
    args.size = 4;
    return test != nullptr && (test(nullptr, args, nullptr) & 0xFF) != 0;
}

void WatchLift(uint64_t frame)
{
    // While the player stands before the cat, its focus mark is one effect
    // that runs on (not spawned anew each frame).
    if (frame == kSquare - 15 || frame == kSquare - 1) {
        const CActor* cat = FindActor(kLiftCat);
        const CMarkerEffectPart* marks = cat != nullptr ? cat->GetComponents()->GetMarkerEffects() : nullptr;
        const SfxHandle mark = marks != nullptr ? marks->GetHandle(2) : kSfxHandleEmpty;
        if (mark == kSfxHandleEmpty || !GetSfxManager()->GetPlayer(0)->IsAlive(mark))
            Verdict(false, "no focus mark over cat 2130 at frame " + std::to_string(frame));
        if (frame == kSquare - 15)
            s_focusMark = mark;
        else if (mark != s_focusMark)
            Verdict(false, "the focus mark over cat 2130 was spawned anew while the cat stayed the target");
    }
    if (frame < kSquare)
        return;
    CActor* cat = FindActor(kLiftCat);
    CActor* player = LocalPlayer();
    if (cat == nullptr || player == nullptr)
        Verdict(false, "no cat 2130 or no player in the village at frame " + std::to_string(frame));
    if (frame == kSquare) {
        // A mood set on the cat goes into its record, in the bytes a save
        // keeps.
        CCatRoster* roster = CurrentCatRoster();
        CCatRecord* record = roster != nullptr ? roster->FindById(kLiftCat) : nullptr;
        if (record == nullptr)
            Verdict(false, "cat 2130 has no record");
        // A combatant's mood is its own: the record keeps the one before.
        CCharacterStatus* status = cat->GetRef()->GetStatus();
        const int32_t before = record->GetMood();
        status->flags = uint16_t(status->flags | kStatusCombatant);
        const bool taken = cat->GetRef()->SetMood(3) && cat->GetRef()->GetMoodId() == 3;
        status->flags = uint16_t(status->flags & ~kStatusCombatant);
        if (!taken || record->GetMood() != before)
            Verdict(false, "a combatant's mood 3 went into cat 2130's record: " + std::to_string(record->GetMood()));
        if (!cat->GetRef()->SetMood(11) || cat->GetRef()->GetMoodId() != 11)
            Verdict(false, "cat 2130 took no mood 11");
        uint8_t saved[CCatRecord::GetSaveSize()];
        record->Write(saved);
        CCatRecord loaded;
        loaded.Read(saved);
        if (record->GetMood() != 11 || loaded.GetMood() != 11)
            Verdict(false, "the mood is not in cat 2130's saved record: " + std::to_string(loaded.GetMood()));
    }
    const int32_t state = cat->GetComponents()->GetHoldable()->GetState();
    if (s_lift.states.empty() || s_lift.states.back() != state)
        s_lift.states.push_back(state);
    const CCharacterStatus& cs = *cat->GetRef()->GetStatus();
    const CCharacterStatus& ps = *player->GetRef()->GetStatus();
    // Held on its item object (until the put-down lets it go).
    if (state == CHoldablePart::kLifted && player->GetRef()->GetHeldItemHandle() != -1) {
        ++s_lift.heldFrames;
        Matrix44 node;
        if (!player->GetRef()->GetNodeMatrix(27, &node))
            Verdict(false, "the player's model has no node 27");
        const float at[3] = {node(3, 0), node(3, 1), node(3, 2)};
        for (int i = 0; i < 3; ++i)
            if (std::fabs(cs.position[i] - at[i]) > 1e-4f)
                Verdict(false, "frame " + std::to_string(frame) + ": the held cat stands at " + Vec(cs.position) +
                                   ", node 27 at " + Vec(at));
        if (!(cs.position[1] > ps.position[1] + 0.85f))
            Verdict(false, "the held cat is not over the player's head");
        if (const int32_t tree = TreeCrownHolding(cs.position); tree >= 0)
            Verdict(false, "frame " + std::to_string(frame) + ": the held cat at " + Vec(cs.position) +
                               " is inside the crown of tree " + std::to_string(tree));
        // Holding a cat: any cat (-1) and cat 2130 pass, an object of that
        // number does not.
        if (player->GetRef()->IsActionState11To13()) {
            if (!PlayerTest(1, -1) || !PlayerTest(1, kLiftCat) || PlayerTest(1, kLiftCat + 1) ||
                PlayerTest(31, kLiftCat) || !PlayerTest(31, -1))
                Verdict(false, "frame " + std::to_string(frame) + ": the holding tests do not see cat 2130 held");
            ++s_lift.holdingTestsPassed;
        }
    }
    if (frame == kCircle - 1) {
        // Down again: free, its body standing on the ground in front.
        std::string seen;
        for (int32_t s : s_lift.states)
            seen += std::to_string(s) + " ";
        if (s_lift.states.size() < 2 || s_lift.states.front() != 0 || s_lift.states.back() != 0 ||
            std::find(s_lift.states.begin(), s_lift.states.end(), 2) == s_lift.states.end() ||
            std::find(s_lift.states.begin(), s_lift.states.end(), 4) == s_lift.states.end())
            Verdict(false, "the holdable states went " + seen);
        if (s_lift.heldFrames < 60)
            Verdict(false, "the cat was held only " + std::to_string(s_lift.heldFrames) + " frames");
        if (s_lift.holdingTestsPassed == 0)
            Verdict(false, "the player was never seen in a holding state");
        const CHitBody* body = cat->GetComponents()->GetHitBody();
        if (!body->IsOffsetZZero() || std::fabs(cs.position[1] - ps.position[1]) > 0.05f)
            Verdict(false, "the cat did not land: at " + Vec(cs.position) + ", the player at " + Vec(ps.position));
        const float dx = cs.position[0] - ps.position[0], dz = cs.position[2] - ps.position[2];
        const float ahead = dx * std::sin(ps.rotation[1]) + dz * std::cos(ps.rotation[1]);
        if (!(ahead > 0.3f))
            Verdict(false, "the cat landed " + std::to_string(ahead) + " ahead of the player");
        if (player->GetRef()->GetHeldItemHandle() != -1 || player->GetRef()->IsActionState11To13())
            Verdict(false, "the player still holds something");
    }
    if (frame == kTalkShown)
        Verdict(g_talkManager != nullptr && g_talkManager->IsBusy() && g_talkManager->GetOpenCount() == 1,
                "circle beside the set-down cat opens its talk");
}

constexpr int32_t kCarryCat = 3012;
constexpr uint64_t kPlace = 1400, kTaken = 1421, kSetDown = 1560;

struct CarryWatch
{
    std::vector<int32_t> states;
};
CarryWatch s_carry;

// village_carry_script.txt: the player is set in front of cat 3012; circle
// takes it up, the pair walks, circle (prompt 6) sets it down.
void WatchCarry(uint64_t frame)
{
    if (frame < kPlace)
        return;
    CActor* cat = FindActor(kCarryCat);
    CActor* player = LocalPlayer();
    if (cat == nullptr || player == nullptr)
        Verdict(false, "no cat 3012 or no player in the village");
    if (frame == kPlace) {
        // 0.7 in front of the cat, facing it.
        const CCharacterStatus& cs = *cat->GetRef()->GetStatus();
        const float heading = cs.rotation[1];
        const Vector4 at{cs.position[0] + 0.7f * std::sin(heading), cs.position[1],
                         cs.position[2] + 0.7f * std::cos(heading), 1.0f};
        const float back = heading > 0.0f ? heading - 3.1415927f : heading + 3.1415927f;
        player->GetRef()->SetPosition(at, back);
        return;
    }
    const int32_t state = cat->GetComponents()->GetCarried()->GetState();
    if (s_carry.states.empty() || s_carry.states.back() != state)
        s_carry.states.push_back(state);
    if (frame != kSetDown)
        return;
    std::string seen;
    for (int32_t s : s_carry.states)
        seen += std::to_string(s) + " ";
    const std::vector<int32_t> expected = {0, 1, 2, 3, 4, 5, 0};
    Verdict(s_carry.states == expected && !player->GetRef()->IsActionState14To16() &&
                player->GetRef()->GetLinkHandle() == -1,
            "the carried states went " + seen);
}

TEST(VillageLiftTest, CircleTakesCat3012UpAndSetsItDownWithPrompt6)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_carry_script.txt", &WatchCarry), testing::ExitedWithCode(0), "village run ok");
}

TEST(VillageLiftTest, SquareLiftsCat2130OverTheHeadAndPutsItDownInFront)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_lift_script.txt", &WatchLift), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace
