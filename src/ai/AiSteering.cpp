/*
 * Turns a wanted position or a marked region into commands for one character. Steer computes a
 * heading, lets FindDetour replace it when someone stands in the way, and writes a walk command.
 * The region action is a state machine: CanStart rolls the chance, Start records both headings,
 * Update advances the state and WriteOutput issues that state's command. Update only reads the
 * character's heading, so the turning states last until the character has really turned. Headings
 * are atan2(x, z) in radians: 0 faces +z, pi/2 faces +x.
 */
#include "ai/AiSteering.h"

#include "ai/AiCharacters.h"
#include "ai/AiRandom.h"
#include "resource/ParamManager.h"
#include "world/DirectionCode.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kHeadingTolerance = 0.0261799f;  // 1.5 degrees
constexpr float kProbeLength = 1.5f;
constexpr float kDetourMargin = 0.3f;
constexpr int32_t kAreaActionTable = 69;

bool PositionOf(const CActor* actor, Vector4* out)
{
    float p[3];
    if (actor == nullptr || GetAiCharacters() == nullptr || !GetAiCharacters()->GetPosition(actor, p))
        return false;
    *out = Vector4{p[0], p[1], p[2], 1.0f};
    return true;
}

// Squared distance from q to the segment from a to a + probe. With a at the origin, probe (0, 0,
// 1.5) and q (1, 0, 3), t is 4.5 / 2.25 = 2, clamped to 1, and the result is 1 + 2.25 = 3.25. A
// zero-length probe measures to a.
float SegmentDistanceSq(const Vector4& q, const Vector4& a, const Vector4& probe)
{
    const float lengthSq = probe.x * probe.x + probe.y * probe.y + probe.z * probe.z;
    float t = 0.0f;
    if (lengthSq > 0.0f)
        t = ((q.x - a.x) * probe.x + (q.y - a.y) * probe.y + (q.z - a.z) * probe.z) / lengthSq;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float dx = a.x + probe.x * t - q.x;
    const float dy = a.y + probe.y * t - q.y;
    const float dz = a.z + probe.z * t - q.z;
    return dx * dx + dy * dy + dz * dz;
}

// Negative ids must not reach the unsigned cast, where -1 would become 4294967295; the empty view
// fails the callers' IsValid test.
CParamRowView AreaActionRow(int32_t rowId)
{
    if (rowId < 0 || GetParamManager() == nullptr)
        return {};
    return GetParamManager()->GetRowView(kAreaActionTable, static_cast<uint32_t>(rowId));
}

}  // namespace

// Differences are wrapped before they are compared: headings 3.1 and -3.1 are 6.2 apart as numbers
// but only about 0.08 as angles.
float AiWrapAngle(float angle)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    while (angle > kPi)
        angle -= 2.0f * kPi;
    while (angle < -kPi)
        angle += 2.0f * kPi;
    return angle;
}

float CAiSteering::HeadingTowards(const Vector4& target) const
{
    Vector4 p;
    if (!PositionOf(m_character, &p))
        return 0.0f;
    const float dx = target.x - p.x;
    const float dy = target.y - p.y;
    const float dz = target.z - p.z;
    if (dx * dx + dy * dy + dz * dz < kEpsilon)
        return 0.0f;
    return std::atan2(dx, dz);
}

void CAiSteering::Steer(const Vector4& target)
{
    IAiCharacters* characters = GetAiCharacters();
    Vector4 p;
    if (!PositionOf(m_character, &p))
        return;
    const float dx = target.x - p.x;
    const float dy = target.y - p.y;
    const float dz = target.z - p.z;
    if (dx * dx + dy * dy + dz * dz < kEpsilon)
        return;
    float heading = std::atan2(dx, dz);
    const float current = AiWrapAngle(characters->GetHeading(m_character));
    float detour = 0.0f;
    if (FindDetour(heading, &detour))
        heading = detour;
    // Within the tolerance the walk is written without a heading, so deviations up to 1.5 degrees
    // cause no correction.
    const bool turn = std::fabs(AiWrapAngle(heading - current)) > kHeadingTolerance;
    characters->WriteCommand(m_character, kAiActionWalk, turn ? &heading : nullptr);
}

// Lists everyone near the probe, picks the nearest and aims beside it. The list is rebuilt on each
// call, and detour and blocker are written only when the result is true.
bool CAiSteering::FindDetour(float heading, float* detour, int32_t* blocker)
{
    m_blockerCount = 0;
    IAiCharacters* characters = GetAiCharacters();
    Vector4 p;
    if (characters == nullptr || !PositionOf(m_character, &p))
        return false;
    const Vector4 dir{std::sin(heading), 0.0f, std::cos(heading), 0.0f};
    const Vector4 probe{dir.x * kProbeLength, 0.0f, dir.z * kProbeLength, 0.0f};
    const float r = characters->GetHitRadius(m_character);
    const int32_t carried = characters->GetLinkedHandle(m_character);
    for (uint32_t i = 0; i < characters->GetSlotCount(); ++i) {
        const CActor* other = characters->GetSlot(i);
        if (other == nullptr || other == m_character || characters->GetHandle(other) == carried)
            continue;
        Vector4 q;
        if (!PositionOf(other, &q))
            continue;
        // The squared distance is compared with the plain sum of the radii
        // on purpose: that is the reach the walkers were tuned with.
        if (SegmentDistanceSq(q, p, probe) < r + characters->GetHitRadius(other) && m_blockerCount < kBlockerCapacity)
            m_blockers[m_blockerCount++] = characters->GetHandle(other);
    }
    if (m_blockerCount == 0)
        return false;
    int32_t nearest = -1;
    float nearestSq = 0.0f;
    for (uint32_t i = 0; i < m_blockerCount; ++i) {
        Vector4 q;
        if (!PositionOf(characters->Resolve(m_blockers[i]), &q))
            continue;
        const float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
        if (nearest < 0 || d < nearestSq) {
            nearest = m_blockers[i];
            nearestSq = d;
        }
    }
    const CActor* other = characters->Resolve(nearest);
    Vector4 q;
    if (other == nullptr || !PositionOf(other, &q))
        return false;
    // The probe starts at the character itself, so someone close behind can be listed too; a
    // negative dot product means behind, which needs no detour.
    if (dir.x * (q.x - p.x) + dir.z * (q.z - p.z) < 0.0f)
        return false;
    const float reach = r + characters->GetHitRadius(other) + kDetourMargin;
    const float sideLength = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    // The waypoint lies beside the blocker, square to the heading. With heading 0 and both radii
    // 0.5, reach is 1.3 and the waypoint is 1.3 to the blocker's -x side.
    const Vector4 w{q.x - dir.z / sideLength * reach, q.y, q.z + dir.x / sideLength * reach, 1.0f};
    const float wx = w.x - p.x;
    const float wy = w.y - p.y;
    const float wz = w.z - p.z;
    if (std::sqrt(wx * wx + wy * wy + wz * wz) < kDetourMargin)
        return false;
    *detour = std::atan2(wx, wz);
    if (blocker != nullptr)
        *blocker = nearest;
    return true;
}

bool CAiAreaAction::CanStart(int32_t rowId) const
{
    if (m_state != 0)
        return false;
    // The draw is at least 0.0001, so a chance of 0 never wins. An idle call uses one draw whether
    // or not the row exists.
    const float draw = AiRandomRange(0.0001f, 100.0f);
    const CParamRowView row = AreaActionRow(rowId);
    return row.IsValid() && draw < row.F32(8);
}

bool CAiAreaAction::Start(int32_t rowId, const CActor* character)
{
    if (m_state != 0)
        return false;
    const CParamRowView row = AreaActionRow(rowId);
    m_rowId = rowId;
    if (!row.IsValid() || character == nullptr) {
        m_active = 0;
        return false;
    }
    m_targetHeading = DirectionCodeToAngle(row.S32(0));
    // Read before any turn is commanded, since state 3 turns back to it.
    m_returnHeading = GetAiCharacters()->GetHeading(character);
    m_wait = row.F32(4);
    m_state = 1;
    m_active = 1;
    return true;
}

// Makes at most one transition per call: 1 turning, 2 waiting, 3 turning back, 4 cooling down, 0
// idle. With a wait of 2 and dt 0.5, state 2 lasts four calls.
void CAiAreaAction::Update(const CActor* character, float dt)
{
    const float heading = character != nullptr ? GetAiCharacters()->GetHeading(character) : 0.0f;
    switch (m_state) {
    case 1:
        if (std::fabs(AiWrapAngle(m_targetHeading - heading)) <= kHeadingTolerance)
            m_state = 2;
        break;
    case 2:
        m_wait -= dt;
        if (m_wait <= 0.0f)
            m_state = 3;
        break;
    case 3:
        if (std::fabs(AiWrapAngle(m_returnHeading - heading)) <= kHeadingTolerance) {
            // The action stops being active here, but the state stays non-zero until the cooldown
            // runs out, so CanStart and Start keep refusing.
            m_active = 0;
            m_cooldown = kCooldown;
            m_state = 4;
        }
        break;
    case 4:
        m_cooldown -= dt;
        if (m_cooldown <= 0.0f)
            m_state = 0;
        break;
    default:
        break;
    }
}

// States 0 and 4 write nothing, so an idle or cooling action leaves the character's command alone.
void CAiAreaAction::WriteOutput(CActor* character) const
{
    IAiCharacters* characters = GetAiCharacters();
    if (character == nullptr || characters == nullptr)
        return;
    if (m_state == 1)
        characters->WriteCommand(character, kAiActionTurn, &m_targetHeading);
    else if (m_state == 2)
        characters->WriteCommand(character, kAiActionStand, nullptr);
    else if (m_state == 3)
        characters->WriteCommand(character, kAiActionTurn, &m_returnHeading);
}
