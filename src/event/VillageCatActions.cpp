/*
 * Implements the event script commands that act on cats: emotion, mood, experience, state, work,
 * walking, AI, collisions and carrying. The operations take a cat id and look up what they change,
 * be it the cat's record in the roster, its actor in the field or its AI brain, and mostly do
 * nothing when that is absent. Wrapper templates supply the id in three ways: directly from the
 * arguments, from the event's subject, or by a criterion and a rank. FillCatActions binds each
 * pairing of wrapper and operation to a command number, and the argument widths in a wrapper must
 * match the script's data.
 */
#include "ai/AiActorBrain.h"
#include "ai/AiManager.h"
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "event/EventInstance.h"
#include "event/EventScriptTasks.h"
#include "event/EventServices.h"
#include "event/EventWorld.h"
#include "field/FieldInteraction.h"
#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CharacterRow.h"
#include "resource/ParamManager.h"
#include "village/VillageRules.h"
#include "village/rules/SharedRules.h"

namespace {

constexpr int32_t kEmotionKey = 4;
constexpr int32_t kCarrying = 999999;

void NoOp(const EvdStepRecord*, const EvdArgs&, CEventInstance*) {}

// Covers negative ids, missing game data and unknown cats with one null result, so most operations
// need no checks of their own.
CCatRecord* FindCat(int32_t id)
{
    CCatRoster* roster = GetGameData() != nullptr ? CurrentCatRoster() : nullptr;
    return roster != nullptr && id >= 0 ? roster->FindById(id) : nullptr;
}

// Looked up anew by id on every call; no command keeps an actor pointer from one run to the next.
CActor* CatActor(int32_t id)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    if (manager == nullptr || id < 0)
        return nullptr;
    return manager->Resolve(static_cast<EntityHandle>(manager->FindHandleByCharacterId(id)));
}

CActorRef* CatRef(int32_t id)
{
    const CActor* actor = CatActor(id);
    return actor != nullptr ? actor->GetRef() : nullptr;
}

CCharacterStatus* CatStatus(int32_t id) { return EventStatusOf(CatActor(id)); }

// The AI manager knows its agents by the actor's handle, not by cat id, so the cat must have an
// actor before its brain can be found.
CAiActorBrain* CatBrain(int32_t id)
{
    CAiManager* ai = CAiManager::Get();
    const CActorRef* ref = CatRef(id);
    if (ai == nullptr || ref == nullptr)
        return nullptr;
    CAiAgent* agent = ai->ResolveAgent(ai->FindAgentByKey(static_cast<int32_t>(ref->GetHandle())));
    return agent != nullptr ? agent->GetActorBrain() : nullptr;
}

// The sign test comes first because the cast would turn -1 into row 4294967295.
bool HasCharacterRow(int32_t id) { return id >= 0 && CCharacterRow(static_cast<uint32_t>(id)).IsValid(); }

bool HasEmotionRow(int32_t id)
{
    CParamManager* params = GetParamManager();
    return params != nullptr && id >= 0 && params->GetRowView(kEmotionKey, static_cast<uint32_t>(id)).IsValid();
}

// Gives -1 when there is no roster. The wrappers pass that on untested, so an operation bound to a
// ranked command has to cope with -1 itself.
int32_t Ranked(int32_t criterion, int32_t rank)
{
    CCatRoster* roster = GetGameData() != nullptr ? CurrentCatRoster() : nullptr;
    return roster != nullptr ? RankedCatId(*roster, criterion, rank) : -1;
}

// The operations, by cat id.
void SetEmotion(int32_t cat, int32_t emotion)
{
    if (CActorRef* ref = CatRef(cat))
        ref->SetEmotion(emotion);
}

void SetActive(int32_t cat, bool on)
{
    if (CActorRef* ref = CatRef(cat))
        ref->SetActive(on);
}

void AddExperience(int32_t cat, uint16_t points)
{
    if (CCatRecord* record = FindCat(cat))
        record->AddExperience(points, true);
}

// A mood without an Emotion row would make a record the save check
// refuses: such a mood changes nothing.
void SetMood(int32_t cat, int32_t mood)
{
    CCatRecord* record = FindCat(cat);
    // Negative moods skip the row check and are stored like valid ones.
    if (record == nullptr || (mood >= 0 && !HasEmotionRow(mood)))
        return;
    record->SetMood(mood);
    // The record carries the mood even when the cat has no actor; the actor is brought into line
    // only when there is one.
    if (CActorRef* ref = CatRef(cat))
        ref->SetMood(mood);
}

void SendToWork(int32_t cat, int32_t target, uint8_t emoteFirst, uint8_t hide)
{
    if (cat != 0)
        QueuePlaceCatTask(cat, target, emoteFirst != 0, hide != 0);
}

void SetTalkMarker(int32_t cat, bool on)
{
    if (CCatRecord* record = cat >= 0 ? FindCat(cat) : nullptr)
        record->SetTalkMark(on);
}

void SetPresence(int32_t cat, uint16_t flag)
{
    // Only the low byte counts: 0x0001 sets the presence, while 0x0100 clears it.
    if (CCatRecord* record = FindCat(cat))
        record->SetPresence((flag & 0xFF) != 0);
}

void SetCarryable(int32_t cat, uint16_t flag)
{
    if (CCatRecord* record = FindCat(cat))
        record->SetNotCarryable(flag == 0);
}

void SetTalkable(int32_t cat, uint16_t flag)
{
    if (CCatRecord* record = FindCat(cat))
        record->SetTalkOff(flag == 0);
}

void SetHoldFlag(int32_t cat, int32_t which, int16_t flag)
{
    if (CCatRecord* record = cat >= 0 ? FindCat(cat) : nullptr)
        record->SetHoldFlag(which, flag != 0);
}

void MoveToPlayer(int32_t cat)
{
    const CCharacterStatus* player = EventPlayerStatus();
    CCharacterStatus* status = CatStatus(cat);
    if (player == nullptr || status == nullptr)
        return;
    // Copies the three position components only; the cat keeps its rotation, and its record is not
    // written here.
    for (int i = 0; i < 3; ++i)
        status->position[i] = player->position[i];
}

void ResetMenuBytes(int32_t cat, int16_t flag)
{
    CCatRecord* record = FindCat(cat);
    if (record == nullptr)
        return;
    record->ResetParamBytes();
    // The override follows the reset so that it applies to the freshly reset bytes. Only a low
    // byte of exactly 1 triggers it; 2 leaves just the reset.
    if ((flag & 0xFF) == 1)
        record->OverrideBehaviourByte(51);
}

void AssignWalkRoute(int32_t cat, int32_t route, uint8_t loop)
{
    CAiActorBrain* brain = CatBrain(cat);
    if (brain == nullptr)
        return;
    CAiWalkRoute& walk = brain->GetRoute();
    // Cleared before SetRoute so that the test below speaks for the new route and not for one the
    // cat had before. If the new route does not take, the cat ends up with routes disabled and the
    // old one gone.
    walk.hasRoute = 0;
    walk.SetRoute(route);
    walk.loop = loop != 0 ? 1 : 0;
    if (walk.hasRoute != 0) {
        brain->SetRouteEnabled(true);
        // A new route is rewound to start from its beginning, whatever progress the previous one
        // had made.
        walk.Rewind();
    } else {
        brain->SetRouteEnabled(false);
    }
}

void ClearWalkRoute(int32_t cat)
{
    if (CAiActorBrain* brain = CatBrain(cat)) {
        // Both the route's own mark and the brain's switch are reset, the same pair that
        // AssignWalkRoute sets.
        brain->GetRoute().hasRoute = 0;
        brain->SetRouteEnabled(false);
    }
}

void SuspendAi(int32_t cat)
{
    if (CAiManager* ai = CAiManager::Get())
        ai->SuspendCharacterAi(cat);
}

void ResumeAi(int32_t cat)
{
    if (CAiManager* ai = CAiManager::Get())
        ai->ResumeCharacterAi(cat);
}

void FacePlayer(int32_t cat)
{
    // The request is made only for a cat that has an actor in the field.
    if (cat >= 0 && CatRef(cat) != nullptr)
        GetTalkWorld().RequestFacePlayer(cat);
}

void SetState(int32_t cat, int32_t state)
{
    if (CCatRecord* record = cat >= 0 ? FindCat(cat) : nullptr)
        record->SetState(state);
}

// Commands by id.
template <typename T>
T Read(CEventArgReader& in);
// Only these two widths are defined, so using any other id type with ByCat fails at link time. The
// 16-bit read keeps its sign: 0xFFFF arrives as -1 and is treated as no cat by the lookups.
template <>
int32_t Read<int32_t>(CEventArgReader& in)
{
    return in.S32();
}
template <>
int16_t Read<int16_t>(CEventArgReader& in)
{
    return in.S16();
}

// Id gives the width of the argument in the script's data, not a preference: commands 1 and 2
// store four bytes for a cat, commands 3 and 4 store two.
template <typename Id, void (*Op)(int32_t)>
void ByCat(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = Read<Id>(in);
    if (in.Ok())
        Op(cat);
}

void SetEmotionCommand(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    const int32_t emotion = in.S32();
    if (in.Ok())
        SetEmotion(cat, emotion);
}

void EndEmotion(int32_t cat) { SetEmotion(cat, -1); }
void Activate(int32_t cat) { SetActive(cat, true); }
void Deactivate(int32_t cat) { SetActive(cat, false); }
void ClearMarker(int32_t cat) { SetTalkMarker(cat, false); }
void SetMarker(int32_t cat) { SetTalkMarker(cat, true); }
void State1(int32_t cat) { SetState(cat, kCatApplicant); }
void StateResident(int32_t cat)
{
    // A cat without a Character row cannot be made a resident by this command.
    if (HasCharacterRow(cat))
        SetState(cat, kCatResident);
}

void AddExperienceCommand(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t cat = in.S16();
    const uint16_t points = in.U16();
    if (in.Ok())
        AddExperience(cat, points);
}

void SetMoodCommand(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    const int32_t mood = in.S32();
    if (in.Ok())
        SetMood(cat, mood);
}

void SendToWorkCommand(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    const int32_t target = in.S32();
    const uint8_t emoteFirst = in.U8();
    const uint8_t hide = in.U8();
    if (in.Ok())
        SendToWork(cat, target, emoteFirst, hide);
}

void LookUpOnly(int32_t cat) { (void)CatRef(cat); }

template <void (*Op)(int32_t, int16_t)>
void CatAndFlag16(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t cat = in.S16();
    const int16_t flag = in.S16();
    if (in.Ok())
        Op(cat, flag);
}

// Kept apart from CatAndFlag16 because a function pointer used as a template argument must match
// exactly: an operation taking uint16_t cannot be passed where int16_t is expected.
template <void (*Op)(int32_t, uint16_t)>
void CatAndFlagU16(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t cat = in.S16();
    const uint16_t flag = in.U16();
    if (in.Ok())
        Op(cat, flag);
}

// Flag 0 takes the cat out of the collisions with the player and the
// other characters; any other flag lets it collide with everything.
constexpr uint32_t kCatMaskBits = 0x1003;
void SetCatMask(int32_t cat, int16_t flag)
{
    if (CActorRef* ref = CatRef(cat)) {
        // Switching collisions back on sets all 32 bits; a narrower mask the cat had earlier is
        // not restored. Switching off removes only bits 0, 1 and 12 and leaves the others.
        if (flag != 0)
            ref->SetHitBodyMask(0xFFFFFFFFu);
        else
            ref->ClearHitBodyMask(kCatMaskBits);
    }
}

// The script numbers these flags from 1, the record from 0.
void Hold1(int32_t cat, int16_t flag) { SetHoldFlag(cat, 0, flag); }
void Hold2(int32_t cat, int16_t flag) { SetHoldFlag(cat, 1, flag); }

// The carried cat needs a Character row and the carrier a record; the id
// is stored even when the carrier cannot lift (outside action states 0-2).
void CatCarriesCat(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t carrier = in.S16();
    const int16_t carried = in.S16();
    CCatRecord* record = in.Ok() && HasCharacterRow(carried) ? FindCat(carrier) : nullptr;
    if (record == nullptr)
        return;
    // Stored before the actors are looked at, so the link exists in the record even when either
    // cat is not in the field.
    record->SetCarriedCharacter(carried);
    CActorRef* carrierRef = CatRef(carrier);
    CActorRef* carriedRef = CatRef(carried);
    CCharacterStatus* carrierStatus = carrierRef != nullptr ? carrierRef->GetStatus() : nullptr;
    const CCharacterStatus* carriedStatus = carriedRef != nullptr ? carriedRef->GetStatus() : nullptr;
    // Both cats must be present with a status before the lift itself can start.
    if (carrierStatus == nullptr || carriedStatus == nullptr)
        return;
    const int32_t state = carrierRef->GetActionState();
    if (state < 0 || state > 2)
        return;
    carrierRef->PickUpCharacter(static_cast<int32_t>(carriedRef->GetHandle()));
    record->SetSpot(kCarrying);
    record->SetPosition(carriedStatus->position[0], carriedStatus->position[1], carriedStatus->position[2]);
    record->SetFacing(carrierStatus->rotation[1]);
}

void CatPutsDownCat(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t cat = in.S16();
    CActorRef* ref = in.Ok() ? CatRef(cat) : nullptr;
    // Nothing happens, and the carried id stays in the record, unless the carrier is in action
    // states 14 to 16.
    if (ref == nullptr || !ref->IsActionState14To16())
        return;
    // The field interaction writes the carried cat's new place into its
    // record once it is down, as when the player sets one down.
    if (g_fieldInteraction != nullptr) {
        // Both handles are passed on before PutDownCharacter, while the link handle still names
        // the cat being carried.
        g_fieldInteraction->AdoptReleasedTarget(ref->GetLinkHandle());
        g_fieldInteraction->AdoptReleasingCarrier(int32_t(ref->GetHandle()));
    }
    ref->PutDownCharacter();
    // Cleared last, and independently of the field interaction, so the record no longer names a
    // cat that has been put down.
    if (CCatRecord* record = FindCat(cat))
        record->SetCarriedCharacter(-1);
}

void AssignWalkRouteCommand(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    const int32_t route = in.S32();
    const uint8_t loop = in.U8();
    if (in.Ok())
        AssignWalkRoute(cat, route, loop);
}

void AddJobPoints(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t cat = in.S16();
    const uint16_t job = in.U16();
    const uint16_t points = in.U16();
    // Jobs run from 0 to 14; a higher number is refused before the record is even looked up.
    CCatRecord* record = in.Ok() && job < 15 ? FindCat(cat) : nullptr;
    if (record != nullptr)
        record->AddJobPoints(job, static_cast<int16_t>(points));
}

template <uint16_t Bit, bool Second>
void SetStatusBit(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    const int32_t flag = in.S32();
    CCharacterStatus* status = in.Ok() && cat >= 0 ? CatStatus(cat) : nullptr;
    if (status == nullptr)
        return;
    // The reference picks one of the two status words once, so setting and clearing share the next
    // line.
    uint16_t& word = Second ? status->flags2 : status->flags;
    // The cast is needed because bit operations widen to int. With Bit 0x8000, a word of 0x8005
    // and flag 0 the result is 0x0005; with another flag it stays 0x8005.
    word = static_cast<uint16_t>(flag != 0 ? (word | Bit) : (word & ~Bit));
}

void SetEventFlag(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    const int32_t flag = in.S32();
    if (CCatRecord* record = in.Ok() && cat >= 0 ? FindCat(cat) : nullptr)
        record->SetOutfitFlag(flag != 0 ? 1 : 0);
}

// The subject cat.
void AddSubjectExperience(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t points = in.U16();
    // The subject is asked for only when the command runs, so one script can serve whichever cat
    // set off the event.
    if (in.Ok())
        AddExperience(EventSubjectCatId(event), points);
}

void SetSubjectEmotion(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t emotion = in.S32();
    if (in.Ok())
        SetEmotion(EventSubjectCatId(event), emotion);
}

template <void (*Op)(int32_t)>
void OnSubject(const EvdStepRecord*, const EvdArgs&, CEventInstance* event)
{
    // No arguments are read, hence no Ok() test; an event without a subject has to be caught by
    // the operation.
    Op(EventSubjectCatId(event));
}

void StartCultureMotion(int32_t cat)
{
    if (CCatRecord* record = FindCat(cat))
        record->StartCultureMotion();
}

// The culture flags of a cat an event holds block its culture display.
void BlockCulture(int32_t cat)
{
    if (CCatRecord* record = FindCat(cat))
        record->SetCultureBlocked(true);
}

void UnblockCulture(int32_t cat)
{
    if (CCatRecord* record = FindCat(cat))
        record->SetCultureBlocked(false);
}

void RefreshModel(int32_t cat)
{
    // Affects the actor alone, so it has no effect on a cat that is not in the field.
    if (CActorRef* ref = CatRef(cat))
        ref->RefreshModelVariant();
}

void ApplyFieldAction(int32_t cat)
{
    if (CCatRecord* record = FindCat(cat))
        record->ApplyFieldAction();
}

void SaveEmotion(int32_t cat)
{
    if (CCatRecord* record = FindCat(cat))
        record->SaveMood();
}

void RestoreEmotion(int32_t cat)
{
    if (CCatRecord* record = FindCat(cat))
        record->RestoreMood();
}

template <bool Second>
void GreetEmotion(int32_t cat)
{
    // Needed because GreetEmotionId replaces a negative id with row 0 and would hand back an
    // emotion even for no cat.
    if (!HasCharacterRow(cat))
        return;
    SetEmotion(cat, GreetEmotionId(cat, Second));
}

// Ranked twins: the cat by rank, then the command by id.
template <void (*Op)(int32_t)>
void RankedPair(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t rank = in.S32();
    if (in.Ok())
        Op(Ranked(criterion, rank));
}

template <void (*Op)(int32_t)>
void RankedPair16(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    // The same pair as in RankedPair but in half the space: four bytes instead of eight. Binding a
    // command to the wrong one would mix criterion and rank together.
    CEventArgReader in(args, event);
    const int16_t criterion = in.S16();
    const uint16_t rank = in.U16();
    if (in.Ok())
        Op(Ranked(criterion, rank));
}

// +0 i32 criterion; +4 i32 value; +8 i32 rank.
template <void (*Op)(int32_t, int32_t)>
void RankedValue(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t value = in.S32();
    const int32_t rank = in.S32();
    if (in.Ok())
        Op(Ranked(criterion, rank), value);
}

// +0 i16 criterion; +2 16-bit value; +4 i32 rank.
template <typename Value, void (*Op)(int32_t, Value)>
void RankedValue16(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t criterion = in.S16();
    // Read as unsigned and then cast to the type the operation wants, so 0xFFFF becomes -1 for an
    // int16_t operation and 65535 for a uint16_t one.
    const Value value = static_cast<Value>(in.U16());
    const int32_t rank = in.S32();
    if (in.Ok())
        Op(Ranked(criterion, rank), value);
}

void RankedWalkRoute(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t route = in.S32();
    const uint8_t loop = in.U8();
    // These two reads skip the three bytes after the loop byte. Criterion is at 0, route at 4,
    // loop at 8, and the rank follows at 12; without them it would be read from the wrong place.
    in.U8();
    in.U16();
    const int32_t rank = in.S32();
    if (in.Ok())
        AssignWalkRoute(Ranked(criterion, rank), route, loop);
}

void RankedToWork(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t target = in.S32();
    const uint8_t emoteFirst = in.U8();
    const uint8_t hide = in.U8();
    // The rank is 16 bits wide here and sits right behind the two flag bytes, at offset 10, unlike
    // in RankedWalkRoute.
    const uint16_t rank = in.U16();
    if (in.Ok())
        SendToWork(Ranked(criterion, rank), target, emoteFirst, hide);
}

void AddRankedExperience(int32_t cat, uint16_t points) { AddExperience(cat, points); }

// Group 81: the cat from a parameter word.
template <bool Resident>
void SetVarCatState(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // The id comes from a word outside the arguments and is followed only after the read
    // succeeded.
    const int32_t* cat = in.Parameter();
    if (in.Ok())
        SetState(*cat, Resident ? kCatResident : kCatApplicant);
}

}  // namespace

// Picks the emotion for one of two greetings. Cats 1300 and 100 have fixed pairs of their own; all
// others are divided by voice type. For example, cat 100 gives 2331 for the second greeting and
// 2332 for the first.
int32_t GreetEmotionId(int32_t cat, bool second)
{
    if (cat == 1300)
        return second ? 2333 : 2334;
    if (cat == 100)
        return second ? 2331 : 2332;
    // A negative id falls back to row 0, since the cast would otherwise make it a huge row number.
    const CCharacterRow row(static_cast<uint32_t>(cat < 0 ? 0 : cat));
    const bool groupA = IsVoiceTypeGroupA(GetCharacterVoiceType(&row, 0, -1, -1));
    if (second)
        return groupA ? 2327 : 2328;
    return groupA ? 2329 : 2330;
}

void FillCatActions(CEventCommandTable& table)
{
    table.Set(1, SetEmotionCommand);
    table.Set(2, ByCat<int32_t, EndEmotion>);
    table.Set(3, ByCat<int16_t, Activate>);
    table.Set(4, ByCat<int16_t, Deactivate>);
    table.Set(6, AddExperienceCommand);
    table.Set(9, SetMoodCommand);
    table.Set(11, SendToWorkCommand);
    table.Set(13, ByCat<int16_t, LookUpOnly>);
    table.Set(14, CatAndFlag16<SetCatMask>);
    table.Set(15, CatAndFlag16<Hold1>);
    table.Set(16, CatAndFlag16<Hold2>);
    table.Set(20, ByCat<int16_t, State1>);
    table.Set(21, ByCat<int16_t, StateResident>);
    table.Set(22, NoOp);
    table.Set(23, NoOp);
    table.Set(29, ByCat<int16_t, ClearMarker>);
    table.Set(30, ByCat<int16_t, SetMarker>);
    table.Set(31, CatAndFlagU16<SetPresence>);
    table.Set(32, CatAndFlagU16<SetCarryable>);
    table.Set(33, CatAndFlagU16<SetTalkable>);
    table.Set(40, ByCat<int16_t, MoveToPlayer>);
    table.Set(45, CatCarriesCat);
    table.Set(46, CatPutsDownCat);
    table.Set(50, AssignWalkRouteCommand);
    table.Set(51, ByCat<int32_t, ClearWalkRoute>);
    table.Set(52, ByCat<int32_t, SuspendAi>);
    table.Set(53, ByCat<int32_t, ResumeAi>);
    table.Set(54, AddJobPoints);
    table.Set(55, CatAndFlag16<ResetMenuBytes>);
    table.Set(77, SetStatusBit<0x8000, false>);
    table.Set(82, ByCat<int32_t, FacePlayer>);
    table.Set(89, SetStatusBit<0x0001, true>);
    table.Set(91, SetEventFlag);
    table.Set(100, NoOp);

    // From here on the commands act on the event's subject, so their data holds no cat id.
    // Commands 8 and 86 share one operation.
    table.Set(5, AddSubjectExperience);
    table.Set(7, SetSubjectEmotion);
    table.Set(8, OnSubject<EndEmotion>);
    table.Set(86, OnSubject<EndEmotion>);
    table.Set(80, OnSubject<GreetEmotion<false>>);
    table.Set(81, OnSubject<GreetEmotion<true>>);
    table.Set(83, OnSubject<FacePlayer>);
    table.Set(84, OnSubject<StartCultureMotion>);
    table.Set(85, OnSubject<ApplyFieldAction>);
    table.Set(87, OnSubject<BlockCulture>);
    table.Set(88, OnSubject<UnblockCulture>);
    table.Set(94, OnSubject<RefreshModel>);
    table.Set(92, OnSubject<SaveEmotion>);
    table.Set(93, OnSubject<RestoreEmotion>);

    // Ranked counterparts of the commands above: the operation is the same and only the way to the
    // cat differs. Number 60 pairs with 1, for example, and 66 with 11.
    table.Set(56, RankedWalkRoute);
    table.Set(57, RankedPair<ClearWalkRoute>);
    table.Set(58, RankedPair<SuspendAi>);
    table.Set(59, RankedPair<ResumeAi>);
    table.Set(60, RankedValue<SetEmotion>);
    table.Set(61, RankedPair<EndEmotion>);
    table.Set(62, RankedValue<SetMood>);
    table.Set(63, RankedPair<Activate>);
    table.Set(64, RankedPair<Deactivate>);
    table.Set(65, RankedValue16<uint16_t, AddRankedExperience>);
    table.Set(66, RankedToWork);
    table.Set(67, RankedValue16<int16_t, SetCatMask>);
    table.Set(68, RankedPair16<ClearMarker>);
    table.Set(69, RankedPair16<SetMarker>);
    table.Set(70, RankedValue16<uint16_t, SetPresence>);
    table.Set(71, RankedValue16<uint16_t, SetCarryable>);
    table.Set(72, RankedValue16<uint16_t, SetTalkable>);
    table.Set(73, RankedPair16<MoveToPlayer>);
    // The two further fields are read by nobody.
    table.Set(74, RankedPair16<EndEmotion>);
    // The value type named here has to be the operation's own parameter type, or the instance does
    // not compile.
    table.Set(75, RankedValue16<int16_t, ResetMenuBytes>);
    table.Set(78, RankedValue16<int16_t, Hold1>);
    table.Set(79, RankedValue16<int16_t, Hold2>);
}

void FillIndirectCatActions(CEventCommandTable& table)
{
    // Numbers 20 and 21 set the same two states as in the main cat table, but take the cat from a
    // parameter word.
    table.Set(20, SetVarCatState<false>);
    table.Set(21, SetVarCatState<true>);
}
