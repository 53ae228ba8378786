/*
 * Drives one emote request from start to finish. A Start call that passes its guard records mode
 * and value as pending; the first Update makes it playing, and later ones end it once the
 * character is out of the emote action. ActionCode translates mode and value, and WriteCode hands
 * the result to the character.
 */
#include "ai/AiEmoteRequest.h"

#include "ai/AiCharacters.h"
#include "ai/AiLogic.h"

namespace {

// The emotes' action script, played while the emote lasts.
constexpr int32_t kEmoteAction = 25;

constexpr int32_t kCodes[3][5] = {
    {7360, 7408, 7200, 0, 0},
    {7376, 7424, 7440, 7392, 0},
    {7680, 6400, 7520, 7392, 6432},
};

}  // namespace

bool CAiEmoteRequest::CanStartGestureOrReaction(int32_t value) const
{
    // A pending or playing fifth response is never interrupted.
    return value > 0 && !(m_mode == kResponse && m_value == 5 && IsActive());
}

bool CAiEmoteRequest::CanStartResponse(int32_t value) const
{
    if (value < 1)
        return false;
    if (!IsActive() || m_mode != kResponse)
        return true;
    // An active response 2 refuses only response 1, so 3 may replace it; an active 5 refuses every
    // response.
    return m_value != 5 && !(m_value == 2 && value == 1);
}

bool CAiEmoteRequest::Start(int32_t mode, int32_t value)
{
    m_mode = mode;
    m_value = value;
    m_state = kPending;
    return true;
}

bool CAiEmoteRequest::StartGesture(int32_t value) { return CanStartGestureOrReaction(value) && Start(kGesture, value); }

bool CAiEmoteRequest::StartReaction(int32_t value)
{
    return CanStartGestureOrReaction(value) && Start(kReaction, value);
}

bool CAiEmoteRequest::StartResponse(int32_t value) { return CanStartResponse(value) && Start(kResponse, value); }

int32_t CAiEmoteRequest::ActionCode() const
{
    // Mode and value count from 1, so mode 2 with value 3 reads kCodes[1][2], 7440. The initial -1
    // gives 0.
    if (m_mode < 1 || m_mode > 3 || m_value < 1 || m_value > 5)
        return 0;
    return kCodes[m_mode - 1][m_value - 1];
}

void CAiEmoteRequest::WriteCode()
{
    IAiCharacters* characters = GetAiCharacters();
    CActor* character = m_context != nullptr ? m_context->GetCharacter() : nullptr;
    if (characters != nullptr && character != nullptr && characters->HasKindData(character))
        characters->SetActionCode(character, ActionCode());
}

void CAiEmoteRequest::Update(float)
{
    // The action is not tested in this update, since a character that has not yet entered it would
    // end the emote at once.
    if (m_state == kPending) {
        m_state = kPlaying;
        return;
    }
    if (m_state != kPlaying)
        return;
    IAiCharacters* characters = GetAiCharacters();
    const CActor* character = m_context != nullptr ? m_context->GetCharacter() : nullptr;
    if (characters == nullptr || character == nullptr || !characters->IsInAction(character, kEmoteAction))
        m_state = kDone;
}
