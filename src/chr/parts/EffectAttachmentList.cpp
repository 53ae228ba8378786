/*
 * Keeps a fixed-size list of effects and item objects that follow a model's nodes. Owners add an
 * entry when they start or grab something and remove it when they stop it. Update turns each
 * entry's node into a world matrix, pushes it to the effect or object, and erases entries whose
 * handle no longer resolves.
 */
#include "chr/parts/EffectAttachmentList.h"

#include "chr/items/ItemObjectManager.h"
#include "graphics/GameModel.h"
#include "sfx/SfxManager.h"

int32_t CEffectAttachmentList::Add(const AttachmentEntry& entry) { return m_entries.PushBack(entry) ? 1 : 0; }

template <typename Match>
void CEffectAttachmentList::EraseIf(Match match)
{
    // The index stays put after an erase, because the entry now at i has not been tested yet.
    for (uint32_t i = 0; i < m_entries.Count();) {
        if (match(m_entries[i]))
            m_entries.EraseAt(i);
        else
            ++i;
    }
}

void CEffectAttachmentList::RemoveByHandle(int32_t handle, int32_t kind)
{
    EraseIf([&](const AttachmentEntry& e) { return e.handle == handle && e.kind == kind; });
}

void CEffectAttachmentList::Remove(int32_t node, int32_t handle, int32_t kind)
{
    EraseIf([&](const AttachmentEntry& e) { return e.node == node && e.handle == handle && e.kind == kind; });
}

void CEffectAttachmentList::NodeMatrix(int32_t node, Matrix44* out) const
{
    if (m_model == nullptr) {
        *out = Matrix44{};
        return;
    }
    if (node < 0 || m_model->GetDummyWorldMatrix(node, out) == 0)
        *out = m_model->GetWorldMatrix();
}

void CEffectAttachmentList::Update(float)
{
    CSfxManager* sfx = GetSfxManager();
    const CItemObjectManager* items = GetItemObjectManager();
    for (uint32_t i = 0; i < m_entries.Count();) {
        const AttachmentEntry& entry = m_entries[i];
        if (entry.kind == kAttachedEffect) {
            // Without an effect manager it cannot be told whether the effect has ended, so the
            // entry is kept.
            if (sfx == nullptr) {
                ++i;
                continue;
            }
            Matrix44 at;
            NodeMatrix(entry.node, &at);
            CSfxHandle effect(kSfxHandleEmpty, nullptr);
            sfx->BindHandle(&effect, SfxHandle(entry.handle));
            // A failed lock means that the effect is over.
            if (!effect.Lock()) {
                m_entries.EraseAt(i);
                continue;
            }
            effect.SetMatrix(at);
            // Draw mask and alpha are copied on every update, so the effect hides and fades
            // together with the model.
            if (m_model != nullptr) {
                effect.SetDrawMask(uint32_t(m_model->GetLayerMask()));
                effect.SetAlpha(m_model->GetAlpha());
            }
            effect.Unlock();
        } else if (entry.kind == kAttachedItemObject) {
            CItemObject* object = items != nullptr ? items->Find(entry.handle) : nullptr;
            if (object == nullptr) {
                m_entries.EraseAt(i);
                continue;
            }
            Matrix44 at;
            NodeMatrix(entry.node, &at);
            object->SetTransform(at);
        }
        ++i;
    }
}
