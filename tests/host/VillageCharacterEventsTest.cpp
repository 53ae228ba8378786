// The sample village in process (each run is a death test: the game ends its
// own process): the characters' spawn effect and the motion events that
// start village events, over what the game spawned and loaded.

#include "InProcessGame.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/CharacterEventListener.h"
#include "chr/parts/EventSlotsPart.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventSet.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CharacterRow.h"
#include "world/CameraManager.h"
#include "world/RambleCamera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Looks at the step alone and not at the map's number, so the script has to lead to the village as
// the first map played.
bool InTheVillage()
{
    const CMapAreaScene* map = RunningMapArea();
    return map != nullptr && map->Step() == kMapAreaPlayStep;
}

// A negative id, a missing roster or a cat without a record all count as unmarked, so callers may
// pass an id straight from a status or a table row.
bool TalkMark(int32_t id)
{
    const CCatRoster* roster = CurrentCatRoster();
    const CCatRecord* cat = roster != nullptr && id >= 0 ? roster->FindByIdConst(id) : nullptr;
    return cat != nullptr && cat->GetTalkMark();
}

// Effect 54 in slot 3 on exactly the party characters whose cat, or whose
// followed partner, has its talk mark; the player never.
std::string SpawnEffectsFollowTheMarks()
{
    // An empty result means the rule holds, as in the two functions below. At least two party
    // members are required, because a party of the player alone would leave no cat to check.
    const CCharacterManager* manager = CCharacterManager::Get();
    if (manager == nullptr || manager->GetParty().Count() < 2)
        return "no village party";
    std::string wrong;
    for (uint32_t i = 0; i < manager->GetParty().Count(); ++i) {
        const CActor* actor = manager->GetParty()[i];
        const CCharacterStatus* status = actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
        const CEventSlotsPart* slots = actor->GetComponents()->GetEventSlots();
        if (status == nullptr || slots == nullptr)
            continue;
        // A negative id gets the default row instead of a cast, which would turn -1 into row
        // 4294967295. The IsValid test below comes before any field of the row is read.
        const CCharacterRow row =
            status->characterId >= 0 ? CCharacterRow(uint32_t(status->characterId)) : CCharacterRow();
        // A character's own mark is enough; only for a valid row of effective kind 2 is the
        // partner's id taken from the row and its mark looked up too.
        const bool marked = !status->HasFlags(kStatusLocalPlayer) &&
                            (TalkMark(status->characterId) ||
                             (row.IsValid() && CCatRecord::EffectiveKind(row) == 2 && TalkMark(row.GetRow().S32(160))));
        // Compares both ways, so an effect without a mark is reported as well as a mark without an
        // effect. All mismatches are gathered, for example " 2130 lacks it;", before returning.
        if (slots->IsKeepEffectAlive(3) != marked)
            wrong += " " + std::to_string(status->characterId) + (marked ? " lacks it;" : " has it;");
    }
    return wrong.empty() ? "" : "spawn effect:" + wrong;
}

// Motion event 176 of the player names an event of the village's first
// set: it is triggered by a party character (kind 3) keyed by the motion
// and the player's character id.
std::string PlayerEventTriggersTheVillageEvent()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    if (player == nullptr || player->GetComponents()->GetEventListener() == nullptr)
        return "no player with its listener";
    if (g_villageEventPlayer == nullptr || g_villageEventPlayer->GetSetCount(0) == 0)
        return "no village event set";
    const CEventSet* set = g_villageEventPlayer->GetSetAt(0, 0);
    if (set->GetInstanceCount() == 0)
        return "an empty village event set";
    CEventInstance* event = set->GetInstance(0);
    // The event is named by its set's group and its own number, taken from the loaded set, so the
    // test does not depend on fixed numbers in the village's data.
    const int32_t words[2] = {set->GetGroup(), event->GetNumber()};
    uint8_t params[8];
    std::memcpy(params, words, sizeof params);
    AnimEventInfo info;
    info.type = 176;
    info.params = params;
    info.paramBytes = sizeof params;
    info.began = 1;
    CCharacterEventListener& listener = *player->GetComponents()->GetEventListener();
    // Handed straight to the listener, without waiting for a motion to reach such an event. The
    // parameter bytes live on this stack frame and are valid for the call.
    listener.OnEvent(info);
    // Worked out from the motion bound to the listener and the player's id, with the listener's
    // own key function, so the expected key follows whatever motion is playing.
    const int64_t key =
        CCharacterEventListener::EventTriggerKey(listener.GetBoundMotion(), player->GetRef()->GetStatus()->characterId);
    if (event->GetTriggerKind() != 3 || event->GetTriggerSource() != key)
        return "event " + std::to_string(set->GetGroup()) + "-" + std::to_string(event->GetNumber()) + " trigger (" +
               std::to_string(event->GetTriggerKind()) + ", " + std::to_string(event->GetTriggerSource()) +
               "), not (3, " + std::to_string(key) + ")";
    return "";
}

// Motion event 180 in play-once mode starts the sample disc's sway (row 1)
// on the village's ramble camera.
std::string PlayerEventPlaysTheRambleCamera()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    const CRambleCamera* ramble = g_cameraManager != nullptr ? g_cameraManager->GetRambleCamera() : nullptr;
    if (player == nullptr || ramble == nullptr)
        return "no player or no ramble camera";
    // Without this check a camera that was already swaying would pass the test below even if the
    // event did nothing.
    if (ramble->IsPlaying())
        return "the ramble camera plays before the event";
    const int32_t words[2] = {1, 1};
    uint8_t params[8];
    std::memcpy(params, words, sizeof params);
    AnimEventInfo info;
    info.type = 180;
    info.params = params;
    info.paramBytes = sizeof params;
    info.began = 1;
    player->GetComponents()->GetEventListener()->OnEvent(info);
    // Both are needed: a camera playing another row is a failure too.
    return ramble->IsPlaying() && ramble->GetRowId() == 1 ? "" : "the ramble camera does not play row 1";
}

// Waits for the village to play, then makes every check in that one frame and ends the run. The
// frame limit keeps a run that does not get there from going on without end.
void WatchCharacters(uint64_t frame)
{
    if (frame > 3000)
        Verdict(false, "the village never played");
    if (!InTheVillage())
        return;
    // Taken before the two motion events are sent, so the effects are judged as the spawn left
    // them.
    std::string message = SpawnEffectsFollowTheMarks();
    // Both calls finish, in this order, before the loop starts, so a failure of the first does not
    // skip the second. The separator goes only between two non-empty messages: "a" and "b" give
    // "a; b", while "" and "b" give "b".
    for (const std::string& more : {PlayerEventTriggersTheVillageEvent(), PlayerEventPlaysTheRambleCamera()})
        message += message.empty() || more.empty() ? more : "; " + more;
    Verdict(message.empty(),
            message.empty() ? "the spawn effects, the event trigger and the ramble camera hold" : message);
}

TEST(VillageCharacterEventsTest, SpawnEffectsFollowTheMarksAndMotionEventsReachEventsAndTheCamera)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks run in the child, so a failure reaches this process only through the exit code
    // and the printed text.
    EXPECT_EXIT(RunGame("title_new_game_script.txt", &WatchCharacters), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace
