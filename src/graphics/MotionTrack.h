#pragma once

#include "graphics/AniKeyCursor.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CAniFovTrack;
class CMotion;
class CMotionSet;

// The player of one node: the node's pose from its keys, blended from the
// pose it held when the motion changed, and its local and world matrices
// (row vectors, translation in the fourth row). The tracks of a controller
// link to each other as the default motion's nodes do.
class alignas(64) CMotionTrack
{
public:
    CMotionTrack() = default;
    CMotionTrack(const CMotionTrack&) = delete;
    CMotionTrack& operator=(const CMotionTrack&) = delete;
    // Frees the Hermite cache and the field-of-view track.
    ~CMotionTrack();

    // Unbound, identity matrices, the pose at rest.
    void Reset();
    // Binds node nodeIndex of the set's motion motionId (loaded by the
    // caller): the pose starts as the node's base pose at frame 0.
    void Bind(int32_t nodeIndex, CMotionSet* set, CMotionTrack* parent, CMotionTrack* nextSibling,
              CMotionTrack* firstChild, int32_t motionId, bool cache);
    // Starts motion id at startFrame (negative: the frame playing now),
    // blending over blendFrames. False, playing nothing, without a set, for a
    // negative id, a motion not held or not loaded, or one without this
    // track's node.
    bool Play(int32_t id, bool loop, float blendFrames, float startFrame, float speed);
    // Advances by frames (plus the pending ones) and samples; true when the
    // pose changed.
    bool Step(bool force, uint8_t blendMode, float frames);
    // Frames consumed by the next Step in one move.
    void AccumulateTime(float frames);
    bool IsFinished() const;

    float GetFrame() const { return m_cursor.GetFrame() + m_pendingFrames; }
    float GetPrevFrame() const { return m_cursor.GetPrevFrame() + m_pendingFrames; }
    // Of the current motion; 0 without a set or motion.
    int32_t GetStartFrame() const;
    int32_t GetFrameCount() const;

    const Matrix44& GetLocalMatrix() const { return m_local; }
    const Matrix44& GetWorldMatrix() const { return m_world; }
    const Vector4& GetTranslation() const { return m_translation; }
    const Vector4& GetRotation() const { return m_rotation; }
    const Vector4& GetScale() const { return m_scale; }
    void SetTranslation(const Vector4& translation);
    void SetRotation(const Vector4& rotation);
    void ResetLocalMatrix() { m_local = Matrix44{}; }
    void UpdateLocalMatrix();
    // World = local × parent for this track and its next-sibling chain, then
    // the same for each one's children. Walks without recursion.
    void UpdateWorldMatrices(const Matrix44& parent);

    int32_t GetNodeIndex() const { return m_nodeIndex; }
    int32_t GetMotionId() const { return m_currentId; }
    int32_t GetPrevMotionId() const { return m_prevId; }
    bool HasMotion() const { return m_noMotion == 0; }
    bool IsLooping() const { return m_loop != 0; }
    void SetLoop(bool loop) { m_loop = loop ? 1 : 0; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    void SetApplyScale(bool on) { m_applyScale = on ? 1 : 0; }
    float GetBlendWeight() const { return m_blendWeight; }
    const CAniFovTrack* GetFovTrack() const { return m_fov; }
    const CAniKeyCursor& GetCursor() const { return m_cursor; }
    CAniKeyCursor& GetCursor() { return m_cursor; }
    CMotionTrack* GetParent() const { return m_parent; }
    CMotionTrack* GetNextSibling() const { return m_nextSibling; }
    CMotionTrack* GetFirstChild() const { return m_firstChild; }
    // The motion playing, or null.
    CMotion* GetMotion() const;

private:
    bool Blend(const Vector4& t, const Vector4& r, const Vector4& s, uint8_t blendMode);

    Matrix44 m_local;
    Matrix44 m_world;
    Vector4 m_translation{0, 0, 0, 1};
    Vector4 m_rotation{0, 0, 0, 1};
    Vector4 m_scale{1, 1, 1, 1};
    int32_t m_nodeIndex = -1;
    int32_t m_currentId = -1;
    int32_t m_prevId = -1;
    CAniFovTrack* m_fov = nullptr;
    const CMotion* m_fovMotion = nullptr;  // whose data the field-of-view track reads
    CAniKeyCursor m_cursor;
    CAniHermiteCache* m_cache = nullptr;
    float m_blendRate = 0;
    float m_blendWeight = 1;
    float m_speed = 1;
    float m_pendingFrames = 0;
    uint8_t m_dirty = 0;
    uint8_t m_noMotion = 0;
    uint8_t m_loop = 0;
    uint8_t m_applyScale = 1;
    CMotionSet* m_set = nullptr;
    CMotionTrack* m_parent = nullptr;
    CMotionTrack* m_nextSibling = nullptr;
    CMotionTrack* m_firstChild = nullptr;
};
