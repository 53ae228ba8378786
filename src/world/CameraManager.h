#pragma once

#include <cstdint>

#include "world/FixedStack.h"
#include "world/GameCamera.h"

class CMapCamera;
class CMotionCamera;
class CMotionSet;
class CRambleCamera;

// Owns the world's cameras (at most 8), keeps a stack of activations whose
// top is the active camera, blends for 0.6 seconds when the active camera
// changes and publishes the active camera to the graphics system as its
// current camera. Removed cameras are deleted by FlushDeletedCameras at the
// end of the frame. Game thread only.
class CCameraManager
{
public:
    static constexpr int32_t kCapacity = 8;
    static constexpr float kBlendDuration = 0.6f;

    CCameraManager() = default;
    CCameraManager(const CCameraManager&) = delete;
    CCameraManager& operator=(const CCameraManager&) = delete;
    // Flushes, deletes every registered camera and clears the current camera.
    // The ramble camera is left to DestroyRambleCamera.
    ~CCameraManager();

    CGameCamera* GetActiveCamera() const { return m_stack.Top(); }
    bool IsCameraInTransition() const;
    bool IsMotionCameraPlaying() const;
    bool HasCameraOfKind(int32_t kind) const;

    // Each refuses a second camera of its kind and answers null when it
    // cannot allocate or register. The first camera registered is activated.
    CMapCamera* CreateMapCamera(CMotionSet* paths, int32_t motionId, float nearZ, float farZ);
    // Creates nothing: the map area calls it for a map without camera paths.
    CGameCamera* CreateStaticCamera(const void* placement, float nearZ, float farZ, float fieldOfView);
    // Null for a slot outside 0..7 or one in use.
    CMotionCamera* CreateMotionCamera(int32_t slot, CMotionSet* set, int32_t motionId, float nearZ, float farZ);
    CGameCamera* CreateQuestFieldCamera(const Vector4& position, float pitchDegrees, float nearZ, float farZ,
                                        float fieldOfView);
    CGameCamera* CreateFollowCamera(const Vector4& eye, const Vector4& lookAt, float pitchDegrees, float nearZ,
                                    float farZ, float fieldOfView);
    CGameCamera* CreateTalkCamera(float nearZ, float farZ);
    CGameCamera* CreateSceneCamera(float nearZ, float farZ);
    CGameCamera* CreateFocusCamera(float nearZ, float farZ);

    // False when all slots are taken.
    bool RegisterCamera(CGameCamera* camera);
    // Pushes a registered camera and blends to it; null (and no current
    // camera) for an unregistered one, and also when the stack is full, so
    // that the camera drawn is always the one on top.
    CGameCamera* ActivateCamera(CGameCamera* camera);
    // The active camera when it has the kind; else activates the first
    // registered camera of it; null (and no current camera) without one.
    CGameCamera* ActivateCameraKind(int32_t kind);
    CGameCamera* ActivateSceneCamera() { return ActivateCameraKind(kCameraKindScene); }
    // The index is not used.
    CGameCamera* ActivateMotionCamera(int32_t index, int32_t motionId, bool loop);
    CGameCamera* ActivateTalkCamera(const Vector4& speaker, int32_t mode, const Vector4& listener,
                                    const Vector4& listenerLook, bool keep);
    CGameCamera* ActivateFocusCamera(const Vector4& position);
    CMapCamera* PlayMapCameraMotion(int32_t channel, int32_t motionId);
    // Back to the camera below; with fewer than two entries the stack stays.
    CGameCamera* PopCamera();
    // Takes every stack entry of the camera out, unregisters it and queues it
    // for deletion at the flush. Returns null.
    CGameCamera* RemoveCamera(CGameCamera* camera);
    // Deletes the cameras removed since the last flush; the frame calls it
    // after drawing.
    void FlushDeletedCameras();

    void Update(float seconds);

    // The ramble camera, bound to the bank's motions (none without a bank).
    bool CreateRambleCamera();
    void DestroyRambleCamera();
    CRambleCamera* GetRambleCamera() const { return m_rambleCamera; }
    int32_t PlayRambleCameraLoop(int32_t rowId);
    int32_t PlayRambleCameraOnce(int32_t rowId);
    int32_t HoldRambleCamera(int32_t rowId);
    int32_t StopRambleCamera();
    void SetRambleCameraAnchor(float x);

    float GetBlendTime() const { return m_blendTime; }
    CGameCamera* GetBlendSource() const { return m_blendSource; }
    int32_t GetStackCount() const { return m_stack.GetCount(); }
    CGameCamera* GetMotionSlot(int32_t slot) const;
    // Blend weight of the source for a time left (0 at the start, 1 at the end).
    static float BlendWeight(float timeLeft);

private:
    template <typename T>
    T* Finish(T* camera, float nearZ, float farZ);
    void StartBlend(CGameCamera* top, CGameCamera* previous);
    void ApplyBlend(float seconds);
    void SetCurrent(CGameCamera* camera);
    bool IsRegistered(const CGameCamera* camera) const;

    CFixedStack<CGameCamera, kCapacity> m_stack;
    CFixedStack<CGameCamera, kCapacity> m_deleteQueue;
    CGameCamera* m_registered[kCapacity] = {};
    CGameCamera* m_motionSlots[kCapacity] = {};
    float m_blendTime = 0;
    CGameCamera* m_blendSource = nullptr;
    CRambleCamera* m_rambleCamera = nullptr;
};

// Makes the singleton on the game-resource heap (g_cameraManager; null when
// the heap has no room). Nothing when one exists.
void CreateCameraManager();
void DestroyCameraManager();

// Names a character as the quest-field camera's target (the stage's camera
// control keeps it for a second): nothing for a handle the stage's cast
// does not resolve, a character with status flags 4 and 8 both set, or
// without a stage. Answers 0.
int32_t SetGameCameraTargetObject(int32_t handle);

extern CCameraManager* g_cameraManager;
