/*
 * Drives a block of tracks whose tree copies the node links of the bound motion. BindMotion builds
 * the block; after that Play picks a motion, Update steps the tracks and notes the root pose from
 * before the step, and Apply rebuilds the world matrices. Track 0 is the root: its pose feeds
 * GetRootMotionDelta, and its playback state answers the queries about id, frame and time. The
 * camera queries read the track that Update picked, and their positions are as fresh as the last
 * matrix rebuild.
 */
#include "graphics/MotionController.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/AniFovTrack.h"
#include "graphics/Motion.h"
#include "graphics/MotionBoneMap.h"
#include "graphics/MotionSet.h"
#include "graphics/MotionTrack.h"

#include <new>

namespace {

// Gives back one Acquire and clears the pointer, so a second call on the same member does nothing.
// ReleaseData answers false for a resident motion, which is no error here.
void ReleaseHeld(CMotion** motion)
{
    if (*motion != nullptr)
        (*motion)->ReleaseData();
    *motion = nullptr;
}

// Acquires id's motion for the controller; null when absent or not to be had.
CMotion* AcquireMotion(CMotionSet* set, int32_t id)
{
    CMotion* motion = (set != nullptr && id >= 0) ? set->FindMotion(id) : nullptr;
    return (motion != nullptr && motion->Acquire()) ? motion : nullptr;
}

}  // namespace

bool CMotionController::Bind(CMotionSet* set, int32_t /*skeletonKey*/, bool cache)
{
    return BindMotion(set, set != nullptr ? set->GetDefaultId() : -1, cache);
}

bool CMotionController::BindMotion(CMotionSet* set, int32_t id, bool cache)
{
    // The old tracks and holds go first, so a failure further down leaves no track of the earlier
    // binding.
    Unbind();
    m_defaultId = id;
    m_set = set;
    m_currentId = id;
    if (set == nullptr || set->GetMotionCount() == 0)
        return false;
    m_heldDefault = AcquireMotion(set, id);
    if (m_heldDefault == nullptr)
        return false;
    // The same motion is acquired a second time on purpose. Play gives back the current hold when
    // it changes motion, while the default hold has to stay for the node names that bone maps
    // point at.
    m_heldCurrent = AcquireMotion(set, id);
    const int32_t count = m_heldDefault->GetNodeCount();
    CHeapManager* heaps = GetHeapManager();
    CHeap* heap = heaps != nullptr ? heaps->GetHeap(kHeapGameResource) : nullptr;
    void* block = (heap != nullptr && count > 0)
                      ? heap->AllocAligned(static_cast<uint32_t>(sizeof(CMotionTrack) * static_cast<size_t>(count)), 64)
                      : nullptr;
    // Without a block there are no tracks to read the data, so both holds go back before the
    // failure is reported.
    if (block == nullptr) {
        ReleaseHeld(&m_heldCurrent);
        ReleaseHeld(&m_heldDefault);
        return false;
    }
    m_tracks = static_cast<CMotionTrack*>(block);
    // All tracks are constructed before the first Bind, because Bind is handed pointers to parent,
    // sibling and child tracks that may lie later in the block.
    for (int32_t i = 0; i < count; ++i)
        ::new (&m_tracks[i]) CMotionTrack();
    m_trackCount = count;
    // Node links are indices into the same motion, so they serve as track indices too; a negative
    // link means no such relative and becomes null.
    auto trackOf = [this](int16_t index) { return index >= 0 ? &m_tracks[index] : nullptr; };
    for (int32_t i = 0; i < count; ++i) {
        const CAniNode* node = m_heldDefault->GetNode(i);
        m_tracks[i].Bind(i, set, trackOf(node->GetParent()), trackOf(node->GetNextSibling()),
                         trackOf(node->GetFirstChild()), id, cache);
    }
    // Fills the world matrices once, so that they can be read before the first Apply. Only track 0
    // is called; the rest of the tree is reached through its links.
    m_tracks[0].UpdateWorldMatrices(Matrix44{});
    return true;
}

void CMotionController::Unbind()
{
    // The tracks were made with placement new in a raw block, so each destructor is called by hand
    // before the memory is freed. The motion holds are given back last, after the tracks that read
    // their data are gone.
    for (int32_t i = 0; i < m_trackCount; ++i)
        m_tracks[i].~CMotionTrack();
    FreeToOwnerHeap(m_tracks);
    m_tracks = nullptr;
    m_trackCount = 0;
    m_set = nullptr;
    ReleaseHeld(&m_heldCurrent);
    ReleaseHeld(&m_heldDefault);
}

void CMotionController::BindBones(CMotionBoneMap* map) const
{
    // The names live in the motion's data, so there is nothing to bind while that is not loaded.
    if (m_heldDefault == nullptr || !m_heldDefault->IsLoaded())
        return;
    for (int32_t i = 0; i < m_trackCount; ++i) {
        const CAniNode* node = m_heldDefault->GetNode(i);
        const char* name = node != nullptr ? node->GetName() : nullptr;
        map->AddName(name);
        // The map stores a pointer into the track block, so it must be cleared or bound again
        // after Unbind or BindMotion. If two nodes share a name, they share one entry, and the
        // later track's matrix replaces the earlier one.
        map->SetMatrixByName(name, &m_tracks[i].GetWorldMatrix());
    }
}

bool CMotionController::Update(float seconds)
{
    if (m_trackCount > 0) {
        // Taken before any track steps, so that GetRootMotionDelta can later compare the new pose
        // with this one.
        m_prevFrame = m_tracks[0].GetFrame();
        m_rootTranslation = m_tracks[0].GetTranslation();
        m_rootRotation = m_tracks[0].GetRotation();
        m_rootScale = m_tracks[0].GetScale();
        m_rootTranslation.w = m_rootRotation.w = m_rootScale.w = 1;
    }
    // Chosen afresh on each update, as tracks may gain or lose their field-of-view keys with a new
    // motion. The last match wins, and index 255 is never stored because that value means no
    // camera.
    m_cameraTrack = kNoCameraTrack;
    bool changed = false;
    // Half a second becomes 15 frames.
    const float frames = seconds * kFramesPerSecond;
    for (int32_t i = 0; i < m_trackCount; ++i) {
        // Step runs for each track, even after one has reported a change; the flag only gathers
        // the results.
        if (m_tracks[i].Step(true, m_blendMode, frames))
            changed = true;
        if (m_tracks[i].GetFovTrack() != nullptr && i < kNoCameraTrack)
            m_cameraTrack = static_cast<uint8_t>(i);
    }
    return changed;
}

bool CMotionController::Apply()
{
    if (m_trackCount == 0)
        return false;
    // Has to come before the matrices are built, since the children's matrices follow from track
    // 0's.
    if (!m_rootMotionApplied)
        m_tracks[0].ResetLocalMatrix();
    m_tracks[0].UpdateWorldMatrices(Matrix44{});
    return true;
}

void CMotionController::AccumulateTime(float seconds)
{
    for (int32_t i = 0; i < m_trackCount; ++i)
        m_tracks[i].AccumulateTime(seconds * kFramesPerSecond);
}

bool CMotionController::Play(int32_t id, bool loop, float blendFrames, float startFrame, float speed)
{
    // Read before the loop below, because starting the tracks may change both the id and the
    // finished state.
    const bool restart = m_trackCount > 0 && (m_tracks[0].GetMotionId() != id || m_tracks[0].IsFinished());
    if (m_set != nullptr) {
        // The new motion is taken before the old one is given back, so that
        // making room for it never evicts data a track still reads.
        CMotion* next = AcquireMotion(m_set, id);
        ReleaseHeld(&m_heldCurrent);
        m_heldCurrent = next;
    }
    m_currentId = id;
    bool started = false;
    // One started track is enough for success, since tracks past the new motion's node count have
    // no node to play.
    for (int32_t i = 0; i < m_trackCount; ++i)
        if (m_tracks[i].Play(id, loop, blendFrames, startFrame, speed))
            started = true;
    // A Play that starts nothing leaves every pose as it was.
    if (restart && started) {
        // Puts both the remembered root pose and track 0's translation and rotation back to the
        // start, so the next delta does not contain the jump from where the old motion ended.
        m_prevFrame = 0;
        m_rootTranslation = {0, 0, 0, 1};
        m_rootRotation = {0, 0, 0, 1};
        m_rootScale = {1, 1, 1, 1};
        m_tracks[0].SetTranslation({0, 0, 0, 1});
        const Vector4 rotation = {0, 0, 0, 1};
        m_tracks[0].SetRotation(rotation);
    }
    return started;
}

bool CMotionController::GetRootMotionDelta(Vector4* translation, Vector4* rotation, Vector4* scale) const
{
    if (m_trackCount == 0 || m_rootMotionApplied)
        return false;
    const CMotionTrack& track = m_tracks[0];
    Vector4 rootT = m_rootTranslation;
    Vector4 rootR = m_rootRotation;
    // A frame lower than the one before the step, on a looping track, means that playback wrapped.
    // The end key's value is then taken off the old pose. With x at 9 before the step, 10 on the
    // end key and 0.5 now, the old x becomes 9 - 10 = -1 and the delta 0.5 - (-1) = 1.5: 1 to the
    // end and 0.5 after it.
    if (track.HasMotion() && track.GetFrame() < m_prevFrame && track.IsLooping()) {
        const CAniKeyCursor& cursor = track.GetCursor();
        AniKey key;
        const int32_t k = cursor.FindKeyAtFrame(cursor.GetFrameCount());
        if (k >= 0 && cursor.ReadKey(k, &key)) {
            if (cursor.HasTranslation()) {
                const Vector4 t = cursor.ReadChannel(kAniTranslation, key.index[kAniTranslation]);
                rootT = {rootT.x - t.x, rootT.y - t.y, rootT.z - t.z, 1};
            }
            const Vector4 r = cursor.ReadChannel(kAniRotation, key.index[kAniRotation]);
            rootR = {rootR.x - r.x, rootR.y - r.y, rootR.z - r.z, 1};
        }
    }
    // A plain difference per component, for rotation and scale as well; w is set to 1 and carries
    // no movement.
    auto difference = [](const Vector4& a, const Vector4& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 1}; };
    // Each output is optional: pass null for the parts that are not needed.
    if (translation != nullptr)
        *translation = difference(track.GetTranslation(), rootT);
    if (rotation != nullptr)
        *rotation = difference(track.GetRotation(), rootR);
    if (scale != nullptr)
        *scale = difference(track.GetScale(), m_rootScale);
    return true;
}

int32_t CMotionController::GetMotionId() const { return m_trackCount > 0 ? m_tracks[0].GetMotionId() : 0; }
bool CMotionController::IsLooping() const { return m_trackCount > 0 && m_tracks[0].IsLooping(); }
// Having no tracks counts as finished, so a caller that waits for the end is not held up by an
// unbound controller.
bool CMotionController::IsFinished() const { return m_trackCount == 0 || m_tracks[0].IsFinished(); }
float CMotionController::GetFrame() const { return m_trackCount > 0 ? m_tracks[0].GetFrame() : 0.0f; }
int32_t CMotionController::GetFrameCount() const { return m_trackCount > 0 ? m_tracks[0].GetFrameCount() : 0; }
// Frame 45 gives 1.5 seconds.
float CMotionController::GetTime() const { return GetFrame() * kSecondsPerFrame; }

float CMotionController::GetPrevTime() const
{
    return m_trackCount > 0 ? m_tracks[0].GetPrevFrame() * kSecondsPerFrame : 0.0f;
}

float CMotionController::GetStartTime() const
{
    return m_trackCount > 0 ? static_cast<float>(m_tracks[0].GetStartFrame()) * kSecondsPerFrame : 0.0f;
}

float CMotionController::GetDuration() const { return static_cast<float>(GetFrameCount()) * kSecondsPerFrame; }
float CMotionController::GetSpeed() const { return m_trackCount > 0 ? m_tracks[0].GetSpeed() : 0.0f; }

void CMotionController::SetSpeed(float speed)
{
    for (int32_t i = 0; i < m_trackCount; ++i)
        m_tracks[i].SetSpeed(speed);
}

void CMotionController::SetApplyScale(bool on)
{
    for (int32_t i = 0; i < m_trackCount; ++i)
        m_tracks[i].SetApplyScale(on);
}

void CMotionController::StopLooping()
{
    if (m_trackCount > 0)
        m_tracks[0].SetLoop(false);
}

CMotionTrack* CMotionController::GetTrack(int32_t index) const
{
    return (index >= 0 && index < m_trackCount) ? &m_tracks[index] : nullptr;
}

const Matrix44* CMotionController::GetTrackWorldMatrix(int32_t index) const
{
    const CMotionTrack* track = GetTrack(index);
    return track != nullptr ? &track->GetWorldMatrix() : nullptr;
}

const CMotionTrack* CMotionController::CameraTrack() const
{
    return m_cameraTrack < m_trackCount ? &m_tracks[m_cameraTrack] : nullptr;
}

bool CMotionController::GetCameraEye(Vector4* eye) const
{
    const CMotionTrack* track = CameraTrack();
    if (track == nullptr)
        return false;
    // Row 3 of a world matrix holds the translation; w is 1 because the result is a point.
    const Matrix44& m = track->GetWorldMatrix();
    *eye = {m(3, 0), m(3, 1), m(3, 2), 1};
    return true;
}

bool CMotionController::GetCameraTarget(Vector4* target) const
{
    const CMotionTrack* track = CameraTrack();
    if (track == nullptr || !track->HasMotion() || track->GetCursor().GetNode() == nullptr)
        return false;
    // The target is stored in the node's raw bytes as a little-endian 16-bit node index, which is
    // also the index of the track that moves it. A negative value, or one past the tracks, gives
    // no target.
    const int16_t index = LoadLeS16(track->GetCursor().GetNode() + kAniNodeTargetOffset);
    if (index < 0 || index >= m_trackCount)
        return false;
    const Matrix44& m = m_tracks[index].GetWorldMatrix();
    *target = {m(3, 0), m(3, 1), m(3, 2), 1};
    return true;
}

// Answers false for any state and leaves the output untouched, so callers must have their own roll
// value.
bool CMotionController::GetCameraRoll(float* /*roll*/) const { return false; }

bool CMotionController::GetCameraDirection(Vector4* direction) const
{
    const CMotionTrack* track = CameraTrack();
    if (track == nullptr)
        return false;
    // The camera looks along its negative z axis, hence the negated row 2; w is 0 because a
    // direction must not be moved by a translation.
    const Matrix44& m = track->GetWorldMatrix();
    *direction = {-m(2, 0), -m(2, 1), -m(2, 2), 0};
    return true;
}

bool CMotionController::GetCameraFov(float* fov) const
{
    const CMotionTrack* track = CameraTrack();
    if (track == nullptr)
        return false;
    *fov = track->GetFovTrack()->GetValue();
    return true;
}
