/*
 * Runs a character's scripted states: picks each state's motion, passes its action kind to the
 * begin, update and end dispatchers, and asks for another state on a fall, hit, knockout or
 * command. Init must attach the table, components and loader before the hooks have anything to
 * work on. The request methods only record a wanted state; the entry, update and leave hooks do
 * the work for the state they are given. On entry an emotion motion goes before a racer motion,
 * and a racer motion before the state's own. The current record's attributes decide which
 * reactions, falls and locks apply.
 */
#include "chr/actor/ActionScriptPlayer.h"

#include "chr/combat/StatusGauge.h"
#include "chr/combat/TimerParts.h"

#include "chr/actor/ActionDispatch.h"
#include "chr/actor/ActionWorkArea.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterEventServices.h"
#include "chr/parts/CharacterLink.h"
#include "chr/parts/EmotionPart.h"
#include "chr/parts/EventSlotsPart.h"
#include "chr/parts/HeldItemPart.h"
#include "sound/SePlayer.h"
#include "village/VillageRules.h"
#include "graphics/MotionController.h"
#include "multiplayer/NetHandle.h"
#include "world/HitBody.h"

#include <initializer_list>

namespace {

// Action kinds whose motion plays once unless the attributes say otherwise.
bool PlaysOnceByKind(int32_t kind)
{
    // Only a default: IsStateMotionLooped asks here after the loop mode of the attributes has left
    // the choice open.
    switch (kind) {
    case 3:
    case 5:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 102:
    case 106:
    case 107:
    case 113:
    case 115:
    case 116:
    case 117:
        return true;
    default:
        return false;
    }
}

// The move speed factors by the first parameter byte.
float MoveSpeedFactor(uint8_t index)
{
    // The table has ten entries and the bound below is written out as 10, so the two must change
    // together. Index 1 gives 1.8; index 10 or more gives 0, which brings the motion speed to 0.
    static constexpr float kFactors[] = {1.0f, 1.8f, 1.6f, 0.8f, 2.0f, 0.9f, 1.0f, 1.0f, 1.0f, 2.0f};
    return index < 10 ? kFactors[index] : 0.0f;
}

// Indices 0 to 6 leave the speed as it is; from 7 on the factor is 0.
float MoveSpeedFactorB(uint8_t index) { return index < 7 ? 1.0f : 0.0f; }

// Neither combatant, racer, local player nor network copy: a villager.
constexpr uint16_t kNotPlain = kStatusCombatant | kStatusAnyRacer | kStatusLocalPlayer | kStatusNetworkCopy;
// The command word's bit that picks the second start motion of a racer.
constexpr uint32_t kStartCommandBit = 0x20;

}  // namespace

// Does nothing when the table, components or loader is absent, leaving the player as it was. The
// holder may be null; CommandWord then reads 0.
void CActionScriptPlayer::Init(const CStateTableView& table, CActorComponents* components, CCharacterLoaderBase* loader,
                               CKindDataHolder* holder, int32_t startVariant)
{
    if (!table.IsPresent() || components == nullptr || loader == nullptr)
        return;
    // Variants 1 to 4 map onto consecutive named states, so variant 3 gives kNamedStartVariant1 +
    // 2. Any other value, such as 0 or 5, falls back to kNamedStart.
    const int32_t named = startVariant >= 1 && startVariant <= 4 ? kNamedStartVariant1 + startVariant - 1 : kNamedStart;
    Attach(table);
    SetCurrentState(0);
    SetRequestedState(table.GetNamedState(named));
    SetTimeInState(0.0f);
    m_components = components;
    m_loader = loader;
    m_holder = holder;
    // Comes after Attach and SetCurrentState, since the record depends on both the table and the
    // current index.
    RefreshCurrentRecord();
}

CCharacterStatus* CActionScriptPlayer::Status() const { return m_loader != nullptr ? m_loader->GetStatus() : nullptr; }

// Without a holder or its data the word is 0, which matches none of the command codes in
// CheckCommandReactions.
uint32_t CActionScriptPlayer::CommandWord() const
{
    return m_holder != nullptr && m_holder->Get() != nullptr ? m_holder->Get()->command : 0;
}

// The 0 given without a current record is also a kind that StartEmotionMotion accepts, so callers
// can't tell the two cases apart by this value.
int32_t CActionScriptPlayer::GetCurrentActionId() const
{
    CStateRecordRef state;
    return GetCurrentRecord(&state) ? state.GetActionKind() : 0;
}

int32_t CActionScriptPlayer::GetActionNumber() const
{
    CStateRecordRef state;
    return GetCurrentRecord(&state) ? state.GetAttributes().GetActionNumber() : 0;
}

// Two sources can lock: the emotion row chosen when the motion started, and the current state's
// attributes. The emotion lock holds until StartStateMotion clears it.
bool CActionScriptPlayer::IsActionLocked() const
{
    if (m_emotionLock != 0)
        return true;
    CStateRecordRef state;
    return GetCurrentRecord(&state) && state.GetAttributes().GetLock() != 0;
}

// Attribute value 1 turns gravity off and 2 turns it on, whatever the kind. With any other value
// only kind 106 goes without gravity. A missing record keeps gravity on.
bool CActionScriptPlayer::IsGravityEnabled() const
{
    CStateRecordRef state;
    if (!GetCurrentRecord(&state))
        return true;
    const CStateAttributes attributes = state.GetAttributes();
    const int8_t gravity = attributes.IsPresent() ? attributes.GetGravity() : 0;
    if (gravity == 1)
        return false;
    if (gravity == 2)
        return true;
    return state.GetActionKind() != 106;
}

bool CActionScriptPlayer::IsFallSuppressed() const
{
    CStateRecordRef state;
    return GetCurrentRecord(&state) && state.GetAttributes().GetFallSuppress() != 0;
}

bool CActionScriptPlayer::AllowsHitReaction() const
{
    CStateRecordRef state;
    return GetCurrentRecord(&state) && state.GetAttributes().GetHitReaction() != 0;
}

// Answers whether a request was recorded, not whether the state was entered. A name the table
// doesn't fill (negative index) is refused, and so is the current state unless evenWhenCurrent is
// set.
bool CActionScriptPlayer::RequestNamed(int32_t n, bool evenWhenCurrent)
{
    const int16_t index = GetTable().GetNamedState(n);
    if (index < 0 || (!evenWhenCurrent && index == GetCurrentState()))
        return false;
    SetRequestedState(index);
    return true;
}

// Bypasses the current-state check of RequestNamed, because here the current state is the one
// wanted.
bool CActionScriptPlayer::RestartState()
{
    SetRequestedState(GetCurrentState());
    return true;
}

// Asks even while the emotion state is current, because the emotion's motion is picked when a
// state's motion is started.
bool CActionScriptPlayer::RequestEmotionState() { return RequestNamed(kNamedEmotion, true); }

// Hits 1 to 4 rely on consecutive name constants: n = 3 gives kNamedHit1 + 2. The current state
// must allow hit reactions, and a hit state that is already current isn't requested again.
bool CActionScriptPlayer::RequestHitState(int32_t n)
{
    if (n < 1 || n > 4 || !AllowsHitReaction())
        return false;
    return RequestNamed(kNamedHit1 + n - 1);
}

// The mode is stored before the multiplayer checks, so false can mean either no change or a change
// outside multiplayer. True needs a changed mode, active multiplayer and a network copy.
bool CActionScriptPlayer::SetActionMode(uint8_t mode)
{
    if (mode == m_actionMode)
        return false;
    m_actionMode = mode;
    if (!IsMultiplayerActive())
        return false;
    const CCharacterStatus* status = Status();
    // No session runs on this host, so there is no event sync to send through.
    return status != nullptr && status->HasFlags(kStatusNetworkCopy);
}

bool CActionScriptPlayer::TestCondition(const CStateConditionRef& condition, float timeInState)
{
    const CActionBlock flags = condition.GetFlags();
    const CCharacterStatus* status = Status();
    if (!flags.IsPresent() || m_components == nullptr || status == nullptr)
        return false;
    // A network copy's states change only through requests.
    if (status->HasFlags(kStatusNetworkCopy) && !status->HasFlags(kStatusCombatant))
        return false;
    const int32_t r = DispatchActionCondition(condition.GetKind(), condition.GetArguments(), m_loader, m_components,
                                              m_holder, timeInState);
    // A nonzero first flag byte inverts the test: with r = 0 the condition holds if the byte is 1
    // and fails if it is 0.
    return flags.data[0] != 0 ? r == 0 : r != 0;
}

// Gives 1 only for a combatant's condition of kind 1, and 0 for everything else, a missing status
// included.
uint8_t CActionScriptPlayer::ConditionValue(const CStateConditionRef& condition)
{
    const CCharacterStatus* status = Status();
    return status != nullptr && status->HasFlags(kStatusCombatant) && condition.GetKind() == 1 ? 1 : 0;
}

void CActionScriptPlayer::OnEnterState(const CStateRecordRef& state)
{
    if (m_loader == nullptr || m_components == nullptr)
        return;
    // The work area is shared by the action kinds, so it is cleared before the begin step;
    // clearing it later would wipe what that step stores.
    if (CActionWorkArea* work = m_loader->GetWorkArea())
        work->Clear();
    StartStateMotion(state);
    DispatchActionBegin(state.GetActionKind(), state.GetParameters(), m_loader, m_components, m_holder);
    const CCharacterStatus* status = Status();
    if (status != nullptr && !status->HasFlags(kStatusNetworkCopy)) {
        // The put-downs: the held or carried thing leaves its item object.
        const int32_t number = GetActionNumber();
        // GetActionNumber reads the current record, so that record must already be the entered
        // state's. OnLeaveState completes both releases under the same numbers, 13 and 16.
        if (number == 13 && m_components->GetHeldItem() != nullptr)
            m_components->GetHeldItem()->DetachItemObject();
        else if (number == 16 && m_components->GetLink() != nullptr)
            m_components->GetLink()->DetachItemObject();
    }
    // Cleared last, because StartStateMotion reads it to drop the blend on the first entry, when
    // there is no earlier motion to blend from.
    m_firstEntry = 0;
}

bool CActionScriptPlayer::OnUpdateState(const CStateRecordRef& state, float dt)
{
    // True is answered after a knockout or fall request and for the pass-through kind; otherwise
    // the answer is false.
    CCharacterStatus* status = Status();
    if (m_loader == nullptr || m_components == nullptr || status == nullptr)
        return false;
    // A combatant party cat whose quest gauge ran out is knocked out, and
    // its timed status gauges stop with it.
    if (status->HasFlags(kStatusCombatant | kStatusFriendly) && status->stamina >= 1 &&
        !status->HasFlags(kStatusDisabled) && GetCharacterEventServices().IsQuestGaugeEmpty() &&
        RequestKnockoutState()) {
        status->stamina = 0;
        if (CStatusGaugeSet* gauges = m_components->GetGaugeSet())
            gauges->StopAll();
        return true;
    }
    CMotionController* motion = m_components->GetMotionController();
    // Order matters: Update advances the motion first, so the action's update can use this frame's
    // root movement, and Apply comes after the action has had its turn.
    if (motion != nullptr)
        motion->Update(dt);
    // Only a network copy that is neither combatant nor racer skips the action's update; its
    // motion still advances.
    if (status->HasAnyFlag(kStatusCombatant | kStatusAnyRacer) || !status->HasFlags(kStatusNetworkCopy))
        DispatchActionUpdate(state.GetActionKind(), state.GetParameters(), m_loader, m_components, m_holder, dt);
    if (motion != nullptr)
        motion->Apply();
    // Leaves before the fall checks, so this kind never asks for a fall here.
    if (state.GetActionKind() == kPassThroughKind)
        return true;
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status);
    // Bit 2 of viewFlags blocks the fall requests below. A status that isn't a
    // CCharacterStatusCommon has no such bit and counts as grounded.
    const bool grounded = common == nullptr || (common->viewFlags & 2) == 0;
    if (status->HasFlags(kStatusCombatant | kStatusLocalPlayer) && status->stamina >= 1 &&
        !status->HasFlags(kStatusDisabled) && !IsFallSuppressed() && grounded) {
        // Action number 6 goes to its own fall state without looking at the body's speed. The
        // others need a hit body with a nonzero vertical speed, upward or downward alike.
        if (GetActionNumber() == 6) {
            RequestFallStateB();
            return true;
        }
        const CHitBody* body = m_components->GetHitBody();
        if (body == nullptr || body->verticalSpeed == 0.0f)
            return false;
        RequestFallState();
        return true;
    }
    return false;
}

// The number is taken from the state passed in rather than from the current record, so it belongs
// to the state being left.
void CActionScriptPlayer::OnLeaveState(const CStateRecordRef& state)
{
    DispatchActionEnd(state.GetActionKind(), state.GetParameters(), m_loader, m_components, m_holder);
    if (m_components == nullptr)
        return;
    const CStateAttributes attributes = state.GetAttributes();
    const int32_t number = attributes.IsPresent() ? attributes.GetActionNumber() : 0;
    // Leaving action 6 or 10 refills its own timer to the full duration, so the countdown starts
    // at the end of the action, not at its beginning.
    if (CCountdownPart* countdown = m_components->GetCountdown()) {
        if (number == 6)
            countdown->firstTimer = countdown->firstDuration;
        else if (number == 10)
            countdown->secondTimer = countdown->secondDuration;
    }
    if (number == 13 && m_components->GetHeldItem() != nullptr)
        m_components->GetHeldItem()->FinishRelease();
    else if (number == 16 && m_components->GetLink() != nullptr)
        m_components->GetLink()->FinishRelease();
}

// Loop mode 1 plays once and 2 loops; any other mode leaves it to the kind. Kind 102 thus plays
// once with mode 0 but loops with mode 2. An absent state counts as looped.
bool CActionScriptPlayer::IsStateMotionLooped(const CStateRecordRef& state) const
{
    if (!state.IsPresent())
        return true;
    const CStateAttributes attributes = state.GetAttributes();
    const int8_t mode = attributes.IsPresent() ? attributes.GetLoopMode() : 0;
    if (mode == 1)
        return false;
    if (mode == 2)
        return true;
    return !PlaysOnceByKind(state.GetActionKind());
}

float CActionScriptPlayer::StateSpeedFactor(const CStateRecordRef& state) const
{
    const float s = state.GetAttributes().GetSpeed();
    const CCharacterStatus* status = Status();
    const CActionBlock params = state.GetParameters();
    const int32_t kind = state.GetActionKind();
    // The first parameter byte scales the attribute speed: kind 101 with speed 1.5 and byte 1
    // gives 1.5 * 1.8 = 2.7. Without parameters the speed stays 1.5.
    if ((kind == 101 || kind == 107) && status != nullptr && status->HasFlags(kStatusCombatant | kStatusLocalPlayer) &&
        params.IsPresent())
        return s * (kind == 101 ? MoveSpeedFactor(params.data[0]) : MoveSpeedFactorB(params.data[0]));
    // The racers' running kinds move at the stride their record keeps; a
    // network copy runs at the plain rate.
    if (kind >= 201 && kind <= 203 && status != nullptr && status->IsRacer()) {
        if (status->HasFlags(kStatusNetworkCopy))
            return 1.0f;
        const auto* racer = dynamic_cast<const CRacerResource*>(status);
        // The stride rate replaces the attribute speed instead of multiplying it.
        return racer != nullptr ? racer->strideRate : s;
    }
    return s;
}

// True means the emotion has settled the motion and StartStateMotion must stop there. Only kinds 0
// and 2 take part: kind 2 tries the transient row first, and both can use the mood row.
bool CActionScriptPlayer::StartEmotionMotion(const CStateRecordRef& state)
{
    CEmotionPart* emotion = m_components->GetEmotion();
    const int32_t kind = state.GetActionKind();
    if (emotion == nullptr || (kind != 0 && kind != 2))
        return false;
    CCharacterStatus* status = Status();
    // Stays null for anyone but a plain villager, so the view test is written for villagers only.
    auto* villager =
        status != nullptr && !status->HasAnyFlag(kNotPlain) ? dynamic_cast<CVillagerStatus*>(status) : nullptr;
    const CEmotionRow& transient = emotion->GetTransientRow();
    if (kind == 2 && transient && transient.GetMotionId() >= 0) {
        const float blend = m_firstEntry != 0 ? 0.0f : float(transient.GetBlendFrames());
        // If this play fails, nothing has been marked or locked yet and the mood row below gets
        // its turn.
        if (m_components->PlayMotion(transient.GetMotionId(), transient.GetLooping() != 0, blend, 0.0f, 1.0f)) {
            emotion->MarkStarted();
            if (transient.GetBindEvents() != 0)
                m_components->BindMotionEvents(transient.GetMotionId());
            else
                m_components->UnbindMotionEvents();
            m_emotionLock = transient.GetActionLock();
            if (villager != nullptr)
                villager->viewTest = transient.GetViewBoxTest();
            m_components->SetHitBodyHoldFlag(transient.HoldsBody() ? 1 : 0);
            return true;
        }
    }
    const CEmotionRow& mood = emotion->GetMoodRow();
    if (!mood || mood.GetMotionId() < 0)
        return false;
    m_emotionLock = mood.GetActionLock();
    // A mood motion that already loops at normal speed is left running, so re-entering the state
    // doesn't jump back to its first frame.
    if (m_components->IsPlayingMotion(mood.GetMotionId(), true, 1.0f))
        return true;
    const float blend = m_firstEntry != 0 ? 0.0f : float(mood.GetBlendFrames());
    if (!m_components->PlayMotion(mood.GetMotionId(), true, blend, 0.0f, 1.0f))
        return true;
    if (mood.GetBindEvents() != 0)
        m_components->BindMotionEvents(mood.GetMotionId());
    else
        m_components->UnbindMotionEvents();
    m_components->SetHitBodyHoldFlag(mood.HoldsBody() ? 1 : 0);
    if (villager != nullptr)
        villager->viewTest = mood.GetViewBoxTest();
    return true;
}

// Answers -1 for a character that isn't a racer and for kinds without a motion of their own;
// StartStateMotion then goes on to the state's motion id.
int32_t CActionScriptPlayer::RacerMotionId(int32_t kind) const
{
    const CCharacterStatus* status = Status();
    const auto* racer = status != nullptr && status->IsRacer() ? dynamic_cast<const CRacerResource*>(status) : nullptr;
    if (racer == nullptr)
        return -1;
    switch (kind) {
    case 205:
        return racer->GetRowMotionId();
    case 206:
        return racer->GetFoodMotionId();
    case 209:
        return racer->GetBumpMotionId();
    case 212:
        return racer->GetRunMotionId();
    case 215:
        // The argument is true while the command bit is clear, so a set bit selects the other
        // start motion.
        return racer->GetStartMotionId((CommandWord() & kStartCommandBit) == 0);
    case 221:
        return racer->GetCostumeMotionIdA();
    case 222:
        return racer->GetCostumeMotionIdB();
    default:
        return -1;
    }
}

void CActionScriptPlayer::StartStateMotion(const CStateRecordRef& state)
{
    // Both are reset before any motion is chosen, so an earlier emotion's lock and body hold don't
    // carry over into a state that sets neither.
    m_emotionLock = 0;
    m_components->SetHitBodyHoldFlag(0);
    if (StartEmotionMotion(state))
        return;
    const CStateAttributes attributes = state.GetAttributes();
    const int32_t racerMotionId = RacerMotionId(state.GetActionKind());
    if (racerMotionId != -1) {
        // A racer motion takes its blend, start frame and speed from the attributes, so without
        // them nothing is started and the running motion stays.
        if (!attributes.IsPresent())
            return;
        const bool played =
            m_components->PlayMotion(racerMotionId, IsStateMotionLooped(state), float(attributes.GetBlendFrames()),
                                     float(attributes.GetStartFrame()), StateSpeedFactor(state));
        if (played)
            m_components->BindMotionEvents(racerMotionId);
        else
            m_components->UnbindMotionEvents();
        return;
    }
    const int32_t motionId = state.GetMotionId();
    const bool loop = IsStateMotionLooped(state);
    bool started;
    if (attributes.IsPresent()) {
        const float speed = StateSpeedFactor(state);
        const float blend = m_firstEntry != 0 ? 0.0f : float(attributes.GetBlendFrames());
        // The same motion with the same loop setting and speed runs on without a restart, and its
        // event binding stays as it is.
        if (m_components->IsPlayingMotion(motionId, loop, speed))
            return;
        started = m_components->PlayMotion(motionId, loop, blend, float(attributes.GetStartFrame()), speed);
    } else {
        // Without attributes the motion starts at once from frame 0, with no blend and at normal
        // speed.
        started = m_components->PlayMotion(motionId, loop, 0.0f, 0.0f, 1.0f);
    }
    // The state motion's animation events go to the event listener.
    if (started)
        m_components->BindMotionEvents(motionId);
    else
        m_components->UnbindMotionEvents();
    CCharacterStatus* status = Status();
    if (status != nullptr && !status->HasAnyFlag(kNotPlain))
        if (auto* villager = dynamic_cast<CVillagerStatus*>(status))
            villager->viewTest = 0;
}

void CActionScriptPlayer::CheckCommandReactions()
{
    const CCharacterStatus* status = Status();
    CStateRecordRef state;
    if (status == nullptr || !status->HasFlags(kStatusCombatant) || status->stamina < 1 || !GetCurrentRecord(&state))
        return;
    const CStateAttributes attributes = state.GetAttributes();
    const CStateTableView& table = GetTable();
    const int32_t requested = GetRequestedState();
    bool busy = false;
    // A hit state already requested counts as busy, so the command reactions below don't replace
    // it.
    for (int32_t n : {kNamedHit2, kNamedHit1, kNamedHit3, kNamedHit4})
        if (requested >= 0 && requested == table.GetNamedState(n))
            busy = true;
    const CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    const int16_t ailment = table.GetNamedState(kNamedAilment);
    // This test ignores busy, so an ailment replaces even a requested hit; it then sets busy
    // itself to hold off the command reactions.
    if (attributes.GetAilmentReaction() != 0 && gauges != nullptr && gauges->interrupt != 0 && ailment >= 0 &&
        ailment != GetCurrentState()) {
        SetRequestedState(ailment);
        busy = true;
    }
    // The low four bits are dropped before comparing: command words 7200 to 7215 all give 450. As
    // c has one value, at most one of the command reactions below can match.
    const uint32_t c = CommandWord() >> 4;
    if (status->HasFlags(kStatusDisabled))
        return;
    const int16_t stateA = table.GetNamedState(kNamedCommandA);
    if (attributes.GetCommandReactionA() != 0 && !busy && c == 450 && stateA >= 0 && stateA != GetCurrentState())
        SetRequestedState(stateA);
    if (!status->HasFlags(kStatusNetworkCopy) && (c == 461 || c == 462 || c == 464 || c == 465)) {
        struct Cue
        {
            uint32_t code;
            int32_t effect;
            int32_t sound;
        };
        static constexpr Cue kCues[] = {{465, 27, 206}, {464, 21, 72}, {462, 28, 46}, {461, 26, 205}};
        constexpr int32_t kCueSlot = 1, kCueNode = 50;
        // The effect and sound play whether or not the character is busy or its state reacts; only
        // the state request after the loop depends on that.
        for (const Cue& cue : kCues) {
            if (cue.code != c)
                continue;
            if (CEventSlotsPart* slots = m_components->GetEventSlots())
                slots->StartKeepEffect(kCueSlot, cue.effect, kCueNode, false, false);
            PlaySe3d(cue.sound, 127, Vector4{status->position[0], status->position[1], status->position[2], 1.0f},
                     GetSceneSeRange());
        }
        // Asked for even when already current, unlike reaction A, so a repeated command can
        // request the state again.
        if (attributes.GetCommandReactionB() != 0 && !busy)
            RequestNamed(kNamedCommandB, true);
    }
    if (attributes.GetCommandReactionC() != 0 && !busy && (c == 480 || c == 470 || c == 400))
        RequestNamed(kNamedCommandC, true);
    if (attributes.GetCommandReactionD() != 0 && !busy && c == 402)
        RequestNamed(kNamedCommandD, true);
}
