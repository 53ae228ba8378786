/*
 * Defines the begin, update and end handlers of the action kinds and builds the table that the
 * dispatcher indexes. Movement is written straight into the position and heading of the
 * character's status, from the motion's root or from a stored speed. Numbers worked out at begin
 * reach update through float words of the work area, whose meaning differs by kind, so begin must
 * run before update. End handlers undo what begin switched, such as the root flag or the gravity
 * scale.
 */
#include "chr/actor/ActionKinds.h"

#include "chr/actor/ActionDispatch.h"
#include "chr/actor/ActionWorkArea.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterEventServices.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/CharacterLink.h"
#include "chr/parts/EmotionPart.h"
#include "chr/items/ItemUsePool.h"
#include "chr/parts/HeldItemPart.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "graphics/MotionController.h"
#include "graphics/MotionTrack.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "world/GameCameraControl.h"
#include "world/HitBody.h"
#include "world/Stage.h"

#include <array>
#include <utility>
#include <cmath>
#include <cstring>
#include <numbers>

namespace actionkinds {

// Brings an angle into the range -pi to pi, both ends included: 4.0 becomes 4.0 - 2 pi = -2.2832.
float WrapAngle(float a)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    // Tested first because NaN fails both comparisons below and would be returned, and the
    // remainder of an infinity is NaN.
    if (!std::isfinite(a))
        return 0.0f;
    if (a > kPi || a < -kPi)
        a = std::remainder(a, 2.0f * kPi);
    return a;
}

bool ReadF32(const CActionBlock& block, uint32_t offset, float* out)
{
    // Subtracting from the size, instead of adding 4 to the offset, cannot wrap. With size 10 and
    // offset 8 two bytes are left, so the read is refused and out stays untouched.
    if (!block.IsPresent() || block.size < offset || block.size - offset < 4)
        return false;
    std::memcpy(out, block.data + offset, 4);
    return true;
}

bool ReadS32(const CActionBlock& block, uint32_t offset, int32_t* out)
{
    if (!block.IsPresent() || block.size < offset || block.size - offset < 4)
        return false;
    // Put together byte by byte, so neither alignment nor the machine's byte order matters: bytes
    // 44, 1, 0, 0 give 44 + 256 = 300.
    const uint8_t* p = block.data + offset;
    *out = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    return true;
}

// Turns the motion's root step from the character's own axes into the world by the heading. At
// heading 0 the step's z goes to world z, at a quarter turn to world x. The factor scales the
// vertical part too, so 0 keeps the character in place.
void ApplyRootTranslation(CCharacterLoaderBase* loader, CActorComponents* components, float factor)
{
    CCharacterStatus* status = loader != nullptr ? loader->GetStatus() : nullptr;
    Vector4 t;
    if (status == nullptr || components == nullptr || !components->GetRootMotion(&t, nullptr, nullptr))
        return;
    const float h = status->rotation[1];
    const float c = std::cos(h);
    const float s = std::sin(h);
    status->position[0] += (t.x * c + t.z * s) * factor;
    status->position[1] += t.y * factor;
    status->position[2] += (t.z * c - t.x * s) * factor;
}

// Turns heading by one step and returns the angle to target from before that step. params holds a
// snap limit, a fast limit, a plain factor and a step, the other three in degrees. With 2, 30,
// 0.25 and 10, a heading 90 degrees off turns by 10, one 20 off turns by 5, and one 1 off lands on
// the target. The step is per call, not per second.
float TurnTowardHeading(float* heading, float target, const float params[4])
{
    constexpr float kPi = std::numbers::pi_v<float>;
    constexpr float kDegree = kPi / 180.0f;
    float d = target - *heading;
    // Takes the shorter way by shifting heading a full turn: from -3.0 to 3.0 the difference 6.0
    // becomes -0.2832 and heading becomes 3.2832. The result can lie beyond pi, so Kind1Update
    // wraps it. One shift is enough when both angles start within half a turn of zero.
    if (d > kPi) {
        *heading += 2.0f * kPi;
        while (d > kPi)
            d -= 2.0f * kPi;
    } else if (d < -kPi) {
        *heading -= 2.0f * kPi;
        while (d < -kPi)
            d += 2.0f * kPi;
    }
    const float snap = params[0] * kDegree;
    const float fast = params[1] * kDegree;
    const float factor = params[2];
    const float step = params[3] * kDegree;
    const float size = std::fabs(d);
    if (size > fast)
        *heading += d > 0.0f ? step : -step;
    else if (size < snap)
        *heading = target;
    else
        *heading += (target - *heading) * factor;
    return size;
}

}  // namespace actionkinds

using namespace actionkinds;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

CCharacterStatus* StatusOf(CCharacterLoaderBase* loader) { return loader != nullptr ? loader->GetStatus() : nullptr; }

CActionWorkArea* WorkOf(CCharacterLoaderBase* loader) { return loader != nullptr ? loader->GetWorkArea() : nullptr; }

float GetWork(CCharacterLoaderBase* loader, int32_t word)
{
    const CActionWorkArea* work = WorkOf(loader);
    return work != nullptr ? work->GetFloat(word) : 0.0f;
}

void SetWork(CCharacterLoaderBase* loader, int32_t word, float value)
{
    if (CActionWorkArea* work = WorkOf(loader))
        work->SetFloat(word, value);
}

CMotionController* MotionOf(CActorComponents* components)
{
    return components != nullptr ? components->GetMotionController() : nullptr;
}

CCharacterController* ControllerOf(CKindDataHolder* holder) { return holder != nullptr ? holder->Get() : nullptr; }

// The direction the controller asks to move in; false for a controller
// without one.
bool ControllerHeading(CKindDataHolder* holder, float* out)
{
    CCharacterController* controller = ControllerOf(holder);
    // Casting a null controller gives null, so a missing controller falls through to false with
    // out untouched.
    if (const auto* player = dynamic_cast<const CVillagePlayerController*>(controller)) {
        *out = player->heading;
        return true;
    }
    if (const auto* villager = dynamic_cast<const CVillagerController*>(controller)) {
        *out = villager->heading;
        return true;
    }
    return false;
}

// The frame count of the motion the state started, in seconds; 0 without
// a motion.
float MotionSeconds(CActorComponents* components)
{
    const CMotionController* motion = MotionOf(components);
    return motion != nullptr ? float(motion->GetFrameCount()) / CMotionController::kFramesPerSecond : 0.0f;
}

// The flag runs opposite to the names: RootOn passes false and RootOff passes true. A begin that
// calls RootOn needs an end that calls RootOff, or the flag outlasts the state.
void RootOn(CActorComponents* components)
{
    if (CMotionController* motion = MotionOf(components))
        motion->SetRootMotionApplied(false);
}

void RootOff(CActorComponents* components)
{
    if (CMotionController* motion = MotionOf(components))
        motion->SetRootMotionApplied(true);
}

void TurnAround(CCharacterStatus* status) { status->rotation[1] = WrapAngle(status->rotation[1] + kPi); }

// Heading 0 points along +z and a quarter turn along +x. A negative speed moves backward without
// turning. Speed is per second and so takes dt, while root steps are added without it. A speed
// that is not finite is refused because it would spoil the position for later steps as well.
void MoveAlongHeading(CCharacterStatus* status, CActorComponents* components, float speed, float dt)
{
    if (MotionOf(components) == nullptr || speed == 0.0f || !std::isfinite(speed))
        return;
    const float h = WrapAngle(status->rotation[1]);
    status->position[0] += std::sin(h) * speed * dt;
    status->position[2] += std::cos(h) * speed * dt;
}

// Activation proper (hit body, shadow, effects) is the placement's; here
// the character stops being active.
void Deactivate(CActorComponents* components)
{
    const CActor* owner = components != nullptr ? components->GetOwner() : nullptr;
    if (owner != nullptr && owner->GetRef() != nullptr)
        owner->GetRef()->SetActive(false);
}

constexpr int32_t kKind118UiFlag = 20;
// The view flag of a party character inside the narrow view.
constexpr int32_t kViewInNarrowView = 0x4;

CPartyBag* PartyBag()
{
    CGameData* data = GetGameData();
    return data != nullptr ? &data->GetPartyRecord().GetBag() : nullptr;
}

// The quest field's stage camera; null outside the quest field.
const CGameCameraControl* StageCamera()
{
    const CStage* stage = CStage::Get();
    return stage != nullptr ? &stage->GetCameraControl() : nullptr;
}

// Outside the visible range the position's x goes onto its nearer edge.
void ClampIntoView(const CGameCameraControl& control, CCharacterStatus* status)
{
    Vector4 p{status->position[0], status->position[1], status->position[2], 1.0f};
    control.ClampToView(&p);
    status->position[0] = p.x;
}

// The quest players walk no further than the view's edges.
void ClampToViewEdge(CCharacterStatus* status)
{
    const CGameCameraControl* control = StageCamera();
    if (control != nullptr && status->HasFlags(kStatusFriendly | kStatusCombatant))
        ClampIntoView(*control, status);
}

// This machine's player, once outside the narrow view, comes back into the
// visible range.
void ClampToView(CCharacterStatus* status)
{
    // A status of another type has no view flags; it reads as 0 and so counts as outside the
    // narrow view.
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status);
    const int32_t view = common != nullptr ? common->viewFlags : 0;
    const CGameCameraControl* control = StageCamera();
    if (control != nullptr && (view & kViewInNarrowView) == 0 && status->HasFlags(kStatusLocalPlayer))
        ClampIntoView(*control, status);
}

// Handlers that only switch the root.
void BeginRootOn(const CActionBlock&, CCharacterLoaderBase*, CActorComponents* components, CKindDataHolder*)
{
    RootOn(components);
}

void EndRootOff(const CActionBlock&, CCharacterLoaderBase*, CActorComponents* components, CKindDataHolder*)
{
    RootOff(components);
}

// Kind 118: the quest's end for the party. Unless in shared play, where the
// host owns the gauge, the HUD's request 20 closes and the gauge drains.
void Kind118Begin(const CActionBlock&, CCharacterLoaderBase*, CActorComponents* components, CKindDataHolder*)
{
    // Comes before the multiplayer return because this kind's end handler calls RootOff in either
    // case.
    RootOn(components);
    if (IsMultiplayerActive())
        return;
    UiFlagSet(kKind118UiFlag, 0);
    GetCharacterEventServices().ResetQuestGauge();
}

// Through the dispatcher this acts the same as a null pointer. Kinds 10, 104 and 114 use it at
// both ends and so leave the root flag alone.
void Nothing(const CActionBlock&, CCharacterLoaderBase*, CActorComponents*, CKindDataHolder*) {}
void UpdateNothing(const CActionBlock&, CCharacterLoaderBase*, CActorComponents*, CKindDataHolder*, float) {}

void UpdateRootTranslation(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components,
                           CKindDataHolder*, float)
{
    ApplyRootTranslation(loader, components);
}

// Kind 1: turn toward the controller's heading and walk with the motion's
// root, not advancing while facing more than a quarter turn away.
void Kind1Update(const CActionBlock& params, CCharacterLoaderBase* loader, CActorComponents* components,
                 CKindDataHolder* holder, float)
{
    CCharacterStatus* status = StatusOf(loader);
    float target = 0.0f;
    // Without a heading to follow the character neither turns nor walks, since the root step at
    // the end is skipped too.
    if (status == nullptr || !ControllerHeading(holder, &target))
        return;
    // The stick's angle plus the camera yaw can lie beyond half a turn.
    target = WrapAngle(target);
    float p[4];
    bool complete = true;
    // Reading stops at the first number that is missing or not finite; a NaN let through would end
    // up in the heading. p may then be partly unset and is not used.
    for (uint32_t i = 0; i < 4; ++i)
        complete = complete && ReadF32(params, i * 4, &p[i]) && std::isfinite(p[i]);
    float size;
    if (complete) {
        float heading = status->rotation[1];
        size = TurnTowardHeading(&heading, target, p);
        // Kept within half a turn for everyone who reads the heading.
        status->rotation[1] = WrapAngle(heading);
    } else {
        // Without its four numbers the kind does not turn.
        size = std::fabs(WrapAngle(target - status->rotation[1]));
    }
    // size is the angle from before this turn. A character 95 degrees off that turns by 10 now
    // faces 85 off, yet it stands for this update and walks in the next.
    ApplyRootTranslation(loader, components, size <= kPi / 2.0f ? 1.0f : 0.0f);
}

// Kind 2: root translation turned by the heading at begin, plus root yaw.
void Kind2Begin(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder*)
{
    RootOn(components);
    if (const CCharacterStatus* status = StatusOf(loader))
        SetWork(loader, 0, status->rotation[1]);
    if (CEmotionPart* emotion = components != nullptr ? components->GetEmotion() : nullptr)
        emotion->Reapply();
}

void Kind2End(const CActionBlock&, CCharacterLoaderBase*, CActorComponents* components, CKindDataHolder*)
{
    RootOff(components);
    if (CEmotionPart* emotion = components != nullptr ? components->GetEmotion() : nullptr)
        emotion->Reset();
}

void Kind2Update(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder*,
                 float)
{
    CCharacterStatus* status = StatusOf(loader);
    Vector4 t;
    Vector4 r;
    if (status == nullptr || components == nullptr || !components->GetRootMotion(&t, &r, nullptr))
        return;
    // Uses the heading that Kind2Begin stored, because the root yaw added below keeps changing the
    // current one; with that, the path would be bent by the yaw as well.
    const float h = GetWork(loader, 0);
    const float c = std::cos(h);
    const float s = std::sin(h);
    status->position[0] += t.x * c + t.z * s;
    status->position[1] += t.y;
    status->position[2] += t.z * c - t.x * s;
    status->rotation[1] = WrapAngle(status->rotation[1] + r.y);
}

// Angle from own position to another character's.
bool AngleToCharacter(const CCharacterStatus& own, const CActor* other, float* out)
{
    // Gives the angle in the same sense as the headings, 0 along +z, by passing the x difference
    // to atan2 first: a character 3 units away along +x gives pi / 2.
    const CCharacterLoaderBase* loader = other != nullptr ? other->GetLoader() : nullptr;
    const CCharacterStatus* target = loader != nullptr ? loader->GetStatus() : nullptr;
    if (target == nullptr)
        return false;
    *out = std::atan2(target->position[0] - own.position[0], target->position[2] - own.position[2]);
    return true;
}

// Kind 5: turn over the state's motion toward a target angle.
void Kind5Begin(const CActionBlock& params, CCharacterLoaderBase* loader, CActorComponents* components,
                CKindDataHolder* holder)
{
    RootOn(components);
    const CCharacterStatus* status = StatusOf(loader);
    CCharacterController* controller = ControllerOf(holder);
    if (status == nullptr || !params.IsPresent())
        return;
    float target = 0.0f;
    bool found = false;
    const CCharacterManager* manager = CCharacterManager::Get();
    // The first parameter byte picks where the target angle comes from. A value above 3 finds
    // none, and no turn speed is stored.
    switch (params.GetU8(0)) {
    case 0:
        // Cleared before the search, so the request is used up even when no local player is found.
        if (controller != nullptr)
            controller->ClearRequestA();
        for (uint32_t i = 0; manager != nullptr && i < manager->GetSlotCount() && !found; ++i) {
            const CActor* actor = manager->GetSlot(i);
            const CCharacterStatus* other =
                actor != nullptr && actor->GetLoader() != nullptr ? actor->GetLoader()->GetStatus() : nullptr;
            if (other != nullptr && other->HasFlags(kStatusLocalPlayer))
                found = AngleToCharacter(*status, actor, &target);
        }
        break;
    case 1:
        if (controller != nullptr)
            controller->ClearRequestB();
        target = status->spawnHeading;
        found = true;
        break;
    case 2:
        found = !status->HasFlags(kStatusLocalPlayer) && ControllerHeading(holder, &target);
        break;
    case 3:
        if (controller != nullptr) {
            // The handle must be read before the next line clears the target. The target is
            // cleared even when there is no manager to resolve it.
            const int32_t handle = controller->GetTarget();
            controller->ClearTarget();
            if (manager != nullptr)
                found = AngleToCharacter(*status, manager->Resolve(EntityHandle(handle)), &target);
        }
        break;
    default:
        break;
    }
    // A motion of no frames has no time to turn in.
    const float seconds = MotionSeconds(components);
    // Word 0 gets radians per second. Wrapping the difference picks the shorter way: from 3.0 to
    // -3.0 is -6.0, wrapped 0.2832, and over a motion of half a second that makes 0.5664.
    if (found && seconds > 0.0f)
        SetWork(loader, 0, WrapAngle(target - status->rotation[1]) / seconds);
}

void Kind5Update(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents*, CKindDataHolder*, float dt)
{
    // The turn has no stop of its own; it goes on for as long as the state is updated.
    if (CCharacterStatus* status = StatusOf(loader))
        status->rotation[1] = WrapAngle(status->rotation[1] + GetWork(loader, 0) * dt);
}

// Kinds 6 and 7: the motion plays n times, then stops at its last frame.
void PlayCountBegin(const CActionBlock& params, CCharacterLoaderBase* loader, CActorComponents* components)
{
    // Stores the length of the plays before the last one, so that looping is switched off while
    // the last one runs. A 2 second motion with n = 3 stores 4 seconds. With n = 1 the store is 0,
    // with n = 0 it is negative, and in both cases the first update with a positive dt stops the
    // looping.
    const float n = float(params.GetU8(0));
    SetWork(loader, 0, MotionSeconds(components) * (n - 1.0f));
}

void PlayCountdown(CCharacterLoaderBase* loader, CActorComponents* components, float dt)
{
    CMotionController* motion = MotionOf(components);
    if (motion == nullptr || !motion->IsLooping())
        return;
    const float left = GetWork(loader, 0) - dt;
    if (left < 0.0f) {
        motion->StopLooping();
        SetWork(loader, 0, 0.0f);
    } else {
        SetWork(loader, 0, left);
    }
}

void Kind6Begin(const CActionBlock& params, CCharacterLoaderBase* loader, CActorComponents* components,
                CKindDataHolder*)
{
    RootOn(components);
    PlayCountBegin(params, loader, components);
}

void Kind6Update(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder*,
                 float dt)
{
    ApplyRootTranslation(loader, components);
    PlayCountdown(loader, components, dt);
}

void Kind7Begin(const CActionBlock& params, CCharacterLoaderBase* loader, CActorComponents* components,
                CKindDataHolder*)
{
    // Unlike kind 6, this kind neither switches the root flag nor adds root steps, so its row
    // needs no RootOff at the end.
    PlayCountBegin(params, loader, components);
}

void Kind7Update(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder*,
                 float dt)
{
    PlayCountdown(loader, components, dt);
}

// Kind 8 moves to the linked character over the motion's length, then
// stands on it and grabs it.
void Kind8Begin(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder*)
{
    RootOn(components);
    const CCharacterLink* link = components != nullptr ? components->GetLink() : nullptr;
    const CCharacterStatus* status = StatusOf(loader);
    const CMotionController* motion = components != nullptr ? components->GetMotionController() : nullptr;
    if (link == nullptr || status == nullptr)
        return;
    Vector4 target;
    link->GetTargetPosition(&target);
    const float seconds = motion != nullptr ? motion->GetDuration() : 0.0f;
    // Written as a negated test so that a NaN length is turned away along with zero and negative
    // ones before the division below.
    if (!(seconds > 0.0f))
        return;
    // Words 0 to 2 get one speed per axis: 3 units over a motion of 1.5 seconds gives 2 per
    // second.
    const float d[3] = {target.x - status->position[0], target.y - status->position[1], target.z - status->position[2]};
    for (int32_t i = 0; i < 3; ++i)
        if (d[i] != 0.0f)
            SetWork(loader, i, d[i] / seconds);
}

void Kind8End(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder*)
{
    // Comes before the link test, so the flag is switched back even without a link.
    RootOff(components);
    CCharacterLink* link = components != nullptr ? components->GetLink() : nullptr;
    CCharacterStatus* status = StatusOf(loader);
    if (link == nullptr)
        return;
    Vector4 target;
    // Frame steps need not add up to exactly the motion's length, so the character is put on the
    // target itself here. Grab follows whether or not a position was found.
    if (status != nullptr && link->GetTargetPosition(&target)) {
        status->position[0] = target.x;
        status->position[1] = target.y;
        status->position[2] = target.z;
    }
    link->Grab();
}

void Kind8Update(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents*, CKindDataHolder*, float dt)
{
    if (CCharacterStatus* status = StatusOf(loader))
        for (int32_t i = 0; i < 3; ++i)
            status->position[i] += GetWork(loader, i) * dt;
}

// Kind 11: the lift target goes onto an item object over the head.
void Kind11Begin(const CActionBlock&, CCharacterLoaderBase*, CActorComponents* components, CKindDataHolder*)
{
    RootOn(components);
    if (CHeldItemPart* held = components != nullptr ? components->GetHeldItem() : nullptr)
        held->Grab();
}

// Kind 101: walk forward or backward with the motion's root; the sideways
// bits turn around.
void Kind101Update(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components,
                   CKindDataHolder* holder, float)
{
    CCharacterStatus* status = StatusOf(loader);
    const CCharacterController* controller = ControllerOf(holder);
    if (status == nullptr || controller == nullptr)
        return;
    const uint32_t w = controller->command;
    // Turning comes before the step, so the root translation below already goes the new way.
    if ((w & 0xC) != 0)
        TurnAround(status);
    Vector4 t;
    if ((w & 0x3) != 0 && components != nullptr && components->GetRootMotion(&t, nullptr, nullptr)) {
        // Backward mirrors the forward part of the step and keeps its sideways and vertical parts.
        // With both bits set, backward wins.
        if ((w & 0x2) != 0)
            t.z = -t.z;
        const float h = WrapAngle(status->rotation[1]);
        status->position[0] += t.x * std::cos(h) + t.z * std::sin(h);
        status->position[1] += t.y;
        status->position[2] += t.z * std::cos(h) - t.x * std::sin(h);
    }
    // Comes after the move so that this update's step is clamped too.
    ClampToViewEdge(status);
}

// Quest players' jumps 0 to 11, then the specials from 100.
float QuestJumpHeight(int32_t i)
{
    // Must keep the same order as the distances in QuestJumpDistance, since Kind105Begin reads
    // both with one index. A number without an entry gets a tiny height above zero, which still
    // takes the flight branch there.
    static constexpr float kHeights[12] = {2.8f, 2.7f, 2.9f, 2.0f, 2.0f, 1.25f, 3.0f, 0.5f, 1.0f, 3.0f, 1.0f, 3.0f};
    if (i >= 0 && i < 12)
        return kHeights[i];
    return i == 100 ? 3.0f : i == 101 ? 0.5f : 0.000001f;
}

float QuestJumpDistance(int32_t i)
{
    static constexpr float kDistances[12] = {0.8f, 0.8f, 0.7f, 1.5f, 1.5f, 3.0f, 10.0f, 2.0f, 2.5f, 10.0f, 3.0f, 5.0f};
    if (i >= 0 && i < 12)
        return kDistances[i];
    return i == 100 ? 4.5f : i == 101 ? 0.7f : 0.000001f;
}

// Used for jumps from 100 up. The same height is reached sooner: 3.0 takes about 0.78 seconds to
// the top at scale 1 and about 0.37 at 4.5.
constexpr float kQuestJumpGravityScale = 4.5f;

// Kind 105: a jump of the kind's height and distance, or a step without
// flight.
void Kind105Begin(const CActionBlock& params, CCharacterLoaderBase* loader, CActorComponents* components,
                  CKindDataHolder* holder)
{
    RootOn(components);
    CCharacterStatus* status = StatusOf(loader);
    if (status == nullptr || !params.IsPresent())
        return;
    const int32_t i = params.GetU8(0);
    const uint8_t m = params.GetU8(1);
    // Height 0 is the default and means no flight. It stays for a status that matches neither
    // branch below, and for quest numbers 12 to 99 other than 20 and 21.
    float h = 0.0f;
    float d = 0.0f;
    float g = 1.0f;
    // The pair must be tested before kStatusCombatant alone, or a status with both flags would
    // take its jump from the combat row.
    if (status->HasFlags(kStatusCombatant | kStatusFriendly)) {
        if (i <= 11) {
            h = QuestJumpHeight(i);
            d = QuestJumpDistance(i);
        } else if (i == 20 || i == 21) {
            h = 1.3f;
            d = i == 20 ? 0.4f : 1.0f;
            ClampToView(status);
        } else if (i >= 100) {
            h = QuestJumpHeight(i);
            d = QuestJumpDistance(i);
            g = kQuestJumpGravityScale;
        }
    } else if (status->HasFlags(kStatusCombatant)) {
        const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status);
        const CParamRowView row = common != nullptr ? common->GetCombatRow() : CParamRowView{};
        if (row && i <= 2) {
            // Height and distance lie side by side, 8 bytes for a jump: i = 2 reads at 64 and 68.
            h = row.F32(uint32_t(48 + i * 8));
            d = row.F32(uint32_t(52 + i * 8));
        } else if (row) {
            h = d = 0.00001f;
        }
    }
    // Table values from a file can be anything: no flight on a bad number.
    if (!std::isfinite(h))
        h = 0.0f;
    if (!std::isfinite(d))
        d = 0.0f;
    if (d == 0.0f)
        d = 0.000001f;
    // The command is sampled once, at begin, so letting go of a direction during the jump does not
    // change the stored speed.
    const uint32_t w = ControllerOf(holder) != nullptr ? ControllerOf(holder)->command : 0;
    // Mode 1 goes forward and 2 backward; 0 follows the command bits, forward first; 3 gives no
    // speed.
    auto speedFor = [&](float half) {
        if (m == 1)
            return half;
        if (m == 2)
            return -half;
        if (m == 0 && (w & 1) != 0)
            return half;
        if (m == 0 && (w & 2) != 0)
            return -half;
        return 0.0f;
    };
    // A mode above 3 stores no speed; the jump still rises.
    if (!(h > 0.0f)) {
        // Without flight there is no air time to divide by, so half the distance per second is
        // stored and the step covers d in two seconds.
        if (m <= 3)
            SetWork(loader, 0, speedFor(d / 2.0f));
        return;
    }
    // The time to the top, from h = g * 9.8 * t * t / 2. Quest jump 0 has h = 2.8 and d = 0.8, so
    // t is about 0.756. Rising and falling take 2t, so the speed along the ground is 0.8 / 0.756 /
    // 2, about 0.529.
    const float t = std::sqrt(h / (g * 9.8f * 0.5f));
    if (m <= 3)
        SetWork(loader, 0, speedFor(d / t * 0.5f));
    if (CHitBody* body = components != nullptr ? components->GetHitBody() : nullptr) {
        // The launch speed that gravity uses up in t: for h = 2.8 it is 5.6 / 0.756, about 7.41.
        // It holds for this gravity scale alone, so the two are set together.
        body->verticalSpeed = 2.0f * h / t;
        body->gravityScale = g;
    }
}

void Kind105Update(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components,
                   CKindDataHolder* holder, float dt)
{
    CCharacterStatus* status = StatusOf(loader);
    if (status != nullptr && ControllerOf(holder) != nullptr)
        MoveAlongHeading(status, components, GetWork(loader, 0), dt);
}

void Kind105End(const CActionBlock&, CCharacterLoaderBase*, CActorComponents* components, CKindDataHolder*)
{
    // A jump cut short while rising loses its upward speed, while a falling body keeps its speed.
    // The scale goes back to 1 so that the next state does not inherit 4.5.
    if (CHitBody* body = components != nullptr ? components->GetHitBody() : nullptr) {
        if (body->verticalSpeed > 0.0f)
            body->verticalSpeed = 0.0f;
        body->gravityScale = 1.0f;
    }
    RootOff(components);
}

// Kind 103: the party uses the bag's selected item.
void Kind103Begin(const CActionBlock&, CCharacterLoaderBase*, CActorComponents* components, CKindDataHolder*)
{
    RootOn(components);
    const CItemUsePool* pool = GetItemUsePool();
    if (CPartyItemUse* use = pool != nullptr ? pool->GetCompanion() : nullptr)
        use->UseSelected();
}

// Kind 106: stands, kept in the view.
void Kind106Update(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents*, CKindDataHolder*, float)
{
    if (CCharacterStatus* status = StatusOf(loader))
        ClampToView(status);
}

// Kind 109: the quest counter goes down (without a lower bound) and the
// character leaves the field.
void Kind109Begin(const CActionBlock&, CCharacterLoaderBase*, CActorComponents* components, CKindDataHolder*)
{
    RootOn(components);
    // Without a bag the counter step is skipped, but the character is still deactivated.
    if (CPartyBag* bag = PartyBag())
        bag->SetGauge(bag->GetGauge() - 1);
    Deactivate(components);
}

// Kind 110: back on the stage at its left edge, where the scroll window
// begins, in the party's formation.
void Kind110Begin(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder*)
{
    RootOn(components);
    const CGameCameraControl* control = StageCamera();
    if (control != nullptr && components != nullptr)
        components->EnterFromStageEdge(loader, control->GetScrollX());
}

// Kinds 115 to 117: this machine's player takes item 4800, 4801 or 4802
// from the party bag; a bag without one stays as it is.
template <int32_t Which>
void TakeConsumableBegin(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components,
                         CKindDataHolder*)
{
    // Which is the index handed to UseConsumable, not an item number: rows 115, 116 and 117 use 0,
    // 1 and 2.
    RootOn(components);
    const CCharacterStatus* status = StatusOf(loader);
    CPartyBag* bag = PartyBag();
    if (status != nullptr && bag != nullptr && status->HasFlags(kStatusLocalPlayer))
        bag->UseConsumable(Which);
}

// Kind 111: out of hit points and off the stage.
void Kind111Begin(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder*)
{
    RootOn(components);
    if (CCharacterStatus* status = StatusOf(loader))
        status->stamina = 0;
    Deactivate(components);
}

// The first track's root yaw; 0 without one.
float RootYaw(CActorComponents* components)
{
    const CMotionController* motion = MotionOf(components);
    const CMotionTrack* track = motion != nullptr ? motion->GetTrack(0) : nullptr;
    return track != nullptr ? track->GetRotation().y : 0.0f;
}

// Kind 113: walks with the root and turns around when the motion's root
// yaw flips.
void Kind113Begin(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder*)
{
    RootOn(components);
    // Word 0 holds the yaw that later ones are compared with. Starting from the motion's own yaw
    // keeps a motion that begins turned from counting as a flip.
    SetWork(loader, 0, RootYaw(components));
}

void Kind113Update(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder*,
                   float)
{
    // The step comes before the turn, so it still follows the old heading.
    ApplyRootTranslation(loader, components);
    CCharacterStatus* status = StatusOf(loader);
    const float yaw = RootYaw(components);
    // With 0 stored, a yaw of 3.1 differs by more than pi / 2, so the character turns and 3.1 is
    // stored; the next update at 3.1 sees no difference. Without the store it would turn again at
    // the next update.
    if (status != nullptr && std::fabs(yaw - GetWork(loader, 0)) > kPi / 2.0f) {
        TurnAround(status);
        SetWork(loader, 0, yaw);
    }
}

constexpr std::array<ActionEventRow, kActionKindCount> BuildActionEventTable()
{
    // Value-initialised, so kinds without a line below, such as 0, 3, 4 and 112, keep null
    // handlers.
    std::array<ActionEventRow, kActionKindCount> t{};
    t[1] = {BeginRootOn, Kind1Update, EndRootOff};
    t[2] = {Kind2Begin, Kind2Update, Kind2End};
    t[5] = {Kind5Begin, Kind5Update, EndRootOff};
    t[6] = {Kind6Begin, Kind6Update, EndRootOff};
    t[7] = {Kind7Begin, Kind7Update, Nothing};
    t[8] = {Kind8Begin, Kind8Update, Kind8End};
    t[9] = t[12] = {BeginRootOn, UpdateNothing, EndRootOff};
    t[10] = {Nothing, UpdateNothing, Nothing};
    t[11] = {Kind11Begin, UpdateNothing, EndRootOff};
    t[101] = {BeginRootOn, Kind101Update, EndRootOff};
    t[102] = t[107] = t[108] = {BeginRootOn, UpdateRootTranslation, EndRootOff};
    t[103] = {Kind103Begin, UpdateRootTranslation, EndRootOff};
    t[104] = t[114] = {Nothing, UpdateNothing, Nothing};
    t[105] = {Kind105Begin, Kind105Update, Kind105End};
    t[106] = {BeginRootOn, Kind106Update, EndRootOff};
    t[109] = {Kind109Begin, UpdateNothing, EndRootOff};
    t[110] = {Kind110Begin, UpdateNothing, EndRootOff};
    t[111] = {Kind111Begin, UpdateNothing, EndRootOff};
    t[113] = {Kind113Begin, Kind113Update, EndRootOff};
    t[115] = {TakeConsumableBegin<0>, UpdateRootTranslation, EndRootOff};
    t[116] = {TakeConsumableBegin<1>, UpdateRootTranslation, EndRootOff};
    t[117] = {TakeConsumableBegin<2>, UpdateRootTranslation, EndRootOff};
    t[118] = {Kind118Begin, UpdateNothing, EndRootOff};
    return t;
}

}  // namespace

// Filled at compile time, so the table is ready before dynamic initialisation of other statics. It
// is not const, so rows can still be replaced at run time.
constinit std::array<ActionEventRow, kActionKindCount> ActionEventTable = BuildActionEventTable();
