/*
 * Turns landed hits into lost stamina or quest gauge, sparks, knockouts, hit states and gauge
 * effects. ReactToHit finds the attacker behind a hit area and passes the damage row to the
 * virtual OnHit, which enemies and quest players each implement. Both versions compute a damage
 * value, show the spark through SparkAt, apply the loss and then feed the row's two effects to the
 * gauges. Enemies lose their own stamina, while quest players draw on the quest gauge. An enemy
 * that is a network copy shows its spark but keeps its stamina until SetRemoteHitPoints delivers a
 * new value. A busy countdown blocks damage and most gauge feeding.
 */
#include "chr/combat/HitReaction.h"

#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/SmallActionParts.h"
#include "chr/combat/BulletManager.h"
#include "chr/combat/StatusGauge.h"
#include "chr/combat/TimerParts.h"
#include "chr/items/KnockoutDrops.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterEventServices.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/EventSlotsPart.h"
#include "chr/parts/MinorParts.h"
#include "world/HitAreaManager.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetEventSync.h"
#include "multiplayer/NetHandle.h"
#include "sfx/SfxManager.h"
#include "sound/SePlayer.h"
#include "village/VillageRules.h"
#include "world/HitBody.h"
#include "world/HitShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int32_t kVolume = 127;
constexpr int32_t kNoDamageEffect = 8300;
constexpr int32_t kNoDamageSound = 225;
constexpr int32_t kEnemySparkEffect = 8001;
constexpr int32_t kEnemySparkSound = 169;
constexpr int32_t kPlayerSparkEffect = 8100;
constexpr int32_t kPlayerSparkSound = 163;
constexpr int32_t kFeedbackNode = 21;
// Goes into a gauge's durationBonus for effect types 41 to 44; types 21 to 24 set that bonus to 0.
constexpr float kFeedbackDurationBonus = 15.0f;
// EnemyParam fields.
constexpr uint32_t kEnemyType = 2;
constexpr uint32_t kEnemyDefence = 12;
constexpr uint32_t kEnemyDropRow = 98;
constexpr uint32_t kEnemyReward = 128;

// Gives null for handle -1 or while there is no manager, so callers can pass an unresolved handle
// straight in.
CActor* FindCharacter(int32_t handle)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr && handle != -1 ? manager->Resolve(static_cast<EntityHandle>(handle)) : nullptr;
}

const CCharacterStatus* StatusOf(const CActor* actor)
{
    return actor != nullptr && actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
}

int32_t HandleOf(const CActor* actor) { return actor != nullptr ? int32_t(actor->GetHandle()) : -1; }

// Any status that is not an enemy's, null included, yields an empty row view.
CParamRowView EnemyRowOf(const CCharacterStatus* status)
{
    const auto* enemy = dynamic_cast<const CEnemyStatus*>(status);
    return enemy != nullptr ? enemy->enemyRow : CParamRowView{};
}

// A float result brought into the int32 range before it is truncated.
int32_t TruncSaturated(double value)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends as 0 instead
    // of reaching the cast.
    if (!(value > 0.0))
        return 0;
    // Casting a double beyond the int32 range is undefined, so 3e9 becomes 2147483647 here.
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

// The host is the member in slot 0. Outside multiplayer this is false, so SendHitPoints sends
// nothing in a solo game.
bool IsSessionHost()
{
    if (!IsMultiplayerActive())
        return false;
    const CNetMember* self = NetGetSelfMember();
    return self != nullptr && self->slot == 0;
}

Vector4 Sub(const Vector4& a, const Vector4& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
float Length(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Feedback types shown by the quest players: effect and sound.
struct Feedback
{
    int32_t type, effect, sound;
};
// Each type appears once, so ShowFeedback starts at most one effect per call. A type without an
// entry shows nothing.
constexpr Feedback kFeedbacks[] = {{21, 1000, 222}, {22, 1020, 222}, {23, 1040, 222}, {24, 1060, 222},
                                   {32, 540, 303},  {34, 560, 223},  {35, 700, 223}};

}  // namespace

// --- CReactionController ----------------------------------------------------

CCharacterStatus* CReactionController::Status() const { return m_loader != nullptr ? m_loader->GetStatus() : nullptr; }

// A missing component set or countdown part counts as not busy, so the hit then goes through.
bool CReactionController::IsCountdownBusy() const
{
    const CCountdownPart* countdown = m_components != nullptr ? m_components->GetCountdown() : nullptr;
    return countdown != nullptr && countdown->IsBusy();
}

// Needs a damage row and an own status. The attacker may stay null, and the OnHit versions accept
// that.
void CReactionController::ReactToHit(const CHitArea* area)
{
    const CCharacterStatus* own = Status();
    if (area == nullptr || !area->damage.row || own == nullptr)
        return;
    CActor* attacker = nullptr;
    if (area->hitKind == kHitAreaCharacter) {
        attacker = FindCharacter(area->ownerHandle);
    } else if (area->hitKind == kHitAreaBullet) {
        // For a bullet the area's owner handle names the bullet, not a character, so the shooter
        // has to be looked up first. If that fails the attacker stays null.
        int32_t shooter = -1;
        if (CBulletManager* bullets = GetBulletManager();
            bullets != nullptr && bullets->FindShooter(area->ownerHandle, &shooter))
            attacker = FindCharacter(shooter);
    }
    // The attacker's own machine applies a remote player's hit.
    const CCharacterStatus* by = StatusOf(attacker);
    // The target counts too: a friendly one still reacts here, whoever struck it. This test must
    // come before the attacker is cleared below, as it needs the real one.
    if (by != nullptr && by->HasFlags(kStatusFriendly | kStatusNetworkCopy) && !own->HasFlags(kStatusFriendly))
        return;
    // An anonymous character hit loses its attacker, while an anonymous bullet keeps its shooter.
    // Both count as not direct, which leaves the attack value out of an enemy's damage.
    if (area->anonymous != 0 && area->hitKind != kHitAreaBullet)
        attacker = nullptr;
    const bool direct = area->anonymous == 0;
    // Forwarding does not replace the local reaction: OnHit still runs afterwards, and for an
    // enemy copy it goes no further than the spark.
    if (own->HasFlags(kStatusNetworkCopy) && !own->HasFlags(kStatusFriendly) && g_netEventSync != nullptr)
        g_netEventSync->SendEnemyHit(m_handle, HandleOf(attacker), area->damage.rowId, area->damage.table - 8, direct);
    OnHit(&area->damage, area->GetShape(), attacker, direct);
}

// Accepts a value only for a network copy that still has stamina. Once 0 is stored, later reports
// are refused, so a knockout is counted once. The result tells whether the gauge was shown or, at
// 0 or below, whether the knockout state was requested.
bool CReactionController::SetRemoteHitPoints(int32_t value)
{
    CCharacterStatus* status = Status();
    if (status == nullptr || !status->HasFlags(kStatusNetworkCopy) || status->stamina < 1 ||
        status->HasFlags(kStatusDisabled))
        return false;
    const bool shown = GetCharacterEventServices().ShowCharacterGauge(m_handle);
    status->stamina = value;
    if (value > 0)
        return shown;
    CountKnockout();
    CActionScriptPlayer* player = m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr;
    return player != nullptr && player->RequestKnockoutState();
}

// Serves the remote path. CEnemyHitReaction::OnHit does the same tally and drops itself and also
// adds the reward to the quest gauge, which does not happen here.
void CReactionController::CountKnockout()
{
    const CCharacterStatus* status = Status();
    if (status == nullptr)
        return;
    GetCharacterEventServices().CountQuestEnemy(status->characterId);
    const Vector4 at{status->position[0], status->position[1], status->position[2], 1.0f};
    DropRemainingItems(m_components, at, EnemyRowOf(status).S16(kEnemyDropRow));
}

// Moves from the own capsule's pointA towards the hit, no further than the own radius. With radius
// 40 and a hit capsule of radius 30 at offset (60, 0, 80), the distance is 100, less 30 is 70,
// capped to 40. That makes k 0.4 and the x offset 24. The height comes from the status position,
// not from the capsule.
bool CReactionController::SparkPoint(const CHitShape* shape, CActor* attacker, bool quest, Vector4* out) const
{
    const CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr;
    const CHitCapsule* own = body != nullptr ? body->GetPrimary() : nullptr;
    const CCharacterStatus* status = Status();
    if (own == nullptr || status == nullptr)
        return false;
    const Vector4 c = own->pointA;
    const float r = quest ? own->GetRadius() * 0.5f : own->GetRadius();
    // Only a capsule gives a point to aim at. Other shapes, and forwarded hits without a shape,
    // fall back to the attacker's position.
    const auto* hit =
        shape != nullptr && shape->GetKind() == kHitKindCapsule ? static_cast<const CHitCapsule*>(shape) : nullptr;
    Vector4 v;
    float length = 0.0f;
    if (hit != nullptr) {
        v = Sub(hit->pointA, c);
        if (quest)
            v.z = 0.0f;
        length = Length(v);
        // Takes off the hit's radius to reach its near surface. If the centre is already within
        // that radius the full distance stays, so the length never turns negative here.
        if (length > hit->GetRadius())
            length -= hit->GetRadius();
        length = std::min(length, r);
    } else if (const CCharacterStatus* by = StatusOf(attacker)) {
        v = Sub(Vector4{by->position[0], by->position[1], by->position[2], 1.0f}, c);
        v.z = 0.0f;
        length = std::min(Length(v), r);
    } else {
        return false;
    }
    // With both points in the same place the length is 0 as well, so k becomes 0 without a
    // division and the spark sits at the centre.
    const float norm = Length(v);
    const float k = norm > 0.0f ? length / norm : length;
    *out = Vector4{c.x + v.x * k, c.y + v.y * k, status->position[2], 1.0f};
    return true;
}

// Without a spark point nothing is shown and the last spark stays as it was. Damage below 1 swaps
// the caller's effect and sound for the no-damage pair.
void CReactionController::SparkAt(int32_t damage, const CHitShape* shape, CActor* attacker, bool quest, int32_t effect,
                                  int32_t sound)
{
    Vector4 at;
    if (!SparkPoint(shape, attacker, quest, &at))
        return;
    if (damage < 1) {
        effect = kNoDamageEffect;
        sound = kNoDamageSound;
    }
    Matrix44 place;
    place(3, 0) = at.x;
    place(3, 1) = at.y;
    place(3, 2) = at.z;
    if (CSfxManager* sfx = GetSfxManager())
        sfx->SpawnAtMatrix(effect, place);
    PlaySe3d(sound, kVolume, at, GetSceneSeRange());
    // Recorded even when there is no effect manager to spawn the spark.
    lastSparkEffect = effect;
    lastSparkPoint = at;
}

// The amount is dropped, not postponed, while the countdown is busy, unless evenWhenBusy is set.
void CReactionController::FeedGauge(int32_t n, int32_t amount, bool evenWhenBusy)
{
    CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    if (gauges != nullptr && (evenWhenBusy || !IsCountdownBusy()))
        gauges->AddToGauge(n, amount);
}

// Unlike feeding, stopping ignores the countdown. A gauge the set does not have is skipped.
void CReactionController::StopGauge(int32_t n)
{
    CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    if (CStatusGauge* gauge = gauges != nullptr ? gauges->GetGauge(n) : nullptr)
        gauge->Stop();
}

// --- CEnemyHitReaction ------------------------------------------------------

void CEnemyHitReaction::SendHitPoints() const
{
    const CCharacterStatus* status = Status();
    // Only the session host reports stamina; on other machines the call does nothing.
    if (status != nullptr && IsSessionHost() && g_netEventSync != nullptr)
        g_netEventSync->SendHitPoints(m_handle, status->stamina);
}

void CEnemyHitReaction::ApplyDamage(int32_t amount)
{
    CCharacterStatus* status = Status();
    if (status == nullptr || status->HasFlags(kStatusNetworkCopy) || status->stamina < 1 ||
        status->HasFlags(kStatusDisabled) || IsCountdownBusy())
        return;
    GetCharacterEventServices().ShowCharacterGauge(m_handle);
    // The 64-bit difference cannot overflow, even for a negative amount, which would raise stamina
    // up to the maximum. With 30 left and an amount of 50 the result is 0, which the next step
    // turns into 1.
    const int64_t left = std::clamp<int64_t>(int64_t(status->stamina) - amount, 0, status->maxStamina);
    // Damage over time never knocks out.
    status->stamina = left > 0 ? int32_t(left) : std::clamp(1, 0, status->maxStamina);
    SendHitPoints();
}

// Row damage 20, attack 3, factor 1.5 and defence 10 give 20 × 3 × 1.5 − 10 = 80. The same hit
// when not direct gives 20 × 1.5 − 10 = 20. An enemy without stamina ignores further hits, so its
// knockout is not handled twice.
void CEnemyHitReaction::OnHit(const CDamageRowRef* ref, const CHitShape* shape, CActor* attacker, bool direct)
{
    CCharacterStatus* status = Status();
    if (ref == nullptr || status == nullptr || status->stamina < 1 || status->HasFlags(kStatusDisabled))
        return;
    const CCharacterStatus* by = StatusOf(attacker);
    // Only a friendly attacker scales the damage; for others, or for none, the row's value stands
    // as it is.
    const CCharacterStatus* a = by != nullptr && by->HasFlags(kStatusFriendly) ? by : nullptr;
    const CParamRowView& row = ref->row;
    const int32_t rowDamage = row.U16(kDamageRowDamage);
    int32_t d0 = rowDamage;
    if (a != nullptr) {
        // The ref needs no null check, because StatusOf found a status through it.
        const float factor = attacker->GetRef()->GetGaugeSpeedFactor();
        if (direct) {
            const auto* player = dynamic_cast<const CQuestPlayerStatus*>(a);
            // damage × attack in 64 bits before the factor.
            const int64_t product = int64_t(d0) * (player != nullptr ? player->attack : 1);
            d0 = TruncSaturated(double(product) * double(factor));
        } else {
            d0 = TruncSaturated(double(d0) * double(factor));
        }
    }
    const CParamRowView enemyRow = EnemyRowOf(status);
    // A negative defence counts as 0 and so cannot add damage. A defence above the damage leaves
    // 0, not a gain in stamina.
    int32_t d = std::max(0, d0 - std::max<int32_t>(0, enemyRow.S16(kEnemyDefence)));
    if (IsCountdownBusy())
        d = 0;
    // Tests the row's damage rather than d: a hit that was fully absorbed still sparks, with the
    // no-damage look, while a row without damage shows nothing.
    if (by != nullptr && !by->HasFlags(kStatusNetworkCopy) && rowDamage > 0)
        ShowHitEffect(d, shape, attacker);
    // Must stay ahead of the gauges and stamina, which a copy does not change from here.
    if (status->HasFlags(kStatusNetworkCopy))
        return;
    CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    if (d > 0) {
        GetCharacterEventServices().ShowCharacterGauge(m_handle);
        // An enemy of type 2 keeps its stamina, yet the hit still shows its gauge and reaches its
        // status gauges and reaction meter.
        if (enemyRow.S16(kEnemyType) != 2)
            status->stamina = int32_t(std::clamp<int64_t>(int64_t(status->stamina) - d, 0, status->maxStamina));
        if (gauges != nullptr)
            gauges->OnDamaged(d, &row);
        SendHitPoints();
        if (status->stamina < 1) {
            CCharacterEventServices& services = GetCharacterEventServices();
            services.CountQuestEnemy(status->characterId);
            services.AddQuestGauge(enemyRow.S16(kEnemyReward), HandleOf(attacker), false);
            const Vector4 at{status->position[0], status->position[1], status->position[2], 1.0f};
            DropRemainingItems(m_components, at, enemyRow.S16(kEnemyDropRow));
            if (CActionScriptPlayer* player = m_components->GetActionScriptPlayer())
                player->RequestKnockoutState();
        } else if (CReactionMeterPart* meter = m_components != nullptr ? m_components->GetReactionMeter() : nullptr) {
            // A full meter flinches: the second hit state, while the state
            // takes hit reactions.
            meter->Add(float(d));
            CActionScriptPlayer* player = m_components->GetActionScriptPlayer();
            if (meter->IsFull() && player != nullptr)
                player->RequestHitState(2);
        }
    }
    // Runs for d of 0 too, so a row can carry effects without doing damage. An amount of 0 marks
    // an unused effect slot.
    if (gauges != nullptr) {
        if (const int32_t amount = row.U16(kDamageRowEffectAmountA); amount > 0)
            ApplyEffect(row.U8(kDamageRowEffectTypeA), amount);
        if (const int32_t amount = row.U16(kDamageRowEffectAmountB); amount > 0)
            ApplyEffect(row.U8(kDamageRowEffectTypeB), amount);
    }
}

void CEnemyHitReaction::ShowHitEffect(int32_t damage, const CHitShape* shape, CActor* attacker)
{
    SparkAt(damage, shape, attacker, false, kEnemySparkEffect, kEnemySparkSound);
}

// Types 1 to 3 feed gauges 0 to 2, and types 11 and 12 feed gauges 4 and 5. Unlisted types are
// ignored.
void CEnemyHitReaction::ApplyEffect(int32_t type, int32_t amount)
{
    switch (type) {
    case 1:
    case 2:
    case 3:
        FeedGauge(type - 1, amount);
        break;
    case 11:
    case 12:
        FeedGauge(type - 7, amount);
        break;
    // Adds stamina up to the maximum. The feedback call shows nothing, since the enemy version of
    // ShowFeedback is empty.
    case 33:
        if (CCharacterStatus* status = Status())
            status->stamina = int32_t(std::clamp<int64_t>(int64_t(status->stamina) + amount, 0, status->maxStamina));
        ShowFeedback(33);
        break;
    default:
        break;
    }
}

// --- CQuestPlayerHitReaction ------------------------------------------------

void CQuestPlayerHitReaction::ApplyDamage(int32_t amount)
{
    // The loss goes to the shared quest gauge with -1 in place of the handle that OnHit passes.
    if (!IsCountdownBusy())
        GetCharacterEventServices().SubtractQuestGauge(amount, -1);
}

// Counts calls, not elapsed time, so the cooldown lasts 30 updates whatever their length.
void CQuestPlayerHitReaction::Update(float)
{
    if (m_feedbackCooldown > 0)
        --m_feedbackCooldown;
}

// Guard is combatStatA times the gauge factor: a stat of 20 at factor 2.0 takes 40 off a row
// damage of 50 and leaves 10. Unlike the enemy version there is no early return for network
// copies; they skip the spark and hit state 4 but still go through the damage and effects below.
void CQuestPlayerHitReaction::OnHit(const CDamageRowRef* ref, const CHitShape* shape, CActor* attacker, bool)
{
    CCharacterStatus* status = Status();
    if (ref == nullptr || status == nullptr)
        return;
    const CParamRowView& row = ref->row;
    const int32_t rowDamage = row.U16(kDamageRowDamage);
    const int32_t kind = row.U8(kDamageRowReactionKind);
    CStatusGaugeSet* gauges = m_components != nullptr ? m_components->GetGaugeSet() : nullptr;
    const auto* player = dynamic_cast<const CQuestPlayerStatus*>(status);
    const float factor = gauges != nullptr ? gauges->GetFactor(6) : 1.0f;
    const int32_t guard = TruncSaturated(double(player != nullptr ? player->combatStatA : 0) * double(factor));
    int32_t d = std::max(0, rowDamage - guard);
    // Kind 4 does no damage whatever the row says; it works through its hit state and the row's
    // effects.
    if (IsCountdownBusy() || kind == 4)
        d = 0;
    CActionScriptPlayer* script = m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr;
    if (!status->HasFlags(kStatusNetworkCopy)) {
        if (kind == 4) {
            // Passes 1 so that SparkAt keeps the normal spark, although d is 0 here.
            ShowHitEffect(1, shape, attacker);
            if (script != nullptr)
                script->RequestHitState(4);
        } else if (rowDamage > 0) {
            ShowHitEffect(d, shape, attacker);
        }
    }
    if (d > 0) {
        GetCharacterEventServices().SubtractQuestGauge(d, m_handle);
        if (gauges != nullptr)
            gauges->OnDamaged(d, &row);
        // Reached only when damage remains after the guard, so an absorbed hit leaves the held
        // item alone.
        status->heldItemId = -1;
        // The kind doubles as the number of the hit state. Kind 4 was requested above, and other
        // values cause no state.
        if (kind >= 1 && kind <= 3 && script != nullptr)
            script->RequestHitState(kind);
    }
    if (gauges != nullptr) {
        if (const int32_t amount = row.U16(kDamageRowEffectAmountA); amount > 0)
            ApplyEffect(row.U8(kDamageRowEffectTypeA), amount);
        if (const int32_t amount = row.U16(kDamageRowEffectAmountB); amount > 0)
            ApplyEffect(row.U8(kDamageRowEffectTypeB), amount);
    }
}

// The true argument halves the own radius and flattens the hit direction in SparkPoint.
void CQuestPlayerHitReaction::ShowHitEffect(int32_t damage, const CHitShape* shape, CActor* attacker)
{
    SparkAt(damage, shape, attacker, true, kPlayerSparkEffect, kPlayerSparkSound);
}

void CQuestPlayerHitReaction::ShowFeedback(int32_t type)
{
    const CCharacterStatus* status = Status();
    // A new type shows at once, while a repeated one waits for the cooldown. Every call restarts
    // the cooldown, even one that shows nothing, so type 21 arriving every 10 updates shows just
    // the first time.
    if (status != nullptr && (type != m_lastFeedback || m_feedbackCooldown == 0)) {
        for (const Feedback& f : kFeedbacks) {
            if (f.type != type)
                continue;
            if (CEventSlotsPart* slots = m_components != nullptr ? m_components->GetEventSlots() : nullptr)
                slots->StartKeepEffect(0, f.effect, kFeedbackNode, false, false);
            const Vector4 at{status->position[0], status->position[1], status->position[2], 1.0f};
            PlaySe3d(f.sound, kVolume, at, GetSceneSeRange());
            ++m_feedbackShows;
        }
    }
    m_lastFeedback = type;
    m_feedbackCooldown = kFeedbackFrames;
}

// Called from OnHit after it has found a gauge set, which is why the components and gauges are
// used without null checks.
void CQuestPlayerHitReaction::ApplyEffect(int32_t type, int32_t amount)
{
    CStatusGaugeSet* gauges = m_components->GetGaugeSet();
    const CCharacterStatus* status = Status();
    const bool local = status != nullptr && status->HasFlags(kStatusLocalPlayer);
    float bonus = 0.0f;
    // Types 41 to 44 are 21 to 24 with a longer duration: 42 becomes 22 and feeds gauge 14 with a
    // bonus of 15.
    if (type >= 41 && type <= 44) {
        type -= 20;
        bonus = kFeedbackDurationBonus;
    }
    switch (type) {
    case 1:
    case 2:
    case 3:
        FeedGauge(type - 1, amount);
        break;
    case 11:
        FeedGauge(4, amount);
        break;
    case 13:
        // Climbs through three gauges: 7 is fed first, 8 once 7 is on, and 9 once 8 is on. The
        // higher gauge is tested first, so 9 is chosen even if 7 is still on.
        FeedGauge(gauges->TestOn(8) ? 9 : (gauges->TestOn(7) ? 8 : 7), amount);
        break;
    case 14:
        // Gauge 2 stops even during a busy countdown, when the feed to gauge 10 is dropped.
        StopGauge(2);
        FeedGauge(10, amount);
        break;
    case 15:
    case 16:
        FeedGauge(type - 4, amount);
        break;
    case 21:
    case 22:
    case 23:
    case 24:
        if (CStatusGauge* gauge = gauges->GetGauge(type - 8)) {
            // Set before the feed so that the bonus is in place if this amount starts the gauge.
            // It is written every time, so a plain type 21 clears what a 41 left behind.
            gauge->durationBonus = bonus;
            FeedGauge(type - 8, amount, true);
        }
        ShowFeedback(type);
        break;
    case 25:
        FeedGauge(18, amount);
        break;
    case 31:
        // On a status without the local player flag this effect does nothing.
        if (local)
            GetCharacterEventServices().AddQuestGauge(amount, m_handle, false);
        break;
    case 32:
        if (local) {
            if (CLevelCounterPart* counter = m_components->GetLevelCounter())
                counter->Add(amount);
            // Shown even when there is no level counter to add to.
            ShowFeedback(32);
        }
        break;
    case 34:
        if (gauges->GetGauge(0) != nullptr) {
            StopGauge(0);
            ShowFeedback(34);
        }
        break;
    case 35:
        for (int32_t n = 0; n < kGaugeCount; ++n) {
            // Spares gauges 13 to 16, the ones that types 21 to 24 feed, and stops the rest.
            if (n < 13 || n > 16)
                StopGauge(n);
        }
        ShowFeedback(35);
        break;
    default:
        break;
    }
}
