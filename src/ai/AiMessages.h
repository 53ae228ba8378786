#pragma once

#include "ai/AiMailbox.h"

#include <cstdint>

// Message kinds of PostAiMessage.
constexpr int32_t kAiMessageCultureShock = 0;
constexpr int32_t kAiMessageAskPlayer = 1;
constexpr int32_t kAiMessageGaugeLevel = 2;
constexpr int32_t kAiMessageGaugeFired = 3;
constexpr int32_t kAiMessageKind4 = 4;
constexpr int32_t kAiMessagePartnerAction = 5;
constexpr int32_t kAiMessageCueEnded = 6;

// All 64 bytes 0, then source and target -1.
void ClearAiMessage(CAiMessage* message);
// Routes a copy by its kind: into one character's agent (0, 3, 4, 5 with a
// target), every combatant player's agent (0 with target -1), or the AI's
// message board (2, 6); kind 1 only asks whether a player character exists.
// 0 for null, a kind outside 0..6, or a missing character, flag or agent;
// a full queue loses the message and still answers 1. Kinds 2 and 6 with no
// board (outside quest fields) answer 0 and the message is dropped.
int32_t PostAiMessage(const CAiMessage* message);
