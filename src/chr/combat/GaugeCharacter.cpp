/*
 * Carries out what a status gauge asks of its character, so gauge code needs no knowledge of
 * actors, loaders or components. Status data is read through the loader, and effects, script
 * requests and damage go through the component container. Both are checked on each call, and a
 * missing piece makes a request do nothing and a query return a neutral value such as 0, -1, false
 * or an empty row. Whether the character is an enemy or a quest player is found by casting its
 * status record.
 */
#include "chr/combat/GaugeCharacter.h"

#include "ai/AiMessages.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/combat/GaugeSets.h"
#include "chr/combat/HitReaction.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/EventSlotsPart.h"
#include "multiplayer/NetEventSync.h"
#include "multiplayer/NetHandle.h"
#include "sound/SePlayer.h"
#include "village/VillageRules.h"

#include <cmath>

namespace {

constexpr int32_t kEndSoundVolume = 127;
// Character.param's imported-cat link (1..20, 0 none).
constexpr uint32_t kImportedLinkOffset = 69;

}  // namespace

uint16_t CGaugeCharacter::GetStatusFlags() const
{
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    return status != nullptr ? status->flags : 0;
}

void CGaugeCharacter::SetStatusFlags(uint16_t bits)
{
    if (CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr)
        status->flags = uint16_t(status->flags | bits);
}

// The character is both source and target of the message, and the gauge number travels in argA.
void CGaugeCharacter::PostGaugeStarted(int32_t n)
{
    CAiMessage message;
    ClearAiMessage(&message);
    message.kind = kAiMessageGaugeFired;
    message.source = m_handle;
    message.target = m_handle;
    message.argA = n;
    PostAiMessage(&message);
}

void CGaugeCharacter::StartStatusEffect(int32_t slot, int32_t effectId, int32_t attachPoint)
{
    CEventSlotsPart* slots = m_components != nullptr ? m_components->GetEventSlots() : nullptr;
    if (slots == nullptr)
        return;
    EffectRequest request;
    request.slot = slot;
    request.effectId = effectId;
    request.node = attachPoint;
    slots->StartStatusEffect(request);
}

bool CGaugeCharacter::IsStatusEffectAlive(int32_t slot) const
{
    const CEventSlotsPart* slots = m_components != nullptr ? m_components->GetEventSlots() : nullptr;
    return slots != nullptr && slots->IsStatusEffectAlive(slot);
}

void CGaugeCharacter::RefreshStatusEffect(int32_t slot)
{
    if (CEventSlotsPart* slots = m_components != nullptr ? m_components->GetEventSlots() : nullptr)
        slots->RefreshStatusEffect(slot);
}

void CGaugeCharacter::PlayEndSound(int32_t soundId)
{
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (status == nullptr)
        return;
    const Vector4 at{status->position[0], status->position[1], status->position[2], 1.0f};
    PlaySe3d(soundId, kEndSoundVolume, at, GetSceneSeRange());
}

void CGaugeCharacter::SendGaugeState(int32_t message, int32_t n, bool on)
{
    // Nothing is sent outside multiplayer, so callers need not check for it.
    if (!IsMultiplayerActive() || g_netEventSync == nullptr || m_loader == nullptr)
        return;
    // Byte 0: the on bit over the gauge number; byte 1: the network index
    // (five bits of it for quest players).
    int32_t index = 0;
    if (const auto* player = dynamic_cast<const CQuestPlayerStatus*>(m_loader->GetStatus()))
        index = player->networkIndex & 0x1F;
    else if (const auto* enemy = dynamic_cast<const CEnemyStatus*>(m_loader->GetStatus()))
        index = enemy->networkIndex;
    // Gauge 6 starting on an enemy with index 3 sends 0x86, 0x03, and its end sends 0x06, 0x03. A
    // status that is neither player nor enemy sends index 0.
    const uint8_t bytes[2] = {uint8_t((on ? 0x80 : 0) | (n & 0x7F)), uint8_t(index)};
    g_netEventSync->SendGameEvent(message, bytes, sizeof bytes, false);
}

void CGaugeCharacter::RequestGaugeSwitchState()
{
    if (CActionScriptPlayer* player = m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr)
        player->RequestGaugeSwitchState();
}

int32_t CGaugeCharacter::GetEnemyType() const
{
    const auto* enemy = m_loader != nullptr ? dynamic_cast<const CEnemyStatus*>(m_loader->GetStatus()) : nullptr;
    return enemy != nullptr && enemy->enemyRow ? enemy->enemyRow.S16(2) : -1;
}

// An enemy has one row holding the entries of all its gauges, so n is ignored for it; a quest
// player's row is chosen per gauge through the job.
CParamRowView CGaugeCharacter::GetAbnormalRow(int32_t n) const
{
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (const auto* enemy = dynamic_cast<const CEnemyStatus*>(status))
        return enemy->abnormalRow;
    QuestPlayerRows rows;
    return GetQuestPlayerRows(&rows) ? GetAbnormalRowForGauge(rows, n) : CParamRowView{};
}

void CGaugeCharacter::ApplyDamage(int32_t amount)
{
    if (CReactionController* reactions = m_components != nullptr ? m_components->GetReactions() : nullptr)
        reactions->ApplyDamage(amount);
}

// Distance is measured along position[0] alone, so height and depth do not matter, and a character
// exactly at the radius still counts. A friendly character searches the others, and any other
// character searches the party.
bool CGaugeCharacter::IsOpponentNear(float radius) const
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CCharacterStatus* own = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (manager == nullptr || own == nullptr)
        return false;
    const bool player = own->HasFlags(kStatusFriendly);
    auto near = [&](const CActor* actor) {
        const CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
        const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
        // Characters without stamina or with the disabled flag do not count as near.
        if (status == nullptr || status->stamina <= 0 || status->HasFlags(kStatusDisabled))
            return false;
        if (std::fabs(status->position[0] - own->position[0]) > radius)
            return false;
        const int32_t value = ref->GetFrameEventValueA();
        // The test differs by side: a friendly character counts only others whose value is exactly
        // 2, while the opposite side counts every party member whose value is not 1.
        return player ? value == 2 : value != 1;
    };
    if (player) {
        for (const CActor* actor : manager->GetOthers())
            if (near(actor))
                return true;
    } else {
        for (const CActor* actor : manager->GetParty())
            if (near(actor))
                return true;
    }
    return false;
}

void CGaugeCharacter::DropHeldItem()
{
    if (CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr)
        status->heldItemId = -1;
}

// Fills the output only for a quest player; on false it is untouched, so callers must test the
// result before reading it. The level and base are copied, so a set built from them does not
// follow later changes.
bool CGaugeCharacter::GetQuestPlayerRows(QuestPlayerRows* out) const
{
    const auto* player = m_loader != nullptr ? dynamic_cast<const CQuestPlayerStatus*>(m_loader->GetStatus()) : nullptr;
    if (player == nullptr)
        return false;
    out->questPlayer = player->questPlayerRow;
    out->job = player->jobRow;
    out->abnormalBase = player->abnormalBase;
    out->alternativeAction = player->alternativeAction != 0;
    out->level = player->level;
    out->jobId = player->jobId;
    return true;
}

bool CGaugeCharacter::IsImmuneToGauge(int32_t n) const
{
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (status == nullptr || !status->row)
        return false;
    // The link counts from 1 while the helpers take an index from 0: link 1 becomes index 0, and
    // link 0, meaning no cat, becomes -1.
    const int32_t index = int32_t(status->row.U8(kImportedLinkOffset)) - 1;
    if (n == 0)
        return ImportedCatImmuneToGauge0(index);
    if (n == 18)
        return ImportedCatImmuneToGauge18(index);
    return false;
}
