/*
 * Carries out the quest event commands for the stage, other quest events, music, the gauge drain
 * and the tutorial. Handlers with arguments read them in block order through a CEventArgReader and
 * test Ok() after the last read, so a short block changes nothing. They keep no state of their
 * own: the effects land in the stage, the gauge, the UI flags and values, the scene requests and
 * the quest event player. The Fill functions bind the handlers to ids, and an id has a meaning
 * only within its own table, so the same number recurs from group to group.
 */
#include "app/flow/SceneRequests.h"
#include "chr/actor/Actor.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventServices.h"
#include "event/EventSet.h"
#include "event/QuestGauge.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "graphics/FadeSet.h"
#include "menu/UiSystem.h"
#include "sound/GameSound.h"
#include "village/HoldMask.h"
#include "village/VillageRules.h"
#include "village/rules/SharedRules.h"
#include "world/CameraManager.h"
#include "world/Stage.h"

#include <cmath>

namespace {

// The two reasons this group holds sound effects for; other holders keep
// theirs.
constexpr uint32_t kHoldReasonA = 0x20;
constexpr uint32_t kHoldReasonB = 0x40;

// Bound to ids that are accepted but change nothing; it reads no arguments, so the content of the
// block doesn't matter.
void NoOp(const EvdStepRecord*, const EvdArgs&, CEventInstance*) {}

// Group 1: the stage.
void FreezeStageScroll(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CStage* stage = CStage::Get())
        stage->GetCameraControl().SetScrollFrozen(true);
}

// Uses the same switch as FreezeStageScroll and FinishStage, so it lifts the freeze set by either
// of them.
void ResumeStageScroll(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CStage* stage = CStage::Get())
        stage->GetCameraControl().SetScrollFrozen(false);
}

void SetNarrowStageView(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CStage* stage = CStage::Get())
        stage->GetCameraControl().SetNarrowScroll();
}

void SetWideStageView(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CStage* stage = CStage::Get())
        stage->GetCameraControl().SetWideScroll();
}

void SetStageScroll(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const float position = in.F32();
    CStage* stage = CStage::Get();
    // The position counts only if the block held the whole float; otherwise the scroll stays as it
    // is.
    if (in.Ok() && stage != nullptr)
        stage->GetCameraControl().FreezeScrollAt(position);
}

void ClearScreenFades(const EvdStepRecord*, const EvdArgs&, CEventInstance*) { ClearAllFades(); }

void HoldSoundEffects(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint8_t reason = in.U8();
    if (!in.Ok())
        return;
    // Reason 0 adds bit 0x20 and reason 1 adds bit 0x40. Other values, such as 2, add no hold.
    if (reason == 0)
        SeHoldAdd(kHoldReasonA);
    else if (reason == 1)
        SeHoldAdd(kHoldReasonB);
}

void ReleaseSoundEffects(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    // Asks the mask before each removal, so a reason that isn't held is not removed. With a mask
    // of 0x41 only 0x40 is released here, and 0x01 stays for its own holder.
    for (uint32_t bit : {kHoldReasonA, kHoldReasonB})
        if ((GetSeHoldMask() & bit) != 0)
            SeHoldRemove(bit);
}

void LockQuestGauge(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (g_questGauge != nullptr)
        g_questGauge->Lock();
}

// Records the outcome, ends the quest for the characters and then requests the village map. These
// parts don't depend on each other: the map is requested even with no stage, gauge or game data.
void FinishQuest(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    UiFlagSet(20, 0);
    CGameData* data = GetGameData();
    if (const CStage* stage = CStage::Get()) {
        // Cleared is tested before lost, so a stage that reports both counts as cleared. One that
        // reports neither leaves the bag's result and UI flags 21 and 22 untouched.
        if (stage->IsCleared()) {
            if (data != nullptr)
                data->GetPartyRecord().GetBag().SetCleared(true);
            UiFlagSet(21, 1);
        } else if (stage->IsLost()) {
            if (data != nullptr)
                data->GetPartyRecord().GetBag().SetCleared(false);
            UiFlagSet(22, 1);
        }
    }
    // The characters hear of the quest's end only while the gauge holds at least 1. At 0, or
    // without a gauge, this part is skipped.
    if (g_questGauge != nullptr && g_questGauge->GetValue() >= 1) {
        if (CCharacterManager* manager = CCharacterManager::Get()) {
            manager->SetQuestOver();
            manager->StopOtherCharacterSounds();
        }
    }
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    // Type 1 stands in when there is no game data or no current village, so the two lookups below
    // have a type to work with.
    const int32_t type = village != nullptr ? village->GetVillageType() : 1;
    // The map id and the net entry must come from the same village type, since they describe one
    // destination.
    g_sceneRequests.mapAreaRequest = VillageMapIdForType(type);
    GetEventServices().SetMapAreaEntry(VillageNetEntryForType(type));
}

// Freezes the scroll after the stage has finished. The freeze lasts past this call, until
// something such as ResumeStageScroll lifts it.
void FinishStage(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CStage* stage = CStage::Get()) {
        stage->Finish();
        stage->GetCameraControl().SetScrollFrozen(true);
    }
}

// The requirement's kind is the count wanted; the stage shows it (UI value
// 14) with the target (UI value 9 + list) and keeps the first of each list.
template <int32_t List>
void AddRequirement(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    StageRequirement requirement;
    // The block holds the id as a signed 16-bit number and then the count as one byte, so a
    // requirement can ask for 255 at most. Reading them in the other order would mix up their
    // bytes.
    requirement.id = in.S16();
    requirement.count = in.U8();
    CStage* stage = CStage::Get();
    if (in.Ok() && stage != nullptr)
        stage->SetRequirement(static_cast<CStage::List>(List), requirement);
}

void PlayRambleCamera(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t row = in.S16();
    const int8_t loop = static_cast<int8_t>(in.U8());
    if (!in.Ok() || g_cameraManager == nullptr)
        return;
    // Any nonzero byte selects the loop: 0xFF becomes -1 in the signed cast and still loops.
    if (loop != 0)
        g_cameraManager->PlayRambleCameraLoop(row);
    else
        g_cameraManager->PlayRambleCameraOnce(row);
}

void StopRambleCamera(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (g_cameraManager != nullptr)
        g_cameraManager->StopRambleCamera();
}

// Switches the stage zoom on at a percentage held to the range 30 to 100: 20 becomes 30, 55 stays
// 55 and 150 becomes 100.
void SetStageZoom(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const float percent = in.F32();
    CStage* stage = CStage::Get();
    if (!in.Ok() || stage == nullptr)
        return;
    // NaN fails both tests and lands on the top.
    const float clamped = percent < 30.0f ? 30.0f : percent <= 100.0f ? percent : 100.0f;
    stage->GetCameraControl().SetZoom(true, clamped);
}

void ClearStageZoom(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CStage* stage = CStage::Get()) {
        CGameCameraControl& control = stage->GetCameraControl();
        // SetZoom takes the switch and the percentage together, so the current percentage is
        // handed back in and just the switch changes.
        control.SetZoom(false, control.GetZoomPercent());
    }
}

void SetRouteLink(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t entry = in.S32();
    const int32_t value = in.S32();
    const int32_t next = in.S32();
    CStage* stage = CStage::Get();
    // The arguments go on in the order they were read: the entry to change, its value and the next
    // entry.
    if (in.Ok() && stage != nullptr)
        stage->GetRoute().SetLink(entry, value, next);
}

// Group 11: other quest events, in list 0 of the quest player.
CEventInstance* FindQuestEvent(int32_t group, int32_t number)
{
    // The result is null when there is no quest player, no such group in list 0 or no such number
    // in the group. Callers therefore need a single null test.
    if (g_questEventPlayer == nullptr)
        return nullptr;
    const CEventSet* set = g_questEventPlayer->FindEventSet(0, group);
    return set != nullptr ? set->FindEvent(number) : nullptr;
}

// Passes on the id of the commanding event along with the trigger. The target may be null but
// event may not, which is why both callers test it before the call.
void Trigger(CEventInstance* target, const CEventInstance* event)
{
    if (target != nullptr)
        target->SetTrigger(1, event->GetEventId(), -1);
}

// Looks in the commanding event's own group, so the block carries just the number.
void TriggerQuestEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t number = in.U16();
    if (in.Ok() && event != nullptr)
        Trigger(FindQuestEvent(event->GetGroup(), number), event);
}

// Takes the group from the block: (3, 7) triggers event 7 of group 3, whatever group the
// commanding event is in. That event is still required, because Trigger reads its id.
void TriggerQuestEventOf(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t group = in.U16();
    const uint16_t number = in.U16();
    if (in.Ok() && event != nullptr)
        Trigger(FindQuestEvent(group, number), event);
}

// Forces the running event itself, so neither a lookup nor an argument is needed.
void RestartThisEvent(const EvdStepRecord*, const EvdArgs&, CEventInstance* event)
{
    if (event != nullptr)
        event->SetForced(1);
}

void RestartQuestEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t number = in.U16();
    // The group comes from the commanding event, so a null event or a short block leads to a null
    // target and nothing is forced.
    CEventInstance* target = in.Ok() && event != nullptr ? FindQuestEvent(event->GetGroup(), number) : nullptr;
    if (target != nullptr)
        target->SetForced(1);
}

void RestartQuestEventOf(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t group = in.U16();
    const uint16_t number = in.U16();
    // With the group in the block, the commanding event isn't needed here and isn't tested, unlike
    // in TriggerQuestEventOf.
    CEventInstance* target = in.Ok() ? FindQuestEvent(group, number) : nullptr;
    if (target != nullptr)
        target->SetForced(1);
}

// Group 12: music.
void PlayQuestMusic(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t number = in.U16();
    if (in.Ok())
        PlayBgmWhenPrepared(number, 127, 0);
}

void StopQuestMusic(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    // A start still waiting from PlayQuestMusic is cancelled before the stop; otherwise it could
    // begin after the music has been silenced.
    CancelPreparedBgm();
    StopBgmAndWait(1);
}

// Group 21: the gauge drain.
CQuestGaugeDrain* Drain() { return g_questEventPlayer != nullptr ? &g_questEventPlayer->GetDrain() : nullptr; }

// Sets up the drain from an amount and a period, then puts UI value 3 at 1. On a short block or
// without a quest player neither happens, so the display and the drain stay in step.
void StartQuestTimer(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t amount = in.S32();
    const float period = in.F32();
    CQuestGaugeDrain* drain = Drain();
    if (!in.Ok() || drain == nullptr)
        return;
    drain->Setup(amount, period);
    UiValueSet(3, 1);
}

// Pauses the drain but leaves UI value 3 alone, so a held timer still counts as shown.
// StopQuestTimer is the command that sets it back to 0.
void HoldQuestTimer(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CQuestGaugeDrain* drain = Drain())
        drain->Pause();
}

void ResumeQuestTimer(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CQuestGaugeDrain* drain = Drain())
        drain->Resume();
}

void StopQuestTimer(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CQuestGaugeDrain* drain = Drain();
    if (drain == nullptr)
        return;
    drain->Clear();
    UiValueSet(3, 0);
}

// Group 51.
void ShowTutorial(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t page = in.S32();
    if (!in.Ok())
        return;
    // The page is stored before flag 6 goes up, so that whoever sees the flag finds the right
    // page. The tutorial condition in the quest conditions tests this same flag for 0.
    UiValueSet(29, page);
    UiFlagSet(6, 1);
}

}  // namespace

void FillQuestStageCommands(CEventCommandTable& table)
{
    table.Set(1, FreezeStageScroll);
    table.Set(2, ResumeStageScroll);
    table.Set(3, NoOp);
    table.Set(4, SetNarrowStageView);
    table.Set(5, SetWideStageView);
    table.Set(6, SetStageScroll);
    table.Set(11, NoOp);
    table.Set(12, NoOp);
    table.Set(13, ClearScreenFades);
    table.Set(16, HoldSoundEffects);
    table.Set(17, ReleaseSoundEffects);
    table.Set(21, LockQuestGauge);
    table.Set(22, FinishQuest);
    table.Set(23, FinishStage);
    // Ids 31 to 34 are four instances of one handler, which differ only in the list the
    // requirement goes to.
    table.Set(31, AddRequirement<CStage::kItems>);
    table.Set(32, AddRequirement<CStage::kItemKinds>);
    table.Set(33, AddRequirement<CStage::kDefeats>);
    table.Set(34, AddRequirement<CStage::kDefeatKinds>);
    table.Set(41, PlayRambleCamera);
    table.Set(42, StopRambleCamera);
    table.Set(43, SetStageZoom);
    table.Set(44, ClearStageZoom);
    table.Set(45, NoOp);
    table.Set(46, NoOp);
    table.Set(51, SetRouteLink);
}

// Ids 1 and 12 search the commanding event's group, while 2 and 13 take the group from the block.
// Id 11 acts on the commanding event itself.
void FillQuestEventCommands(CEventCommandTable& table)
{
    table.Set(1, TriggerQuestEvent);
    table.Set(2, TriggerQuestEventOf);
    table.Set(11, RestartThisEvent);
    table.Set(12, RestartQuestEvent);
    table.Set(13, RestartQuestEventOf);
}

void FillQuestMusicCommands(CEventCommandTable& table)
{
    table.Set(1, PlayQuestMusic);
    table.Set(2, StopQuestMusic);
}

void FillQuestTimerCommands(CEventCommandTable& table)
{
    table.Set(1, NoOp);
    table.Set(11, StartQuestTimer);
    table.Set(12, HoldQuestTimer);
    table.Set(13, ResumeQuestTimer);
    table.Set(14, StopQuestTimer);
}

void FillQuestTutorialCommands(CEventCommandTable& table) { table.Set(1, ShowTutorial); }

void FillEmptyCommands(CEventCommandTable& table)
{
    table.Set(1, NoOp);
    table.Set(2, NoOp);
}
