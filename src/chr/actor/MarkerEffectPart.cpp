/*
 * Keeps up to five effects beside a character's head, one handle per marker, where an empty handle
 * means the marker is free. Start spawns an effect and stores its handle, Refresh has to run
 * repeatedly for the effect to follow the head and camera, and Stop ends it and frees the marker.
 * Start and Refresh both take the position from PlaceOf, so a new effect appears where the next
 * refresh would put it.
 */
#include "chr/actor/MarkerEffectPart.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "graphics/GameModel.h"
#include "sfx/SfxManager.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"

namespace {

// Both tables are indexed by marker and must keep the same order. Markers 1 and 3 share a side
// offset, as do 2 and 4, so each pair lands on the same spot when shown together.
constexpr int32_t kMarkerEffects[CMarkerEffectPart::kMarkerCount] = {8, 10, 9, 29, 36};
constexpr float kMarkerSides[CMarkerEffectPart::kMarkerCount] = {0.5f, -0.5f, 0.0f, -0.5f, 0.0f};

bool ValidMarker(int32_t marker) { return marker >= 0 && marker < CMarkerEffectPart::kMarkerCount; }

}  // namespace

CMarkerEffectPart::~CMarkerEffectPart()
{
    for (int32_t i = 0; i < kMarkerCount; ++i)
        Stop(i);
}

int32_t CMarkerEffectPart::EffectOf(int32_t marker) { return ValidMarker(marker) ? kMarkerEffects[marker] : -1; }

SfxHandle CMarkerEffectPart::GetHandle(int32_t marker) const
{
    return ValidMarker(marker) ? m_handles[marker] : kSfxHandleEmpty;
}

Matrix44 CMarkerEffectPart::PlaceOf(int32_t marker) const
{
    // The rotation of the camera's own frame turns the marks to face it.
    Matrix44 place;
    const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    if (camera != nullptr)
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                place(row, col) = camera->cameraToWorld(row, col);
    Vector4 head;
    const CActor* owner = m_components != nullptr ? m_components->GetOwner() : nullptr;
    if (owner == nullptr || owner->GetRef() == nullptr || !owner->GetRef()->GetHeadPosition(&head))
        head = Vector4{};
    const float side = ValidMarker(marker) ? kMarkerSides[marker] : 0.0f;
    // Row 0 is the camera's sideways axis and row 3 the translation. For marker 0, with row 0 at
    // (0, 0, 1) and the head at (10, 2, 5), the place becomes (10, 2, 5.5).
    for (int col = 0; col < 3; ++col)
        place(3, col) = side * place(0, col);
    place(3, 0) += head.x;
    place(3, 1) += head.y;
    place(3, 2) += head.z;
    return place;
}

void CMarkerEffectPart::Start(int32_t marker)
{
    if (!ValidMarker(marker) || m_handles[marker] != kSfxHandleEmpty)
        return;
    CSfxManager* sfx = GetSfxManager();
    if (sfx == nullptr)
        return;
    const SfxHandle handle = sfx->SpawnAtMatrixFlagged(kMarkerEffects[marker], PlaceOf(marker));
    // Stored before the body check, so an effect started without a body model can still be
    // stopped. A failed spawn stores the empty handle, which lets Start be tried again.
    m_handles[marker] = handle;
    const CGameModel* body = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    if (handle == kSfxHandleEmpty || body == nullptr)
        return;
    CSfxHandle effect(kSfxHandleEmpty, nullptr);
    sfx->BindHandle(&effect, handle);
    if (effect.Lock()) {
        effect.SetDrawMask(static_cast<uint32_t>(body->GetLayerMask()));
        effect.Unlock();
    }
}

void CMarkerEffectPart::Stop(int32_t marker)
{
    if (!ValidMarker(marker) || m_handles[marker] == kSfxHandleEmpty)
        return;
    if (CSfxManager* sfx = GetSfxManager())
        sfx->Stop(m_handles[marker]);
    // Emptied even when there is no manager, since a handle left here would make Start refuse this
    // marker.
    m_handles[marker] = kSfxHandleEmpty;
}

void CMarkerEffectPart::Refresh()
{
    CSfxManager* sfx = GetSfxManager();
    if (sfx == nullptr)
        return;
    const CGameModel* body = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    for (int32_t i = 0; i < kMarkerCount; ++i) {
        if (m_handles[i] == kSfxHandleEmpty)
            continue;
        CSfxHandle effect(kSfxHandleEmpty, nullptr);
        sfx->BindHandle(&effect, m_handles[i]);
        // An effect that has ended fails to lock but keeps its handle, so Start does nothing for
        // that marker until Stop is called.
        if (!effect.Lock())
            continue;
        effect.SetMatrix(PlaceOf(i));
        if (body != nullptr) {
            effect.SetDrawMask(static_cast<uint32_t>(body->GetLayerMask()));
            effect.SetAlpha(body->GetAlpha());
        }
        effect.Unlock();
    }
}
