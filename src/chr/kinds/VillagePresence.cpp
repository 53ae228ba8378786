/*
 * Sends the local village player's position, area, action state and mood to the other machines,
 * and plays received ones back on a remote player's character. On send frames the local actor's
 * Update packs two words and sends them with the position. On apply frames the remote actor's
 * UpdateKindData unpacks the peer's record, shows or hides the character by area, and hands the
 * goal to the smoother, whose Update moves the status towards it. Packing functions and their
 * readers share one bit layout and must change together. SetPresence also brings in or drops a
 * carried or held partner.
 */
#include "chr/kinds/VillagePresence.h"

#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/ItemObjectManager.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/CharacterLink.h"
#include "chr/parts/EmotionPart.h"
#include "chr/parts/HeldItemPart.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "multiplayer/PlayerSync.h"
#include "village/VillageServices.h"
#include "world/HitBody.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>

namespace presence {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr uint32_t kMagnitudeLimit = 0x4000;
constexpr uint32_t kMagnitudeMask = 0x3FFF;

NoticeCountersTest g_noticeCounters = nullptr;

// Sign bit and 14-bit magnitude (0x4000 and beyond go out as 0).
uint32_t Signed14(int32_t value, uint32_t signBit, uint32_t shift)
{
    // Negating INT32_MIN would overflow, so it is given the limit directly. With sign bit 1 and
    // shift 1, -1 becomes 1 | (1 << 1) = 3; 20000 is cut to 0x4000, which the mask turns into 0.
    const uint32_t magnitude = value < 0 ? (value == INT32_MIN ? kMagnitudeLimit : uint32_t(-value)) : uint32_t(value);
    const uint32_t limited = magnitude > kMagnitudeLimit ? kMagnitudeLimit : magnitude;
    return (value < 0 ? signBit : 0u) | ((limited & kMagnitudeMask) << shift);
}

int32_t Unsigned14(uint32_t word, uint32_t signBit, uint32_t shift)
{
    const int32_t magnitude = int32_t((word >> shift) & kMagnitudeMask);
    return (word & signBit) != 0 ? -magnitude : magnitude;
}

}  // namespace

uint32_t EncodeArea(int32_t area)
{
    if (area < 0 || area > 999)
        return kAreaLeft;
    // Area 220 gives the digits 2, 2, 0 and the word 2 << 6 | 2 << 3 | 0 = 144. Area 189 stops at
    // its 8, which does not fit in 3 bits.
    const int32_t digits[3] = {area / 100, area / 10 % 10, area % 10};
    uint32_t word = 0;
    for (int32_t digit : digits) {
        if (digit > 7)
            return kAreaLeft;
        word = word << 3 | uint32_t(digit);
    }
    return word;
}

int32_t DecodeArea(uint32_t word)
{
    // Drops the state and mood bits, so a whole word A can be passed in. 144 gives 2 * 100 + 2 *
    // 10 + 0 = 220.
    word &= 0x1FF;
    if (word == kAreaLeft)
        return -1;
    return int32_t(word >> 6 & 7) * 100 + int32_t(word >> 3 & 7) * 10 + int32_t(word & 7);
}

// The state is cut to its low byte, so 300 goes out as 44 and the reader cannot tell the two
// apart.
uint32_t PackWordA(int32_t area, int32_t state, int32_t mood)
{
    return EncodeArea(area) | (uint32_t(state) & 0xFF) << 9 | Signed14(mood, 1u << 17, 18);
}

uint32_t PackWordB(int32_t emotion, int32_t parameter, bool turnedNegative, bool turnedPositive)
{
    return Signed14(emotion, 1u, 1) | Signed14(parameter, 1u << 15, 16) | (turnedNegative ? kTurnedNegative : 0u) |
           (turnedPositive ? kTurnedPositive : 0u);
}

int32_t WordAState(uint32_t word) { return int32_t(word >> 9 & 0xFF); }
int32_t WordAMood(uint32_t word) { return Unsigned14(word, 1u << 17, 18); }
int32_t WordBEmotion(uint32_t word) { return Unsigned14(word, 1u, 1); }
int32_t WordBParameter(uint32_t word) { return Unsigned14(word, 1u << 15, 16); }

float WrapOnce(float angle)
{
    if (angle > kPi)
        return angle - kTwoPi;
    if (angle < -kPi)
        return angle + kTwoPi;
    return angle;
}

float Wrap(float angle)
{
    // Subtracting from an infinity leaves it infinite, so the loops below would not end; a NaN
    // would fail both comparisons and come out unchanged.
    if (!std::isfinite(angle))
        return 0.0f;
    while (angle > kPi)
        angle -= kTwoPi;
    while (angle < -kPi)
        angle += kTwoPi;
    return angle;
}

void SetNoticeCountersTest(NoticeCountersTest test) { g_noticeCounters = test; }

NoticeCountersTest GetNoticeCountersTest() { return g_noticeCounters; }

bool NoticeCountersReady() { return g_noticeCounters != nullptr && g_noticeCounters(); }

}  // namespace presence

// The duration is computed once, here, so intervals that change later do not reach an existing
// smoother.
CRemoteMotionSmoother::CRemoteMotionSmoother(CActorComponents* components, CCharacterLoaderBase* loader)
    : CComponentPart(components, loader), m_duration(NetGetSendInterval() + 0.3f * NetGetApplyInterval())
{
}

CCharacterStatus* CRemoteMotionSmoother::Status() const
{
    return m_loader != nullptr ? m_loader->GetStatus() : nullptr;
}

// Starts a new glide from wherever the character stands now, replacing an unfinished one. The far
// time is kept, so it adds up across goals.
void CRemoteMotionSmoother::SetGoal(const float position[3], bool turnedLeft, bool turnedRight, int32_t state,
                                    bool snap, float heading)
{
    CCharacterStatus* status = Status();
    if (status == nullptr || position == nullptr)
        return;
    constexpr float kPi = std::numbers::pi_v<float>;
    constexpr float kTwoPi = 2.0f * kPi;
    m_moving = 0;
    m_elapsed = 0.0f;
    m_startHeading = presence::Wrap(status->rotation[1]);
    for (int i = 0; i < 3; ++i)
        m_goal[i] = position[i];
    m_goalHeading = presence::Wrap(heading);
    m_goalState = state;
    // Distance is measured on the ground, in x and z; height plays no part in the snap test or the
    // speed.
    const float dx = m_goal[0] - status->position[0];
    const float dz = m_goal[2] - status->position[2];
    const float d = std::sqrt(dx * dx + dz * dz);
    // A character more than 3 units from the goal, or one that has stayed 0.5 or more behind for
    // over 2 units of dt, is placed there instead of gliding.
    m_snap = snap || d > kSnapDistance || m_farTime > kFarTime ? 1 : 0;
    // Update interpolates the heading linearly, so shifting one end by a full turn picks the
    // direction. From 0 to -2 with a positive turn reported, the goal becomes 4.28 and the
    // character turns 4.28 upwards. From 0 to 2 with a negative turn, the start becomes 6.28 and
    // it turns 4.28 downwards. With no flag the shorter way is taken: 3.0 to -3.0 makes the goal
    // 3.28, a turn of 0.28.
    if (turnedRight && m_goalHeading - m_startHeading < kPi / 2.0f)
        m_goalHeading += kTwoPi;
    else if (turnedLeft && m_goalHeading - m_startHeading > -kPi / 2.0f)
        m_startHeading += kTwoPi;
    else if (m_goalHeading - m_startHeading > kPi)
        m_startHeading += kTwoPi;
    else if (m_goalHeading - m_startHeading < -kPi)
        m_goalHeading += kTwoPi;
    m_moving = d > 0.001f || std::fabs(m_goalHeading - m_startHeading) > 0.001f ? 1 : 0;
    if (CActionScriptPlayer* player = m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr)
        if (state != player->GetCurrentState())
            player->SetRequestedState(state);
    // No send interval would make the duration 0: such a goal is snapped to.
    if (m_duration > 0.0f)
        m_speed = d / m_duration;
    else
        m_snap = 1;
}

void CRemoteMotionSmoother::Update(float dt)
{
    CCharacterStatus* status = Status();
    if (status == nullptr)
        return;
    // A snap also moves the hit body, while the glide below writes the status alone. Clearing both
    // flags leaves the character at rest until the next goal.
    if (m_snap != 0) {
        for (int i = 0; i < 3; ++i)
            status->position[i] = m_goal[i];
        status->rotation[1] = m_goalHeading;
        if (CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr)
            body->SetPosition({m_goal[0], m_goal[1], m_goal[2], 1.0f});
        m_moving = 0;
        m_snap = 0;
        return;
    }
    if (m_moving == 0) {
        m_farTime = 0.0f;
        return;
    }
    const float dx = m_goal[0] - status->position[0];
    const float dz = m_goal[2] - status->position[2];
    const float h = std::sqrt(dx * dx + dz * dz);
    // Time piles up while the goal is 0.5 or more away and drops to 0 once it is nearer. SetGoal
    // reads it to decide on a snap.
    m_farTime = h < kFarDistance ? 0.0f : m_farTime + dt;
    const float step = dt * m_speed;
    // The last step lands on the goal instead of overshooting, and takes over its height, which
    // the partial steps leave alone. With a step of 0 or more, a distance of 0 ends here too, so
    // the division by h below does not meet it.
    if (h <= step) {
        for (int i = 0; i < 3; ++i)
            status->position[i] = m_goal[i];
    } else {
        status->position[0] += dx / h * step;
        status->position[2] += dz / h * step;
    }
    m_elapsed += dt;
    // The heading follows time, not distance: at t = 0.5 a turn from 3.0 to 3.28 stands at 3.14.
    // The result can lie outside [-pi, pi]; SetGoal wraps it when the next goal starts.
    if (m_elapsed < m_duration) {
        const float t = m_elapsed / m_duration;
        status->rotation[1] = m_startHeading * (1.0f - t) + m_goalHeading * t;
    } else {
        status->rotation[1] = m_goalHeading;
        m_moving = 0;
    }
}

// The village player kinds' presence (CharacterKinds.h).

namespace {

constexpr int32_t kNoticeArea = 220;
constexpr int32_t kReadOnlyUiFlag = 63;
constexpr int32_t kCostumeOnEntry = 860;
constexpr int32_t kCostumeOffEntry = 861;
constexpr uint8_t kCarryNone = 0, kCarryGrab = 3;
// No request is 0 for a carry but 7 for a lift, so a lift request of 0 counts as a request.
constexpr uint8_t kLiftNone = 7, kLiftTake = 10;

float Heading(const CCharacterStatus& status) { return status.rotation[1]; }

// Lays out 24 bytes: x, y, z and heading as little-endian float bits from 0 to 15, word A at 16
// and word B at 20. Without a channel nothing is sent.
void SendPosition(const CCharacterStatus& status, uint32_t wordA, uint32_t wordB)
{
    CNetCharacterChannel* channel = NetGetCharacterChannel();
    if (channel == nullptr)
        return;
    uint8_t message[kCharacterPositionSize];
    const float floats[4] = {status.position[0], status.position[1], status.position[2], Heading(status)};
    for (int i = 0; i < 4; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &floats[i], sizeof bits);
        StoreLe32(message + 4 * i, bits);
    }
    StoreLe32(message + 16, wordA);
    StoreLe32(message + 20, wordB);
    channel->Send(kCharacterPosition, message, sizeof message);
}

int32_t AreaId()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->GetAreaId() : 0;
}

// One failed check refuses the notice. The time of day counts outside a session alone; within one
// the notice can still hold after the day's time is up. Either of the two costume entries being
// active is enough at the end.
bool NoticeHolds()
{
    if (CCharacterManager::Get() == nullptr || AreaId() != kNoticeArea)
        return false;
    if (UiFlagGet(kReadOnlyUiFlag) != 0 || !presence::NoticeCountersReady())
        return false;
    const CVillageData* village = GameDataVillage();
    if (village == nullptr)
        return false;
    if (!IsMultiplayerActive() && village->GetProgress().IsDayTimeUp())
        return false;
    const CVillageServices& services = GetVillageServices();
    if (services.HasTalkManager() && services.IsTalkBusy())
        return false;
    return village->IsEntryActive(kCostumeOnEntry) || village->IsEntryActive(kCostumeOffEntry);
}

bool CostumeDiffers(const CPeerCharacterRecord& record, const CCharacterStatus& status)
{
    return (record.costume != 0) != ((status.flags2 & kStatus2Costume) != 0);
}

// A negative id or a missing manager leaves the handle untouched, so the caller has to initialise
// it. The handle can be written although the result is null.
CActorRef* FindPartner(int32_t characterId, EntityHandle* handle)
{
    CCharacterManager* manager = CCharacterManager::Get();
    if (manager == nullptr || characterId < 0)
        return nullptr;
    *handle = EntityHandle(manager->FindHandleByCharacterId(characterId));
    CActor* actor = manager->Resolve(*handle);
    return actor != nullptr ? actor->GetRef() : nullptr;
}

void LetGo(EntityHandle partner)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* actor = manager != nullptr ? manager->Resolve(partner) : nullptr;
    if (actor != nullptr && actor->GetRef() != nullptr)
        actor->GetRef()->SetActive(false);
}

}  // namespace

// On a send frame of a session, a last message carries area 511. A peer decodes it to -1 and hides
// the character when that differs from its own area.
CVillagePlayer::~CVillagePlayer()
{
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (status != nullptr && IsMultiplayerActive() && NetIsSendFrame())
        SendPosition(*status, presence::kAreaLeft, 0);
}

void CVillagePlayer::Update(float dt)
{
    auto* status = m_loader != nullptr ? dynamic_cast<CVillagePlayerStatus*>(m_loader->GetStatus()) : nullptr;
    const float before = status != nullptr ? Heading(*status) : 0.0f;
    CActor::Update(dt);
    if (status == nullptr)
        return;
    if (IsMultiplayerActive()) {
        // Summing the turns of single frames keeps a direction that the sent heading cannot show.
        // Ten frames of 0.2 make 2.0, above the quarter turn of 1.57, so the positive flag goes
        // out. The sum restarts after a send.
        status->headingAccumulator += presence::WrapOnce(Heading(*status) - before);
        if (NetIsSendFrame()) {
            const CEmotionPart* emotion = m_components != nullptr ? m_components->GetEmotion() : nullptr;
            const CActionScriptPlayer* player =
                m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr;
            const float half = std::numbers::pi_v<float> / 2.0f;
            const uint32_t wordA = presence::PackWordA(AreaId(), player != nullptr ? player->GetCurrentState() : 0,
                                                       emotion != nullptr ? emotion->GetMoodId() : -1);
            const uint32_t wordB =
                presence::PackWordB(emotion != nullptr ? emotion->GetEmotionId() : -1,
                                    emotion != nullptr ? emotion->GetTransientExpression() : -1,
                                    status->headingAccumulator<-half, status->headingAccumulator> half);
            SendPosition(*status, wordA, wordB);
            status->headingAccumulator = 0.0f;
        }
    }
    status->flags2 &= uint16_t(~kStatus2Notice);
    if (NoticeHolds())
        status->flags2 |= kStatus2Notice;
}

void CRemoteVillagePlayer::Update(float dt)
{
    const auto* status =
        m_loader != nullptr ? dynamic_cast<CRemoteVillagePlayerStatus*>(m_loader->GetStatus()) : nullptr;
    // Without a living network object the character is not updated at all; it is hidden if it is
    // still shown.
    const CNetObject* object = status != nullptr ? NetResolveHandle(status->netObject) : nullptr;
    if (object != nullptr && object->alive)
        CActor::Update(dt);
    else if (m_ref != nullptr && m_ref->IsActive())
        SetPresence(false);
}

void CRemoteVillagePlayer::UpdateKindData(float dt)
{
    CActor::UpdateKindData(dt);
    if (!NetIsApplyFrame())
        return;
    auto* status = m_loader != nullptr ? dynamic_cast<CRemoteVillagePlayerStatus*>(m_loader->GetStatus()) : nullptr;
    CPeerCharacterRecord* record = status != nullptr ? status->GetSyncRecord() : nullptr;
    if (record == nullptr)
        return;
    // The value message goes to the member's profile, which the session
    // keeps; no session runs on this host, so there are none.
    if (CostumeDiffers(*record, *status))
        ToggleCostume();
    if (record->valid == 0)
        return;
    const int32_t area = presence::DecodeArea(record->wordA);
    // Pending carry and lift requests are stamped with the peer's area before the area test below
    // can return, so they get it even when the peer is elsewhere.
    if (record->carry.request != kCarryNone)
        record->carry.areaId = area;
    if (record->lift.request != kLiftNone)
        record->lift.areaId = area;
    if (area != AreaId()) {
        if (m_ref != nullptr && m_ref->IsActive())
            SetPresence(false);
        return;
    }
    bool snap = false;
    // A hidden character may still stand at an old place, so on its return it is snapped to the
    // goal rather than glided there.
    if (m_ref != nullptr && !m_ref->IsActive()) {
        SetPresence(true);
        snap = true;
    }
    if (CRemoteMotionSmoother* smoother = m_components != nullptr ? m_components->GetSmoother() : nullptr)
        smoother->SetGoal(record->position, (record->wordB & presence::kTurnedNegative) != 0,
                          (record->wordB & presence::kTurnedPositive) != 0, presence::WordAState(record->wordA), snap,
                          record->heading);
    CEmotionPart* emotion = m_components != nullptr ? m_components->GetEmotion() : nullptr;
    if (emotion == nullptr)
        return;
    const int32_t mood = presence::WordAMood(record->wordA);
    if (mood != emotion->GetMoodId() && emotion->SetMood(mood))
        emotion->Reapply();
    const int32_t id = presence::WordBEmotion(record->wordB);
    // The emotion starts on a change of id; a new parameter under the same id does not restart it.
    if (id != emotion->GetEmotionId())
        emotion->Play(id, presence::WordBParameter(record->wordB));
}

int32_t CRemoteVillagePlayer::SetPresence(bool on)
{
    if (m_components == nullptr || m_ref == nullptr)
        return 0;
    int32_t result = m_components->SetActive(on, m_loader);
    auto* status = m_loader != nullptr ? dynamic_cast<CRemoteVillagePlayerStatus*>(m_loader->GetStatus()) : nullptr;
    if (on) {
        CPeerCharacterRecord* record = status != nullptr ? status->GetSyncRecord() : nullptr;
        if (record == nullptr || NetGetPlayerSync() == nullptr)
            return result;
        if (CostumeDiffers(*record, *status))
            ToggleCostume();
        record->carry.progress = 0;
        EntityHandle partner = kNoHandle;
        if (record->carry.request != kCarryNone)
            if (CActorRef* target = FindPartner(record->carry.targetId, &partner)) {
                target->SetActive(true);
                if (record->carry.request == kCarryGrab) {
                    // Rebuilds the grip at once. The carrier takes, grabs and requests its state,
                    // then gets a zero-time update before the partner is set to carried and
                    // updated in turn; the items follow last. Naming CActor::Update bypasses this
                    // class's own test of the network object. The manager needs no null test here,
                    // as FindPartner has just found the partner through it.
                    m_ref->TakeCharacter(int32_t(partner));
                    m_ref->GrabCharacter();
                    m_ref->RequestCarryState();
                    CActor::Update(0.0f);
                    target->BeginCarried();
                    target->RequestCarriedState();
                    if (CActor* actor = CCharacterManager::Get()->Resolve(partner))
                        actor->Update(0.0f);
                    if (CItemObjectManager* items = GetItemObjectManager())
                        items->Update(0.0f);
                }
            }
        record->lift.progress = kLiftNone;
        if (record->lift.request != kLiftNone)
            if (CActorRef* target = FindPartner(record->lift.targetId, &partner)) {
                target->SetActive(true);
                // The partner is shown for a lift request of another value too, but the hold is
                // rebuilt for 10 alone, in the same carrier-first order as above.
                if (record->lift.request == kLiftTake) {
                    m_ref->TakeLiftTarget(int32_t(partner));
                    m_ref->GrabLiftTarget();
                    m_ref->RequestHoldState();
                    CActor::Update(0.0f);
                    target->HoldableLift();
                    target->RequestHeldState();
                    if (CActor* actor = CCharacterManager::Get()->Resolve(partner))
                        actor->Update(0.0f);
                    if (CItemObjectManager* items = GetItemObjectManager())
                        items->Update(0.0f);
                }
            }
        return result;
    }
    if (CCharacterLink* link = m_components->GetLink();
        link != nullptr && EntityHandle(link->GetTarget()) != kNoHandle) {
        // The handle is read before Release, so LetGo does not depend on what the link holds
        // afterwards. The partner is switched off as well, so that it does not stay behind without
        // its carrier.
        const EntityHandle partner = EntityHandle(link->GetTarget());
        link->Release();
        LetGo(partner);
    }
    if (CHeldItemPart* held = m_components->GetHeldItem();
        held != nullptr && EntityHandle(held->GetTarget()) != kNoHandle) {
        const EntityHandle partner = EntityHandle(held->GetTarget());
        held->Release();
        LetGo(partner);
    }
    if (CActionScriptPlayer* player = m_components->GetActionScriptPlayer())
        player->SetRequestedState(0);
    return result;
}
