/*
 * Builds one drawable map part from its entry and a model resource, then updates, fades, scrolls
 * and draws it. Build has to succeed first, since Update, UpdateWithFade and Draw return early
 * without a model. Both update paths clear m_needsUpdate, but only Update consults it;
 * UpdateWithFade runs the model on each call.
 */
#include "world/MapPartInstance.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/GameModel.h"
#include "graphics/ModelInstance.h"
#include "graphics/ModelResource.h"
#include "world/PlacedModel.h"
#include "world/WorldServices.h"

#include <cmath>

namespace {

constexpr uint8_t kOpaque = 255;

}  // namespace

CMapPartInstance::~CMapPartInstance() { DeleteInHeap(m_model); }

bool CMapPartInstance::Build(CModelResource* resource, const MsbPartEntry& part, CHeap* heap)
{
    m_part = part;
    // A second Build fails here once a model is held, so the pointer is not overwritten and the
    // model not leaked.
    if (!part || resource == nullptr || !part.HasCommon() || m_model != nullptr)
        return false;
    const MsbPartCommon common = part.GetCommon();
    m_model = NewPlacedModel(common.modelKind, heap);
    // A model whose setup fails stays in m_model; the destructor deletes it.
    if (m_model == nullptr || m_model->SetupFromResource(resource, heap) == 0)
        return false;

    PlaceModel(*m_model, part.GetMatrix(), part.GetDrawLayerMask(), common.lightSlot < 0 ? 0 : common.lightSlot);
    m_needsUpdate = 1;

    const int32_t type = part.GetType();
    SetPlacedRenderBucket(*m_model, common.modelKind, type);

    if (type == 0 && part.GetTypeData() != nullptr) {
        m_scrollU = part.GetTypeDataF32(8);
        m_scrollV = part.GetTypeDataF32(12);
        m_scrolls = (m_scrollU != 0.0f || m_scrollV != 0.0f) ? 1 : 0;
        if (part.GetTypeDataU8(5) != 0) {
            m_needsUpdate = 1;
            m_model->SetFogIndex(-1);
        }
    }
    m_id = common.id;
    m_needsUpdate = 1;
    return true;
}

void CMapPartInstance::Update(float dt)
{
    if (m_disabled != 0 || m_model == nullptr)
        return;
    if (m_needsUpdate != 0) {
        m_model->Update(dt);
        m_needsUpdate = 0;
    }
    // Scroll values are offsets per second: 0.5 at a dt of 0.02 moves the texture by 0.01.
    if (m_scrolls != 0)
        if (CModelInstance* instance = m_model->GetInstance())
            instance->AddTextureOffset(m_scrollU * dt, m_scrollV * dt);
}

void CMapPartInstance::UpdateWithFade(float dt)
{
    if (m_disabled != 0 || m_model == nullptr)
        return;
    m_model->Update(dt);
    m_needsUpdate = 0;
    if (CModelInstance* instance = m_model->GetInstance())
        instance->AddTextureOffset(m_scrollU * dt, m_scrollV * dt);
    if (m_fadeTime <= 0.0f && m_model->GetAlpha() == kOpaque)
        return;
    // With a fade time of 0.5 and a WorldDuskFraction of 0.25, a is 0.5 and alpha 127 (127.5 cut
    // down). A zero fade time makes the quotient infinite or NaN, which becomes 1.
    float a = WorldDuskFraction() / m_fadeTime;
    if (!std::isfinite(a))
        a = 1.0f;
    // Converting a float that does not fit uint8_t is undefined, so the clamp must come before the
    // cast.
    a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    m_model->SetAlpha(static_cast<uint8_t>((1.0f - a) * 255.0f));
}

void CMapPartInstance::Draw()
{
    if (m_disabled != 0 || m_model == nullptr)
        return;
    m_model->Draw(m_part ? m_part.GetTypeDataF32(0) : 0.0f);
}

void CMapPartInstance::UpdateBounds() { UpdatePlacedXRange(m_model, &m_minX, &m_maxX); }

int32_t CMapPartInstance::GetLayerMask() const { return m_model != nullptr ? m_model->GetLayerMask() : 0; }
