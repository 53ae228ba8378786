/*
 * Runs the life of the game cameras, from creation through activation and blending to delayed
 * deletion. A creator builds a camera and passes it to registration, which takes ownership in a
 * table of eight slots. A separate stack holds bare pointers to registered cameras, and its top is
 * the one updated. Activating or popping records the camera being left as the blend source, whose
 * view is mixed into the active camera until the blend time runs out. Removal must therefore clear
 * a camera from the stack, blend source, table and graphics system before the flush frees it.
 */
#include "world/CameraManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/GraphicsSystem.h"
#include "platform/host/CallTrace.h"
#include "world/CameraMath.h"
#include "world/FocusCamera.h"
#include "world/FollowCamera.h"
#include "world/MapCamera.h"
#include "world/MotionCamera.h"
#include "world/QuestFieldCamera.h"
#include "world/RambleCamera.h"
#include "world/SceneCamera.h"
#include "world/Stage.h"
#include "world/StageCast.h"
#include "world/TalkCamera.h"
#include "world/WorldServices.h"

CCameraManager* g_cameraManager = nullptr;

CCameraManager::~CCameraManager()
{
    // RemoveCamera moves a camera from the table to the delete queue, so the two passes here do
    // not free one twice. Clearing the current camera afterwards keeps the graphics system from
    // holding a freed pointer.
    FlushDeletedCameras();
    for (CGameCamera*& camera : m_registered) {
        DeleteInHeap(camera);
        camera = nullptr;
    }
    SetCurrent(nullptr);
}

void CCameraManager::SetCurrent(CGameCamera* camera) { g_graphicsSystem.SetCurrentCamera(camera); }

bool CCameraManager::IsRegistered(const CGameCamera* camera) const
{
    for (const CGameCamera* entry : m_registered) {
        // Without the null check, asking about a null camera would match an empty slot.
        if (entry != nullptr && entry == camera)
            return true;
    }
    return false;
}

bool CCameraManager::IsCameraInTransition() const
{
    if (m_blendTime > 0.0f)
        return true;
    const CGameCamera* active = GetActiveCamera();
    return active != nullptr && active->IsInTransition();
}

bool CCameraManager::IsMotionCameraPlaying() const
{
    const CGameCamera* active = GetActiveCamera();
    if (active == nullptr || active->GetKind() != kCameraKindMotion)
        return false;
    return !static_cast<const CMotionCamera*>(active)->IsMotionFinished();
}

// Looks at the table alone: a camera removed but not yet flushed no longer counts, so a
// replacement of its kind can be made at once.
bool CCameraManager::HasCameraOfKind(int32_t kind) const
{
    for (const CGameCamera* camera : m_registered) {
        if (camera != nullptr && camera->GetKind() == kind)
            return true;
    }
    return false;
}

CGameCamera* CCameraManager::GetMotionSlot(int32_t slot) const
{
    return (slot < 0 || slot >= kCapacity) ? nullptr : m_motionSlots[slot];
}

// Last step of the creators. When the table is full the camera is deleted here, so the caller must
// go on with the returned pointer, not the one it passed in.
template <typename T>
T* CCameraManager::Finish(T* camera, float nearZ, float farZ)
{
    camera->nearZ = nearZ;
    camera->farZ = farZ;
    if (!RegisterCamera(camera)) {
        DeleteInHeap(camera);
        return nullptr;
    }
    return camera;
}

CMapCamera* CCameraManager::CreateMapCamera(CMotionSet* paths, int32_t motionId, float nearZ, float farZ)
{
    if (HasCameraOfKind(kCameraKindMap))
        return nullptr;
    CMapCamera* camera = NewInHeap<CMapCamera>(kHeapGameResource);
    if (camera == nullptr)
        return nullptr;
    camera->Reset();
    camera->SetPathSet(paths);
    camera->PlayMotion(0, motionId);
    camera->nearZ = nearZ;
    camera->farZ = farZ;
    // Runs before Finish, which makes the camera current at once when the stack is empty.
    camera->SnapUpdate(true, 0.0f);
    return Finish(camera, nearZ, farZ);
}

CGameCamera* CCameraManager::CreateStaticCamera(const void*, float, float, float) { return nullptr; }

CMotionCamera* CCameraManager::CreateMotionCamera(int32_t slot, CMotionSet* set, int32_t motionId, float nearZ,
                                                  float farZ)
{
    // The slot, not the kind, limits motion cameras: several can exist side by side while slots
    // and the table have room.
    if (slot < 0 || slot >= kCapacity || m_motionSlots[slot] != nullptr)
        return nullptr;
    CMotionCamera* camera = NewInHeap<CMotionCamera>(kHeapGameResource);
    if (camera == nullptr)
        return nullptr;
    camera->BindMotionSet(set);
    camera->nearZ = nearZ;
    camera->farZ = farZ;
    camera->PlayCameraMotion(motionId, false);
    // Finish gives null when the table is full, and the slot then stays free. A filled slot is a
    // second reference; the table owns the camera.
    camera = Finish(camera, nearZ, farZ);
    m_motionSlots[slot] = camera;
    return camera;
}

CGameCamera* CCameraManager::CreateQuestFieldCamera(const Vector4& position, float pitchDegrees, float nearZ,
                                                    float farZ, float fieldOfView)
{
    if (HasCameraOfKind(kCameraKindQuestField))
        return nullptr;
    CQuestFieldCamera* camera = NewInHeap<CQuestFieldCamera>(kHeapGameResource);
    if (camera == nullptr)
        return nullptr;
    camera->Reset();
    camera->SetPitch(pitchDegrees);
    camera->SetPosition(position);
    camera->fieldOfView = fieldOfView;
    return Finish(camera, nearZ, farZ);
}

CGameCamera* CCameraManager::CreateFollowCamera(const Vector4& eye, const Vector4& lookAt, float pitchDegrees,
                                                float nearZ, float farZ, float fieldOfView)
{
    if (HasCameraOfKind(kCameraKindFollow))
        return nullptr;
    CFollowCamera* camera = NewInHeap<CFollowCamera>(kHeapGameResource);
    if (camera == nullptr)
        return nullptr;
    camera->Reset();
    camera->SetPitch(pitchDegrees);
    camera->eye = eye;
    camera->LookAt(lookAt);
    camera->fieldOfView = fieldOfView;
    return Finish(camera, nearZ, farZ);
}

namespace {

template <typename T>
T* MakeCamera()
{
    T* camera = NewInHeap<T>(kHeapGameResource);
    if (camera != nullptr)
        camera->Reset();
    return camera;
}

}  // namespace

CGameCamera* CCameraManager::CreateTalkCamera(float nearZ, float farZ)
{
    if (HasCameraOfKind(kCameraKindTalk))
        return nullptr;
    CTalkCamera* camera = MakeCamera<CTalkCamera>();
    return camera == nullptr ? nullptr : Finish(camera, nearZ, farZ);
}

CGameCamera* CCameraManager::CreateSceneCamera(float nearZ, float farZ)
{
    if (HasCameraOfKind(kCameraKindScene))
        return nullptr;
    CSceneCamera* camera = MakeCamera<CSceneCamera>();
    return camera == nullptr ? nullptr : Finish(camera, nearZ, farZ);
}

CGameCamera* CCameraManager::CreateFocusCamera(float nearZ, float farZ)
{
    if (HasCameraOfKind(kCameraKindFocus))
        return nullptr;
    CFocusCamera* camera = MakeCamera<CFocusCamera>();
    return camera == nullptr ? nullptr : Finish(camera, nearZ, farZ);
}

bool CCameraManager::RegisterCamera(CGameCamera* camera)
{
    if (camera == nullptr)
        return false;
    bool stored = false;
    for (CGameCamera*& entry : m_registered) {
        if (entry == nullptr) {
            entry = camera;
            stored = true;
            break;
        }
    }
    // Only an empty stack activates the newcomer; otherwise it waits in the table for an explicit
    // activation.
    if (stored && m_stack.GetCount() == 0)
        ActivateCamera(camera);
    return stored;
}

CGameCamera* CCameraManager::ActivateCamera(CGameCamera* camera)
{
    // A refused activation clears the drawn camera but leaves the stack and a running blend alone,
    // so GetActiveCamera still answers the earlier top.
    if (camera == nullptr || !IsRegistered(camera) || m_stack.IsFull()) {
        SetCurrent(nullptr);
        return nullptr;
    }
    // Read before the push; afterwards the top would be the new camera, which would then blend
    // from itself.
    m_blendSource = GetActiveCamera();
    m_stack.Push(camera);
    StartBlend(camera, m_blendSource);
    SetCurrent(camera);
    return camera;
}

CGameCamera* CCameraManager::ActivateCameraKind(int32_t kind)
{
    CGameCamera* active = GetActiveCamera();
    if (active != nullptr && active->GetKind() == kind) {
        // A camera already on top gets no second push and no new blend. It is published again
        // because a refused activation may have cleared the current camera without touching the
        // stack.
        SetCurrent(active);
        return active;
    }
    for (CGameCamera* camera : m_registered) {
        if (camera != nullptr && camera->GetKind() == kind)
            return ActivateCamera(camera);
    }
    SetCurrent(nullptr);
    return nullptr;
}

CGameCamera* CCameraManager::ActivateMotionCamera(int32_t, int32_t motionId, bool loop)
{
    CGameCamera* camera = ActivateCameraKind(kCameraKindMotion);
    if (camera == nullptr)
        return nullptr;
    auto* motion = static_cast<CMotionCamera*>(camera);
    motion->PlayCameraMotion(motionId, loop);
    motion->Update(0.0f);
    return camera;
}

CGameCamera* CCameraManager::ActivateTalkCamera(const Vector4& speaker, int32_t mode, const Vector4& listener,
                                                const Vector4& listenerLook, bool keep)
{
    // Taken before the activation changes the top: Setup is given the camera being left.
    CGameCamera* previous = GetActiveCamera();
    if (previous == nullptr)
        return nullptr;
    CGameCamera* camera = ActivateCameraKind(kCameraKindTalk);
    if (camera != nullptr)
        static_cast<CTalkCamera*>(camera)->Setup(previous, speaker, mode, listener, listenerLook, keep);
    return camera;
}

CGameCamera* CCameraManager::ActivateFocusCamera(const Vector4& position)
{
    CGameCamera* previous = GetActiveCamera();
    if (previous == nullptr)
        return nullptr;
    CGameCamera* camera = ActivateCameraKind(kCameraKindFocus);
    if (camera != nullptr) {
        static_cast<CFocusCamera*>(camera)->Setup(previous, position);
        camera->Update(0.0f);
    }
    return camera;
}

CMapCamera* CCameraManager::PlayMapCameraMotion(int32_t channel, int32_t motionId)
{
    for (CGameCamera* camera : m_registered) {
        if (camera != nullptr && camera->GetKind() == kCameraKindMap) {
            auto* map = static_cast<CMapCamera*>(camera);
            map->PlayMotion(channel, motionId);
            return map;
        }
    }
    return nullptr;
}

CGameCamera* CCameraManager::PopCamera()
{
    // The popped camera stays registered, so it can serve as the blend source and be activated
    // again. With fewer than two entries nothing is popped, and the null source keeps a blend from
    // starting.
    if (m_stack.GetCount() < 2) {
        m_blendSource = nullptr;
    } else {
        m_blendSource = m_stack.Top();
        m_stack.Pop();
    }
    StartBlend(GetActiveCamera(), m_blendSource);
    // After a fresh blend start the weight is 0, so the uncovered camera takes on the popped one's
    // view at once, and zero seconds leave the full duration for later updates. After a cut this
    // does nothing.
    ApplyBlend(0.0f);
    CGameCamera* active = GetActiveCamera();
    SetCurrent(active);
    return active;
}

CGameCamera* CCameraManager::RemoveCamera(CGameCamera* camera)
{
    if (camera == nullptr)
        return nullptr;
    // A camera can be on the stack more than once, so the whole stack is unloaded. Each move
    // reverses the order and two moves restore it: removing B from A, B, C, B (bottom to top) puts
    // C, then A into kept, and the stack ends as A, C.
    CFixedStack<CGameCamera, kCapacity> kept;
    while (m_stack.GetCount() > 0) {
        CGameCamera* entry = m_stack.Top();
        m_stack.Pop();
        if (entry != camera)
            kept.Push(entry);
    }
    while (kept.GetCount() > 0) {
        m_stack.Push(kept.Top());
        kept.Pop();
    }
    // The stack is already rebuilt, so the replacement is the new top. If source and active camera
    // are the same, the blend mixes a view with itself and changes nothing, while the removed
    // pointer would dangle after the flush.
    if (m_blendSource == camera)
        m_blendSource = GetActiveCamera();
    if (camera->GetKind() == kCameraKindMotion) {
        for (CGameCamera*& slot : m_motionSlots) {
            if (slot == camera) {
                slot = nullptr;
                break;
            }
        }
    }
    for (CGameCamera*& entry : m_registered) {
        if (entry == camera) {
            // A full queue is flushed first: every removed camera is deleted.
            if (m_deleteQueue.IsFull())
                FlushDeletedCameras();
            m_deleteQueue.Push(camera);
            entry = nullptr;
            break;
        }
    }
    if (g_graphicsSystem.GetCurrentCamera() == camera)
        SetCurrent(GetActiveCamera());
    return nullptr;
}

void CCameraManager::FlushDeletedCameras()
{
    plat::TraceCall("CCameraManager::FlushDeletedCameras");
    while (m_deleteQueue.GetCount() > 0) {
        CGameCamera* camera = m_deleteQueue.Top();
        m_deleteQueue.Pop();
        DeleteInHeap(camera);
    }
}

// The result is the active camera's share, as ApplyBlend uses it: 0 with 0.6 seconds left, 1 -
// 0.09 / 0.36 = 0.75 with 0.3 left, and 1 at the end. The view moves fastest at the start and
// slows into place.
float CCameraManager::BlendWeight(float timeLeft)
{
    const float t = timeLeft;
    return 1.0f - (1.0f / (kBlendDuration * kBlendDuration)) * t * t;
}

void CCameraManager::StartBlend(CGameCamera* top, CGameCamera* previous)
{
    if (top == nullptr || previous == nullptr)
        return;
    const int32_t kind = top->GetKind();
    // Entering a motion, talk, scene or focus camera cuts, and so does leaving a scene camera.
    // Going back from a talk camera to a follow camera blends. A cut also ends a blend still
    // running.
    const bool cuts = kind == kCameraKindMotion || kind == kCameraKindTalk || kind == kCameraKindScene ||
                      kind == kCameraKindFocus || previous->GetKind() == kCameraKindScene;
    m_blendTime = cuts ? 0.0f : kBlendDuration;
}

void CCameraManager::ApplyBlend(float seconds)
{
    CGameCamera* active = GetActiveCamera();
    if (m_blendTime <= 0.0f || m_blendSource == nullptr || active == nullptr)
        return;
    // The weight is taken before the time is reduced, so the first blended frame shows the
    // source's view. The time may end below 0, which the test above treats as finished.
    const float w = BlendWeight(m_blendTime);
    active->eye = cam::Lerp(m_blendSource->eye, active->eye, w);
    active->SetDirection(cam::Lerp(m_blendSource->direction, active->direction, w));
    active->fieldOfView = m_blendSource->fieldOfView + (active->fieldOfView - m_blendSource->fieldOfView) * w;
    m_blendTime -= seconds;
}

void CCameraManager::Update(float seconds)
{
    CGameCamera* active = GetActiveCamera();
    // A hold stops the blend time along with the cameras, so a blend resumes where it stood.
    if (active == nullptr || WorldHoldMask() != 0)
        return;
    if (m_rambleCamera != nullptr && m_rambleCamera->IsPlaying()) {
        // Stepped first, so that the active camera's own update finds this frame's offsets.
        m_rambleCamera->Update(seconds);
        active->overrideEyeOffset = m_rambleCamera->GetEyeOffset();
        active->overrideDirectionOffset = m_rambleCamera->GetDirectionOffset();
        active->overrideRoll = 0;
        active->overrideActive = true;
    } else {
        active->overrideActive = false;
    }
    active->Update(seconds);
    // Blending writes into the active camera, so it has to follow that camera's own update. The
    // blend source is not updated here.
    ApplyBlend(seconds);
}

bool CCameraManager::CreateRambleCamera()
{
    // An existing ramble camera is kept and not bound again. Without a bank a new one is still
    // made, left unbound, and the answer is true.
    if (m_rambleCamera != nullptr)
        return true;
    m_rambleCamera = NewInHeap<CRambleCamera>(kHeapGameResource);
    if (m_rambleCamera == nullptr)
        return false;
    if (CRambleCameraBank* bank = GetRambleCameraBank())
        m_rambleCamera->Bind(bank->GetMotionSet());
    return true;
}

void CCameraManager::DestroyRambleCamera()
{
    if (m_rambleCamera != nullptr)
        m_rambleCamera->Release();
    DeleteInHeap(m_rambleCamera);
    m_rambleCamera = nullptr;
}

int32_t CCameraManager::PlayRambleCameraLoop(int32_t rowId)
{
    return m_rambleCamera != nullptr ? m_rambleCamera->Play(rowId, false) : 0;
}

int32_t CCameraManager::PlayRambleCameraOnce(int32_t rowId)
{
    return m_rambleCamera != nullptr ? m_rambleCamera->Play(rowId, true) : 0;
}

int32_t CCameraManager::HoldRambleCamera(int32_t rowId)
{
    return m_rambleCamera != nullptr ? m_rambleCamera->Hold(rowId) : 0;
}

int32_t CCameraManager::StopRambleCamera()
{
    if (m_rambleCamera != nullptr)
        m_rambleCamera->Stop();
    return 1;
}

void CCameraManager::SetRambleCameraAnchor(float x)
{
    if (m_rambleCamera != nullptr)
        m_rambleCamera->SetAnchor(x);
}

int32_t SetGameCameraTargetObject(int32_t handle)
{
    // A character with status flags 4 and 8 both set (a companion's network
    // copy) never leads the camera.
    constexpr uint16_t kIgnoredFlags = 0x4 | 0x8;
    const StageCastServices& cast = GetStageCastServices();
    StageCharacter character;
    if (cast.find == nullptr || !cast.find(static_cast<uint32_t>(handle), &character))
        return 0;
    // Both bits must be set: flags 0x4 or 0x8 alone pass, while 0xC is refused.
    if ((character.flags & kIgnoredFlags) == kIgnoredFlags)
        return 0;
    if (CStage* stage = CStage::Get())
        stage->GetCameraControl().PushTarget(static_cast<uint32_t>(handle));
    return 0;
}

void CreateCameraManager()
{
    if (g_cameraManager == nullptr)
        g_cameraManager = NewInHeap<CCameraManager>(kHeapGameResource);
}

void DestroyCameraManager()
{
    // DestroyRambleCamera has to run before this, since the pointer to the ramble camera goes with
    // the manager.
    DeleteInHeap(g_cameraManager);
    g_cameraManager = nullptr;
}
