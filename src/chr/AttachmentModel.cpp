/*
 * Builds a weapon attachment from a cached resource and runs it frame by frame. Load sets up the
 * model first and adds a motion controller and bone map only when the resource carries motions, so
 * later methods test each pointer. Draw and Submit leave a mark that the next Update turns into
 * the effect set's enabled state and then clears.
 */
#include "chr/AttachmentModel.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/ModelResource.h"
#include "graphics/MotionBoneMap.h"
#include "graphics/MotionController.h"
#include "resource/ModelBinderResources.h"

namespace {

CModelAttachment* MakeAttachment(CHeap* heap) { return NewInHeap<CAttachmentModel>(heap); }

}  // namespace

void InstallAttachmentModels() { SetAttachmentFactory(&MakeAttachment); }

CAttachmentModel::~CAttachmentModel()
{
    m_effects.SetEnabled(false);
    DeleteInHeap(m_boneMap);
    DeleteInHeap(m_motion);
}

int32_t CAttachmentModel::Load(const char* name, CHeap* heap)
{
    const GameModelServices& services = GetGameModelServices();
    if (name == nullptr || services.findWeapon == nullptr)
        return 0;
    CModelResource* resource = services.findWeapon(name);
    if (resource == nullptr || m_model.SetupFromResource(resource, heap) == 0)
        return 0;
    m_loaded = 1;
    // A resource of another type gives null here and counts as one without motions.
    const auto* binder = dynamic_cast<const CObjModelResource*>(resource);
    CMotionSet* motions = binder != nullptr ? binder->GetMotionSet() : nullptr;
    if (motions == nullptr)
        return 1;
    m_motion = NewInHeap<CMotionController>(heap);
    if (m_motion == nullptr || !m_motion->Bind(motions, m_model.GetBoneCount(), false)) {
        // Dropping a controller that failed to bind keeps the rule that m_motion is non-null only
        // when it can play.
        DeleteInHeap(m_motion);
        m_motion = nullptr;
        return 1;
    }
    m_motion->SetApplyScale(true);
    // Getting no bone map is not an error: Load still returns 1 and Update skips BindPose.
    m_boneMap = NewInHeap<CMotionBoneMap>(heap);
    if (m_boneMap != nullptr)
        m_motion->BindBones(m_boneMap);
    return 1;
}

void CAttachmentModel::Update(float dt)
{
    if (m_loaded && m_visible) {
        if (m_motion != nullptr) {
            m_motion->Update(dt);
            m_motion->Apply();
            if (m_boneMap != nullptr)
                m_model.BindPose(*m_boneMap);
        }
        m_model.Update(dt);
    }
    m_effects.SetEnabled(m_drawn != 0);
    m_drawn = 0;
    if (m_loaded)
        m_effects.Update(&m_model, dt);
}

int32_t CAttachmentModel::Draw(float depthBias)
{
    if (!m_loaded || !m_visible)
        return 0;
    m_drawn = 1;
    return m_model.Draw(depthBias);
}

int32_t CAttachmentModel::Submit(float depthBias)
{
    if (!m_loaded || !m_visible)
        return 0;
    m_drawn = 1;
    return m_model.Submit(depthBias);
}

void CAttachmentModel::SetMatrix(const Matrix44& matrix)
{
    // A matrix handed in while hidden is dropped, so an attachment shown again keeps its old place
    // until the next call.
    if (!m_visible)
        return;
    m_model.SetWorldMatrix(matrix);
    m_model.MarkBoneTableChanged();
}

void CAttachmentModel::SetVisible(uint8_t visible)
{
    // Both sides are reduced to on or off, so 1 followed by 5 is no change and does not restart
    // the effect.
    if ((m_visible != 0) == (visible != 0))
        return;
    m_visible = visible != 0 ? 1 : 0;
    m_effects.SetEnabled(m_visible != 0);
}

void CAttachmentModel::PlayMotion(int32_t motion, bool loop)
{
    if (m_visible && m_motion != nullptr)
        m_motion->Play(motion, loop, 0.0f, 0.0f, 1.0f);
}
