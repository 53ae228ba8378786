/*
 * Drives the camera of a cut: OnInit has the camera manager create and activate it, OnTrackBegin
 * sets its clipping planes, OnTrackUpdate places it from the cut's camera keys, and the destructor
 * pops and removes it through the manager. The actor holds only a pointer, which stays null
 * without a manager, so each use tests it first.
 */
#include "world/SceneCameraActor.h"

#include "graphics/ModelDrawData.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"
#include "world/SceneCast.h"
#include "world/SceneHolder.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

// Into [-pi, pi] by one turn either way.
float WrapTurn(float a)
{
    // An angle of 4.0 becomes about -2.283. One turn is enough only for input within three half
    // turns of zero.
    if (a > kPi)
        return a - 2.0f * kPi;
    if (a < -kPi)
        return a + 2.0f * kPi;
    return a;
}

}  // namespace

CSceneCameraActor::~CSceneCameraActor()
{
    if (m_camera != nullptr && g_cameraManager != nullptr) {
        g_cameraManager->PopCamera();
        g_cameraManager->RemoveCamera(m_camera);
    }
}

void CSceneCameraActor::OnInit()
{
    if (g_cameraManager == nullptr)
        return;
    m_camera = g_cameraManager->CreateSceneCamera(kNear, kFar);
    if (m_camera != nullptr)
        g_cameraManager->ActivateSceneCamera();
}

void CSceneCameraActor::OnTrackBegin(MqbTrack track, const MqbSample&)
{
    const CParamRowView block = SceneTrackData(m_reader, track);
    if (m_camera == nullptr || !block || block.size == 0)
        return;
    // A block too short to hold a plane reads as -1 and so keeps the camera's value, just as a
    // stored negative does.
    const float nearZ = block.Read<float>(0, -1.0f);
    const float farZ = block.Read<float>(4, -1.0f);
    if (nearZ >= 0.0f)
        m_camera->nearZ = nearZ;
    if (farZ >= 0.0f)
        m_camera->farZ = farZ;
}

float CSceneCameraActor::FieldOfView(float viewAngle, float aspect) { return viewAngle * 180.0f / kPi / aspect; }

void CSceneCameraActor::Place(const MqbSample& sample, const Matrix44& scene, Vector4* eye, Vector4* direction)
{
    const float a = WrapTurn(sample.rotation[1] + kPi);
    const float b = WrapTurn(-(sample.rotation[0] + kPi / 2.0f));
    // Vectors are rows here, so the leftmost rotation acts first: axis 2, then 0, then 1, and the
    // scene's placement last.
    const Matrix44 orientation = Multiply(
        Multiply(Multiply(AxisRotation(2, -sample.rotation[2]), AxisRotation(0, b)), AxisRotation(1, a)), scene);
    // A direction: the fourth row (the placement's translation) is left out.
    *direction = {-orientation(2, 0), -orientation(2, 1), -orientation(2, 2), 0.0f};
    *eye = TransformPoint(scene, {sample.translation[0], sample.translation[1], sample.translation[2], 1.0f});
}

void CSceneCameraActor::OnTrackUpdate(MqbTrack, const MqbSample& sample, float, float)
{
    MqbSample camera;
    // The track's own sample supplies only the local frame; position, rotation and view angle come
    // from the camera keys at that frame.
    if (m_camera == nullptr || !m_view.EvaluateCamera(&camera, sample.localFrame))
        return;
    const CSceneHolder* holder = GetSceneHolder();
    Vector4 eye, direction;
    Place(camera, holder != nullptr ? holder->GetSceneTransform() : Matrix44(), &eye, &direction);
    m_camera->eye = eye;
    m_camera->SetDirection(direction);
    // A camera track without its view angle keeps the angle it has: a field
    // of view of 0 would leave nothing to see.
    if (camera.value > 0.0f)
        m_camera->fieldOfView = FieldOfView(camera.value, m_camera->aspect);
}

const Matrix44* CSceneCameraActor::GetMatrix() const
{
    // Points into the camera itself, so it must not be kept beyond the camera's removal.
    return m_camera != nullptr ? &m_camera->cameraToWorld : nullptr;
}
