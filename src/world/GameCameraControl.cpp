/*
 * Steers the side-scrolling stage camera. Each Update gathers the characters, moves the scroll
 * window, projects characters and gathering spots onto the plane z = 0, chooses the visible range,
 * places the camera and writes the outcome back as flag bits. That order matters: the range needs
 * this frame's projections, while Prune and the tracking lists rely on flags left by the previous
 * frame. Three intervals along x recur: the scroll window, a 12-unit window inside it, and the
 * view, which is no wider than the zoom asks. SectionFlow runs last and takes the stage through
 * fades from one section to the next.
 */
#include "world/GameCameraControl.h"

#include "world/CollectSpotManager.h"
#include "graphics/FadeSet.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetEventSync.h"
#include "multiplayer/NetSession.h"
#include "world/CameraManager.h"
#include "world/MsbMap.h"
#include "world/QuestFieldCamera.h"
#include "world/Stage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr float kHalfWindow = 6.0f;
// The smallest width equals twice kTightHalf, the least distance TightenRange leaves on either
// side of the centre.
constexpr float kMinWidth = 8.0f;
constexpr float kMaxWidth = 12.0f;
constexpr float kTightHalf = 4.0f;
constexpr float kLookAheadStep = 0.07f;
constexpr float kJumpBack = 12.0f;
constexpr float kTargetSeconds = 1.0f;
constexpr float kFadeSeconds = 1.0f;
constexpr int32_t kFadeLayer = 0;
constexpr int32_t kGlideFrames = 30;
constexpr int32_t kSectionRegionType = 4;
constexpr int32_t kDeadAction = 111;
constexpr int32_t kExcludedAction = 304;
constexpr uint16_t kControlled = 0x2;
constexpr uint16_t kRosterCat = 0x40;
constexpr uint16_t kExcluded = 0x80;
// This is kDummyAInV | kDummyBInV: a spot with either dummy point in view at the last FlagSpots
// skips the marker test.
constexpr uint32_t kSpotSkipsMarkers = 0x2100000;
constexpr int32_t kScrollTargetEvent = 22;
constexpr int32_t kScrollLimitEvent = 23;
constexpr int32_t kSectionClearedEvent = 14;
// Row n holds what InPair adds to the low and high end for pair n + 1. The sixth row, {-5, 10},
// widens the interval by 5 on the left and 10 on the right.
constexpr float kDefaultMargins[7][2] = {{0, 0}, {0, 0}, {0, 10}, {0, 0}, {0, 0}, {-5, 10}, {0, 0}};

// View flag bits.
enum : uint32_t {
    // Bits 0–9 hold tests of the centre and bits 10–19 the same tests for either end, ten places
    // higher. Bits 20–24 are for the first dummy point and 25–29 for the second, five places
    // higher; the flagging code shifts by 5 and depends on this layout.
    kInScroll = 0x1,
    kInView = 0x2,
    kInNarrow = 0x4,
    kInW2 = 0x8,
    kInVm = 0x10,
    kInWm = 0x20,
    kInVg = 0x40,
    kInSw = 0x80,
    kInSn = 0x100,
    kInSm = 0x200,
    kEndInScroll = 0x400,
    kEndInView = 0x800,
    kEndInNarrow = 0x1000,
    kEndInW2 = 0x2000,
    kEndInVm = 0x4000,
    kEndInWm = 0x8000,
    kEndInVg = 0x10000,
    kEndInSw = 0x20000,
    kEndInSn = 0x40000,
    kEndInSm = 0x80000,
    kDummyAInV = 0x100000,
    kDummyAInVm = 0x200000,
    kDummyAInWm = 0x400000,
    kDummyAInVg = 0x800000,
    kDummyAInSn = 0x1000000,
    kDummyBInV = 0x2000000,
    kDummyBInVm = 0x4000000,
    kDummyBInWm = 0x8000000,
    kDummyBInVg = 0x10000000,
    kDummyBInSn = 0x20000000,
};

// Both bounds count as inside, and a NaN is outside.
bool In(float x, float lo, float hi) { return x >= lo && x <= hi; }

Vector4 Point(const float* p) { return {p[0], p[1], p[2], 1.0f}; }

constexpr int32_t kSpotDummyNodes[2] = {150, 151};

// A spot's extent as its left and right ends (smaller x first), both at the
// left end's depth.
void SpotEnds(const CCollectSpot& spot, Vector4* left, Vector4* right)
{
    Vector4 a, b;
    spot.GetBounds(&a, &b);
    *left = a.x <= b.x ? a : b;
    *right = a.x <= b.x ? b : a;
    // One shared depth gives both ends the same perspective scale, so the left end can't project
    // to the right of the right end.
    right->z = left->z;
}

// The record holds pointers to these values, so a write lands where they point and not in the
// record. A null pointer drops the write.
void Write(StageCharacter& c, int32_t field, float value)
{
    if (c.view[field] != nullptr)
        *c.view[field] = value;
}

float Read(const StageCharacter& c, int32_t field)
{
    // A missing value reads as the outside marker, so callers need no null test of their own.
    return c.view[field] != nullptr ? *c.view[field] : CGameCameraControl::kOutside;
}

uint32_t Flags(const StageCharacter& c) { return c.viewFlags != nullptr ? static_cast<uint32_t>(*c.viewFlags) : 0; }

void SetFlags(StageCharacter& c, uint32_t flags)
{
    if (c.viewFlags != nullptr)
        *c.viewFlags = static_cast<int32_t>(flags);
}

// Sets but does not clear, so callers strip the old bits from flags first.
void SetBitIf(uint32_t* flags, uint32_t bit, bool on)
{
    if (on)
        *flags |= bit;
}

bool Alive(const StageCharacter& c) { return c.health >= 1; }

}  // namespace

CGameCameraControl::CGameCameraControl()
{
    // FLT_MAX stands for a player without a reported limit; it can't win the minimum in
    // SetPlayerLimit.
    for (float& limit : m_playerLimits)
        limit = FLT_MAX;
}

// Casts a ray from the camera through the point to z = 0 and returns the x it hits. With the
// camera at x 6, z 40 and a point at x 8, z 20, the depth is 20 and the scale 40 / 20 = 2, giving
// 2 × 2 + 6 = 10.
float CGameCameraControl::Project(const Vector4& camera, const Vector4& v)
{
    const float depth = camera.z - v.z;
    // Nothing at or behind the camera's own depth lands on the plane.
    if (!(depth > 0.0f) || std::isnan(v.x))
        return kOutside;
    return camera.z / depth * (v.x - camera.x) + camera.x;
}

// Derives the view proportions, then resets scroll, regions, party and limits. The map has to be
// set before this call, since BuildRegions reads it here, and the party has to be gatherable,
// since the reference depth is taken from it.
void CGameCameraControl::Init(bool wide, float startX)
{
    ++m_initCount;
    m_fovH = 15.0f * 480.0f / 272.0f;
    m_pitch = 4.25f;
    // The distance at which the horizontal angle of about 26.5 degrees spans the 12-unit window: 6
    // / tan(13.2°) × cos(4.25°), about 25.4.
    m_baseDistance = kHalfWindow / std::tan(m_fovH * 0.5f * kDegrees) * std::cos(m_pitch * kDegrees);
    m_heightPerDistance = std::sin(7.5f * kDegrees);
    m_baseHeight = m_baseDistance * m_heightPerDistance;
    // This ratio and the next are reciprocals: one turns a camera distance into half the visible
    // width, the other turns half a width into a distance.
    m_halfWidthPerDistance = kHalfWindow / m_baseDistance;
    m_distancePerHalfWidth = m_baseDistance / kHalfWindow;
    m_fovH2 = m_fovH;
    // The cosine multiplies here, whereas it divides in m_halfWidthPerDistance, so this half width
    // is slightly smaller: about 0.2346 against 0.2358 per unit of distance.
    m_narrowHalfWidthPerDistance = std::tan(m_fovH2 * 0.5f * kDegrees) * std::cos(m_pitch * kDegrees);
    m_scrollWidth = wide ? 24.0f : 12.0f;
    // The target starts at the same x, so SetPlayerLimit accepts only limits to the right of the
    // start.
    m_scrollX = m_scrollTarget = m_visibleLeft = startX;
    m_visibleRight = startX + 2 * kHalfWindow;
    m_visibleCenter = startX + kHalfWindow;
    m_wantedCamera = m_windowCamera = m_camera = {startX + kHalfWindow, m_baseHeight, m_baseDistance, 1.0f};
    m_phase = kPhaseScrolling;
    m_sectionIndex = 0;
    m_nextSectionRequested = 0;
    m_scrollLocked = 0;
    BuildRegions();
    // With the history empty, a member must be eligible over a full round of masks before it
    // counts as stable.
    std::fill(std::begin(m_eligibleMasks), std::end(m_eligibleMasks), 0u);
    m_stableMask = 0;
    m_maskIndex = 0;
    m_referenceDepth = -FLT_MAX;
    const StageCastServices& cast = GetStageCastServices();
    m_partyCount = cast.gather != nullptr ? std::clamp(cast.gather(true, m_party, kPartyRoom), 0, kPartyRoom) : 0;
    // The greatest z in the party becomes the common depth for PartyPoint. Update gathers the
    // party again but leaves this depth as it is.
    for (int32_t i = 0; i < m_partyCount; ++i)
        m_referenceDepth = std::max(m_referenceDepth, m_party[i].position[2]);
    m_lastLeadX = kNoLead;
    for (float& limit : m_playerLimits)
        limit = FLT_MAX;
    m_pollCountdown = 0;
    m_scrollFramesLeft = 0;
    // Fourteen floats: seven pairs of two margins.
    std::copy(&kDefaultMargins[0][0], &kDefaultMargins[0][0] + 14, &m_margins[0][0]);
}

// Inserts each matching point into an array kept sorted by 16-bit key, as IsScrollInRegion's
// binary search needs. Of equal keys the first stays: keys 5, 2, 5 give 2, 5 with the first point
// of key 5. Once the array is full, further points are passed over.
void CGameCameraControl::BuildRegions()
{
    m_regionCount = 0;
    const int32_t points = m_map != nullptr ? m_map->GetSectionEntryCount(kMsbSectionPoint) : 0;
    for (int32_t i = 0; i < points; ++i) {
        const MsbPointEntry point = m_map->GetPoint(i);
        if (!point || point.GetType() != kSectionRegionType || m_regionCount >= kRegionRoom)
            continue;
        const auto key = static_cast<uint16_t>(point.GetId());
        int32_t at = 0;
        while (at < m_regionCount && m_regions[at].key < key)
            ++at;
        if (at < m_regionCount && m_regions[at].key == key)
            continue;
        // Shifts from the top down, so no entry is overwritten before it has been moved.
        for (int32_t j = m_regionCount; j > at; --j)
            m_regions[j] = m_regions[j - 1];
        m_regions[at] = {key, point};
        ++m_regionCount;
    }
}

bool CGameCameraControl::IsScrollInRegion(int32_t key) const
{
    const auto k = static_cast<uint16_t>(key);
    const Region* end = m_regions + m_regionCount;
    const Region* found = std::lower_bound(m_regions, end, k, [](const Region& r, uint16_t v) { return r.key < v; });
    // lower_bound gives the first key not below k, so equality must still be checked. The region
    // is tested at the scroll window's left edge, with y and z at 0.
    return found != end && found->key == k && MsbInRegion(found->point, {m_scrollX, 0, 0, 1});
}

// The targets form a ring with the oldest at m_targetHead. When it is full, the oldest makes room
// for the new one.
void CGameCameraControl::PushTarget(uint32_t handle)
{
    if (m_targetCount == kTargetRoom) {
        m_targetHead = (m_targetHead + 1) % kTargetRoom;
        --m_targetCount;
    }
    m_targets[(m_targetHead + m_targetCount) % kTargetRoom] = {handle, kTargetSeconds};
    ++m_targetCount;
}

uint32_t CGameCameraControl::GetTargetAt(int32_t i) const
{
    // Index 0 is the oldest target; an index out of range gives 0.
    return i >= 0 && i < m_targetCount ? m_targets[(m_targetHead + i) % kTargetRoom].handle : 0;
}

// Goes straight to the fade without the wait for members in kPhaseSectionEnd; it is also how a
// guest leaves that phase, where SectionFlow holds it. In later phases the call does nothing, so a
// repeated one can't start the fade twice.
void CGameCameraControl::LockScrollForSectionEnd()
{
    if (m_phase == kPhaseScrolling || m_phase == kPhaseSectionEnd) {
        m_scrollLocked = 1;
        m_phase = kPhaseSectionCleared;
    }
}

// In the last section the answer is true even for a point that is not on the route; before that,
// an unknown point gives false.
bool CGameCameraControl::IsRouteEntryPassed(int32_t pointId) const
{
    if (m_phase == kPhaseLastSection)
        return true;
    const int32_t index = m_route != nullptr ? m_route->FindIndexByPoint(static_cast<int16_t>(pointId)) : -1;
    return index >= 0 && m_route->IsPassed(index);
}

bool CGameCameraControl::IsRouteEntryBlocked(int32_t pointId) const
{
    if (m_phase == kPhaseLastSection)
        return true;
    const int32_t index = m_route != nullptr ? m_route->FindIndexByPoint(static_cast<int16_t>(pointId)) : -1;
    return index >= 0 && m_route->IsBlocked(index);
}

void CGameCameraControl::Update(float dt)
{
    const StageCastServices& cast = GetStageCastServices();
    // The count is clamped to the array's room, because the loops below trust it.
    m_partyCount = cast.gather != nullptr ? std::clamp(cast.gather(true, m_party, kPartyRoom), 0, kPartyRoom) : 0;
    m_otherCount = cast.gather != nullptr ? std::clamp(cast.gather(false, m_others, kOtherRoom), 0, kOtherRoom) : 0;
    UpdateTargets(dt);
    Prune();
    // While a section change holds the lock, the window stands still but projections and flags go
    // on being refreshed.
    if (m_scrollLocked == 0) {
        if (IsMultiplayerActive())
            ScrollMultiplayer();
        else
            Scroll();
    }
    ProjectAll();
    UpdateVisibleRange();
    PlaceCamera();
    FlagAll();
    // Keeps the flow from being entered again if something it calls, such as enterSection, comes
    // back into Update.
    if (m_inSectionFlow == 0) {
        m_inSectionFlow = 1;
        SectionFlow();
        m_inSectionFlow = 0;
    }
}

void CGameCameraControl::UpdateTargets(float dt)
{
    for (int32_t i = 0; i < m_targetCount; ++i)
        m_targets[(m_targetHead + i) % kTargetRoom].seconds -= dt;
    // Targets start with equal time and age together, so the oldest runs out first and testing the
    // head is enough.
    while (m_targetCount > 0 && m_targets[m_targetHead].seconds <= 0.0f) {
        m_targetHead = (m_targetHead + 1) % kTargetRoom;
        --m_targetCount;
    }
}

// Drops tracked characters and spots that are gone, finished, or have no end left in the widened
// 12-unit window. It runs before the flags are rebuilt, so kEndInWm is the previous frame's.
// Survivors are packed in place, which works because kept can't pass i.
void CGameCameraControl::Prune()
{
    const StageCastServices& cast = GetStageCastServices();
    int32_t kept = 0;
    for (int32_t i = 0; i < m_trackedCharacterCount; ++i) {
        StageCharacter c;
        if (cast.find != nullptr && cast.find(m_trackedCharacters[i], &c) && Alive(c) && (Flags(c) & kEndInWm) != 0)
            m_trackedCharacters[kept++] = m_trackedCharacters[i];
    }
    m_trackedCharacterCount = kept;
    kept = 0;
    for (int32_t i = 0; i < m_trackedSpotCount; ++i) {
        const int32_t handle = m_trackedSpots[i];
        const CCollectSpotManager::Spot* spot =
            g_collectSpotManager != nullptr ? g_collectSpotManager->GetSpotAt(handle) : nullptr;
        if (spot != nullptr && spot->IsGatherable() && (spot->viewFlags & kEndInWm) != 0)
            m_trackedSpots[kept++] = handle;
    }
    m_trackedSpotCount = kept;
}

// A virtual camera centred on the scroll window, far enough back to span its full width at z = 0.
// The distance is the base distance for a width of 12 and twice that for 24.
Vector4 CGameCameraControl::GetScrollOrigin() const
{
    return {m_scrollX + m_scrollWidth / 2, 0.0f, m_scrollWidth / 2 * m_distancePerHalfWidth, 1.0f};
}

// Puts members on one shared depth, so stepping toward or away from the camera does not shift
// their projected x.
Vector4 CGameCameraControl::PartyPoint(const float* p) const { return {p[0], p[1], m_referenceDepth, 1.0f}; }

// Moves the window just far enough to bring the foremost member back to 6 units from its left
// edge: at scroll 10, a member projected to 18 gives an advance of 2. The advance starts at 0, so
// the window does not go back here.
void CGameCameraControl::Scroll()
{
    const Vector4 origin = GetScrollOrigin();
    float advance = 0.0f;
    for (int32_t i = 0; i < m_partyCount; ++i) {
        const StageCharacter& c = m_party[i];
        // A member above ground level is passed over, so a jump does not push the window on.
        if (!Alive(c) || (c.flags & kExcluded) != 0 || (c.flags & kRosterCat) == 0 || c.position[1] > 0.0f)
            continue;
        const float x = Project(origin, Point(c.position));
        if (x > m_scrollX + kHalfWindow + advance)
            advance = x - (m_scrollX + kHalfWindow);
    }
    m_scrollX += advance;
}

// Two parts on different clocks: the glide toward the agreed target runs with each call, while the
// player's own limit is worked out once the countdown has run down, 30 calls after the last time.
void CGameCameraControl::ScrollMultiplayer()
{
    if (m_scrollFramesLeft > 0) {
        // Dividing what remains by the frames left gives equal steps: 3 units over 3 frames move
        // 1, 1, 1. The last step divides by 1 and so lands on the target.
        m_scrollX += (m_scrollTarget - m_scrollX) / m_scrollFramesLeft;
        --m_scrollFramesLeft;
    }
    if (m_pollCountdown > 0) {
        --m_pollCountdown;
        return;
    }
    m_pollCountdown = kGlideFrames;
    const Vector4 origin = GetScrollOrigin();
    float lead = -FLT_MAX;
    float smallest = FLT_MAX;
    int32_t collected = 0;
    for (int32_t i = 0; i < m_partyCount; ++i) {
        const StageCharacter& c = m_party[i];
        if ((c.flags & kControlled) == 0)
            continue;
        const float x = Project(origin, PartyPoint(c.leftEnd));
        // The lead counts controlled members even when they are not eligible; the stricter test
        // applies to the rearmost one only.
        lead = std::max(lead, x);
        const bool eligible = Alive(c) && (c.flags & kExcluded) == 0 && (c.flags & kRosterCat) != 0 &&
                              c.position[1] <= 0.0f && (c.actionStateBits & kBarringStates) == 0;
        if (eligible && x >= m_scrollX && collected < 6) {
            smallest = std::min(smallest, x);
            ++collected;
        }
    }
    // Without a controlled member there is nothing to report, and earlier limits stay in force.
    if (lead == -FLT_MAX)
        return;
    float limit;
    if (m_scrollWidth <= 12.0f) {
        // The narrow window lets the lead's left end get 3 units in: at scroll 10 a lead at 15
        // asks for 12.
        limit = m_scrollX + std::max(0.0f, lead - (m_scrollX + 3.0f));
    } else {
        if (collected == 0)
            smallest = lead;
        // In the wide window the rearmost eligible member is kept 6 units from the left edge and
        // the lead 6 from the right. At scroll 0, with the rearmost at 9 and the lead at 20, a = 3
        // and b = 2, so the limit is 2.
        const float a = smallest - (m_scrollX + kHalfWindow);
        float b = lead - (m_scrollX + 24.0f - kHalfWindow);
        // A lead not yet within 6 units of the right edge sets no bound, so the rearmost member
        // decides alone.
        if (b < 0.0f)
            b = FLT_MAX;
        limit = m_scrollX + std::max(0.0f, std::min(a, b));
    }
    // The host enters its own limit directly in slot 0; a guest sends its limit as an event
    // instead.
    if (!NetIsMultiplayerGuest())
        SetPlayerLimit(0, limit);
    else if (g_netEventSync != nullptr)
        g_netEventSync->SendGameEvent(kScrollLimitEvent, &limit, sizeof(limit), true);
}

// The slowest player decides: the target follows the smallest limit and only ever rises here.
// Limits 12 and 9 with two players unreported move a target of 8 to 9. False means a bad index, no
// change, or an event that was not sent; in the last case the local target has still moved.
bool CGameCameraControl::SetPlayerLimit(int32_t player, float x)
{
    if (player < 0 || player > 3)
        return false;
    m_playerLimits[player] = x;
    const float m = *std::min_element(std::begin(m_playerLimits), std::end(m_playerLimits));
    if (!(m < FLT_MAX && m > m_scrollTarget))
        return false;
    const bool sent =
        g_netEventSync != nullptr && g_netEventSync->SendGameEvent(kScrollTargetEvent, &m, sizeof(m), false);
    m_scrollTarget = m;
    m_scrollFramesLeft = kGlideFrames;
    return sent;
}

// Takes the value as given, without SetPlayerLimit's comparison, and starts a fresh 30-frame glide
// from the present scroll position.
void CGameCameraControl::OnScrollTarget(float x)
{
    m_scrollTarget = x;
    m_scrollFramesLeft = kGlideFrames;
}

bool CGameCameraControl::InV(float x) const
{
    // The view's half width follows from the camera's distance, so this tests the camera as
    // placed, not the range that was asked for.
    const float half = m_camera.z * m_halfWidthPerDistance;
    return In(x, m_camera.x - half, m_camera.x + half);
}

bool CGameCameraControl::InN(float x) const
{
    const float half = m_camera.z * m_narrowHalfWidthPerDistance;
    return In(x, m_camera.x - half, m_camera.x + half);
}

// Pairs are numbered as their intervals: 1 Vg, 2 Vm, 3 Wm, 4 Sn, 5 Sm,
// 6 Sw, 7 W2.
bool CGameCameraControl::InPair(float x, float lo, float hi, int32_t pair) const
{
    // With the default margins, pair 6 over a window of 0 to 12 accepts −5 to 22.
    return In(x, lo + m_margins[pair - 1][0], hi + m_margins[pair - 1][1]);
}

void CGameCameraControl::ProjectAll()
{
    for (int32_t i = 0; i < m_partyCount; ++i)
        ProjectParty(m_party[i]);
    for (int32_t i = 0; i < m_otherCount; ++i)
        ProjectOther(m_others[i]);
    ProjectSpots();
}

// Clears just the bits it decides itself; the view and window bits belong to FlagParty and must
// survive until then. It works on the record's pointers, which is why a const method can write
// results.
void CGameCameraControl::ProjectParty(StageCharacter& c) const
{
    uint32_t flags = Flags(c) & ~(kInScroll | kInSm | kEndInScroll | kEndInSm);
    const float center = ScrollOfParty(c.position);
    const float left = ScrollOfParty(c.leftEnd);
    const float right = ScrollOfParty(c.rightEnd);
    Write(c, StageCharacter::kProjCenter, center);
    Write(c, StageCharacter::kProjLeft, left);
    Write(c, StageCharacter::kProjRight, right);
    const float s0 = m_scrollX;
    const float s1 = m_scrollX + m_scrollWidth;
    SetBitIf(&flags, kInScroll, In(center, s0, s1));
    SetBitIf(&flags, kInSm, InPair(center, s0, s1, 5));
    SetBitIf(&flags, kEndInScroll, In(left, s0, s1) || In(right, s0, s1));
    SetBitIf(&flags, kEndInSm, InPair(left, s0, s1, 5) || InPair(right, s0, s1, 5));
    SetFlags(c, flags);
}

// Besides the projections, decides which characters FlagOther will look at: kEndInSw, the widest
// scroll test, is its entry condition.
void CGameCameraControl::ProjectOther(StageCharacter& c) const
{
    uint32_t flags =
        Flags(c) & ~(kInScroll | kInSw | kInSn | kEndInScroll | kEndInSw | kEndInSn | kDummyAInSn | kDummyBInSn);
    const Vector4 origin = GetScrollOrigin();
    const float endDepth = c.leftEnd[2];
    const float center = Project(origin, Point(c.position));
    const float left = Project(origin, {c.leftEnd[0], c.leftEnd[1], endDepth, 1.0f});
    const float right = Project(origin, {c.rightEnd[0], c.rightEnd[1], endDepth, 1.0f});
    Write(c, StageCharacter::kProjCenter, center);
    Write(c, StageCharacter::kProjLeft, left);
    Write(c, StageCharacter::kProjRight, right);
    const float s0 = m_scrollX;
    const float s1 = m_scrollX + m_scrollWidth;
    // A dead character already in the death action gets its projections written but none of the
    // scroll bits, so the later view tests skip it.
    if (!(c.health < 1 && c.actionId == kDeadAction)) {
        // The plain scroll bits are set only inside this wider test, so kInScroll and kEndInScroll
        // imply kEndInSw.
        if (InPair(left, s0, s1, 6) || InPair(right, s0, s1, 6)) {
            flags |= kEndInSw;
            SetBitIf(&flags, kInScroll, In(center, s0, s1));
            SetBitIf(&flags, kInSw, InPair(center, s0, s1, 6));
            SetBitIf(&flags, kEndInScroll, In(left, s0, s1) || In(right, s0, s1));
        }
        if ((c.flags & kExcluded) == 0) {
            SetBitIf(&flags, kEndInSn, InPair(left, s0, s1, 4) || InPair(right, s0, s1, 4));
            SetBitIf(&flags, kInSn, InPair(center, s0, s1, 4));
            for (int32_t d = 0; d < 2; ++d) {
                // The mask tells which dummy points exist. For a missing one the stored projection
                // is left as it was.
                if ((c.dummyMask & (1 << d)) == 0)
                    continue;
                const float x = Project(origin, Point(c.dummy[d]));
                // Relies on the second dummy's field following the first's directly.
                Write(c, StageCharacter::kProjDummy70 + d, x);
                SetBitIf(&flags, d == 0 ? kDummyAInSn : kDummyBInSn, InPair(x, s0, s1, 4));
            }
        }
    }
    SetFlags(c, flags);
}

void CGameCameraControl::ProjectSpots()
{
    if (g_collectSpotManager == nullptr)
        return;
    const Vector4 origin = GetScrollOrigin();
    const float s0 = m_scrollX;
    const float s1 = m_scrollX + m_scrollWidth;
    for (int32_t h = 0; h < g_collectSpotManager->GetCount(); ++h) {
        CCollectSpotManager::Spot& spot = *g_collectSpotManager->GetSpotAt(h);
        spot.viewFlags &= ~(kInScroll | kEndInScroll);
        // A spot that can't be gathered keeps its old projections, so readers of them must test
        // IsGatherable first.
        if (!spot.IsGatherable())
            continue;
        spot.projCenter = Project(origin, spot.position);
        SetBitIf(&spot.viewFlags, kInScroll, In(spot.projCenter, s0, s1));
        Vector4 left, right;
        SpotEnds(spot, &left, &right);
        spot.projLeft = Project(origin, left);
        spot.projRight = Project(origin, right);
        SetBitIf(&spot.viewFlags, kEndInScroll, In(spot.projLeft, s0, s1) || In(spot.projRight, s0, s1));
    }
}

bool CGameCameraControl::IsTracked(const uint32_t* list, int32_t count, uint32_t handle) const
{
    return std::find(list, list + count, handle) != list + count;
}

// Starts from a 12-unit range around the lead, the controlled member furthest right, and fits it
// to what should be seen: stretched for members and tracked things, then drawn in to what they
// need. Tracked entries keep counting in later frames until Prune drops them.
void CGameCameraControl::UpdateVisibleRange()
{
    struct Member
    {
        const StageCharacter* c;
        float x;
    };
    Member list[12];
    int32_t listCount = 0;
    const StageCharacter* lead = nullptr;
    float leadX = -FLT_MAX;
    // The masks form a ring with one entry per frame. Bits go by index in m_party, so the history
    // makes sense only while gather keeps its order.
    uint32_t& mask = m_eligibleMasks[m_maskIndex];
    mask = 0;
    for (int32_t i = 0; i < m_partyCount; ++i) {
        const StageCharacter& c = m_party[i];
        if ((c.flags & kControlled) == 0 || (Flags(c) & kInScroll) == 0)
            continue;
        const float x = Read(c, StageCharacter::kProjCenter);
        if (lead == nullptr || x > leadX) {
            lead = &c;
            leadX = x;
        }
        // A barred member can still be the lead, but it does not count as eligible.
        if (c.actionId == kExcludedAction || (c.actionStateBits & kBarringStates) != 0)
            continue;
        mask |= 1u << i;
        // m_stableMask still comes from the previous call here, so a member must have been
        // eligible throughout the remembered frames and in this one as well. This keeps brief
        // changes of state from jerking the range.
        if ((m_stableMask >> i & 1) != 0 && listCount < 12)
            list[listCount++] = {&c, x};
    }
    m_stableMask = ~0u;
    for (uint32_t frame : m_eligibleMasks)
        m_stableMask &= frame;
    m_maskIndex = static_cast<uint8_t>((m_maskIndex + 1) % kMaskFrames);
    // With nobody to follow, the range stays as it was. The mask ring has already moved on, so the
    // history stays in step with the frames.
    if (lead == nullptr)
        return;
    // Without a stable member the lead stands in, so minLeft below gets a value from at least one
    // character.
    if (listCount == 0)
        list[listCount++] = {lead, leadX};

    // Around the lead.
    m_visibleCenter = leadX;
    m_visibleLeft = leadX - kHalfWindow;
    m_visibleRight = leadX + kHalfWindow;
    ClampRange(2 * kHalfWindow);

    // Characters entering from the right widen the range, unless their
    // dummy points are still outside: then they wait, pending.
    uint32_t pendingCharacters[kListRoom];
    int32_t pendingCharacterCount = 0;
    for (int32_t i = 0; i < m_otherCount; ++i) {
        const StageCharacter& c = m_others[i];
        if (!Alive(c) || (c.flags & kExcluded) != 0 ||
            IsTracked(m_trackedCharacters, m_trackedCharacterCount, c.handle))
            continue;
        const float left = Read(c, StageCharacter::kProjLeft);
        const float right = Read(c, StageCharacter::kProjRight);
        // Only a character straddling the right edge is of interest: its left end inside the range
        // and its right end beyond it.
        if (!In(left, m_visibleLeft, m_visibleRight) || !(right > m_visibleRight))
            continue;
        const float d70 = Read(c, StageCharacter::kProjDummy70);
        const float d71 = Read(c, StageCharacter::kProjDummy71);
        if (!In(d70, m_visibleLeft, m_visibleRight) && !In(d71, m_visibleLeft, m_visibleRight)) {
            // Pulling the right edge back to the character's left end keeps it out of the picture
            // until a dummy point comes inside.
            TightenRange(left);
            if (pendingCharacterCount < kListRoom)
                pendingCharacters[pendingCharacterCount++] = c.handle;
        } else if (m_trackedCharacterCount < kListRoom) {
            m_trackedCharacters[m_trackedCharacterCount++] = c.handle;
        }
    }
    int32_t pendingSpots[kListRoom];
    int32_t pendingSpotCount = 0;
    const int32_t spotCount = g_collectSpotManager != nullptr ? g_collectSpotManager->GetCount() : 0;
    for (int32_t h = 0; h < spotCount; ++h) {
        const CCollectSpotManager::Spot& spot = *g_collectSpotManager->GetSpotAt(h);
        if (!spot.IsGatherable() ||
            std::find(m_trackedSpots, m_trackedSpots + m_trackedSpotCount, h) != m_trackedSpots + m_trackedSpotCount)
            continue;
        if (!In(spot.projLeft, m_visibleLeft, m_visibleRight) || !(spot.projRight > m_visibleRight))
            continue;
        const bool markersOut =
            !In(spot.markerX[0], m_visibleLeft, m_visibleRight) && !In(spot.markerX[1], m_visibleLeft, m_visibleRight);
        // Spots follow the same rule with their two markers, except that one whose dummy point was
        // already in view is tracked at once.
        if ((spot.viewFlags & kSpotSkipsMarkers) == 0 && markersOut) {
            TightenRange(spot.projLeft);
            if (pendingSpotCount < kListRoom)
                pendingSpots[pendingSpotCount++] = h;
        } else if (m_trackedSpotCount < kListRoom) {
            m_trackedSpots[m_trackedSpotCount++] = h;
        }
    }

    // The extent of the lead, the eligible members and what is tracked.
    float maxRight = Read(*lead, StageCharacter::kProjRight);
    float minLeft = FLT_MAX;
    for (int32_t i = 0; i < listCount; ++i)
        minLeft = std::min(minLeft, Read(*list[i].c, StageCharacter::kProjLeft));
    const StageCastServices& cast = GetStageCastServices();
    for (int32_t i = 0; i < m_trackedCharacterCount; ++i) {
        StageCharacter c;
        if (cast.find == nullptr || !cast.find(m_trackedCharacters[i], &c))
            continue;
        minLeft = std::min(minLeft, Read(c, StageCharacter::kProjLeft));
        maxRight = std::max(maxRight, Read(c, StageCharacter::kProjRight));
    }
    for (int32_t i = 0; i < m_trackedSpotCount; ++i) {
        const CCollectSpotManager::Spot& spot = *g_collectSpotManager->GetSpotAt(m_trackedSpots[i]);
        minLeft = std::min(minLeft, spot.projLeft);
        maxRight = std::max(maxRight, spot.projRight);
    }
    // Extending comes before tightening, since TightenRange can pull an edge in but, beyond 4
    // units from the centre, not push it out.
    if (maxRight > m_visibleRight)
        ExtendRange(maxRight);
    if (minLeft < m_visibleLeft)
        ExtendRange(minLeft);
    // With the centre at 20, a range of 14 to 26 and contents from 19 to 22, both sides fall
    // within 4 units of the centre and the range becomes 16 to 24.
    TightenRange(maxRight <= m_visibleCenter ? m_visibleCenter + kTightHalf : maxRight);
    TightenRange(minLeft >= m_visibleCenter ? m_visibleCenter - kTightHalf : minLeft);

    for (int32_t i = 0; i < pendingCharacterCount; ++i) {
        StageCharacter c;
        // A waiting character that still lies partly inside the final range is tracked from now
        // on, so it widens the range in the next frame and not in this one.
        if (cast.find != nullptr && cast.find(pendingCharacters[i], &c) &&
            Read(c, StageCharacter::kProjLeft) < m_visibleRight && m_trackedCharacterCount < kListRoom)
            m_trackedCharacters[m_trackedCharacterCount++] = pendingCharacters[i];
    }
    for (int32_t i = 0; i < pendingSpotCount; ++i) {
        if (g_collectSpotManager->GetSpotAt(pendingSpots[i])->projLeft < m_visibleRight &&
            m_trackedSpotCount < kListRoom)
            m_trackedSpots[m_trackedSpotCount++] = pendingSpots[i];
    }

    const float width = std::clamp(m_visibleRight - m_visibleLeft, kMinWidth, kMaxWidth);
    // Comes before ClampRange, so the room added ahead of the lead is still held inside the scroll
    // window.
    LookAhead(leadX, width);
    ClampRange(width);
    // The override replaces the fitted width by a share of the 12-unit window, without the limits
    // of 8 and 12: at 50 percent the range is 3 units to either side of the centre.
    if (m_zoomOverride != 0) {
        const float c = m_zoomPercent * 0.01f * 2 * kHalfWindow;
        m_visibleLeft = m_visibleCenter - c / 2;
        m_visibleRight = m_visibleCenter + c / 2;
        ClampRange(c);
    }
}

// Opens the right side according to how far the lead got past its furthest x. A step of 0.035 asks
// for 3 units and one of 0.07 or more for 6; at a width of 8 the step must exceed about 0.047 to
// matter, since b has to pass 4.
void CGameCameraControl::LookAhead(float leadX, float width)
{
    const float a = leadX - m_lastLeadX;
    if (a > 0.0f) {
        const float b = std::min(kHalfWindow, a / kLookAheadStep * kHalfWindow);
        if (b > width / 2)
            m_visibleRight = m_visibleCenter + b;
        m_lastLeadX = leadX;
    } else if (a < -kJumpBack) {
        m_lastLeadX = leadX;
    }
}

// Moves a range that sticks out of the scroll window back inside, giving it the passed width: 8 to
// 16 in a window of 0 to 12 becomes 4 to 12 with the centre at 8. The right edge is tested last
// and so wins. A range already inside keeps its own width.
void CGameCameraControl::ClampRange(float width)
{
    if (m_visibleLeft < m_scrollX) {
        m_visibleLeft = m_scrollX;
        m_visibleRight = m_scrollX + width;
        m_visibleCenter = (m_visibleLeft + m_visibleRight) / 2;
    }
    if (m_visibleRight > m_scrollX + m_scrollWidth) {
        m_visibleRight = m_scrollX + m_scrollWidth;
        m_visibleLeft = m_visibleRight - width;
        m_visibleCenter = (m_visibleLeft + m_visibleRight) / 2;
    }
}

// Pushes the edge on x's side outward to x, but at most 6 units from the centre: with the centre
// at 20, x = 30 puts the right edge at 26.
void CGameCameraControl::ExtendRange(float x)
{
    if (x <= m_visibleCenter) {
        if (x <= m_visibleLeft)
            m_visibleLeft = std::max(x, m_visibleCenter - kHalfWindow);
    } else if (x >= m_visibleRight) {
        m_visibleRight = std::min(x, m_visibleCenter + kHalfWindow);
    }
}

// Draws the edge on x's side in to x. An x closer than 4 units to the centre puts that edge at
// exactly 4, whatever it was before.
void CGameCameraControl::TightenRange(float x)
{
    const bool near = std::fabs(x - m_visibleCenter) < kTightHalf;
    if (x <= m_visibleCenter)
        m_visibleLeft = near ? m_visibleCenter - kTightHalf : std::max(m_visibleLeft, x);
    else
        m_visibleRight = near ? m_visibleCenter + kTightHalf : std::min(m_visibleRight, x);
}

void CGameCameraControl::PlaceCamera()
{
    // The camera backs off in proportion to the width: 12 units give the base distance of about
    // 25.4, and 8 units two thirds of it.
    const float d = (m_visibleRight - m_visibleLeft) / 2 * m_distancePerHalfWidth;
    m_wantedCamera = {(m_visibleLeft + m_visibleRight) / 2, d * m_heightPerDistance, d, 1.0f};
    // A fixed 12-unit window is centred on the range and then pushed inside the scroll window.
    // Recomputing lo from hi keeps its width at 12 after the right side has been cut.
    float lo = std::max(m_scrollX, (m_visibleLeft + m_visibleRight) / 2 - kHalfWindow);
    const float hi = std::min(lo + 2 * kHalfWindow, m_scrollX + m_scrollWidth);
    lo = hi - 2 * kHalfWindow;
    const float distance = kHalfWindow * m_distancePerHalfWidth;
    m_windowCamera = {(lo + hi) / 2, distance * m_heightPerDistance, distance, 1.0f};
    CGameCamera* active = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    // The kind is checked because the cast depends on it. With another camera active, m_camera
    // keeps its last placement, and the view tests go on using that.
    if (active != nullptr && active->GetKind() == kCameraKindQuestField) {
        auto* camera = static_cast<CQuestFieldCamera*>(active);
        m_camera = m_wantedCamera;
        camera->Follow(&m_camera);
        float left = 0;
        float right = 0;
        // Read after Follow, which gets m_camera by pointer, so the extent passed on matches
        // whatever m_camera holds by then.
        GetVisibleRange(&left, &right);
        camera->UpdateViewExtent(left, right);
    }
}

void CGameCameraControl::FlagAll()
{
    for (int32_t i = 0; i < m_partyCount; ++i)
        FlagParty(m_party[i]);
    for (int32_t i = 0; i < m_otherCount; ++i)
        FlagOther(m_others[i]);
    FlagSpots();
}

void CGameCameraControl::FlagParty(StageCharacter& c) const
{
    // 0xF800 covers the five end bits from kEndInView to kEndInWm. The scroll bits written earlier
    // in the frame are kept.
    uint32_t flags = Flags(c) & ~(kInView | kInNarrow | kInW2 | kInVm | kInWm | 0xF800u);
    float v0 = 0;
    float v1 = 0;
    GetVisibleRange(&v0, &v1);
    // The overlap test also catches a character wider than the view, with neither end inside it.
    const bool classify = (flags & kEndInScroll) != 0 ||
                          (v0 <= Read(c, StageCharacter::kProjRight) && Read(c, StageCharacter::kProjLeft) <= v1);
    if (classify) {
        const Vector4 center = PartyPoint(c.position);
        const Vector4 left = PartyPoint(c.leftEnd);
        const Vector4 right = PartyPoint(c.rightEnd);
        const float p = ProjectToView(center);
        const float pl = ProjectToView(left);
        const float pr = ProjectToView(right);
        // Values named p are seen from the placed camera and those named w from the window camera.
        // Each must be compared with its own interval.
        const float w = ProjectToWindow(center);
        const float wl = ProjectToWindow(left);
        const float wr = ProjectToWindow(right);
        const float w0 = m_windowCamera.x - kHalfWindow;
        const float w1 = m_windowCamera.x + kHalfWindow;
        SetBitIf(&flags, kInView, InV(p));
        SetBitIf(&flags, kInNarrow, InN(p));
        SetBitIf(&flags, kInW2, InPair(w, w0, w1, 7));
        SetBitIf(&flags, kInVm, InPair(p, v0, v1, 2));
        SetBitIf(&flags, kInWm, InPair(w, w0, w1, 3));
        SetBitIf(&flags, kEndInView, InV(pl) || InV(pr));
        SetBitIf(&flags, kEndInNarrow, InN(pl) || InN(pr));
        SetBitIf(&flags, kEndInW2, InPair(wl, w0, w1, 7) || InPair(wr, w0, w1, 7));
        SetBitIf(&flags, kEndInVm, InPair(pl, v0, v1, 2) || InPair(pr, v0, v1, 2));
        SetBitIf(&flags, kEndInWm, InPair(wl, w0, w1, 3) || InPair(wr, w0, w1, 3));
    }
    SetFlags(c, flags);
}

void CGameCameraControl::FlagOther(StageCharacter& c) const
{
    uint32_t flags = Flags(c) & kOtherClearMask;
    // Depends on kEndInSw from ProjectOther, so this has to run after ProjectAll in the same
    // frame.
    if ((flags & kEndInSw) != 0) {
        float v0 = 0;
        float v1 = 0;
        GetVisibleRange(&v0, &v1);
        const float endDepth = c.leftEnd[2];
        const Vector4 center = Point(c.position);
        const Vector4 left{c.leftEnd[0], c.leftEnd[1], endDepth, 1.0f};
        const Vector4 right{c.rightEnd[0], c.rightEnd[1], endDepth, 1.0f};
        const float p = ProjectToView(center);
        const float pl = ProjectToView(left);
        const float pr = ProjectToView(right);
        SetBitIf(&flags, kInView, InV(p));
        SetBitIf(&flags, kEndInView, InV(pl) || InV(pr));
        // The dead and the excluded get the plain view bits but not those with margins.
        if (Alive(c) && (c.flags & kExcluded) == 0) {
            const float w = ProjectToWindow(center);
            const float wl = ProjectToWindow(left);
            const float wr = ProjectToWindow(right);
            const float w0 = m_windowCamera.x - kHalfWindow;
            const float w1 = m_windowCamera.x + kHalfWindow;
            SetBitIf(&flags, kInVm, InPair(p, v0, v1, 2));
            SetBitIf(&flags, kInWm, InPair(w, w0, w1, 3));
            SetBitIf(&flags, kInVg, InPair(p, v0, v1, 1));
            SetBitIf(&flags, kEndInVm, InPair(pl, v0, v1, 2) || InPair(pr, v0, v1, 2));
            SetBitIf(&flags, kEndInWm, InPair(wl, w0, w1, 3) || InPair(wr, w0, w1, 3));
            SetBitIf(&flags, kEndInVg, InPair(pl, v0, v1, 1) || InPair(pr, v0, v1, 1));
            for (int32_t d = 0; d < 2; ++d) {
                if ((c.dummyMask & (1 << d)) == 0)
                    continue;
                const float vp = ProjectToView(Point(c.dummy[d]));
                const float wp = ProjectToWindow(Point(c.dummy[d]));
                Write(c, StageCharacter::kViewDummy70 + d, vp);
                Write(c, StageCharacter::kWindowDummy70 + d, wp);
                // Shifting by 5 turns a first-dummy bit into its second-dummy counterpart:
                // 0x100000 << 5 is 0x2000000.
                const uint32_t shift = d == 0 ? 0 : 5;
                SetBitIf(&flags, kDummyAInV << shift, InV(vp));
                SetBitIf(&flags, kDummyAInVm << shift, InPair(vp, v0, v1, 2));
                SetBitIf(&flags, kDummyAInWm << shift, InPair(wp, w0, w1, 3));
                SetBitIf(&flags, kDummyAInVg << shift, InPair(vp, v0, v1, 1));
            }
        }
    }
    SetFlags(c, flags);
}

void CGameCameraControl::FlagSpots()
{
    if (g_collectSpotManager == nullptr)
        return;
    float v0 = 0;
    float v1 = 0;
    GetVisibleRange(&v0, &v1);
    const float w0 = m_windowCamera.x - kHalfWindow;
    const float w1 = m_windowCamera.x + kHalfWindow;
    for (int32_t h = 0; h < g_collectSpotManager->GetCount(); ++h) {
        CCollectSpotManager::Spot& spot = *g_collectSpotManager->GetSpotAt(h);
        spot.viewFlags &= kOtherClearMask;
        // kEndInScroll was set by ProjectSpots in this frame; spots wholly off the scroll window
        // end up without view bits.
        if ((spot.viewFlags & kEndInScroll) == 0 || !spot.IsGatherable())
            continue;
        const float p = ProjectToView(spot.position);
        const float w = ProjectToWindow(spot.position);
        SetBitIf(&spot.viewFlags, kInView, InV(p));
        SetBitIf(&spot.viewFlags, kInVm, InPair(p, v0, v1, 2));
        SetBitIf(&spot.viewFlags, kInWm, InPair(w, w0, w1, 3));
        SetBitIf(&spot.viewFlags, kInVg, InPair(p, v0, v1, 1));
        Vector4 left, right;
        SpotEnds(spot, &left, &right);
        const float pl = ProjectToView(left);
        const float pr = ProjectToView(right);
        const float wl = ProjectToWindow(left);
        const float wr = ProjectToWindow(right);
        SetBitIf(&spot.viewFlags, kEndInView, InV(pl) || InV(pr));
        SetBitIf(&spot.viewFlags, kEndInVm, InPair(pl, v0, v1, 2) || InPair(pr, v0, v1, 2));
        SetBitIf(&spot.viewFlags, kEndInWm, InPair(wl, w0, w1, 3) || InPair(wr, w0, w1, 3));
        SetBitIf(&spot.viewFlags, kEndInVg, InPair(pl, v0, v1, 1) || InPair(pr, v0, v1, 1));
        // The spot object's dummy points 150 and 151, where its model has them.
        float* views[2] = {&spot.viewDummy150, &spot.viewDummy151};
        float* windows[2] = {&spot.windowDummy150, &spot.windowDummy151};
        for (int32_t d = 0; d < 2; ++d) {
            Vector4 dummy;
            // A point the model lacks leaves both its bits clear and its stored positions
            // unchanged.
            if (!spot.GetObjectNodePosition(kSpotDummyNodes[d], &dummy))
                continue;
            const float vp = ProjectToView(dummy);
            const float wp = ProjectToWindow(dummy);
            *views[d] = vp;
            *windows[d] = wp;
            const uint32_t shift = d == 0 ? 0 : 5;
            SetBitIf(&spot.viewFlags, kDummyAInV << shift, InV(vp));
            SetBitIf(&spot.viewFlags, kDummyAInVm << shift, InPair(vp, v0, v1, 2));
            SetBitIf(&spot.viewFlags, kDummyAInWm << shift, InPair(wp, w0, w1, 3));
            SetBitIf(&spot.viewFlags, kDummyAInVg << shift, InPair(vp, v0, v1, 1));
        }
    }
}

bool CGameCameraControl::AnyMemberLeftOfView() const
{
    for (int32_t i = 0; i < m_partyCount; ++i) {
        // The distance is signed, and negative means beyond the left edge. Members past the right
        // edge do not count.
        if (DistanceOutsideView(PartyPoint(m_party[i].position)) < 0.0f)
            return true;
    }
    return false;
}

// Takes at most one phase step per call, apart from the fall-through into the fade-in, so a fade
// gets frames to run in. The scroll stays locked from the section's end until the next fade-in is
// over.
void CGameCameraControl::SectionFlow()
{
    if (m_route == nullptr)
        return;
    const bool multiplayer = IsMultiplayerActive();
    const bool guest = NetIsMultiplayerGuest();
    switch (m_phase) {
    case kPhaseScrolling:
        // The last entry has no section after it, so it does not trigger an end.
        if (m_sectionIndex < m_route->GetEntryCount() - 1 &&
            MsbInRegion(m_route->GetPoint(m_sectionIndex), {m_scrollX, 0, 0, 1})) {
            m_scrollLocked = 1;
            m_phase = kPhaseSectionEnd;
        }
        break;
    case kPhaseSectionEnd:
        // The host waits until nobody lags to the left of the view. A guest stays in this phase
        // until LockScrollForSectionEnd moves it on.
        if (guest || AnyMemberLeftOfView())
            break;
        if (multiplayer && g_netEventSync != nullptr)
            g_netEventSync->SendGameEvent(kSectionClearedEvent, nullptr, 0, false);
        FadeOut(kFadeLayer, kFadeSeconds);
        m_phase = kPhaseFadingOut;
        break;
    case kPhaseSectionCleared:
        FadeOut(kFadeLayer, kFadeSeconds);
        m_phase = kPhaseFadingOut;
        break;
    case kPhaseFadingOut:
        if (IsFading(kFadeLayer))
            break;
        m_phase = kPhaseMovingOn;
        m_route->MarkPassed(m_sectionIndex);
        break;
    case kPhaseMovingOn:
        // A guest holds the dark screen until the next section is requested, and uses up the
        // request so that it serves for one change. Otherwise the section is entered here
        // directly.
        if (guest) {
            if (m_nextSectionRequested == 0)
                break;
            m_nextSectionRequested = 0;
        } else if (GetStageCastServices().enterSection != nullptr) {
            GetStageCastServices().enterSection(m_route->GetCurrentResumePart());
        }
        [[fallthrough]];
    case kPhaseFadeIn:
        FadeIn(kFadeLayer, kFadeSeconds);
        m_phase = kPhaseFadingIn;
        break;
    case kPhaseFadingIn:
        if (IsFading(kFadeLayer))
            break;
        m_scrollLocked = 0;
        // The index is read back from the route, not counted up, and is clamped because it is
        // stored in 8 bits.
        m_sectionIndex = static_cast<uint8_t>(std::clamp(m_route->GetCurrentIndex(), 0, 255));
        m_route->MarkBlocked(m_sectionIndex);
        m_phase = m_sectionIndex < m_route->GetEntryCount() - 1 ? kPhaseScrolling : kPhaseLastSection;
        break;
    default:
        break;
    }
}

bool CGameCameraControl::IsInView(const Vector4& v) const
{
    return std::fabs(ProjectToView(v) - m_camera.x) <= m_camera.z * m_halfWidthPerDistance;
}

// Margin row 1 belongs to pair 2, so this agrees with the kInVm test while the camera stands
// still.
bool CGameCameraControl::IsInViewWithMargins(const Vector4& v) const
{
    const float a = ProjectToView(v) - m_camera.x;
    const float b = m_camera.z * m_halfWidthPerDistance;
    return m_margins[1][0] - b <= a && a <= b + m_margins[1][1];
}

bool CGameCameraControl::IsInWindow(const Vector4& v) const
{
    const float a = ProjectToWindow(v) - m_windowCamera.x;
    return m_margins[2][0] - kHalfWindow <= a && a <= kHalfWindow + m_margins[2][1];
}

bool CGameCameraControl::IsInScrollWindow(const Vector4& v) const
{
    const float a = ProjectToScroll(v) - (m_scrollX + m_scrollWidth / 2);
    const float b = m_scrollWidth / 2;
    return m_margins[3][0] - b <= a && a <= b + m_margins[3][1];
}

// Signed: negative to the left, positive to the right, 0 inside. With the camera at x 20 and half
// a width of 6, a projected 29 gives 3 and 11 gives −3. The point is projected from the scroll
// origin, not from the placed camera.
float CGameCameraControl::DistanceOutsideView(const Vector4& v) const
{
    const float a = ProjectToScroll(v) - m_camera.x;
    const float b = m_camera.z * m_halfWidthPerDistance;
    if (std::fabs(a) <= b)
        return 0.0f;
    return a <= 0.0f ? a + b : a - b;
}

// Uses the seventh margin row, so the distance counts from the widened edge and not from the bare
// 12-unit window.
float CGameCameraControl::DistanceOutsideWindow(const Vector4& v) const
{
    const float a = ProjectToWindow(v) - m_windowCamera.x;
    const float lo = m_margins[6][0] - kHalfWindow;
    const float hi = kHalfWindow + m_margins[6][1];
    if (lo <= a && a <= hi)
        return 0.0f;
    return a <= 0.0f ? a - lo : a - hi;
}

float CGameCameraControl::DistanceOutsideScroll(const Vector4& v) const
{
    const float a = ProjectToScroll(v) - (m_scrollX + m_scrollWidth / 2);
    const float b = m_scrollWidth / 2;
    if (std::fabs(a) <= b)
        return 0.0f;
    return a <= 0.0f ? a + b : a - b;
}

void CGameCameraControl::GetVisibleRange(float* left, float* right) const
{
    // Comes from the placed camera and can differ from m_visibleLeft and m_visibleRight, for
    // instance while another kind of camera is active.
    const float half = m_camera.z * m_halfWidthPerDistance;
    *left = m_camera.x - half;
    *right = m_camera.x + half;
}

// Returns the projected x from before the move, so a caller can tell from it on which side the
// point lay.
float CGameCameraControl::ClampToView(Vector4* position) const
{
    const float r = ProjectToScroll(*position);
    if (std::fabs(r - m_camera.x) <= m_camera.z * m_halfWidthPerDistance)
        return r;
    // The visible half width shrinks toward the camera by this much at depth z. At z = 5 that is
    // about 1.18, so a right edge at 12 puts the point at x 10.82.
    const float k = position->z * m_halfWidthPerDistance;
    position->x = r > m_camera.x ? m_visibleRight - k : m_visibleLeft + k;
    return r;
}

float CGameCameraControl::ClampToScroll(Vector4* position) const
{
    const float r = ProjectToScroll(*position);
    const float c = r - (m_scrollX + m_scrollWidth / 2);
    if (std::fabs(c) <= m_scrollWidth / 2)
        return r;
    // The same correction fits both scroll widths, since the ratio of half width to distance does
    // not change with the width.
    const float k = position->z * m_halfWidthPerDistance;
    position->x = c > 0.0f ? m_scrollX + m_scrollWidth - k : m_scrollX + k;
    return r;
}
