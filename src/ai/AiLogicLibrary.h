#pragma once

#include <cstdint>

class CActor;
class CAiLogicContext;
class CAiPerception;
struct CAiMessage;

// The queries and code rules the logic commands share. Own is the driven
// character; sides compare stage x only. Every code is group * 16 + variant:
// 0 plain, 1 and 2 a side, 8 a turn to face the other way.
namespace ailogic {

constexpr int32_t kTurnVariant = 8;

// Headings wrapped into [-pi, pi]: above 0 faces +x, below -x; exactly 0
// or +-pi faces neither way for the turn codes.
float WrapHeading(float heading);
bool FacesStrictlyPlusX(const CActor* character);
bool FacesStrictlyMinusX(const CActor* character);

// Index outside the table: its last value.
int32_t MoveGroup(int32_t index);
int32_t RankGroup(int32_t index);
int32_t IdleGroup(int32_t index);
// 0 -> 1.0, 1 -> 5.0, 2 -> 0.1, others 0.
float DistanceOfCode(int32_t code);

bool IsCompanion(const CActor* character);
bool IsCharacterClass(const CActor* character, int32_t characterClass);
int32_t RankBand(int32_t rankValue);
int32_t GetRankBand(const CActor* character);
float RankReach(const CActor* character);
bool StatusCodeMatchesBit(int32_t bit, int32_t statusCode);
bool TestStatusCode(const CActor* character, int32_t statusCode);
bool ActionStateInClass(int32_t classCode, int32_t state);
bool TestCharacterProperty(const CActor* character, int32_t kind, int32_t value);
bool IsHoldState(const CActor* character, int32_t kind);
bool MessageMatches(const CAiMessage& message, int32_t code, int32_t statusCode);

// -1 without a position, 1 when the target's x is greater than own, else 0.
int32_t TargetSide(const CActor* own, const CAiPerception* perception, int32_t kind);
bool FacesPlusX(const CActor* character);
int32_t SelectDirection(int32_t code, const CActor* character);
bool IsBlockedByScreenEdge(int32_t side, const CActor* own, const CAiPerception* perception, int32_t ignore);

// The code builders; out is the action code in and out.
bool TurnCodeIfFacingMinusX(int32_t* out, const CActor* character, int32_t group);
bool TurnCodeIfFacingPlusX(int32_t* out, const CActor* character, int32_t group);
int32_t FacingCode(int32_t group, int32_t mode, const CActor* own, const CAiPerception* perception);
int32_t FacingCodeMirrored(int32_t group, int32_t mode, const CActor* own, const CAiPerception* perception);
int32_t MoveKindCode(int32_t mode, int32_t index, const CActor* own, const CAiPerception* perception,
                     const CAiLogicContext* context, bool mirrored);
int32_t GroupCode(int32_t group, int32_t mode, const CActor* own, const CAiPerception* perception, bool mirrored);
int32_t RankCodePlus(int32_t index, const CActor* own);
int32_t RankCodeMinus(int32_t index, const CActor* own);
int32_t TargetGroupCode(int32_t* out, CActor* own, const CAiPerception* perception, int32_t group, int32_t kind);
int32_t DirectedGroupCode(int32_t direction, const CActor* own, const CAiPerception* perception, int32_t* out,
                          int32_t group, int32_t mode, int32_t ignore);

// How ApproachCode and KeepAwayCode build the code of each side.
using SideCode = int32_t (*)(int32_t value, int32_t mode, const CActor* own, const CAiPerception* perception,
                             const CAiLogicContext* context, bool mirrored);
// Arrived (within the distance) or without a position: out unchanged.
int32_t ApproachCode(const CAiPerception* perception, int32_t kind, const CActor* own, const CAiLogicContext* context,
                     int32_t distanceCode, int32_t* out, int32_t value, int32_t mode, int32_t ignore, SideCode code,
                     bool keepAway);
int32_t GroupSideCode(int32_t group, int32_t mode, const CActor* own, const CAiPerception* perception,
                      const CAiLogicContext* context, bool mirrored);
int32_t MoveSideCode(int32_t index, int32_t mode, const CActor* own, const CAiPerception* perception,
                     const CAiLogicContext* context, bool mirrored);

}  // namespace ailogic
