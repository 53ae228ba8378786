/*
 * Moves one AI character along its route, one Update at a time, and notices when it has stopped
 * getting anywhere. Attach comes first, since it stores the handle through which later calls find
 * the character. Update then runs route, follower and area action, and lets steering write a
 * command only when no area action is active. Every stage shares m_flags: any set bit halts
 * ordinary movement. StuckTest sets the stuck bit, and Recover later probes for a way out and
 * either clears it or marks the character stuck for good.
 */
#include "ai/AiActorBrain.h"

#include "ai/AiCharacters.h"
#include "ai/AiMailbox.h"
#include "ai/AiManager.h"
#include "world/CurrentMsbMap.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"

#include <cmath>

namespace {

// A window closes once its time exceeds kWindow, and the character is stuck only if both the path
// walked and the net displacement are below their limits.
constexpr float kWindow = 1.0f;
constexpr float kMinWindowPath = 1.0f;
constexpr float kMinDisplacement = 0.2f;
constexpr float kRecoveryDelay = 3.0f;
// Stops the timer growing while recovery waits for a probe permit.
constexpr float kRecoveryCap = 9999.0f;
// Value of the top byte in a character's hit id: 0x02000005 is a character, 0x01000005 is not.
constexpr int32_t kCharacterHandleKind = 2;

float Distance(const float a[3], const float b[3])
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void CAiActorBrain::SetCharacter(CActor* character)
{
    if (character != nullptr && GetAiCharacters() != nullptr)
        m_handle = GetAiCharacters()->GetHandle(character);
}

// The handle is resolved afresh on each call instead of keeping a pointer, so callers must expect
// null whenever it no longer resolves.
CActor* CAiActorBrain::GetCharacter() const
{
    IAiCharacters* characters = GetAiCharacters();
    return characters != nullptr && m_handle >= 0 ? characters->Resolve(m_handle) : nullptr;
}

void CAiActorBrain::Attach(CActor* character, CAiMailbox* mailbox)
{
    if (character == nullptr)
        return;
    // SetCharacter has to run before the steering line below, because GetCharacter resolves the
    // handle it stores.
    m_mailbox = mailbox;
    SetCharacter(character);
    m_route.SetOwner(this);
    m_follower.SetOwner(this);
    m_steering.SetCharacter(GetCharacter());
}

void CAiActorBrain::Suspend()
{
    // Set even when the character does not resolve. The restart in Update clears only the two
    // stuck bits, so a suspended or stopped brain stays halted through it.
    m_flags |= kFlagSuspended;
    if (CActor* character = GetCharacter())
        GetAiCharacters()->WriteCommand(character, kAiActionStand, nullptr);
}

void CAiActorBrain::Stop()
{
    m_flags |= kFlagStopped;
    if (CActor* character = GetCharacter())
        GetAiCharacters()->WriteCommand(character, kAiActionStand, nullptr);
}

void CAiActorBrain::Update(float dt)
{
    IAiCharacters* characters = GetAiCharacters();
    CActor* character = GetCharacter();
    if (m_routeEnabled == 0 || character == nullptr) {
        if (m_mailbox != nullptr)
            m_mailbox->Clear();
        return;
    }
    if (characters->IsCarriedOrHeld(character))
        return;
    // Forgetting the last region makes the one the character stands in count as newly entered, so
    // its area action may start again.
    if (m_restart != 0) {
        m_restart = 0;
        m_flags &= ~(kFlagStuck | kFlagStuckForGood);
        m_areaAction = CAiAreaAction{};
        m_lastRegion = -1;
    }
    m_steering.SetCharacter(character);
    // Runs ahead of the flag test below, so a character freed here moves again in the same update.
    if ((m_flags & kFlagStuck) != 0 && (m_flags & kFlagStuckForGood) == 0 && m_route.hasRoute != 0)
        Recover(character, dt);
    if (m_flags == 0) {
        if (m_route.hasRoute != 0)
            m_route.Update(dt);
        if (m_follower.IsActive())
            m_follower.Update();
        m_areaAction.Update(character, dt);
        float p[3] = {};
        characters->GetPosition(character, p);
        CCurrentMsbMap* map = GetCurrentMsbMap();
        const int32_t region = map != nullptr ? map->GetRegionIdAt(Vector4{p[0], p[1], p[2], 1.0f}) : -1;
        // A character that cannot turn would wait in the turn for ever.
        if (region >= 0 && region != m_lastRegion && characters->HasKindData(character) &&
            m_areaAction.CanStart(region))
            m_areaAction.Start(region, character);
        // Stored even if no action started, so a region is tried once on entry and not again until
        // the character has left it.
        m_lastRegion = region;
        if (m_areaAction.IsActive()) {
            m_areaAction.WriteOutput(character);
        } else {
            // A character the character manager does not update cannot walk,
            // and standing so is no sign of being stuck: the window starts
            // over once it is updated again.
            if (characters->IsLeftOutOfUpdates(character))
                RestartStuckWindow(character);
            else if ((characters->GetStatusFlags(character) & kAiStatusStuckTest) != 0)
                StuckTest(character, dt);
            // A cat found stuck just now keeps the stand it was given.
            const int32_t status = m_follower.GetStatus();
            if ((m_flags & kFlagStuck) == 0 && characters->HasKindData(character) && m_follower.IsActive() &&
                status >= 0 && status <= 99) {
                Vector4 target;
                if (m_follower.GetSteerTarget(&target))
                    m_steering.Steer(target);
                else
                    characters->WriteCommand(character, kAiActionStand, nullptr);
            }
        }
    }
    if (m_mailbox != nullptr)
        m_mailbox->Clear();
}

void CAiActorBrain::StuckTest(CActor* character, float dt)
{
    float p[3] = {};
    GetAiCharacters()->GetPosition(character, p);
    m_windowTime += dt;
    m_windowPath += Distance(p, m_lastPosition);
    if (m_windowTime > kWindow) {
        m_displacement = Distance(m_anchor, p);
        if (m_windowPath < kMinWindowPath && m_displacement < kMinDisplacement) {
            m_flags |= kFlagStuck;
            GetAiCharacters()->WriteCommand(character, kAiActionStand, nullptr);
        }
        m_windowTime = 0.0f;
        m_windowPath = 0.0f;
        for (int i = 0; i < 3; ++i)
            m_anchor[i] = p[i];
    }
    for (int i = 0; i < 3; ++i)
        m_lastPosition[i] = p[i];
}

// Both positions must be reset: an old m_lastPosition would add a false jump to the path, and an
// old anchor a false displacement.
void CAiActorBrain::RestartStuckWindow(CActor* character)
{
    float p[3] = {};
    GetAiCharacters()->GetPosition(character, p);
    m_windowTime = 0.0f;
    m_windowPath = 0.0f;
    for (int i = 0; i < 3; ++i) {
        m_anchor[i] = p[i];
        m_lastPosition[i] = p[i];
    }
}

void CAiActorBrain::Recover(CActor* character, float dt)
{
    if (m_recoveryTimer < kRecoveryCap)
        m_recoveryTimer += dt;
    CAiManager* manager = CAiManager::Get();
    // The permit is asked for last, so none is taken before the delay has passed.
    if (m_recoveryTimer <= kRecoveryDelay || manager == nullptr || !manager->TakeProbePermit())
        return;
    Vector4 target{0.0f, 0.0f, 0.0f, 1.0f};
    if (!m_follower.IsActive() || !m_follower.GetSteerTarget(&target)) {
        target = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        m_recoveryTimer = 0.0f;
    }
    const float heading = m_steering.HeadingTowards(target);
    const float radius = GetAiCharacters()->GetHitRadius(character) - 0.02f;
    float detour = 0.0f;
    // A detour counts only if its own heading needs no further detour and the probe finds it
    // clear; otherwise the character stays stuck and tries again after another delay. With no
    // detour and the direct way blocked it is stuck for good, and Update stops calling Recover
    // until a restart.
    if (m_steering.FindDetour(heading, &detour)) {
        float again = 0.0f;
        if (!m_steering.FindDetour(detour, &again) && ProbeClear(character, detour, radius))
            m_flags &= ~kFlagStuck;
    } else if (ProbeClear(character, heading, radius)) {
        m_flags &= ~kFlagStuck;
    } else {
        m_flags |= kFlagStuckForGood;
    }
    m_recoveryTimer = 0.0f;
}

// Tests a capsule reaching 0.8 ahead and rising on the way: for radius 0.28 it runs from 0.94 to
// 1.88 above the character's position. Without a map hit world the way counts as clear.
bool CAiActorBrain::ProbeClear(CActor* character, float heading, float radius) const
{
    if (g_mapHitWorld == nullptr)
        return true;
    float p[3] = {};
    GetAiCharacters()->GetPosition(character, p);
    const Vector4 start{p[0], p[1] + 0.8f + radius * 0.5f, p[2], 1.0f};
    const Vector4 end{p[0] + 0.8f * std::sin(heading), p[1] + 1.6f + radius, p[2] + 0.8f * std::cos(heading), 1.0f};
    CHitCapsule probe;
    probe.group = 1;
    probe.collideMask = 0x60;
    probe.ownerId = 0;
    probe.SetSegment(start, end, 0, radius);
    CHitResult result;
    result.Clear();
    g_mapHitWorld->TestShape(&probe, &result);
    for (int32_t i = 0; i < result.idCount; ++i) {
        const int32_t id = result.ids[i];
        // Characters, including this one, do not block the way; any other valid id does.
        if (id != -1 && (static_cast<uint32_t>(id) >> 24) != kCharacterHandleKind)
            return false;
    }
    return true;
}
