/*
 * Small parts that turn a frame's input or events into lasting state: a meter that fills and
 * rests, a mood picked from a table, and gates on gravity and collision. They work independently
 * of each other. CMoodCyclePart reads the command word and hands its mood to the emotion part.
 * CHitSuspendPart needs PreUpdate, then the requests, then Update, in that order each frame.
 */
#include "chr/parts/MinorParts.h"

#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/kinds/CharacterController.h"
#include "chr/parts/EmotionPart.h"
#include "gamedata/GameData.h"
#include "world/HitBody.h"

#include <algorithm>

namespace {

// Indexed by level, then step. Level 0 repeats 200, so SetFromMood(200) settles on step 0; an id
// not in the table ends there too.
constexpr int32_t kMoodTable[CMoodCyclePart::kLevels][CMoodCyclePart::kSteps] = {
    {200, 200, 200, 200, 200}, {300, 301, 302, 303, 304}, {310, 311, 312, 313, 314},
    {330, 331, 332, 333, 334}, {320, 321, 322, 323, 324},
};

bool PartyCondition()
{
    const CGameData* game = GetGameData();
    return game != nullptr && game->GetEveningPartyList().CheckPartyParam36();
}

}  // namespace

void CReactionMeterPart::Update(float dt)
{
    if (IsSwitchedOff())
        return;
    if (m_cooldown > 0.0f) {
        m_cooldown = std::max(0.0f, m_cooldown - dt);
        return;
    }
    // Fullness is tested before the decay, so a value Add has just brought to the threshold is not
    // drained below it first.
    if (m_value >= m_threshold) {
        m_value = 0.0f;
        m_cooldown = m_cooldownTime;
    } else if (m_value > 0.0f) {
        m_value = std::max(0.0f, m_value - m_decayRate * dt);
    }
}

void CReactionMeterPart::Add(float amount)
{
    if (!IsSwitchedOff() && !IsCoolingDown())
        m_value += amount;
}

int32_t CMoodCyclePart::MoodOf(int32_t level, int32_t step)
{
    if (level < 0 || level >= kLevels || step < 0 || step >= kSteps)
        return -1;
    return kMoodTable[level][step];
}

void CMoodCyclePart::SetFromMood(int32_t moodId)
{
    for (int32_t level = 0; level < kLevels; ++level)
        for (int32_t step = 0; step < kSteps; ++step)
            if (kMoodTable[level][step] == moodId) {
                m_level = level;
                m_step = step;
                return;
            }
    m_level = m_step = 0;
}

void CMoodCyclePart::Update(float)
{
    const CCharacterController* data = m_holder != nullptr ? m_holder->Get() : nullptr;
    const uint32_t signal = data != nullptr ? data->command & kSignalMask : 0;
    if (signal == 0)
        return;
    if (signal == kSignalMask) {
        m_level = m_step = 0;
        Apply();
        return;
    }
    int32_t level = 0;
    switch (signal) {
    case 0x100000:
        level = 1;
        break;
    case 0x200000:
        level = 2;
        break;
    case 0x400000:
        level = 3;
        break;
    case 0x800000:
        level = 4;
        break;
    default:
        return;
    }
    // The same signal again moves one step on. At level 1, step 3 (mood 303), it leads to 304 with
    // the party condition, else back to level 0 and mood 200; from 304 it always leads back.
    if (level == m_level) {
        ++m_step;
        // The last mood of a level needs the party condition.
        if (m_step == kSteps || (m_step == kSteps - 1 && !PartyCondition()))
            m_level = m_step = 0;
    } else {
        m_level = level;
        m_step = 0;
    }
    Apply();
}

void CMoodCyclePart::Apply()
{
    CEmotionPart* emotion = m_components != nullptr ? m_components->GetEmotion() : nullptr;
    if (emotion == nullptr || !emotion->CanShowMood())
        return;
    emotion->SetMood(MoodOf(m_level, m_step));
    emotion->ShowMoodExpression();
}

bool CGravityGatePart::IsGravityEnabled() const
{
    if (suspend != 0)
        return false;
    const CActionScriptPlayer* player = components != nullptr ? components->GetActionScriptPlayer() : nullptr;
    return player == nullptr || player->IsGravityEnabled();
}

// Ages the request by one frame: bits 1 or 3 become 2, and 2 becomes 0.
void CHitSuspendPart::PreUpdate() { bits = uint8_t((bits & kRequested) != 0 ? kRequestedBefore : 0); }

void CHitSuspendPart::Update()
{
    const bool now = (bits & kRequested) != 0;
    const bool before = (bits & kRequestedBefore) != 0;
    CHitBody* body = components != nullptr ? components->GetHitBody() : nullptr;
    // The body is touched only when the request begins or ends, not on every frame it lasts.
    if (now != before && body != nullptr)
        body->SetCollisionDisabled(now);
}
