/*
 * Passes the characters' calls on to whichever field globals exist, testing the pointer anew on
 * each call. While a target is missing, an action does nothing and the two talk queries answer
 * false.
 */
#include "field/FieldCharacterServices.h"

#include "field/CameraRegions.h"
#include "field/FieldInteraction.h"
#include "field/TalkManager.h"

bool CFieldCharacterServices::HasTalk() const { return g_talkManager != nullptr; }

bool CFieldCharacterServices::IsTalkIdle() const { return g_talkManager != nullptr && !g_talkManager->IsBusy(); }

void CFieldCharacterServices::StartTalk(int32_t talkId, uint8_t skippable, int32_t partner) const
{
    if (g_talkManager != nullptr)
        g_talkManager->StartTalk(talkId, skippable, partner);
}

void CFieldCharacterServices::FollowCameraRegions(const Vector4& position) const
{
    if (g_cameraRegions != nullptr)
        g_cameraRegions->Update(position);
}

void CFieldCharacterServices::OnHeldReleased() const
{
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->OnHeldReleased();
}

void CFieldCharacterServices::OnCarriedReleased() const
{
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->OnCarriedReleased();
}

// The :: is needed: without it the method would call itself without end.
void CFieldCharacterServices::RefreshInteractionTarget() const { ::RefreshInteractionTarget(); }

const CFieldCharacterServices& GetFieldCharacterServices()
{
    // Built on the first call and kept until the program ends.
    static const CFieldCharacterServices services;
    return services;
}
