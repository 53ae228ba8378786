#include "chr/AttachmentModel.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/ModelResource.h"

namespace {

CModelAttachment* MakeAttachment(CHeap* heap) { return NewInHeap<CAttachmentModel>(heap); }

}  // namespace

void InstallAttachmentModels() { SetAttachmentFactory(&MakeAttachment); }

int32_t CAttachmentModel::Load(const char* name, CHeap* heap)
{
    const GameModelServices& services = GetGameModelServices();
    if (name == nullptr || services.findWeapon == nullptr)
        return 0;
    CModelResource* resource = services.findWeapon(name);
    if (resource == nullptr || m_model.SetupFromResource(resource, heap) == 0)
        return 0;
    m_loaded = 1;
    return 1;
}

void CAttachmentModel::Update(float dt)
{
    if (m_loaded && m_visible)
        m_model.Update(dt);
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

void CAttachmentModel::SetVisible(uint8_t visible)
{
    m_visible = visible;
    m_effects.SetEnabled(visible != 0);
}

void CAttachmentModel::SetMatrix(const Matrix44& matrix)
{
    m_model.SetWorldMatrix(matrix);
    m_model.MarkBoneTableChanged();
}

void CAttachmentModel::SetParam(int32_t a, int32_t b)
{
    if (!m_visible)
        return;
    m_param[0] = a;
    m_param[1] = b;
}

void CAttachmentModel::RequestEffect(int32_t effectId, int32_t dummyId)
{
    m_effectId = effectId;
    m_effectDummy = dummyId;
    m_effectPending = 1;
}

bool CAttachmentModel::TakeEffectRequest(int32_t* effectId, int32_t* dummyId)
{
    if (!m_effectPending)
        return false;
    *effectId = m_effectId;
    *dummyId = m_effectDummy;
    m_effectPending = 0;
    return true;
}
