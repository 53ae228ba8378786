/*
 * Checks an AI message and routes it by kind, to the message board or to the mailbox of the agent
 * that belongs to a character. Both delivery helpers end in Deliver, which goes from character to
 * handle to agent to mailbox. The character flags are tested before that, so an agent is looked up
 * only for a character that qualifies.
 */
#include "ai/AiMessages.h"

#include "ai/AiCharacters.h"
#include "ai/AiManager.h"
#include "ai/AiMessageBoard.h"

#include <cstring>

namespace {

bool HasFlags(const IAiCharacters& characters, const CActor* actor, uint16_t flags)
{
    // Every bit in flags must be set, not just one. Null is accepted and fails, so callers can
    // pass an empty slot or an unresolved handle straight in.
    return actor != nullptr && (characters.GetStatusFlags(actor) & flags) == flags;
}

// Into the agent keyed by the character's handle: 0 without an agent.
int32_t Deliver(const IAiCharacters& characters, const CActor* actor, const CAiMessage& message)
{
    CAiManager* ai = CAiManager::Get();
    CAiAgent* agent = ai != nullptr ? ai->ResolveAgent(ai->FindAgentByKey(characters.GetHandle(actor))) : nullptr;
    if (agent == nullptr)
        return 0;
    // A full mailbox loses the message; it still counts as delivered.
    if (CAiMailbox* mailbox = agent->GetMailbox())
        mailbox->Post(message);
    return 1;
}

int32_t DeliverToTarget(const IAiCharacters& characters, const CAiMessage& message, uint16_t flags)
{
    if (message.target == -1)
        return 0;
    const CActor* actor = characters.Resolve(message.target);
    // Also rejects a handle that no longer resolves, so Deliver gets a real character.
    if (!HasFlags(characters, actor, flags))
        return 0;
    return Deliver(characters, actor, message);
}

}  // namespace

void ClearAiMessage(CAiMessage* message)
{
    std::memset(static_cast<void*>(message), 0, sizeof(CAiMessage));
    // -1 marks "no character" in both fields; a plain 0 in target would be routed as a handle,
    // since only -1 is tested for.
    message->source = -1;
    message->target = -1;
}

int32_t PostAiMessage(const CAiMessage* message)
{
    if (message == nullptr || message->kind < 0 || message->kind > kAiMessageCueEnded)
        return 0;
    // Handled before the character table is fetched, so board messages get through even when there
    // is no table.
    if (message->kind == kAiMessageGaugeLevel || message->kind == kAiMessageCueEnded) {
        CAiMessageBoard* board = CAiMessageBoard::Get();
        if (board == nullptr)
            return 0;
        board->Post(*message);
        return 1;
    }
    IAiCharacters* characters = GetAiCharacters();
    if (characters == nullptr)
        return 0;
    constexpr uint16_t kCombatPlayer = kAiStatusCombatant | kAiStatusLocalPlayer;
    switch (message->kind) {
    case kAiMessageCultureShock: {
        if (message->target != -1)
            return DeliverToTarget(*characters, *message, kCombatPlayer);
        // One failed delivery turns the answer to 0, but the loop goes on so the remaining players
        // still get the message. With no matching player the answer stays 1.
        int32_t result = 1;
        for (uint32_t i = 0; i < characters->GetSlotCount(); ++i) {
            const CActor* actor = characters->GetSlot(i);
            if (HasFlags(*characters, actor, kCombatPlayer) && Deliver(*characters, actor, *message) == 0)
                result = 0;
        }
        return result;
    }
    // Nothing is delivered for this kind; the return value is the whole answer.
    case kAiMessageAskPlayer:
        if (message->target != -1)
            return HasFlags(*characters, characters->Resolve(message->target), kAiStatusLocalPlayer) ? 1 : 0;
        for (uint32_t i = 0; i < characters->GetSlotCount(); ++i) {
            if (HasFlags(*characters, characters->GetSlot(i), kAiStatusLocalPlayer))
                return 1;
        }
        return 0;
    case kAiMessagePartnerAction:
        // Needs only a target that resolves: the gauge starts even if the delivery below then
        // answers 0 for a missing flag or agent.
        if (CActor* actor = characters->Resolve(message->target))
            characters->StartGaugeSix(actor);
        return DeliverToTarget(*characters, *message, kAiStatusCombatant);
    default:
        return DeliverToTarget(*characters, *message, kAiStatusCombatant);
    }
}
