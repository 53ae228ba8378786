#pragma once

#include "chr/CharacterFieldServices.h"

// The characters' services over the field's talk manager, camera regions and
// village interaction, each asked for only while it exists. Installed at
// start-up.
class CFieldCharacterServices final : public CCharacterFieldServices
{
public:
    bool HasTalk() const override;
    bool IsTalkIdle() const override;
    void StartTalk(int32_t talkId, uint8_t skippable, int32_t partner) const override;
    void FollowCameraRegions(const Vector4& position) const override;
    void OnHeldReleased() const override;
    void OnCarriedReleased() const override;
    void RefreshInteractionTarget() const override;
};

// The game's instance (static storage).
const CFieldCharacterServices& GetFieldCharacterServices();
