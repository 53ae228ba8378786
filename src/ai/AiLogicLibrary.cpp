/*
 * Turns what is known of a character and its target into action codes. Reads go through the
 * registered IAiCharacters, fetched afresh for each query, and a null character or absent
 * interface gives a neutral answer such as 0 or false. Heading and target side feed FacingCode and
 * its mirrored twin, GroupCode and MoveKindCode choose the group and one of those two, and
 * ApproachCode and DirectedGroupCode add the distance and screen edge rules. Nothing is kept
 * between calls; the one change made to a character is the target TargetGroupCode sets.
 */
#include "ai/AiLogicLibrary.h"

#include "ai/AiCharacters.h"
#include "ai/AiLogic.h"
#include "ai/AiMailbox.h"
#include "ai/AiPartyMembers.h"

#include <cmath>
#include <numbers>

namespace ailogic {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kEdgeEpsilon = 1.0f / 8388608.0f;  // 2^-23

// The fallback 0 faces neither way for the turn codes, so a missing character never yields a turn.
float OwnHeading(const CActor* character)
{
    IAiCharacters* characters = GetAiCharacters();
    return character != nullptr && characters != nullptr ? WrapHeading(characters->GetHeading(character)) : 0.0f;
}

// With no flags a null character counts as a non-companion, so IsCharacterClass accepts it for
// class 0.
uint16_t FlagsOf(const CActor* character)
{
    IAiCharacters* characters = GetAiCharacters();
    return character != nullptr && characters != nullptr ? characters->GetStatusFlags(character) : 0;
}

bool PositionOf(const CActor* character, float out[3])
{
    IAiCharacters* characters = GetAiCharacters();
    return character != nullptr && characters != nullptr && characters->GetPosition(character, out);
}

// Group 1 gives 1 * 16 + 8 = 24.
int32_t TurnCode(int32_t group) { return group * 16 + kTurnVariant; }

// Negative and too large indices share one fallback: MoveGroup(-1) and MoveGroup(6) both give 13.
template <size_t N>
int32_t Lookup(const int32_t (&table)[N], int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : table[N - 1];
}

}  // namespace

float WrapHeading(float heading)
{
    // The remainder of an infinity is NaN, and NaN fails both comparisons below, so it would pass
    // through to the callers.
    if (!std::isfinite(heading))
        return 0.0f;
    // Rounds to the nearest whole turn rather than down, so 4.712 becomes 4.712 - 6.283 = -1.571,
    // a heading to -x.
    float h = std::remainder(heading, 2.0f * kPi);
    if (h > kPi)
        h = kPi;
    if (h < -kPi)
        h = -kPi;
    return h;
}

int32_t MoveGroup(int32_t index)
{
    // The first four entries follow the rank bands; MoveKindCode reaches index 4 through the brain
    // value and lets a companion keep index 5.
    static constexpr int32_t kTable[] = {1, 2, 3, 4, 11, 13};
    return Lookup(kTable, index);
}

int32_t RankGroup(int32_t index)
{
    static constexpr int32_t kTable[] = {20, 21, 22, 23, 24, 25, 26, 27};
    return Lookup(kTable, index);
}

int32_t IdleGroup(int32_t index)
{
    static constexpr int32_t kTable[] = {100, 110, 120, 130, 140};
    return Lookup(kTable, index);
}

// A code above 2 gives distance 0, so ApproachCode then counts as arrived only at equal x.
// Negative codes never get here from ApproachCode, which takes them as no distance test.
float DistanceOfCode(int32_t code)
{
    switch (code) {
    case 0:
        return 1.0f;
    case 1:
        return 5.0f;
    case 2:
        return 0.1f;
    default:
        return 0.0f;
    }
}

bool IsCompanion(const CActor* character) { return (FlagsOf(character) & kAiStatusFriendly) != 0; }

bool IsCharacterClass(const CActor* character, int32_t characterClass)
{
    if (characterClass == 1)
        return IsCompanion(character);
    if (characterClass == 0)
        return !IsCompanion(character);
    return false;
}

// Bounds are inclusive: 99 is band 0 and 100 is band 1. A negative value or one above 9999 drops
// to band 0, not to the highest band.
int32_t RankBand(int32_t rankValue)
{
    if (rankValue >= 0 && rankValue <= 99)
        return 0;
    if (rankValue >= 100 && rankValue <= 299)
        return 1;
    if (rankValue >= 300 && rankValue <= 699)
        return 2;
    if (rankValue >= 700 && rankValue <= 9999)
        return 3;
    return 0;
}

int32_t GetRankBand(const CActor* character)
{
    IAiCharacters* characters = GetAiCharacters();
    return character != nullptr && characters != nullptr ? RankBand(characters->GetRankValue(character)) : 0;
}

float RankReach(const CActor* character)
{
    static constexpr float kReach[] = {2.0f, 1.7f, 1.7f, 1.6f};
    // Needs no bounds check because RankBand returns 0 to 3; a further band needs a further entry
    // here.
    return kReach[GetRankBand(character)];
}

// One code can cover several bits, and its neighbours then name them singly: 20 accepts bits 2 and
// 17, while 21 takes only 2 and 22 only 17.
bool StatusCodeMatchesBit(int32_t bit, int32_t statusCode)
{
    switch (statusCode) {
    case 0:
        return bit == 0;
    case 10:
        return bit == 1;
    case 20:
        return bit == 2 || bit == 17;
    case 21:
        return bit == 2;
    case 22:
        return bit == 17;
    case 30:
        return bit == 3;
    case 40:
        return bit == 4;
    case 50:
        return bit == 5;
    case 60:
        return bit >= 7 && bit <= 9;
    case 61:
    case 62:
    case 63:
        // 61 maps to bit 7 and 63 to bit 9, the same three bits code 60 accepts together.
        return bit == statusCode - 54;
    case 70:
    case 80:
    case 90:
    case 100:
    case 110:
    case 120:
    case 130:
        // 70 maps to bit 10 and 130 to bit 16.
        return bit == statusCode / 10 + 3;
    case 140:
        return bit == 18;
    default:
        return false;
    }
}

// True as soon as one of the bits the code covers is set, so code 60 holds with bit 7, 8 or 9.
bool TestStatusCode(const CActor* character, int32_t statusCode)
{
    IAiCharacters* characters = GetAiCharacters();
    if (character == nullptr || characters == nullptr)
        return false;
    for (int32_t bit = 0; bit < 24; ++bit) {
        if (StatusCodeMatchesBit(bit, statusCode) && characters->TestStatusBit(character, bit))
            return true;
    }
    return false;
}

// The round hundreds name ranges and other codes one exact state. State 6 lies outside its
// hundred: it belongs to class 100 and also to the single code 104.
bool ActionStateInClass(int32_t classCode, int32_t state)
{
    switch (classCode) {
    case 100:
        return (state >= 100 && state <= 199) || state == 6;
    case 200:
    case 300:
    case 400:
    case 500:
        // Class 200 takes the states 200 to 299; class 600 has its own case because it ends at
        // 620.
        return state >= classCode && state <= classCode + 99;
    case 600:
        return state >= 600 && state <= 620;
    default:
        return state == classCode || (classCode == 104 && state == 6);
    }
}

bool TestCharacterProperty(const CActor* character, int32_t kind, int32_t value)
{
    IAiCharacters* characters = GetAiCharacters();
    if (character == nullptr || characters == nullptr)
        return false;
    switch (kind) {
    case 0:
        return characters->GetPropertyValue(character) == value;
    case 1:
        return TestStatusCode(character, value);
    case 2:
        return ActionStateInClass(value, characters->GetActionState(character));
    default:
        return false;
    }
}

// A character that cannot be held has the state -1, so kind 1 (held or
// free) is false for combatants rather than true by a default 0.
bool IsHoldState(const CActor* character, int32_t kind)
{
    IAiCharacters* characters = GetAiCharacters();
    if (character == nullptr || characters == nullptr)
        return false;
    const int32_t s = characters->GetHoldState(character);
    if (kind == 0)
        return s == 2;
    if (kind == 1)
        return s == 2 || s == 0;
    return false;
}

// statusCode matters for kind 3 alone. There argA is a bit number, not a status code, so argA 17
// matches the status codes 20 and 22.
bool MessageMatches(const CAiMessage& message, int32_t code, int32_t statusCode)
{
    switch (message.kind) {
    case 2:
        return code == 400;
    case 3:
        return code == 500 && StatusCodeMatchesBit(message.argA, statusCode);
    case 5:
        return code == 100;
    default:
        return false;
    }
}

int32_t TargetSide(const CActor* own, const CAiPerception* perception, int32_t kind)
{
    float target[3] = {0.0f, 0.0f, 0.0f};
    float self[3] = {0.0f, 0.0f, 0.0f};
    if (perception == nullptr || !perception->GetTargetPosition(kind, target) || !PositionOf(own, self))
        return -1;
    return target[0] > self[0] ? 1 : 0;
}

// Looser than the strict tests: heading 0 and a missing character count as +x, and so does +pi,
// but not -pi.
bool FacesPlusX(const CActor* character) { return OwnHeading(character) >= 0.0f; }

// Codes 0 and 1 depend on the character, with companions and others going opposite ways; 2 and 3
// are fixed sides. The -1 for other codes makes DirectedGroupCode write 0.
int32_t SelectDirection(int32_t code, const CActor* character)
{
    switch (code) {
    case 0:
        return IsCompanion(character) ? 1 : 0;
    case 1:
        return IsCompanion(character) ? 0 : 1;
    case 2:
        return 0;
    case 3:
        return 1;
    default:
        return -1;
    }
}

// Holds back the local player only; other characters are never blocked. The position is moved by
// the perception's offset towards the side before the field is asked.
bool IsBlockedByScreenEdge(int32_t side, const CActor* own, const CAiPerception* perception, int32_t ignore)
{
    IAiQuestField* field = GetAiQuestField();
    float p[3] = {0.0f, 0.0f, 0.0f};
    if (ignore != 0 || (FlagsOf(own) & kAiStatusLocalPlayer) == 0 || field == nullptr || perception == nullptr ||
        !PositionOf(own, p))
        return false;
    if (side == 0) {
        p[0] -= perception->GetOffset(0);
        // Each side minds only the overrun of its own sign, so a character past one edge can still
        // walk back towards the other.
        return field->GetOverrun(p) < -kEdgeEpsilon;
    }
    if (side == 1) {
        p[0] += perception->GetOffset(0);
        return field->GetOverrun(p) > kEdgeEpsilon;
    }
    return false;
}

// Headings of exactly 0 or +-pi face neither way: they never turn.
bool FacesStrictlyPlusX(const CActor* character)
{
    const float h = OwnHeading(character);
    return h > 0.0f && h < kPi;
}

bool FacesStrictlyMinusX(const CActor* character)
{
    const float h = OwnHeading(character);
    return h < 0.0f && h > -kPi;
}

// On false out is untouched, so the code the caller already has stays in force.
bool TurnCodeIfFacingMinusX(int32_t* out, const CActor* character, int32_t group)
{
    if (!FacesStrictlyMinusX(character))
        return false;
    *out = TurnCode(group);
    return true;
}

bool TurnCodeIfFacingPlusX(int32_t* out, const CActor* character, int32_t group)
{
    if (!FacesStrictlyPlusX(character))
        return false;
    *out = TurnCode(group);
    return true;
}

// Wants -x in mode 2, or in mode 4 with the target at -x, and +x otherwise, also when mode 4 finds
// no target position. Group 2 in mode 2 gives the turn 2 * 16 + 8 = 40 at heading 1.0 and 2 * 16 +
// 2 = 34 at heading -1.0.
int32_t FacingCode(int32_t group, int32_t mode, const CActor* own, const CAiPerception* perception)
{
    const bool wantMinus = mode == 2 || (mode == 4 && TargetSide(own, perception, 0) == 0);
    if (wantMinus)
        return FacesStrictlyPlusX(own) ? TurnCode(group) : group * 16 + 2;
    return FacesStrictlyMinusX(own) ? TurnCode(group) : group * 16 + 1;
}

// The rule for the other side: the default is -x, and mode 3 takes the place of mode 2. Variant 1
// again goes with the default facing and 2 with the opposite one, so the variant alone doesn't
// tell the x direction.
int32_t FacingCodeMirrored(int32_t group, int32_t mode, const CActor* own, const CAiPerception* perception)
{
    const bool wantPlus = mode == 3 || (mode == 4 && TargetSide(own, perception, 0) == 1);
    if (wantPlus)
        return FacesStrictlyMinusX(own) ? TurnCode(group) : group * 16 + 2;
    return FacesStrictlyPlusX(own) ? TurnCode(group) : group * 16 + 1;
}

int32_t MoveKindCode(int32_t mode, int32_t index, const CActor* own, const CAiPerception* perception,
                     const CAiLogicContext* context, bool mirrored)
{
    // A companion's index is replaced by its own rank: a rank value of 350 is band 2 and so group
    // 3. Brain value 3 overrides the rank and gives group 11.
    if (IsCompanion(own) && index != 5)
        index = context != nullptr && context->GetBrainValue() == 3 ? 4 : GetRankBand(own);
    const int32_t group = MoveGroup(index);
    return mirrored ? FacingCodeMirrored(group, mode, own, perception) : FacingCode(group, mode, own, perception);
}

int32_t GroupCode(int32_t group, int32_t mode, const CActor* own, const CAiPerception* perception, bool mirrored)
{
    const int32_t g = AiCheckActionGroup(group);
    return mirrored ? FacingCodeMirrored(g, mode, own, perception) : FacingCode(g, mode, own, perception);
}

// The turn is the bare code 8 and ignores the index, whereas RankCodeMinus turns with the move
// group. For index 2 the turns are 8 here and 3 * 16 + 8 = 56 there; without a turn both give 22 *
// 16 + 1 = 353.
int32_t RankCodePlus(int32_t index, const CActor* own)
{
    if (IsCompanion(own))
        index = GetRankBand(own);
    return FacesStrictlyMinusX(own) ? TurnCode(0) : RankGroup(index) * 16 + 1;
}

int32_t RankCodeMinus(int32_t index, const CActor* own)
{
    if (IsCompanion(own))
        index = GetRankBand(own);
    return FacesStrictlyPlusX(own) ? TurnCode(MoveGroup(index)) : RankGroup(index) * 16 + 1;
}

// Also points the character at the target, unless the perception has no handle for the kind; its
// current target then stays while the code is still written. A negative group changes neither.
int32_t TargetGroupCode(int32_t* out, CActor* own, const CAiPerception* perception, int32_t group, int32_t kind)
{
    if (group < 0)
        return *out;
    IAiCharacters* characters = GetAiCharacters();
    const int32_t handle = perception != nullptr ? perception->GetTargetHandle(kind) : -1;
    if (handle != -1 && own != nullptr && characters != nullptr)
        characters->SetAiTarget(own, handle);
    *out = AiCheckActionGroup(group) * 16;
    return *out;
}

int32_t DirectedGroupCode(int32_t direction, const CActor* own, const CAiPerception* perception, int32_t* out,
                          int32_t group, int32_t mode, int32_t ignore)
{
    const int32_t d = SelectDirection(direction, own);
    // A side of -1 is never blocked, so an unknown direction falls through to the last branch.
    if (IsBlockedByScreenEdge(d, own, perception, ignore))
        *out = 0;
    else if (d == 0)
        *out = GroupCode(group, mode, own, perception, true);
    else if (d == 1)
        *out = GroupCode(group, mode, own, perception, false);
    else
        *out = 0;
    return *out;
}

int32_t GroupSideCode(int32_t group, int32_t mode, const CActor* own, const CAiPerception* perception,
                      const CAiLogicContext*, bool mirrored)
{
    return GroupCode(group, mode, own, perception, mirrored);
}

// Exists to fit SideCode, which passes the value before the mode, while MoveKindCode takes the
// mode first.
int32_t MoveSideCode(int32_t index, int32_t mode, const CActor* own, const CAiPerception* perception,
                     const CAiLogicContext* context, bool mirrored)
{
    return MoveKindCode(mode, index, own, perception, context, mirrored);
}

int32_t ApproachCode(const CAiPerception* perception, int32_t kind, const CActor* own, const CAiLogicContext* context,
                     int32_t distanceCode, int32_t* out, int32_t value, int32_t mode, int32_t ignore, SideCode code,
                     bool keepAway)
{
    float p[3] = {0.0f, 0.0f, 0.0f};
    float self[3] = {0.0f, 0.0f, 0.0f};
    if (perception == nullptr || !perception->GetTargetPosition(kind, p) || !PositionOf(own, self))
        return *out;
    // A negative distance code skips the arrival test, so a code is built however near the target
    // is.
    if (distanceCode >= 0) {
        const float d = std::fabs(p[0] - self[0]);
        const float limit = DistanceOfCode(distanceCode);
        // With code 0 the limit is 1.0: approaching ends at 0.8 and keeping away ends at 1.2. At
        // exactly 1.0 both count as done.
        if (keepAway ? d >= limit : d <= limit)
            return *out;
    }
    const int32_t s = TargetSide(own, perception, kind);
    if (IsBlockedByScreenEdge(s, own, perception, ignore)) {
        *out = 0;
        return 0;
    }
    if (s == -1)
        return *out;
    // Approach: a target at -x takes the mirrored rule; keeping away the
    // plain one.
    const bool mirrored = (s == 0) != keepAway;
    *out = code(value, mode, own, perception, context, mirrored);
    return *out;
}

}  // namespace ailogic
