#pragma once

#include "chr/actor/SmallActionParts.h"

#include <cstdint>

// The village player's presence on the other machines of a session: the
// 24-byte position message's two words and the part that glides a remote
// player's character to the positions it receives.
//
// Word A: bits 0-8 the area id as three decimal digits of 3 bits each
// (hundreds in 6-8, tens in 3-5, units in 0-2; 511 = left), 9-16 the low
// byte of the action state index, 17 the mood id's sign, 18-31 its
// magnitude. Word B: bit 0 the emotion id's sign, 1-14 its magnitude, 15 the
// emotion parameter's sign, 16-29 its magnitude, 30 and 31 turned by more
// than a quarter turn the negative / positive way since the last message.
// A magnitude is limited to 0x4000, which the 14-bit field sends as 0.
namespace presence {

constexpr uint32_t kAreaLeft = 511;
constexpr uint32_t kTurnedNegative = 1u << 30;
constexpr uint32_t kTurnedPositive = 1u << 31;

// An area with a digit 8 or 9 (or outside 0..999) cannot be told apart from
// another, and 777 reads as "left": such an area goes out as "left", and the
// peers hide the character rather than show it in a wrong area.
uint32_t EncodeArea(int32_t area);
// 511 gives -1.
int32_t DecodeArea(uint32_t word);
uint32_t PackWordA(int32_t area, int32_t state, int32_t mood);
uint32_t PackWordB(int32_t emotion, int32_t parameter, bool turnedNegative, bool turnedPositive);
int32_t WordAState(uint32_t word);
int32_t WordAMood(uint32_t word);
int32_t WordBEmotion(uint32_t word);
int32_t WordBParameter(uint32_t word);
// Brought into [-pi, pi] by one step of 2 pi / by as many as it takes.
float WrapOnce(float angle);
float Wrap(float angle);

// The two byte counters of the current village that the notice needs at 1
// or more: those of development record 220 (the area the notice belongs
// to), which the event scripts keep: the game installs the test. Without
// one the counters count as 0.
using NoticeCountersTest = bool (*)();
void SetNoticeCountersTest(NoticeCountersTest test);
NoticeCountersTest GetNoticeCountersTest();
bool NoticeCountersReady();

}  // namespace presence

class CCharacterStatus;

// Slot 25 of a remote player's character in the village: the goal of the
// last applied record, reached over the duration (the send interval plus
// 0.3 apply intervals), or at once when snapped.
class CRemoteMotionSmoother : public CComponentPart
{
public:
    static constexpr float kSnapDistance = 3.0f;
    static constexpr float kFarDistance = 0.5f;
    static constexpr float kFarTime = 2.0f;

    CRemoteMotionSmoother(CActorComponents* components, CCharacterLoaderBase* loader);

    void SetGoal(const float position[3], bool turnedLeft, bool turnedRight, int32_t state, bool snap, float heading);
    void Update(float dt) override;

    bool IsMoving() const { return m_moving != 0; }
    bool IsSnapping() const { return m_snap != 0; }
    float GetDuration() const { return m_duration; }
    float GetSpeed() const { return m_speed; }
    float GetFarTime() const { return m_farTime; }
    float GetStartHeading() const { return m_startHeading; }
    float GetGoalHeading() const { return m_goalHeading; }
    int32_t GetGoalState() const { return m_goalState; }

private:
    CCharacterStatus* Status() const;

    uint8_t m_moving = 0;
    float m_elapsed = 0.0f;
    float m_startHeading = 0.0f;
    float m_goal[3] = {0.0f, 0.0f, 0.0f};
    float m_goalHeading = 0.0f;
    int32_t m_goalState = -1;
    uint8_t m_snap = 0;
    float m_farTime = 0.0f;
    float m_duration;
    float m_speed = 0.0f;
};
