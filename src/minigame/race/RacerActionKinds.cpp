/*
 * Runs the racers' action states, whose handlers InstallActionKinds puts into the action event
 * table. Resolve gathers the racer's parts into a Racer for each call, and the work area carries
 * values between calls, such as the side speeds Begin stores and Steer reads. In the running
 * states Update brings the forward speed to a row value, steers, moves and clamps; in others the
 * animation's root motion drives the position. Network copies get little more than the push sound,
 * the facing and motion restarts. SteerRiderShot stands apart: it aims a rider's item shot and
 * uses up the item.
 */
#include "minigame/race/RacerActionKinds.h"

#include "chr/actor/ActionDispatch.h"
#include "chr/actor/ActionKinds.h"
#include "chr/actor/ActionWorkArea.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterLoader.h"
#include "minigame/race/RacerKinds.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/util/RandomGenerator.h"
#include "graphics/MathConstants.h"
#include "graphics/MotionController.h"
#include "minigame/RaceItemEvents.h"
#include "minigame/race/RaceCourseFrame.h"
#include "minigame/race/RaceHitBody.h"
#include "minigame/race/RaceItemManager.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/RaceSpawn.h"
#include "sound/SePlayer.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"
#include "world/WorldServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace racerkinds {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kPushSound = 724;
constexpr int32_t kFollowerObject = 850;
constexpr float kFollowLag = 0.93f;

// Work area words.
constexpr int32_t kPushWord = 0;  // 0..2
constexpr int32_t kSideStartWord = 3;
constexpr int32_t kSideMaxWord = 4;
constexpr int32_t kTwiceWord = 5;

// A view built anew for each call, owning nothing. After Resolve the loader and record are set,
// but the components and holder may be null, so the accessors fall back to 0, null or -1.
struct Racer
{
    CCharacterLoaderBase* loader;
    CActorComponents* components;
    CKindDataHolder* holder;
    CRacerResource* record;

    float Row(uint32_t offset) const { return record->GetRowF32(offset); }
    float Work(int32_t word) const
    {
        // Without a work area every word reads 0 and writes are dropped, which leaves the racer no
        // side speed to steer with.
        const CActionWorkArea* work = loader->GetWorkArea();
        return work != nullptr ? work->GetFloat(word) : 0.0f;
    }
    void SetWork(int32_t word, float value) const
    {
        if (CActionWorkArea* work = loader->GetWorkArea())
            work->SetFloat(word, value);
    }
    uint32_t Command() const
    {
        const CCharacterController* controller = holder != nullptr ? holder->Get() : nullptr;
        return controller != nullptr ? controller->command : 0;
    }
    CMotionController* Motion() const { return components != nullptr ? components->GetMotionController() : nullptr; }
    int32_t MotionId() const { return Motion() != nullptr ? Motion()->GetMotionId() : -1; }
    bool IsCopy() const { return record->HasFlags(kStatusNetworkCopy); }
};

bool Resolve(CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder* holder, Racer* out)
{
    CRacerResource* record = loader != nullptr ? GetRacerResource(loader->GetStatus()) : nullptr;
    if (record == nullptr)
        return false;
    *out = Racer{loader, components, holder, record};
    return true;
}

void RootOn(const Racer& r)
{
    if (CMotionController* motion = r.Motion())
        motion->SetRootMotionApplied(false);
}

void RootOff(const Racer& r)
{
    if (CMotionController* motion = r.Motion())
        motion->SetRootMotionApplied(true);
}

// Converts v into the side speed range Steer works in and stores it in the work area. The starting
// side speed comes from the forward speed and is brought into that range, so baseSpeed must be
// right before this call.
void SetupSideSpeeds(const Racer& r, float v)
{
    CRacerResource& s = *r.record;
    s.currentSpeed = s.ScaleBySpeedFactor(s.baseSpeed);
    const float low = s.ScaleBySpeedFactor(v), high = s.ScaleByMaxFactor(v);
    r.SetWork(kSideStartWord, low);
    r.SetWork(kSideMaxWord, high);
    if (s.currentSpeed < low)
        s.currentSpeed = low;
    if (s.currentSpeed > high)
        s.currentSpeed = high;
}

// Moves one acceleration step per call and never past the target: from 0.10 toward 0.16 with a
// step of 0.04 it goes to 0.14, then lands on 0.16 as the rest is within a step.
void ApproachForward(const Racer& r, float target)
{
    CRacerResource& s = *r.record;
    const float accel = s.GetAcceleration();
    if (std::fabs(s.baseSpeed - target) <= accel)
        s.baseSpeed = target;
    else
        s.baseSpeed += s.baseSpeed < target ? accel : -accel;
}

// currentSpeed is the sideways speed. Letting go of up and down drops it to the start value at
// once, while holding either brings it to the maximum step by step.
void Steer(const Racer& r)
{
    CRacerResource& s = *r.record;
    if ((r.Command() & (kRaceCommandUp | kRaceCommandDown)) == 0) {
        s.currentSpeed = r.Work(kSideStartWord);
        return;
    }
    const float target = r.Work(kSideMaxWord), accel = s.GetAcceleration();
    if (std::fabs(s.currentSpeed - target) <= accel)
        s.currentSpeed = target;
    else
        s.currentSpeed += s.currentSpeed < target ? accel : -accel;
}

// Up lowers z and down raises it; with both set, up wins. Steer should have run first, as it sets
// the speed used here.
void MoveSideways(const Racer& r)
{
    CRacerResource& s = *r.record;
    if (r.Command() & kRaceCommandUp)
        s.position[2] -= s.currentSpeed;
    else if (r.Command() & kRaceCommandDown)
        s.position[2] += s.currentSpeed;
}

// The reference speed reads 0 without a row: the stride then takes 1.0
// rather than the quotient's NaN.
void SetStride(const Racer& r)
{
    CRacerResource& s = *r.record;
    const float reference = r.Row(4);
    // The motion plays faster or slower with the forward speed: 0.15 against a reference of 0.10
    // gives 1.5, held to 1.2.
    const float stride = reference != 0.0f ? std::clamp(s.baseSpeed / reference, 0.8f, 1.2f) : 1.0f;
    if (CMotionController* motion = r.Motion())
        motion->SetSpeed(stride);
    s.strideRate = stride;
}

void ResetSpeeds(const Racer& r, float v)
{
    r.record->baseSpeed = v;
    r.record->currentSpeed = r.record->ScaleBySpeedFactor(v);
}

// The other consoles are told of the use; a shot item drops a bullet on
// the leader when that is another racer.
void UseItemAndReport(const Racer& r)
{
    CRacerResource& s = *r.record;
    // Read before UseItem, since the report and the shot still need the type after the item is
    // used.
    const int32_t type = s.itemType;
    // Riders use up their item too but stop here, so a use is reported by the pig alone.
    if (!s.UseItem() || !s.HasFlags(kStatusPig))
        return;
    if (g_raceItemManager != nullptr)
        RaceSendRacerEvent(s.playerNumber, type);
    const CCharacterManager* manager = CCharacterManager::Get();
    if ((type != 7 && type != 17) || g_raceHitBodyManager == nullptr || manager == nullptr)
        return;
    const CActor* leader = FindLeadingRacer(*manager);
    const CRacerResource* ahead = leader != nullptr ? GetRacerResource(leader->GetRef()->GetStatus()) : nullptr;
    if (ahead == nullptr || ahead->playerNumber == s.playerNumber)
        return;
    RaceShotRequest shot;
    shot.bulletId = CRaceHitBodyManager::kShotBullet;
    shot.shooter = uint8_t(s.playerNumber);
    shot.target = uint8_t(ahead->playerNumber);
    g_raceHitBodyManager->QueueShot(shot);
}

void DetachPlayerEffect(const Racer& r)
{
    CCharacterManager* manager = CCharacterManager::Get();
    // Looked up by player number, so a rider's call reaches the same actor as its pig's. Clearing
    // the slot below makes the later of the two calls do nothing.
    auto* racer =
        manager != nullptr ? dynamic_cast<CRacer*>(manager->GetPlayerByNumber(r.record->playerNumber)) : nullptr;
    if (racer == nullptr || racer->GetEffect(0) == kSfxHandleEmpty || racer->GetRef() == nullptr)
        return;
    racer->GetRef()->DetachEffect(racer->GetEffect(0), -1);
    racer->SetEffect(0, kSfxHandleEmpty);
}

void MeterUp(const Racer& r, float dt, float threshold)
{
    if (r.record->meter < threshold)
        r.record->meter += dt;
}

void RestartWhenFinished(const Racer& r, int32_t motion)
{
    CMotionController* controller = r.Motion();
    if (controller != nullptr && controller->GetMotionId() == motion && controller->IsFinished())
        controller->Play(motion, false, 0.0f, 0.0f, 1.0f);
}

// Object 850 follows the racer, rotated as it is.
void PlaceFollower(const Racer& r, bool lag)
{
    CMapObject* object = g_objectManager != nullptr ? g_objectManager->FindById(kFollowerObject) : nullptr;
    if (object == nullptr)
        return;
    const CRacerResource& s = *r.record;
    const float* at = object->GetPosition();
    // With lag the gap along x shrinks to 0.93 of itself per update: 3 units become 2.79, then
    // 2.59 for a racer at rest. Without lag the object goes 3 units ahead. Height, z and rotation
    // follow with no delay.
    const float x = lag && at != nullptr ? s.position[0] + (at[0] - s.position[0]) * kFollowLag : s.position[0] + 3.0f;
    Matrix44 matrix;
    BuildSrtMatrix(&matrix, Vector4{1.0f, 1.0f, 1.0f, 0.0f}, Vector4{s.rotation[0], s.rotation[1], s.rotation[2], 0.0f},
                   Vector4{x, s.position[1], s.position[2], 1.0f});
    object->SetMatrix(&matrix);
}

void Clamp(const Racer& r, bool withSection) { ClampRacerToCourse(*r.record, withSection); }

// The fold writes one table row per kind from kFirstKind on; when off, the rows become empty,
// which takes the handlers out again.
template <int32_t... I>
void FillRows(bool on, std::integer_sequence<int32_t, I...>)
{
    ((ActionEventTable[size_t(kFirstKind + I)] =
          on ? ActionEventRow{&BeginKind<kFirstKind + I>, &UpdateKind<kFirstKind + I>, &EndKind<kFirstKind + I>}
             : ActionEventRow{}),
     ...);
}

}  // namespace

void InstallActionKinds(bool on) { FillRows(on, std::make_integer_sequence<int32_t, kLastKind - kFirstKind + 1>{}); }

// Returns the bullet id to fire, or -1 when this console must not or cannot fire for the rider,
// and edits the start matrix in place. The item type picks the way of aiming, so it is read before
// the item is used up.
int32_t SteerRiderShot(CCharacterStatus& rider, int32_t bulletId, uint8_t reaction, Matrix44* place)
{
    constexpr int32_t kLeaderShotBullet = 9010;
    constexpr float kMaxTurn = std::numbers::pi_v<float> / 4;  // 45 degrees
    constexpr float kShortestAim = 0.1f;
    CRacerResource* racer = GetRacerResource(&rider);
    const CCharacterManager* manager = CCharacterManager::Get();
    if (racer == nullptr || racer->IsRemote() || manager == nullptr || g_raceProgress == nullptr || place == nullptr)
        return -1;
    const int32_t type = racer->itemType;
    if (type == 7 || type == 17) {
        const CActor* leader = FindLeadingRacer(*manager);
        const CRacerResource* ahead = leader != nullptr ? GetRacerResource(leader->GetRef()->GetStatus()) : nullptr;
        if (ahead != nullptr && ahead->playerNumber != racer->playerNumber) {
            if (g_raceHitBodyManager != nullptr) {
                RaceShotRequest shot;
                shot.bulletId = CRaceHitBodyManager::kShotBullet;
                shot.bulletParameter = reaction;
                shot.shooter = uint8_t(racer->playerNumber);
                shot.target = uint8_t(ahead->playerNumber);
                g_raceHitBodyManager->QueueShot(shot);
            }
            bulletId = kLeaderShotBullet;
        }
    } else if (type == 8 || type == 18) {
        // Only racers ahead and within the search range are aimed at; with none, the shot keeps
        // the rider's facing.
        const CActor* target = FindNearestRacer(*manager, racer->playerNumber, true, g_raceProgress->GetSearchRange());
        const CRacerResource* aim = target != nullptr ? GetRacerResource(target->GetRef()->GetStatus()) : nullptr;
        if (aim != nullptr && aim->playerNumber != racer->playerNumber) {
            const float dx = aim->position[0] + g_raceProgress->GetAimLead() - (*place)(3, 0);
            const float dz = aim->position[2] - (*place)(3, 2);
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length >= kShortestAim) {
                // A turn about y carries +x to (cos a, 0, -sin a), after the
                // rider's own rotation, as the other consoles apply it.
                const float a = std::clamp(std::atan2(-dz, dx), -kMaxTurn, kMaxTurn);
                // The product turns the translation row as well, so the position is kept and put
                // back, leaving just the facing changed. The turn is limited: a target 3 ahead and
                // 4 toward low z asks for 53.1 degrees and gets 45.
                const float x = (*place)(3, 0), y = (*place)(3, 1), z = (*place)(3, 2);
                *place = Multiply(*place, RotationY(a));
                (*place)(3, 0) = x;
                (*place)(3, 1) = y;
                (*place)(3, 2) = z;
            }
        }
    }
    const CActor* pig = manager->GetPlayerByNumber(racer->playerNumber);
    CRacerResource* mount = pig != nullptr ? GetRacerResource(pig->GetRef()->GetStatus()) : nullptr;
    if (mount != nullptr && mount != racer) {
        const int32_t held = mount->itemType;
        // The pig's item pays for the shot: the rider's own is used only when the pig's use
        // succeeds, and the type is read first for the report. If the use fails, the bullet id is
        // still returned.
        if (mount->UseItem()) {
            racer->UseItem();
            if (g_raceItemManager != nullptr)
                RaceSendRacerEvent(mount->playerNumber, held);
        }
    }
    // Added last and unturned, so the offset runs along the world's axes whatever way the shot
    // faces.
    const Vector4& offset = g_raceProgress->GetShotOffset();
    (*place)(3, 0) += offset.x;
    (*place)(3, 1) += offset.y;
    (*place)(3, 2) += offset.z;
    return bulletId;
}

void ClampRacerToCourse(CRacerResource& racer, bool withSection)
{
    if (!racer.HasFlags(kStatusPig))
        return;
    float* p = racer.position;
    if (g_raceCourseFrame != nullptr) {
        Vector4 held;
        if (g_raceCourseFrame->ClampLateral(&held, Vector4{p[0], p[1], p[2], 1.0f}, 0.0f) != 0)
            p[2] = held.z;
    }
    if (g_raceProgress == nullptr)
        return;
    // A racer without a finish rank may run past the goal limit; once ranked it is held there,
    // with its height set to 0.
    if (racer.finishRank >= 0 && p[0] > g_raceProgress->GetGoalLimitX()) {
        p[0] = g_raceProgress->GetGoalLimitX();
        p[1] = 0.0f;
    }
    if (p[0] < g_raceProgress->GetStartLimitX()) {
        p[0] = g_raceProgress->GetStartLimitX();
        p[1] = 0.0f;
    }
    if (!withSection)
        return;
    const int32_t k = racer.costumeKind;
    if (k == 0 || k == 5 || k == 9 || k == 10)
        return;
    // Costume kinds 4 and 8 are held at the start run, the others that get here at the goal
    // approach. Kinds 0, 5, 9 and 10 have no such limit.
    const float limit = k == 4 || k == 8 ? g_raceProgress->GetStartRunX() : g_raceProgress->GetGoalApproachX();
    if (p[0] > limit) {
        p[0] = limit;
        p[1] = 0.0f;
    }
}

void Begin(int32_t kind, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder* holder)
{
    Racer r{};
    if (!Resolve(loader, components, holder, &r))
        return;
    RootOn(r);
    CRacerResource& s = *r.record;
    // The sound and the turn below come before the copy test, so network copies get them too.
    if (kind == 209 && s.HasFlags(kStatusPig)) {
        const Vector4 at{s.position[0], s.position[1], s.position[2], 1.0f};
        PlaySe3d(kPushSound, 127, at, WorldSceneSeRange(false));
    }
    if (kind == 224 || kind == 225)
        s.rotation[1] = -kPi / 2.0f;
    if (r.IsCopy())
        return;
    switch (kind) {
    case 201:
        SetupSideSpeeds(r, r.Row(4));
        break;
    case 202:
        SetupSideSpeeds(r, r.Row(8));
        s.SetBoostLevel(0);
        break;
    case 203:
        SetupSideSpeeds(r, r.Row(12));
        break;
    case 204:
        UseItemAndReport(r);
        s.meter = 0.0f;
        SetupSideSpeeds(r, r.Row(16));
        break;
    case 205:
        s.UpdateCourseBonus();
        s.GainPoints();
        break;
    case 209: {
        // A quarter of the threshold along the bump direction makes the first push. End clears the
        // bump, so it has to be read here.
        const float scale = 0.25f * s.GetThreshold64();
        for (int32_t i = 0; i < 3; ++i)
            r.SetWork(kPushWord + i, s.bumpDirection[i] * scale);
        s.SetBoostLevel(0);
        break;
    }
    case 210:
        s.SetFlag800(false);
        s.SetBoostLevel(0);
        break;
    case 212:
        s.SetBoostLevel(2);
        break;
    case 214:
        s.SetBoostLevel(0);
        break;
    case 215:
        r.SetWork(kTwiceWord, (r.Command() & kRaceCommandUpTwice) != 0 ? 1.0f : 0.0f);
        s.SetFlag100(false);
        s.SetFlag1000(false);
        s.SetBoostLevel(1);
        break;
    case 216:
        UseItemAndReport(r);
        s.meter = 0.0f;
        SetupSideSpeeds(r, r.Row(44));
        break;
    case 217:
        s.meter = 0.0f;
        SetupSideSpeeds(r, r.Row(16));
        break;
    case 218:
        // Set first because SetupSideSpeeds derives the side speed from baseSpeed.
        s.baseSpeed = r.Row(96);
        SetupSideSpeeds(r, r.Row(96));
        break;
    case 220:
        if (r.MotionId() == 4550 && s.HasFlags(kStatusPig)) {
            // Picks a knock direction within 60 degrees of straight ahead: a unit value of 0.75
            // gives 30 degrees, so about (0.87, 0, -0.5). Update moves the pig along it during
            // motion 4551.
            const float degrees = GetRandomGenerator(kRandomGame).NextUnitFloat() * 120.0f - 60.0f;
            const float a = degrees * kPi / 180.0f;
            // (1, 0, 0) turned about the vertical axis.
            s.knockDirection[0] = std::cos(a);
            s.knockDirection[1] = 0.0f;
            s.knockDirection[2] = -std::sin(a);
        }
        s.SetBoostLevel(0);
        break;
    case 221:
    case 223:
    case 226:
        DetachPlayerEffect(r);
        break;
    case 225:
        PlaceFollower(r, false);
        break;
    default:
        break;
    }
}

// dt feeds the meters alone; speeds and pushes are applied per call. Each state that moves the
// racer clamps last, so that no step of the move escapes the course limits.
void Update(int32_t kind, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder* holder, float dt)
{
    Racer r{};
    if (!Resolve(loader, components, holder, &r))
        return;
    CRacerResource& s = *r.record;
    // A copy's position is not touched here; its motions, 4501 in state 210 and 4551 in state 220,
    // are just started again when they end.
    if (r.IsCopy()) {
        if (kind == 210)
            RestartWhenFinished(r, 4501);
        else if (kind == 220)
            RestartWhenFinished(r, 4551);
        return;
    }
    switch (kind) {
    case 201:
    case 203:
        // State 201 drains the boost and 203 refills it, before either adds it to the forward
        // step. State 202 leaves it out.
        if (kind == 201)
            s.DrainBoost();
        else
            s.RefillBoost();
        ApproachForward(r, r.Row(kind == 201 ? 4 : 12));
        Steer(r);
        SetStride(r);
        s.position[0] += s.baseSpeed + s.boost;
        MoveSideways(r);
        Clamp(r, true);
        break;
    case 202:
        ApproachForward(r, r.Row(8));
        Steer(r);
        SetStride(r);
        s.position[0] += s.baseSpeed;
        MoveSideways(r);
        Clamp(r, true);
        break;
    case 204:
    case 217:
        ApproachForward(r, r.Row(16));
        Steer(r);
        s.position[0] += s.baseSpeed;
        MeterUp(r, dt, kind == 204 ? s.GetMeterThreshold() : s.GetThreshold40());
        MoveSideways(r);
        Clamp(r, true);
        break;
    case 205:
    case 207:
    case 208:
    case 210:
    case 212:
    case 213:
    case 214:
    case 215:
        actionkinds::ApplyRootTranslation(loader, components);
        Clamp(r, true);
        break;
    case 209:
        actionkinds::ApplyRootTranslation(loader, components);
        for (int32_t i = 0; i < 3; ++i) {
            s.position[i] += r.Work(kPushWord + i);
            // Each update keeps a tenth of the push, so 0.5 moves the racer 0.5, 0.05, 0.005 and
            // so on, about 0.56 in all.
            r.SetWork(kPushWord + i, r.Work(kPushWord + i) * 0.1f);
        }
        Clamp(r, true);
        break;
    case 211:
        // The forward speed is set outright here instead of approached, and without Steer the side
        // speed stays as the state before left it.
        s.baseSpeed = r.Row(16);
        s.position[0] += s.baseSpeed;
        MeterUp(r, dt, s.GetMeterThreshold());
        MoveSideways(r);
        Clamp(r, true);
        break;
    case 216:
        s.baseSpeed = r.Row(44);
        Steer(r);
        s.position[0] += s.baseSpeed;
        MeterUp(r, dt, s.GetThreshold48());
        MoveSideways(r);
        Clamp(r, true);
        break;
    case 218:
        Steer(r);
        actionkinds::ApplyRootTranslation(loader, components);
        MoveSideways(r);
        Clamp(r, true);
        break;
    case 219:
        RootOn(r);
        actionkinds::ApplyRootTranslation(loader, components);
        Clamp(r, true);
        break;
    case 220:
        actionkinds::ApplyRootTranslation(loader, components);
        // The knock adds to the root motion only in motion 4551; Begin chose its direction during
        // 4550.
        if (r.MotionId() == 4551) {
            s.position[0] += s.knockDirection[0] * r.Row(100);
            s.position[2] += s.knockDirection[2] * r.Row(100);
        }
        Clamp(r, true);
        break;
    case 221:
    case 222:
    case 223:
    case 224:
    case 226:
        actionkinds::ApplyRootTranslation(loader, components);
        Clamp(r, false);
        break;
    case 225:
        actionkinds::ApplyRootTranslation(loader, components);
        PlaceFollower(r, true);
        Clamp(r, false);
        break;
    default:
        break;
    }
}

void End(int32_t kind, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder* holder)
{
    Racer r{};
    if (!Resolve(loader, components, holder, &r))
        return;
    // Done for copies too, to undo what Begin set on them.
    RootOff(r);
    if (r.IsCopy())
        return;
    CRacerResource& s = *r.record;
    switch (kind) {
    // These states, and 214 below, keep their speeds so the next one carries on from them; the
    // rest go back to a row value.
    case 201:
    case 202:
    case 203:
    case 212:
    case 213:
    case 215:
        break;
    case 208:
        ResetSpeeds(r, r.Row(4));
        s.SetBoostLevel(0);
        break;
    case 209:
        ResetSpeeds(r, r.Row(4));
        s.ClearBump();
        break;
    case 210:
        s.SetFlag800(false);
        ResetSpeeds(r, r.Row(4));
        break;
    case 214:
        s.SetFlag10(false);
        break;
    case 217:
        ResetSpeeds(r, r.Row(4));
        s.SetFlag200(false);
        break;
    case 219:
        ResetSpeeds(r, r.Row(100));
        break;
    default:
        ResetSpeeds(r, r.Row(4));
        break;
    }
}

}  // namespace racerkinds
