#include "menu/UiSystem.h"
#include "host/ModelViewer.h"

#include "app/GameApp.h"
#include "app/core/HeapTable.h"
#include "app/task/Sequence.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/Path.h"
#include "fs/BinderFile.h"
#include "graphics/Camera.h"
#include "graphics/FlverModel.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ModelDrawData.h"
#include "graphics/ModelInstance.h"
#include "graphics/MotionBoneMap.h"
#include "graphics/MotionController.h"
#include "graphics/SceneLightSystem.h"
#include "host/ViewerScene.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kLightSet = 7;
constexpr int32_t kLightRow = 9996;
constexpr int32_t kFogRow = 1;

ModelViewerSettings s_settings;

class CModelViewerTask final : public CSequence
{
public:
    CModelViewerTask() : CSequence(127) {}
    ~CModelViewerTask() override
    {
        m_controller.Unbind();
        if (m_motions != nullptr && g_chrAnimBinderManager != nullptr)
            g_chrAnimBinderManager->Release(m_motions);
        DeleteInHeap(m_instance);
        if (m_model != nullptr && g_flverModelManager != nullptr)
            g_flverModelManager->Release(m_model);
        if (g_graphicsSystem.GetCurrentCamera() == &m_camera)
            g_graphicsSystem.SetCurrentCamera(nullptr);
        DeleteInHeap(m_params);
    }

    void Update(float dt) override
    {
        if (!m_started)
            Start();
        UpdateSceneLightsAt(s_settings.time, dt);
        if (m_controller.GetTrackCount() > 0) {
            m_controller.Update(dt);
            m_controller.Apply();
            PoseBones();
        }
    }

    void Draw() override
    {
        CFlverModel* model = m_model != nullptr ? m_model->GetModel() : nullptr;
        if (model != nullptr && m_instance != nullptr)
            model->Submit(m_instance, 0);
    }

    bool IsFinished() override { return false; }

private:
    void Start()
    {
        m_started = true;
        m_params = LoadResidentLightTables();
        if (CSceneLightSystem* lights = g_sceneLightSystem) {
            lights->Clear();
            if (lights->LoadLight(kLightSet, kLightRow) == 0)
                std::fprintf(stderr, "view-model: no light row %d\n", kLightRow);
            lights->LoadColourTrack(0, kFogRow);
        }

        CPathString path(s_settings.binderPath.c_str());
        CPathString key = GetFileNameNoExt(path);
        const char* name = s_settings.modelName.empty() ? nullptr : s_settings.modelName.c_str();
        if (g_flverModelManager != nullptr)
            m_model = g_flverModelManager->Acquire(path.Data(), name != nullptr ? name : key.Data(), true, false);
        CFlverModel* model = m_model != nullptr ? m_model->GetModel() : nullptr;
        if (model == nullptr) {
            std::fprintf(stderr, "view-model: no model in %s\n", path.Data());
            return;
        }
        CModelDrawData* data = model->GetDrawData();
        m_instance = NewInHeap<CModelInstance>(kHeapGameResource, data->GetBoneCount());
        if (m_instance != nullptr) {
            m_instance->SetLightSet(kLightSet);
            m_instance->SetFogIndex(0);
            // Without a motion the model stands in its bind pose.
            for (int32_t i = 0; i < data->GetBoneCount(); ++i)
                m_instance->SetBoneMatrixCopy(i, data->GetBone(i)->bindPose);
        }
        Frame(*data);
        g_graphicsSystem.SetCurrentCamera(&m_camera);
        if (!s_settings.motionPath.empty())
            StartMotion();
    }

    // Reads the animation binder as a character's animations are read (the
    // ".zipani" motions stream into the animation heap) and plays the motion
    // in a loop from its first frame, without blending in.
    void StartMotion()
    {
        // Streamed motions inflate into the animation heap; it stays until
        // shut-down, as the cache may still hold their data.
        CreateAnimationHeap();
        CPathString path(s_settings.motionPath.c_str());
        CPathString key = GetFileNameNoExt(path);
        if (g_chrAnimBinderManager != nullptr)
            m_motions = g_chrAnimBinderManager->Acquire(path.Data(), key.Data(), false);
        CMotionSet* set = m_motions != nullptr ? m_motions->GetMotionSet() : nullptr;
        if (set == nullptr) {
            std::fprintf(stderr, "view-motion: no motions in %s\n", path.Data());
            return;
        }
        if (!m_controller.Bind(set, 0, true) || !m_controller.Play(s_settings.motionId, true, 0, 0, 1)) {
            std::fprintf(stderr, "view-motion: %s cannot play motion %d\n", path.Data(), s_settings.motionId);
            m_controller.Unbind();
            return;
        }
        m_controller.BindBones(&m_boneMap);
    }

    // Each bone of the model takes the matrix of the motion node of its name;
    // bones the motion does not name keep their pose.
    void PoseBones()
    {
        CFlverModel* model = m_model != nullptr ? m_model->GetModel() : nullptr;
        if (model == nullptr || m_instance == nullptr)
            return;
        const CModelDrawData& data = *model->GetDrawData();
        for (int32_t i = 0; i < data.GetBoneCount(); ++i) {
            const int32_t node = m_boneMap.FindName(data.GetBone(i)->name.Data());
            if (node >= 0)
                m_instance->SetBoneMatrixCopy(i, *m_boneMap.GetMatrix(node));
        }
    }

    // Looks at the box's centre down −z from far enough that the box fits
    // the field of view.
    void Frame(const CModelDrawData& data)
    {
        Vector4 low, high;
        data.GetBox(&low, &high);
        float centre[3] = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
        float dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
        float radius = std::max(0.5f * std::sqrt(dx * dx + dy * dy + dz * dz), 0.01f);
        float distance = radius / std::tan(0.5f * m_camera.fieldOfView * 3.1415927f / 180.0f) * 1.2f;
        m_camera.view = Matrix44{};
        m_camera.view(3, 0) = -centre[0];
        m_camera.view(3, 1) = -centre[1];
        m_camera.view(3, 2) = -centre[2] - distance;
        m_camera.cameraToWorld = RigidInverse(m_camera.view);
        m_camera.nearZ = std::max(distance - 2 * radius, distance * 0.05f);
        m_camera.farZ = distance + 4 * radius;
        m_camera.UpdateProjection();
    }

    bool m_started = false;
    CBinderFile* m_params = nullptr;
    CFlverModelResource* m_model = nullptr;
    CModelInstance* m_instance = nullptr;
    CCamera m_camera;
    CChrAnimBinder* m_motions = nullptr;
    CMotionController m_controller;
    CMotionBoneMap m_boneMap;
};

// The viewer stands in for the boot, which would end the start-up loading
// screen; it shows none (its loading mode would keep every frame from drawing).
CSequence* MakeViewer()
{
    UiFlagSet(17, 0);
    return NewInHeap<CModelViewerTask>(kHeapGameResource);
}

}  // namespace

void InstallModelViewer(const ModelViewerSettings& settings)
{
    s_settings = settings;
    SetFirstTaskFactory(&MakeViewer);
}
