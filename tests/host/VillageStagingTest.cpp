/*
 * Drives the village's staging commands through their registered handlers and checks what they do
 * to the live player and the mill. The game runs in a death test's child process and hands each
 * frame to a watcher, which returns quietly until the village is in play and then does all its
 * checks within one call. The steps share the player's status, the mill and one event's parameter
 * words, so their order matters: the placement is saved before the warps and restored before the
 * turn is measured.
 */
#include "InProcessGame.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventRegistry.h"
#include "graphics/GameModel.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// An event of the village player with parameter words, as an executor
// gives them.
class ParameterEvent final : public CEventInstance
{
public:
    using CEventInstance::CEventInstance;
    using CEventInstance::SetParameters;
};

// Looks the handler up by group and id, then calls it directly. The argument bytes are borrowed
// from the caller's vector for the length of the call, and an empty list becomes a null pointer
// with size 0. The call through handler relies on a failed Verdict not returning.
void Run(uint32_t group, uint32_t id, const std::vector<uint8_t>& bytes, CEventInstance* event)
{
    const CEventCommandTable* table = g_villageEventPlayer->GetActionRegistry()->GetTable(group);
    const EventActionHandler handler = table != nullptr ? table->Get(id) : nullptr;
    if (handler == nullptr)
        Verdict(false, "no handler for " + std::to_string(group) + "." + std::to_string(id));
    EvdArgs args;
    args.data = bytes.empty() ? nullptr : bytes.data();
    args.size = uint32_t(bytes.size());
    handler(nullptr, args, event);
}

// Packs a value low byte first: 100020 is 0x186B4 and gives B4 86 01 00. The unsigned cast keeps
// the shifts well defined for negative values.
std::vector<uint8_t> Word(int32_t value)
{
    const auto v = uint32_t(value);
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

std::string Where(const CCharacterStatus& s)
{
    return "(" + std::to_string(s.position[0]) + ", " + std::to_string(s.position[2]) + ") heading " +
           std::to_string(s.rotation[1]);
}

// Returns a copy of bone 0's matrix, so a pose taken earlier stays comparable after the mill has
// moved on.
Matrix44 MillPose(const CMapObject& mill)
{
    Matrix44 m;
    if (mill.GetModel() == nullptr || mill.GetModel()->GetBoneWorldMatrix(0, &m) == 0)
        Verdict(false, "the mill has no root bone");
    return m;
}

bool SamePose(const Matrix44& a, const Matrix44& b)
{
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c)
            if (std::fabs(a(r, c) - b(r, c)) > 1e-4f)
                return false;
    return true;
}

// village_walk_script.txt brings the new game into the sample village; once
// it plays, the staging commands act on the live player and the mill.
void WatchStaging(uint64_t frame)
{
    const CMapAreaScene* area = RunningMapArea();
    CCharacterManager* manager = CCharacterManager::Get();
    CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    if (area == nullptr || area->GetMapNumber() != 100 || area->Step() != kMapAreaPlayStep || player == nullptr ||
        g_villageEventPlayer == nullptr) {
        // Frame 1395 may still pass without the village in play; 1396 is the first that fails.
        if (frame > 1395)
            Verdict(false, "the village was not in play by frame 1395");
        return;
    }
    // A reference, not a copy: the later checks read what the handlers have just written.
    CCharacterStatus& status = *player->GetRef()->GetStatus();
    ParameterEvent event(g_villageEventPlayer, nullptr, nullptr, 100);
    // Groups 87 and 83 name these words by index: byte 0 picks object 30, byte 1 motion 7453. The
    // other seven words are zero, and index 10 is the first past the end.
    int32_t words[10] = {30, 7453, 1};
    event.SetParameters(words, 10);

    // The clock is compared with its earlier state, since it may already be held; the player must
    // simply end up free.
    const bool heldBefore = g_villageEventPlayer->IsClockHeld();
    Run(13, 10, {}, &event);
    if ((status.flags & kStatusHeldByScript) == 0 || !g_villageEventPlayer->IsClockHeld())
        Verdict(false, "freezing left the player free or the clock running");
    Run(13, 11, {}, &event);
    if ((status.flags & kStatusHeldByScript) != 0 || g_villageEventPlayer->IsClockHeld() != heldBefore)
        Verdict(false, "unfreezing did not give the player and the clock back as they were");

    const std::string start = Where(status);
    const float x = status.position[0], z = status.position[2], heading = status.rotation[1];
    Run(13, 40, {}, &event);
    Run(13, 30, Word(100020), &event);
    if (std::fabs(status.position[0] - 8.0f) > 1e-3f || std::fabs(status.position[2] - 6.0f) > 1e-3f)
        Verdict(false, "the warp to part 100020 left the player at " + Where(status));
    Run(13, 35, Word(7), &event);
    if (std::fabs(status.position[0] - 8.0f) > 1e-3f)
        Verdict(false, "spawn selector 7 moved the player to " + Where(status));
    Run(13, 41, {}, &event);
    // Compared exactly, without the warps' tolerance: the restore has to give back the saved
    // floats themselves.
    if (status.position[0] != x || status.position[2] != z || status.rotation[1] != heading)
        Verdict(false, "restoring the placement put the player at " + Where(status) + ", not " + start);

    CMapObject* mill = g_objectManager != nullptr ? g_objectManager->FindById(30) : nullptr;
    if (mill == nullptr || mill->GetPosition() == nullptr)
        Verdict(false, "no mill (object 30) in the village");
    constexpr uint16_t kDisplay = CMapObject::kDrawn | CMapObject::kUpdated | CMapObject::kCollidable;
    Run(87, 1, {0}, &event);
    const uint16_t hidden = mill->GetFlags() & kDisplay;
    Run(87, 2, {0}, &event);
    const uint16_t shown = mill->GetFlags() & kDisplay;
    if (hidden != 0 || shown != kDisplay)
        Verdict(false, "hiding then showing the mill left its display bits " + std::to_string(hidden) + " then " +
                           std::to_string(shown));
    Run(87, 1, {10}, &event);  // no parameter 10: nothing
    if ((mill->GetFlags() & kDisplay) != kDisplay)
        Verdict(false, "hiding by a missing parameter hid the mill");
    // No-collide takes the solid bit away and gives it back.
    std::vector<uint8_t> noCollide = Word(30);
    // Two words, object then switch, make eight bytes; byte 4 is the switch's low byte, so
    // clearing it turns 1 into 0.
    for (const uint8_t b : Word(1))
        noCollide.push_back(b);
    Run(17, 3, noCollide, &event);
    const bool solidOff = (mill->GetFlags() & CMapObject::kSolid) == 0;
    noCollide[4] = 0;
    Run(17, 3, noCollide, &event);
    if (!solidOff || (mill->GetFlags() & CMapObject::kSolid) == 0)
        Verdict(false, "no-collide 1 then 0 did not take the mill's solid bit away and back");
    Run(17, 1, Word(30), &event);

    // The mill's sway (motion 7453): the direct play shows its first pose at
    // once, the indirect one only at the next update, the fixed-loop one at
    // once again.
    Run(17, 2, Word(30), &event);
    std::vector<uint8_t> play = Word(30);
    for (const uint8_t b : Word(7453))
        play.push_back(b);
    play.push_back(1);
    Run(17, 10, play, &event);
    const Matrix44 first = MillPose(*mill);
    mill->Update(0.5f);
    // The test advances the mill itself, so the poses differ within one frame. If first and swayed
    // were equal, the two comparisons after them would prove nothing.
    const Matrix44 swayed = MillPose(*mill);
    Run(87, 10, {0, 1, 2}, &event);
    const Matrix44 indirect = MillPose(*mill);
    Run(87, 11, {0, 1, 1}, &event);
    const Matrix44 fixedLoop = MillPose(*mill);
    if (SamePose(first, swayed) || !SamePose(indirect, swayed) || !SamePose(fixedLoop, first))
        Verdict(false, "the mill's plays did not show their first pose as they should");

    Run(83, 35, {0}, &event);
    const float* at = mill->GetPosition();
    const float dx = at[0] - status.position[0], dz = at[2] - status.position[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    // Heading 0 looks along +z, so (sin, cos) is the forward direction in x and z, and its dot
    // product with the unit vector to the mill is the cosine of the angle between them. With the
    // mill 3 along x and 4 along z, an exact turn gives (0.6 * 3 + 0.8 * 4) / 5 = 1; 0.99 allows
    // about 8 degrees.
    const float facing = (std::sin(status.rotation[1]) * dx + std::cos(status.rotation[1]) * dz) / length;
    Verdict(!std::isnan(status.rotation[1]) && facing > 0.99f,
            "the player faces the mill after the turn (" + std::to_string(facing) + ")");
}

TEST(VillageStagingTest, StagingCommandsFreezeWarpRestoreAndTurnTheLivePlayer)
{
    // The threadsafe style runs the test binary afresh for the child, so the game's globals don't
    // carry over from other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_walk_script.txt", &WatchStaging), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace
