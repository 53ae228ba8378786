/*
 * Runs three small parts on frame time: a busy test backed by two countdowns, a delayed respawn of
 * an enemy, and a cue window that either has an effect started or posts its end to the AI. In the
 * respawn part Fill supplies the enemy and its place, Arm or Start loads the timer, and Update
 * calls Respawn when it runs out. The cue part finds the end of its window by comparing the active
 * byte with its value at the previous update.
 */
#include "chr/combat/TimerParts.h"

#include "ai/AiManager.h"
#include "ai/AiMessages.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/parts/EventSlotsPart.h"
#include "graphics/MathConstants.h"
#include "graphics/MathTypes.h"
#include "multiplayer/NetEventSync.h"
#include "multiplayer/NetHandle.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int32_t kBusyActionNumber = 6;
constexpr int32_t kEnemyAgentKind = 1;

}  // namespace

void CCountdownPart::Update(float dt)
{
    for (float* timer : {&firstTimer, &secondTimer}) {
        if (*timer > 0.0f)
            *timer = std::fmax(*timer - dt, 0.0f);
    }
}

bool CCountdownPart::IsBusy() const
{
    if (busyMark != 0 || firstTimer > 0.0f || secondTimer > 0.0f)
        return true;
    // A missing loader, status, component set or script player counts as not busy.
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    const CActionScriptPlayer* player = m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr;
    return status != nullptr && status->HasFlags(kStatusCombatant | kStatusLocalPlayer) && player != nullptr &&
           player->GetActionNumber() == kBusyActionNumber;
}

void CDelayedSpawnPart::Fill(CActor* enemy, const float position[3], const float rotation[3], int32_t respawns,
                             float delay)
{
    actor = enemy;
    for (int32_t i = 0; i < 3; ++i) {
        spawnPosition[i] = position[i];
        spawnRotation[i] = rotation[i];
    }
    count = respawns;
    period = delay;
}

// Takes the count as given, without using one up as Arm does, and leaves period alone.
void CDelayedSpawnPart::Start(int32_t newCount, float seconds)
{
    count = newCount;
    timer = seconds > 0.0f ? seconds : kSoon;
}

void CDelayedSpawnPart::Stop()
{
    // With a count of 0 a later Arm does nothing, and the zero timer keeps Update idle.
    count = 0;
    timer = 0.0f;
}

void CDelayedSpawnPart::Arm()
{
    if (count == 0)
        return;
    // A negative count never runs out. With count 2 and period 5, Arm leaves count 1 and timer 5.
    if (count > 0)
        --count;
    // A period of 0 or less would leave the timer idle and the respawn used
    // up: it fires at the next update instead.
    timer = period > 0.0f ? period : kSoon;
}

void CDelayedSpawnPart::Update(float dt)
{
    if (timer <= 0.0f)
        return;
    timer -= dt;
    if (timer <= 0.0f) {
        // Back to idle before the attempt, so one run of the timer gives one respawn.
        timer = 0.0f;
        Respawn();
    }
}

void CDelayedSpawnPart::Respawn()
{
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    if (ref == nullptr || !ref->Revive())
        return;
    const CCharacterStatus* status = ref->GetStatus();
    // A network copy is revived but not placed here, and it neither registers an agent nor sends
    // the respawn message.
    if (status == nullptr || status->HasFlags(kStatusNetworkCopy))
        return;
    Place();
    if (CAiManager* ai = CAiManager::Get()) {
        const int32_t handle = int32_t(actor->GetHandle());
        // Agents are found by the actor's handle, so one left from before is removed ahead of the
        // new registration. Without a combat row the enemy ends up with no agent.
        const CAiHandle old = ai->FindAgentByKey(handle);
        if (old != kNullAiHandle)
            ai->RemoveAgent(old);
        // The logic id is the s16 at byte 4 of the combat row.
        const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status);
        const CParamRowView row = common != nullptr ? common->GetCombatRow() : CParamRowView{};
        if (row)
            ai->RegisterAgent(row.S16(4), actor, status->characterId, kEnemyAgentKind);
    }
    if (IsMultiplayerActive() && g_netEventSync != nullptr)
        g_netEventSync->SendRespawn(int32_t(actor->GetHandle()));
}

bool CDelayedSpawnPart::Place()
{
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    if (ref == nullptr)
        return false;
    Matrix44 m = RotationZXY(spawnRotation[0], spawnRotation[1], spawnRotation[2]);
    // Row 3 of the matrix holds the translation, so the position is written there after the
    // rotation is built.
    m(3, 0) = spawnPosition[0];
    m(3, 1) = spawnPosition[1];
    m(3, 2) = spawnPosition[2];
    ref->SetPositionAndHeading(m);
    // A step of 0 runs the actor's update at the new place without time passing.
    actor->Update(0.0f);
    return true;
}

void CCuePart::Update(float)
{
    // The window has closed since the last update. An effect started during it takes the place of
    // the message, and silenced holds the message back too.
    if (wasActive != 0 && active == 0) {
        if (effectStarted == 0 && silenced == 0) {
            CAiMessage message;
            ClearAiMessage(&message);
            message.kind = kAiMessageCueEnded;
            message.source = m_owner;
            message.target = -1;
            message.argC = cueValue;
            const CCharacterStatus* status = m_components != nullptr ? m_components->GetStatus() : nullptr;
            if (status != nullptr) {
                for (int32_t i = 0; i < 3; ++i)
                    message.position[i] = status->position[i];
            }
            PostAiMessage(&message);
        }
        // Cleared at the end of each window, so that the next one can post its own end.
        effectStarted = 0;
    }
    wasActive = active;
    CEventSlotsPart* slots = m_components != nullptr ? m_components->GetEventSlots() : nullptr;
    if (active != 0 && effectStarted != 0 && slots != nullptr && slots->IsKeepEffectAlive(kKeepSlot))
        slots->KeepKeepEffect(kKeepSlot);
}

void CCuePart::StartEffect()
{
    CEventSlotsPart* slots = m_components != nullptr ? m_components->GetEventSlots() : nullptr;
    // If the slot's effect is still alive, effectStarted isn't set, so the end of this window can
    // still be posted.
    if (muted != 0 || active == 0 || slots == nullptr || slots->IsKeepEffectAlive(kKeepSlot))
        return;
    effectStarted = 1;
    slots->StartKeepEffect(kKeepSlot, kEffect, kEffectNode, false, false);
}
