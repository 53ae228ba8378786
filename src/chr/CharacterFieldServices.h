#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// What the characters and their field items ask of the field above them: the
// talk manager (the item notices' and the gatherings' talks), the map area's
// camera regions, which follow the local player, and the village interaction,
// told when the player lets go of what it held or carried and when that
// character is free again. The game installs its implementation; this base
// answers as a game without those pieces: no talk manager, no camera regions,
// no interaction.
class CCharacterFieldServices
{
public:
    virtual ~CCharacterFieldServices() = default;

    // Whether a talk manager exists.
    virtual bool HasTalk() const { return false; }
    // A talk manager exists and is not busy.
    virtual bool IsTalkIdle() const { return false; }
    // Nothing without a talk manager.
    virtual void StartTalk(int32_t /*talkId*/, uint8_t /*skippable*/, int32_t /*partner*/) const {}
    // Applies the camera regions holding the local player's position.
    virtual void FollowCameraRegions(const Vector4& /*position*/) const {}
    // The local player let go of the character it held, or carried.
    virtual void OnHeldReleased() const {}
    virtual void OnCarriedReleased() const {}
    // A lifted or a carried character is free again: the interaction chooses
    // its target anew.
    virtual void RefreshInteractionTarget() const {}
};

// The installed services; the base's answers when none is installed.
const CCharacterFieldServices& GetCharacterFieldServices();
// Installs services (null: back to the base). The object must outlive its use.
void SetCharacterFieldServices(const CCharacterFieldServices* services);
