#pragma once

#include <cstdint>

class CCatRecord;

// How a conversation stages its partner in the field: emotions, turning to
// the player and back, the talk camera, the page's village event. Partner
// ids are Character.param ids.

// Emotion.param row flags read by talk (bytes, non-zero set), beside the
// emotion part's action lock, blend frames and voice kind at 26 to 28.
constexpr uint32_t kEmotionFacesSpeakerOffset = 25;
constexpr uint32_t kEmotionTurnsBackOffset = 29;
constexpr uint32_t kEmotionKeptInTalkOffset = 30;
constexpr int32_t kEmotionTable = 4;

bool EmotionFacesSpeaker(int32_t emotionId);
bool EmotionTurnsBack(int32_t emotionId);
bool EmotionKeptInTalk(int32_t emotionId);

// The mood of a roster cat's record; -1 for other partners.
int32_t GetTalkEmotionId(int32_t partner);
void SetCharacterEmotion(int32_t emotionId, int32_t characterId);
void ClearPartnerEmotion(int32_t partner);
// True when the partner was asked to turn to the player (more than 15
// degrees away, and its talk emotion faces the speaker).
bool TurnPartnerToPlayer(int32_t partner);
void TurnPartnerBack(int32_t partner);
bool StartTalkAction(int32_t actionId, int32_t partner);
void StartTalkCamera(int32_t cameraMode, int32_t partner, bool close);

// The cat's behaviour once a talk ends and whether its culture entry keeps
// it facing the player; the cat record's field actions and culture rows are
// not kept yet, so the first does nothing and the second answers false.
void ApplyCatFieldAction(CCatRecord& cat);
bool CultureKeepsTurn(const CCatRecord& cat);

// The horizontal angle (0..pi) between a facing heading (forward +z turned
// about the vertical axis) and the direction from one point to another.
float HorizontalAngleTo(float heading, const float from[3], const float to[3]);
