/*
 * Plays one node of a motion and turns its keys into local and world matrices. Bind attaches the
 * track to a node and its relatives, Play points the cursor at another motion's node, and Step
 * advances the cursor, samples it and hands the sample to Blend, which writes the pose and
 * rebuilds the local matrix. World matrices are not touched by Step: UpdateWorldMatrices has to
 * run after the local matrices of the whole tree are up to date. m_dirty carries a pending change
 * to the next Step, and m_noMotion stops sampling while the pose is kept.
 */
#include "graphics/MotionTrack.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/AniFovTrack.h"
#include "graphics/MathConstants.h"
#include "graphics/Motion.h"
#include "graphics/MotionSet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Into [-pi, pi] in one step for any finite angle.
float WrapAngle(float angle) { return std::remainder(angle, 2 * kPi); }

}  // namespace

CMotionTrack::~CMotionTrack()
{
    DeleteInHeap(m_cache);
    DeleteInHeap(m_fov);
}

void CMotionTrack::Reset()
{
    // The cache and the field-of-view track are owned here; the set and the linked tracks are not.
    // The pointers must be nulled afterwards, or the destructor would free them again.
    DeleteInHeap(m_cache);
    DeleteInHeap(m_fov);
    m_cache = nullptr;
    m_fov = nullptr;
    m_fovMotion = nullptr;
    m_local = Matrix44{};
    m_world = Matrix44{};
    m_translation = {0, 0, 0, 1};
    m_rotation = {0, 0, 0, 1};
    m_scale = {1, 1, 1, 1};
    m_nodeIndex = -1;
    m_currentId = -1;
    m_prevId = -1;
    m_cursor.Reset();
    m_blendRate = 0;
    m_blendWeight = 1;
    m_speed = 1;
    m_pendingFrames = 0;
    m_dirty = 0;
    m_noMotion = 0;
    m_loop = 0;
    m_applyScale = 1;
    m_set = nullptr;
    m_parent = nullptr;
    m_nextSibling = nullptr;
    m_firstChild = nullptr;
}

CMotion* CMotionTrack::GetMotion() const
{
    return (m_set != nullptr && m_noMotion == 0) ? m_set->FindMotion(m_currentId) : nullptr;
}

void CMotionTrack::Bind(int32_t nodeIndex, CMotionSet* set, CMotionTrack* parent, CMotionTrack* nextSibling,
                        CMotionTrack* firstChild, int32_t motionId, bool cache)
{
    Reset();
    m_nodeIndex = nodeIndex;
    m_set = set;
    m_parent = parent;
    m_nextSibling = nextSibling;
    m_firstChild = firstChild;
    m_currentId = motionId;
    CMotion* motion = set != nullptr ? set->FindMotion(motionId) : nullptr;
    const CAniNode* node = motion != nullptr ? motion->GetNode(nodeIndex) : nullptr;
    // Without a node the track keeps the rest pose and its links, so its children still get a
    // world matrix through it.
    if (node == nullptr) {
        m_noMotion = 1;
        UpdateLocalMatrix();
        return;
    }
    m_translation = node->GetBaseTranslation();
    m_rotation = node->GetBaseRotation();
    m_scale = node->GetBaseScale();
    node->InitCursor(&m_cursor);
    if (cache) {
        m_cache = NewInHeap<CAniHermiteCache>(kHeapGameResource);
        m_cursor.SetCache(m_cache);
    }
    m_cursor.Seek(false, 0);
    // Only a node with field-of-view data at this point gets a track for it; Play rebinds an
    // existing one but creates none.
    if (node->HasFov()) {
        m_fov = NewInHeap<CAniFovTrack>(kHeapGameResource);
        if (m_fov != nullptr && node->BindFov(m_fov))
            m_fovMotion = motion;
    }
    UpdateLocalMatrix();
}

bool CMotionTrack::Play(int32_t id, bool loop, float blendFrames, float startFrame, float speed)
{
    // Set before the checks, so a refused call leaves the track without a motion and Step keeps
    // the pose as it is.
    m_noMotion = 1;
    if (m_set == nullptr || id < 0)
        return false;
    CMotion* motion = m_set->FindMotion(id);
    // A motion with fewer nodes than the default plays nothing on the tracks
    // past its count: they keep their pose.
    const CAniNode* node = (motion != nullptr && motion->IsLoaded()) ? motion->GetNode(m_nodeIndex) : nullptr;
    if (node == nullptr)
        return false;
    m_noMotion = 0;
    m_prevId = m_currentId;
    m_loop = loop ? 1 : 0;
    m_currentId = id;
    // Read before the cursor is set up anew and before the pending frames are cleared, because
    // GetFrame adds them: a cursor at 10 with 2 pending frames goes on at 12.
    float frame = GetFrame();
    if (startFrame >= 0)
        frame = startFrame;
    m_pendingFrames = 0;
    node->InitCursor(&m_cursor);
    m_cursor.SetCache(m_cache);
    m_cursor.Seek(m_loop != 0, frame);
    m_speed = speed;
    // The rate is per frame: 8 blend frames give 0.125. A zero or negative length shows the new
    // motion at full weight.
    if (blendFrames <= 0) {
        m_blendWeight = 1;
        m_blendRate = 0;
    } else {
        m_blendWeight = 0;
        m_blendRate = 1 / blendFrames;
    }
    // Makes the next Step sample and report a change even if the cursor does not move.
    m_dirty = 1;
    if (m_fov != nullptr) {
        // Without a block of its own the new node keeps the old binding, but
        // only while that data cannot go away: streamed data may be evicted
        // once its motion is no longer played.
        if (node->BindFov(m_fov)) {
            m_fovMotion = motion;
        } else if (m_fovMotion != nullptr && m_fovMotion->IsStreamed()) {
            m_fov->Unbind();
            m_fovMotion = nullptr;
        }
        m_fov->SetTime(frame);
    }
    return true;
}

bool CMotionTrack::Step(bool force, uint8_t blendMode, float frames)
{
    frames += m_pendingFrames;
    m_pendingFrames = 0;
    // Taken before the weight grows: the step that brings it to 1 must still write the full
    // sample, even when the cursor stands still.
    const bool blendWasComplete = m_blendWeight >= 1;
    if (m_blendWeight < 1)
        m_blendWeight = std::min(m_blendWeight + m_blendRate * frames, 1.0f);
    // A change made without a motion, such as by SetRotation, is reported once.
    if (m_noMotion) {
        const bool dirty = m_dirty != 0;
        m_dirty = 0;
        return dirty;
    }
    // Speed scales the cursor's movement but not the blend, which runs in unscaled frames.
    const bool moved = m_cursor.Advance(m_loop != 0, frames * m_speed);
    if (!moved && blendWasComplete && !m_dirty)
        return false;
    Vector4 t = m_translation, r = m_rotation, s = m_scale;
    m_cursor.Sample(&t, &r, &s, force);
    t.w = r.w = s.w = 1;
    const bool changed = Blend(t, r, s, blendMode);
    if (m_fov != nullptr) {
        m_fov->SetTime(m_cursor.GetFrame());
        m_fov->Evaluate();
    }
    // Cleared only after Blend, which reads the flag to decide whether an equal sample may be
    // skipped.
    const bool wasDirty = m_dirty != 0;
    m_dirty = 0;
    return wasDirty || changed;
}

bool CMotionTrack::Blend(const Vector4& t, const Vector4& r, const Vector4& s, uint8_t blendMode)
{
    if (m_blendWeight < 1) {
        // In mode 1 the weight is applied to what is left between the current pose and the sample,
        // not to the distance from the starting pose. Going from 0 to 1 with weights 0.25, 0.5 and
        // 0.75 gives 0.25, 0.625 and 0.906. Other modes take the sample at once.
        const float a = blendMode == 1 ? m_blendWeight : 1.0f;
        m_translation.x += (t.x - m_translation.x) * a;
        m_translation.y += (t.y - m_translation.y) * a;
        m_translation.z += (t.z - m_translation.z) * a;
        // Each angle turns the short way round.
        float* pose[3] = {&m_rotation.x, &m_rotation.y, &m_rotation.z};
        // From 3.0 to -3.0 the plain difference is -6.0; wrapped it is about 0.283, so the angle
        // moves a little past pi instead of back through zero.
        const float sample[3] = {r.x, r.y, r.z};
        for (int i = 0; i < 3; ++i)
            *pose[i] += WrapAngle(WrapAngle(sample[i]) - WrapAngle(*pose[i])) * a;
        m_scale.x += (s.x - m_scale.x) * a;
        m_scale.y += (s.y - m_scale.y) * a;
        m_scale.z += (s.z - m_scale.z) * a;
        UpdateLocalMatrix();
        return true;
    }
    if (!m_dirty && t.x == m_translation.x && t.y == m_translation.y && t.z == m_translation.z && r.x == m_rotation.x &&
        r.y == m_rotation.y && r.z == m_rotation.z && s.x == m_scale.x && s.y == m_scale.y && s.z == m_scale.z)
        return false;
    m_translation = {t.x, t.y, t.z, 1};
    m_rotation = {r.x, r.y, r.z, 1};
    m_scale = {s.x, s.y, s.z, 1};
    UpdateLocalMatrix();
    return true;
}

void CMotionTrack::AccumulateTime(float frames)
{
    if (m_blendWeight < 1)
        m_blendWeight = std::min(m_blendWeight + m_blendRate * frames, 1.0f);
    m_pendingFrames += frames;
}

int32_t CMotionTrack::GetStartFrame() const
{
    return (m_set != nullptr && !m_noMotion) ? static_cast<int32_t>(m_cursor.GetStartFrame()) : 0;
}

int32_t CMotionTrack::GetFrameCount() const { return (m_set != nullptr && !m_noMotion) ? m_cursor.GetEndFrame() : 0; }

// A track without a motion counts as finished and a looping one does not. Pending frames count, as
// GetFrame includes them.
bool CMotionTrack::IsFinished() const
{
    if (m_set == nullptr || m_noMotion)
        return true;
    if (m_loop)
        return false;
    return GetFrame() >= static_cast<float>(GetFrameCount());
}

void CMotionTrack::SetTranslation(const Vector4& translation)
{
    m_translation = {translation.x, translation.y, translation.z, 1};
    UpdateLocalMatrix();
}

void CMotionTrack::SetRotation(const Vector4& rotation)
{
    m_rotation = {rotation.x, rotation.y, rotation.z, 1};
    // With a motion playing, the next Step samples again and replaces this rotation.
    m_dirty = 1;
    UpdateLocalMatrix();
}

// With scaling off m_scale keeps its value. SetApplyScale does not rebuild the matrix, so the
// switch shows at the next call here.
void CMotionTrack::UpdateLocalMatrix()
{
    static const Vector4 kUnitScale{1, 1, 1, 1};
    BuildSrtMatrix(&m_local, m_applyScale ? m_scale : kUnitScale, m_rotation, m_translation);
}

void CMotionTrack::UpdateWorldMatrices(const Matrix44& parent)
{
    // Pre-order along the links; a track's parent is the track whose child
    // chain holds it (checked when the motion was parsed), so the walk climbs
    // back through the parents instead of recursing.
    CMotionTrack* const top = m_parent;
    CMotionTrack* track = this;
    while (track != nullptr) {
        // The starting track and its siblings share the parent top and use the matrix passed in;
        // deeper tracks read their parent's world matrix, which the pre-order has already
        // computed.
        track->m_world = Multiply(track->m_local, track->m_parent == top ? parent : track->m_parent->m_world);
        if (track->m_firstChild != nullptr) {
            track = track->m_firstChild;
            continue;
        }
        // With children B and C under A, and D as A's sibling, the order is A, B, C, D: from C the
        // walk climbs to A and moves on to D. Reaching top ends it.
        while (track != top && track->m_nextSibling == nullptr)
            track = track->m_parent;
        track = track != top ? track->m_nextSibling : nullptr;
    }
}
