/*
 * Steers one fish along curves around a bait and onto it, as a state machine that runs after the
 * base swimmer's own update. An approach goes through states 0, 1, 2, 4 and 3, then either bites
 * (5, 8, 9) or refuses (6, 7) and returns to 1. A look goes from 10 to 14 in order. States that
 * swim wait for the current curve to finish before the next is set, and m_baitTimer is shared by
 * the circling, holding and refusing waits. Start comes before SetApproach or SetLook, because it
 * loads the times they depend on.
 */
#include "minigame/fishing/Fish.h"

#include "foundation/util/RandomGenerator.h"
#include "minigame/fishing/FishEntity.h"
#include "minigame/fishing/FishMath.h"
#include "sound/SePlayer.h"
#include "village/VillageRules.h"

using namespace fishmath;

namespace {

CRandomGenerator& FishRandom() { return GetRandomGenerator(kRandomField); }

constexpr int32_t kSeDart = 103;
constexpr int32_t kSeBite = 31;
constexpr int32_t kSeBiteSplash = 35;

}  // namespace

void CFish::Start()
{
    CFishSwimmer::Start();
    const CFishRow row = m_fish->GetRow();
    m_approachTime = row.ApproachTime();
    m_refusals = 0;
    // Frames become seconds at 30 a second: 60 hold frames give 2 seconds.
    m_holdTime = static_cast<float>(row.HoldFrames()) * 0.033333335f;
}

void CFish::SetApproach(const Vector4& bait)
{
    m_target = Point(bait.x, bait.y, bait.z);
    m_state = 0;
    m_mode = kModeApproach;
    SetDriftActive(true);
    SetFlutterActive(true);
    SetFixedHeading(false);
}

void CFish::SetLook(const Vector4& bait)
{
    SetApproach(bait);
    m_state = 10;
    m_mode = kModeLook;
}

void CFish::Update(float dt)
{
    CFishSwimmer::Update(dt);
    if (m_mode == kModeApproach)
        UpdateApproach(dt);
    else if (m_mode == kModeLook)
        UpdateLook(dt);
}

void CFish::Sound(int32_t id) const { PlaySe3d(id, 127, m_target, GetSceneSeRange()); }

void CFish::Circle(float reach)
{
    Vector4 point;
    Vector4 direction;
    ChooseWaypoint(reach, &point, &direction);
    SetCurve(point, direction);
}

void CFish::UpdateApproach(float dt)
{
    // An exact comparison, so a state waiting for arrival moves on only at a progress of exactly
    // 1.
    const bool arrived = GetProgress() == 1.0f;
    const Vector4 position = Position(m_fish->GetMatrix());
    switch (m_state) {
    case 0: {
        m_swimDepth = position.y;
        Vector4 point;
        Vector4 direction;
        ChooseWaypoint(1.0f, &point, &direction);
        LoadProfile();
        SetCurve(point, direction);
        m_state = 1;
        // Varies the circling time by a quarter either way: an approach time of 8 gives 6 to 10.
        m_baitTimer = m_approachTime + FishRandom().NextFloatInRange(-m_approachTime / 4.0f, m_approachTime / 4.0f);
        m_refusals = 0;
        break;
    }
    case 1:
        m_baitTimer -= dt;
        if (!arrived)
            break;
        // The timer can run out in mid-curve, but the fish turns to the bait only once that curve
        // is done.
        if (m_baitTimer <= 0.0f) {
            Vector4 d = Sub(m_target, position);
            d.y = 0.0f;
            d = Normalise(d);
            // Ends 0.1 short of the bait, and at the bait's height because d was flattened first,
            // which leaves the dash a distance to cover.
            const Vector4 end = Sub(m_target, Scale(d, 0.1f));
            SetCurve(end, Normalise(Sub(m_target, end)));
            m_state = 2;
        } else {
            Circle(0.5f);
        }
        break;
    case 2:
        if (!arrived)
            break;
        SetDriftActive(false);
        SetFlutterActive(false);
        SetFixedHeading(true);
        SetDashProfile(1.5f);
        SetCurve(m_target, Forward(m_fish->GetMatrix()));
        m_state = 4;
        m_nibbles = 0;
        Sound(kSeDart);
        break;
    case 4: {
        if (!arrived)
            break;
        const uint32_t k = FishRandom().NextIntInRange(0, 2);
        ++m_nibbles;
        // k is at most 2, so the third nibble always ends the run; after the first, only a k of 0
        // does.
        if (k < m_nibbles) {
            LoadProfile();
            SetCurve(m_target, Forward(m_fish->GetMatrix()));
            m_state = 3;
        } else {
            SetCurve(m_target, Forward(m_fish->GetMatrix()));
            Sound(kSeDart);
        }
        break;
    }
    case 3:
        if (!arrived)
            break;
        SetDriftActive(true);
        SetFlutterActive(true);
        SetFixedHeading(false);
        // Two earlier refusals settle it without a draw. The count survives states 6, 7 and 1,
        // since only state 0 clears it.
        if (m_refusals >= 2 || FishRandom().NextIntInRange(0, 100) < m_fish->GetRow().BiteChance()) {
            m_baitTimer = m_holdTime;
            m_state = kStateHooked;
            m_fish->ReportBite();
            Sound(kSeBite);
            Sound(kSeBiteSplash);
        } else {
            ++m_refusals;
            m_baitTimer = m_holdTime;
            m_state = 6;
        }
        // Rearm does nothing while the flutter is off, so it has to come after
        // SetFlutterActive(true).
        Rearm();
        break;
    case kStateHooked:
        m_baitTimer -= dt;
        if (m_baitTimer <= 0.0f)
            LetGo();
        break;
    case 6:
        m_baitTimer -= dt;
        if (m_baitTimer <= 0.0f) {
            Vector4 point;
            Vector4 direction;
            ChooseWaypoint(1.0f, &point, &direction);
            LoadProfile();
            SetCurve(point, direction);
            m_state = 7;
        }
        break;
    case 7: {
        if (!arrived)
            break;
        Vector4 point;
        Vector4 direction;
        ChooseWaypoint(1.0f, &point, &direction);
        LoadProfile();
        SetCurve(point, direction);
        m_state = 1;
        // The round after a refusal is shorter: an approach time of 8 gives a base of 6 and a wait
        // of 4.5 to 7.5.
        const float a = 0.75f * m_approachTime;
        m_baitTimer = a + FishRandom().NextFloatInRange(-a / 4.0f, a / 4.0f);
        break;
    }
    case 8:
        if (arrived) {
            m_state = kApproachDone;
            m_mode = kModeNone;
        }
        break;
    default:
        break;
    }
}

void CFish::UpdateLook(float dt)
{
    const bool arrived = GetProgress() == 1.0f;
    const Vector4 position = Position(m_fish->GetMatrix());
    switch (m_state) {
    case 10:
        m_swimDepth = position.y;
        Circle(1.0f);
        m_state = 11;
        m_baitTimer = m_approachTime + FishRandom().NextFloatInRange(0.0f, m_approachTime / 2.0f);
        break;
    case 11:
        m_baitTimer -= dt;
        // The look turns for the bait at once, even in mid-swim.
        if (m_baitTimer <= 0.0f) {
            Vector4 d = Sub(m_target, position);
            d.y = 0.0f;
            d = Normalise(d);
            const Vector4 end = Sub(m_target, Scale(d, 0.5f));
            SetCurve(end, Normalise(Sub(end, position)));
            m_state = 12;
        } else if (arrived) {
            Circle(1.0f);
        }
        break;
    case 12:
        if (arrived) {
            // The fish is half a unit short of the bait here, so 2 units ahead at unit scale ends
            // 1.5 units beyond it, at the depth where the look began.
            Vector4 past = Add(position, Scale(Forward(m_fish->GetMatrix()), 2.0f));
            past.y = m_swimDepth;
            SetCurve(past, Normalise(Sub(past, position)));
            m_state = 13;
        }
        break;
    case 13:
        if (arrived) {
            m_state = kLookDone;
            m_mode = kModeNone;
        }
        break;
    default:
        break;
    }
}

void CFish::LetGo()
{
    // A second call does nothing: the first one leaves state 5, so a release is reported once per
    // bite.
    if (m_state != kStateHooked)
        return;
    const Vector4 position = Position(m_fish->GetMatrix());
    Vector4 e = Add(position, Forward(m_fish->GetMatrix()));
    e.y = m_swimDepth;
    LoadProfile();
    SetCurve(e, Normalise(Sub(e, position)));
    m_state = 8;
    m_fish->ReportLetGo();
}

void CFish::ChooseWaypoint(float reach, Vector4* point, Vector4* direction)
{
    Vector4 centre;
    float radius = 0.0f;
    m_fish->GetSchoolArea(&centre, &radius);
    const Matrix44& m = m_fish->GetMatrix();
    const Vector4 p = Position(m);
    const Vector4 f = Forward(m);
    // A fish scaled to nothing has no forward axis to turn, so it stays where it is.
    if (Dot(f, f) == 0.0f) {
        *point = Point(p.x, p.y, p.z);
        *direction = {0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    const float step = FishRandom().NextFloatInRange(radius / 4.0f, radius / 2.0f);
    const float b = m_fish->GetRow().TurnRange();
    const Vector4 d = Sub(p, m_target);
    const float near = radius * reach;
    float lo = -b;
    float hi = b;
    if (Dot(d, d) > near * near) {
        const Vector4 dn = Normalise(d);
        const float s = CrossY(dn, f);
        // Outside the near circle the draw is skewed so that the fish tends to turn back towards
        // the target. With a turn range of 40 and a negative s, a fish heading outward draws from
        // -40 to 0, and one already heading inward from -40 to 10.
        if (Dot(dn, f) > 0.0f) {
            lo = s < 0.0f ? -b : 0.0f;
            hi = s < 0.0f ? 0.0f : b;
        } else {
            lo = s < 0.0f ? -b : -0.25f * b;
            hi = s < 0.0f ? 0.25f * b : b;
        }
    }
    const float a = FishRandom().NextFloatInRange(lo, hi) * kDegToRad;
    Vector4 result = Add(p, Scale(TurnY(f, a), step));
    Vector4 heading = Normalise(Sub(result, p));
    Vector4 out = Sub(result, m_target);
    out.y = 0.0f;
    // Beyond three quarters of the radius the point is kept, but the arrival heading swings 45 to
    // 90 degrees to the side that leads away from outward.
    if (Length(out) > 0.75f * radius) {
        const float s2 = CrossY(Normalise(out), heading);
        float a2 = FishRandom().NextFloatInRange(45.0f, 90.0f) * kDegToRad;
        if (s2 < 0.0f)
            a2 = -a2;
        heading = Normalise(TurnY(heading, a2));
    }
    result.y = m_target.y;
    *point = result;
    *direction = heading;
}
