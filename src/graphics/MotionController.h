#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CMotion;
class CMotionBoneMap;
class CMotionSet;
class CMotionTrack;

// Plays the motions of one set on a tree of track players, one per node of
// the set's default motion, at 30 frames per second: Update advances and
// samples every track, Apply turns the poses into world matrices. Motions
// played later drive track i with their node i; tracks past a motion's node
// count keep their pose. The controller holds the data of the motion it
// plays and of its default motion (whose node names bone maps point at)
// until it is unbound; the set must outlive the binding.
class CMotionController
{
public:
    static constexpr float kFramesPerSecond = 30.0f;
    static constexpr float kSecondsPerFrame = 0.033333335f;
    static constexpr uint8_t kNoCameraTrack = 255;

    CMotionController() = default;
    CMotionController(const CMotionController&) = delete;
    CMotionController& operator=(const CMotionController&) = delete;
    virtual ~CMotionController() { Unbind(); }

    // BindMotion with the set's default motion id; skeletonKey is unused.
    bool Bind(CMotionSet* set, int32_t skeletonKey, bool cache);
    // Unbinds, then makes one track per node of motion id (acquired, so a
    // streamed one is loaded). False when the set holds no motion, not that
    // id, or its data cannot be had; the controller is then bound without
    // tracks.
    bool BindMotion(CMotionSet* set, int32_t id, bool cache);
    // Destroys the tracks and gives back the motion references held.
    void Unbind();
    // Names node i of the default motion for each track i and points the
    // map's matrix for that name at the track's world matrix.
    void BindBones(CMotionBoneMap* map) const;

    // Advances every track by seconds × 30 frames; true when any pose changed.
    bool Update(float seconds);
    // World matrices from the poses; false without tracks.
    bool Apply();
    // Frames that the next Update consumes in one move with its own.
    void AccumulateTime(float seconds);
    // Starts motion id on every track (see CMotionTrack::Play); a restart of
    // the motion playing resets the root pose only when it had finished.
    // False when no track started.
    bool Play(int32_t id, bool loop, float blendFrames, float startFrame, float speed);
    // Track 0's movement since the last Update's start, corrected across a
    // loop wrap by a key lying exactly on the frame count. False without
    // tracks or while root motion is applied.
    bool GetRootMotionDelta(Vector4* translation, Vector4* rotation, Vector4* scale) const;

    int32_t GetMotionId() const;
    bool IsLooping() const;
    bool IsFinished() const;
    float GetFrame() const;
    int32_t GetFrameCount() const;
    float GetTime() const;
    float GetPrevTime() const;
    float GetStartTime() const;
    float GetDuration() const;
    float GetSpeed() const;
    void SetSpeed(float speed);
    void SetApplyScale(bool on);
    void StopLooping();
    int32_t GetTrackCount() const { return m_trackCount; }
    // Null outside 0..count - 1.
    CMotionTrack* GetTrack(int32_t index) const;
    const Matrix44* GetTrackWorldMatrix(int32_t index) const;

    // Camera queries over the last track that carries field-of-view keys;
    // false when the last Update found none.
    bool GetCameraEye(Vector4* eye) const;
    bool GetCameraTarget(Vector4* target) const;
    bool GetCameraRoll(float* roll) const;
    bool GetCameraDirection(Vector4* direction) const;
    bool GetCameraFov(float* fov) const;

    // Off keeps track 0's pose out of the world matrices: the owner moves
    // the object by GetRootMotionDelta instead. On at first.
    void SetRootMotionApplied(bool on) { m_rootMotionApplied = on ? 1 : 0; }
    bool IsRootMotionApplied() const { return m_rootMotionApplied != 0; }
    // 1 (at first) blends over the frames Play asks for; 0 makes every change
    // take effect at the next step.
    void SetBlendMode(uint8_t mode) { m_blendMode = mode; }
    uint8_t GetBlendMode() const { return m_blendMode; }

    int32_t GetDefaultMotionId() const { return m_defaultId; }
    // kNoCameraTrack when the last Update met no field-of-view keys (or only
    // on a track past 254).
    uint8_t GetCameraTrackIndex() const { return m_cameraTrack; }
    CMotionSet* GetMotionSet() const { return m_set; }

private:
    const CMotionTrack* CameraTrack() const;

    Vector4 m_rootTranslation{0, 0, 0, 1};
    Vector4 m_rootRotation{0, 0, 0, 1};
    Vector4 m_rootScale{1, 1, 1, 1};
    CMotionSet* m_set = nullptr;
    int32_t m_trackCount = 0;
    CMotionTrack* m_tracks = nullptr;
    uint8_t m_rootMotionApplied = 1;
    uint8_t m_cameraTrack = kNoCameraTrack;
    uint8_t m_blendMode = 1;
    float m_prevFrame = 0;
    int32_t m_defaultId = -1;
    int32_t m_currentId = -1;
    // The motions whose data this controller holds (null: none).
    CMotion* m_heldDefault = nullptr;
    CMotion* m_heldCurrent = nullptr;
};
