#pragma once

#include "graphics/MathTypes.h"
#include "world/MsbEntry.h"
#include "world/StageCast.h"

#include <cstdint>

class CMsbMap;
class CStageRoute;

// The quest field's side view: a scroll window (12 or 24 units) that only
// moves right with the party, a visible range of 8 to 12 units inside it
// that centres on the lead, looks ahead and widens for nearby enemies and
// spots, the camera placed so the range fills the screen, the section flow
// between the route's stretches, and every frame the projections and view
// flags of characters and spots.
//
// Projections give where the line from a camera position through a point
// meets z = 0. A point at or beyond the camera's depth (or NaN) has no such
// place: it projects to kOutside, left of every range.
class CGameCameraControl
{
public:
    static constexpr int32_t kListRoom = 24;
    static constexpr int32_t kMaskFrames = 10;
    static constexpr int32_t kTargetRoom = 3;
    static constexpr int32_t kRegionRoom = 64;
    static constexpr int32_t kPartyRoom = 24;
    static constexpr int32_t kOtherRoom = 64;
    static constexpr float kOutside = -3.4028235e38f;
    static constexpr float kNoLead = 1.7e38f;
    // The action-state bits that bar a member from widening the range (the
    // action-script word StageCharacter::actionStateBits).
    static constexpr uint32_t kBarringStates = 0x61B8E;
    static constexpr uint32_t kOtherClearMask = 0xE10E378D;

    enum Phase : int32_t {
        kPhaseScrolling,
        kPhaseSectionEnd,
        kPhaseSectionCleared,
        kPhaseFadingOut,
        kPhaseMovingOn,
        kPhaseFadeIn,
        kPhaseFadingIn,
        kPhaseLastSection
    };

    CGameCameraControl();

    // The stage's route and map, read by Init and the section flow.
    void Attach(CStageRoute* route, const CMsbMap* map)
    {
        m_route = route;
        m_map = map;
    }
    void Init(bool wide, float startX);
    void Update(float dt);
    void PushTarget(uint32_t handle);
    // Multiplayer host: answers whether a new scroll target was sent.
    bool SetPlayerLimit(int32_t player, float x);
    void SetNarrowScroll() { m_scrollWidth = 12.0f; }
    void SetWideScroll() { m_scrollWidth = 24.0f; }
    void LockScrollForSectionEnd();
    void RequestNextSection() { m_nextSectionRequested = 1; }
    // After a jump to another stretch: the scroll window starts at x.
    void ResetTrack(float x)
    {
        m_scrollX = x;
        m_scrollTarget = x;
    }
    // A guest's new scroll target from the host.
    void OnScrollTarget(float x);
    bool IsChangingSection() const { return m_phase >= kPhaseSectionCleared && m_phase <= kPhaseFadingIn; }
    bool IsRouteEntryPassed(int32_t pointId) const;
    bool IsRouteEntryBlocked(int32_t pointId) const;
    bool IsScrollInRegion(int32_t key) const;
    void SetZoom(bool on, float percent)
    {
        m_zoomOverride = on ? 1 : 0;
        m_zoomPercent = percent;
    }
    bool IsZoomOverridden() const { return m_zoomOverride != 0; }
    float GetZoomPercent() const { return m_zoomPercent; }
    // Event scripts stop and restart the automatic scroll; the frozen scroll
    // is the section end's lock, so either one holds it.
    void SetScrollFrozen(bool on) { m_scrollLocked = on ? 1 : 0; }
    // Scroll and its target at x at once, no glide, and frozen there.
    void FreezeScrollAt(float x)
    {
        m_scrollX = m_scrollTarget = x;
        m_scrollFramesLeft = 0;
        m_scrollLocked = 1;
    }

    // View queries.
    float ProjectToView(const Vector4& v) const { return Project(m_camera, v); }
    float ProjectToWindow(const Vector4& v) const { return Project(m_windowCamera, v); }
    float ProjectToScroll(const Vector4& v) const { return Project(GetScrollOrigin(), v); }
    Vector4 GetScrollOrigin() const;
    bool IsInView(const Vector4& v) const;
    bool IsInViewWithMargins(const Vector4& v) const;
    bool IsInWindow(const Vector4& v) const;
    bool IsInScrollWindow(const Vector4& v) const;
    float DistanceOutsideView(const Vector4& v) const;
    float DistanceOutsideWindow(const Vector4& v) const;
    float DistanceOutsideScroll(const Vector4& v) const;
    void GetVisibleRange(float* left, float* right) const;
    float ClampToView(Vector4* position) const;
    float ClampToScroll(Vector4* position) const;
    const Vector4& GetWindowCamera() const { return m_windowCamera; }

    const Vector4& GetCamera() const { return m_camera; }
    const Vector4& GetWantedCamera() const { return m_wantedCamera; }
    float GetPitch() const { return m_pitch; }
    float GetFieldOfView() const { return m_fovH; }
    float GetScrollX() const { return m_scrollX; }
    float GetScrollWidth() const { return m_scrollWidth; }
    float GetVisibleLeft() const { return m_visibleLeft; }
    float GetVisibleRight() const { return m_visibleRight; }
    float GetVisibleCenter() const { return m_visibleCenter; }
    float GetLastLeadX() const { return m_lastLeadX; }
    float GetReferenceDepth() const { return m_referenceDepth; }
    int32_t GetPhase() const { return m_phase; }
    // Tests put the control straight into a phase.
    void SetPhase(int32_t phase) { m_phase = phase; }
    int32_t GetSectionIndex() const { return m_sectionIndex; }
    bool IsScrollLocked() const { return m_scrollLocked != 0; }
    int32_t GetTargetCount() const { return m_targetCount; }
    uint32_t GetTargetAt(int32_t i) const;
    int32_t GetTrackedCharacterCount() const { return m_trackedCharacterCount; }
    int32_t GetTrackedSpotCount() const { return m_trackedSpotCount; }
    int32_t GetSectionRegionCount() const { return m_regionCount; }
    int32_t GetInitCount() const { return m_initCount; }

    // The range operations of the visible-range step, open for the tests of
    // the range rules.
    void SetRange(float left, float right, float center)
    {
        m_visibleLeft = left;
        m_visibleRight = right;
        m_visibleCenter = center;
    }
    void SetScrollX(float x) { m_scrollX = x; }
    void SetLastLeadX(float x) { m_lastLeadX = x; }
    void ClampRange(float width);
    void ExtendRange(float x);
    void TightenRange(float x);
    // The look-ahead decision of the visible-range step for a lead at x and
    // the range width w.
    void LookAhead(float leadX, float width);

    static float Project(const Vector4& camera, const Vector4& v);

private:
    struct Target
    {
        uint32_t handle;
        float seconds;
    };
    struct Region
    {
        uint16_t key;
        MsbPointEntry point;
    };

    void UpdateTargets(float dt);
    void Prune();
    void Scroll();
    void ScrollMultiplayer();
    void ProjectAll();
    void ProjectParty(StageCharacter& c) const;
    void ProjectOther(StageCharacter& c) const;
    void ProjectSpots();
    void UpdateVisibleRange();
    void PlaceCamera();
    void FlagAll();
    void FlagParty(StageCharacter& c) const;
    void FlagOther(StageCharacter& c) const;
    void FlagSpots();
    void SectionFlow();
    void BuildRegions();
    bool IsTracked(const uint32_t* list, int32_t count, uint32_t handle) const;
    bool AnyMemberLeftOfView() const;
    Vector4 PartyPoint(const float* p) const;
    float ScrollOfParty(const float* p) const { return ProjectToScroll(PartyPoint(p)); }
    bool InV(float x) const;
    bool InN(float x) const;
    bool InPair(float x, float lo, float hi, int32_t pair) const;

    uint32_t m_eligibleMasks[kMaskFrames] = {};
    uint32_t m_stableMask = 0;
    float m_referenceDepth = kOutside;
    float m_scrollX = 0;
    float m_scrollTarget = 0;
    float m_playerLimits[4] = {};
    float m_fovH = 0;
    float m_baseDistance = 0;
    float m_baseHeight = 0;
    float m_pitch = 0;
    float m_halfWidthPerDistance = 0;
    float m_distancePerHalfWidth = 0;
    float m_heightPerDistance = 0;
    float m_fovH2 = 0;
    float m_narrowHalfWidthPerDistance = 0;
    float m_scrollWidth = 12.0f;
    Vector4 m_wantedCamera;
    Vector4 m_windowCamera;
    Vector4 m_camera;
    float m_margins[7][2] = {};
    float m_visibleLeft = 0;
    float m_visibleRight = 0;
    float m_visibleCenter = 0;
    Target m_targets[kTargetRoom] = {};
    int32_t m_targetHead = 0;
    int32_t m_targetCount = 0;
    uint8_t m_zoomOverride = 0;
    float m_zoomPercent = 100.0f;
    uint32_t m_trackedCharacters[kListRoom] = {};
    int32_t m_trackedCharacterCount = 0;
    int32_t m_trackedSpots[kListRoom] = {};
    int32_t m_trackedSpotCount = 0;
    Region m_regions[kRegionRoom] = {};
    int32_t m_regionCount = 0;
    float m_lastLeadX = kNoLead;
    int32_t m_phase = kPhaseScrolling;
    uint8_t m_sectionIndex = 255;
    uint8_t m_scrollLocked = 0;
    uint8_t m_nextSectionRequested = 0;
    uint8_t m_maskIndex = 0;
    uint8_t m_scrollFramesLeft = 0;
    uint8_t m_pollCountdown = 0;
    // The section flow does not run again from inside itself (the party
    // move may reach back into the stage).
    uint8_t m_inSectionFlow = 0;
    int32_t m_initCount = 0;

    CStageRoute* m_route = nullptr;
    const CMsbMap* m_map = nullptr;
    // This frame's characters.
    StageCharacter m_party[kPartyRoom];
    int32_t m_partyCount = 0;
    StageCharacter m_others[kOtherRoom];
    int32_t m_otherCount = 0;
};
