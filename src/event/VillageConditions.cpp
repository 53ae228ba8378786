/*
 * Supplies event script tests about the player, village entries, the camera, map objects, scene
 * changes, screens, talks and the play-time reminder. Each Fill function fills the table of one
 * condition group, so the same id asks a different question in each group. A test decodes its
 * arguments, if it has some, then asks a global manager, the player or the current village; no
 * state is kept here between calls. What a missing manager means is settled test by test: no
 * player or camera gives false, while no talk manager counts as idle and no map object as
 * finished, which lets a waiting event go on.
 */
#include "app/flow/SceneRequests.h"
#include "chr/items/ItemObjectManager.h"
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "event/EventServices.h"
#include "event/EventWorld.h"
#include "field/FieldAreaState.h"
#include "field/TalkManager.h"
#include "fs/SystemTimeMs.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "save/PlayerProfile.h"
#include "world/CameraManager.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"
#include "world/SceneHolder.h"

namespace {

// Fixed answers, used by the Fill functions for ids that look at no state.
int32_t False(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return 0; }
int32_t True(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return 1; }

// Group 13: the player. The held item object keeps, in its held handle,
// what it stands for; the handle's top byte is its kind.
bool HoldingTest(bool carrying, int32_t wanted, uint32_t kind)
{
    const CActorRef* ref = EventPlayerRef();
    if (ref == nullptr)
        return false;
    // Holding and carrying are separate ranges of action states, and the flag picks which one must
    // be active.
    if (!(carrying ? ref->IsActionState14To16() : ref->IsActionState11To13()))
        return false;
    // A negative id asks about the state alone. It passes before the item is looked up, so neither
    // the kind nor the presence of an item matters.
    if (wanted < 0)
        return true;
    const CItemObjectManager* items = GetItemObjectManager();
    // Each mode keeps its item in a different handle: the link handle when carrying, the held item
    // handle when holding.
    const int32_t handle = carrying ? ref->GetLinkHandle() : ref->GetHeldItemHandle();
    const CItemObject* item = items != nullptr ? items->Find(handle) : nullptr;
    if (item == nullptr)
        return false;
    const auto held = static_cast<EntityHandle>(item->GetHeldHandle());
    // The kind must match before the ids are compared, because wanted is a character id for one
    // kind and a row id for the other. Without this, a cat 12 could be taken for a map object of
    // row 12.
    if (HandleKind(held) != kind)
        return false;
    if (kind == kHandleKindCharacter) {
        const CCharacterManager* manager = CCharacterManager::Get();
        const CCharacterStatus* status = manager != nullptr ? EventStatusOf(manager->Resolve(held)) : nullptr;
        return status != nullptr && status->characterId == wanted;
    }
    // The callers pass just two kinds, so what gets here is a map object.
    const CMapObject* object = g_objectManager != nullptr ? g_objectManager->Find(held) : nullptr;
    return object != nullptr && object->GetRowId() == wanted;
}

int32_t IsPlayerHoldingCat(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    return in.Ok() && HoldingTest(false, cat, kHandleKindCharacter);
}

int32_t IsPlayerCarryingCat(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    return in.Ok() && HoldingTest(true, cat, kHandleKindCharacter);
}

int32_t IsPlayerHoldingObject(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t object = in.S32();
    return in.Ok() && HoldingTest(false, object, kHandleKindMapObject);
}

// Entry tests wait while a talk runs and, alone, once the day time is up.
bool IsEntryGateOpen()
{
    CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr)
        return false;
    if (!IsMultiplayerActive() && village->GetProgress().IsDayTimeUp())
        return false;
    // No talk manager means that no talk can be running, so the gate is open.
    return g_talkManager == nullptr || !g_talkManager->IsBusy();
}

// State picks the question at compile time: 2 asks whether the entry was just entered, 6 whether
// it was just left, and another value, such as the 4 used in the table, whether it is active.
template <int32_t State>
int32_t IsVillageEntry(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t key = in.S32();
    if (!in.Ok() || !IsEntryGateOpen())
        return 0;
    // IsEntryGateOpen has just found both game data and village, so neither is checked again. The
    // gate must stay ahead of this line.
    const CVillageData* village = GetGameData()->GetCurrentVillage();
    if (State == 2)
        return village->IsEntryJustEntered(key);
    if (State == 6)
        return village->IsEntryJustLeft(key);
    return village->IsEntryActive(key);
}

// The field-area tracker's ids 1..4: the field keeps no tracker (what its
// ids track is not known), so no id is ever tracked.
template <int32_t N>
int32_t IsTrackedId(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    return 0;
}

// Without a player the motion is not finished, so the test stays false. Unlike the cat motion
// tests, it writes no busy flag.
int32_t IsPlayerMotionFinished(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CActorRef* ref = EventPlayerRef();
    return ref != nullptr && ref->IsMotionFinished();
}

int32_t CompareFreeCatCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t code = in.U16();
    const uint16_t value = in.U16();
    CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return in.Ok() && village != nullptr && CompareByCode(code, village->GetRoster().CountFreeCats(), value);
}

int32_t IsPlayerCostume(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t costume = in.U16();
    const CPlayerProfile* profile = GameDataPlayer();
    // The argument is widened to a signed 32-bit value, so a costume of -1 in the profile does not
    // match an argument of 65535.
    return in.Ok() && profile != nullptr && profile->GetCostume() == int32_t{costume};
}

int32_t IsPlayerActionFinished(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CActorRef* ref = EventPlayerRef();
    return ref != nullptr && ref->IsActionFinished();
}

int32_t IsPlayerPartReady(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CActorRef* ref = EventPlayerRef();
    return ref != nullptr && ref->QueryMainPart();
}

int32_t HasPlayerSecondaryFlag(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CCharacterStatus* status = EventPlayerStatus();
    // Only bit 0x2 counts: flags2 of 0x3 passes, 0x1 does not.
    return status != nullptr && (status->flags2 & 0x2) != 0;
}

// Not a plain opposite of the holding test: without a player both are false. IsPlayerNotCarrying
// works the same way.
int32_t IsPlayerNotHolding(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CActorRef* ref = EventPlayerRef();
    return ref != nullptr && !ref->IsActionState11To13();
}

int32_t IsPlayerNotCarrying(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CActorRef* ref = EventPlayerRef();
    return ref != nullptr && !ref->IsActionState14To16();
}

// Group 15.
int32_t IsCameraMotionPlaying(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    // Passes while the motion camera runs, the other way round from the motion finished tests.
    return g_cameraManager != nullptr && g_cameraManager->IsMotionCameraPlaying();
}

// Groups 17 and 87: a missing object (or manager) counts as finished, so an
// event does not wait for ever on an object the map lacks.
bool IsObjectMotionDone(int32_t id)
{
    const CMapObject* object = g_objectManager != nullptr ? g_objectManager->FindById(id) : nullptr;
    return object == nullptr || object->IsMotionFinished();
}

// A missing object passes, but arguments that can't be read still give false.
int32_t IsObjectMotionFinished(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    return in.Ok() && IsObjectMotionDone(id);
}

// The argument names an event parameter that holds the object id, so the id can differ from one
// event to the next. Ok must stay to the left, since the pointer is followed only after the read
// has succeeded.
int32_t IsObjectMotionFinishedIndirect(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* id = in.Parameter();
    return in.Ok() && IsObjectMotionDone(*id);
}

// Group 41.
int32_t IsSceneIdle(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CSceneHolder* holder = GetSceneHolder();
    // Both conditions are needed: -1 says that no next scene is set, and the busy check covers a
    // change still under way.
    return holder != nullptr && holder->GetNextScene() == -1 && !holder->IsBusy();
}

// Group 30: a screen's test passes once its request flag is clear.
template <int32_t Flag>
int32_t IsScreenClosed(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    // The flag is a template argument so that each flag gets its own function with the plain test
    // signature, which has no room for extra data.
    return UiFlagGet(Flag) == 0;
}

// Needs the idle state exactly. IsTalkAndNoticeIdle only rules out the busy state, so it is the
// looser of the two about notices.
int32_t IsNoticeQueueIdle(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    return GetEventServices().GetNoticeQueueState() == CEventServices::kNoticeQueueIdle;
}

// Groups 26, 25, 139.
bool IsTalkIdleNow() { return g_talkManager == nullptr || !g_talkManager->IsBusy(); }

int32_t IsTalkIdle(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return IsTalkIdleNow(); }

int32_t IsTalkAndNoticeIdle(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    return IsTalkIdleNow() && GetEventServices().GetNoticeQueueState() != CEventServices::kNoticeQueueBusy;
}

int32_t IsNoRequestLive(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return LiveRequestCount() == 0; }

int32_t IsTalkChoice(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint8_t choice = in.U8();
    if (!in.Ok())
        return 0;
    // Without a talk manager there is no result to compare, so every choice passes and an event is
    // not stuck at a question. A failed read has already returned 0 above.
    return g_talkManager == nullptr || g_talkManager->GetChoiceResult() == int32_t{choice};
}

// Group 138.
int32_t IsSceneStepPending(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    // The step flag alone is not enough: a movie request of 0 or more holds the test back.
    return g_inGameSceneStepFlag != 0 && g_sceneRequests.movieRequest < 0;
}

// Quest group 121 and village group 100: the play-time reminder.
bool HasPlayedFor(uint32_t seconds)
{
    // While this flag is set the reminder is held back, however long the play time.
    if (UiFlagGet(17) != 0)
        return false;
    const CGameData* data = GetGameData();
    const CPlayerProfile* profile = GameDataPlayer();
    if (data == nullptr || !data->IsTimedConditionOn() || profile == nullptr)
        return false;
    // The clock counts milliseconds, the time stamp and the limit seconds. At 3605900 ms, now is
    // 3605; with a stamp of 5, 3600 seconds have passed and a limit of 3600 is just met.
    const uint32_t now = static_cast<uint32_t>(GetSystemTimeMs()) / 1000u;
    return now - profile->GetTimeStamp() >= seconds;
}

int32_t IsReminderDue(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CGameData* data = GetGameData();
    return data != nullptr && HasPlayedFor(static_cast<uint32_t>(data->GetTimedConditionInterval()));
}

int32_t IsReminderNear(const EvdConditionRecord*, const EvdArgs&, CEventInstance*)
{
    const CGameData* data = GetGameData();
    if (data == nullptr)
        return 0;
    const auto interval = static_cast<uint32_t>(data->GetTimedConditionInterval());
    // Passes 180 seconds ahead of IsReminderDue: an interval of 3600 is near from 3420 on.
    // Intervals up to 180 pass at once, because the subtraction is unsigned and 100 - 180 would
    // wrap to 4294967216, a time not reached in play.
    return interval < 181 || HasPlayedFor(interval - 180);
}

}  // namespace

void FillPlayerConditions(CEventConditionTable& table)
{
    table.SetTest(1, IsPlayerHoldingCat);
    table.SetTest(2, IsVillageEntry<4>);
    table.SetTest(3, IsVillageEntry<2>);
    table.SetTest(4, IsVillageEntry<6>);
    table.SetTest(5, IsPlayerCarryingCat);
    // The ids do not follow the tracker numbers: 6 and 7 take 3 and 4, while 8 and 9 take 1 and 2.
    table.SetTest(6, IsTrackedId<3>);
    table.SetTest(7, IsTrackedId<4>);
    table.SetTest(8, IsTrackedId<1>);
    table.SetTest(9, IsTrackedId<2>);
    table.SetTest(10, IsPlayerMotionFinished);
    table.SetTest(20, CompareFreeCatCount);
    table.SetTest(21, IsPlayerCostume);
    table.SetTest(30, IsPlayerActionFinished);
    table.SetTest(31, IsPlayerHoldingObject);
    table.SetTest(32, HasPlayerSecondaryFlag);
    table.SetTest(33, IsPlayerPartReady);
    table.SetTest(34, IsPlayerNotHolding);
    table.SetTest(35, IsPlayerNotCarrying);
}

void FillCameraConditions(CEventConditionTable& table)
{
    table.SetTest(1, True);
    table.SetTest(2, IsCameraMotionPlaying);
}

void FillMapObjectConditions(CEventConditionTable& table) { table.SetTest(1, IsObjectMotionFinished); }

// Same question and id as the group above, but the object comes from an event parameter and not
// straight from the argument.
void FillIndirectMapObjectConditions(CEventConditionTable& table) { table.SetTest(1, IsObjectMotionFinishedIndirect); }

void FillScenePlayerConditions(CEventConditionTable& table) { table.SetTest(1, IsSceneIdle); }

// Several ids share one request flag and so give the same answer: 3 to 5 use 49, 6 and 17 use 44,
// and 18 and 21 use 51.
void FillScreenConditions(CEventConditionTable& table)
{
    table.SetTest(2, IsScreenClosed<48>);
    for (uint32_t id : {3u, 4u, 5u})
        table.SetTest(id, IsScreenClosed<49>);
    table.SetTest(6, IsScreenClosed<44>);
    table.SetTest(17, IsScreenClosed<44>);
    table.SetTest(7, IsScreenClosed<46>);
    table.SetTest(18, IsScreenClosed<51>);
    table.SetTest(21, IsScreenClosed<51>);
    // The upper bounds are inclusive. Ids 30 to 34 share flag 72 and 39 to 41 share 61; the gap
    // between them, 35 to 38, is filled with False below.
    for (uint32_t id = 30; id <= 34; ++id)
        table.SetTest(id, IsScreenClosed<72>);
    for (uint32_t id = 39; id <= 41; ++id)
        table.SetTest(id, IsScreenClosed<61>);
    table.SetTest(42, IsScreenClosed<37>);
    table.SetTest(43, IsScreenClosed<54>);
    table.SetTest(44, IsScreenClosed<55>);
    table.SetTest(45, IsScreenClosed<56>);
    table.SetTest(46, IsScreenClosed<16>);
    table.SetTest(60, IsScreenClosed<6>);
    table.SetTest(61, IsScreenClosed<68>);
    table.SetTest(62, IsScreenClosed<69>);
    table.SetTest(63, IsScreenClosed<52>);
    table.SetTest(16, False);
    for (uint32_t id = 35; id <= 38; ++id)
        table.SetTest(id, False);
    table.SetTest(19, True);
    table.SetTest(20, True);
    // Id 50 asks for the state of the notice queue, not for a request flag.
    table.SetTest(50, IsNoticeQueueIdle);
}

// Id 2 is id 1 with the notice queue added, so it can stay false after the talk has ended.
void FillTalkConditions(CEventConditionTable& table)
{
    table.SetTest(1, IsTalkIdle);
    table.SetTest(2, IsTalkAndNoticeIdle);
    table.SetTest(3, IsNoRequestLive);
}

// Id 1 tells when the talk is over; id 10 then compares the answer given, one choice for each
// test.
void FillTalkChoiceConditions(CEventConditionTable& table)
{
    table.SetTest(1, IsTalkIdle);
    table.SetTest(2, False);
    table.SetTest(10, IsTalkChoice);
}

void FillTalkIdleConditions(CEventConditionTable& table) { table.SetTest(1, IsTalkIdle); }

void FillSceneStepConditions(CEventConditionTable& table) { table.SetTest(1, IsSceneStepPending); }

// Id 3 can pass up to 180 seconds before id 1, so it serves as the early notice; id 2 does not
// pass.
void FillPlayTimeConditions(CEventConditionTable& table)
{
    table.SetTest(1, IsReminderDue);
    table.SetTest(2, False);
    table.SetTest(3, IsReminderNear);
}
